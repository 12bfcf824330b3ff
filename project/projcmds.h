// The project's batch tasks: the command lines of Compile, Link and Build, the batch and response
// files, and the one task that may run at a time. Portable: the system is reached through
// CTaskSystem, which the frame implements and tests fake.
#pragma once

#include "core/host.h"
#include "core/profile.h"

#include <functional>
#include <string>

// What the tasks need from the system.
class CTaskSystem {
public:
    virtual ~CTaskSystem() = default;
    // A new empty temporary file named with the prefix "QXT"; its full name. Throws CFileException.
    virtual std::string NewTempFile() = 0;
    // Creates or truncates a file and writes the bytes. Throws CFileException.
    virtual void WriteFile(const std::string& strPath, const std::string& bytes) = 0;
    // Throws CFileException when the file exists and cannot be deleted.
    virtual void RemoveFile(const std::string& strPath) = 0;
    // The size of a file; -1 when there is none.
    virtual long long FileSize(const std::string& strPath) = 0;
    virtual bool ChangeDirectory(const std::string& strDir) = 0;
    // A text as batch and response files carry it: in the OEM code page.
    virtual std::string ToOem(const std::string& str) { return str; }
    // Starts the batch file in the directory, minimised, and watches it; the task's id (never 0), or 0
    // with the system's error code in nError.
    virtual unsigned long StartBatch(const std::string& strDir, unsigned long& nError) = 0;
    // Stops watching the task: no end is reported after this returns. With bEnd the task is ended.
    virtual void StopWatching(bool bEnd) = 0;

    // The host's own tool chain, where the program runs on a POSIX host (under Wine): the host's name
    // of a path, empty where there is none.
    virtual std::string UnixPath(const std::string&) { return {}; }
    // Starts the host's shell on a script; its end is the status file appearing, which the system
    // watches for. The task's id, or 0 with the system's error code in nError.
    virtual unsigned long StartHostScript(const std::string& /*strScript*/, const std::string& /*strStatus*/,
                                          unsigned long& nError) {
        nError = 2;
        return 0;
    }
};

// The batch file's name; it is written into the project directory.
inline constexpr const char BATCH_FILE_NAME[] = "orbeldpj.bat";
// Its counterpart for the host's shell.
inline constexpr const char HOST_SCRIPT_NAME[] = "orbeldpj.sh";
// A command line longer than this moves Compile's options and file name into a response file.
inline constexpr std::size_t COMMAND_LINE_LIMIT = 80;

enum class CommandError { none, noExtension, quoteInName, noTool };

// The profile key of the tool that compiles a file: the resource compiler's for ".rc", else the
// compiler's; the tool's arguments, release and debug keys follow it.
unsigned CompileToolKey(const std::string& strFile);

// Compile of a file: the resource compiler's keys for ".rc", the compiler's otherwise; noTool when
// the profile names no tool. With a response file (named by newResponseFile when the line would
// pass the limit) strResponse gets its text. File names are quoted for the batch file.
CommandError MakeCompileCommand(const CStringLookup& env, bool bDebug, const std::string& strFile,
                                const std::function<std::string()>& newResponseFile,
                                std::string& strCommandLine, std::string& strResponse);
// Link of the project through the response file of that name.
CommandError MakeLinkCommand(const CStringLookup& env, bool bDebug, const std::string& strTarget,
                             const std::string& strResponseFile, std::string& strCommandLine,
                             std::string& strResponse);
// Build, or Build Target with the target as the user typed it.
std::string MakeBuildCommand(const CStringLookup& env, bool bDebug, const std::string* pTarget);
// The batch file's one line: the command line, " >", the output file, CR LF.
CommandError MakeBatchLine(const std::string& strCommandLine, const std::string& strOutputFile,
                           std::string& strLine);

// Compile with the host's tool chain: the file named relative to the project when it lies inside
// it (as the tools then print it, without the blanks of the project's path; "./" first where the
// name could pass for an option), else by its host name; either way quoted for the shell. No
// response file: the shell takes long lines. The caller makes sure the profile names the tool.
std::string MakeHostCompileCommand(const CStringLookup& env, bool bDebug, const std::string& strFile,
                                   const std::string& strProjectDir, const std::string& strUnixFile);
// The host shell's script: in the project directory, the command's standard output and errors
// into the output file, then its exit status into the status file, written whole and then renamed,
// so whoever sees the status file sees all of it. The names are the host's.
std::string MakeHostScript(const std::string& strCommandLine, const std::string& strUnixDir,
                           const std::string& strUnixOutput, const std::string& strUnixStatus);

// The running task and the output it left.
class CProjectTask {
public:
    enum class End { ignored, failed, succeeded };

    CProjectTask(CHost& host, CTaskSystem& sys) : m_host(host), m_sys(sys) {}
    CProjectTask(const CProjectTask&) = delete;
    // Whether the commands run with the host's shell (the host's tool chain) or the command processor.
    void UseHostShell(bool bHost) { m_bHostShell = bHost; }
    CProjectTask& operator=(const CProjectTask&) = delete;

    bool Running() const { return m_bTaskRunning; }
    bool HasOutput() const { return !m_strOutputFile.empty(); }
    const std::string& OutputFile() const { return m_strOutputFile; }
    const std::string& ResponseFile() const { return m_strResponseFile; }

    // The commands once the frame checked that they may run; true when the task is running.
    bool Compile(const CStringLookup& env, bool bDebug, const std::string& strFile,
                 const std::string& strProjectDir);
    bool Link(const CStringLookup& env, bool bDebug, const std::string& strTarget,
              const std::string& strProjectDir);
    bool Build(const CStringLookup& env, bool bDebug, const std::string* pTarget,
               const std::string& strProjectDir);
    // Writes the batch file for a command line and starts it; true when the task is running.
    bool RunProjectBatch(const std::string& strCommandLine, const std::string& strProjectDir);
    // The end of a task: its id and its whole exit code, any value but 0 a failure.
    End OnTaskExit(unsigned long nTask, unsigned long nExitCode);
    // Hands the kept output to a results window, which owns it from now on; false when none is kept.
    bool TakeOutput(std::string& strFile, std::string& strDir);
    // The program closes: a running task is ended and no longer watched, and every file it used goes.
    void Shutdown();

private:
    void Delete(std::string& strPath); // quietly; the name is emptied
    void ReportQuote(const std::string& strName);
    void ReportNoTool(const std::string& strFile);
    void ReportStartError(unsigned long nError);

    CHost& m_host;
    CTaskSystem& m_sys;
    bool m_bTaskRunning = false;
    unsigned long m_nTask = 0;     // the running task's id
    std::string m_strTaskDir;      // project directory when the task started; empty with no output kept
    std::string m_strOutputFile;   // the task's standard output; empty when none is kept
    std::string m_strResponseFile; // Compile's or Link's response file; empty when none
    std::string m_strBatchFile;    // the batch file of the running task
    std::string m_strStatusFile;   // where the host's shell leaves the exit status; empty otherwise
    bool m_bHostShell = false;
};

