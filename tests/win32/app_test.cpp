// The application and its frame in this process: menus, routing to document windows, open
// requests, dropped files and the refusal of pointers that did not come from our own code.
#include "app/docfactory.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "edit/fileedit.h"
#include "resources/resource.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "ui/fileio.h"
#include "ui/qxchild.h"

#include <gtest/gtest.h>
#include <shlobj.h>

namespace {

TEST_F(AppTest, MenuBarFollowsTheDocumentWindows) {
    EXPECT_EQ(::GetMenuItemCount(::GetMenu(Frame().m_hWnd)), 5); // menu 3
    CQxChild* pChild = Frame().Documents().NewUntitled();
    ASSERT_NE(pChild, nullptr);
    Pump();
    EXPECT_EQ(Frame().Menus().CurrentMenu(), 4);
    // Menu 4's popups, after the system menu of a maximised child when there is one.
    HMENU hBar = ::GetMenu(Frame().m_hWnd);
    std::vector<std::string> popups;
    for (int i = 0, n = ::GetMenuItemCount(hBar); i < n; ++i) {
        char text[32] = {};
        if (::GetSubMenu(hBar, i) && ::GetMenuStringA(hBar, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION))
            popups.push_back(text);
    }
    EXPECT_EQ(popups, (std::vector<std::string>{"&File", "&Edit", "&Search", "Se&ttings", "&Project", "&Tools",
                                                "&Window", "&Help"}));
    Frame().Documents().NewUntitled();
    Pump();
    EXPECT_EQ(Frame().Menus().CurrentMenu(), 4); // switching between windows changes nothing
    Frame().RouteCommand(ID_WINDOW_CLOSE_ALL);
    Pump();
    EXPECT_EQ(Documents(), 0);
    EXPECT_EQ(Frame().Menus().CurrentMenu(), 3);
    EXPECT_EQ(::GetMenuItemCount(::GetMenu(Frame().m_hWnd)), 5);
}

TEST_F(AppTest, FilePopupGreysWhatIsNotThereAndListsRecentFiles) {
    CQxApp& app = TheApp();
    CRestore<decltype(app.m_settings.m_mruFiles)> savedMru(app.m_settings.m_mruFiles);
    char cwd[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, cwd);
    app.m_settings.m_mruFiles[0] = app.m_winSystem.LowerCase(cwd) + "\\x.c";
    app.m_settings.m_mruFiles[1] = "c:\\elsewhere\\y.c";
    app.m_settings.m_bMruChanged = true;
    HMENU hFile = ::GetSubMenu(::GetMenu(Frame().m_hWnd), 0);
    Frame().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hFile), 0);
    EXPECT_EQ(MenuText(hFile, ID_FILE_MRU_FIRST), "&1 x.c");
    EXPECT_EQ(MenuText(hFile, ID_FILE_MRU_FIRST + 1), "&2 c:\\elsewhere\\y.c");
    EXPECT_FALSE(::GetMenuState(hFile, ID_FILE_NEW, MF_BYCOMMAND) & MF_GRAYED);
    // Mail only with the mail library (Wine ships one).
    EXPECT_EQ((::GetMenuState(hFile, ID_FILE_MAIL, MF_BYCOMMAND) & MF_GRAYED) != 0, !app.m_mapi.Loaded());
    EXPECT_FALSE(::GetMenuState(hFile, ID_FILE_MANAGE, MF_BYCOMMAND) & MF_GRAYED); // the frame runs it
    // The recent files sit just before "E&xit", closed by their own separator.
    int nItems = ::GetMenuItemCount(hFile);
    EXPECT_EQ(::GetMenuItemID(hFile, nItems - 1), static_cast<UINT>(ID_APP_EXIT));
    EXPECT_EQ(::GetMenuItemID(hFile, nItems - 2), static_cast<UINT>(ID_FILE_MRU_SEPARATOR));
}

TEST_F(AppTest, OpenRequestsOnlyFromOurOwnCode) {
    std::string file = MakeFile("open.c", "1\r\n2\r\n3\r\n");
    COpenRequest forged;
    forged.m_strFile = file;
    Frame().PostMessage(UM_OPENFILE, 1, reinterpret_cast<LPARAM>(&forged));
    Pump();
    EXPECT_EQ(Documents(), 0);

    COpenRequest req;
    req.m_strFile = file;
    req.m_lLine = 3;
    ASSERT_TRUE(Frame().SendOpenRequest(req));
    Pump();
    CQxChild* pChild = FindFileWindow(Frame(), file);
    ASSERT_NE(pChild, nullptr);
    HWND hEdit = ::GetDlgItem(pChild->m_hWnd, IDC_EDIT_CONTROL);
    EXPECT_EQ(::SendMessageA(hEdit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 2);
    ASSERT_TRUE(Frame().SendOpenRequest(req)); // the same file again: the same window
    Pump();
    EXPECT_EQ(Documents(), 1);

    // A title change carrying a pointer is taken only from our own code.
    std::string title = "forged";
    pChild->PostMessage(UM_SETTITLE, 0, reinterpret_cast<LPARAM>(title.c_str()));
    Pump();
    EXPECT_EQ(pChild->CQxChild::GetTitle(), file);
    SendPrivateMessage(pChild->m_hWnd, UM_SETTITLE, 0, reinterpret_cast<LPARAM>(title.c_str()));
    EXPECT_EQ(pChild->CQxChild::GetTitle(), "forged");
}

TEST_F(AppTest, DroppedFilesOpenOnceEach) {
    std::string a = MakeFile("drop a.c"), b = MakeFile("dropb.c");
    ASSERT_NE(Frame().OpenFile(COpenRequest::File(a)), nullptr);
    // A drop of a, b and a again, as the shell would hand it over.
    std::string names = a + '\0' + b + '\0' + a + '\0' + '\0';
    HGLOBAL h = ::GlobalAlloc(GHND, sizeof(DROPFILES) + names.size());
    auto* df = static_cast<DROPFILES*>(::GlobalLock(h));
    df->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(df) + sizeof(DROPFILES), names.data(), names.size());
    ::GlobalUnlock(h);
    Frame().SendMessage(WM_DROPFILES, reinterpret_cast<WPARAM>(h), 0);
    Pump();
    EXPECT_EQ(Documents(), 2);
    EXPECT_NE(FindFileWindow(Frame(), b), nullptr);
}

TEST_F(AppTest, CommandsReachTheActiveDocumentFirst) {
    CQxChild* pChild = Frame().Documents().NewUntitled();
    ASSERT_NE(pChild, nullptr);
    Pump();
    bool bHadScroll = (pChild->m_nFlags & CHILD_HSCROLL) != 0;
    Frame().SendMessage(WM_COMMAND, ID_OPT_HSCROLL, 0); // as the menu sends it
    EXPECT_NE((pChild->m_nFlags & CHILD_HSCROLL) != 0, bHadScroll);
    CCmdUI ui;
    ui.m_nID = 0xEFFF; // no command of ours: nothing claims it, so a menu would grey it
    EXPECT_FALSE(Frame().RouteCommandUI(&ui));
}

} // namespace

namespace {

TEST_F(AppTest, TheCaptionNamesTheNewWindowWhenWindowsAreMaximised) {
    CRestore<int> savedArrange(TheApp().m_settings.m_nArrange);
    TheApp().m_settings.m_nArrange = ARRANGE_MAXIMIZED;
    std::string a = MakeFile("cap_a.c"), b = MakeFile("cap_b.c");
    ASSERT_NE(Frame().OpenFile(COpenRequest::File(a)), nullptr);
    ASSERT_NE(Frame().OpenFile(COpenRequest::File(b)), nullptr);
    Pump();
    EXPECT_EQ(Frame().WindowText(), "Orbeld - [" + b + "]"); // the window's title once
}

// The frame makes the edit windows' font from "ScreenFont" and makes it again when asked, for
// the windows opened after; without the entry it is the system's fixed font.
TEST_F(AppTest, TheScreenFontFollowsTheSetting) {
    CIniFile& ini = *TheApp().m_settings.m_pIniFile;
    class CPutBack {
    public:
        CPutBack(CIniFile& ini, CQxFrame& frame) : m_ini(ini), m_frame(frame) {
            m_bHad = ini.GetString(SECTION_SETTINGS, "ScreenFont", m_strOld);
        }
        ~CPutBack() {
            if (m_bHad)
                m_ini.SetString(SECTION_SETTINGS, "ScreenFont", m_strOld);
            else
                m_ini.RemoveKey(SECTION_SETTINGS, "ScreenFont");
            m_frame.CreateScreenFont();
        }
        CPutBack(const CPutBack&) = delete;
        CPutBack& operator=(const CPutBack&) = delete;

    private:
        CIniFile& m_ini;
        CQxFrame& m_frame;
        std::string m_strOld;
        bool m_bHad = false;
    } putBack(ini, Frame());
    auto face = [](HFONT hFont) {
        LOGFONTA lf{};
        ::GetObjectA(hFont, sizeof lf, &lf);
        return std::string(lf.lfFaceName);
    };
    const std::string fixed = face(static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT)));
    const struct {
        const char* pszEntry; // null: none
        std::string face;
    } cases[] = {{"Courier New,10,400,0", "Courier New"}, {nullptr, fixed}, {"Lucida Console,9,700,1", "Lucida Console"}};
    for (const auto& c : cases) {
        if (c.pszEntry)
            ini.SetString(SECTION_SETTINGS, "ScreenFont", c.pszEntry);
        else
            ini.RemoveKey(SECTION_SETTINGS, "ScreenFont");
        Frame().CreateScreenFont();
        EXPECT_EQ(face(Frame().ScreenFont()), c.face);
        CQxChild* pChild = Frame().Documents().NewUntitled();
        ASSERT_NE(pChild, nullptr);
        EXPECT_EQ(face(pChild->GetFont()), c.face);
    }
}

} // namespace
