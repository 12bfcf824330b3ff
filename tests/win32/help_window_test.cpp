// Help at the caret in real windows: include lines and the help programs the profile names.
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "view/textview.h"

#include <cstdlib>
#include <iterator>

namespace {

std::string ProgramDir() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.rfind('\\') + 1);
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The "Other" environment, whose help values and include path a test sets; the section and the
// flags as they were afterwards.
class HelpTest : public AppTest {
protected:
    CQxSettings& s = TheApp().m_settings;
    CRestore<int> m_savedEnvironment{s.m_nEnvironment};
    CTempDir m_dir;

    void SetUp() override {
        s.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + 4;
        s.m_lFlags &= ~FLAG_NO_PROJECT;
    }
    void TearDown() override {
        s.m_pIniFile->RemoveSection(s.m_nEnvironment);
        AppTest::TearDown();
    }
    // The fake compiler as a help program: it writes the word it is given into out.
    std::string Recorder(const std::string& args, const std::string& out) {
        return "\"" + ProgramDir() + "fake_cc.exe\" " + args + " 0 \"" + out + "\"";
    }
    CQxFileEdit* EditWith(const std::string& text, long nCaret) {
        auto* pWnd = dynamic_cast<CQxFileEdit*>(NewUntitledWindow(Frame()));
        if (!pWnd) return nullptr;
        ::SetWindowTextA(pWnd->m_edit.m_hWnd, text.c_str());
        pWnd->m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(nCaret), nCaret);
        return pWnd;
    }
};

TEST_F(HelpTest, IncludeLineOpensTheHeaderReadOnlyFromTheIncludePath) {
    ASSERT_TRUE(::CreateDirectoryA(m_dir.Path("one").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(m_dir.Path("two").c_str(), nullptr));
    const std::string header = TheApp().m_winSystem.LowerCase(m_dir.Path("two\\probe.h"));
    std::ofstream(header, std::ios::binary) << "int probe;\r\n";
    s.SetEnvSetting(IDS_ENV_INCLUDE, m_dir.Path("one") + ";" + m_dir.Path("two"));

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
        EXPECT_EQ(::GetFileAttributesA((r.bSdk ? envOut : sdkOut).c_str()), INVALID_FILE_ATTRIBUTES) << r.pszText;
    }
}

TEST_F(HelpTest, TextViewsLookUpTheWordToo) {
    const std::string out = m_dir.Path("view.txt");
    s.SetEnvSetting(IDS_ENV_HELP_ENV, Recorder("%s 0", out));
    const std::string file = MakeFile("helpview.c", "sizeof x\r\n");
    ASSERT_NE(OpenDocument(Frame(), file, true, false), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    EXPECT_TRUE(WaitFor([&] { return ReadFileText(out) == "sizeof"; }, 15000)) << ReadFileText(out);
}

TEST_F(HelpTest, AHelpProgramThatCannotStartIsNamed) {
    const std::string missing = m_dir.Path("nohelp.exe");
    s.SetEnvSetting(IDS_ENV_HELP_SDK, missing + " %s");
    CDialogAnswerer answer(IDOK);
    ASSERT_NE(EditWith("CreateWindow", 2), nullptr);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); }));
    EXPECT_NE(answer.Texts()[0].find(missing), std::string::npos) << answer.Texts()[0];
}

} // namespace
