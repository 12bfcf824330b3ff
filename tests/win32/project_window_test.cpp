// Project commands in the real frame: a build through the batch file and the command processor,
// the task's end, the error log and the status bar; the task ended when the program closes.
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "tests/win32/status_probe.h"
#include "tests/win32/wine_unix.h"
#include "ui/helplookup.h"
#include "view/textview.h"

namespace {


// Walks the MDI client's children from the first one, using GW_HWNDNEXT, and returns the first
// whose title matches exactly, or nullptr if none does; titles are read into a 256-byte buffer.
HWND FindChildTitled(const std::string& title) {
    for (HWND h = ::GetWindow(TheApp().Frame()->m_hWndMDIClient, GW_CHILD); h;
         h = ::GetWindow(h, GW_HWNDNEXT)) {
        char text[256] = {};
        ::GetWindowTextA(h, text, sizeof text);
        if (title == text) return h;
    }
    return nullptr;
}

// A project in a fresh directory using the "Other" environment, whose builder is the fake compiler;
// the settings as they were afterwards.
class ProjectTest : public AppTest {
protected:
    // A fresh directory for each test that serves as the project directory.
    CTempDir m_project;
    // s is declared before the CRestore members, so it is already bound when they are built from
    // its fields; moving it below them would hand them an unbound reference.
    CQxSettings& s = TheApp().m_settings;
    // Each CRestore is built from a setting before SetUp changes it, so the value it holds is the
    // one from before the test.
    CRestore<std::string> m_savedProject{s.m_strProjectDir};
    CRestore<int> m_savedEnvironment{s.m_nEnvironment};

    void SetUp() override {
        // The path is stored lower-cased, the form in which the program keeps directory names.
        s.m_strProjectDir = TheApp().m_winSystem.LowerCase(m_project.Path(""));
        s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 4;
        Frame().StatusMessage(0, 0); // no notice of an earlier test
    }
    void TearDown() override {
        // Removing the environment's section drops the builder that SetBuilder wrote, so it does
        // not reach later tests that use the same environment.
        s.m_pIniFile->RemoveSection(s.m_nEnvironment);
        AppTest::TearDown();
    }
    void SetBuilder(const std::string& args) {
        // The program path is quoted so that a program directory containing blanks stays a single
        // word; args follow after one blank, exactly as given.
        s.SetEnvSetting(IDS_ENV_BUILDER, "\"" + ProgramDir() + "fake_cc.exe\" " + args);
    }
    // F2, through the frame's accelerators as a key press would go.
    void PressF2() {
        MSG msg{Frame().m_hWnd, WM_KEYDOWN, VK_F2, 0x003C0001, 0, {}};
        // PreTranslateMessage returns true only when the frame took the key itself, meaning the
        // accelerator table routed F2 to a command.
        ASSERT_TRUE(Frame().PreTranslateMessage(&msg));
    }
    bool WaitForTaskEnd() {
        // Waits up to 30 seconds and returns false if the task is still running by then.
        return WaitFor([&] { return !Frame().Project().Task().Running(); }, 30000);
    }
    bool BatchFileExists() {
        // orbeldpj.bat is the batch file a build runs through in the project directory; the tests
        // check that it exists during a task and is gone afterwards.
        return ::GetFileAttributesA(m_project.Path("orbeldpj.bat").c_str()) != INVALID_FILE_ATTRIBUTES;
    }
};

TEST_F(ProjectTest, FailedBuildOpensTheErrorLog) {
    // The quoted text is the error line that the test later expects to find at the top of the log.
    SetBuilder("\"main.c(120) : error C2065: 'x' : undeclared identifier\" 2");
    // The count is noted first so the alert for the failed build shows up as an increase.
    unsigned nAlerts = Frame().m_nAlertCount;
    PressF2();
    // The task is already running as soon as F2 returns, so the batch file can be checked before
    // the task ends.
    ASSERT_TRUE(Frame().Project().Task().Running());
    EXPECT_TRUE(BatchFileExists());
    ASSERT_TRUE(WaitForTaskEnd());
    ASSERT_TRUE(WaitFor([] { return FindChildTitled("Project Command Error Log") != nullptr; }));
    CQxChild* pLog = ChildFromHandle(FindChildTitled("Project Command Error Log"));
    ASSERT_NE(pLog, nullptr);
    EXPECT_TRUE(pLog->m_nFlags & CHILD_READ_ONLY);
    auto* pView = dynamic_cast<CLogFileView*>(pLog);
    ASSERT_NE(pView, nullptr) << "the results are a log view";
    char line[128] = {};
    ASSERT_EQ(pView->RecordFile()->SeekRecord(0), 0);
    // Reading at most sizeof line - 1 bytes keeps the last byte zero, so line stays a terminated
    // string.
    pView->RecordFile()->ReadRecord(line, sizeof line - 1);
    EXPECT_NE(std::string(line).find("main.c(120) : error C2065"), std::string::npos) << line;
    EXPECT_EQ(StatusText(), "Task completed with errors");
    EXPECT_GT(Frame().m_nAlertCount, nAlerts);
    EXPECT_FALSE(BatchFileExists());
    // When the task ends, the task system stops watching it as well.
    EXPECT_FALSE(Frame().Project().TaskSystem().Watching());

    // The error line leads to the source, named relative to the project.
    std::string source;
    for (int i = 1; i <= 130; ++i) source += "line " + std::to_string(i) + "\r\n";
    std::ofstream(m_project.Path("main.c"), std::ios::binary) << source;
    // Record 0 is the error line, so the caret is placed there before following it.
    pView->GotoPosition(0, 0);
    ASSERT_TRUE(pView->Navigator().Go());
    Pump();
    // The window is looked up by the lower-cased path, the form in which the program keeps file
    // names.
    CQxChild* pSource = FindFileWindow(Frame(), TheApp().m_winSystem.LowerCase(m_project.Path("main.c")));
    ASSERT_NE(pSource, nullptr);
    CCaretPos pos{};
    SendPrivateMessage(pSource->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
    // 120 is the line named in "main.c(120)".
    EXPECT_EQ(pos.m_lLine, 120);
    // The output file's name is taken before the view closes, because the view is gone once it has
    // closed.
    std::string output = pView->RecordFile()->m_strFileName;
    pView->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(::GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES) << "the output went with its view";
}

TEST_F(ProjectTest, SuccessfulBuildShowsNoLog) {
    SetBuilder("- 0");
    int nBefore = Documents();
    PressF2();
    ASSERT_TRUE(WaitForTaskEnd());
    ASSERT_TRUE(WaitFor([] { return StatusText() == "Task completed successfully"; }));
    EXPECT_EQ(Documents(), nBefore);
    EXPECT_FALSE(Frame().Project().Task().HasOutput()); // nothing was printed: the output file went
    EXPECT_FALSE(BatchFileExists());
}

// 256 is 0x100, so its low byte is 0; the build still counts as failed, which shows the whole exit
// code is checked and not only its low byte.
TEST_F(ProjectTest, AnExitCodeWithAZeroLowByteIsAFailure) {
    SetBuilder("- 256");
    int nBefore = Documents();
    PressF2();
    ASSERT_TRUE(WaitForTaskEnd());
    ASSERT_TRUE(WaitFor([] { return StatusText() == "Task completed with errors"; }));
    EXPECT_EQ(Documents(), nBefore) << "nothing printed: no empty log to show";
}

// The builder keeps running long enough that the second F2 arrives while the first task is still
// going.
TEST_F(ProjectTest, ASecondBuildWhileOneRunsOnlyAlerts) {
    SetBuilder("- 0 3000");
    PressF2();
    ASSERT_TRUE(Frame().Project().Task().Running());
    std::string output = Frame().Project().Task().OutputFile();
    unsigned nAlerts = Frame().m_nAlertCount;
    PressF2();
    // Exactly one more alert, and an unchanged output file, show that the second F2 started no
    // second task.
    EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1);
    EXPECT_EQ(Frame().Project().Task().OutputFile(), output);
    ASSERT_TRUE(WaitForTaskEnd());
}

TEST_F(ProjectTest, TheBatchRunsInTheSystemsCommandProcessorNotOneInTheProject) {
    // A "cmd.exe" in the project directory, current when the task starts: it would run the batch
    // file's name as its first argument and end at once, running nothing.
    ASSERT_TRUE(::CopyFileA((ProgramDir() + "fake_cc.exe").c_str(), m_project.Path("cmd.exe").c_str(), FALSE));
    // The batch file writes "batch" into this marker, so its first line shows that the batch
    // actually ran.
    const std::string marker = m_project.Path("ran.txt");
    SetBuilder("batch 0 0 \"" + marker + "\"");
    PressF2();
    ASSERT_TRUE(Frame().Project().Task().Running());
    ASSERT_TRUE(WaitForTaskEnd());
    std::ifstream in(marker, std::ios::binary);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "batch") << "the batch file ran, through the system's command processor";
}

TEST_F(ProjectTest, ClosingEndsTheTaskAndRemovesItsFiles) {
    SetBuilder("\"still running\" 0 60000");
    PressF2();
    ASSERT_TRUE(Frame().Project().Task().Running());
    std::string output = Frame().Project().Task().OutputFile();
    // Waits until the output file exists, so the check after Shutdown shows a file that was there
    // being removed.
    ASSERT_TRUE(WaitFor([&] { return ::GetFileAttributesA(output.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    Frame().Project().Task().Shutdown(); // what the frame does when it is destroyed
    EXPECT_FALSE(Frame().Project().Task().Running());
    EXPECT_FALSE(Frame().Project().TaskSystem().Watching());
    EXPECT_FALSE(BatchFileExists());
    EXPECT_EQ(::GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES);
    Pump();
    EXPECT_EQ(StatusText().find("Task completed"), std::string::npos); // no end is reported afterwards
}

} // namespace

#include "project/projdlgs.h"

#include <atomic>
#include <iterator>
#include <thread>

namespace {

// The title is read into 64 bytes and must match exactly, so a longer title never matches.
HWND FindDialogTitled(const char* pszTitle) {
    return FindOwnDialogBox([&](HWND h) {
        char text[64] = {};
        ::GetWindowTextA(h, text, sizeof text);
        return std::string(text) == pszTitle;
    });
}

// Four tools with a key on position 1; the driver selects B at index 1, deletes it and confirms
// with OK.
TEST_F(AppTest, ToolsDialogDeleteMovesLaterToolsUpAndKeysStay) {
    CToolList tools;
    for (const char* text : {"&A", "&B", "&C", "&D"}) {
        CToolSpec t;
        t.m_strCommand = "cmd.exe"; // found on the path: the dialog accepts it without asking
        t.m_strMenuText = text;
        tools.Add(t);
    }
    tools.SetAccelText(1, "\tF8");
    CToolsDialog dlg(Frame(), tools);
    // DoModal blocks this thread, so the dialog is driven from another one; the posted messages
    // reach the dialog in the order they were posted.
    std::thread driver([] {
        HWND hDlg = nullptr;
        if (!WaitFor([&] { return (hDlg = FindDialogTitled("Tools")) != nullptr; })) return;
        // LB_SETCURSEL sends no LBN_SELCHANGE notice, so the driver passes that notice to the
        // dialog itself.
        HWND hList = ::GetDlgItem(hDlg, IDC_TOOL_LIST);
        ::SendMessageA(hList, LB_SETCURSEL, 1, 0);
        ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TOOL_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hList));
        ::PostMessageA(hDlg, WM_COMMAND, IDC_TOOL_DELETE, 0);
        ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    });
    INT_PTR nResult = dlg.DoModal();
    driver.join();
    ASSERT_EQ(nResult, IDOK);
    // 4 - 1 = 3: with B gone, C moves up to index 1 and D to index 2.
    ASSERT_EQ(dlg.m_tools.Count(), 3);
    EXPECT_EQ(dlg.m_tools.Tool(1).m_strMenuText, "&C");
    EXPECT_EQ(dlg.m_tools.Tool(2).m_strMenuText, "&D");
    EXPECT_EQ(dlg.m_tools.AccelText(1), "\tF8"); // the key stays with its position
}

// SendMessage from the driver thread waits until the dialog has handled each move, so the list
// read afterwards shows all of them.
TEST_F(AppTest, ToolsDialogMovesUpAndDownWithTheirListLines) {
    CToolList tools;
    for (const char* text : {"&A", "&B", "&C"}) {
        CToolSpec t;
        t.m_strCommand = "cmd.exe";
        t.m_strMenuText = text;
        tools.Add(t);
    }
    tools.SetAccelText(1, "\tF8");
    CToolsDialog dlg(Frame(), tools);
    std::string lines;
    std::thread driver([&lines] {
        HWND hDlg = nullptr;
        if (!WaitFor([&] { return (hDlg = FindDialogTitled("Tools")) != nullptr; })) return;
        // Starts with the last tool, C at index 2, selected.
        HWND hList = ::GetDlgItem(hDlg, IDC_TOOL_LIST);
        ::SendMessageA(hList, LB_SETCURSEL, 2, 0);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_TOOL_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
        ::SendMessageA(hDlg, WM_COMMAND, IDC_TOOL_UP, 0);   // A C B
        ::SendMessageA(hDlg, WM_COMMAND, IDC_TOOL_UP, 0);   // C A B
        ::SendMessageA(hDlg, WM_COMMAND, IDC_TOOL_UP, 0);   // the first stays first
        ::SendMessageA(hDlg, WM_COMMAND, IDC_TOOL_DOWN, 0); // A C B
        // The three list lines are joined in order, and the selected index is appended after them.
        for (int i = 0; i < 3; ++i) {
            char text[32] = {};
            ::SendMessageA(hList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
            lines += text;
        }
        // 1 is where C ended up after the moves, which shows the moved line stayed selected.
        lines += std::to_string(::SendMessageA(hList, LB_GETCURSEL, 0, 0));
        ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    });
    INT_PTR nResult = dlg.DoModal();
    driver.join();
    ASSERT_EQ(nResult, IDOK);
    EXPECT_EQ(lines, "&A&C&B1"); // the list follows the tools, the moved one stays selected
    ASSERT_EQ(dlg.m_tools.Count(), 3);
    EXPECT_EQ(dlg.m_tools.Tool(1).m_strMenuText, "&C");
    EXPECT_EQ(dlg.m_tools.AccelText(1), "\tF8"); // keys stay with their positions
}

} // namespace

namespace {

// The title is read into 64 bytes and cut to 63 characters.
std::string DialogTitle(HWND h) {
    char text[64] = {};
    ::GetWindowTextA(h, text, sizeof text);
    return text;
}

// A file that cannot be opened yields an empty string.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string IniValue(const std::string& file, const char* pszSection, const char* pszKey) {
    char value[256] = {};
    ::GetPrivateProfileStringA(pszSection, pszKey, "<none>", value, sizeof value, file.c_str());
    return value;
}

// A project opened as the program opens one, and the settings as they were afterwards: the global
// file's text, the recent projects, and the store read anew with the old project.
class SelectProjectTest : public AppTest {
protected:
    CQxSettings& s = TheApp().m_settings;
    CTempDir m_old, m_new;
    // The global file is read when the fixture is built, before the test changes anything, so
    // TearDown can put its text back.
    std::string m_strGlobalText = ReadFileText(s.m_strIniPath);
    bool m_bHadGlobal = ::GetFileAttributesA(s.m_strIniPath.c_str()) != INVALID_FILE_ATTRIBUTES;
    CRestore<std::string> m_savedProject{s.m_strProjectDir};
    CRestore<bool> m_savedNoSession{s.m_bNoSession};
    CRestore<bool> m_savedSaveWindows{s.m_bSaveWindows};
    // The recent projects list is restored as a whole once the test ends.
    CRestore<decltype(CQxSettings::m_mruProjects)> m_savedRecent{s.m_mruProjects};

    void SetUp() override {
        s.m_bNoSession = true;
        s.m_bSaveWindows = false;
        s.m_strProjectDir = m_old.Path("");
        // The project change is posted and then pumped, so the frame has handled it before the
        // test begins.
        Frame().PostMessage(UM_PROJECTCHANGED);
        Pump();
    }
    void TearDown() override {
        AppTest::TearDown();
        // The global file is restored to its old text, or deleted if it did not exist before the
        // test.
        if (m_bHadGlobal)
            std::ofstream(s.m_strIniPath, std::ios::binary) << m_strGlobalText;
        else
            ::DeleteFileA(s.m_strIniPath.c_str());
        // Set again because the test cleared it, which lets a project change write settings (as
        // the comment further down says); this way the last project change writes nothing.
        s.m_bNoSession = true;
        s.m_strProjectDir.clear();
        Frame().PostMessage(UM_PROJECTCHANGED);
        Pump();
    }
};

TEST_F(SelectProjectTest, ChangeSavesTheOldProjectAndLoadsTheNew) {
    const std::string oldDir = TheApp().m_winSystem.LowerCase(m_old.Path(""));
    const std::string newDir = TheApp().m_winSystem.LowerCase(m_new.Path(""));
    ASSERT_EQ(s.m_strProjectDir, oldDir);
    // The new project's own file, naming its target, build type and environment, is what the
    // change should load.
    std::ofstream(m_new.Path("orbeld.ini"), std::ios::binary)
        << "[Project]\r\nTarget=new.exe\r\nDebugBuild=0\r\nEnvironment=zortech c\r\n";
    // These values belong to the old project and should end up in its file once the change is
    // made.
    s.SetProjectKey(IDS_KEY_TARGET, "old.exe");
    s.m_bDebugBuild = true;
    s.m_bNoSession = false; // settings are written as without -s

    std::string typed = newDir;
    // The directory is typed in upper case to show the program stores it lower-cased.
    for (char& c : typed) c = static_cast<char>(::toupper(static_cast<unsigned char>(c)));
    // Only the dialog with this title is answered; the path is put into its field before OK.
    CDialogAnswerer answer(IDOK, [](HWND h) { return DialogTitle(h) == "Select Project Directory"; });
    answer.SetItemText(IDC_PRJ_PATH, typed);
    Frame().RouteCommand(ID_PROJECT_SELECT);
    Pump();

    // The old project's values were saved into its own orbeld.ini when the change happened.
    EXPECT_EQ(IniValue(m_old.Path("orbeld.ini"), "Project", "Target"), "old.exe");
    EXPECT_EQ(IniValue(m_old.Path("orbeld.ini"), "Project", "DebugBuild"), "1");
    EXPECT_EQ(IniValue(m_old.Path("orbeld.ini"), "Project", "Project"), "<none>")
        << "a project's file does not name itself";
    EXPECT_EQ(s.m_strProjectDir, newDir) << "typed in upper case, kept in lower case";
    EXPECT_EQ(s.m_mruProjects[0], newDir);
    EXPECT_EQ(s.GetProjectKey(IDS_KEY_TARGET), "new.exe");
    EXPECT_FALSE(s.m_bDebugBuild);
    // Environment=zortech c in the new file selects this environment section.
    EXPECT_EQ(s.m_nEnvironment, SECTION_FIRST_ENVIRONMENT + 2);
    EXPECT_EQ(Frame().CurrentDirectory(), newDir);
}

TEST_F(ProjectTest, ConfigureStoresAnEmptySettingThatHidesTheDefault) {
    s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT; // its CompileDebug has a built-in default
    ASSERT_FALSE(s.GetEnvSetting(IDS_ENV_COMPILE_DEBUG).empty());
    CDialogAnswerer answer(IDOK, [](HWND h) { return DialogTitle(h) == "Configure Project"; });
    // The three fields are filled in order, then Set is pressed and then OK.
    answer.SetSteps({{IDC_CFG_OPTION, "CompileDebug"}, {IDC_CFG_SETTING, ""}, {IDC_CFG_TARGET, "demo.exe"}},
                    {IDC_CFG_SET, IDOK});
    Frame().RouteCommand(ID_PROJECT_CONFIGURE);
    Pump();
    std::string value = "<none>";
    // GetString succeeds with an empty value, which shows the key is stored empty and not missing,
    // and so hides the built-in default.
    ASSERT_TRUE(s.m_pIniFile->GetString(SECTION_FIRST_ENVIRONMENT, "CompileDebug", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILE_DEBUG), "");
    EXPECT_FALSE(s.GetEnvSetting(IDS_ENV_COMPILE_ARGS).empty()) << "the other keys keep their defaults";
    EXPECT_EQ(s.GetProjectKey(IDS_KEY_TARGET), "demo.exe");
}

TEST_F(AppTest, RunTakesALeadingQuotedPathWithBlanksWhole) {
    CTempDir dir;
    ASSERT_TRUE(::CreateDirectoryA(dir.Path("a b").c_str(), nullptr));
    const std::string program = dir.Path("a b\\fake cc.exe");
    ASSERT_TRUE(::CopyFileA((ProgramDir() + "fake_cc.exe").c_str(), program.c_str(), FALSE));
    const std::string out = dir.Path("a b\\o.txt"); // the line holds 128 characters
    // The run command saved by the frame is put back when the test ends.
    CRestore<CToolSpec> savedRun{Frame().Project().RunSpec()};

    // A failed start would show the dialog again: then it is cancelled, and the test sees why.
    std::atomic<bool> bAnswered{false};
    // Returning true lets the answerer press OK; a message box and the first Run dialog are
    // answered that way, while a second Run dialog, which means the start failed, is cancelled and
    // skipped.
    CDialogAnswerer answer(IDOK, [&](HWND h) {
        if (DialogTitle(h) != "Run") return true; // a message box
        // exchange returns the previous value, so only the first Run dialog gets through.
        if (!bAnswered.exchange(true)) return true;
        ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        return false;
    });
    // Three blanks separate the quoted program from its arguments; the stored arguments begin at
    // the first non-blank.
    answer.SetItemText(IDC_RUN_COMMAND, "\"" + program + "\"   started 0 0 \"" + out + "\"");
    Frame().RouteCommand(ID_TOOLS_RUN);
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(out) == "started"; }, 15000))
        << (answer.Texts().size() > 1 ? answer.Texts()[1] : std::string());
    EXPECT_EQ(Frame().Project().RunSpec().m_strCommand, program);
    EXPECT_EQ(Frame().Project().RunSpec().m_strArguments, "started 0 0 \"" + out + "\"");
}

} // namespace

namespace {

// The host's own gcc and make through the host's shell, in a project whose path holds a blank, a
// quote and an ampersand; skipped where there is no host shell (Windows) or no gcc and make.
class HostToolsTest : public ProjectTest {
protected:
    std::string m_strDir;

    void SetUp() override {
        ProjectTest::SetUp();
        // Without a host shell the rest of the fixture has no meaning, so the test is skipped
        // right after the project is set.
        if (!CWinTaskSystem::HostShellAvailable()) GTEST_SKIP() << "no host shell: not running under Wine";
        // The shell command succeeds, returning 0, only when both gcc and make are found.
        if (RunShell("command -v gcc >/dev/null && command -v make >/dev/null") != 0) GTEST_SKIP() << "gcc or make is not installed";
        // The blank, the quote and the ampersand in this name are what a shell would split or act
        // on if the name were left unquoted.
        m_strDir = m_project.Path("it's a&b");
        // A directory left by an earlier run (of a process with the same id) is used again.
        ASSERT_TRUE(::CreateDirectoryA(m_strDir.c_str(), nullptr) || ::GetLastError() == ERROR_ALREADY_EXISTS);
        s.m_strProjectDir = TheApp().m_winSystem.LowerCase(m_strDir);
        s.m_nEnvironment = SECTION_HOST_ENVIRONMENT;
    }
    // Joins the project directory and name with a backslash, the Windows form that the program
    // opens.
    std::string File(const std::string& name) { return m_strDir + "\\" + name; }
    bool Exists(const std::string& name) {
        return ::GetFileAttributesA(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    // Compiles a file in an edit window; whether the task ended.
    bool Compile(const std::string& name, const std::string& text) {
        std::ofstream(File(name), std::ios::binary) << text;
        // Returns false without compiling if the file cannot be opened in a window.
        if (!OpenWithOptions(File(name), 0)) return false;
        Frame().RouteCommand(ID_PROJECT_COMPILE);
        return Frame().Project().Task().Running() && WaitForTaskEnd();
    }
};

TEST_F(HostToolsTest, TheEnvironmentIsOfferedWithTheHostsDefaults) {
    // The host environment comes after the fixed ones, as one extra entry at the end of the list.
    ASSERT_EQ(s.m_envNames.size(), std::size_t{CQxSettings::ENVIRONMENTS + 1});
    EXPECT_EQ(s.m_envNames.back(), "GCC (host)");
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_COMPILER), "gcc");
    EXPECT_EQ(s.GetEnvSetting(IDS_ENV_BUILDER), "make");
}

TEST_F(HostToolsTest, IncludeLinesFindTheHostCompilersHeaders) {
    // The built-in Include is what gcc searches, by names this program can open.
    const std::string include = s.GetEnvSetting(IDS_ENV_INCLUDE);
    ASSERT_NE(include, "");
    std::string stdio;
    // Takes the first directory on the search path that holds stdio.h, lower-cased the way the
    // program names its windows.
    for (const std::string& dir : IncludeSearchPath({include}))
        if (stdio.empty() && ::GetFileAttributesA((dir + "\\stdio.h").c_str()) != INVALID_FILE_ATTRIBUTES)
            stdio = TheApp().m_winSystem.LowerCase(dir + "\\stdio.h");
    ASSERT_NE(stdio, "") << include;

    // FLAG_NO_PROJECT is cleared from the flags before the lookup at the caret.
    s.m_lFlags &= ~FLAG_NO_PROJECT;
    std::ofstream(File("inc.c"), std::ios::binary) << "#include <stdio.h>\n";
    ASSERT_NE(OpenWithOptions(File("inc.c"), 0), nullptr);
    // The caret is on the include line, so the lookup opens the header, read-only.
    Frame().RouteCommand(ID_HELP_AT_CARET);
    CQxChild* pHeader = FindFileWindow(Frame(), stdio);
    ASSERT_NE(pHeader, nullptr) << stdio;
    EXPECT_TRUE(pHeader->m_nFlags & CHILD_READ_ONLY);
}

TEST_F(HostToolsTest, CompileOfAResourceFileWithoutAToolSaysSo) {
    // The host's profile names no resource compiler: the file itself must not be run.
    std::ofstream(File("x.rc"), std::ios::binary) << "touch ran\n";
    ASSERT_NE(OpenWithOptions(File("x.rc"), 0), nullptr);
    CDialogAnswerer answer(IDOK);
    Frame().RouteCommand(ID_PROJECT_COMPILE);
    // The message may come after RouteCommand returns, so the test waits for the answerer to see
    // one.
    ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); }));
    EXPECT_NE(answer.Texts()[0].find("set RC with Project, Configure"), std::string::npos) << answer.Texts()[0];
    EXPECT_FALSE(Frame().Project().Task().Running());
    EXPECT_FALSE(Exists("ran"));
}

TEST_F(HostToolsTest, GccErrorOpensTheLogAndLeadsToItsLineAndColumn) {
    ASSERT_TRUE(Compile("a&b.c", "int main(void)\n{\n    int x = undeclared_name;\n    return x;\n}\n"));
    ASSERT_TRUE(WaitFor([] { return FindChildTitled("Project Command Error Log") != nullptr; }));
    EXPECT_EQ(StatusText(), "Task completed with errors");
    auto* pView = dynamic_cast<CLogFileView*>(ChildFromHandle(FindChildTitled("Project Command Error Log")));
    ASSERT_NE(pView, nullptr);
    // The error's line, wherever gcc puts it among its notes.
    long lLine = -1;
    std::string log;
    // SeekRecord(i) == i holds only while record i exists, so the loop stops at the end of the log
    // or at the first error line.
    for (long i = 0; lLine < 0 && pView->RecordFile()->SeekRecord(i) == i; ++i) {
        char line[512] = {};
        pView->RecordFile()->ReadRecord(line, sizeof line - 1);
        log += line;
        // rfind with position 0 checks for a prefix: the line must begin with the file, line and
        // column.
        if (std::string(line).rfind("a&b.c:3:13: error:", 0) == 0) lLine = i;
    }
    ASSERT_GE(lLine, 0) << "gcc's message names the file as given, relative to the project:\n" << log;
    pView->GotoPosition(lLine, 0);
    ASSERT_TRUE(pView->Navigator().Go());
    Pump();
    CQxChild* pSource = FindFileWindow(Frame(), TheApp().m_winSystem.LowerCase(File("a&b.c")));
    ASSERT_NE(pSource, nullptr);
    ASSERT_EQ(ChildFromHandle(Frame().GetActiveChildHandle()), pSource);
    CCaretPos pos{};
    SendPrivateMessage(pSource->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.m_lLine, 3);
    EXPECT_EQ(pos.m_nColumn, 13);
    // The shell script that the host build runs through is removed once the task ends.
    EXPECT_FALSE(Exists("orbeldpj.sh"));
    EXPECT_FALSE(Frame().Project().TaskSystem().Watching());
}

TEST_F(HostToolsTest, NamesWithBlanksQuotesAndAmpersandsRunNothingElse) {
    // Unquoted, "a&b.c" would compile "a" in the background and run "b.c".
    ASSERT_TRUE(Compile("a&b.c", "int f(void) { return 1; }\n"));
    EXPECT_TRUE(WaitFor([] { return StatusText() == "Task completed successfully"; }));
    // a&b.o exists and a.o does not, so the name reached gcc whole.
    EXPECT_TRUE(Exists("a&b.o"));
    EXPECT_FALSE(Exists("a.o"));

    // The recipe writes built.txt into make's current directory, so its presence shows where make
    // ran.
    std::ofstream(File("Makefile"), std::ios::binary) << "all:\n\techo built >built.txt\n";
    PressF2();
    ASSERT_TRUE(Frame().Project().Task().Running());
    ASSERT_TRUE(WaitForTaskEnd());
    EXPECT_TRUE(WaitFor([] { return StatusText() == "Task completed successfully"; }));
    EXPECT_TRUE(Exists("built.txt")) << "make ran in the project's directory";

    // Build Target hands the target to make; a failing one shows make's complaint.
    CDialogAnswerer answer(IDOK, [](HWND h) { return DialogTitle(h) == "Build"; });
    // No rule exists for the target "nowhere", so make fails and its complaint opens the log.
    answer.SetItemText(IDC_TARGET_TEXT, "nowhere");
    Frame().RouteCommand(ID_PROJECT_BUILD_TARGET);
    ASSERT_TRUE(WaitForTaskEnd());
    ASSERT_TRUE(WaitFor([] { return FindChildTitled("Project Command Error Log") != nullptr; }));
    auto* pView = dynamic_cast<CLogFileView*>(ChildFromHandle(FindChildTitled("Project Command Error Log")));
    ASSERT_NE(pView, nullptr);
    char line[256] = {};
    ASSERT_EQ(pView->RecordFile()->SeekRecord(0), 0);
    pView->RecordFile()->ReadRecord(line, sizeof line - 1);
    // make's first line of complaint names the target it could not build.
    EXPECT_NE(std::string(line).find("nowhere"), std::string::npos) << line;
}

} // namespace
