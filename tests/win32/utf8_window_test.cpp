// File windows holding UTF-8 files: the encoding found on load, every byte written back on save,
// words and the status bar's column in characters.
#include "edit/editctrl.h"
#include "edit/fileedit.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/clipboard_util.h"
#include "tests/win32/dialog_answerer.h"

#include <fstream>
#include <iterator>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

class Utf8WindowTest : public AppTest {
protected:
    CQxFileEdit* OpenFile(const std::string& path) {
        auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
        Pump();
        return pWnd;
    }
    static void SetCaret(CQxFileEdit* pWnd, std::int32_t nPos) { pWnd->m_edit.SetSel(nPos, nPos); }
    // Where Find from the top of the window selects find, as the dialog gives it (in the code page);
    // (-1, -1) when it finds nothing.
    static std::pair<std::int32_t, std::int32_t> FoundFromTheTop(CQxFileEdit* pWnd, CSearchState& state,
                                                                 const char* find, bool bMatchCase) {
        state.m_strFind = find;
        state.m_bMatchCase = bMatchCase;
        SetCaret(pWnd, 0);
        if (!pWnd->SearchFor(state, false, 0, 100)) return {-1, -1};
        std::int32_t s, e;
        pWnd->m_edit.GetSel(s, e);
        return {s, e};
    }
};

TEST_F(Utf8WindowTest, OpensInTheFilesEncodingAndSavesEveryByte) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        std::string bytes;
        TextEncoding encoding;
        std::string shown; // the control's text
    } cases[] = {
        {"accents.c", "// caf\xC3\xA9 \xE4\xB8\xAD\xF0\x9F\x98\x80\r\nint x;\r\n", ENCODING_UTF8, ""},
        {"marked.c", bom + "s = \"\xC3\xA9\";\r\n", ENCODING_UTF8_BOM, "s = \"\xC3\xA9\";\r\n"},
        // A marked file with bytes that are no UTF-8: shown as marks, written back untouched.
        {"broken.c", bom + "ok \xC3\xA9 bad \xE9\xC0\xAF \xE4\xB8\r\n", ENCODING_UTF8_BOM,
         "ok \xC3\xA9 bad \xE9\xC0\xAF \xE4\xB8\r\n"},
        {"latin1.c", "caf\xE9 \xC3\r\n", ENCODING_ANSI, ""},
        {"ascii.c", "plain\r\n", ENCODING_ANSI, ""},
        {"unix.c", "\xC3\xA9\n\xC3\xA8\n", ENCODING_UTF8, "\xC3\xA9\r\n\xC3\xA8\r\n"},
    };
    for (const Case& c : cases) {
        std::string path = MakeFile(c.name, c.bytes);
        CQxFileEdit* pWnd = OpenFile(path);
        ASSERT_NE(pWnd, nullptr) << c.name;
        EXPECT_EQ(pWnd->m_nEncoding, c.encoding) << c.name;
        EXPECT_EQ(pWnd->m_edit.SendMessage(EM_GETUTF8), IsUtf8Encoding(c.encoding) ? 1 : 0) << c.name;
        EXPECT_EQ(pWnd->m_edit.GetText(), c.shown.empty() ? c.bytes : c.shown) << c.name;
        // A change taken back leaves the same text, which the save must write exactly.
        SetCaret(pWnd, 0);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'x', 1);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, VK_BACK, 1);
        ASSERT_TRUE(pWnd->IsModified()) << c.name;
        ASSERT_TRUE(pWnd->Save(false)) << c.name;
        EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
        pWnd->MDIDestroy();
        Pump();
    }
}

TEST_F(Utf8WindowTest, ATypedCharacterIsSavedAsUtf8) {
    std::string path = MakeFile("typed.c", "na\xC3\xAFve\r\n");
    CQxFileEdit* pWnd = OpenFile(path);
    ASSERT_NE(pWnd, nullptr);
    SetCaret(pWnd, 2);
    ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 0xE9, 1);     // from a code-page keyboard message
    ::SendMessageA(pWnd->m_edit.m_hWnd, WM_UNICHAR, 0x3C9, 1); // omega, outside the code page
    ASSERT_TRUE(pWnd->Save(false));
    EXPECT_EQ(ReadBytes(path), "na\xC3\xA9\xCF\x89\xC3\xAFve\r\n");
}

TEST_F(Utf8WindowTest, DoubleClickSelectsAWordOfWholeCharacters) {
    // "x = café_ñ + señor;" : words run over letters beyond ASCII, and stop at signs.
    std::string path = MakeFile("words.c", "x = caf\xC3\xA9_\xC3\xB1 + se\xC3\xB1or\xC2\xBBz;\r\n");
    CQxFileEdit* pWnd = OpenFile(path);
    ASSERT_NE(pWnd, nullptr);
    struct Case {
        std::int32_t click, start, end;
    } cases[] = {{6, 4, 12}, {7, 4, 12}, {15, 15, 21}, {21, 21, 23}};
    for (const Case& c : cases) {
        SetCaret(pWnd, c.click);
        // The point matters too: the window takes a double-click left of the text for its line.
        LRESULT pt = pWnd->m_edit.SendMessage(EM_POSFROMCHAR, static_cast<WPARAM>(c.click));
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(LOWORD(pt) + 1, HIWORD(pt) + 1));
        std::int32_t s, e;
        pWnd->m_edit.GetSel(s, e);
        EXPECT_EQ(std::make_pair(s, e), std::make_pair(c.start, c.end)) << c.click;
    }
}

TEST_F(Utf8WindowTest, FindTakesTheCodePagePatternToUtf8AndFoldsItsLetters) {
    // One line: "Café CAFÉ Łódź ŁÓDŹ cafe"
    std::string path = MakeFile("find.c", "Caf\xC3\xA9 CAF\xC3\x89 \xC5\x81\xC3\xB3" "d\xC5\xBA \xC5\x81\xC3\x93" "D\xC5\xB9 cafe\r\n");
    CQxFileEdit* pWnd = OpenFile(path);
    ASSERT_NE(pWnd, nullptr);
    struct Case {
        const char* find; // as the dialog gives it: in the code page
        bool bMatchCase;
        std::int32_t start, end;  // -1: not found
    } cases[] = {
        {"caf\xE9", true, -1, -1},
        {"Caf\xE9", true, 0, 5},
        {"CAF\xC9", true, 6, 11},
        {"caf\xE9", false, 0, 5},
        {"caf\xC9 c", false, 0, 7},
        {"\xF3" "d", false, 14, 17},  // o acute in both cases, no L stroke in the code page
        {"cafe", false, 28, 32},
    };
    for (const Case& c : cases) {
        CSearchState state;
        EXPECT_EQ(FoundFromTheTop(pWnd, state, c.find, c.bMatchCase), std::make_pair(c.start, c.end)) << c.find;
        EXPECT_EQ(state.m_strFind, c.find) << "the dialog's text is the dialog's again";
    }
    // What the user is told names the text as typed.
    CSearchState state;
    state.m_strFind = "x\xE9z";
    CDialogAnswerer answer(IDOK);
    EXPECT_FALSE(pWnd->SearchFor(state, true));
    EXPECT_EQ(answer.Texts(), (std::vector<std::string>{"Cannot find 'x\xE9z'\nRestart from start?",
                                                        "Cannot find 'x\xE9z'"}));
}

TEST_F(Utf8WindowTest, FindTakesWholeCharactersForDotsAndSets) {
    // One line: "ab a€b aéb aééb"
    std::string path = MakeFile("dots.c", "ab a\xE2\x82\xAC"
                                          "b a\xC3\xA9"
                                          "b a\xC3\xA9\xC3\xA9"
                                          "b\r\n");
    CQxFileEdit* pWnd = OpenFile(path);
    ASSERT_NE(pWnd, nullptr);
    struct Case {
        const char* find; // as the dialog gives it: in the code page
        bool bMatchCase;
        std::int32_t start, end; // -1: not found
    } cases[] = {
        {"a.b", true, 3, 8},    // the euro sign, three bytes, is one character
        {"a..b", true, 14, 20}, // not the two bytes of the e acute
        {"a[\xE9]b", true, 9, 13},
        {"a[^\x80]b", true, 9, 13},      // e acute, the one character outside the set
        {"a[\xC0-\xDE]b", false, 9, 13}, // capitals, folded like the text
        {"[^ab ]+", true, 4, 7},
        {"a[^a]*b$", true, 14, 20},
    };
    for (const Case& c : cases) {
        CSearchState state;
        EXPECT_EQ(FoundFromTheTop(pWnd, state, c.find, c.bMatchCase), std::make_pair(c.start, c.end)) << c.find;
    }
}

TEST_F(Utf8WindowTest, ReplaceAllWritesTheReplacementInUtf8) {
    std::string path = MakeFile("replace.c", "caf\xC3\xA9 caf\xC3\xA9s\r\n");
    CQxFileEdit* pWnd = OpenFile(path);
    ASSERT_NE(pWnd, nullptr);
    CSearchState state;
    state.m_strFind = "f\xE9";      // as typed in the dialog, in the code page
    state.m_strReplace = "\xE8\\0"; // e grave, then the match itself
    pWnd->ReplaceAll(state);
    EXPECT_EQ(pWnd->m_edit.GetText(), "ca\xC3\xA8" "f\xC3\xA9 ca\xC3\xA8" "f\xC3\xA9s\r\n");
    EXPECT_EQ(state.m_strReplace, "\xE8\\0");
}

// \p puts the clipboard's characters in as Paste would: in UTF-8 whole, in the code page "?" where it has
// none (the system's code-page text would give a look-alike).
TEST_F(Utf8WindowTest, TheClipboardInAReplacementKeepsItsCharacters) {
    CClipboardCleaner cleaner;
    ASSERT_TRUE(PutUnicodeOnClipboard(L"\u03B1=\u0101"));
    const struct {
        const char* name;
        const char* bytes;
        const char* replaced;
    } cases[] = {
        {"clip-ansi.c", "x caf\xE9\r\n", "x ?=?\xE9\r\n"},
        {"clip-utf8.c", "x caf\xC3\xA9\r\n", "x \xCE\xB1=\xC4\x81\xC3\xA9\r\n"},
    };
    for (const auto& c : cases) {
        CQxFileEdit* pWnd = OpenFile(MakeFile(c.name, c.bytes));
        ASSERT_NE(pWnd, nullptr) << c.name;
        CSearchState state;
        state.m_strFind = "caf";
        state.m_strReplace = "\\p";
        pWnd->ReplaceAll(state);
        EXPECT_EQ(pWnd->m_edit.GetText(), c.replaced) << c.name;
        pWnd->MDIDestroy();
    }
}

TEST_F(Utf8WindowTest, ReopeningInTheOtherEncodingReadsTheSameBytesAgain) {
    const std::string bytes = "\xEF\xBB\xBF" "caf\xC3\xA9\r\n";
    std::string path = MakeFile("reopen.c", bytes);
    CQxFileEdit* pWnd = OpenFile(path);
    ASSERT_NE(pWnd, nullptr);
    ASSERT_EQ(pWnd->m_nEncoding, ENCODING_UTF8_BOM);
    Frame().RouteCommand(ID_FILE_REOPEN_ENCODING);
    EXPECT_EQ(pWnd->m_nEncoding, ENCODING_ANSI);
    EXPECT_EQ(pWnd->m_edit.GetText(), bytes); // the mark is text now, and saved as such
    EXPECT_EQ(pWnd->m_edit.SendMessage(EM_GETUTF8), 0);
    Frame().RouteCommand(ID_FILE_REOPEN_ENCODING);
    EXPECT_EQ(pWnd->m_nEncoding, ENCODING_UTF8_BOM);
    EXPECT_EQ(pWnd->m_edit.GetText(), "caf\xC3\xA9\r\n");

    // Unsaved changes are lost only when the user says so.
    ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'x', 1);
    {
        CDialogAnswerer answer(IDNO);
        Frame().RouteCommand(ID_FILE_REOPEN_ENCODING);
        EXPECT_EQ(answer.Texts().size(), 1u);
    }
    EXPECT_EQ(pWnd->m_nEncoding, ENCODING_UTF8_BOM);
    EXPECT_TRUE(pWnd->IsModified());
    ASSERT_TRUE(pWnd->Save(false));
    EXPECT_EQ(ReadBytes(path), "\xEF\xBB\xBFx" "caf\xC3\xA9\r\n");
}

TEST_F(Utf8WindowTest, PastingCharactersTheCodePageLacksWarnsOncePerWindow) {
    CClipboardCleaner cleaner;
    ASSERT_TRUE(PutUnicodeOnClipboard(L"\u03B1=\u0101"));
    CDialogAnswerer answer(IDOK);
    CQxFileEdit* pFirst = OpenFile(MakeFile("paste1.c", "caf\xE9\r\n"));
    ASSERT_NE(pFirst, nullptr);
    SetCaret(pFirst, 0);
    Frame().RouteCommand(ID_EDIT_PASTE);
    Frame().RouteCommand(ID_EDIT_PASTE);
    EXPECT_EQ(pFirst->m_edit.GetText(), "?=?" "?=?caf\xE9\r\n");
    const std::string warning = Frame().Format(IDS_PASTE_LOSES_CHARACTERS);
    EXPECT_EQ(answer.Texts(), std::vector<std::string>{warning});
    // Another window has not been told yet.
    CQxFileEdit* pSecond = OpenFile(MakeFile("paste2.c", "x\r\n"));
    ASSERT_NE(pSecond, nullptr);
    Frame().RouteCommand(ID_EDIT_PASTE);
    EXPECT_EQ(answer.Texts(), (std::vector<std::string>{warning, warning}));
}

TEST_F(Utf8WindowTest, CopyAppendKeepsTheClipboardsCharactersAndTheWindows) {
    // The clipboard holds a character of no code page; the selection is an e acute in either encoding.
    CClipboardCleaner cleaner;
    struct Case {
        const char* name;
        std::string bytes;
        std::int32_t nSelEnd;
    } cases[] = {
        {"append1.c", "caf\xE9\r\n", 4},
        {"append2.c", "caf\xC3\xA9\r\n", 5},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(PutUnicodeOnClipboard(L"\u03B1\u4E2D "));
        CQxFileEdit* pWnd = OpenFile(MakeFile(c.name, c.bytes));
        ASSERT_NE(pWnd, nullptr) << c.name;
        pWnd->m_edit.SetSel(0, c.nSelEnd);
        Frame().RouteCommand(ID_EDIT_COPY_APPEND);
        EXPECT_EQ(ClipboardUnicode(), L"\u03B1\u4E2D caf\u00E9") << c.name;
        // Older programs still find text in the code page, ending in its e acute.
        std::string ansi = ClipboardAnsi();
        EXPECT_EQ(ansi.substr(ansi.size() - 4), "caf\xE9") << c.name;
        pWnd->MDIDestroy();
        Pump();
    }
}

} // namespace
