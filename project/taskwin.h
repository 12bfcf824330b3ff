// The project task on the system: temporary files, the batch file started through the command
// processor, and a wait that posts UM_TASKDONE to the frame with the task's whole exit code.
#pragma once

#include "framework/handles.h"
#include "project/projcmds.h"

class CWinTaskSystem : public CTaskSystem {
public:
    explicit CWinTaskSystem(HWND hNotify) : m_hNotify(hNotify) {}
    ~CWinTaskSystem() override { StopWatching(true); }
    CWinTaskSystem(const CWinTaskSystem&) = delete;
    CWinTaskSystem& operator=(const CWinTaskSystem&) = delete;

    std::string NewTempFile() override;
    void WriteFile(const std::string& strPath, const std::string& bytes) override;
    void RemoveFile(const std::string& strPath) override;
    long long FileSize(const std::string& strPath) override;
    bool ChangeDirectory(const std::string& strDir) override;
    std::string ToOem(const std::string& str) override;
    unsigned long StartBatch(const std::string& strDir, unsigned long& nError) override;
    void StopWatching(bool bEnd) override;
    std::string UnixPath(const std::string& strPath) override;
    unsigned long StartHostScript(const std::string& strScript, const std::string& strStatus,
                                  unsigned long& nError) override;

    // Whether the host's own shell can be run: under Wine, where "/bin/sh" has a Windows name.
    static bool HostShellAvailable();
    // The directories the host's compiler (a command of the host's shell) searches for
    // "#include <...>", by their Windows names, ";"-separated; empty when it cannot be asked.
    static std::string HostIncludePath(const std::string& strCompiler);

    // Whether a wait is registered (tests look: nothing may stay registered).
    bool Watching() const { return m_hWait != nullptr || m_hPollTimer != nullptr; }

private:
    static void CALLBACK OnProcessEnded(void* pContext, BOOLEAN bTimedOut);
    static void CALLBACK OnPollStatus(void* pContext, BOOLEAN bTimedOut);

    HWND m_hNotify;              // the frame
    CKernelHandle m_process;     // the command processor running the batch file
    CKernelHandle m_job;         // holds it and what it starts, so closing can end them all
    HANDLE m_hWait = nullptr;    // the registered wait on the process
    unsigned long m_nTaskId = 0; // id of the running task; ids count up from 1
    // A host shell gives no handle that ends with it: a timer looks for the status file it leaves.
    HANDLE m_hPollTimer = nullptr;
    std::string m_strStatusFile;
    LONG m_bPosted = 0; // the end was posted; the timer may fire once more before it is deleted
};
