// The editing commands in a real edit window, as the menus and keys run them.
#include "app/docfactory.h"
#include "edit/fileedit.h"
#include "framework/exceptions.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "ui/dlghelp.h"
#include "ui/fileio.h"

namespace {

class EditCommandsTest : public EditWindowFixture {
protected:
    void Run(UINT nId) { Frame().RouteCommand(nId); }
    std::string Clipboard() {
        std::string text;
        if (!::OpenClipboard(nullptr)) return text;
        if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
            text = static_cast<const char*>(::GlobalLock(h));
            ::GlobalUnlock(h);
        }
        ::CloseClipboard();
        return text;
    }
};

TEST_F(EditCommandsTest, TextCommands) {
    TheApp().m_settings.m_nTabSize = 8;
    TheApp().m_settings.m_nShiftWidth = 4;
    struct Case {
        const char* text;
        long s, e;
        UINT nId;
        const char* expected;
    } cases[] = {
        {"aBc", 0, 3, ID_EDIT_TOGGLE_CASE, "AbC"},
        {"hELLO wORLD", 0, 11, ID_EDIT_CAPITALIZE, "Hello world"},
        {"abc", 1, 1, ID_EDIT_UPPER, "aBc"}, // nothing selected: the character after the caret
        {"abc", 1, 1, ID_EDIT_CAPITALIZE, "aBc"}, // Capitalize too, rather than being greyed
        {"      x", 0, 0, ID_EDIT_SHIFT_RIGHT, "\t  x"},
        {"\t  x", 0, 0, ID_EDIT_SHIFT_LEFT, "      x"},
        {"a  \r\n   b", 0, 0, ID_EDIT_JOIN_LINES, "a b"},
        {"ab", 1, 1, ID_EDIT_TRANSPOSE, "ba"},
    };
    for (const Case& c : cases) {
        Open(c.text);
        Select(c.s, c.e);
        Run(c.nId);
        EXPECT_EQ(Text(), c.expected) << c.text << " / " << c.nId;
    }
    Open("ab");
    Select(1, 1);
    Run(ID_EDIT_TRANSPOSE);
    Run(ID_EDIT_TRANSPOSE);
    EXPECT_EQ(Text(), "ab"); // twice restores it
}

TEST_F(EditCommandsTest, OneUndoTakesBackAWholeShiftOrJoin) {
    Open("a\r\nb\r\nc");
    Select(0, 8);
    Run(ID_EDIT_SHIFT_RIGHT);
    EXPECT_EQ(Text(), "    a\r\n    b\r\n    c");
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), "a\r\nb\r\nc");
    Select(0, 8);
    Run(ID_EDIT_JOIN_LINES);
    EXPECT_EQ(Text(), "a b c");
    Run(ID_EDIT_UNDO);
    EXPECT_EQ(Text(), "a\r\nb\r\nc");
}

TEST_F(EditCommandsTest, CopyAppendAccumulates) {
    Open("one two");
    ::OpenClipboard(nullptr);
    ::EmptyClipboard();
    ::CloseClipboard();
    Select(0, 3);
    Run(ID_EDIT_COPY_APPEND);
    Select(3, 7);
    Run(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(Clipboard(), "one two");
    Run(ID_EDIT_CUT_APPEND);
    EXPECT_EQ(Clipboard(), "one two two");
    EXPECT_EQ(Text(), "one");
}

TEST_F(EditCommandsTest, MatchBraceAndGotoLine) {
    Open("f(a, (b), c) { x }");
    Select(1, 1);
    Run(ID_SEARCH_MATCH_BRACE);
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{11, 12}));
    Select(12, 12); // right after ")": its "(" is found backwards
    Run(ID_SEARCH_MATCH_BRACE);
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{1, 2}));
    Select(3, 3);
    Run(ID_SEARCH_MATCH_BRACE); // no brace at or before the caret: the selection stays
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{3, 3}));

    Open("1\r\n2\r\n3\r\n4\r\n5");
    CDialogAnswerer answer(IDOK);
    answer.SetItemText(IDC_GOTO_NUMBER, "4");
    Run(ID_SEARCH_GOTO_LINE);
    EXPECT_EQ(Sel(), (std::pair<std::int32_t, std::int32_t>{9, 9}));
}

TEST_F(EditCommandsTest, ProgressBoxCancelsAndKeepsAQuit) {
    {
        CProgressBox box(Frame().m_hWnd, true);
        ASSERT_TRUE(box.Open(IDS_APP_TITLE));
        EXPECT_FALSE(::IsWindowEnabled(Frame().m_hWnd)); // only Cancel can be pressed meanwhile
        EXPECT_TRUE(box.Pump());
        ::PostMessageA(box.m_hWnd, WM_COMMAND, IDCANCEL, 0);
        EXPECT_THROW(box.Pump(), CYieldException);
    }
    EXPECT_TRUE(::IsWindowEnabled(Frame().m_hWnd));
    {
        CProgressBox box(Frame().m_hWnd, false);
        ASSERT_TRUE(box.Open(IDS_APP_TITLE));
        ::PostQuitMessage(3);
        EXPECT_FALSE(box.Pump()); // a quit taken from the queue cancels the operation
    }
    // ... and is posted again, so the program still ends.
    MSG msg;
    bool bQuit = false;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) bQuit = msg.wParam == 3;
    EXPECT_TRUE(bQuit);
}

} // namespace

namespace {

TEST_F(EditCommandsTest, NumberFieldAndWheel) {
    // The Goto Line dialog's own controls: digits only, and a wheel that stops at its range.
    HWND hParent = Frame().m_hWnd;
    CNumEdit edit(7);
    HWND hHost = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 200, 40, hParent, nullptr, nullptr, nullptr);
    HWND hPlace = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 0, 80, 20, hHost,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_GOTO_PLACEHOLDER)), nullptr, nullptr);
    ASSERT_NE(hPlace, nullptr);
    edit.SetValue(12);
    ASSERT_TRUE(edit.CreateOver(hHost, IDC_GOTO_PLACEHOLDER, IDC_GOTO_NUMBER));
    EXPECT_EQ(::GetDlgItem(hHost, IDC_GOTO_PLACEHOLDER), nullptr); // the placeholder is gone
    edit.SendMessage(EM_SETSEL, 2, 2);
    for (char c : std::string("3a-")) edit.SendMessage(WM_CHAR, static_cast<unsigned char>(c), 1);
    EXPECT_EQ(edit.GetValue(), 123); // letters and the minus sign are refused
    ::SetWindowTextA(edit.m_hWnd, "");
    EXPECT_EQ(edit.GetValue(), 0);

    CThumbWheel wheel;
    ASSERT_TRUE(wheel.Create(hHost, IDC_GOTO_WHEEL, POINT{100, 10}, true));
    wheel.SetRange(1, 32767);
    wheel.SetPos(32766);
    wheel.SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(wheel.GetPos(), 32767);
    wheel.SendMessage(WM_VSCROLL, SB_LINEUP, 0); // the top of the range: nothing happens
    EXPECT_EQ(wheel.GetPos(), 32767);
    wheel.SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(wheel.GetPos(), 32766);
    ::DestroyWindow(hHost);
}

} // namespace

namespace {

TEST_F(EditCommandsTest, GreyedCommandsWithAnAlertStillAnswerTheirKeys) {
    struct Case {
        long s, e;
        UINT nId;
    } cases[] = {
        {1, 1, ID_EDIT_UNDO},        // nothing to undo
        {0, 2, ID_EDIT_TRANSPOSE},   // a selection
        {1, 1, ID_EDIT_COPY_APPEND}, // nothing selected
    };
    for (const Case& c : cases) {
        Open("abc");
        Select(c.s, c.e);
        unsigned nAlerts = Frame().m_nAlertCount;
        EXPECT_TRUE(Frame().RouteCommand(c.nId)) << c.nId;
        EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1) << c.nId;
        EXPECT_EQ(Text(), "abc") << c.nId;
    }
}

} // namespace
