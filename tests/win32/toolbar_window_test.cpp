// The tool bar, the window selector and Manage Files in the real frame.
#include "app/docfactory.h"
#include "app/winselector.h"
#include "search/managedlg.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"

#include <commctrl.h>
#include <iterator>

namespace {

LPARAM Centre(const CToolItem& item) {
    return MAKELPARAM((item.m_rc.left + item.m_rc.right) / 2, (item.m_rc.top + item.m_rc.bottom) / 2);
}

std::string Title(HWND h) {
    char text[256] = {};
    ::GetWindowTextA(h, text, sizeof text);
    return text;
}

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Exists(const std::string& path) { return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class ToolBarTest : public AppTest {
protected:
    CQxToolBar& Bar() { return Frame().ToolBar(); }
    CToolItem& Item(UINT nId) {
        CToolItem* p = Bar().Find(nId);
        EXPECT_NE(p, nullptr) << nId;
        static CToolGap none;
        return p ? *p : none;
    }
    void Mouse(UINT nMsg, LPARAM pt) {
        Bar().SendMessage(nMsg, nMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON, pt);
        Pump();
    }
    void SetUp() override {
        Frame().ShowToolBar(true);
        Pump();
    }
};

TEST_F(ToolBarTest, SitsAboveTheDocumentsAndComesAndGoesWithTheSetting) {
    RECT rcClient{};
    ::GetWindowRect(Frame().m_hWndMDIClient, &rcClient);
    ::MapWindowPoints(nullptr, Frame().m_hWnd, reinterpret_cast<POINT*>(&rcClient), 2);
    const int nBorder = ::GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(Bar().Height(), 21 + 7 * nBorder);
    EXPECT_EQ(rcClient.top, Bar().Height());
    EXPECT_EQ(Item(ID_FILE_NEW).m_rc.top, 2 * nBorder);

    Frame().ShowToolBar(false);
    EXPECT_FALSE(Bar().Exists());
    EXPECT_TRUE(TheApp().m_settings.m_lFlags & FLAG_HIDE_TOOL_BAR);
    ::GetWindowRect(Frame().m_hWndMDIClient, &rcClient);
    ::MapWindowPoints(nullptr, Frame().m_hWnd, reinterpret_cast<POINT*>(&rcClient), 2);
    EXPECT_EQ(rcClient.top, 0);
    Frame().ShowToolBar(true);
    EXPECT_TRUE(Bar().Exists());
    EXPECT_TRUE(::IsWindowVisible(Bar().m_hWnd));
}

TEST_F(ToolBarTest, AClickSendsTheCommandAndDisabledButtonsFollowTheirCommands) {
    ASSERT_EQ(Documents(), 0);
    // No document window: its buttons are off and take no press.
    EXPECT_FALSE(Item(ID_FILE_SAVE).m_bEnabled);
    EXPECT_FALSE(Item(ID_EDIT_CUT).m_bEnabled);
    Mouse(WM_LBUTTONDOWN, Centre(Item(ID_FILE_SAVE)));
    EXPECT_NE(::GetCapture(), Bar().m_hWnd);
    Mouse(WM_LBUTTONUP, Centre(Item(ID_FILE_SAVE)));

    // Press, leave, let go: nothing is sent.
    const LPARAM ptNew = Centre(Item(ID_FILE_NEW));
    Mouse(WM_LBUTTONDOWN, ptNew);
    EXPECT_TRUE(Item(ID_FILE_NEW).m_bPressed);
    Mouse(WM_MOUSEMOVE, MAKELPARAM(2, 2));
    EXPECT_FALSE(Item(ID_FILE_NEW).m_bPressed);
    Mouse(WM_LBUTTONUP, MAKELPARAM(2, 2));
    EXPECT_EQ(Documents(), 0);

    // Press, leave, come back, let go: New runs, and the document buttons come on.
    Mouse(WM_LBUTTONDOWN, ptNew);
    Mouse(WM_MOUSEMOVE, MAKELPARAM(2, 2));
    Mouse(WM_MOUSEMOVE, ptNew);
    EXPECT_TRUE(Item(ID_FILE_NEW).m_bPressed);
    Mouse(WM_LBUTTONUP, ptNew);
    EXPECT_EQ(Documents(), 1);
    EXPECT_FALSE(Item(ID_FILE_NEW).m_bPressed);
    for (UINT nId : {ID_FILE_SAVE, ID_FILE_PRINT, ID_EDIT_CUT, ID_EDIT_UNDO, ID_SEARCH_FIND})
        EXPECT_TRUE(Item(nId).m_bEnabled) << nId;
    // Without a project its buttons stay off, as their commands are.
    for (UINT nId : {ID_PROJECT_BUILD, ID_PROJECT_COMPILE, ID_PROJECT_DEBUG}) EXPECT_FALSE(Item(nId).m_bEnabled) << nId;

    TheApp().Frame()->RouteCommand(ID_WINDOW_CLOSE_ALL);
    Pump();
    EXPECT_FALSE(Item(ID_FILE_SAVE).m_bEnabled);
}

TEST_F(ToolBarTest, ProjectButtonsLeaveAndReturnBeforeHelpKeepingTheOthersInPlace) {
    ASSERT_NE(Bar().Find(ID_PROJECT_BUILD), nullptr);
    auto snapshot = [&] {
        std::vector<std::pair<UINT, LONG>> out;
        for (const auto& item : Bar().Items()) out.emplace_back(item->m_nId, item->m_rc.left);
        return out;
    };
    const auto before = snapshot();
    const LONG nHelpLeft = Item(ID_HELP_CONTEXT).m_rc.left;

    Frame().ShowProjectButtons(false);
    EXPECT_EQ(Bar().Items().size(), before.size() - 7);
    for (UINT nId : {ID_PROJECT_BUILD, ID_PROJECT_BUILD_TARGET, ID_PROJECT_COMPILE, ID_PROJECT_LINK, ID_PROJECT_TEST,
                     ID_PROJECT_DEBUG, ID_TOOLBAR_PROJECT_GAP})
        EXPECT_EQ(Bar().Find(nId), nullptr) << nId;
    EXPECT_EQ(Item(ID_HELP_CONTEXT).m_rc.left, nHelpLeft - 6 * 24 - 8);
    EXPECT_EQ(Item(ID_SEARCH_GLOBAL).m_rc.left, before[18].second);

    Frame().ShowProjectButtons(true);
    EXPECT_EQ(snapshot(), before);

    // Every button has a hover tip with its status-bar help, over its new place.
    std::size_t nButtons = 0;
    for (const auto& item : Bar().Items()) nButtons += item->IsButton() ? 1 : 0;
    EXPECT_EQ(static_cast<std::size_t>(::SendMessageA(Bar().Tips(), TTM_GETTOOLCOUNT, 0, 0)), nButtons);
    for (UINT nId : {ID_FILE_NEW, ID_PROJECT_DEBUG, ID_HELP_CONTEXT}) {
        char text[256] = {};
        TTTOOLINFOA ti{};
        ti.cbSize = sizeof ti;
        ti.hwnd = Bar().m_hWnd;
        ti.uId = nId;
        ti.lpszText = text;
        ::SendMessageA(Bar().Tips(), TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&ti));
        EXPECT_EQ(std::string(text), LoadResString(nId)) << nId;
        ASSERT_TRUE(::SendMessageA(Bar().Tips(), TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&ti)));
        EXPECT_TRUE(::EqualRect(&ti.rect, &Item(nId).m_rc)) << nId;
    }

    // A 33rd item is refused and not taken.
    std::size_t n = Bar().Items().size();
    while (Bar().Items().size() < CQxToolBar::MAX_ITEMS) Bar().Add(std::make_unique<CToolGap>(9999));
    EXPECT_FALSE(Bar().Add(std::make_unique<CToolGap>(9999)));
    while (Bar().Items().size() > n) Bar().RemoveById(9999);
}

// ---- the window selector ----

TEST(SelectorRect, ReadsUpToFourSidesOverTheDefault) {
    const RECT def{100, 200, 300, 400};
    struct {
        const char* pszText;
        RECT expected;
    } const cases[] = {
        {"10,20", {10, 20, 300, 400}},
        {"1,2,3,4", {1, 2, 3, 4}},
        {"-5,6,7,8,9", {-5, 6, 7, 8}},
        {"5;6", {5, 200, 300, 400}}, // no comma: the reading stops
        {"x,1", {100, 200, 300, 400}},
        {"", {100, 200, 300, 400}},
    };
    for (const auto& c : cases) {
        RECT rc = ParseSelectorRect(c.pszText, def);
        EXPECT_TRUE(::EqualRect(&rc, &c.expected)) << c.pszText;
    }
}

class SelectorTest : public AppTest {
protected:
    void TearDown() override {
        if (Frame().Selector()) Frame().Selector()->SendMessage(WM_CLOSE);
        AppTest::TearDown();
    }
    HWND Open(const std::string& name) {
        Frame().OpenFile(COpenRequest::File(MakeFile(name)));
        Pump();
        return Frame().GetActiveChildHandle();
    }
};

TEST_F(SelectorTest, ListsWindowsSortedFollowsActivationAndClosing) {
    HWND hZeta = Open("zeta.txt");
    HWND hMain = Open("main.c");
    HWND hAlpha = Open("alpha.txt");
    Frame().RouteCommand(ID_WINDOW_SELECTOR);
    Pump();
    CWinSelector* pSel = Frame().Selector();
    ASSERT_NE(pSel, nullptr);
    EXPECT_EQ(Title(pSel->m_hWnd), "Window Selector");
    EXPECT_EQ(pSel->Titles(), (std::vector<std::string>{Title(hAlpha), Title(hMain), Title(hZeta)}));
    EXPECT_EQ(pSel->Selected(), hAlpha);

    // Choosing an entry activates its window.
    ::SendMessageA(pSel->List(), LB_SETCURSEL, 2, 0);
    pSel->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SELECTOR_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(pSel->List()));
    Pump();
    EXPECT_EQ(Frame().GetActiveChildHandle(), hZeta);

    // Activating another window moves the selection; typing the start of a name picks it.
    ::SendMessageA(Frame().m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(hMain), 0);
    Pump();
    EXPECT_EQ(pSel->Selected(), hMain);
    const std::string zetaTitle = Title(hZeta);
    for (char c : zetaTitle.substr(0, zetaTitle.size() - 5)) ::SendMessageA(pSel->List(), WM_CHAR, c, 0);
    Pump();
    EXPECT_EQ(Frame().GetActiveChildHandle(), hZeta);

    // A title change keeps the list sorted and the selection on its window.
    ::SetWindowTextA(hMain, "a:\\aaa.c");
    ::SendMessageA(Frame().m_hWnd, UM_WINDOWLIST, WL_TITLE_CHANGED, reinterpret_cast<LPARAM>(hMain));
    EXPECT_EQ(pSel->Titles().front(), "a:\\aaa.c");
    EXPECT_EQ(pSel->Selected(), hZeta);

    // Delete closes the selected window.
    pSel->SendMessage(WM_VKEYTOITEM, MAKEWPARAM(VK_DELETE, 0), reinterpret_cast<LPARAM>(pSel->List()));
    ASSERT_TRUE(WaitFor([&] {
        Pump();
        return !::IsWindow(hZeta);
    }));
    EXPECT_EQ(pSel->Titles().size(), 2u);

    // F11 again only brings it forward; closing it records where it was.
    RECT rc{};
    ::GetWindowRect(pSel->m_hWnd, &rc);
    Frame().RouteCommand(ID_WINDOW_SELECTOR);
    EXPECT_EQ(Frame().Selector(), pSel);
    pSel->SendMessage(WM_CLOSE);
    EXPECT_EQ(Frame().Selector(), nullptr);
    std::string entry;
    ASSERT_TRUE(TheApp().m_settings.m_pIniFile->GetString(SECTION_SETTINGS, "Selector", entry));
    char expected[64];
    std::snprintf(expected, sizeof expected, "%ld,%ld,%ld,%ld", rc.left, rc.top, rc.right, rc.bottom);
    EXPECT_EQ(entry, expected);

    // It opens again where it was.
    Frame().RouteCommand(ID_WINDOW_SELECTOR);
    ASSERT_NE(Frame().Selector(), nullptr);
    RECT rcAgain{};
    ::GetWindowRect(Frame().Selector()->m_hWnd, &rcAgain);
    EXPECT_TRUE(::EqualRect(&rc, &rcAgain));
}

// The remembered "Selector" setting and the frame's place, as they were before a test.
class CRestoreSelectorPlace {
public:
    CRestoreSelectorPlace() {
        TheApp().m_settings.m_pIniFile->GetString(SECTION_SETTINGS, "Selector", m_strEntry);
        m_placement.length = sizeof m_placement;
        ::GetWindowPlacement(TheApp().Frame()->m_hWnd, &m_placement);
    }
    ~CRestoreSelectorPlace() {
        TheApp().m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", m_strEntry);
        ::SetWindowPlacement(TheApp().Frame()->m_hWnd, &m_placement);
    }
    CRestoreSelectorPlace(const CRestoreSelectorPlace&) = delete;
    CRestoreSelectorPlace& operator=(const CRestoreSelectorPlace&) = delete;

private:
    std::string m_strEntry;
    WINDOWPLACEMENT m_placement{};
};

TEST_F(SelectorTest, OpensInsideTheFrameAndTypedLettersFindAFileName) {
    CRestoreSelectorPlace restore;
    // A frame well away from the screen's right edge, and no place remembered.
    ::ShowWindow(Frame().m_hWnd, SW_RESTORE);
    ::SetWindowPos(Frame().m_hWnd, nullptr, 40, 40, 700, 560, SWP_NOZORDER);
    TheApp().m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", "");
    Open("alpha.txt");
    HWND hLibrary = Open("library.c");
    Open("notlib.c");
    Frame().RouteCommand(ID_WINDOW_SELECTOR);
    Pump();
    CWinSelector* pSel = Frame().Selector();
    ASSERT_NE(pSel, nullptr);
    RECT rcSel, rcArea, rcBoth;
    ::GetWindowRect(pSel->m_hWnd, &rcSel);
    ::GetClientRect(Frame().m_hWndMDIClient, &rcArea);
    ::MapWindowPoints(Frame().m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&rcArea), 2);
    ::UnionRect(&rcBoth, &rcSel, &rcArea);
    EXPECT_TRUE(::EqualRect(&rcBoth, &rcArea)) << "it opened outside the document windows' area";

    // The titles are full paths: the letters pick the first name they begin.
    for (char c : std::string("LIB")) ::SendMessageA(pSel->List(), WM_CHAR, static_cast<WPARAM>(c), 0);
    Pump();
    EXPECT_EQ(pSel->Selected(), hLibrary);
    EXPECT_EQ(Frame().GetActiveChildHandle(), hLibrary);
    pSel->SendMessage(WM_CLOSE);

    // A place remembered on a screen that is no longer there comes back onto this one, its size kept.
    TheApp().m_settings.m_pIniFile->SetString(SECTION_SETTINGS, "Selector", "5000,-4000,5220,-3840");
    Frame().RouteCommand(ID_WINDOW_SELECTOR);
    Pump();
    ASSERT_NE(Frame().Selector(), nullptr);
    ::GetWindowRect(Frame().Selector()->m_hWnd, &rcSel);
    EXPECT_NE(::MonitorFromRect(&rcSel, MONITOR_DEFAULTTONULL), nullptr)
        << rcSel.left << "," << rcSel.top << "," << rcSel.right << "," << rcSel.bottom;
    EXPECT_EQ(rcSel.right - rcSel.left, 220);
    EXPECT_EQ(rcSel.bottom - rcSel.top, 160);
}

// ---- Manage Files ----

class ManageFilesTest : public AppTest {
protected:
    CTempDir m_dir;
    HWND m_hDlg = nullptr;

    void SetUp() override {
        ::SetCurrentDirectoryA(m_dir.Path("").c_str());
        Frame().RouteCommand(ID_FILE_MANAGE);
        Pump();
        ASSERT_NE(Frame().ManageFiles(), nullptr);
        m_hDlg = Frame().ManageFiles()->m_hWnd;
    }
    void TearDown() override {
        if (::IsWindow(m_hDlg)) ::SendMessageA(m_hDlg, WM_COMMAND, IDCANCEL, 0);
        Pump();
        EXPECT_EQ(Frame().ManageFiles(), nullptr);
        AppTest::TearDown();
    }
    std::string Put(const std::string& name, const std::string& text) {
        std::ofstream(m_dir.Path(name), std::ios::binary) << text;
        return m_dir.Path(name);
    }
    // Runs one action on a Files text, answering its confirmation with a To text when it has one;
    // pList receives the list the confirmation showed.
    void Run(UINT nButton, const char* pszCaption, const std::string& files, const std::string& to = {},
             std::string* pList = nullptr) {
        ::SetDlgItemTextA(m_hDlg, IDC_MANAGE_FILES, files.c_str());
        ASSERT_TRUE(::IsWindowEnabled(::GetDlgItem(m_hDlg, static_cast<int>(nButton))));
        std::string caption = pszCaption;
        // The Manage Files dialog stays visible; asking for its title from the watcher would wait on
        // this thread, which may by then be joining the watcher.
        CDialogAnswerer answer(IDOK, [caption, pList, hMain = m_hDlg](HWND h) {
            if (h == hMain || Title(h) != caption) return false;
            if (pList) *pList = DialogItemText(h, IDC_MANAGE_FILES);
            return true;
        });
        if (!to.empty()) answer.SetSteps({{IDC_MANAGE_TO, to}}, {IDOK});
        ::SendMessageA(m_hDlg, WM_COMMAND, nButton, 0);
        Pump();
    }
};

TEST_F(ManageFilesTest, CopiesRenamesTouchesAndDeletesWithWildcards) {
    ::SetDlgItemTextA(m_hDlg, IDC_MANAGE_FILES, "");
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(m_hDlg, IDC_MANAGE_COPY)));
    const std::string a = Put("a.c", "alpha"), b = Put("b.c", "bravo");
    ::SetFileAttributesA(a.c_str(), FILE_ATTRIBUTE_READONLY);
    FILETIME old{0x12345678, 0x01D00000};
    {
        HANDLE h = ::CreateFileA(b.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ::SetFileTime(h, nullptr, nullptr, &old);
        ::CloseHandle(h);
    }

    Run(IDC_MANAGE_COPY, "Copy", "*.c", "*.bak");
    EXPECT_EQ(ReadFileText(m_dir.Path("a.bak")), "alpha");
    EXPECT_EQ(ReadFileText(m_dir.Path("b.bak")), "bravo");
    EXPECT_TRUE(::GetFileAttributesA(m_dir.Path("a.bak").c_str()) & FILE_ATTRIBUTE_READONLY);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExA(m_dir.Path("b.bak").c_str(), GetFileExInfoStandard, &data);
    EXPECT_EQ(::CompareFileTime(&data.ftLastWriteTime, &old), 0);

    Run(IDC_MANAGE_RENAME, "Rename", "b.bak", "*.old");
    EXPECT_FALSE(Exists(m_dir.Path("b.bak")));
    EXPECT_EQ(ReadFileText(m_dir.Path("b.old")), "bravo");

    Run(IDC_MANAGE_TOUCH, "Touch", "b.c");
    ::GetFileAttributesExA(b.c_str(), GetFileExInfoStandard, &data);
    EXPECT_EQ(::CompareFileTime(&data.ftLastWriteTime, &old), 1);
    EXPECT_EQ(ReadFileText(b), "bravo");

    Run(IDC_MANAGE_DELETE, "Delete", "*.old b.c");
    EXPECT_FALSE(Exists(m_dir.Path("b.old")));
    EXPECT_FALSE(Exists(b));
    EXPECT_TRUE(Exists(a));
}

// A name with a blank is one file all the way: shown quoted in the confirmation, and never taken
// for two names of which the second is another file in the directory.
TEST_F(ManageFilesTest, ANameWithABlankIsOneFile) {
    const std::string spaced = Put("my file.c", "spaced"), plain = Put("file.c", "plain");
    ASSERT_TRUE(::CreateDirectoryA(m_dir.Path("mf").c_str(), nullptr));
    ASSERT_TRUE(::CreateDirectoryA(m_dir.Path("backup").c_str(), nullptr));
    Put("mf\\my file.txt", "in mf");
    Put("x.c", "cee");
    Put("x.h", "aitch");
    // Any message box is an error report or a question: recorded and answered OK. Told by its text
    // control, which asks nothing of this thread.
    CDialogAnswerer boxes(IDOK, [](HWND h) { return ::GetDlgItem(h, 0xFFFF) != nullptr; });

    std::string shown;
    Run(IDC_MANAGE_DELETE, "Delete", "\"my file.c\"", {}, &shown);
    EXPECT_EQ(shown, "\"my file.c\"");
    EXPECT_FALSE(Exists(spaced));
    EXPECT_EQ(ReadFileText(plain), "plain");

    Run(IDC_MANAGE_COPY, "Copy", "mf\\*.txt", "backup", &shown);
    EXPECT_EQ(shown, "\"mf\\my file.txt\"");
    EXPECT_EQ(ReadFileText(m_dir.Path("backup\\my file.txt")), "in mf");

    Run(IDC_MANAGE_RENAME, "Rename", "\"mf\\my file.txt\"", "mf\\renamed.txt");
    EXPECT_EQ(ReadFileText(m_dir.Path("mf\\renamed.txt")), "in mf");
    EXPECT_EQ(ReadFileText(plain), "plain");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{});

    // Two files bound for one name: refused before either is copied.
    Run(IDC_MANAGE_COPY, "Copy", "x.c x.h", "*.bak");
    EXPECT_FALSE(Exists(m_dir.Path("x.bak")));
    const std::vector<std::string> texts = boxes.Texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind("Cannot copy/rename both", 0), 0u) << texts[0];
    EXPECT_NE(texts[0].find("x.bak"), std::string::npos) << texts[0];
}

} // namespace

namespace {

// A bar filled before it shows makes its hover tips once, at Show: made again whole for every button
// added, they cost hundreds of calls into the system at start-up.
TEST_F(ToolBarTest, ABarFilledBeforeItShowsMakesItsTipsOnce) {
    CQxToolBar bar;
    ASSERT_TRUE(bar.Create(CQxToolBar::STYLE_BITMAPS, Frame().m_hWnd, IDB_TOOLBAR_COLOUR, IDB_TOOLBAR_MONO));
    struct CBarGone {
        CQxToolBar& bar;
        ~CBarGone() { bar.Destroy(); }
    } gone{bar};
    int nAdds = 0;
    SUBCLASSPROC count = [](HWND h, UINT nMsg, WPARAM w, LPARAM l, UINT_PTR, DWORD_PTR pData) -> LRESULT {
        if (nMsg == TTM_ADDTOOLA) ++*reinterpret_cast<int*>(pData);
        return ::DefSubclassProc(h, nMsg, w, l);
    };
    ASSERT_TRUE(::SetWindowSubclass(bar.Tips(), count, 1, reinterpret_cast<DWORD_PTR>(&nAdds)));
    const UINT ids[] = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_SEARCH_GLOBAL, ID_HELP_CONTEXT};
    for (UINT nId : ids) ASSERT_TRUE(bar.Add(std::make_unique<CToolButton>(0, nId)));
    EXPECT_EQ(nAdds, 0);
    bar.Show(true);
    EXPECT_EQ(nAdds, static_cast<int>(std::size(ids)));
    EXPECT_EQ(::SendMessageA(bar.Tips(), TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(std::size(ids)));
    // Once shown, a button added gets its tip at once.
    ASSERT_TRUE(bar.Add(std::make_unique<CToolButton>(0, ID_APP_EXIT)));
    EXPECT_EQ(::SendMessageA(bar.Tips(), TTM_GETTOOLCOUNT, 0, 0), static_cast<LRESULT>(std::size(ids) + 1));
    ::RemoveWindowSubclass(bar.Tips(), count, 1);
}

} // namespace
