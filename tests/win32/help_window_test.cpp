// Help at the caret in real windows (include lines, help programs named by the profile) and the
// System Metrics and About dialogs opened from the frame.
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "view/textview.h"

#include <cstdlib>
#include <iterator>

namespace {

// Reads the whole file as bytes; a file not yet written gives an empty string, so a WaitFor poll
// on it keeps failing until the help program has run.
std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The zeroed buffer makes a missing control read as empty; longer texts are cut at 1023
// characters.
std::string ItemText(HWND hDlg, int nId) {
    char text[1024] = {};
    ::GetDlgItemTextA(hDlg, nId, text, sizeof text);
    return text;
}

// Only the title is compared, to tell which dialog a CDialogAnswerer callback was handed.
std::string WindowTitle(HWND h) {
    char text[256] = {};
    ::GetWindowTextA(h, text, sizeof text);
    return text;
}

// The "Other" environment, whose help values and include path a test sets; the section and the
// flags as they were afterwards.
class HelpTest : public AppTest {
protected:
    // A reference to the running application's own settings, so each change a test makes reaches
    // the frame's commands at once.
    CQxSettings& s = TheApp().m_settings;
    CRestore<int> m_savedEnvironment{s.m_nEnvironment};
    CTempDir m_dir;

    // Every test works in this one environment section, which TearDown drops whole, so help and
    // include values set by one test are gone before the next.
    void SetUp() override {
        s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 4;
        s.m_lFlags &= ~FLAG_NO_PROJECT;
    }
    void TearDown() override {
        // The section goes before the base TearDown runs.
        s.m_pIniFile->RemoveSection(s.m_nEnvironment);
        AppTest::TearDown();
    }
    // The fake compiler as a help program: it writes the word it is given into out.
    std::string Recorder(const std::string& args, const std::string& out) {
        // Recorder("%s 0", out) gives "\"<program dir>fake_cc.exe\" %s 0 0 \"out\""; the help
        // command puts the word where "%s" stands.
        return "\"" + ProgramDir() + "fake_cc.exe\" " + args + " 0 \"" + out + "\"";
    }
    // Opens a new untitled document, sets its text and puts an empty selection at nCaret; null
    // when the new window is no CQxFileEdit, which each caller asserts against.
    CQxFileEdit* EditWith(const std::string& text, long nCaret) {
        auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().Documents().NewUntitled());
        if (!pWnd) return nullptr;
        ::SetWindowTextA(pWnd->m_edit.m_hWnd, text.c_str());
        pWnd->m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(nCaret), nCaret);
        return pWnd;
    }
};

TEST_F(HelpTest, IncludeLineOpensTheHeaderReadOnlyFromTheIncludePath) {
    ASSERT_TRUE(::CreateDirectoryA(m_dir.Path("one").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(m_dir.Path("two").c_str(), nullptr));
    // The header lies only in "two", while "one" is listed first, so it is found only if the
    // search goes on past a directory without it.
    const std::string header = TheApp().m_winSystem.LowerCase(m_dir.Path("two\\probe.h"));
    std::ofstream(header, std::ios::binary) << "int probe;\r\n";
    s.SetEnvSetting(IDS_ENV_INCLUDE, m_dir.Path("one") + ";" + m_dir.Path("two"));

    // Caret 4 falls on the "n" of "#include", after two spaces of indent.
    ASSERT_NE(EditWith("  #include <probe.h>\r\n", 4), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    CQxChild* pOpened = FindFileWindow(Frame(), header);
    ASSERT_NE(pOpened, nullptr);
    EXPECT_NE(dynamic_cast<CTextFileView*>(pOpened), nullptr) << "opened read-only, in a view";

    // A name found nowhere is said with the file error box, naming it.
    CDialogAnswerer answer(IDOK);
    ASSERT_NE(EditWith("#include \"nowhere.h\"\r\n", 0), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); }));
    EXPECT_NE(answer.Texts()[0].find("'nowhere.h'"), std::string::npos) << answer.Texts()[0];
}

TEST_F(HelpTest, HelpProgramsGetTheWordAtTheCaret) {
    struct Row {
        UINT nCommand;
        const char* pszText;
        long nCaret;
        const char* pszEnvArgs; // the environment help's parameters; the SDK help takes "%s 0"
        const char* pszRecorded;
        bool bSdk; // which of the two is expected to run
    } rows[] = {
        {ID_HELP_AT_CARET, "x = sizeof(int);", 6, "%s 0", "sizeof", false},
        {ID_HELP_AT_CARET, "CreateWindow(x);", 3, "%s 0", "CreateWindow", true},
        {ID_HELP_AT_CARET, "#define X", 3, "%s 0", "#define", false},
        {ID_HELP_SDK, "x = sizeof(int);", 6, "%s 0", "sizeof", true},
        {ID_HELP_ENVIRONMENT, "CreateWindow(x);", 3, "%s 0", "CreateWindow", false},
        // The profile's text is no format: a second "%s" stays as it is.
        {ID_HELP_AT_CARET, "while (1)", 2, "%s %s", "while", false},
    };
    for (const Row& r : rows) {
        // Both outputs are deleted for each row, so a word written in an earlier row is never
        // taken for this row's.
        const std::string envOut = m_dir.Path("env.txt"), sdkOut = m_dir.Path("sdk.txt");
        ::DeleteFileA(envOut.c_str());
        ::DeleteFileA(sdkOut.c_str());
        s.SetEnvSetting(IDS_ENV_HELP_ENV, Recorder(r.pszEnvArgs, envOut));
        s.SetEnvSetting(IDS_ENV_HELP_SDK, Recorder("%s 0", sdkOut));
        ASSERT_NE(EditWith(r.pszText, r.nCaret), nullptr);
        Frame().RouteCommand(r.nCommand);
        const std::string& out = r.bSdk ? sdkOut : envOut;
        EXPECT_TRUE(WaitFor([&] { return ReadFileText(out) == r.pszRecorded; }, 15000))
            << r.pszText << ": got '" << ReadFileText(out) << "'";
        // The program not expected must have written nothing: only one of the two runs for each
        // row.
        EXPECT_EQ(::GetFileAttributesA((r.bSdk ? envOut : sdkOut).c_str()), INVALID_FILE_ATTRIBUTES)
            << r.pszText;
    }
}

TEST_F(HelpTest, TextViewsLookUpTheWordToo) {
    const std::string out = m_dir.Path("view.txt");
    s.SetEnvSetting(IDS_ENV_HELP_ENV, Recorder("%s 0", out));
    const std::string file = MakeFile("helpview.c", "sizeof x\r\n");
    // Opened read-only, the window is a text view rather than an edit, and help at the caret must
    // still find "sizeof".
    ASSERT_NE(Frame().OpenFile(COpenRequest::File(file, OpenMode::readOnly)), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(out) == "sizeof"; }, 15000)) << ReadFileText(out);
}

TEST_F(HelpTest, AHelpProgramThatCannotStartIsNamed) {
    const std::string missing = m_dir.Path("nohelp.exe");
    // The SDK help names a program that does not exist; the message must carry its path.
    s.SetEnvSetting(IDS_ENV_HELP_SDK, missing + " %s");
    CDialogAnswerer answer(IDOK);
    ASSERT_NE(EditWith("CreateWindow", 2), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); }));
    EXPECT_NE(answer.Texts()[0].find(missing), std::string::npos) << answer.Texts()[0];
}

TEST_F(HelpTest, AHelpFileFoundNowhereIsNamed) {
    const std::string missing = m_dir.Path("nowhere.hlp");
    // A value starting with "$" is taken as a help file to show, not a command to run, as the
    // expected message shows.
    s.SetEnvSetting(IDS_ENV_HELP_SDK, "$" + missing);
    CDialogAnswerer answer(IDOK);
    ASSERT_NE(EditWith("CreateWindow", 2), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); }));
    EXPECT_EQ(answer.Texts()[0], "No program can show the help file\n" + missing);
}

// The program that opens ".html" pages, changed for a test and put back afterwards: the type is
// given to progId, whose open command is command (none: no program opens the type).
class CHtmlViewer {
public:
    // Saves the current default value of ".html", registers progId in its place, and gives progId
    // an open command only when command is not empty.
    CHtmlViewer(const std::string& progId, const std::string& command) : m_strProgId(progId) {
        char value[256] = {};
        // In: the buffer's size in bytes; the call overwrites it with the bytes it read.
        DWORD n = sizeof value;
        m_bHad = ::RegGetValueA(HKEY_CLASSES_ROOT, ".html", nullptr, RRF_RT_REG_SZ, nullptr, value, &n) ==
                 ERROR_SUCCESS;
        m_strSaved = value;
        Set(".html", progId);
        if (!command.empty()) Set(progId + "\\shell\\open\\command", command);
    }
    // Puts back the saved value, or deletes the value when there was none, then removes the whole
    // progId key.
    ~CHtmlViewer() {
        if (m_bHad)
            Set(".html", m_strSaved);
        else
            ::RegDeleteKeyValueA(HKEY_CLASSES_ROOT, ".html", nullptr);
        ::RegDeleteTreeA(HKEY_CLASSES_ROOT, m_strProgId.c_str());
    }
    CHtmlViewer(const CHtmlViewer&) = delete;
    CHtmlViewer& operator=(const CHtmlViewer&) = delete;

private:
    // The size counts the terminating NUL, as REG_SZ data is stored with it.
    static void Set(const std::string& key, const std::string& value) {
        ::RegSetKeyValueA(HKEY_CLASSES_ROOT, key.c_str(), nullptr, REG_SZ, value.c_str(),
                          static_cast<DWORD>(value.size() + 1));
    }
    std::string m_strProgId;
    std::string m_strSaved;
    bool m_bHad = false;
};

TEST_F(HelpTest, APageNoProgramShowsIsSaidAndOfferedAsText) {
    const std::string page = TheApp().m_settings.m_strProgramDir + "help\\contents.html";
    struct Row {
        const char* pszCase;
        std::string command; // the viewer's; empty: none
        int nAnswer;
    } rows[] = {
        {"no program for the type", "", IDNO},
        // A viewer that ends at once with a failure, as Wine's does where the host has no browser.
        {"a viewer that fails", "\"" + ProgramDir() + "fake_cc.exe\" - 1", IDYES},
    };
    for (const Row& r : rows) {
        // Declared inside the loop, so each row's registration is undone before the next row sets
        // its own.
        CHtmlViewer viewer(r.command.empty() ? "OrbeldTest.NoViewer" : "OrbeldTest.FailingViewer", r.command);
        CDialogAnswerer answer(r.nAnswer);
        Frame().RouteCommand(ID_HELP_CONTENTS);
        // 20 seconds, as the failing viewer must first start and exit before the box is shown.
        ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); }, 20000)) << r.pszCase;
        EXPECT_EQ(answer.Texts()[0], "No program can show the help page\n" + page + "\nShow it here as text?")
            << r.pszCase;
        // Lets the text view opened by a yes answer appear before it is looked for.
        Pump();
        CQxChild* pShown = FindFileWindow(Frame(), page);
        // A yes must show the page in a read-only text view; a no must open nothing.
        if (r.nAnswer == IDYES) {
            ASSERT_NE(pShown, nullptr) << r.pszCase;
            EXPECT_NE(dynamic_cast<CTextFileView*>(pShown), nullptr) << "read-only, in a text view";
        } else {
            EXPECT_EQ(pShown, nullptr) << r.pszCase;
        }
    }
}

TEST_F(AppTest, SystemMetricsShowsTheValueOfTheChosenMetric) {
    std::string first, screenName, screenValue;
    // The callback returns false for any other window, leaving it unanswered, and true once it has
    // read this dialog, which is then answered with IDCANCEL.
    CDialogAnswerer answer(IDCANCEL, [&](HWND h) {
        if (WindowTitle(h) != "Window System Metrics") return false;
        // Read before any change: the metric shown when the dialog opens, as "description|value".
        first = ItemText(h, IDC_SM_DESCRIPTION) + "|" + ItemText(h, IDC_SM_VALUE);
        // SM_CXSCREEN is the 27th name.
        HWND hList = ::GetDlgItem(h, IDC_SM_LIST);
        ::SendMessageA(hList, LB_SETCURSEL, 26, 0);
        ::SendMessageA(h, WM_COMMAND, MAKEWPARAM(IDC_SM_LIST, LBN_SELCHANGE),
                       reinterpret_cast<LPARAM>(hList));
        // LB_SETCURSEL does not notify the parent, which is why LBN_SELCHANGE is sent by hand; the
        // item's name is then read back to confirm index 26 (the 27th) was chosen.
        char name[64] = {};
        ::SendMessageA(hList, LB_GETTEXT, 26, reinterpret_cast<LPARAM>(name));
        screenName = name;
        screenValue = ItemText(h, IDC_SM_VALUE);
        return true;
    });
    Frame().RouteCommand(ID_TOOLS_SYSMETRICS);
    // The first metric listed is SM_CXBORDER, compared with the live value.
    EXPECT_EQ(first, "Width of a window frame that cannot be sized.|" +
                         std::to_string(::GetSystemMetrics(SM_CXBORDER)));
    EXPECT_EQ(screenName, "SM_CXSCREEN");
    EXPECT_EQ(screenValue, std::to_string(::GetSystemMetrics(SM_CXSCREEN)));
}

TEST_F(AppTest, AboutShowsTitleReleaseBuildAndMemory) {
    std::string title, version, resources;
    RECT rcBox{}, rcFrame{};
    CDialogAnswerer answer(IDOK, [&](HWND h) {
        if (WindowTitle(h) != "About") return false;
        title = ItemText(h, IDC_ABOUT_TITLE);
        version = ItemText(h, IDC_ABOUT_VERSION);
        resources = ItemText(h, IDC_ABOUT_RESOURCES);
        ::GetWindowRect(h, &rcBox);
        return true;
    });
    ::GetWindowRect(Frame().m_hWnd, &rcFrame);
    Frame().RouteCommand(ID_APP_ABOUT);
    EXPECT_EQ(title, "Orbeld");
    // rfind from 0 is a prefix test; __DATE__ is this test's build date.
    EXPECT_EQ(version.rfind("Release 1.0, built " __DATE__ " with GCC ", 0), 0u) << version;
    EXPECT_NE(resources.find("Global Memory:"), std::string::npos) << resources;
    // The kilobytes follow the first ":\t\t"; strtoul stops at the first non-digit and gives 0
    // when there are none, which the next check rejects.
    unsigned long nKb = std::strtoul(resources.c_str() + resources.find(":\t\t") + 3, nullptr, 10);
    EXPECT_GT(nKb, 0ul) << resources;
    EXPECT_NE(resources.find("GDI resources:"), std::string::npos) << resources;
    // Halved sums of left and right are centres: a box at 100..300 over a frame at 0..400 gives
    // |400−400|/2 = 0.
    EXPECT_LE(std::abs((rcBox.left + rcBox.right) - (rcFrame.left + rcFrame.right)) / 2, 16)
        << "centred over the frame";
}

} // namespace
