// Our edit control holding UTF-8 text: drawn as the characters it encodes, the caret stepping over
// whole characters, typed characters outside the code page, and the clipboard in Unicode.
#include "edit/editctrl.h"
#include "framework/clipboard.h"
#include "framework/handles.h"
#include "tests/win32/clipboard_util.h"
#include "tests/win32/edit_fixture.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Empties the clipboard when the test ends, so no other test pastes what this one copied.
class CClipboardEmptier {
public:
    CClipboardEmptier() = default;
    ~CClipboardEmptier() {
        CClipboard clip(nullptr);
        if (clip) ::EmptyClipboard();
    }
    CClipboardEmptier(const CClipboardEmptier&) = delete;
    CClipboardEmptier& operator=(const CClipboardEmptier&) = delete;
};

class Utf8EditControl : public EditControlTest {
protected:
    HWND MakeEdit(const std::string& text, bool bUtf8, int x = 0) {
        HWND h = ::CreateWindowExA(0, EDIT_WINDOW_CLASS, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL, x, 0,
                                   180, 100, m_hParent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_VAR_FONT)), TRUE);
        ::SendMessageA(h, EM_SETUTF8, bUtf8, 0);
        ::SetWindowTextA(h, text.c_str());
        return h;
    }
    static std::string Text(HWND h) { return ControlText(h); }
    static DWORD Caret(HWND h) { return SelectionEnd(h); }
};

TEST_F(Utf8EditControl, ShowsTheCharactersTheCodePageShowsForTheSameText) {
    // Latin-1 letters exist in both encodings: UTF-8 bytes must look like the code page's bytes,
    // positions and selection included.
    HWND hUtf8 = MakeEdit("caf\xC3\xA9 na\xC3\xAFve \xC3\x85sa\r\n\xC3\x9F\tx", true);
    HWND hAnsi = MakeEdit("caf\xE9 na\xEFve \xC5sa\r\n\xDF\tx", false, 190);
    ::SendMessageA(hUtf8, EM_SETSEL, 3, 8); // "é na" in bytes
    ::SendMessageA(hAnsi, EM_SETSEL, 3, 7);
    ::UpdateWindow(hUtf8);
    ::UpdateWindow(hAnsi);
    EXPECT_EQ(ClientPixels(hUtf8), ClientPixels(hAnsi));
    struct Pair {
        WPARAM utf8, ansi;
    } pairs[] = {{5, 4}, {11, 9}, {19, 16}, {22, 18}, {23, 19}};
    for (const Pair& p : pairs)
        EXPECT_EQ(::SendMessageA(hUtf8, EM_POSFROMCHAR, p.utf8, 0), ::SendMessageA(hAnsi, EM_POSFROMCHAR, p.ansi, 0))
            << p.utf8;
    // A click lands on a character's edge, never inside its bytes.
    LRESULT pos = ::SendMessageA(hAnsi, EM_POSFROMCHAR, 4, 0);
    LRESULT hit = ::SendMessageA(hUtf8, EM_CHARFROMPOS, 0, MAKELPARAM(LOWORD(pos) + 1, HIWORD(pos) + 1));
    EXPECT_EQ(LOWORD(hit), 5);
}

TEST_F(Utf8EditControl, AnIllFormedByteShowsAsOneMark) {
    // Each bad byte is a character of its own: as wide as a replacement mark drawn wide.
    HWND hBad = MakeEdit("a\xE9\xC0z", true);
    HWND hMarks = MakeEdit("a\xEF\xBF\xBD\xEF\xBF\xBDz", true, 190);
    ::UpdateWindow(hBad);
    ::UpdateWindow(hMarks);
    EXPECT_EQ(ClientPixels(hBad), ClientPixels(hMarks));
    EXPECT_EQ(::SendMessageA(hBad, EM_POSFROMCHAR, 3, 0), ::SendMessageA(hMarks, EM_POSFROMCHAR, 7, 0));
    EXPECT_EQ(Text(hBad), "a\xE9\xC0z"); // shown as marks, kept as they were
}

TEST_F(Utf8EditControl, TheCaretMovesAndDeletesWholeCharacters) {
    // a, e acute, CJK, emoji, an ill-formed byte, b
    const std::string text = "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\xFF" "b";
    HWND h = MakeEdit(text, true);
    ::SetFocus(h);
    std::vector<DWORD> right, left;
    for (int i = 0; i < 6; ++i) {
        ::SendMessageA(h, WM_KEYDOWN, VK_RIGHT, 0);
        right.push_back(Caret(h));
    }
    for (int i = 0; i < 6; ++i) {
        ::SendMessageA(h, WM_KEYDOWN, VK_LEFT, 0);
        left.push_back(Caret(h));
    }
    EXPECT_EQ(right, (std::vector<DWORD>{1, 3, 6, 10, 11, 12}));
    EXPECT_EQ(left, (std::vector<DWORD>{11, 10, 6, 3, 1, 0}));

    ::SendMessageA(h, EM_SETSEL, 10, 10);
    ::SendMessageA(h, WM_CHAR, VK_BACK, 1); // the emoji
    EXPECT_EQ(Text(h), "a\xC3\xA9\xE4\xB8\xAD\xFF" "b");
    ::SendMessageA(h, EM_SETSEL, 1, 1);
    ::SendMessageA(h, WM_KEYDOWN, VK_DELETE, 0); // e acute
    EXPECT_EQ(Text(h), "a\xE4\xB8\xAD\xFF" "b");
    ::SendMessageA(h, WM_KEYDOWN, VK_DELETE, 0); // the CJK character
    ::SendMessageA(h, WM_KEYDOWN, VK_DELETE, 0); // the bad byte alone
    EXPECT_EQ(Text(h), "ab");

    // A code-page control still steps byte by byte over the same bytes.
    HWND hAnsi = MakeEdit(text, false, 190);
    ::SendMessageA(hAnsi, EM_SETSEL, 0, 0);
    ::SendMessageA(hAnsi, WM_KEYDOWN, VK_RIGHT, 0);
    ::SendMessageA(hAnsi, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(Caret(hAnsi), 2u);
}

TEST_F(Utf8EditControl, TypedCharactersGoInAsTheirUtf8Bytes) {
    HWND h = MakeEdit("", true);
    HWND hAnsi = MakeEdit("", false, 190);
    for (HWND hEdit : {h, hAnsi}) {
        ::SendMessageA(hEdit, WM_CHAR, 0xE9, 1); // e acute from a code-page keyboard message
        // A key whose character lies outside the code page: the system queues it wide after the key.
        ::PostMessageW(hEdit, WM_CHAR, 0x3C9, 1); // omega
        ::SendMessageA(hEdit, WM_KEYDOWN, 'W', 1);
        ::PostMessageW(hEdit, WM_CHAR, 0xD83D, 1); // an emoji as two UTF-16 units
        ::PostMessageW(hEdit, WM_CHAR, 0xDE00, 1);
        ::SendMessageA(hEdit, WM_KEYDOWN, 'E', 1);
        MSG msg;
        while (::PeekMessageA(&msg, hEdit, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
        ::SendMessageA(hEdit, WM_UNICHAR, 0x4E2D, 1);
    }
    EXPECT_EQ(Text(h), "\xC3\xA9\xCF\x89\xF0\x9F\x98\x80\xE4\xB8\xAD");
    // The code page lacks omega, the emoji and the CJK character: what it has, and marks for the rest.
    std::string ansi = Text(hAnsi);
    ASSERT_FALSE(ansi.empty());
    EXPECT_EQ(ansi[0], '\xE9');
    EXPECT_EQ(ansi.find_first_not_of("?", 1), std::string::npos) << ansi;
}

TEST_F(Utf8EditControl, CopyAndPasteGoThroughUnicodeText) {
    CClipboardEmptier emptier;
    HWND h = MakeEdit("x \xC3\xA9\xCF\x89\xE4\xB8\xAD y", true);
    ::SendMessageA(h, EM_SETSEL, 2, 9);
    ::SendMessageA(h, WM_COPY, 0, 0);
    {
        CClipboard clip(nullptr);
        ASSERT_TRUE(clip);
        CGlobalLock<const wchar_t> wide(::GetClipboardData(CF_UNICODETEXT));
        ASSERT_TRUE(wide);
        EXPECT_EQ(std::wstring(wide.Get()), L"\u00E9\u03C9\u4E2D");
        CGlobalLock<const char> ansi(::GetClipboardData(CF_TEXT));
        ASSERT_TRUE(ansi);
        EXPECT_EQ(ansi.Get()[0], '\xE9'); // older programs get the code page's e acute
    }
    // Unicode text another program put there comes in as UTF-8.
    {
        CClipboard clip(m_hParent);
        ASSERT_TRUE(clip);
        ::EmptyClipboard();
        const wchar_t text[] = L"\u00FC\u0416\U0001F600";
        CGlobalHandle hMem(::GlobalAlloc(GMEM_MOVEABLE, sizeof text));
        ASSERT_TRUE(hMem);
        {
            CGlobalLock<wchar_t> lock(hMem);
            std::copy_n(text, sizeof text / sizeof text[0], lock.Get());
        }
        if (::SetClipboardData(CF_UNICODETEXT, hMem)) hMem.Detach();
    }
    ::SendMessageA(h, EM_SETSEL, 0, 1);
    ::SendMessageA(h, WM_PASTE, 0, 0);
    EXPECT_EQ(Text(h), "\xC3\xBC\xD0\x96\xF0\x9F\x98\x80 \xC3\xA9\xCF\x89\xE4\xB8\xAD y");
    HWND hAnsi = MakeEdit("", false, 190);
    ::SendMessageA(hAnsi, WM_PASTE, 0, 0);
    std::string ansi = Text(hAnsi);
    ASSERT_FALSE(ansi.empty());
    EXPECT_EQ(ansi[0], '\xFC'); // u umlaut is in the code page
}

// Counts the notifications that a paste put "?" into code-page text, seen by the parent it stands in.
class CPasteLossCounter {
public:
    explicit CPasteLossCounter(HWND hParent)
        : m_hParent(hParent), m_pOld(::SetWindowLongPtrA(hParent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc))) {
        s_pThis = this;
    }
    ~CPasteLossCounter() {
        ::SetWindowLongPtrA(m_hParent, GWLP_WNDPROC, m_pOld);
        s_pThis = nullptr;
    }
    CPasteLossCounter(const CPasteLossCounter&) = delete;
    CPasteLossCounter& operator=(const CPasteLossCounter&) = delete;
    int m_nCount = 0;

private:
    static LRESULT CALLBACK Proc(HWND h, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        if (nMsg == WM_COMMAND && HIWORD(wParam) == EN_QX_PASTELOSS) ++s_pThis->m_nCount;
        return ::CallWindowProcA(reinterpret_cast<WNDPROC>(s_pThis->m_pOld), h, nMsg, wParam, lParam);
    }
    static inline CPasteLossCounter* s_pThis = nullptr;
    HWND m_hParent;
    LONG_PTR m_pOld;
};

TEST_F(Utf8EditControl, PasteIntoCodePageTextPutsAMarkWhereTheCodePageHasNoCharacter) {
    // The system's own CF_TEXT puts look-alikes for such characters (A for A with macron, a for
    // alpha), which would change the text silently.
    CClipboardCleaner cleaner;
    CPasteLossCounter counter(m_hParent);
    struct Case {
        const char* name;
        std::wstring clip; // empty: no text on the clipboard
        std::string text;  // the control's text after pasting over "[sel]" in "<[sel]>"
        int nLossNotes;
    } cases[] = {
        {"in the code page", L"caf\u00E9 \u20AC \u0152", "<caf\xE9 \x80 \x8C>", 0},
        {"look-alikes refused", L"\u0100\u03B1\u2260\u4E2Dx", "<????x>", 1},
        {"nothing to paste", L"", "<[sel]>", 0},
    };
    for (const Case& c : cases) {
        HWND h = MakeEdit("<[sel]>", false);
        ASSERT_TRUE(PutUnicodeOnClipboard(c.clip)) << c.name;
        counter.m_nCount = 0;
        ::SendMessageA(h, EM_SETSEL, 1, 6);
        ::SendMessageA(h, WM_PASTE, 0, 0);
        EXPECT_EQ(Text(h), c.text) << c.name;
        EXPECT_EQ(counter.m_nCount, c.nLossNotes) << c.name;
        ::DestroyWindow(h);
    }
}

} // namespace
