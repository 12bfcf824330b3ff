// The edit window around our own edit control, in real windows: typing rules, keys, mouse, modes,
// saving and the file check.
#include "app/docfactory.h"
#include "core/messages.h"
#include "edit/editctrl.h"
#include "edit/fileedit.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "text/editlogic.h"
#include "ui/fileio.h"

namespace {

// Each Open makes a fresh untitled document window and points m_pWnd and m_hEdit at its edit
// control. The helpers below send messages straight to that control, so each has been handled by
// the time the next line checks the result.
class EditWindowTest : public AppTest {
protected:
    CQxFileEdit* m_pWnd = nullptr;
    HWND m_hEdit = nullptr;

    void Open(const std::string& text, unsigned nExtraFlags = 0) {
        m_pWnd = dynamic_cast<CQxFileEdit*>(Frame().Documents().NewUntitled());
        ASSERT_NE(m_pWnd, nullptr);
        const unsigned modes = CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT | CHILD_OVERTYPE | CHILD_READ_ONLY;
        // Clears the four mode bits and then sets only nExtraFlags, so each case starts from the
        // modes it names; with nExtraFlags 0 all four are off, whatever the new window started
        // with.
        m_pWnd->m_nFlags = (m_pWnd->m_nFlags & ~modes) | nExtraFlags;
        m_hEdit = m_pWnd->m_edit.m_hWnd;
        ::SetWindowTextA(m_hEdit, text.c_str());
        // Lets messages queued by creating the window and setting its text be handled before the
        // test acts on it.
        Pump();
    }
    // Equal start and end make an empty selection, which puts the caret at pos.
    void Caret(long pos) { ::SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(pos), pos); }
    void Select(long s, long e) { ::SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(s), e); }
    void Type(const std::string& keys) {
        // The cast through unsigned char keeps bytes above 127 from sign-extending into a huge
        // WPARAM; lParam 1 is a repeat count of one.
        for (char c : keys) ::SendMessageA(m_hEdit, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
    void Key(WPARAM vk) { ::SendMessageA(m_hEdit, WM_KEYDOWN, vk, 1); }
    std::string Text() { return m_pWnd->m_edit.GetText(); }
    long CaretPos() {
        DWORD s = 0, e = 0;
        ::SendMessageA(m_hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        // The selection's end, which is the caret after the empty selections these tests make.
        return static_cast<long>(e);
    }
    std::pair<long, long> Selection() {
        DWORD s = 0, e = 0;
        ::SendMessageA(m_hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        return {static_cast<long>(s), static_cast<long>(e)};
    }
};

TEST_F(EditWindowTest, EnterKeepsAndDeepensTheIndentation) {
    TheApp().m_settings.m_nTabSize = 8;
    TheApp().m_settings.m_nShiftWidth = 4;
    Open("\tif (x) {", CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT);
    // Offset 9 is the end of "\tif (x) {"; the new line keeps the tab and gains four spaces, one
    // shift width, for the opening brace.
    Caret(9);
    Type("\r");
    EXPECT_EQ(Text(), "\tif (x) {\r\n\t    ");

    Open("x =    y", CHILD_MAINTAIN_INDENT);
    // Offset 3 is right after "=", before the four blanks that Enter drops.
    Caret(3);
    Type("\r");
    EXPECT_EQ(Text(), "x =\r\ny"); // the blanks after the caret go with the line break

    Open("  a", 0); // without Maintain Indentation the control's own Enter
    Caret(3);
    Type("\r");
    EXPECT_EQ(Text(), "  a\r\n");
}

TEST_F(EditWindowTest, HomeCyclesBetweenTextAndLineStart) {
    Open("    text");
    // Offset 7 is inside "text"; Home goes first to offset 4, its first non-blank, then to 0, then
    // back to 4.
    Caret(7);
    Key(VK_HOME);
    EXPECT_EQ(CaretPos(), 4);
    Key(VK_HOME);
    EXPECT_EQ(CaretPos(), 0);
    Key(VK_HOME);
    EXPECT_EQ(CaretPos(), 4);
}

TEST_F(EditWindowTest, OvertypeReplacesButInsertsAtALineEnd) {
    Open("ab\r\ncd", CHILD_OVERTYPE);
    Caret(0);
    Type("X");
    EXPECT_EQ(Text(), "Xb\r\ncd");
    // Offset 2 is just before "\r\n", so the Y is inserted rather than replacing the line break.
    Caret(2);
    Type("Y");
    EXPECT_EQ(Text(), "XbY\r\ncd");
}

TEST_F(EditWindowTest, DoubleClickSelectsAnIdentifier) {
    TheApp().m_settings.m_lFlags &= ~FLAG_SPACE_DELIMITS_WORDS;
    Open("my_var2+1");
    LRESULT pt = ::SendMessageA(m_hEdit, EM_POSFROMCHAR, 3, 0);
    // Two pixels into the character at offset 3. With spaces not the only word delimiters, "_" and
    // the digit count as part of the word, and "+" ends it, giving 0 to 7.
    LPARAM at = MAKELPARAM(LOWORD(pt) + 2, HIWORD(pt) + 2);
    ::SendMessageA(m_hEdit, WM_LBUTTONDOWN, MK_LBUTTON, at);
    ::SendMessageA(m_hEdit, WM_LBUTTONUP, 0, at);
    ::SendMessageA(m_hEdit, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    ::SendMessageA(m_hEdit, WM_LBUTTONUP, 0, at);
    EXPECT_EQ(Selection(), (std::pair<long, long>{0, 7}));
}

TEST_F(EditWindowTest, TabShiftsABlockAndReplacesWithinALine) {
    TheApp().m_settings.m_nTabSize = 8;
    TheApp().m_settings.m_nShiftWidth = 4;
    Open("a\r\nb\r\nc\r\nd");
    // Offsets 0 to 7 cover "a\r\nb\r\nc"; each of the three lines gains four spaces, the shift
    // width.
    Select(0, 7); // lines a, b and c
    Type("\t");
    EXPECT_EQ(Text(), "    a\r\n    b\r\n    c\r\nd");
    ::SendMessageA(m_hEdit, EM_UNDO, 0, 0); // one Undo takes back all three lines
    EXPECT_EQ(Text(), "a\r\nb\r\nc\r\nd");

    Open("abcdef");
    Select(1, 3);
    Type("\t");
    EXPECT_EQ(Text(), "a\tdef");
}

TEST_F(EditWindowTest, ReadOnlyRefusesTyping) {
    Open("text");
    // Makes this the active child, so the routed command reaches it and not another window.
    m_pWnd->MDIActivate();
    Caret(2);
    // The menu command, as the user gives it, reaches the active window and switches its mode.
    ASSERT_TRUE(Frame().RouteCommand(ID_OPT_READ_ONLY));
    ASSERT_TRUE(m_pWnd->m_nFlags & CHILD_READ_ONLY);
    // Typing, Delete and Backspace at offset 2 are all refused while read-only; after switching
    // back, the x lands at offset 2, giving "texxt".
    Type("x");
    Key(VK_DELETE);
    Type("\b");
    EXPECT_EQ(Text(), "text");
    EXPECT_FALSE(m_pWnd->IsModified());

    ASSERT_TRUE(Frame().RouteCommand(ID_OPT_READ_ONLY)); // and back: typing works again
    Type("x");
    EXPECT_EQ(Text(), "texxt");
}

TEST_F(EditWindowTest, GotoPositionClampsToTheText) {
    Open("one\r\ntwo\r\nthree");
    ::SendMessageA(m_pWnd->m_hWnd, UM_GOTOPOS, 2, 2);
    EXPECT_EQ(CaretPos(), 6);
    ::SendMessageA(m_pWnd->m_hWnd, UM_GOTOPOS, 50, 2); // a column past the end stops there
    // Offset 8 is the end of "two" (5 plus 3).
    EXPECT_EQ(CaretPos(), 8);
    ::SendMessageA(m_pWnd->m_hWnd, UM_GOTOPOS, 1, 1000); // a line past the end: the last line
    // Offset 10 is the start of "three", column 1 of the last line; m_nPrevPos keeps 8, where the
    // caret was before this jump.
    EXPECT_EQ(CaretPos(), 10);
    EXPECT_EQ(m_pWnd->m_edit.m_nPrevPos, 8);
}

TEST_F(EditWindowTest, ModesAndUntitledNames) {
    Open("x");
    std::string first = m_pWnd->GetTitle();
    ASSERT_EQ(first.rfind("File", 0), 0u);
    CQxChild* pNext = Frame().Documents().NewUntitled();
    // substr(4) takes the digits after "File"; the next untitled window takes the following
    // number.
    EXPECT_EQ(pNext->GetTitle(), "File" + std::to_string(std::stoi(first.substr(4)) + 1));
    m_pWnd->MDIActivate();
    Pump();
    m_pWnd->m_nFlags &= ~(CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT);
    Frame().RouteCommand(ID_OPT_BLOCK_INDENT); // block indent brings maintain indentation along
    EXPECT_EQ(m_pWnd->m_nFlags & (CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT),
              static_cast<unsigned>(CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT));
    Frame().RouteCommand(ID_OPT_MAINTAIN_INDENT); // and goes when it is turned off
    EXPECT_EQ(m_pWnd->m_nFlags & (CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT), 0u);
    Type("y");
    EXPECT_TRUE(m_pWnd->IsModified());
    Frame().RouteCommand(ID_OPT_MARK_CLEAN);
    EXPECT_FALSE(m_pWnd->IsModified());
}

TEST_F(EditWindowTest, SavingKeepsTheFormatAndNeverTheWrongFile) {
    std::string path = MakeFile("unix.c", "a\nb\n");
    // The file has bare LF line ends; the control holds CRLF, and m_nLineEnds records the file's
    // own kind so that Save writes LF back.
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
    ASSERT_NE(pWnd, nullptr);
    EXPECT_EQ(pWnd->m_nLineEnds, LINEEND_UNIX);
    EXPECT_EQ(pWnd->m_edit.GetText(), "a\r\nb\r\n");
    // Compared after the unmodified Save to show that nothing was written.
    unsigned long long before = GetFileTime(path);
    ASSERT_EQ(Frame().GetActiveChild(), pWnd);
    {
        // Not modified: Save is greyed, but its key still reaches it, and it only alerts.
        CDialogAnswerer none(IDOK);
        // Scoped so the answerer's thread is joined before the timestamp is checked. No recorded
        // text means no message box appeared, only the alert.
        unsigned nAlerts = Frame().m_nAlertCount;
        EXPECT_TRUE(Frame().RouteCommand(ID_FILE_SAVE));
        EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1);
        EXPECT_TRUE(none.Texts().empty());
    }
    EXPECT_EQ(GetFileTime(path), before);
    ::SendMessageA(pWnd->m_edit.m_hWnd, EM_SETSEL, 0, 0);
    ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'x', 1);
    ASSERT_TRUE(pWnd->IsModified());
    EXPECT_TRUE(Frame().RouteCommand(ID_FILE_SAVE));
    EXPECT_FALSE(pWnd->IsModified());
    std::ifstream f(path, std::ios::binary);
    std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(data, "xa\nb\n");
}

TEST_F(EditWindowTest, FileCheckAsksAgainAfterNo) {
    TheApp().m_settings.m_lFlags |= FLAG_REPORT_MODIFIED;
    std::string path = MakeFile("changed.c", "old\r\n");
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
    ASSERT_NE(pWnd, nullptr);
    pWnd->m_fileTime -= 10000000; // the file on disk is now a second newer than when it was read
    {
        CDialogAnswerer answer(IDNO);
        // Each check asks again after No, so two questions are recorded.
        pWnd->SendMessage(UM_CHECKFILE);
        pWnd->SendMessage(UM_CHECKFILE);
        EXPECT_EQ(answer.Texts().size(), 2u);
    }
    std::ofstream(path, std::ios::binary) << "new\r\n";
    // A time of 1 is older than the rewritten file, so the next check asks; Yes reloads "new\r\n".
    pWnd->m_fileTime = 1;
    CDialogAnswerer answer(IDYES);
    pWnd->SendMessage(UM_CHECKFILE);
    EXPECT_EQ(pWnd->m_edit.GetText(), "new\r\n");
    pWnd->SendMessage(UM_CHECKFILE); // the reload recorded the new time: no more questions
    EXPECT_EQ(answer.Texts().size(), 1u);
}

} // namespace

namespace {

TEST_F(EditWindowTest, ContextHelpOpensAnIncludedFile) {
    // Clears FLAG_NO_PROJECT before the help command runs on the include line.
    TheApp().m_settings.m_lFlags &= ~FLAG_NO_PROJECT;
    std::string inc = MakeFile("inc.h", "int x;\r\n");
    std::string main = MakeFile("main.c", "#include \"inc.h\"\r\nint y;\r\n");
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(main)));
    ASSERT_NE(pWnd, nullptr);
    // Offset 3 is inside the #include line; help at the caret opens inc.h as a window of its own.
    pWnd->m_edit.SendMessage(EM_SETSEL, 3, 3);
    Frame().RouteCommand(ID_HELP_AT_CARET);
    EXPECT_NE(FindFileWindow(Frame(), inc), nullptr);
}

} // namespace

namespace {

TEST_F(EditWindowTest, MinimisedTitleSplitsDirectoryAndName) {
    std::string path = MakeFile("icon.c");
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
    ASSERT_NE(pWnd, nullptr);
    ::ShowWindow(pWnd->m_hWnd, SW_MINIMIZE);
    Pump();
    std::string shown = pWnd->WindowText();
    std::size_t slash = path.find_last_of('\\');
    // Minimised, the last backslash of the path is shown as a space between directory and name.
    EXPECT_EQ(shown, path.substr(0, slash) + " " + path.substr(slash + 1));
    EXPECT_EQ(pWnd->GetTitle(), path); // the path itself is untouched
    EXPECT_EQ(FindFileWindow(Frame(), path), pWnd);
    ::ShowWindow(pWnd->m_hWnd, SW_RESTORE);
    Pump();
    EXPECT_EQ(pWnd->WindowText(), path);
}

} // namespace

namespace {

// Home, Enter, overtype and a double-click answer as the whole-line rules do on lines around the 65,535
// bytes one EM_GETLINE carries and on a line of ten million bytes.
TEST_F(EditWindowTest, TypingRulesOnLongLines) {
    TheApp().m_settings.m_nTabSize = 8;
    TheApp().m_settings.m_nShiftWidth = 4;
    TheApp().m_settings.m_lFlags &= ~FLAG_SPACE_DELIMITS_WORDS;
    // Lengths one below, at and one above the 65,535 bytes of one EM_GETLINE, and one far past it.
    for (std::size_t nLength : {std::size_t{65534}, std::size_t{65535}, std::size_t{65536}, std::size_t{10'000'000}}) {
        SCOPED_TRACE("line of " + std::to_string(nLength) + " bytes");
        std::string line = "\t  ";
        for (unsigned i = 0; line.size() < nLength - 3; ++i) line += i % 7 ? "word_" + std::to_string(i) + " + " : "(x) ";
        // The filler can overshoot; resize cuts it to nLength - 3 so that adding "  {" makes the
        // line exactly nLength bytes long and ending in a brace.
        line.resize(nLength - 3);
        line += "  {";
        const std::string head = "first\r\n";
        // start is 7, the length of "first\r\n"; end is the offset right after the long line's
        // brace.
        const auto start = static_cast<long>(head.size()), end = start + static_cast<long>(nLength);
        const std::string text = head + line + "\r\nlast";

        Open(text, CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT);
        Caret(end);
        // Offset 3 is where the leading "\t  " ends.
        for (std::size_t expected : {HomeTarget(line, nLength), std::size_t{0}, std::size_t{3}}) {
            Key(VK_HOME);
            EXPECT_EQ(CaretPos(), start + static_cast<long>(expected));
        }
        Caret(end);
        Type("\r");
        const std::string indent = BuildIndent(EnterIndent(line, nLength, true, 8, 4), 8);
        // "\t  " reaches column 10; block indent adds the shift width 4 to reach 14, built as one
        // tab (8) and six spaces.
        EXPECT_EQ(indent, "\t      ");
        // The range spans 7 + indent bytes: " {", the new CRLF, the indent, the old CRLF and "l",
        // showing that Enter inserted only a line break and the indent.
        EXPECT_EQ(m_pWnd->m_edit.GetTextRange(end - 2, end + 5 + static_cast<long>(indent.size())),
                  " {\r\n" + indent + "\r\nl");
        EXPECT_EQ(CaretPos(), end + 2 + static_cast<long>(indent.size()));

        Open(text, CHILD_OVERTYPE);
        const long middle = start + static_cast<long>(nLength / 2);
        Caret(middle);
        Type("#");
        std::string after = Text();
        // Overtype in the middle replaces one byte: the size is the same, the byte at middle is
        // '#', and everything before it is unchanged.
        EXPECT_EQ(after.size(), text.size());
        EXPECT_EQ(after[static_cast<std::size_t>(middle)], '#');
        EXPECT_EQ(after.compare(0, static_cast<std::size_t>(middle), text, 0, static_cast<std::size_t>(middle)), 0);

        // A word in the middle of the line, as far from its start as the line is long.
        Open(text);
        // Two bytes into a "word_" past the middle of the line, so the double-click lands inside
        // that word.
        std::size_t p = line.find("word_", nLength / 2) + 2;
        Caret(start + static_cast<long>(p));
        ::SendMessageA(m_hEdit, EM_SCROLLCARET, 0, 0);
        LRESULT pt = ::SendMessageA(m_hEdit, EM_POSFROMCHAR, static_cast<WPARAM>(start + static_cast<long>(p)), 0);
        LPARAM at = MAKELPARAM(LOWORD(pt) + 1, HIWORD(pt) + 2);
        ::SendMessageA(m_hEdit, WM_LBUTTONDOWN, MK_LBUTTON, at);
        ::SendMessageA(m_hEdit, WM_LBUTTONUP, 0, at);
        ::SendMessageA(m_hEdit, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        ::SendMessageA(m_hEdit, WM_LBUTTONUP, 0, at);
        // The trailing "\r" lets WordStart and WordEnd see the line end as the control's text has
        // it.
        const std::string withCr = line + "\r";
        EXPECT_EQ(Selection(), (std::pair<long, long>{start + static_cast<long>(WordStart(withCr, p)),
                                                      start + static_cast<long>(WordEnd(withCr, p))}));
        // The word starts at "word_", two bytes before p.
        EXPECT_EQ(Selection().first, start + static_cast<long>(p) - 2);
    }
}

} // namespace

namespace {

// Counts the bytes of text the edit control hands out while it lives: whole texts and ranges alike.
class CTextReads {
public:
    // The hook procedure gets no context of its own, so it finds the live counter through
    // s_pActive; a newer instance replaces the pointer and is the one counted.
    explicit CTextReads(HWND hEdit) : m_hEdit(hEdit) {
        s_pActive = this;
        // A WH_CALLWNDPROC hook on this thread sees each message sent to the control before the
        // control handles it.
        m_hHook = ::SetWindowsHookExA(WH_CALLWNDPROC, Proc, nullptr, ::GetCurrentThreadId());
    }
    ~CTextReads() {
        if (m_hHook) ::UnhookWindowsHookEx(m_hHook);
        s_pActive = nullptr;
    }
    CTextReads(const CTextReads&) = delete;
    CTextReads& operator=(const CTextReads&) = delete;
    bool Hooked() const { return m_hHook != nullptr; }
    std::size_t m_nBytes = 0;

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
        const auto* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
        if (nCode == HC_ACTION && s_pActive && p->hwnd == s_pActive->m_hEdit) {
            // For WM_GETTEXT this adds wParam, the buffer size asked for, not the bytes copied.
            if (p->message == WM_GETTEXT) s_pActive->m_nBytes += static_cast<std::size_t>(p->wParam);
            if (p->message == EM_GETTEXTRANGE) {
                const auto* pRange = reinterpret_cast<const TEXTRANGEA*>(p->lParam);
                // A range whose end lies before its start counts as zero bytes.
                s_pActive->m_nBytes += static_cast<std::size_t>(std::max<LONG>(0, pRange->chrg.cpMax - pRange->chrg.cpMin));
            }
        }
        // Passes each message on, so the counting does not change what the control does.
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static inline CTextReads* s_pActive = nullptr;
    HWND m_hEdit;
    HHOOK m_hHook = nullptr;
};

// Each typing rule on a ten-megabyte line reads a few pieces of it around where it looks, not the text.
TEST_F(EditWindowTest, TypingRulesReadLittleOfALongLine) {
    TheApp().m_settings.m_lFlags &= ~FLAG_SPACE_DELIMITS_WORDS;
    std::string line = "\t  ";
    for (unsigned i = 0; line.size() < 10'000'000; ++i) line += "word_" + std::to_string(i) + " + ";
    line += "  {";
    // middle is just past half of the line; there is no heading line, so end is also the line's
    // end offset in the control.
    const auto end = static_cast<std::int32_t>(line.size()), middle = end / 2 + 1;
    struct Case {
        const char* what;
        unsigned nFlags;
        std::function<void()> act;
    } cases[] = {
        {"Home from the end", 0, [this, end] { Caret(end), Key(VK_HOME); }},
        {"Enter at the end", CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT, [this, end] { Caret(end), Type("\r"); }},
        {"overtype in the middle", CHILD_OVERTYPE, [this, middle] { Caret(middle), Type("#"); }},
        {"double-click in the middle", 0, [this, middle] {
             Caret(middle);
             ::SendMessageA(m_hEdit, EM_SCROLLCARET, 0, 0);
             LRESULT pt = ::SendMessageA(m_hEdit, EM_POSFROMCHAR, static_cast<WPARAM>(middle), 0);
             LPARAM at = MAKELPARAM(LOWORD(pt) + 1, HIWORD(pt) + 2);
             ::SendMessageA(m_hEdit, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
             ::SendMessageA(m_hEdit, WM_LBUTTONUP, 0, at);
         }},
    };
    for (const Case& c : cases) {
        Open(line, c.nFlags);
        // Hooked after Open, so loading the text is not counted; only the typing rule's own reads
        // are.
        CTextReads reads(m_hEdit);
        ASSERT_TRUE(reads.Hooked());
        c.act();
        // Under 64 KiB on a line of more than ten million bytes: the rule reads around the caret,
        // not the whole line.
        EXPECT_LT(reads.m_nBytes, 64u * 1024) << c.what;
    }
}

} // namespace
