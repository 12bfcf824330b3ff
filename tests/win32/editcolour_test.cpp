// Colouring in our edit control, in a real window: what a change recolours at once, the selection
// over coloured text, and the control without a language.
#include "edit/editctrl.h"
#include "tests/win32/edit_fixture.h"
#include "text/syntax.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int ID_EDIT = 78;
// Colours no scheme uses, so a pixel of one tells its class; as DIB pixels read them (0x00RRGGBB).
constexpr COLORREF CR_COMMENT = RGB(255, 0, 0), CR_TYPE = RGB(0, 0, 255);
constexpr DWORD PX_COMMENT = 0xFF0000, PX_TYPE = 0x0000FF;

class EditColouring : public EditControlTest {
protected:
    EditColouring() : EditControlTest(500, 400) {}
    void SetUp() override {
        EditControlTest::SetUp();
        if (HasFatalFailure()) return;
        m_hEdit = ::CreateWindowExA(0, EDIT_WINDOW_CLASS, "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL, 0, 0,
                                    480, 360, m_hParent, reinterpret_cast<HMENU>(ID_EDIT), ::GetModuleHandleA(nullptr),
                                    nullptr);
        ASSERT_TRUE(m_hEdit);
        ::SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), 0);
        ::SendMessageA(m_hEdit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
        m_settings.colours[SYN_COMMENT] = CR_COMMENT;
        m_settings.colours[SYN_TYPE] = CR_TYPE;
    }

    // Pixels of one colour in the rows [nFirstRow, nLastRow] and columns [x0, x1) of the client area.
    int Count(DWORD px, int nFirstRow, int nLastRow, int x0 = 0, int x1 = 10000) {
        RECT rc;
        ::GetClientRect(m_hEdit, &rc);
        std::vector<DWORD> pixels = ClientPixels(m_hEdit);
        int nLine = LineHeight(), n = 0;
        for (int y = nFirstRow * nLine; y < (nLastRow + 1) * nLine && y < rc.bottom; ++y)
            for (int x = std::max(0, x0); x < std::min<int>(x1, rc.right); ++x)
                n += (pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(rc.right) + static_cast<std::size_t>(x)] & 0xFFFFFF) == px;
        return n;
    }
    int LineHeight() {
        POINTL pt0{}, pt1{};
        LRESULT a = ::SendMessageA(m_hEdit, EM_POSFROMCHAR, 0, 0);
        LRESULT b = ::SendMessageA(m_hEdit, EM_POSFROMCHAR, static_cast<WPARAM>(::SendMessageA(m_hEdit, EM_LINEINDEX, 1, 0)), 0);
        pt0.y = HIWORD(a), pt1.y = HIWORD(b);
        return static_cast<int>(pt1.y - pt0.y);
    }
    // Paints what is pending, and whether that equals a repaint from scratch.
    bool ShowsWhatAFullRepaintShows() {
        ::UpdateWindow(m_hEdit);
        std::vector<DWORD> shown = ClientPixels(m_hEdit);
        ::InvalidateRect(m_hEdit, nullptr, TRUE);
        ::UpdateWindow(m_hEdit);
        return ClientPixels(m_hEdit) == shown;
    }
    void Type(const char* psz) {
        for (; *psz; ++psz) ::SendMessageA(m_hEdit, WM_CHAR, static_cast<unsigned char>(*psz), 0);
    }

    HWND m_hEdit = nullptr;
    CSyntaxSettings m_settings;
};

TEST_F(EditColouring, ACommentOpenedAtTheTopOfALongFileRecoloursEveryVisibleLineAtOnce) {
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "int v" + std::to_string(i) + " = 1;\r\n";
    ::SetWindowTextA(m_hEdit, text.c_str());
    SetEditColouring(m_hEdit, LANG_C, m_settings);
    ASSERT_TRUE(ShowsWhatAFullRepaintShows());
    EXPECT_GT(Count(PX_TYPE, 10, 15), 0);
    EXPECT_EQ(Count(PX_COMMENT, 0, 15), 0);

    ::SendMessageA(m_hEdit, EM_SETSEL, 0, 0);
    Type("/");
    EXPECT_TRUE(ShowsWhatAFullRepaintShows()) << "after '/'";
    Type("*");
    EXPECT_TRUE(ShowsWhatAFullRepaintShows()) << "after '/*'";
    EXPECT_EQ(Count(PX_TYPE, 0, 15), 0);
    EXPECT_GT(Count(PX_COMMENT, 10, 15), 0);

    // Closing it again, lower down, gives the lines after the closer their colours back.
    ::SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(::SendMessageA(m_hEdit, EM_LINEINDEX, 5, 0)),
                   static_cast<LPARAM>(::SendMessageA(m_hEdit, EM_LINEINDEX, 5, 0)));
    Type("*/");
    EXPECT_TRUE(ShowsWhatAFullRepaintShows()) << "after '*/'";
    EXPECT_GT(Count(PX_COMMENT, 0, 4), 0);
    EXPECT_GT(Count(PX_TYPE, 6, 15), 0);
    EXPECT_EQ(Count(PX_COMMENT, 6, 15), 0);

    // The same at the end of the file, where reaching the lines takes the checkpoints.
    ::SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(-1), static_cast<LPARAM>(-1));
    ::SendMessageA(m_hEdit, EM_SCROLLCARET, 0, 0);
    ASSERT_TRUE(ShowsWhatAFullRepaintShows());
    Type("x /* y");
    EXPECT_TRUE(ShowsWhatAFullRepaintShows()) << "typing at the end";
    ::SendMessageA(m_hEdit, EM_UNDO, 0, 0);
    EXPECT_TRUE(ShowsWhatAFullRepaintShows()) << "after undo";
}

TEST_F(EditColouring, TheSelectionIsDrawnInTheSelectionColoursOverColouredText) {
    ::SetWindowTextA(m_hEdit, "int a; /* comment here */ int b;\r\nint c;");
    SetEditColouring(m_hEdit, LANG_C, m_settings);
    ::SendMessageA(m_hEdit, EM_SETSEL, 0, 20); // the first int and most of the comment
    ::UpdateWindow(m_hEdit);
    LRESULT end = ::SendMessageA(m_hEdit, EM_POSFROMCHAR, 19, 0);
    int xSelEnd = static_cast<short>(LOWORD(end));
    EXPECT_EQ(Count(PX_COMMENT, 0, 0, 0, xSelEnd), 0);
    EXPECT_EQ(Count(PX_TYPE, 0, 0, 0, xSelEnd), 0);
    COLORREF hi = ::GetSysColor(COLOR_HIGHLIGHT);
    DWORD pxHi = static_cast<DWORD>(GetRValue(hi)) << 16 | static_cast<DWORD>(GetGValue(hi)) << 8 | GetBValue(hi);
    EXPECT_GT(Count(pxHi, 0, 0, 0, xSelEnd), 0);
    EXPECT_GT(Count(PX_COMMENT, 0, 0, xSelEnd + 10), 0); // the rest of the comment keeps its colour
    EXPECT_GT(Count(PX_TYPE, 1, 1), 0);
}

TEST_F(EditColouring, WithoutALanguageOrWhenColouringIsOffTextKeepsOneColour) {
    ::SetWindowTextA(m_hEdit, "int a; /* comment */");
    SetEditColouring(m_hEdit, LANG_NONE, m_settings);
    ::UpdateWindow(m_hEdit);
    EXPECT_EQ(Count(PX_COMMENT, 0, 0) + Count(PX_TYPE, 0, 0), 0);
    SetEditColouring(m_hEdit, LANG_C, m_settings);
    ::UpdateWindow(m_hEdit);
    EXPECT_GT(Count(PX_COMMENT, 0, 0), 0);
    ::EnableWindow(m_hEdit, FALSE); // a disabled control is grey, as the system's
    ::UpdateWindow(m_hEdit);
    EXPECT_EQ(Count(PX_COMMENT, 0, 0) + Count(PX_TYPE, 0, 0), 0);
}

} // namespace
