// Our edit control on lines far longer than a window: where each character stands and which character a
// point falls on must be what a scan from the line's start gives, across tabs, wide characters and edits.
#include "edit/editctrl.h"
#include "tests/win32/edit_fixture.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class LongLineEditControl : public EditControlTest {
protected:
    HWND MakeEdit(const std::string& text, bool bUtf8) {
        HWND h = ::CreateWindowExA(0, EDIT_WINDOW_CLASS, "",
                                   WS_CHILD | WS_VISIBLE | WS_HSCROLL | ES_MULTILINE | ES_AUTOHSCROLL, 0, 0, 300, 100,
                                   m_hParent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        // Letters of unlike widths, so a wrong starting point shows as a wrong x.
        ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_VAR_FONT)), TRUE);
        ::SendMessageA(h, EM_SETUTF8, bUtf8, 0);
        ::SendMessageA(h, EM_SETLIMITTEXT, 0, 0);
        if (!m_tabs.empty()) ::SendMessageA(h, EM_SETTABSTOPS, m_tabs.size(), reinterpret_cast<LPARAM>(m_tabs.data()));
        ::SetWindowTextA(h, text.c_str());
        return h;
    }
    static std::string Text(HWND h) { return ControlText(h); }
    static DWORD Caret(HWND h) { return SelectionEnd(h); }
    // The x of position p from its line's start: the window is scrolled to it, and its scroll position added.
    static long long XOf(HWND h, std::size_t p) {
        ::SendMessageA(h, EM_SETSEL, p, static_cast<LPARAM>(p));
        ::SendMessageA(h, EM_SCROLLCARET, 0, 0);
        LRESULT r = ::SendMessageA(h, EM_POSFROMCHAR, p, 0);
        return static_cast<short>(LOWORD(r)) + ::GetScrollPos(h, SB_HORZ);
    }
    // A last line wider than any other, so the scroll bar's range never stops the window short of a position.
    static std::string Tail(std::size_t n = 30000) { return "\r\n" + std::string(n, 'W'); }
    // The same from a control whose line ends at p: one scan from the line's start.
    long long ScannedXOf(const std::string& text, std::size_t p, bool bUtf8) {
        HWND h = MakeEdit(text.substr(0, p) + Tail(), bUtf8);
        long long x = XOf(h, p);
        ::DestroyWindow(h);
        return x;
    }
    // Every position asked agrees with the scan, and the point where it is drawn falls on it.
    void ExpectGeometry(HWND h, const std::vector<std::size_t>& positions, bool bUtf8, const char* pszWhen) {
        std::string text = Text(h);
        for (std::size_t p : positions) {
            SCOPED_TRACE(std::string(pszWhen) + ", position " + std::to_string(p));
            EXPECT_EQ(XOf(h, p), ScannedXOf(text, p, bUtf8));
            LRESULT r = ::SendMessageA(h, EM_POSFROMCHAR, p, 0);
            LRESULT c = ::SendMessageA(h, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(r), HIWORD(r) + 1));
            EXPECT_EQ(LOWORD(c), static_cast<WORD>(p));
        }
    }
    std::vector<INT> m_tabs; // tab stops every control made takes; none: the default ones
};

// A line of about three times 4 KiB: narrow and wide letters, with tabs and multi-byte characters placed at
// and beside every multiple of 4096 bytes.
std::string SeamLine(bool bUtf8) {
    std::string s;
    const char* pszWide = bUtf8 ? "\xE2\x82\xAC" : "W"; // a euro sign takes three bytes
    while (s.size() < 13000) {
        std::size_t n = s.size();
        std::size_t nToSeam = 4096 - n % 4096;
        if (nToSeam <= 3 || n % 4096 == 0) s += n % 3 == 0 ? "\t" : pszWide;
        else if (n % 97 == 0) s += '\t';
        else s += "iWm .:"[n % 6];
    }
    return s;
}

std::vector<std::size_t> SeamPositions(const std::string& line, bool bUtf8) {
    std::vector<std::size_t> v;
    for (std::size_t seam : {4096u, 8192u, 12288u})
        for (std::size_t p = seam - 6; p <= seam + 6; ++p)
            if (!bUtf8 || (static_cast<unsigned char>(line[p]) & 0xC0) != 0x80) v.push_back(p);
    v.push_back(1);
    v.push_back(6000);
    return v;
}

TEST_F(LongLineEditControl, PositionsAtChunkAndTabSeamsEqualAScanFromTheStart) {
    for (bool bUtf8 : {false, true}) {
        SCOPED_TRACE(bUtf8 ? "UTF-8" : "code page");
        std::string line = SeamLine(bUtf8);
        std::vector<std::size_t> positions = SeamPositions(line, bUtf8);
        HWND h = MakeEdit("first\r\n" + line + Tail(), bUtf8);
        std::size_t nStart = 7;
        std::vector<std::size_t> at;
        for (std::size_t p : positions) at.push_back(nStart + p);
        at.push_back(nStart + line.size()); // the line's end
        // Asked from the end first, then from the start: the marks made either way must agree.
        std::vector<std::size_t> backwards(at.rbegin(), at.rend());
        ExpectGeometry(h, backwards, bUtf8, "asked from the end");
        ExpectGeometry(h, at, bUtf8, "asked again");
        ::DestroyWindow(h);
    }
}

TEST_F(LongLineEditControl, EditsWithinALongLineKeepItsPositionsRight) {
    // Each edit is made after the line was measured to its end; positions after it move along, up to a tab.
    struct Edit {
        const char* pszWhat;
        std::size_t nAt, nDelete;
        const char* pszInsert;
    };
    const Edit edits[] = {
        {"a letter typed before a seam", 4000, 0, "W"},
        {"a tab typed before a seam", 4090, 0, "\t"},
        {"a letter typed just after a seam", 8193, 0, "m"},
        {"letters deleted across a seam", 8185, 20, ""},
        {"a piece replaced by a longer one", 100, 30, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"},
        {"a whole piece of 4 KiB inserted", 50, 0, nullptr},
        {"a line break typed in the middle", 5000, 0, "\r\n"},
    };
    // Default tab stops, and stops set unevenly up to far into the line, where a tab's move cannot be passed on.
    for (const std::vector<INT>& tabs : {std::vector<INT>{}, std::vector<INT>{40, 90, 700}})
    for (const Edit& edit : edits) {
        SCOPED_TRACE(std::string(edit.pszWhat) + (tabs.empty() ? "" : ", uneven tab stops"));
        m_tabs = tabs;
        std::string line = SeamLine(false);
        HWND h = MakeEdit(line + Tail(), false);
        ASSERT_GT(XOf(h, line.size()), 0); // the whole line measured, as a key at its end would
        std::string insert = edit.pszInsert ? edit.pszInsert : SeamLine(false).substr(0, 4500);
        ::SendMessageA(h, EM_SETSEL, edit.nAt, static_cast<LPARAM>(edit.nAt + edit.nDelete));
        ::SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(insert.c_str()));
        std::string expected = line.substr(0, edit.nAt) + insert + line.substr(edit.nAt + edit.nDelete);
        ASSERT_TRUE(Text(h) == expected + Tail());
        std::size_t nLast = expected.rfind('\n') == std::string::npos ? 0 : expected.rfind('\n') + 1;
        std::vector<std::size_t> positions;
        for (std::size_t p : SeamPositions(line, false))
            if (nLast + p < expected.size()) positions.push_back(nLast + p);
        positions.push_back(edit.nAt + insert.size());
        positions.push_back(expected.size()); // the line's end
        ExpectGeometry(h, positions, false, "after the edit");
        // Undone, the line is what it was.
        ::SendMessageA(h, EM_UNDO, 0, 0);
        ASSERT_TRUE(Text(h) == line + Tail());
        positions = SeamPositions(line, false);
        positions.push_back(line.size());
        ExpectGeometry(h, positions, false, "after undo");
        ::DestroyWindow(h);
    }
}

TEST_F(LongLineEditControl, KeysTypedAtTheEndOfATenMegabyteLine) {
    std::string line;
    line.reserve(10'000'100);
    for (std::size_t i = 0; line.size() < 10'000'000; ++i) line += i % 50 == 0 ? '\t' : "abcdefghijklmnopqrstuvwxyz"[i % 26];
    HWND h = MakeEdit(line + Tail(line.size()), false);
    ::SendMessageA(h, EM_SETSEL, line.size(), static_cast<LPARAM>(line.size()));
    for (char c : std::string("Wi\tm")) ::SendMessageA(h, WM_CHAR, static_cast<unsigned char>(c), 0);
    // A key in the middle as well, which moves what follows.
    ::SendMessageA(h, EM_SETSEL, 5'000'000, 5'000'000);
    ::SendMessageA(h, WM_CHAR, 'Q', 0);
    std::string expected = line.substr(0, 5'000'000) + "Q" + line.substr(5'000'000) + "Wi\tm";
    ASSERT_TRUE(Text(h) == expected + Tail(line.size()));
    EXPECT_EQ(Caret(h), 5'000'001u);
    ::SendMessageA(h, EM_SETSEL, expected.size(), static_cast<LPARAM>(expected.size()));
    ::SendMessageA(h, WM_CHAR, 'z', 0);
    expected += 'z';
    ASSERT_TRUE(Text(h) == expected + Tail(line.size()));
    EXPECT_EQ(Caret(h), expected.size());
    // The caret stands where a scan of the whole line puts the end, and the window shows it.
    long long x = XOf(h, expected.size());
    HWND hScanned = MakeEdit(expected + Tail(expected.size()), false);
    EXPECT_EQ(x, XOf(hScanned, expected.size()));
    ::DestroyWindow(hScanned);
    LRESULT r = ::SendMessageA(h, EM_POSFROMCHAR, expected.size(), 0);
    RECT rc{};
    ::GetClientRect(h, &rc);
    EXPECT_GE(static_cast<short>(LOWORD(r)), 0);
    EXPECT_LT(static_cast<short>(LOWORD(r)), rc.right);
    ::DestroyWindow(h);
}

// A range of the text, read without the rest: clamped to the text, -1 for its end, past one word's reach.
TEST_F(LongLineEditControl, TextRangeReadsOnlyTheRangeAsked) {
    std::string text = std::string(70000, 'a') + "\r\nbc" + std::string(30, 'z');
    HWND h = MakeEdit(text, false);
    struct Case {
        LONG nFrom, nTo;
        std::string expected;
    } cases[] = {
        {0, 3, "aaa"},
        {69998, 70004, "aa\r\nbc"},
        {70002, -1, text.substr(70002)},
        {70030, 99999, text.substr(70030)}, // stops at the text's end
        {5, 5, ""},
        {9, 4, ""},
        {0, -1, text},
    };
    for (const Case& c : cases) {
        std::string buf(text.size() + 2, '#');
        TEXTRANGEA range{{c.nFrom, c.nTo}, buf.data()};
        auto n = static_cast<std::size_t>(::SendMessageA(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
        SCOPED_TRACE(std::to_string(c.nFrom) + " to " + std::to_string(c.nTo));
        ASSERT_EQ(n, c.expected.size());
        EXPECT_TRUE(buf.compare(0, n, c.expected) == 0);
        EXPECT_EQ(buf[n], '\0');
        EXPECT_EQ(buf[n + 1], '#'); // nothing written past the terminator
    }
    ::DestroyWindow(h);
}

// The horizontal range covers the widest line, also when a paste's widest line is not the one the caret
// ends on: as wide as the same text set anew gives.
TEST_F(LongLineEditControl, APastesWidestLineWidensTheTextWhereverItLies) {
    HWND h = MakeEdit("short\r\nlines\r\nonly", false);
    auto range = [h] {
        SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
        ::GetScrollInfo(h, SB_HORZ, &si);
        return si.nMax;
    };
    const int nNarrow = range();
    const std::string pasted = "x\r\n" + std::string(400, 'W') + "\r\ny";
    ::SendMessageA(h, EM_SETSEL, 5, 5);
    ::SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(pasted.c_str()));
    const int nPasted = range();
    HWND hFresh = MakeEdit(Text(h), false);
    SCROLLINFO si{sizeof si, SIF_RANGE, 0, 0, 0, 0, 0};
    ::GetScrollInfo(hFresh, SB_HORZ, &si);
    EXPECT_GT(nPasted, nNarrow);
    EXPECT_EQ(nPasted, si.nMax);
    ::DestroyWindow(hFresh);
    ::DestroyWindow(h);
}

} // namespace
