// The read-only views in the program's own windows: how files reach them, keys and selection,
// copy, find, Goto Address, the log view's references, following a growing file.
#include "core/fileref.h"
#include "framework/clipboard.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/clipboard_util.h"
#include "tests/win32/dialog_answerer.h"
#include "text/findtext.h"
#include "view/hexview.h"
#include "view/textview.h"

#include <cstdio>
#include <cstring>

namespace {

// Keys held down while a test sends key messages, as GetKeyState sees them; released afterwards.
class CKeysDown {
public:
    CKeysDown(std::initializer_list<int> keys) {
        ::GetKeyboardState(m_saved);
        BYTE state[256];
        std::memcpy(state, m_saved, sizeof state);
        for (int k : keys) state[k] = 0x80;
        ::SetKeyboardState(state);
    }
    ~CKeysDown() { ::SetKeyboardState(m_saved); }
    CKeysDown(const CKeysDown&) = delete;
    CKeysDown& operator=(const CKeysDown&) = delete;

private:
    BYTE m_saved[256];
};

std::string ClipboardText() {
    std::string text;
    if (::OpenClipboard(nullptr)) {
        text = OpenClipboardText(false);
        ::CloseClipboard();
    }
    return text;
}

std::string StatusText() {
    HWND hBar = ::FindWindowExA(TheApp().Frame()->m_hWnd, nullptr, "CQxStatusBar", nullptr);
    char text[256] = {};
    if (hBar) ::GetWindowTextA(hBar, text, sizeof text);
    return text;
}

// The first line of the view's file as it reads it now.
std::string FirstLine(CFileView& view) {
    CRecordFile* pFile = view.RecordFile();
    if (!pFile || pFile->SeekRecord(0) != 0) return {};
    char buf[256];
    std::int32_t n = pFile->ReadRecord(buf, sizeof buf);
    return std::string(buf, static_cast<std::size_t>(std::max(n, 0)));
}

// A text file longer than what a view indexes before its first screen, of 80-byte lines.
std::string LongText(std::uint64_t nBytes) {
    std::string text(static_cast<std::size_t>(nBytes), 'x');
    for (std::size_t i = 79; i < text.size(); i += 80) text[i] = '\n';
    return text;
}

struct CPos {
    std::int64_t nLine;
    std::int32_t nChar;
    bool operator==(const CPos&) const = default;
};
std::ostream& operator<<(std::ostream& os, const CPos& p) { return os << "(" << p.nLine << ", " << p.nChar << ")"; }
CPos Caret(const CFileView& view) { return {view.View().m_caret.m_nLine, view.View().m_caret.m_nChar}; }
CPos Anchor(const CFileView& view) { return {view.View().m_anchor.m_nLine, view.View().m_anchor.m_nChar}; }

class ViewWindowTest : public AppTest {
protected:
    CRestore<std::string> m_savedFind{Frame().SearchState().m_strFind};
    CRestore<bool> m_savedForward{Frame().SearchState().m_bForward};
    void TearDown() override {
        Frame().SearchState().m_bNeedsCompile = true; // the pattern of the restored find text
        AppTest::TearDown();
    }

    template <class T> T* OpenView(const std::string& path, bool bHex) {
        CQxChild* pChild = Frame().OpenFile(COpenRequest::File(path, bHex ? OpenMode::hex : OpenMode::readOnly));
        Pump();
        return dynamic_cast<T*>(pChild);
    }
    void Key(CFileView& view, int nKey) {
        view.SendMessage(WM_KEYDOWN, static_cast<WPARAM>(nKey), 0);
        Pump();
    }
    void Find(CFileView& view, const std::string& pattern, bool bForward = true) {
        CSearchState& state = Frame().SearchState();
        state.m_strFind = pattern;
        state.m_bForward = bForward;
        state.m_bNeedsCompile = true;
        view.SearchFor(state, true);
        Pump();
    }
};

} // namespace

TEST_F(ViewWindowTest, ReadOnlyRequestOpensATextViewThatMovesAndSelects) {
    std::string path = MakeFile("lines.txt", "zero\none\ntwo\n    abc def\nfour\nfive\nsix\n");
    auto* pView = OpenView<CTextFileView>(path, false);
    ASSERT_NE(pView, nullptr) << "a read-only file gets a view, never an edit window";
    EXPECT_EQ(pView->GetTitle(), path);
    EXPECT_NE(pView->DocumentFlags() & CHILD_READ_ONLY, 0u);
    ASSERT_EQ(pView->RecordFile()->m_nRecordCount, 7);

    {
        CKeysDown ctrl{VK_CONTROL};
        Key(*pView, VK_END);
    }
    EXPECT_EQ(Caret(*pView), (CPos{7, 0})) << "Ctrl+End stands on the empty line after the last";
    pView->GotoPosition(3, 2);
    {
        CKeysDown shift{VK_SHIFT};
        Key(*pView, VK_DOWN);
        Key(*pView, VK_DOWN);
    }
    EXPECT_EQ(Anchor(*pView), (CPos{3, 2}));
    EXPECT_EQ(Caret(*pView), (CPos{5, 2}));
    EXPECT_EQ(pView->GetSelectionKind(), 2);
    Key(*pView, VK_DOWN);
    EXPECT_EQ(Anchor(*pView), Caret(*pView)) << "a key without Shift drops the selection";

    // Smart Home on "    abc def": from column 6 to 4, then 0, then 4.
    pView->GotoPosition(3, 6);
    Key(*pView, VK_HOME);
    EXPECT_EQ(Caret(*pView).nChar, 4);
    Key(*pView, VK_HOME);
    EXPECT_EQ(Caret(*pView).nChar, 0);
    Key(*pView, VK_HOME);
    EXPECT_EQ(Caret(*pView).nChar, 4);
    // Right at the end of a line goes to the next; Left at column 0 to the end of the previous.
    pView->GotoPosition(1, 3);
    Key(*pView, VK_RIGHT);
    EXPECT_EQ(Caret(*pView), (CPos{2, 0}));
    Key(*pView, VK_LEFT);
    EXPECT_EQ(Caret(*pView), (CPos{1, 3}));
}

TEST_F(ViewWindowTest, CopyDoubleClickAndFind) {
    std::string path = MakeFile("copy.txt", "l0\nl1\nabcdef\nline4\r\nfoo_bar(1) beta\nbeta\n");
    auto* pView = OpenView<CTextFileView>(path, false);
    ASSERT_NE(pView, nullptr);
    pView->GotoPosition(2, 2);
    {
        CKeysDown shift{VK_SHIFT};
        Key(*pView, VK_DOWN);
        Key(*pView, VK_DOWN);
        Key(*pView, VK_HOME);
    }
    ASSERT_EQ(Caret(*pView), (CPos{4, 0}));
    Frame().RouteCommand(ID_EDIT_COPY);
    EXPECT_EQ(ClipboardText(), "cdef\r\nline4\r\n") << "lines joined with CR LF whatever their own ends";
    pView->GotoPosition(3, 0);
    {
        CKeysDown shift{VK_SHIFT};
        Key(*pView, VK_END);
    }
    Frame().RouteCommand(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(ClipboardText(), "cdef\r\nline4\r\nline4");

    // A double-click selects the word under the caret; a click in the margin, the whole line.
    const CViewState& v = pView->View();
    auto click = [&](int nCol, std::int64_t nRow) {
        int x = v.m_nTextLeft + nCol * v.m_nCharWidth + 1, y = static_cast<int>(nRow - v.m_nTopLine) * v.m_nLineHeight + 1;
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(nCol < 0 ? 1 : x, y));
        Pump();
    };
    click(4, 4);
    EXPECT_EQ(Anchor(*pView), (CPos{4, 0}));
    EXPECT_EQ(Caret(*pView), (CPos{4, 7}));
    click(7, 4);
    EXPECT_EQ(Anchor(*pView), (CPos{4, 7}));
    EXPECT_EQ(Caret(*pView), (CPos{4, 8})) << "on the parenthesis: that one character";
    click(-1, 2);
    EXPECT_EQ(Anchor(*pView), (CPos{2, 0}));
    EXPECT_EQ(Caret(*pView), (CPos{3, 0}));

    // Find selects the match; a second Find Next wraps after asking; nothing found says so once.
    pView->GotoPosition(0, 0);
    Find(*pView, "beta");
    EXPECT_EQ(Anchor(*pView), (CPos{4, 11}));
    EXPECT_EQ(Caret(*pView), (CPos{4, 15}));
    {
        CDialogAnswerer answer(IDOK);
        Find(*pView, "beta");
        EXPECT_EQ(Caret(*pView), (CPos{5, 4}));
        Find(*pView, "beta");
        EXPECT_EQ(Caret(*pView), (CPos{4, 15})) << "restarted from the start";
        EXPECT_TRUE(WaitFor([&] { return answer.Texts().size() == 1; }));
        EXPECT_NE(answer.Texts()[0].find("Restart from start?"), std::string::npos);
    }
    pView->GotoPosition(0, 0);
    CDialogAnswerer answer(IDOK);
    Find(*pView, "gamma");
    ASSERT_TRUE(WaitFor([&] { return answer.Texts().size() == 1; }));
    EXPECT_EQ(answer.Texts()[0], "Cannot find 'gamma'") << "from the very start nothing to restart";
}

TEST_F(ViewWindowTest, FileTooLargeToEditOpensInATextViewAndEmptyFilesAreRefused) {
    std::string big(EDIT_LIMIT + 100, 'x'); // too large to edit, and far past what is indexed before the first screen
    for (std::size_t i = 80; i < big.size(); i += 81) big[i] = '\n';
    std::string path = MakeFile("big.txt", big);
    {
        CDialogAnswerer answer(IDOK);
        CQxChild* pChild = Frame().OpenFile(COpenRequest::File(path));
        Pump();
        EXPECT_EQ(pChild, nullptr) << "the edit window's load fails either way";
        ASSERT_EQ(answer.Texts().size(), 1u);
        EXPECT_NE(answer.Texts()[0].find("read only"), std::string::npos) << answer.Texts()[0];
    }
    ASSERT_EQ(Documents(), 1);
    auto* pView = dynamic_cast<CTextFileView*>(ChildFromHandle(Frame().GetActiveChildHandle()));
    ASSERT_NE(pView, nullptr) << "OK opened a text view";
    // The rest of the file is indexed behind the first screen; Ctrl+End does not wait for that.
    {
        CKeysDown ctrl{VK_CONTROL};
        pView->SendMessage(WM_KEYDOWN, VK_END, 0);
    }
    std::int64_t nLines = static_cast<std::int64_t>((big.size() + 80) / 81);
    EXPECT_EQ(pView->RecordFile()->m_nRecordCount, nLines);
    EXPECT_EQ(Caret(*pView).nLine, nLines);

    std::string empty = MakeFile("empty.txt", "");
    CDialogAnswerer answer(IDOK);
    EXPECT_EQ(OpenView<CTextFileView>(empty, false), nullptr);
    EXPECT_EQ(OpenView<CHexFileView>(empty, true), nullptr);
    ASSERT_TRUE(WaitFor([&] { return answer.Texts().size() == 2; }));
    EXPECT_EQ(answer.Texts()[0], empty + "\nis an empty file");
    EXPECT_EQ(Documents(), 1);
}

TEST_F(ViewWindowTest, HexViewGoesToAddressesAndSearchesBytes) {
    std::string data(32, '.');
    data[0x1F] = 'Z';
    std::string path = MakeFile("bytes.bin", data + "needle");
    auto* pView = OpenView<CHexFileView>(path, true);
    ASSERT_NE(pView, nullptr);
    EXPECT_NE(pView->DocumentFlags() & CHILD_HEX_VIEW, 0u);
    EXPECT_EQ(pView->View().m_nColumnLimit, 63);

    pView->GotoPosition(0x1F, 0);
    EXPECT_EQ(Anchor(*pView), (CPos{1, 15}));
    EXPECT_EQ(Caret(*pView), (CPos{1, 16})) << "the byte at the address is selected";
    pView->GotoPosition(0x1000, 0);
    EXPECT_EQ(Anchor(*pView), (CPos{2, 5})) << "beyond the end: the last byte";
    {
        CKeysDown ctrl{VK_CONTROL};
        Key(*pView, VK_END);
    }
    EXPECT_EQ(Caret(*pView), (CPos{2, 6})) << "the place after the last byte";

    {
        CKeysDown ctrl{VK_CONTROL};
        Key(*pView, VK_HOME);
    }
    Find(*pView, "ne+dle");
    EXPECT_EQ(Anchor(*pView), (CPos{2, 0}));
    EXPECT_EQ(Caret(*pView), (CPos{2, 6}));

    // Goto Address takes hex digits; a wrong character keeps the dialog open.
    {
        CDialogAnswerer answer(IDOK, [](HWND h) { return ::GetDlgItem(h, IDC_GOTO_ADDRESS) != nullptr; });
        answer.SetItemText(IDC_GOTO_ADDRESS, "1f");
        Frame().RouteCommand(ID_SEARCH_GOTO_LINE);
    }
    EXPECT_EQ(Anchor(*pView), (CPos{1, 15}));

    // A results line "name(0x1f4)" asks for the hex view at that address; the open one is reused.
    COpenRequest req;
    ASSERT_GT(ParseFileReference("bytes.bin(0x21): x", req), 0u);
    req.m_strFile = path;
    EXPECT_EQ(OpenAtPosition(Frame(), Frame().Documents(), req), static_cast<CDocument*>(pView));
    Pump();
    EXPECT_EQ(Anchor(*pView), (CPos{2, 1}));
    EXPECT_EQ(Documents(), 1);
}

TEST_F(ViewWindowTest, LogViewFollowsReferencesAndDeletesItsFile) {
    std::string source = MakeFile("main.c", "int a;\nint b;\nint c;\nint d;\n");
    std::string log = MakeFile("qxt1.tmp", "compiling\nmain.c(3): error: bad\n");
    ::SetCurrentDirectoryA(s_pDir->Path("").c_str()); // names in the log are relative to where it was made
    auto* pLog = dynamic_cast<CLogFileView*>(Frame().OpenFile(COpenRequest::File(log, OpenMode::log)));
    ASSERT_NE(pLog, nullptr);
    pLog->GotoPosition(1, 5);
    Key(*pLog, VK_RETURN); // Enter goes where a double-click goes
    Pump();
    CQxChild* pSource = FindFileWindow(Frame(), source);
    ASSERT_NE(pSource, nullptr) << "the named file opened";
    CCaretPos pos{};
    SendPrivateMessage(pSource->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.m_lLine, 3);
    EXPECT_EQ(Anchor(*pLog), (CPos{1, 0}));
    EXPECT_EQ(Caret(*pLog), (CPos{1, 9})) << "the reference is highlighted";
    pLog->GotoPosition(0, 0);
    EXPECT_FALSE(pLog->Navigator().Go()) << "a line without a reference only signals";

    pLog->SendMessage(WM_CLOSE);
    Pump();
    EXPECT_EQ(::GetFileAttributesA(log.c_str()), INVALID_FILE_ATTRIBUTES) << "the results file went with the view";
}

// A name with blanks leads to its file in every form a results line takes: quoted as the program
// writes it, an absolute path, and a compiler's, its include chain among them.
TEST_F(ViewWindowTest, LogViewFollowsNamesWithBlanks) {
    ::CreateDirectoryA(s_pDir->Path("inc dir").c_str(), nullptr);
    std::string source = MakeFile("inc dir\\bad.h", "l1\nl2\nl3\nl4\nl5\n");
    const std::string lines[] = {
        "\"inc dir\\bad.h\"(3): l3",
        source + "(4): l4",
        "inc dir/bad.h:2:11: error: unknown type",
        "In file included from inc dir/bad.h:5:",
        "                 from inc dir/bad.h:1,",
    };
    const std::int64_t expected[] = {3, 4, 2, 5, 1};
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    std::string log = MakeFile("qxt2.tmp", text);
    ::SetCurrentDirectoryA(s_pDir->Path("").c_str());
    auto* pLog = dynamic_cast<CLogFileView*>(Frame().OpenFile(COpenRequest::File(log, OpenMode::log)));
    ASSERT_NE(pLog, nullptr);
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i]);
        pLog->GotoPosition(static_cast<std::int64_t>(i), 0);
        ASSERT_TRUE(pLog->Navigator().Go());
        Pump();
        CQxChild* pSource = FindFileWindow(Frame(), source);
        ASSERT_NE(pSource, nullptr) << "the named file opened, not a new one";
        CCaretPos pos{};
        SendPrivateMessage(pSource->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
        EXPECT_EQ(pos.m_lLine, expected[i]);
    }
    EXPECT_EQ(Documents(), 2);
    pLog->SendMessage(WM_CLOSE);
    Pump();
}

TEST_F(ViewWindowTest, FollowModeKeepsUpWithAnotherWriter) {
    std::string path = MakeFile("grow.log", "first\r\nsecond\r\n");
    auto* pView = OpenView<CTextFileView>(path, false);
    ASSERT_NE(pView, nullptr);
    Frame().RouteCommand(ID_OPT_FOLLOW);
    ASSERT_TRUE(pView->IsFollowing());
    // Another process appends while the view is open.
    std::string command = "cmd.exe /c \"echo third>>" + path + "&& echo fourth>>" + path + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                                 nullptr, &si, &pi));
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    ASSERT_TRUE(WaitFor([&] { return pView->RecordFile()->m_nRecordCount == 4; }))
        << pView->RecordFile()->m_nRecordCount;
    EXPECT_EQ(Caret(*pView).nLine, 4) << "the view keeps the end in sight";

    // A file that shrank is read again.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "only\r\n";
    ASSERT_TRUE(WaitFor([&] { return pView->RecordFile() && pView->RecordFile()->m_nRecordCount == 1; }));
    Frame().RouteCommand(ID_OPT_FOLLOW);
    EXPECT_FALSE(pView->IsFollowing());
}

TEST_F(ViewWindowTest, WriteFileCopiesTheViewedFile) {
    std::string path = MakeFile("orig.txt", "a\r\nb\r\n");
    auto* pView = OpenView<CTextFileView>(path, false);
    ASSERT_NE(pView, nullptr);
    std::string copy = s_pDir->Path("copy.txt");
    EXPECT_EQ(SendPrivateMessage(pView->m_hWnd, UM_WRITEFILE, 0, reinterpret_cast<LPARAM>(copy.c_str())), 0);
    std::ifstream in(copy, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "a\r\nb\r\n");
}

// A followed log rewritten longer shows its new lines; cut to nothing it stays open and followed,
// empty, and shows what is written to it next.
TEST_F(ViewWindowTest, FollowModeRereadsARewrittenFileAndKeepsFollowingOneCutToNothing) {
    std::string path = MakeFile("rewritten.log", "first\r\nsecond\r\n");
    auto* pView = OpenView<CTextFileView>(path, false);
    ASSERT_NE(pView, nullptr);
    Frame().RouteCommand(ID_OPT_FOLLOW);
    ASSERT_TRUE(pView->IsFollowing());
    CDialogAnswerer answer(IDOK); // any box would be a fault here
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "replaced, and longer\r\ntwo\r\nthree\r\n";
    ASSERT_TRUE(WaitFor([&] { return pView->RecordFile() && pView->RecordFile()->m_nRecordCount == 3; }));
    EXPECT_EQ(FirstLine(*pView), "replaced, and longer") << "the old line boundaries are gone";

    std::ofstream(path, std::ios::binary | std::ios::trunc).flush();
    ASSERT_TRUE(WaitFor([&] { return pView->RecordFile() && pView->RecordFile()->m_nRecordCount == 0; }));
    Pump();
    EXPECT_EQ(Documents(), 1) << "the view stays open";
    EXPECT_TRUE(pView->IsFollowing());
    std::ofstream(path, std::ios::binary | std::ios::app) << "again\r\n";
    ASSERT_TRUE(WaitFor([&] { return pView->RecordFile() && pView->RecordFile()->m_nRecordCount == 1; }));
    EXPECT_EQ(FirstLine(*pView), "again");
    EXPECT_EQ(Caret(*pView).nLine, 1) << "the end stays in sight";
    EXPECT_TRUE(answer.Texts().empty()) << answer.Texts()[0];
    Frame().RouteCommand(ID_OPT_FOLLOW);
}

// A control character found by the indexing behind the first screen: "Open it anyway?" answered No
// closes the view, as at open.
TEST_F(ViewWindowTest, RefusingAControlCharacterPastTheFirstScreenClosesTheView) {
    std::string text = LongText(VIEW_OPEN_INDEX + (1 << 20));
    text[text.size() - 100] = '\x01';
    std::string path = MakeFile("control.txt", text);
    CDialogAnswerer answer(IDNO);
    auto* pView = dynamic_cast<CTextFileView*>(Frame().OpenFile(COpenRequest::File(path, OpenMode::readOnly)));
    ASSERT_NE(pView, nullptr) << "the first screen shows before the character is met";
    ASSERT_TRUE(WaitFor([&] { return answer.Texts().size() == 1; }));
    EXPECT_NE(answer.Texts()[0].find("Open it anyway?"), std::string::npos) << answer.Texts()[0];
    EXPECT_TRUE(WaitFor([&] { return Documents() == 0; })) << "the view closed";
}

// File Statistics while the rest of a large file is still being indexed: the whole file's count.
TEST_F(ViewWindowTest, FileStatisticsCountsTheWholeFileAtOnce) {
    std::uint64_t nBytes = VIEW_OPEN_INDEX + (1 << 20);
    std::string path = MakeFile("stats.txt", LongText(nBytes));
    auto* pView = dynamic_cast<CTextFileView*>(Frame().OpenFile(COpenRequest::File(path, OpenMode::readOnly)));
    ASSERT_NE(pView, nullptr);
    auto* pLines = dynamic_cast<CLineFile*>(pView->RecordFile());
    ASSERT_NE(pLines, nullptr);
    ASSERT_FALSE(pLines->IsIndexComplete()) << "the test needs the index still partial";
    Frame().StatusMessage(0, 0);
    Frame().RouteCommand(ID_HELP_FILE_STATS);
    EXPECT_TRUE(pLines->IsIndexComplete());
    std::string lines = std::to_string((nBytes + 79) / 80) + " Lines";
    EXPECT_NE(StatusText().find(lines), std::string::npos) << StatusText() << " wants " << lines;
}

// Text and hex views show the document icon, log views the icon of the results windows.
TEST_F(ViewWindowTest, EachKindOfViewHasItsOwnIcon) {
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    auto icon = [](HWND h) { return reinterpret_cast<HICON>(::GetClassLongPtrA(h, GCLP_HICON)); };
    std::string path = MakeFile("icon.txt", "text\r\n");
    auto* pText = OpenView<CTextFileView>(path, false);
    ASSERT_NE(pText, nullptr);
    auto* pLog = dynamic_cast<CLogFileView*>(Frame().OpenFile(COpenRequest::File(MakeFile("qxt2.tmp", "log\r\n"), OpenMode::log)));
    ASSERT_NE(pLog, nullptr);
    // A file of its own: a hex view of the text view's file would close the text view.
    auto* pHex = OpenView<CHexFileView>(MakeFile("icon.bin", "bytes\r\n"), true);
    ASSERT_NE(pHex, nullptr);
    ASSERT_EQ(Documents(), 3);
    EXPECT_EQ(icon(pLog->m_hWnd), ::LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_ORBELD)));
    EXPECT_EQ(icon(pText->m_hWnd), ::LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_DOCUMENT)));
    EXPECT_NE(icon(pText->m_hWnd), nullptr);
    EXPECT_EQ(icon(pHex->m_hWnd), icon(pText->m_hWnd));
    EXPECT_NE(icon(pLog->m_hWnd), icon(pText->m_hWnd));
}

namespace {
// The pixels of one row of a view's text, nCells cells from the first.
std::vector<DWORD> RowPixels(CFileView& view, int nRow, int nCells) {
    ::UpdateWindow(view.m_hWnd);
    RECT rc;
    ::GetClientRect(view.m_hWnd, &rc);
    std::vector<DWORD> all = ClientPixels(view.m_hWnd), row;
    const CViewState& v = view.View();
    for (int y = v.m_nTextTop + nRow * v.m_nLineHeight; y < v.m_nTextTop + (nRow + 1) * v.m_nLineHeight; ++y)
        for (int x = v.m_nTextLeft; x < v.m_nTextLeft + nCells * v.m_nCharWidth && x < rc.right; ++x)
            row.push_back(all[static_cast<std::size_t>(y) * static_cast<std::size_t>(rc.right) + static_cast<std::size_t>(x)]);
    return row;
}
} // namespace

TEST_F(ViewWindowTest, Utf8FileShowsItsCharactersAndTheCaretStepsOverThem) {
    // The same letters in UTF-8 and in the code page, a tab between: drawn alike, the tab stop
    // counted in characters. The caret stays on line 0, away from the compared row.
    auto* pUtf8 = OpenView<CTextFileView>(MakeFile("utf8.txt", "first\ncaf\xC3\xA9\tna\xC3\xAFve x\n"), false);
    ASSERT_NE(pUtf8, nullptr);
    std::vector<DWORD> utf8Row = RowPixels(*pUtf8, 1, 20);
    auto* pAnsi = OpenView<CTextFileView>(MakeFile("ansi.txt", "first\ncaf\xE9\tna\xEFve x\n"), false);
    ASSERT_NE(pAnsi, nullptr);
    std::vector<DWORD> ansiRow = RowPixels(*pAnsi, 1, 20);
    ASSERT_FALSE(utf8Row.empty());
    EXPECT_EQ(utf8Row, ansiRow) << "UTF-8 letters show as the code page shows the same letters";

    // Right and Left over 1, 2, 3 and 4 bytes.
    auto* pView = OpenView<CTextFileView>(MakeFile("mixed.txt", "a\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80z\nnext\n"), false);
    ASSERT_NE(pView, nullptr);
    const std::int32_t stops[] = {0, 1, 3, 6, 10, 11};
    for (std::size_t i = 1; i < std::size(stops); ++i) {
        Key(*pView, VK_RIGHT);
        EXPECT_EQ(Caret(*pView), (CPos{0, stops[i]})) << "right " << i;
        EXPECT_EQ(pView->View().m_caret.m_nDisp, static_cast<std::int32_t>(i));
    }
    for (std::size_t i = std::size(stops) - 1; i > 0; --i) {
        Key(*pView, VK_LEFT);
        EXPECT_EQ(Caret(*pView), (CPos{0, stops[i - 1]})) << "left " << i;
    }
    Key(*pView, VK_END);
    EXPECT_EQ(pView->View().m_caret.m_nDisp, 5) << "five characters, eleven bytes";

    // A code-page file keeps a cell a byte.
    Key(*pAnsi, VK_END);
    EXPECT_EQ(pAnsi->View().m_caret.m_nDisp, 5);
}

TEST_F(ViewWindowTest, AUtf8ViewSelectsCopiesAndFindsWholeCharacters) {
    CClipboardCleaner cleaner;
    CRestore<bool> savedMatchCase{Frame().SearchState().m_bMatchCase};
    // "x = café_ñ + Ωmega;" then "CAFÉ 中": letters beyond ASCII belong to words.
    auto* pView = OpenView<CTextFileView>(
        MakeFile("words.txt", "x = caf\xC3\xA9_\xC3\xB1 + \xCE\xA9mega;\nCAF\xC3\x89 \xE4\xB8\xAD\n"), false);
    ASSERT_NE(pView, nullptr);
    const CViewState& v = pView->View();
    auto doubleClick = [&](int nCell, std::int64_t nRow) {
        int x = v.m_nTextLeft + nCell * v.m_nCharWidth + 1, y = static_cast<int>(nRow - v.m_nTopLine) * v.m_nLineHeight + 1;
        pView->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        pView->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        pView->SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(x, y));
        Pump();
    };
    struct Click {
        int nCell;
        std::int64_t nRow;
        std::int32_t nStart, nEnd; // bytes
        std::wstring copied;
    } clicks[] = {
        {5, 0, 4, 12, L"caf\u00E9_\u00F1"},
        {13, 0, 15, 21, L"\u03A9mega"},
        {5, 1, 6, 9, L"\u4E2D"}, // a character of its own
    };
    for (const Click& c : clicks) {
        doubleClick(c.nCell, c.nRow);
        EXPECT_EQ(Anchor(*pView), (CPos{c.nRow, c.nStart})) << c.nCell;
        EXPECT_EQ(Caret(*pView), (CPos{c.nRow, c.nEnd})) << c.nCell;
        Frame().RouteCommand(ID_EDIT_COPY);
        EXPECT_EQ(ClipboardUnicode(), c.copied) << c.nCell;
    }
    // Copy Append adds the view's characters to the Unicode text there.
    ASSERT_TRUE(PutUnicodeOnClipboard(L"\u03B1 "));
    doubleClick(5, 0);
    Frame().RouteCommand(ID_EDIT_COPY_APPEND);
    EXPECT_EQ(ClipboardUnicode(), L"\u03B1 caf\u00E9_\u00F1");

    // Find takes the dialogs' code-page text to the file's UTF-8; without case, É is é.
    struct Search {
        bool bMatchCase;
        std::vector<CPos> found; // the selection's end after each Find from the start
    } searches[] = {
        {false, {{0, 9}, {1, 5}}},
        {true, {{0, 9}, {0, 9}}},
    };
    for (const Search& f : searches) {
        Frame().SearchState().m_bMatchCase = f.bMatchCase;
        pView->GotoPosition(0, 0);
        CDialogAnswerer answer(IDOK); // the restart question, when the second Find wraps
        std::vector<CPos> found;
        for (std::size_t i = 0; i < f.found.size(); ++i) {
            Find(*pView, "\xE9");
            found.push_back(Caret(*pView));
        }
        EXPECT_EQ(found, f.found) << f.bMatchCase;
    }
}
