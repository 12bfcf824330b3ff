// Project command lines, the batch and response files, and the task's states.
#include "project/projcmds.h"
#include "project/quoting.h"
#include "fake_host.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

// The Microsoft C profile as shipped (only the keys the commands read), release or debug.
std::string MicrosoftC(unsigned nId) {
    // These are the only keys the command builders read here. Any other id gives an empty value,
    // just as a key missing from a profile would.
    static const std::map<unsigned, std::string> values = {
        {IDS_ENV_COMPILER, "cl.exe /nologo /batch /WX"},
        {IDS_ENV_COMPILE_ARGS, "/c /AM /GA /W3 /Zp1"},
        {IDS_ENV_COMPILE_RELEASE, "/Gs /O"},
        {IDS_ENV_COMPILE_DEBUG, "/Ge /Od /Zi /D_DEBUG"},
        {IDS_ENV_LINKER, "link.exe /NOL /B"},
        {IDS_ENV_LINK_ARGS, "/NOI /NOD /A:16 /ON:N"},
        {IDS_ENV_LINK_DEBUG, "/CO"},
        {IDS_ENV_LINK_LIST_FILE, "NUL.MAP"},
        {IDS_ENV_LINK_LIBS, "libw mlibcew"},
        {IDS_ENV_LINK_DEFS_FILE, "NUL.DEF"},
        {IDS_ENV_BUILDER, "nmake.exe /X -"},
        {IDS_ENV_BUILD_RELEASE, "DEBUG=0"},
        {IDS_ENV_BUILD_DEBUG, "DEBUG=1"},
        {IDS_ENV_RC, "rc.exe"},
        {IDS_ENV_RC_ARGS, "/r"},
        {IDS_ENV_RC_DEBUG, "/d_DEBUG"},
    };
    auto it = values.find(nId);
    return it != values.end() ? it->second : std::string();
}

TEST(ProjectCommands, CompileLines) {
    const std::string tool = "cl.exe /nologo /batch /WX";
    const std::string options = "/c /AM /GA /W3 /Zp1 /Gs /O";
    const std::string file27 = "c:\\proj\\" + std::string(17, 'a') + ".c";
    const std::string file28 = "c:\\proj\\" + std::string(18, 'a') + ".c";
    struct Case {
        std::string file;
        bool bDebug;
        std::string line;     // "" when there is none
        std::string response; // "" when none is written
        CommandError err;
    } cases[] = {
        {"c:\\proj\\dlg.rc", false, "rc.exe /r  \"c:\\proj\\dlg.rc\"", "", CommandError::none},
        {"c:\\proj\\dlg.rc", true, "rc.exe /r /d_DEBUG \"c:\\proj\\dlg.rc\"", "", CommandError::none},
        {"c:\\proj\\dlg.RC2", false, tool + " " + options + " \"c:\\proj\\dlg.RC2\"", "", CommandError::none},
        {file27, false, tool + " " + options + " \"" + file27 + "\"", "",
         CommandError::none}, // 80 in all: stays
        {file28, false, tool + " @\"c:\\tmp\\qxt1.tmp\"", options + " \"" + file28 + "\"\r\n",
         CommandError::none}, // 81: a response file
        {"c:\\100%\\m.c", false, tool + " " + options + " \"c:\\100%%\\m.c\"", "", CommandError::none},
        {"c:\\proj\\main.", false, "", "", CommandError::noExtension},
        {"c:\\proj\\main", false, "", "", CommandError::noExtension},
        {"c:\\my.dir\\main", false, "", "", CommandError::noExtension},
        {"c:\\proj\\a\"b.c", false, "", "", CommandError::quoteInName},
    };
    for (const Case& c : cases) {
        std::string line, response;
        // The lambda names the response file in case one is needed. The rows expect a .rc file to
        // use the resource compiler, adding its debug arguments in debug. An empty release value
        // leaves two blanks. An .RC2 file goes to the compiler, and the name is quoted with %
        // doubled. One character more in the name moves the options and the name into a response
        // file read through @. Names with no extension in their last path part, and names with a
        // quote, give an error.
        CommandError err = MakeCompileCommand(
            MicrosoftC, c.bDebug, c.file, [] { return std::string("c:\\tmp\\qxt1.tmp"); }, line, response);
        EXPECT_EQ(err, c.err) << c.file;
        // After an error, line and response are not checked.
        if (err != CommandError::none) continue;
        EXPECT_EQ(line, c.line) << c.file;
        EXPECT_EQ(response, c.response) << c.file;
    }
}

std::string HostProfile(unsigned nId) {
    // Only a compiler, its arguments and its debug arguments are set, so a release command gets an
    // empty value between two blanks.
    static const std::map<unsigned, std::string> values = {
        {IDS_ENV_COMPILER, "gcc"}, {IDS_ENV_COMPILE_ARGS, "-c -Wall"}, {IDS_ENV_COMPILE_DEBUG, "-g"}};
    auto it = values.find(nId);
    return it != values.end() ? it->second : std::string();
}

TEST(ProjectCommands, HostCompileLinesQuoteNamesForTheShell) {
    struct Case {
        std::string file, unixFile, line;
    } cases[] = {
        {"c:\\it's a&b\\x.c", "/c/it's a&b/x.c", "gcc -c -Wall  'x.c'"}, // inside: relative
        {"c:\\it's a&b\\sub\\$(y).c", "", "gcc -c -Wall  'sub/$(y).c'"},
        {"c:\\other\\it's.c", "/o/it's.c", "gcc -c -Wall  '/o/it'\\''s.c'"}, // outside: the host's name
        {"c:\\it's a&bc\\x.c", "/n/x.c", "gcc -c -Wall  '/n/x.c'"},          // a longer directory is another
        // Names a tool could read as something else go as "./" and the name.
        {"c:\\it's a&b\\-fplugin=.\\evil.so", "", "gcc -c -Wall  './-fplugin=./evil.so'"},
        {"c:\\it's a&b\\@opts.c", "", "gcc -c -Wall  './@opts.c'"},
        {"c:\\it's a&b\\-dir\\x.c", "", "gcc -c -Wall  './-dir/x.c'"},
        {"c:\\it's a&b\\.hidden.c", "", "gcc -c -Wall  '.hidden.c'"},
        {"c:\\it's a&b\\_x.c", "", "gcc -c -Wall  '_x.c'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeHostCompileCommand(HostProfile, false, c.file, "c:\\it's a&b", c.unixFile), c.line) << c.file;
    EXPECT_EQ(ShellQuote(""), "''");
}

#ifndef _WIN32
// The script as the host's shell runs it: nothing in the names escapes their quotes, the output
// and errors land in the output file, and the status file appears with the exit status.
TEST(ProjectCommands, HostScriptRunsInTheProjectAndLeavesTheStatus) {
    // The directory name holds a quote, an ampersand and a command substitution; if any of these
    // escaped its quotes, the shell would create the pwned file checked below.
    char tmpl[] = "/tmp/orbeldshXXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string base = tmpl, dir = base + "/it's a&b $(touch pwned)";
    ASSERT_EQ(std::system(("mkdir " + ShellQuote(dir)).c_str()), 0);
    const std::string script = base + "/s.sh", out = base + "/out'1", status = base + "/st&1";
    std::ofstream(script) << MakeHostScript("pwd; echo oops >&2; exit 3", dir, out, status);
    // sh exits 0 even though the command exits 3; the 3 is read from the status file.
    EXPECT_EQ(std::system(("sh " + ShellQuote(script)).c_str()), 0);
    std::string text, code;
    std::ifstream(status) >> code;
    std::ifstream in(out);
    std::getline(in, text);
    EXPECT_EQ(code, "3");
    EXPECT_EQ(text, dir);
    std::getline(in, text);
    EXPECT_EQ(text, "oops");
    EXPECT_FALSE(std::ifstream(base + "/pwned").good());
    // No status file ending in .part is left behind.
    EXPECT_FALSE(std::ifstream(status + ".part").good());
    std::system(("rm -rf " + ShellQuote(base)).c_str());
}
#endif

TEST(ProjectCommands, LinkAndBuildKeepEmptyValuesBetweenTheirBlanks) {
    std::string line, response;
    // In release, the empty debug value leaves two blanks before the @. The response file has an
    // empty first line, then the target, the map, the libraries with a trailing blank and the
    // definitions file, each ended by CR LF.
    ASSERT_EQ(MakeLinkCommand(MicrosoftC, false, "app.exe", "c:\\tmp\\qxt2.tmp", line, response),
              CommandError::none);
    EXPECT_EQ(line, "link.exe /NOL /B /NOI /NOD /A:16 /ON:N  @\"c:\\tmp\\qxt2.tmp\"");
    EXPECT_EQ(response, "\r\napp.exe\r\nNUL.MAP\r\nlibw mlibcew \r\nNUL.DEF\r\n");
    ASSERT_EQ(MakeLinkCommand(MicrosoftC, true, "", "c:\\tmp\\qxt2.tmp", line, response), CommandError::none);
    EXPECT_EQ(line, "link.exe /NOL /B /NOI /NOD /A:16 /ON:N /CO @\"c:\\tmp\\qxt2.tmp\"");

    // Without a target, the build command ends with the build value. A target is appended as
    // typed, unquoted.
    EXPECT_EQ(MakeBuildCommand(MicrosoftC, false, nullptr), "nmake.exe /X -  DEBUG=0");
    const std::string target = "all & clean"; // typed by the user: kept as written
    EXPECT_EQ(MakeBuildCommand(MicrosoftC, true, &target), "nmake.exe /X -  DEBUG=1 all & clean");

    EXPECT_EQ(MakeBatchLine("make", "c:\\tmp\\qxt3.tmp", line), CommandError::none);
    // The command's output goes to the quoted file, with % in the name doubled, and the line ends
    // in CR LF.
    EXPECT_EQ(line, "make >\"c:\\tmp\\qxt3.tmp\"\r\n");
    EXPECT_EQ(MakeBatchLine("make", "c:\\t%p\\q.tmp", line), CommandError::none);
    EXPECT_EQ(line, "make >\"c:\\t%%p\\q.tmp\"\r\n");
}

TEST(ProjectCommands, StartErrorsGetTheirMessages) {
    struct Case {
        unsigned long nError;
        unsigned nId;
    } cases[] = {
        {2, IDS_CANNOT_OPEN},        // the file is not there
        {11, IDS_INVALID_EXE},       // not a program
        {3, IDS_LOADMODULE_FAILURE}, // any other, with its number
        {5, IDS_LOADMODULE_FAILURE},
        {193, IDS_LOADMODULE_FAILURE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartErrorId(c.nError), c.nId) << c.nError;
}

// A profile without the resource compiler's keys, as the host's and "Other" are.
std::string NoRcProfile(unsigned nId) {
    // The resource compiler is a single blank and its arguments are empty; everything else comes
    // from the full profile.
    return nId == IDS_ENV_RC || nId == IDS_ENV_RC_ARGS ? std::string(nId == IDS_ENV_RC ? " " : "")
                                                       : MicrosoftC(nId);
}

TEST(ProjectCommands, CompileWithoutAToolIsRefused) {
    // Without a tool the command processor (or the shell) would run the file itself.
    std::string line = "unchanged", response;
    // A blank-only tool counts as none, so the .rc file is refused, while a .c file, which uses
    // the compiler, still gets a command.
    EXPECT_EQ(MakeCompileCommand(
                  NoRcProfile, false, "c:\\proj\\dlg.rc", [] { return std::string("c:\\tmp\\r.tmp"); }, line,
                  response),
              CommandError::noTool);
    EXPECT_EQ(MakeCompileCommand(
                  NoRcProfile, false, "c:\\proj\\main.c", [] { return std::string("c:\\tmp\\r.tmp"); }, line,
                  response),
              CommandError::none);
    // The key is chosen by extension: .rc picks the resource compiler and .RC2 picks the compiler.
    EXPECT_EQ(CompileToolKey("c:\\proj\\dlg.rc"), unsigned{IDS_ENV_RC});
    EXPECT_EQ(CompileToolKey("c:\\proj\\dlg.RC2"), unsigned{IDS_ENV_COMPILER});
}

// Files in memory; tasks started get increasing ids.
class CFakeTaskSystem : public CTaskSystem {
public:
    std::map<std::string, std::string> m_files;
    std::set<std::string> m_locked; // cannot be deleted
    int m_nTemp = 0;
    unsigned long m_nNextTask = 100;
    unsigned long m_nStartError = 0; // the next start fails with this
    bool m_bWriteFails = false;
    bool m_bWatching = false;
    bool m_bEnded = false;
    std::string m_cwd;

    // Temp names count from 1, which is why the tests expect qxt1, qxt2 and so on in start order.
    // The empty entry makes the file exist with size 0.
    std::string NewTempFile() override {
        std::string name = "c:\\tmp\\qxt" + std::to_string(++m_nTemp) + ".tmp";
        m_files[name];
        return name;
    }
    void WriteFile(const std::string& strPath, const std::string& bytes) override {
        if (m_bWriteFails) throw CFileException(CFileException::diskFull, 112, strPath);
        m_files[strPath] = bytes;
    }
    void RemoveFile(const std::string& strPath) override {
        // A locked file throws when it is removed.
        if (m_locked.count(strPath)) throw CFileException(CFileException::sharingViolation, 32, strPath);
        m_files.erase(strPath);
    }
    long long FileSize(const std::string& strPath) override {
        auto it = m_files.find(strPath);
        // -1 marks a file that is not there, and 0 marks an empty one.
        return it == m_files.end() ? -1 : static_cast<long long>(it->second.size());
    }
    bool ChangeDirectory(const std::string& strDir) override {
        m_cwd = strDir;
        return true;
    }
    unsigned long StartBatch(const std::string&, unsigned long& nError) override {
        nError = m_nStartError;
        // A non-zero m_nStartError is returned through nError, and that start gives id 0.
        // Otherwise watching begins, and ids count up from 100.
        if (m_nStartError) return 0;
        m_bWatching = true;
        return m_nNextTask++;
    }
    void StopWatching(bool bEnd) override {
        m_bWatching = false;
        // Records whether the task was ended or only no longer watched.
        m_bEnded = bEnd;
    }
};

struct ProjectTaskTest : ::testing::Test {
    CFakeHost host;
    CFakeTaskSystem sys;
    CProjectTask task{host, sys};
    const std::string batch = "c:\\proj\\orbeldpj.bat";

    // This is the message IDS_QUOTE_IN_NAME gets, with %s for the name.
    void SetUp() override { host.m_disk.m_strings[IDS_QUOTE_IN_NAME] = "quote %s"; }
};

TEST_F(ProjectTaskTest, FailureKeepsTheOutputForTheLog) {
    // Build writes the batch file into the project directory, changes to that directory and starts
    // the batch. The build command's output is redirected to the first temp file.
    ASSERT_TRUE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    EXPECT_TRUE(task.Running());
    EXPECT_EQ(sys.m_cwd, "c:\\proj");
    EXPECT_EQ(sys.m_files[batch], "nmake.exe /X -  DEBUG=0 >\"c:\\tmp\\qxt1.tmp\"\r\n");
    EXPECT_FALSE(task.RunProjectBatch("other", "c:\\proj")); // one task at a time

    // Id 99 is not the started task's id, so that end is ignored and the task keeps running.
    EXPECT_EQ(task.OnTaskExit(99, 1), CProjectTask::End::ignored); // another program's end
    EXPECT_TRUE(task.Running());
    sys.m_files["c:\\tmp\\qxt1.tmp"] = "main.c(120) : error C2065\r\n";
    // Only the low byte of 0x100 is zero: still a failure.
    EXPECT_EQ(task.OnTaskExit(100, 0x100), CProjectTask::End::failed);
    // After the failure the batch file is removed and watching stops, but the output file is kept
    // for TakeOutput.
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(sys.m_bWatching);
    EXPECT_EQ(sys.m_files.count(batch), 0u);
    std::string file, dir;
    // TakeOutput hands over the output file and its directory and clears HasOutput; the file
    // itself stays on disk.
    ASSERT_TRUE(task.TakeOutput(file, dir));
    EXPECT_EQ(file, "c:\\tmp\\qxt1.tmp");
    EXPECT_EQ(dir, "c:\\proj");
    EXPECT_FALSE(task.HasOutput()); // the log owns it now
    EXPECT_EQ(sys.m_files.count(file), 1u);
}

TEST_F(ProjectTaskTest, SuccessKeepsOnlyOutputThatSaysSomething) {
    ASSERT_TRUE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    // A success with an empty output file deletes that file.
    EXPECT_EQ(task.OnTaskExit(100, 0), CProjectTask::End::succeeded);
    EXPECT_FALSE(task.HasOutput());
    EXPECT_EQ(sys.m_files.count("c:\\tmp\\qxt1.tmp"), 0u);

    ASSERT_TRUE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    sys.m_files["c:\\tmp\\qxt2.tmp"] = "warning\r\n";
    // Output that holds text survives a success.
    EXPECT_EQ(task.OnTaskExit(101, 0), CProjectTask::End::succeeded);
    EXPECT_TRUE(task.HasOutput());
    // The next task deletes the output kept from the last.
    ASSERT_TRUE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    EXPECT_EQ(sys.m_files.count("c:\\tmp\\qxt2.tmp"), 0u);
}

TEST_F(ProjectTaskTest, ResponseFilesGoWhenTheTaskEnds) {
    ASSERT_TRUE(task.Link(MicrosoftC, false, "app.exe", "c:\\proj"));
    // Link writes a batch file, a response file and an output file. The response file goes when
    // the task ends, whether it succeeds or fails.
    const std::string response = task.ResponseFile();
    EXPECT_EQ(sys.m_files[response], "\r\napp.exe\r\nNUL.MAP\r\nlibw mlibcew \r\nNUL.DEF\r\n");
    EXPECT_EQ(task.OnTaskExit(100, 0), CProjectTask::End::succeeded);
    EXPECT_EQ(sys.m_files.count(response), 0u);
    EXPECT_EQ(task.ResponseFile(), "");

    // A 60-character name makes the compile line long enough to need a response file.
    ASSERT_TRUE(task.Compile(MicrosoftC, false, "c:\\proj\\" + std::string(60, 'm') + ".c", "c:\\proj"));
    EXPECT_NE(task.ResponseFile(), "");
    EXPECT_EQ(task.OnTaskExit(101, 2), CProjectTask::End::failed);
    EXPECT_EQ(task.ResponseFile(), "");
}

TEST_F(ProjectTaskTest, NothingIsLeftWhenTheTaskCannotStart) {
    // Error 2 makes the start fail. The message names the batch file, and every file written for
    // the start is removed.
    sys.m_nStartError = 2;
    host.m_disk.m_strings[IDS_CANNOT_OPEN] = "cannot open %s";
    EXPECT_FALSE(task.Link(MicrosoftC, false, "app.exe", "c:\\proj"));
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(task.HasOutput());
    EXPECT_TRUE(sys.m_files.empty()); // no batch, response or output file
    ASSERT_EQ(host.m_asked.size(), 1u);
    EXPECT_EQ(host.m_asked[0], "cannot open orbeldpj.bat");

    sys.m_nStartError = 0;
    // A failing write is reported as a file error and leaves no files.
    sys.m_bWriteFails = true;
    EXPECT_FALSE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    EXPECT_TRUE(sys.m_files.empty());
    EXPECT_EQ(host.m_asked.size(), 2u); // the file error report
}

TEST_F(ProjectTaskTest, AStartFailureOtherThanAMissingFileOrABadProgramGivesItsNumber) {
    host.m_disk.m_strings[IDS_LOADMODULE_FAILURE] = "failure %d on %s";
    sys.m_nStartError = 3; // the path is not there
    EXPECT_FALSE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    // Error 3 is neither 2 nor 11, so the message carries the number.
    ASSERT_EQ(host.m_asked.size(), 1u);
    EXPECT_EQ(host.m_asked[0], "failure 3 on orbeldpj.bat");
}

TEST_F(ProjectTaskTest, CompileWithoutAToolSaysSoAndStartsNothing) {
    host.m_disk.m_strings[IDS_NO_COMPILE_TOOL] = "no tool for %s: set %s";
    host.m_disk.m_strings[IDS_ENV_RC] = "RC";
    // Both in the host shell and in the command processor, the refusal names the file and the
    // setting, whose name is read from the IDS_ENV_RC string.
    for (bool bHost : {false, true}) {
        host.m_asked.clear();
        task.UseHostShell(bHost);
        EXPECT_FALSE(task.Compile(bHost ? HostProfile : NoRcProfile, false, "c:\\proj\\dlg.rc", "c:\\proj"));
        EXPECT_FALSE(task.Running());
        EXPECT_TRUE(sys.m_files.empty());
        ASSERT_EQ(host.m_asked.size(), 1u) << bHost;
        EXPECT_EQ(host.m_asked[0], "no tool for c:\\proj\\dlg.rc: set RC");
    }
}

TEST_F(ProjectTaskTest, NamesWithQuotesAreRefused) {
    EXPECT_FALSE(task.Compile(MicrosoftC, false, "c:\\proj\\a\"b.c", "c:\\proj"));
    ASSERT_EQ(host.m_asked.size(), 1u);
    // The quote message names the file, and no file is written.
    EXPECT_EQ(host.m_asked[0], "quote c:\\proj\\a\"b.c");
    EXPECT_TRUE(sys.m_files.empty());
    EXPECT_FALSE(task.Compile(MicrosoftC, false, "c:\\proj\\main.", "c:\\proj")); // a stop alert only
    EXPECT_EQ(host.m_asked.size(), 1u);
    EXPECT_FALSE(task.Running());
}

TEST_F(ProjectTaskTest, ClosingTheProgramEndsTheTaskAndRemovesItsFiles) {
    ASSERT_TRUE(task.Link(MicrosoftC, false, "app.exe", "c:\\proj"));
    // These are the batch, response and output files.
    EXPECT_EQ(sys.m_files.size(), 3u);
    // Shutdown stops watching with the task ended and removes all three files; a later exit report
    // for id 100 is ignored.
    task.Shutdown();
    EXPECT_FALSE(task.Running());
    EXPECT_FALSE(sys.m_bWatching);
    EXPECT_TRUE(sys.m_bEnded);
    EXPECT_TRUE(sys.m_files.empty());
    EXPECT_EQ(task.OnTaskExit(100, 0), CProjectTask::End::ignored); // a late end changes nothing

    // Output kept from a finished task goes too.
    ASSERT_TRUE(task.Build(MicrosoftC, false, nullptr, "c:\\proj"));
    sys.m_files["c:\\tmp\\qxt3.tmp"] = "text";
    // The link's two temp files took qxt1 and qxt2, so this build's output is qxt3.
    task.OnTaskExit(101, 0);
    ASSERT_TRUE(task.HasOutput());
    task.Shutdown();
    EXPECT_TRUE(sys.m_files.empty());
}

} // namespace
