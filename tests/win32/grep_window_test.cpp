// Global Search in the program's own windows: the dialog runs a search over a small tree, the
// results log fills and leads back to the lines it names (double-click, right-click, Enter), Cancel
// keeps what was found, the log takes text only the ways it should, and the dialog keeps its check
// boxes and picks up a selection.
#include "app/docfactory.h"
#include "edit/editctrl.h"
#include "core/messages.h"
#include "search/logoutput.h"
#include "search/qxlog.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "text/findtext.h"

#include <chrono>
#include <functional>

namespace {

bool IsProgressBox(HWND h) {
    return ::GetDlgItem(h, 221) && ::GetDlgItem(h, IDCANCEL) && !::GetDlgItem(h, IDC_GREP_TEXT);
}
bool IsMessageBox(HWND h) {
    return ::GetDlgItem(h, 0xFFFF) && !::GetDlgItem(h, IDC_GREP_TEXT);
}

// The current directory, put back afterwards.
class CCurrentDirectory {
public:
    explicit CCurrentDirectory(const std::string& strDir) {
        char buf[MAX_PATH] = {};
        ::GetCurrentDirectoryA(MAX_PATH, buf);
        m_strSaved = buf;
        ::SetCurrentDirectoryA(strDir.c_str());
    }
    ~CCurrentDirectory() { ::SetCurrentDirectoryA(m_strSaved.c_str()); }
    CCurrentDirectory(const CCurrentDirectory&) = delete;
    CCurrentDirectory& operator=(const CCurrentDirectory&) = delete;

private:
    std::string m_strSaved;
};

// Pumps messages until the condition holds or ten seconds pass; whether it holds.
bool PumpUntil(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Pump();
    }
    return true;
}

// Presses Enter in a window, as the keyboard would.
void PressEnter(HWND hWnd) {
    ::SendMessageA(hWnd, WM_KEYDOWN, VK_RETURN, 1);
    ::SendMessageA(hWnd, WM_CHAR, '\r', 1);
    ::SendMessageA(hWnd, WM_KEYUP, VK_RETURN, 0xC0000001);
}

std::string ItemText(HWND hDlg, int nId) {
    char buf[256] = {};
    ::GetDlgItemTextA(hDlg, nId, buf, sizeof buf);
    return buf;
}

class GrepWindowTest : public AppTest {
protected:
    CTempDir m_tree;
    HWND m_hDialog = nullptr;
    // The program's search state outlives the dialog, and so outlives a test.
    CSearchState& m_state = Frame().SearchState();
    CRestore<std::string> m_savedFind{m_state.m_strFind};
    CRestore<bool> m_savedMatchCase{m_state.m_bGrepMatchCase};
    CRestore<bool> m_savedWholeWord{m_state.m_bGrepWholeWord};
    CRestore<bool> m_savedListLines{m_state.m_bGrepListLines};
    CRestore<bool> m_savedSubdirectories{m_state.m_bGrepSubdirectories};

    void TearDown() override {
        if (m_hDialog && ::IsWindow(m_hDialog)) ::SendMessageA(m_hDialog, WM_CLOSE, 0, 0);
        AppTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(m_tree.Path(name), std::ios::binary) << text;
    }
    // Opens the dialog (the one already open, if any) and fills it in.
    void OpenDialog(const std::string& text, const std::string& files, bool bSubdirs) {
        Frame().RouteCommand(ID_SEARCH_GLOBAL);
        m_hDialog = ::FindWindowA("#32770", "Global Search");
        ASSERT_NE(m_hDialog, nullptr);
        ::SetDlgItemTextA(m_hDialog, IDC_GREP_TEXT, text.c_str());
        ::SetDlgItemTextA(m_hDialog, IDC_GREP_FILES, files.c_str());
        ::SetDlgItemTextA(m_hDialog, IDC_GREP_DIR, m_tree.Path("").c_str());
        ::CheckDlgButton(m_hDialog, IDC_GREP_SUBDIRS, bSubdirs ? BST_CHECKED : BST_UNCHECKED);
        EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(m_hDialog, IDOK)));
    }
    CQxLog* ActiveLog() { return dynamic_cast<CQxLog*>(ChildFromHandle(Frame().GetActiveChildHandle())); }
    // Clicks twice on a line of the log, as the mouse would.
    void DoubleClickLine(CQxLog& log, long lLine) {
        HWND hEdit = log.m_edit.m_hWnd;
        LPARAM pt =
            ::SendMessageA(hEdit, EM_POSFROMCHAR, static_cast<WPARAM>(log.m_edit.LineIndex(lLine) + 1), 0);
        for (UINT nMsg : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP})
            ::SendMessageA(hEdit, nMsg, nMsg == WM_LBUTTONUP ? 0 : MK_LBUTTON, pt);
    }
    static long CaretLine(CQxChild* pChild) {
        return static_cast<long>(::SendMessageA(::GetDlgItem(pChild->m_hWnd, IDC_EDIT_CONTROL),
                                                EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    }
};

TEST_F(GrepWindowTest, ASearchFillsALogWhoseLinesLeadBackToTheirSource) {
    ::CreateDirectoryA(m_tree.Path("sub").c_str(), nullptr);
    Write("a.c", "int x;\r\nfind me\r\n");
    Write("sub\\b.c", "\r\n" + std::string(600, '-') + "\r\nfind me too\r\n");
    Write("c.h", "find me not: not in the set\r\n");
    CCurrentDirectory cwd(m_tree.Path(""));
    OpenDialog("find me", "*.c", true);
    ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0); // the search runs before this returns

    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->GetTitle(), "GREP find me");
    EXPECT_EQ(pLog->m_edit.GetText(),
              "a.c(2): find me\r\nsub\\b.c(3): find me too\r\n\r\nTotal found = 2\r\n");
    EXPECT_FALSE(pLog->m_nFlags & CHILD_MODIFIED);
    EXPECT_TRUE(::IsWindowVisible(m_hDialog)); // ready for the next search
    EXPECT_TRUE(::IsWindowEnabled(Frame().m_hWnd));

    DoubleClickLine(*pLog, 1);
    std::string b = TheApp().m_winSystem.LowerCase(m_tree.Path("sub\\b.c"));
    ASSERT_TRUE(PumpUntil([&] { return FindFileWindow(Frame(), b) != nullptr; }));
    CQxChild* pSource = FindFileWindow(Frame(), b);
    ASSERT_TRUE(PumpUntil([&] { return CaretLine(pSource) == 2; })) << CaretLine(pSource);
    EXPECT_EQ(Frame().GetActiveChildHandle(), pSource->m_hWnd);

    // Enter on a line goes there as well, and leaves the log as it was.
    pLog->MDIActivate();
    Pump();
    pLog->m_edit.SetSel(3, 3);
    PressEnter(pLog->m_edit.m_hWnd);
    std::string a = TheApp().m_winSystem.LowerCase(m_tree.Path("a.c"));
    ASSERT_TRUE(PumpUntil([&] { return FindFileWindow(Frame(), a) != nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return CaretLine(FindFileWindow(Frame(), a)) == 1; }));
    EXPECT_EQ(pLog->m_edit.GetText(),
              "a.c(2): find me\r\nsub\\b.c(3): find me too\r\n\r\nTotal found = 2\r\n");

    // Nothing found: said, and no log is left behind.
    int nWindows = Documents();
    CDialogAnswerer presser(IDOK, IsMessageBox);
    OpenDialog("not anywhere", "*.c", true);
    ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(presser.Texts(), std::vector<std::string>{"Cannot find 'not anywhere'"});
    EXPECT_EQ(Documents(), nWindows);
}

TEST_F(GrepWindowTest, AUtf8FileIsSearchedInUtf8AndACodePageFileInTheCodePage) {
    // Each file holds bytes that the other encoding's pattern for e acute would take for it.
    Write("utf8.c", "// \xE9\x96\x8B\r\nname = \"Ren\xC3\xA9\";\r\n");
    Write("ansi.c", "// Ren\xC3\xA9 read as code-page text\r\nname = \"Ren\xE9\";\r\n");
    CCurrentDirectory cwd(m_tree.Path(""));
    OpenDialog("Ren\xE9\"", "*.c", false);
    ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0);
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->m_edit.GetText(), "ansi.c(2): name = \"Ren\xC3\xA9\";\r\nutf8.c(2): name = \"Ren\xC3\xA9\";\r\n\r\n"
                                      "Total found = 2\r\n");
}

TEST_F(GrepWindowTest, TheLogShowsCharactersOutsideTheCodePageAndLeadsBackToTheirFile) {
    // Greek and CJK in a UTF-8 file whose name has a code-page letter; the log holds UTF-8 and the name
    // it gives opens the file.
    const std::string name = "caf\xE9.c";
    Write(name, "// \xCE\xB1\xCE\xB2\xCE\xB3\r\nx = 1; // \xCE\xA9 \xE4\xB8\xAD\r\n");
    CCurrentDirectory cwd(m_tree.Path(""));
    OpenDialog("x = 1", "*.c", false);
    ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0);
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->m_edit.SendMessage(EM_GETUTF8), 1);
    EXPECT_EQ(pLog->m_edit.GetText(),
              "caf\xC3\xA9.c(2): x = 1; // \xCE\xA9 \xE4\xB8\xAD\r\n\r\nTotal found = 1\r\n");
    DoubleClickLine(*pLog, 0);
    std::string path = TheApp().m_winSystem.LowerCase(m_tree.Path(name));
    ASSERT_TRUE(PumpUntil([&] { return FindFileWindow(Frame(), path) != nullptr; }));
    CQxChild* pSource = FindFileWindow(Frame(), path);
    EXPECT_TRUE(PumpUntil([&] { return CaretLine(pSource) == 1; })) << CaretLine(pSource);
    // The reference selected is the whole name, its two-byte letter included.
    std::int32_t s, e;
    pLog->m_edit.GetSel(s, e);
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(0, 10));
}

TEST_F(GrepWindowTest, SetsTakeWholeCharactersInAUtf8File) {
    Write("utf8.c", "x = \"caf\xC3\xA9\";\r\ny = \"caf\xC3\xA9s\";\r\nz = \"cafe\";\r\n");
    CCurrentDirectory cwd(m_tree.Path(""));
    OpenDialog("caf[^e]\"", "*.c", false);
    ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0);
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->m_edit.GetText(), "utf8.c(1): x = \"caf\xC3\xA9\";\r\n\r\nTotal found = 1\r\n");
}

TEST_F(GrepWindowTest, CancelKeepsThePartialLog) {
    Write("a.c", "x y\r\n");
    // Each of these costs the pattern a long time per line: Cancel comes while they are searched.
    std::string slow;
    for (int i = 0; i < 100; ++i)
        slow += std::string(500, 'x') + "\r\n";
    for (int i = 0; i < 40; ++i)
        Write("b" + std::to_string(100 + i) + ".c", slow);
    CCurrentDirectory cwd(m_tree.Path(""));
    OpenDialog("x.*y", "*.c", false);
    {
        // Cancel once the log shows the first hit, while the slow files are searched.
        HWND hClient = Frame().m_hWndMDIClient;
        CDialogAnswerer presser(IDCANCEL, [hClient](HWND h) {
            HWND hLog = ::FindWindowExA(hClient, nullptr, nullptr, "GREP x.*y");
            return IsProgressBox(h) && hLog &&
                   ::GetWindowTextLengthA(::GetDlgItem(hLog, IDC_EDIT_CONTROL)) > 0;
        });
        ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(presser.Texts().size(), 1u);
    }
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->m_edit.GetText(), "a.c(1): x y\r\n"); // no total after a cancel
    EXPECT_TRUE(::IsWindowEnabled(Frame().m_hWnd));
    EXPECT_TRUE(::IsWindowVisible(m_hDialog));
}

TEST_F(GrepWindowTest, TheLogTakesTextOnlyAsDesigned) {
    std::string file = MakeFile("target.c", "1\r\n2\r\n3\r\n4\r\n");
    CQxLog* pLog = CQxLog::Create(Frame(), "log", true);
    ASSERT_NE(pLog, nullptr);
    HWND hLog = pLog->m_hWnd;

    // Other programs: WM_COPYDATA with our code, never more than its size. A pointer in a posted
    // UM_APPENDTEXT is not taken.
    const char data[] = "no reference here\r\nignored";
    COPYDATASTRUCT cds{COPYDATA_APPENDTEXT, 19, const_cast<char*>(data)};
    EXPECT_EQ(::SendMessageA(hLog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 19);
    cds.dwData = 1;
    EXPECT_EQ(::SendMessageA(hLog, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds)), 0);
    ::PostMessageA(hLog, UM_APPENDTEXT, 3, reinterpret_cast<LPARAM>("bad"));
    Pump();
    // A line longer than any fixed buffer is written whole.
    std::string longText(3000, 'w');
    EXPECT_EQ(pLog->AppendFormat("%s(3): %s\r\n", file.c_str(), longText.c_str()),
              static_cast<int>(file.size() + 7 + longText.size()));
    pLog->Flush();
    const std::string expected = "no reference here\r\n" + file + "(3): " + longText + "\r\n";
    EXPECT_EQ(pLog->m_edit.GetText(), expected);

    // Changes are refused, each with an alert (a selection there to cut), and so is typing.
    pLog->MDIActivate();
    Pump();
    pLog->m_edit.SetSel(0, 2);
    for (UINT nId : {ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_SHIFT_LEFT, ID_EDIT_SHIFT_RIGHT}) {
        const unsigned nAlerts = Frame().m_nAlertCount;
        EXPECT_TRUE(Frame().RouteCommand(nId)) << nId;
        EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1) << nId;
    }
    unsigned nAlerts = Frame().m_nAlertCount;
    ::SendMessageA(pLog->m_edit.m_hWnd, WM_CHAR, 'z', 1);
    EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1);
    EXPECT_EQ(pLog->m_edit.GetText(), expected);

    // Goto Line on a line that names no place only beeps; a right-click on one that does goes there.
    pLog->m_edit.SetSel(0, 0);
    nAlerts = Frame().m_nAlertCount;
    Frame().RouteCommand(ID_SEARCH_GOTO_LINE);
    Pump();
    EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1);
    EXPECT_EQ(FindFileWindow(Frame(), file), nullptr);
    LPARAM pt = ::SendMessageA(pLog->m_edit.m_hWnd, EM_POSFROMCHAR,
                               static_cast<WPARAM>(pLog->m_edit.LineIndex(1) + 2), 0);
    ::SendMessageA(pLog->m_edit.m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, pt);
    ASSERT_TRUE(PumpUntil([&] { return FindFileWindow(Frame(), file) != nullptr; }));
    EXPECT_TRUE(PumpUntil([&] { return CaretLine(FindFileWindow(Frame(), file)) == 2; }));

    // Never asks to be saved.
    EXPECT_EQ(::SendMessageA(hLog, WM_QUERYENDSESSION, 0, 0), TRUE);
}

// A log is read, never edited: the modes and editing commands of an edit window do not reach it,
// so none of them can make it writable or change its text.
TEST_F(GrepWindowTest, NoEditingCommandReachesALog) {
    CQxLog* pLog = CQxLog::Create(Frame(), "log", true);
    ASSERT_NE(pLog, nullptr);
    const std::string text = "ab cd\r\nef.c(2): gh\r\n";
    pLog->Append(text);
    pLog->Finish();
    pLog->MDIActivate();
    Pump();
    auto enabled = [this](UINT nId) {
        CCmdUI ui;
        ui.m_nID = nId;
        return Frame().RouteCommandUI(&ui) && ui.m_bEnable;
    };
    CDialogAnswerer any(IDCANCEL); // nothing here should ask; a question is answered no
    for (UINT nId : {ID_OPT_READ_ONLY, ID_OPT_OVERTYPE, ID_OPT_MAINTAIN_INDENT, ID_OPT_BLOCK_INDENT,
                     ID_OPT_MARK_CLEAN, ID_EDIT_CUT_APPEND, ID_EDIT_PASTE_FILE, ID_EDIT_UPPER, ID_EDIT_LOWER,
                     ID_EDIT_TOGGLE_CASE, ID_EDIT_CAPITALIZE, ID_EDIT_TRANSPOSE, ID_EDIT_JOIN_LINES}) {
        pLog->m_edit.SetSel(1, 1);
        EXPECT_FALSE(enabled(nId)) << nId;
        Frame().RouteCommand(nId);
        Pump();
        EXPECT_EQ(pLog->m_edit.GetText(), text) << nId;
        EXPECT_TRUE(pLog->m_nFlags & CHILD_READ_ONLY) << nId;
    }
    ::SendMessageA(pLog->m_edit.m_hWnd, WM_CHAR, 'z', 1);
    EXPECT_EQ(pLog->m_edit.GetText(), text);
    EXPECT_TRUE(any.Texts().empty());
    // What reading takes is there.
    pLog->m_edit.SetSel(0, 2);
    for (UINT nId : {ID_EDIT_COPY, ID_EDIT_COPY_APPEND, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_SEARCH_MATCH_BRACE})
        EXPECT_TRUE(enabled(nId)) << nId;
}

TEST_F(GrepWindowTest, TheDialogKeepsItsCheckBoxesAndTakesTheSelectedText) {
    Write("a.c", "alpha beta\r\n");
    CCurrentDirectory cwd(m_tree.Path(""));
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(m_tree.Path("a.c"))));
    ASSERT_NE(pWnd, nullptr);
    Pump();
    // A selection within one line is the search text, as it is the find text for Find; the program's
    // find text is not touched. The open dialog takes a new selection too.
    m_state.m_strFind = "before";
    pWnd->m_edit.SetSel(6, 10);
    Frame().RouteCommand(ID_SEARCH_GLOBAL);
    m_hDialog = ::FindWindowA("#32770", "Global Search");
    ASSERT_NE(m_hDialog, nullptr);
    EXPECT_EQ(ItemText(m_hDialog, IDC_GREP_TEXT), "beta");
    pWnd->m_edit.SetSel(0, 5);
    Frame().RouteCommand(ID_SEARCH_GLOBAL);
    EXPECT_EQ(ItemText(m_hDialog, IDC_GREP_TEXT), "alpha");
    EXPECT_EQ(m_state.m_strFind, "before");

    // The check boxes of a search, every one turned from its first state, come back with the dialog.
    const int boxes[] = {IDC_GREP_MATCH_CASE, IDC_GREP_WHOLE_WORD, IDC_GREP_LIST_LINES, IDC_GREP_SUBDIRS};
    std::vector<UINT> used;
    for (int nId : boxes) {
        used.push_back(::IsDlgButtonChecked(m_hDialog, nId) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
        ::CheckDlgButton(m_hDialog, nId, used.back());
    }
    ::SetDlgItemTextA(m_hDialog, IDC_GREP_TEXT, "alpha");
    ::SetDlgItemTextA(m_hDialog, IDC_GREP_FILES, "*.c");
    ::SetDlgItemTextA(m_hDialog, IDC_GREP_DIR, m_tree.Path("").c_str());
    ::SendMessageA(m_hDialog, WM_COMMAND, IDOK, 0);
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->GetTitle(), "GREP alpha");
    ::SendMessageA(m_hDialog, WM_CLOSE, 0, 0);
    ASSERT_FALSE(::IsWindow(m_hDialog));

    pLog->m_edit.SetSel(0, 0); // nothing to take from the log
    Frame().RouteCommand(ID_SEARCH_GLOBAL);
    m_hDialog = ::FindWindowA("#32770", "Global Search");
    ASSERT_NE(m_hDialog, nullptr);
    for (std::size_t i = 0; i < used.size(); ++i)
        EXPECT_EQ(::IsDlgButtonChecked(m_hDialog, boxes[i]), used[i]) << boxes[i];
    EXPECT_EQ(ItemText(m_hDialog, IDC_GREP_TEXT), "");
}

// A clock the test moves by hand.
class CHandClock : public CGrepClock {
public:
    std::uint32_t m_nNow = 0;
    std::uint32_t Milliseconds() override { return m_nNow; }
};

// The status bar's notice cleared again, however the test ends.
class CStatusCleared {
public:
    ~CStatusCleared() { TheApp().Frame()->StatusMessage(0, 0); }
};

std::string StatusBarText() {
    char text[512] = {};
    if (HWND hBar = ::FindWindowExA(TheApp().Frame()->m_hWnd, nullptr, "CQxStatusBar", nullptr))
        ::GetWindowTextA(hBar, text, sizeof text);
    return text;
}

// Each name on the status bar repaints it: over thousands of small files that cost more than the
// search. The first file is named at once, then a file at most every 300 ms, the clock wrapping too.
TEST_F(GrepWindowTest, TheStatusBarNamesAFileAtMostEveryFewHundredMilliseconds) {
    CStatusCleared cleared;
    CQxLog* pLog = CQxLog::Create(Frame(), "log", true);
    ASSERT_NE(pLog, nullptr);
    {
        CProgressBox box(Frame().m_hWnd, false);
        ASSERT_TRUE(box.Open(IDS_GREP_TITLE, "x"));
        CHandClock clock;
        clock.m_nNow = 0xFFFFFF00u;
        CLogOutput out(Frame(), *pLog, box, &clock);
        struct Step {
            std::uint32_t nAt;
            const char* pszFile;
            const char* pszShown;
        } steps[] = {
            {0xFFFFFF00u, "c:\\a.c", "c:\\a.c"},
            {0xFFFFFF01u, "c:\\b.c", "c:\\a.c"},
            {0x0000002Bu, "c:\\c.c", "c:\\a.c"}, // 299 ms, past the wrap
            {0x0000002Cu, "c:\\d.c", "c:\\d.c"}, // 300 ms
            {0x00000100u, "c:\\e.c", "c:\\d.c"},
            {0x00010000u, "c:\\f.c", "c:\\f.c"},
        };
        for (const Step& step : steps) {
            clock.m_nNow = step.nAt;
            out.BeginFile(step.pszFile);
            EXPECT_EQ(StatusBarText(), step.pszShown) << step.pszFile;
        }
    }
    pLog->MDIDestroy();
}

// The user may close the log while the progress box lets messages through: from that pump on it takes
// no more lines, and nothing reaches the window that is gone.
TEST_F(GrepWindowTest, ALogClosedWhileTheBoxPumpsTakesNoMoreLines) {
    CQxLog* pLog = CQxLog::Create(Frame(), "log", true);
    ASSERT_NE(pLog, nullptr);
    CProgressBox box(Frame().m_hWnd, false);
    ASSERT_TRUE(box.Open(IDS_GREP_TITLE, "x"));
    CLogOutput out(Frame(), *pLog, box);
    EXPECT_TRUE(out.AppendLine("first"));
    out.Pump();
    EXPECT_TRUE(out.AppendLine("second"));
    ::PostMessageA(pLog->m_hWnd, WM_CLOSE, 0, 0);
    out.Pump();
    EXPECT_FALSE(out.LogAlive());
    EXPECT_FALSE(out.AppendLine("third"));
    out.Pump();
    EXPECT_FALSE(out.AppendLine("fourth"));
}

} // namespace

namespace {

// Asking the system for messages costs a call into it each time: over thousands of small files the
// pumps before each file and after each block cost more than the search, so they come at most every
// GREP_PUMP_INTERVAL; a pump asked for by name always pumps.
TEST_F(GrepWindowTest, PumpsBetweenFilesAndBlocksComeAtMostEveryInterval) {
    CStatusCleared cleared;
    CQxLog* pLog = CQxLog::Create(Frame(), "log", true);
    ASSERT_NE(pLog, nullptr);
    {
        CProgressBox box(Frame().m_hWnd, false);
        ASSERT_TRUE(box.Open(IDS_GREP_TITLE, "x"));
        CHandClock clock;
        clock.m_nNow = 1000;
        CLogOutput out(Frame(), *pLog, box, &clock);
        enum class Call { beginFile, blockSearched, pump };
        struct Step {
            std::uint32_t nAt;
            Call call;
            bool bPumps;
        } steps[] = {
            {1000, Call::beginFile, true}, // the first
            {1010, Call::blockSearched, false},
            {1000 + GREP_PUMP_INTERVAL - 1, Call::beginFile, false},
            {1000 + GREP_PUMP_INTERVAL, Call::blockSearched, true},
            {1060, Call::pump, true},
            {1070, Call::blockSearched, false},
            {1060 + GREP_PUMP_INTERVAL, Call::beginFile, true},
        };
        const UINT nProbe = WM_APP + 17; // a message only a pump takes from the queue
        for (const Step& step : steps) {
            ASSERT_TRUE(::PostThreadMessageA(::GetCurrentThreadId(), nProbe, 0, 0));
            clock.m_nNow = step.nAt;
            switch (step.call) {
            case Call::beginFile: out.BeginFile("c:\\a.c"); break;
            case Call::blockSearched: out.BlockSearched(); break;
            case Call::pump: out.Pump(); break;
            }
            MSG msg;
            const bool bLeft = ::PeekMessageA(&msg, nullptr, nProbe, nProbe, PM_REMOVE) != FALSE;
            EXPECT_EQ(!bLeft, step.bPumps) << "at " << step.nAt;
        }
    }
    pLog->MDIDestroy();
}

} // namespace
