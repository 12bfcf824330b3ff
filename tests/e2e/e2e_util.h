// Driving orbeld.exe from outside: starting it, finding its windows, waiting for it to end.
#pragma once

#include "tests/win32/test_util.h"

#include <windows.h>
#include <string>

// Directory of the test program, where orbeld.exe and the other deliverables are built too.
std::string BinDir();
std::string ReadFileText(const std::string& path);
void WriteFileText(const std::string& path, const std::string& text);

// A process started (or found) by a test, ended if it outlives the test.
class CProcess {
public:
    CProcess() = default;
    ~CProcess();
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // In the test's own current directory unless another is given.
    bool Start(std::string cmdLine, const std::string& workDir = {});
    // A process that something else started.
    bool Open(DWORD dwProcessId);
    // Its exit code, or STILL_ACTIVE when it did not end in time.
    DWORD WaitForExit(DWORD dwMillis = 20000) const;
    HANDLE Handle() const { return m_hProcess; }
    DWORD Id() const { return m_dwId; }

private:
    HANDLE m_hProcess = nullptr;
    DWORD m_dwId = 0;
};

class COrbeldProcess {
public:
    // Starts orbeld.exe with the arguments and waits until its frame is visible.
    bool Start(const std::string& args, const std::string& workDir = {});
    HWND Frame() const { return m_hFrame; }
    DWORD ProcessId() const { return m_process.Id(); }
    // Waits for the program to end; its exit code, or STILL_ACTIVE after the timeout.
    DWORD WaitForExit(DWORD dwMillis = 15000) const { return m_process.WaitForExit(dwMillis); }
    bool Running() const;

private:
    CRegisteredCommand m_registration; // Orbeld registers itself at start-up: put back at the end
    CProcess m_process;                // ended when still running, before the registration is put back
    HWND m_hFrame = nullptr;
};

// The first visible top-level window of a process with that class, waiting up to the timeout.
HWND FindProcessWindow(DWORD dwProcessId, const char* pszClass, DWORD dwMillis);
