// Find and replace in a real edit window: the Search commands, the Replace dialog driven as a
// user would, and one Undo for a whole Replace All.
#include "app/docfactory.h"
#include "app/qxframe.h"
#include "edit/fileedit.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "text/findtext.h"
#include "ui/helpcontext.h"

#include <atomic>
#include <functional>
#include <thread>

namespace {

class FindTest : public EditWindowFixture {
protected:
    // Returns a reference, so assignments through State() change the same search state the frame's
    // Search commands read.
    CSearchState& State() { return Frame().SearchState(); }
    void SetPattern(const std::string& find, const std::string& replace = {}) {
        // Assigning a fresh CSearchState clears everything an earlier test left behind, including
        // the dialog's remembered place, before the two texts are set.
        State() = CSearchState{};
        State().m_strFind = find;
        State().m_strReplace = replace;
    }
};

// In "one two\r\ntwo three\r\n" the two matches are at 4..7 and 9..12. A third Find Next from 12
// finds nothing ahead, so the program asks whether to restart, and answering OK wraps to 4..7.
TEST_F(FindTest, FindNextSelectsMatchesAndAsksToRestartAtTheEnd) {
    Open("one two\r\ntwo three\r\n");
    SetPattern("two");
    Select(0, 0);
    Frame().RouteCommand(ID_SEARCH_FIND_NEXT);
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{4, 7}));
    Frame().RouteCommand(ID_SEARCH_FIND_NEXT);
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{9, 12}));
    {
        // Answers the question box with OK and records its text, so the test can check that
        // exactly one question was asked and what it said.
        CDialogAnswerer restart(IDOK);
        Frame().RouteCommand(ID_SEARCH_FIND_NEXT); // nothing after: restart from the start
        ASSERT_EQ(restart.Texts().size(), 1u);
        EXPECT_NE(restart.Texts()[0].find("Restart"), std::string::npos) << restart.Texts()[0];
    }
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{4, 7}));
    // The text is 9 + 11 = 20 characters long, so 20 puts the caret at the very end.
    Select(20, 20);
    Frame().RouteCommand(ID_SEARCH_FIND_PREV); // backwards from the end: the last match, no question
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{9, 12}));
}

TEST_F(FindTest, ReplaceAllIsOneUndoStep) {
    Open("a1 a2 a3\r\na4\r\n");
    // The group \( \) captures the digit and \1 puts it back, so each of the four "aN" becomes
    // "<N>"; a single EM_UNDO must then restore all four.
    SetPattern("a\\([0-9]\\)", "<\\1>");
    m_pWnd->ReplaceAll(State());
    EXPECT_EQ(Text(), "<1> <2> <3>\r\n<4>\r\n");
    m_pWnd->m_edit.SendMessage(EM_UNDO);
    EXPECT_EQ(Text(), "a1 a2 a3\r\na4\r\n");
}

TEST_F(FindTest, ReplaceIsRefusedInAReadOnlyWindow) {
    Open("aaa");
    Frame().RouteCommand(ID_OPT_READ_ONLY);
    SetPattern("a", "b");
    // Each of the two refused commands below must raise exactly one alert, so the count is taken
    // first.
    unsigned nAlerts = Frame().m_nAlertCount;
    Frame().RouteCommand(ID_SEARCH_REPLACE_NEXT);
    Frame().RouteCommand(ID_SEARCH_REPLACE);
    EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 2);
    EXPECT_EQ(Frame().FindReplace().Dialog(), nullptr);
    EXPECT_EQ(Text(), "aaa");
}

TEST_F(FindTest, TheReplaceDialogReplacesAllAndReopensWhereItWasLeft) {
    Open("cat hat cat\r\n");
    SetPattern("");
    // The dialog is driven as a user would drive it: its edit boxes are filled, then Replace All
    // is sent as the button's BN_CLICKED notification, and Pump lets the work it posts run.
    Frame().RouteCommand(ID_SEARCH_REPLACE);
    HWND hDlg = Frame().FindReplace().Dialog();
    ASSERT_NE(hDlg, nullptr);
    ::SetDlgItemTextA(hDlg, IDC_FIND_WHAT, "cat");
    ::SetDlgItemTextA(hDlg, IDC_REPLACE_WITH, "dog");
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_REPLACE_ALL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_REPLACE_ALL)));
    Pump();
    EXPECT_EQ(Text(), "dog hat dog\r\n");
    ::SetWindowPos(hDlg, nullptr, 40, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT before;
    ::GetWindowRect(hDlg, &before);
    ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    // Cancel destroys the dialog, and pumping lets the destruction finish, so that Dialog() reads
    // nullptr afterwards.
    Pump();
    EXPECT_EQ(Frame().FindReplace().Dialog(), nullptr);
    Frame().RouteCommand(ID_SEARCH_FIND);
    ASSERT_NE(Frame().FindReplace().Dialog(), nullptr);
    RECT after;
    ::GetWindowRect(Frame().FindReplace().Dialog(), &after);
    EXPECT_EQ(after.right, before.right); // the right edge and the top stay where the user left them
    EXPECT_EQ(after.top, before.top);
    ::SendMessageA(Frame().FindReplace().Dialog(), WM_COMMAND, IDCANCEL, 0);
    Pump();
}

TEST_F(FindTest, TheFirstFindDialogLeavesTheToolAndStatusBarsFree) {
    Open("cat\r\n");
    SetPattern(""); // a fresh state: the dialog has no place yet
    HWND hTools = Frame().ToolBar().m_hWnd;
    // The status bar is found by its window class among the frame's children.
    HWND hStatus = ::FindWindowExA(Frame().m_hWnd, nullptr, "CQxStatusBar", nullptr);
    ASSERT_TRUE(hTools && ::IsWindowVisible(hTools)) << "the test needs the tool bar shown";
    ASSERT_TRUE(hStatus && ::IsWindowVisible(hStatus)) << "the test needs the status bar shown";
    Frame().RouteCommand(ID_SEARCH_FIND);
    HWND hDlg = Frame().FindReplace().Dialog();
    ASSERT_NE(hDlg, nullptr);
    RECT rcDlg, rcTools, rcStatus, rcArea, rcOverlap;
    ::GetWindowRect(hDlg, &rcDlg);
    ::GetWindowRect(hTools, &rcTools);
    ::GetWindowRect(hStatus, &rcStatus);
    ::GetClientRect(Frame().m_hWndMDIClient, &rcArea);
    ::MapWindowPoints(Frame().m_hWndMDIClient, nullptr, reinterpret_cast<POINT*>(&rcArea), 2);
    // IntersectRect returns FALSE when the two rectangles do not overlap.
    EXPECT_FALSE(::IntersectRect(&rcOverlap, &rcDlg, &rcTools)) << "it covers the tool bar";
    EXPECT_FALSE(::IntersectRect(&rcOverlap, &rcDlg, &rcStatus)) << "it covers the status bar";
    // At the top right of the document windows' area.
    EXPECT_EQ(rcDlg.right, rcArea.right);
    EXPECT_EQ(rcDlg.top, rcArea.top);
    ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    Pump();
}

// The dialogs reach their driver through their own window, not through anything left over from
// the last dialog: each help button names its own page, and a find text typed since the last
// search is searched for, not the pattern compiled before.
TEST_F(FindTest, TheDialogsHelpButtonAsksForTheirOwnPage) {
    Open("x\r\n");
    CTempDir noHelp;
    // CRestore puts the program directory back when the test ends. Pointed at an empty temporary
    // folder, the help request instead shows a message box, whose text the test searches for the
    // page name.
    CRestore<std::string> programDir(TheApp().m_settings.m_strProgramDir);
    TheApp().m_settings.m_strProgramDir = noHelp.Path("") + "\\";
    const struct {
        UINT nCommand;
        int nContext;
    } cases[] = {{ID_SEARCH_FIND, 1}, {ID_SEARCH_REPLACE, 2}, {ID_SEARCH_FIND, 1}};
    for (const auto& c : cases) {
        Frame().RouteCommand(c.nCommand);
        HWND hDlg = Frame().FindReplace().Dialog();
        ASSERT_NE(hDlg, nullptr);
        {
            // Only windows other than the dialog itself are answered, so the help message box is
            // pressed while the find dialog stays open.
            CDialogAnswerer answer(IDOK, [hDlg](HWND h) { return h != hDlg; });
            ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_FIND_HELP, BN_CLICKED),
                           reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDC_FIND_HELP)));
            // The help message box may come later than the click, so the test waits for it rather
            // than checking at once.
            ASSERT_TRUE(WaitFor([&] { return !answer.Texts().empty(); })) << c.nCommand;
            EXPECT_NE(answer.Texts()[0].find(HelpPageFor(c.nContext)), std::string::npos) << answer.Texts()[0];
        }
        ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
        Pump();
        EXPECT_EQ(Frame().FindReplace().Dialog(), nullptr);
    }
}

TEST_F(FindTest, AFindTextTypedIntoTheDialogReplacesTheCompiledOne) {
    Open("alpha beta alpha beta\r\n");
    SetPattern("");
    Select(0, 0);
    Frame().RouteCommand(ID_SEARCH_FIND);
    HWND hDlg = Frame().FindReplace().Dialog();
    ASSERT_NE(hDlg, nullptr);
    // Fills in the find text and clicks OK as the button would, then pumps so the search runs.
    auto findNext = [&](const char* pszText) {
        ::SetDlgItemTextA(hDlg, IDC_FIND_WHAT, pszText);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, IDOK)));
        Pump();
    };
    findNext("alpha");
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{0, 5}));
    findNext("beta");
    // From the caret at 5 the next "beta" is at 6..10. If the earlier compiled pattern were still
    // used, the next match would be "alpha" at 11..16.
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{6, 10}));
    ::SendMessageA(hDlg, WM_COMMAND, IDCANCEL, 0);
    Pump();
}

} // namespace
