// Code colours in the program's windows: edit windows, text and log views and results logs colour
// their lines, and the Code Colours dialog switches colouring, checks the file table, stores the
// settings and repaints every window.
#include "dialogs/globaldlg.h"
#include "search/grep.h"
#include "search/qxlog.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "view/textview.h"

#include <memory>
#include <thread>

namespace {

// Colours no scheme uses, as DIB pixels read them (0x00RRGGBB) and as settings keep them.
constexpr COLORREF CR_COMMENT = RGB(255, 0, 0), CR_ERROR = RGB(0, 0, 255), CR_OLD = RGB(0, 255, 0),
                   CR_LINK = RGB(255, 0, 255), CR_MATCH = RGB(0, 255, 255);
DWORD Pixel(COLORREF cr) { return static_cast<DWORD>(GetRValue(cr)) << 16 | GetGValue(cr) << 8 | GetBValue(cr); }

int CountPixels(HWND hWnd, COLORREF cr) {
    ::UpdateWindow(hWnd);
    int n = 0;
    for (DWORD px : ClientPixels(hWnd)) n += (px & 0xFFFFFF) == Pixel(cr);
    return n;
}

class ColourWindows : public AppTest {
protected:
    void SetUp() override {
        CSyntaxSettings& s = TheApp().m_settings.m_syntax;
        s.colours[SYN_COMMENT] = CR_COMMENT;
        s.colours[SYN_ERROR] = CR_ERROR;
        s.colours[SYN_OLD] = CR_OLD;
        s.colours[SYN_LINK] = CR_LINK;
        s.colours[SYN_MATCH] = CR_MATCH;
    }
    CRestore<CSyntaxSettings> m_savedSyntax{TheApp().m_settings.m_syntax};
};

TEST_F(ColourWindows, EditWindowsAndTextViewsColourByTheFilesLanguage) {
    const std::string text = "int a; /* a comment */\r\nint b;\r\n";
    CQxChild* pC = Frame().OpenFile(COpenRequest::File(MakeFile("shown.c", text)));
    ASSERT_NE(pC, nullptr);
    EXPECT_GT(CountPixels(dynamic_cast<CQxFileEdit*>(pC)->m_edit.m_hWnd, CR_COMMENT), 0);
    // The same text in a file the table does not know stays in one colour.
    CQxChild* pTxt = Frame().OpenFile(COpenRequest::File(MakeFile("shown.txt", text)));
    ASSERT_NE(pTxt, nullptr);
    EXPECT_EQ(CountPixels(dynamic_cast<CQxFileEdit*>(pTxt)->m_edit.m_hWnd, CR_COMMENT), 0);
    // A text view over a C file: a block comment spanning lines with a tab before it.
    auto* pView = dynamic_cast<CTextFileView*>(
        Frame().OpenFile(COpenRequest::File(MakeFile("viewed.h", "int x;\t/* opens\r\n  closes */ int y;\r\n"), OpenMode::readOnly)));
    ASSERT_NE(pView, nullptr);
    EXPECT_GT(CountPixels(pView->m_hWnd, CR_COMMENT), 0);
}

TEST_F(ColourWindows, ResultsLogsColourErrorsReferencesAndCompareSides) {
    CQxLog* pLog = CQxLog::Create(Frame(), "colours", true);
    ASSERT_NE(pLog, nullptr);
    HWND hEdit = pLog->m_edit.m_hWnd;
    EXPECT_EQ(CountPixels(hEdit, CR_ERROR) + CountPixels(hEdit, CR_OLD) + CountPixels(hEdit, CR_LINK), 0);
    pLog->Append("x.c(3): error C2065: 'y': undeclared identifier\r\n< 4: old\r\n");
    pLog->Finish();
    EXPECT_GT(CountPixels(hEdit, CR_ERROR), 0);
    EXPECT_GT(CountPixels(hEdit, CR_LINK), 0);
    EXPECT_GT(CountPixels(hEdit, CR_OLD), 0);
    EXPECT_EQ(CountPixels(hEdit, CR_MATCH), 0);
    // Global Search's log marks what its pattern matched.
    auto pPattern = std::make_shared<PatternBuffer>(40);
    ASSERT_EQ(CompileGrepPattern("undeclared", true, false, *pPattern), REGEX_OK);
    pLog->SetHighlight([pPattern](std::string_view line, std::uint8_t* pClasses) {
        MarkGrepMatches(*pPattern, line, pClasses, SYN_MATCH);
    });
    EXPECT_GT(CountPixels(hEdit, CR_MATCH), 0);
    // A log view over a compiler's output colours it alike.
    auto* pView = dynamic_cast<CLogFileView*>(Frame().OpenFile(
        COpenRequest::File(MakeFile("errs.tmp", "main.c:3:1: error: expected ';'\r\n"), OpenMode::log)));
    ASSERT_NE(pView, nullptr);
    EXPECT_GT(CountPixels(pView->m_hWnd, CR_ERROR), 0);
}

// ---- the Code Colours dialog, driven from a second thread as a user would ----

// Presses OK on a dialog that may answer with a message box: the box's text, or "" when none came.
std::string PressOkExpectingBox(HWND hDlg) {
    ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
    HWND hBox = nullptr;
    WaitFor([&] {
        hBox = FindOwnDialogBox([&](HWND h) {
            char text[64] = {};
            ::GetWindowTextA(h, text, sizeof text);
            return h != hDlg && text == LoadResString(IDS_APP_TITLE);
        });
        return hBox != nullptr || !::IsWindow(hDlg);
    });
    if (!hBox) return "";
    char text[512] = {};
    ::GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text);
    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !::IsWindow(hBox); });
    return text;
}

TEST_F(ColourWindows, CodeColoursDialogChecksTheTableStoresAndRepaintsEveryWindow) {
    auto* pEdit = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(MakeFile("dlg.c", "/* c */ int q;\r\n"))));
    ASSERT_NE(pEdit, nullptr);
    ASSERT_GT(CountPixels(pEdit->m_edit.m_hWnd, CR_COMMENT), 0);
    // The entries the dialog writes leave the settings file with the test.
    struct CRemoveEntries {
        ~CRemoveEntries() {
            if (CIniFile* pIni = TheApp().m_settings.m_pIniFile.get())
                for (const char* key : {"Colouring", "ColourPrinting", "ColourFiles", "Colours"}) pIni->RemoveKey(SECTION_SETTINGS, key);
        }
    } removeEntries;
    std::string strBadBox, strGoodBox;
    bool bWasChecked = false;
    std::thread driver([&] {
        HWND hGlobal = WaitForDialog("Global Settings");
        if (!hGlobal) return;
        ::PostMessageA(hGlobal, WM_COMMAND, IDC_GS_COLOURING, 0);
        if (HWND h = WaitForDialog("Code Colours")) {
            bWasChecked = ::IsDlgButtonChecked(h, IDC_CO_ENABLED) == BST_CHECKED;
            ::SendMessageA(::GetDlgItem(h, IDC_CO_ENABLED), BM_CLICK, 0, 0);
            ::SetDlgItemTextA(h, IDC_CO_FILES, ".c=PASCAL");
            strBadBox = PressOkExpectingBox(h);
            ::SetDlgItemTextA(h, IDC_CO_FILES, ".c .h=C;.conf=INI");
            strGoodBox = PressOkExpectingBox(h);
        }
        ::PostMessageA(hGlobal, WM_COMMAND, IDOK, 0);
    });
    Frame().RouteCommand(ID_OPT_GLOBAL_SETTINGS);
    driver.join();
    EXPECT_TRUE(bWasChecked);
    EXPECT_NE(strBadBox.find("not valid"), std::string::npos) << strBadBox;
    EXPECT_EQ(strGoodBox, "");
    const CQxSettings& s = TheApp().m_settings;
    EXPECT_FALSE(s.m_syntax.bEnabled);
    EXPECT_EQ(s.m_syntax.strFiles, ".c .h=C;.conf=INI");
    std::string stored;
    ASSERT_TRUE(s.m_pIniFile && s.m_pIniFile->GetString(SECTION_SETTINGS, "Colouring", stored));
    EXPECT_EQ(stored, "0");
    ASSERT_TRUE(s.m_pIniFile->GetString(SECTION_SETTINGS, "ColourFiles", stored));
    EXPECT_EQ(stored, ".c .h=C;.conf=INI");
    // The open window took the change at once.
    EXPECT_EQ(CountPixels(pEdit->m_edit.m_hWnd, CR_COMMENT), 0);
}

} // namespace
