// Our edit control against the system EDIT: the same message scripts run on both; text, selection,
// line count, first visible line, query answers and the notifications seen must agree, and after every
// step each control must show what a full repaint of it shows.
#include "edit/editctrl.h"
#include "framework/handles.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Each Run builds one control with MakeEdit, points g_pSeen at the Outcome's seen list so
// ParentProc records the control's notifications, and sends every Step with its Shift and Ctrl
// states set by a CKeyState. After each step it checks the painting with ShowsItsText, then reads
// the control's state back into the Outcome and destroys the control. ExpectSame runs the system
// class first and ours second, and compares the two Outcomes with the defaulted ==. Describe
// prints both when they differ. g_pSeen is shared state that is set only while a run or the
// history test is sending messages.
constexpr int ID_EDIT = 77;
// MakeEdit sizes each client area to exactly this many lines, so the 100-line texts must scroll
// and nine lines plus two Enters pass the bottom.
constexpr int VISIBLE_LINES = 10;

// The notifications a script can cause; EN_UPDATE follows painting and is left out.
bool IsCompared(WORD nCode) {
    // Focus notifications are not in this set, so the SetFocus in Run never adds to the recorded
    // sequence.
    return nCode == EN_CHANGE || nCode == EN_MAXTEXT || nCode == EN_ERRSPACE || nCode == EN_HSCROLL || nCode == EN_VSCROLL;
}

// When this is null, ParentProc records nothing; Run and the history test point it at a vector and
// null it again when they finish.
std::vector<WORD>* g_pSeen = nullptr;

LRESULT CALLBACK ParentProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The notification code is the high word and the control ID the low word, so both controls,
    // which share ID_EDIT, are recorded the same way.
    if (nMsg == WM_COMMAND && LOWORD(wParam) == ID_EDIT && g_pSeen && IsCompared(HIWORD(wParam)))
        g_pSeen->push_back(HIWORD(wParam));
    // Recorded or not, every message still goes on to default processing.
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// Sets the Shift and Ctrl states GetKeyState reports, and clears them again.
class CKeyState {
public:
    // The thread's keyboard state is what GetKeyState reads; messages sent straight to the window
    // carry no key state of their own.
    CKeyState(bool bShift, bool bCtrl) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // 0x80 is the high bit GetKeyState reports for a key that is down.
        keys[VK_SHIFT] = bShift ? 0x80 : 0;
        keys[VK_CONTROL] = bCtrl ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~CKeyState() {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        // Both keys are set to up, not restored to what they were before, so a step without
        // modifiers is also sent with both up.
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    }
    // Without copies, exactly one destructor clears the state for each constructor.
    CKeyState(const CKeyState&) = delete;
    CKeyState& operator=(const CKeyState&) = delete;
};

// One step of a script: a message with its parameters, a text parameter, or a key.
struct Step {
    UINT nMsg;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // Run passes this pointer in place of lParam whenever it is non-null.
    const char* text = nullptr; // sent as lParam
    bool bShift = false, bCtrl = false;
    // Answers are appended in step order, so the answers vectors must match position by position.
    bool bRecord = false; // the answer is compared too
};
Step Msg(UINT m, WPARAM w = 0, LPARAM l = 0) { return {m, w, l}; }
Step Ask(UINT m, WPARAM w = 0, LPARAM l = 0) { return {m, w, l, nullptr, false, false, true}; }
Step Text(UINT m, WPARAM w, const char* t) { return {m, w, 0, t}; }
// Going through unsigned char keeps a character above 127 from sign-extending into a huge WPARAM.
Step Char(char c) { return {WM_CHAR, static_cast<unsigned char>(c)}; }
// Only WM_KEYDOWN is sent, with lParam 0, so no WM_CHAR follows; the key state comes from
// CKeyState.
Step Key(WPARAM vk, bool bShift = false, bool bCtrl = false) { return {WM_KEYDOWN, vk, 0, nullptr, bShift, bCtrl}; }
// Start may be larger than end, for example Sel(7, 1), which makes a backwards selection.
Step Sel(long s, long e) { return Msg(EM_SETSEL, static_cast<WPARAM>(s), e); }

// Everything a script leaves behind that the program can see.
struct Outcome {
    std::string text;
    DWORD nSelStart = 0, nSelEnd = 0;
    LRESULT nLines = 0, nFirst = 0, bCanUndo = 0, bModified = 0;
    std::vector<LRESULT> answers;
    std::vector<std::string> lines; // EM_GETLINE of every line
    std::vector<WORD> seen;
    std::vector<std::size_t> stale; // steps after which a full repaint changed what the control showed
    // The defaulted comparison checks every member, so the order of the notifications and the
    // steps that left stale pixels must also match.
    bool operator==(const Outcome&) const = default;
};

std::string Describe(const Outcome& o) {
    // Text of 60 characters or more prints as its first 20, "..." and its length, so the 100-line
    // start text shows as its first 20 characters, "..." and its size. The per-line strings are
    // compared but not printed.
    std::string text = o.text.size() < 60 ? o.text : o.text.substr(0, 20) + "..." + std::to_string(o.text.size());
    std::string s = "text \"" + text + "\" sel " + std::to_string(o.nSelStart) + "-" + std::to_string(o.nSelEnd) +
                    " lines " + std::to_string(o.nLines) + " first " + std::to_string(o.nFirst) +
                    " canundo " + std::to_string(o.bCanUndo) + " modified " + std::to_string(o.bModified) + " answers";
    for (LRESULT a : o.answers) s += " " + std::to_string(a);
    s += " seen";
    for (WORD w : o.seen) s += " " + std::to_string(w);
    if (!o.stale.empty()) s += " stale after step";
    for (std::size_t n : o.stale) s += " " + std::to_string(n);
    return s;
}

// Whether the control shows what it would paint from scratch: a row it failed to invalidate after a
// change keeps its old text or highlight, which the full repaint puts right.
bool ShowsItsText(HWND hWnd) {
    ::HideCaret(hWnd);
    ::UpdateWindow(hWnd);
    // The caret is hidden before both captures, so a blink cannot make them differ. UpdateWindow
    // first paints only what the step invalidated.
    std::vector<DWORD> shown = ClientPixels(hWnd);
    ::InvalidateRect(hWnd, nullptr, TRUE);
    ::UpdateWindow(hWnd);
    bool bSame = ClientPixels(hWnd) == shown;
    ::ShowCaret(hWnd);
    return bSame;
}

class EditWindowDiff : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterEditWindowClass());
        WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        // The return of RegisterClassA is not checked, so a second SetUp, which finds the class
        // already registered, still goes on to create the window.
        wc.lpszClassName = "OrbeldEditDiffParent";
        ::RegisterClassA(&wc);
        m_hParent = ::CreateWindowExA(0, "OrbeldEditDiffParent", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 500, 400,
                                      nullptr, nullptr, wc.hInstance, nullptr);
        ASSERT_TRUE(m_hParent);
        m_hFont = static_cast<HFONT>(::GetStockObject(ANSI_FIXED_FONT));
        CClientDC dc(m_hParent);
        CSelectObject select(dc, m_hFont);
        TEXTMETRICA tm{};
        ::GetTextMetricsA(dc, &tm);
        // The height of the fixed font measured in the parent's DC is the line height MakeEdit
        // uses to size the controls.
        m_nLineHeight = tm.tmHeight;
    }
    void TearDown() override {
        if (m_hParent) ::DestroyWindow(m_hParent);
    }

    HWND MakeEdit(const char* pszClass) {
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL |
                        WS_VSCROLL | WS_HSCROLL;
        HWND h = ::CreateWindowExA(0, pszClass, "", dwStyle, 0, 0, 300, 100, m_hParent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(ID_EDIT)), ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_hFont), TRUE);
        // A client area of whole lines, so both controls see the same number of them.
        RECT rcWin, rcClient;
        ::GetWindowRect(h, &rcWin);
        ::GetClientRect(h, &rcClient);
        // The frame is the window height minus the client height, which includes the horizontal
        // scroll bar. With a 12-pixel font and a 20-pixel frame, for example, the window becomes
        // 140 pixels tall and the client area 120, exactly 10 lines.
        int nFrame = (rcWin.bottom - rcWin.top) - rcClient.bottom;
        ::SetWindowPos(h, nullptr, 0, 0, 300, VISIBLE_LINES * m_nLineHeight + nFrame, SWP_NOMOVE | SWP_NOZORDER);
        ::SendMessageA(h, EM_SETLIMITTEXT, 0, 0);
        return h;
    }

    Outcome Run(const char* pszClass, const char* pszStart, const std::vector<Step>& script) {
        // Focus and the start text are set before g_pSeen is set, so their notifications are not
        // counted, and UpdateWindow paints the start state as the baseline for the first check.
        HWND h = MakeEdit(pszClass);
        ::SetFocus(h);
        ::SetWindowTextA(h, pszStart);
        Outcome o;
        g_pSeen = &o.seen;
        ::UpdateWindow(h);
        for (std::size_t i = 0; i < script.size(); ++i) {
            const Step& st = script[i];
            {
                // The guard's scope closes before ShowsItsText, so the keys are up again during
                // painting.
                CKeyState keys(st.bShift, st.bCtrl);
                LPARAM l = st.text ? reinterpret_cast<LPARAM>(st.text) : st.lParam;
                LRESULT r = ::SendMessageA(h, st.nMsg, st.wParam, l);
                if (st.bRecord) o.answers.push_back(r);
            }
            // The 0-based index of the step goes into stale.
            if (!ShowsItsText(h)) o.stale.push_back(i);
        }
        g_pSeen = nullptr;
        int n = ::GetWindowTextLengthA(h);
        // GetWindowTextA also writes a terminating null, so the buffer gets one extra byte, which
        // the next resize trims off.
        o.text.resize(static_cast<std::size_t>(n) + 1);
        ::GetWindowTextA(h, o.text.data(), n + 1);
        o.text.resize(static_cast<std::size_t>(n));
        ::SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&o.nSelStart), reinterpret_cast<LPARAM>(&o.nSelEnd));
        o.nLines = ::SendMessageA(h, EM_GETLINECOUNT, 0, 0);
        o.nFirst = ::SendMessageA(h, EM_GETFIRSTVISIBLELINE, 0, 0);
        o.bCanUndo = ::SendMessageA(h, EM_CANUNDO, 0, 0);
        o.bModified = ::SendMessageA(h, EM_GETMODIFY, 0, 0);
        for (LRESULT l = 0; l < o.nLines; ++l) {
            // EM_GETLINE reads the buffer size from its first WORD and returns the length copied
            // without a terminator, so at most 512 characters of each line are compared.
            char buf[512];
            *reinterpret_cast<WORD*>(buf) = sizeof buf;
            LRESULT len = ::SendMessageA(h, EM_GETLINE, static_cast<WPARAM>(l), reinterpret_cast<LPARAM>(buf));
            o.lines.emplace_back(buf, static_cast<std::size_t>(len));
        }
        ::DestroyWindow(h);
        return o;
    }

    // bUndone: the script ends in an undo. The system control keeps one swap where ours keeps a history,
    // so whether either can undo further and whether the text is back at its clean state are not
    // compared (the history tests hold ours).
    void ExpectSame(const char* pszStart, const std::vector<Step>& script, bool bUndone = false) {
        Outcome theirs = Run("EDIT", pszStart, script);
        Outcome ours = Run(EDIT_WINDOW_CLASS, pszStart, script);
        // Copying theirs into ours makes these two fields equal, so only the text, selection and
        // the rest are compared.
        if (bUndone) ours.bCanUndo = theirs.bCanUndo, ours.bModified = theirs.bModified;
        EXPECT_TRUE(ours == theirs) << "ours:   " << Describe(ours) << "\ntheirs: " << Describe(theirs);
    }

    HWND m_hParent = nullptr;
    HFONT m_hFont = nullptr;
    int m_nLineHeight = 16;
};

std::string Lines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += "line " + std::to_string(i) + (i + 1 < n ? "\r\n" : "");
    return s;
}

TEST_F(EditWindowDiff, ScriptsAgreeWithTheSystemControl) {
    // Static keeps the strings alive while the cases hold their c_str pointers.
    static const std::string many = Lines(100), nine = Lines(9);
    struct Case {
        const char* name;
        const char* start;
        std::vector<Step> script;
        bool bUndone = false;
    };
    const Case cases[] = {
        {"typing and Enter", "", {Char('a'), Char('b'), Char('\r'), Char('c'), Char('\t'), Char('d')}},
        {"Backspace at a line start joins lines", "ab\r\ncd", {Sel(4, 4), Char('\b'), Char('\b')}},
        {"Backspace on a selection", "abc\r\ndef", {Sel(1, 6), Char('\b')}},
        {"Enter with indentation as the program sends it",
         "\tif (x) {    y",
         {Sel(9, 13), Text(EM_REPLACESEL, TRUE, "\r\n\t    "), Ask(EM_LINEFROMCHAR, static_cast<WPARAM>(-1))}},
        {"replacing a selection across lines", "one\r\ntwo\r\nthree", {Sel(2, 12), Text(EM_REPLACESEL, TRUE, "X\r\nY\r\n")}},
        {"two lines pasted over two lines", "line 0\r\nline 1\r\nline 2",
         {Sel(0, 10), Msg(WM_COPY), Sel(5, 13), Msg(WM_PASTE)}},
        {"Enter typed over a selection across lines", "line 0\r\nline 1\r\nline 2", {Sel(5, 13), Char('\r')}},
        {"three lines replaced by three in a scrolled view", many.c_str(),
         {Msg(EM_LINESCROLL, 0, 5), Sel(75, 58), Text(EM_REPLACESEL, TRUE, "a\r\nb\r\nc")}},
        {"one line replaced by three", "line 0\r\nline 1\r\nline 2", {Sel(9, 12), Text(EM_REPLACESEL, TRUE, "a\r\nb\r\nc")}},
        {"backwards selection replaced", "one\r\ntwo", {Sel(7, 1), Text(EM_REPLACESEL, TRUE, "-")}},
        {"undo of typing", "abc", {Sel(3, 3), Char('x'), Char('y'), Msg(EM_UNDO)}, true},
        {"undo of a replacement selects what came back", "one\r\ntwo", {Sel(1, 6), Text(EM_REPLACESEL, TRUE, "Z"), Msg(EM_UNDO)},
         true},
        {"deletes run into one undo", "abcdef", {Sel(2, 2), Key(VK_DELETE), Key(VK_DELETE), Char('\b'), Msg(EM_UNDO)}, true},
        {"replacement without undo empties it", "abc", {Char('x'), Text(EM_REPLACESEL, FALSE, "y")}},
        {"line queries at the ends",
         "ab\r\ncd\r\n",
         {Ask(EM_LINEINDEX, 2), Ask(EM_LINEINDEX, 3), Ask(EM_LINELENGTH, 8), Ask(EM_LINELENGTH, 9),
          Ask(EM_LINEFROMCHAR, 8), Ask(EM_LINEFROMCHAR, 50), Sel(1, 5), Ask(EM_LINELENGTH, static_cast<WPARAM>(-1)),
          Ask(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), Ask(EM_LINEINDEX, static_cast<WPARAM>(-1))}},
        {"caret keys pass line breaks whole",
         "ab\r\ncd",
         {Sel(2, 2), Key(VK_RIGHT), Ask(EM_LINEFROMCHAR, static_cast<WPARAM>(-1)), Key(VK_LEFT), Key(VK_RIGHT, true),
          Key(VK_END, true, true)}},
        {"Home, End, Up and Down", "abcdef\r\nab\r\nabcd", {Sel(5, 5), Key(VK_DOWN), Key(VK_DOWN), Key(VK_HOME), Key(VK_END), Key(VK_UP)}},
        {"Delete at a line end joins lines", "ab\r\ncd", {Sel(2, 2), Key(VK_DELETE)}},
        {"scrolling by lines and the clamp at the end",
         many.c_str(),
         {Msg(EM_LINESCROLL, 0, 50), Ask(EM_GETFIRSTVISIBLELINE), Msg(EM_LINESCROLL, 0, 1000), Ask(EM_GETFIRSTVISIBLELINE),
          Msg(EM_LINESCROLL, 0, -5), Ask(EM_GETFIRSTVISIBLELINE)}},
        {"the caret scrolled into view", many.c_str(), {Sel(500, 500), Msg(EM_SCROLLCARET), Ask(EM_GETFIRSTVISIBLELINE), Sel(3, 3),
                                                        Msg(EM_SCROLLCARET)}},
        {"selecting scrolls the caret into view", many.c_str(), {Sel(600, 600), Ask(EM_GETFIRSTVISIBLELINE)}},
        {"typing past the bottom scrolls", nine.c_str(), {Msg(EM_SETSEL, 0, -1), Key(VK_END, false, true), Char('\r'),
                                                              Char('\r'), Char('x')}},
        {"Page Down and Ctrl+End", many.c_str(), {Key(VK_NEXT), Key(VK_NEXT), Key(VK_END, false, true), Key(VK_PRIOR)}},
        {"read-only refuses the user's changes",
         "abc\r\ndef",
         {Sel(1, 2), Msg(EM_SETREADONLY, TRUE), Char('x'), Char('\b'), Char('\r'), Key(VK_DELETE), Msg(WM_CLEAR),
          Msg(WM_CUT), Msg(WM_PASTE)}},
        {"read-only still takes the program's replacement",
         "abc",
         {Msg(EM_SETREADONLY, TRUE), Sel(0, 1), Text(EM_REPLACESEL, TRUE, "Z")}},
        // A replacement that would pass the limit is cut by the system control and refused whole by
        // ours (the text model's tests hold that); one that reaches it exactly goes in with both.
        {"the limit stops typing with EN_MAXTEXT",
         "abcdef",
         {Msg(EM_SETLIMITTEXT, 8), Sel(6, 6), Char('x'), Char('y'), Char('z'), Sel(0, 2), Text(EM_REPLACESEL, TRUE, "12"),
          Ask(EM_GETLIMITTEXT)}},
        {"setting the text passes the limit", "", {Msg(EM_SETLIMITTEXT, 3), Text(WM_SETTEXT, 0, "abcdef"), Ask(EM_GETMODIFY)}},
        {"setting the text moves to the top", many.c_str(), {Msg(EM_LINESCROLL, 0, 40), Text(WM_SETTEXT, 0, "ab\r\ncd")}},
        {"modify flag", "abc", {Msg(EM_SETMODIFY, FALSE), Ask(EM_GETMODIFY), Char('x'), Ask(EM_GETMODIFY)}},
        {"clipboard round trip", "one two", {Sel(0, 4), Msg(WM_CUT), Sel(3, 3), Msg(WM_PASTE), Msg(WM_PASTE), Msg(EM_UNDO)}},
        {"select all, then clear", "ab\r\ncd", {Sel(0, -1), Msg(WM_CLEAR)}},
        {"typing past the right edge scrolls sideways",
         "0123456789012345678901234567890123456789",
         {Key(VK_END), Char('x'), Char('y'), Key(VK_HOME), Ask(EM_GETFIRSTVISIBLELINE)}},
    };
    for (const auto& c : cases) {
        // The case name is attached to any failure inside ExpectSame.
        SCOPED_TRACE(c.name);
        ExpectSame(c.start, c.script, c.bUndone);
    }
}

// Ours alone: no limit asked for lets the text past what the messages' signed 32-bit positions hold.
TEST_F(EditWindowDiff, OurLimitStopsAtTheCeiling) {
    HWND h = MakeEdit(EDIT_WINDOW_CLASS); // with EM_SETLIMITTEXT 0
    // A limit of 0 from MakeEdit becomes the ceiling 0x7FFFFFFE, the largest position a signed
    // 32-bit value can hold.
    EXPECT_EQ(::SendMessageA(h, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    ::SendMessageA(h, EM_SETLIMITTEXT, 0xFFFFFFFF, 0);
    // 0xFFFFFFFF is clamped to the same ceiling.
    EXPECT_EQ(::SendMessageA(h, EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
    ::SendMessageA(h, EM_SETLIMITTEXT, 100, 0);
    EXPECT_EQ(::SendMessageA(h, EM_GETLIMITTEXT, 0, 0), 100);
    ::DestroyWindow(h);
}

// Ours alone: EM_UNDO goes back one step of the history each time, Redo forward, and the modified
// flag follows; the keys of the control (Ctrl+Z, Alt+Backspace, Ctrl+Y, Ctrl+Shift+Z) do the same.
TEST_F(EditWindowDiff, OurHistoryWalksBackAndForth) {
    HWND h = MakeEdit(EDIT_WINDOW_CLASS);
    ::SetFocus(h);
    ::SetWindowTextA(h, "start");
    auto text = [h] {
        char buf[64] = {};
        ::GetWindowTextA(h, buf, sizeof buf);
        return std::string(buf);
    };
    auto type = [h](const char* psz) {
        // lParam 1 is a repeat count of one, as a real keystroke carries.
        for (; *psz; ++psz) ::SendMessageA(h, WM_CHAR, static_cast<unsigned char>(*psz), 1);
    };
    ::SendMessageA(h, EM_SETSEL, 5, 5);
    // Three edits build a three-step history: " one" appended, "two " put in front, then "two"
    // replaced by "2".
    type(" one");
    ::SendMessageA(h, EM_SETSEL, 0, 0);
    type("two ");
    ::SendMessageA(h, EM_SETSEL, 0, 3);
    ::SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("2"));
    ASSERT_EQ(text(), "2 start one");

    std::vector<WORD> seen;
    g_pSeen = &seen;
    struct Step {
        const char* name;
        std::function<LRESULT()> act;
        const char* text;
        DWORD nSelStart, nSelEnd;
        bool bCanUndo, bCanRedo, bModified;
    };
    auto msg = [h](UINT nMsg) { return [h, nMsg] { return ::SendMessageA(h, nMsg, 0, 0); }; };
    // Ctrl is always held; the character codes are the control codes Ctrl+letter yields, 26 for Z
    // and 25 for Y, and bShift makes 26 Ctrl+Shift+Z.
    auto ch = [h](char c, bool bShift) {
        return [h, c, bShift] {
            CKeyState keys(bShift, true);
            return ::SendMessageA(h, WM_CHAR, static_cast<WPARAM>(c), 1);
        };
    };
    // Bit 29 of lParam is the context code, set when Alt is down.
    auto altBackspace = [h] { return ::SendMessageA(h, WM_SYSCHAR, '\b', 1 | (1 << 29)); };
    // Undo and Redo select what they bring back: undoing the replacement restores "two" as 0-3,
    // and Redo of " one" selects 5-9. Undo of an insertion leaves the caret where it was. The
    // third undo reaches the text as set, so modified turns false.
    const Step steps[] = {
        {"EM_UNDO", msg(EM_UNDO), "two start one", 0, 3, true, true, true},
        {"EM_UNDO again goes further back", msg(EM_UNDO), "start one", 0, 0, true, true, true},
        {"Ctrl+Z", ch(26, false), "start", 5, 5, false, true, false},
        {"nothing left to undo", msg(EM_UNDO), "start", 5, 5, false, true, false},
        {"EM_REDO", msg(EM_REDO), "start one", 5, 9, true, true, true},
        {"Ctrl+Y", ch(25, false), "two start one", 0, 4, true, true, true},
        {"Ctrl+Shift+Z", ch(26, true), "2 start one", 0, 1, true, false, true},
        {"Alt+Backspace", altBackspace, "two start one", 0, 3, true, true, true},
        {"a change drops what Redo had", [h] { return ::SendMessageA(h, WM_CHAR, 'x', 1); }, "x start one", 1, 1, true,
         false, true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        seen.clear();
        // The step's return value is not checked; its effects are read back below.
        st.act();
        EXPECT_EQ(text(), st.text);
        DWORD s = 0, e = 0;
        ::SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        EXPECT_EQ(s, st.nSelStart);
        EXPECT_EQ(e, st.nSelEnd);
        EXPECT_EQ(::SendMessageA(h, EM_CANUNDO, 0, 0) != 0, st.bCanUndo);
        EXPECT_EQ(::SendMessageA(h, EM_CANREDO, 0, 0) != 0, st.bCanRedo);
        EXPECT_EQ(::SendMessageA(h, EM_GETMODIFY, 0, 0) != 0, st.bModified);
        // Every step except the one with nothing to undo must send at least one compared
        // notification.
        EXPECT_EQ(seen.empty(), std::string(st.name) == "nothing left to undo"); // a step taken is a change
        // A history step must also leave no stale rows.
        EXPECT_TRUE(ShowsItsText(h));
    }
    g_pSeen = nullptr;
    ::DestroyWindow(h);
}

} // namespace
