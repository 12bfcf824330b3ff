// Project command lines, batch and response files, and the task's states.
#include "project/projcmds.h"
#include "project/quoting.h"
#include "resources/resource.h"

#include <cctype>

namespace {

// Batch and response files end their lines with CR LF.
const char CRLF[] = "\r\n";

// Appends one backslash unless the path already ends in one. Callers test for an empty directory
// first, because an empty one would become a lone backslash.
std::string WithBackslash(std::string s) {
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

// True for an empty string as well as for one made only of blanks and tabs.
bool IsBlank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

} // namespace

unsigned CompileToolKey(const std::string& strFile) {
    std::size_t dot = strFile.rfind('.');
    // The comparison is exact and case-sensitive: "a.RC" goes to the compiler's keys, and a dot in
    // a directory name never matches because text follows it.
    return dot != std::string::npos && strFile.compare(dot, std::string::npos, ".rc") == 0 ? IDS_ENV_RC
                                                                                          : IDS_ENV_COMPILER;
}

CommandError MakeCompileCommand(const CStringLookup& env, bool bDebug, const std::string& strFile,
                                const std::function<std::string()>& newResponseFile,
                                std::string& strCommandLine, std::string& strResponse) {
    std::size_t dot = strFile.rfind('.');
    std::size_t slash = strFile.rfind('\\');
    // The extension must come after the last backslash and must not be empty. "C:\src.d\main" (dot
    // before slash) and "main." both give noExtension.
    if (dot == std::string::npos || dot + 1 == strFile.size() || (slash != std::string::npos && dot < slash))
        return CommandError::noExtension;
    unsigned nTool = CompileToolKey(strFile);
    std::string tool = env(nTool);
    // Without a tool the command processor would start the file itself.
    if (IsBlank(tool)) return CommandError::noTool;
    // The four keys of each tool follow one another: tool, arguments, release, debug.
    std::string options = env(nTool + 1) + " " + env(bDebug ? nTool + 3 : nTool + 2);
    // The limit counts the name as typed; its quotes are the command processor's business.
    bool bResponse = options.size() + strFile.size() + tool.size() + 2 > COMMAND_LINE_LIMIT;
    // With tool "cl" (2), options of 70 and a name of 10, the sum is 70 + 10 + 2 + 2 = 84. That
    // passes the limit of 80, so a response file is used; the 2 counts the line's two blanks.
    std::string quoted;
    // QuoteName is given !bResponse, so the name is quoted differently on the batch line than
    // inside a response file. Its failure returns quoteInName before any response file is asked
    // for.
    if (!QuoteName(strFile, !bResponse, quoted)) return CommandError::quoteInName;
    // Cleared here so that a short line leaves no response text; Compile writes a file only when
    // this is not empty.
    strResponse.clear();
    if (bResponse) {
        // The callback is called only here, so a temporary file exists only for long lines.
        // Compile's callback also stores its name, which lets a quoting failure just below still
        // delete the file.
        std::string response = newResponseFile();
        std::string quotedResponse;
        if (!QuoteName(response, true, quotedResponse)) return CommandError::quoteInName;
        strResponse = options + " " + quoted + CRLF;
        // The response file holds the options and the name on one CR LF line, and the command line
        // passes it after "@".
        strCommandLine = tool + " @" + quotedResponse;
    } else {
        strCommandLine = tool + " " + options + " " + quoted;
    }
    return CommandError::none;
}

CommandError MakeLinkCommand(const CStringLookup& env, bool bDebug, const std::string& strTarget,
                             const std::string& strResponseFile, std::string& strCommandLine,
                             std::string& strResponse) {
    std::string quotedResponse;
    // Only the response file name is quoted, so quoteInName from Link always concerns that name.
    if (!QuoteName(strResponseFile, true, quotedResponse)) return CommandError::quoteInName;
    strCommandLine = env(IDS_ENV_LINKER) + " " + env(IDS_ENV_LINK_ARGS) + " " +
                     env(bDebug ? IDS_ENV_LINK_DEBUG : IDS_ENV_LINK_RELEASE) + " @" + quotedResponse;
    // Five CR LF lines in this order: objects, target, list file, libraries (common and release or
    // debug on one line), definitions file. strTarget goes in as given.
    strResponse = env(IDS_ENV_LINK_OBJECTS) + CRLF + strTarget + CRLF + env(IDS_ENV_LINK_LIST_FILE) + CRLF +
                  env(IDS_ENV_LINK_LIBS) + " " +
                  env(bDebug ? IDS_ENV_LINK_LIBS_DEBUG : IDS_ENV_LINK_LIBS_RELEASE) + CRLF +
                  env(IDS_ENV_LINK_DEFS_FILE) + CRLF;
    return CommandError::none;
}

// No quoting and no error case: the target is appended as the user typed it.
std::string MakeBuildCommand(const CStringLookup& env, bool bDebug, const std::string* pTarget) {
    std::string line = env(IDS_ENV_BUILDER) + " " + env(IDS_ENV_BUILD_ARGS) + " " +
                       env(bDebug ? IDS_ENV_BUILD_DEBUG : IDS_ENV_BUILD_RELEASE);
    if (pTarget) line += " " + *pTarget;
    return line;
}

CommandError MakeBatchLine(const std::string& strCommandLine, const std::string& strOutputFile,
                           std::string& strLine) {
    std::string quoted;
    if (!QuoteName(strOutputFile, true, quoted)) return CommandError::quoteInName;
    // The command's standard output goes to the quoted output file.
    strLine = strCommandLine + " >" + quoted + CRLF;
    return CommandError::none;
}

std::string MakeHostCompileCommand(const CStringLookup& env, bool bDebug, const std::string& strFile,
                                   const std::string& strProjectDir, const std::string& strUnixFile) {
    unsigned nTool = CompileToolKey(strFile);
    std::string name = strUnixFile.empty() ? strFile : strUnixFile;
    std::string dir = strProjectDir.empty() ? std::string() : WithBackslash(strProjectDir);
    // The file must be longer than the directory with its backslash, so the directory itself never
    // becomes an empty name; the comparison is case-sensitive. With dir "C:\p", "C:\p\src\a.c"
    // gives "src/a.c".
    if (!dir.empty() && strFile.size() > dir.size() && strFile.compare(0, dir.size(), dir) == 0) {
        name = strFile.substr(dir.size());
        for (char& c : name)
            if (c == '\\') c = '/';
    }
    // A relative name that a tool could read as something else ("-fplugin=x.so" an option,
    // "@x" a file of options) is given as "./" and the name; others stay as the tools print them.
    if (!name.empty() && name[0] != '/' && !std::isalnum(static_cast<unsigned char>(name[0])) && name[0] != '_' &&
        name[0] != '.')
        name = "./" + name;
    // The same four keys as MakeCompileCommand: tool, arguments, then the release or debug
    // options.
    return env(nTool) + " " + env(nTool + 1) + " " + env(bDebug ? nTool + 3 : nTool + 2) + " " + ShellQuote(name);
}

// A failing cd leaves the subshell with status 1, which is still recorded. Standard input from
// /dev/null gives a tool that reads input an immediate end of file. $? is the subshell's status,
// that is, that of its last command.
std::string MakeHostScript(const std::string& strCommandLine, const std::string& strUnixDir,
                           const std::string& strUnixOutput, const std::string& strUnixStatus) {
    // The Windows side's PATH means nothing here; the C locale keeps the tools' quotes plain ASCII,
    // which the log shows as they are.
    return "PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/sbin:/usr/sbin:/sbin\nLC_ALL=C\nexport PATH LC_ALL\n"
           "(\ncd " + ShellQuote(strUnixDir) + " || exit 1\n" + strCommandLine + "\n) >" +
           ShellQuote(strUnixOutput) + " 2>&1 </dev/null\n" + "echo $? >" + ShellQuote(strUnixStatus + ".part") +
           " && mv -f " + ShellQuote(strUnixStatus + ".part") + " " + ShellQuote(strUnixStatus) + "\n";
}


// ---- the task ----

void CProjectTask::Delete(std::string& strPath) {
    // An empty name means there is no file. A failed removal is ignored and the name is still
    // emptied, so the file is never tried again.
    if (strPath.empty()) return;
    try {
        m_sys.RemoveFile(strPath);
    } catch (const CFileException&) {
    }
    strPath.clear();
}

void CProjectTask::ReportQuote(const std::string& strName) {
    m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_QUOTE_IN_NAME, strName.c_str());
}

void CProjectTask::ReportNoTool(const std::string& strFile) {
    m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_NO_COMPILE_TOOL, strFile.c_str(),
               m_host.ResString(CompileToolKey(strFile)).c_str());
}

void CProjectTask::ReportStartError(unsigned long nError) {
    const char* pszName = m_bHostShell ? HOST_SCRIPT_NAME : BATCH_FILE_NAME;
    unsigned nId = StartErrorId(nError);
    // Only this message also shows the numeric error code. Both forms name the script or the batch
    // file, according to the shell mode.
    if (nId == IDS_LOADMODULE_FAILURE)
        m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, nId, static_cast<int>(nError), pszName);
    else
        m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, nId, pszName);
}

bool CProjectTask::Compile(const CStringLookup& env, bool bDebug, const std::string& strFile,
                           const std::string& strProjectDir) {
    if (m_bHostShell) {
        // The host path repeats MakeCompileCommand's extension and tool checks itself, because
        // MakeHostCompileCommand has no error result.
        std::size_t dot = strFile.rfind('.'), slash = strFile.rfind('\\');
        if (dot == std::string::npos || dot + 1 == strFile.size() || (slash != std::string::npos && dot < slash)) {
            m_host.Alert(ASK_ICONHAND);
            return false;
        }
        if (IsBlank(env(CompileToolKey(strFile)))) {
            ReportNoTool(strFile);
            return false;
        }
        return RunProjectBatch(
            MakeHostCompileCommand(env, bDebug, strFile, strProjectDir, m_sys.UnixPath(strFile)), strProjectDir);
    }
    std::string line, response;
    CommandError err;
    try {
        // The callback stores each new temporary file in m_strResponseFile as soon as it exists,
        // so every failure path below can delete it.
        err = MakeCompileCommand(
            env, bDebug, strFile, [this] { return m_strResponseFile = m_sys.NewTempFile(); }, line, response);
        // The response is written only when MakeCompileCommand succeeded and used one.
        if (err == CommandError::none && !response.empty())
            m_sys.WriteFile(m_strResponseFile, m_sys.ToOem(response));
    } catch (const CFileException& e) {
        Delete(m_strResponseFile);
        m_host.ReportFileError(e.m_strFileName, e.m_cause);
        return false;
    }
    if (err == CommandError::noExtension) {
        m_host.Alert(ASK_ICONHAND);
        return false;
    }
    if (err == CommandError::noTool) {
        ReportNoTool(strFile);
        return false;
    }
    if (err == CommandError::quoteInName) {
        // The file name is reported when no response file was made or when the name itself holds a
        // double quote; otherwise the response file's name is reported.
        ReportQuote(m_strResponseFile.empty() || strFile.find('"') != std::string::npos ? strFile
                                                                                        : m_strResponseFile);
        Delete(m_strResponseFile);
        return false;
    }
    // On success the response file stays in m_strResponseFile until the task ends. RunProjectBatch
    // deletes it if nothing starts.
    return RunProjectBatch(line, strProjectDir);
}

bool CProjectTask::Link(const CStringLookup& env, bool bDebug, const std::string& strTarget,
                        const std::string& strProjectDir) {
    std::string line, response;
    try {
        // The response file is made first, because its name goes into the command line.
        m_strResponseFile = m_sys.NewTempFile();
        if (MakeLinkCommand(env, bDebug, strTarget, m_strResponseFile, line, response) !=
            CommandError::none) {
            ReportQuote(m_strResponseFile);
            Delete(m_strResponseFile);
            return false;
        }
        m_sys.WriteFile(m_strResponseFile, m_sys.ToOem(response));
    } catch (const CFileException& e) {
        Delete(m_strResponseFile);
        m_host.ReportFileError(e.m_strFileName, e.m_cause);
        return false;
    }
    return RunProjectBatch(line, strProjectDir);
}

bool CProjectTask::Build(const CStringLookup& env, bool bDebug, const std::string* pTarget,
                         const std::string& strProjectDir) {
    return RunProjectBatch(MakeBuildCommand(env, bDebug, pTarget), strProjectDir);
}

bool CProjectTask::RunProjectBatch(const std::string& strCommandLine, const std::string& strProjectDir) {
    // Only one task at a time: while one runs, nothing is changed and no new file is made.
    if (m_bTaskRunning) return false;
    // Output kept from the last task is deleted. A failed delete is reported, but the name is
    // forgotten anyway.
    if (!m_strOutputFile.empty()) {
        try {
            m_sys.RemoveFile(m_strOutputFile);
        } catch (const CFileException& e) {
            m_host.ReportFileError(e.m_strFileName, e.m_cause);
        }
        m_strOutputFile.clear();
    }
    try {
        m_strOutputFile = m_sys.NewTempFile();
        m_strTaskDir = strProjectDir;
        std::string line;
        if (m_bHostShell) {
            // The status file is named after the output file; the host script ends by creating it,
            // and the system watches for it.
            m_strStatusFile = m_strOutputFile + ".end";
            m_strBatchFile =
                m_strTaskDir.empty() ? HOST_SCRIPT_NAME : WithBackslash(m_strTaskDir) + HOST_SCRIPT_NAME;
            std::string dir = m_sys.UnixPath(m_strTaskDir.empty() ? "." : m_strTaskDir),
                        out = m_sys.UnixPath(m_strOutputFile), status = m_sys.UnixPath(m_strStatusFile);
            // Starts at 2, the error StartHostScript's default gives, so a path without a host
            // name reports a start error like it. m_nTask stays 0, as it always is while no task
            // runs.
            unsigned long nError = 2;
            if (!dir.empty() && !out.empty() && !status.empty()) {
                m_sys.WriteFile(m_strBatchFile, MakeHostScript(strCommandLine, dir, out, status));
                m_nTask = m_sys.StartHostScript(m_strBatchFile, m_strStatusFile, nError);
            }
            if (m_nTask != 0)
                m_bTaskRunning = true;
            else
                ReportStartError(nError);
        } else if (MakeBatchLine(strCommandLine, m_strOutputFile, line) != CommandError::none) {
            ReportQuote(m_strOutputFile);
        } else {
            // The process's current directory moves to the project's before the batch file starts.
            m_sys.ChangeDirectory(m_strTaskDir);
            m_strBatchFile =
                m_strTaskDir.empty() ? BATCH_FILE_NAME : WithBackslash(m_strTaskDir) + BATCH_FILE_NAME;
            m_sys.WriteFile(m_strBatchFile, m_sys.ToOem(line));
            unsigned long nError = 0;
            m_nTask = m_sys.StartBatch(m_strTaskDir, nError);
            if (m_nTask != 0)
                m_bTaskRunning = true;
            else
                ReportStartError(nError);
        }
    } catch (const CFileException& e) {
        m_host.ReportFileError(e.m_strFileName, e.m_cause);
    }
    if (!m_bTaskRunning) {
        // Nothing runs: nothing it would have used is left behind.
        Delete(m_strBatchFile);
        Delete(m_strStatusFile);
        Delete(m_strResponseFile);
        Delete(m_strOutputFile);
        m_strTaskDir.clear();
    }
    return m_bTaskRunning;
}

CProjectTask::End CProjectTask::OnTaskExit(unsigned long nTask, unsigned long nExitCode) {
    // The end of another task id, or one that arrives when no task is running, changes nothing.
    if (!m_bTaskRunning || nTask != m_nTask) return End::ignored;
    // Only the watching stops, since the task has already ended.
    m_sys.StopWatching(false);
    Delete(m_strBatchFile);
    Delete(m_strStatusFile);
    m_bTaskRunning = false;
    m_nTask = 0;
    Delete(m_strResponseFile);
    // A failed task keeps its output file and directory for TakeOutput.
    if (nExitCode != 0) return End::failed;
    // A successful task with an empty output file, or none at all (size -1), keeps nothing.
    if (m_sys.FileSize(m_strOutputFile) <= 0) {
        Delete(m_strOutputFile);
        m_strTaskDir.clear();
    }
    return End::succeeded;
}

bool CProjectTask::TakeOutput(std::string& strFile, std::string& strDir) {
    // After this the output file is no longer deleted by the task, not even by Shutdown.
    if (m_bTaskRunning || m_strOutputFile.empty()) return false;
    strFile = m_strOutputFile;
    strDir = m_strTaskDir;
    m_strOutputFile.clear();
    m_strTaskDir.clear();
    return true;
}

void CProjectTask::Shutdown() {
    if (m_bTaskRunning) {
        // true also ends the running task.
        m_sys.StopWatching(true);
        m_bTaskRunning = false;
        m_nTask = 0;
    }
    // Runs whether or not a task ran; Delete skips every name that is already empty.
    Delete(m_strBatchFile);
    Delete(m_strStatusFile);
    Delete(m_strResponseFile);
    Delete(m_strOutputFile);
    m_strTaskDir.clear();
}
