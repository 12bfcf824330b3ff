// File compare and Extract Strings in the program's own windows, from the Tools commands through
// their dialogs: the refusals of the Compare Files dialog, the save question first, the listing in
// its log, Compare with Saved greyed for untitled windows and saving nothing, Cancel keeping the
// partial listing, string lines that name their file and offset, where each log leads, and the walk
// through a listing's blocks in both files.
#include "core/fileref.h"
#include "search/compare.h"
#include "search/comparedlg.h"
#include "search/qxlog.h"
#include "search/strings.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "tests/win32/status_probe.h"
#include "view/hexview.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

bool IsMessageBox(HWND h) {
    return ::GetDlgItem(h, 0xFFFF) != nullptr;
}
bool IsProgressBox(HWND h) {
    return ::GetDlgItem(h, IDC_PROGRESS_TEXT) && ::GetDlgItem(h, IDCANCEL) && !::GetDlgItem(h, 0xFFFF) &&
           !::GetDlgItem(h, IDC_COMPARE_FIRST);
}
bool HasTitle(HWND h, const char* pszTitle) {
    char buf[64] = {};
    ::GetWindowTextA(h, buf, sizeof buf);
    return lstrcmpA(buf, pszTitle) == 0;
}

// Fills a dialog of the program, found by its caption, with each set of texts in turn and presses
// OK; after a refusal (a message box over it) the next set follows. From a thread of its own, since
// the dialog is modal.
class CDialogFiller {
public:
    using Texts = std::map<int, std::string>;
    CDialogFiller(const char* pszCaption, std::vector<Texts> steps)
        : m_strCaption(pszCaption), m_steps(std::move(steps)), m_thread([this] { Run(); }) {}
    ~CDialogFiller() {
        m_bStop = true;
        m_thread.join();
    }
    CDialogFiller(const CDialogFiller&) = delete;
    CDialogFiller& operator=(const CDialogFiller&) = delete;
    std::size_t StepsDone() const { return m_nDone; }

private:
    void Run() {
        for (const Texts& texts : m_steps) {
            HWND hDlg = nullptr;
            auto ready = [&] {
                hDlg = FindOwnDialogBox([&](HWND h) { return HasTitle(h, m_strCaption.c_str()); });
                return m_bStop || (hDlg && ::IsWindowEnabled(hDlg));
            };
            if (!WaitFor(ready, 20000) || m_bStop) return;
            for (const auto& [nId, text] : texts)
                ::SetDlgItemTextA(hDlg, nId, text.c_str());
            ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
            ++m_nDone;
            // Gone, or a message box disabled it.
            WaitFor([&] { return m_bStop || !::IsWindow(hDlg) || !::IsWindowEnabled(hDlg); }, 20000);
        }
    }

    std::string m_strCaption;
    std::vector<Texts> m_steps;
    std::atomic<bool> m_bStop{false};
    std::atomic<std::size_t> m_nDone{0};
    std::thread m_thread;
};

std::string ReadFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Files removed at the end of a test, however it ends.
struct CRemoveFiles {
    std::vector<std::string> m_paths;
    ~CRemoveFiles() {
        for (const std::string& path : m_paths)
            ::DeleteFileA(path.c_str());
    }
};

// The listing of cmp_old.c against cmp_new.c below: only the lines that differ.
const char COMPARE_LISTING[] = "3,4c3,5\r\n"
                               "<     int x = 1;\r\n<     return x;\r\n"
                               "---\r\n"
                               ">     int x = 2;\r\n>     int y = x;\r\n>     return y;\r\n";
// The strings of cmp_prog.exe below: runs of four printable characters or more; a tab is none.
const char STRINGS_LISTING[] = "cmp_prog.exe(0x0020): This program cannot be run in DOS mode.\r\n"
                               "cmp_prog.exe(0x0072): KERNEL32.dll\r\n"
                               "cmp_prog.exe(0x007f): GetProcAddress\r\n"
                               "cmp_prog.exe(0x009a): Orbeld strings demo\r\n"
                               "cmp_prog.exe(0x00b0): Tabbed\r\n"
                               "cmp_prog.exe(0x00b7): text\r\n";

class CompareWindowTest : public AppTest {
protected:
    CQxLog* ActiveLog() { return dynamic_cast<CQxLog*>(ChildFromHandle(Frame().GetActiveChildHandle())); }
    bool Enabled(UINT nId) {
        CCmdUI ui;
        ui.m_nID = nId;
        return Frame().RouteCommandUI(&ui) && ui.m_bEnable;
    }
};

TEST_F(CompareWindowTest, CompareFilesAsksRefusesAndListsTheDifferences) {
    std::string a = MakeFile("cmp_a.txt", "1\n2\n3\n4\n5\n"),
                b = MakeFile("cmp_b.txt", "1\r\n2\r\nX\r\n3\r\n4\r\n5\r\n");
    // A modified window is offered for saving first.
    std::string edited = MakeFile("cmp_edited.c", "old\r\n");
    auto* pEdited = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(edited)));
    ASSERT_NE(pEdited, nullptr);
    ::SetWindowTextA(pEdited->m_edit.m_hWnd, "new\r\n");
    pEdited->SetModified(true);

    CDialogAnswerer boxes(IDNO, IsMessageBox);
    CDialogFiller filler("Compare Files",
                         {{{IDC_COMPARE_FIRST, s_pDir->Path("cmp_nosuch.txt")}, {IDC_COMPARE_SECOND, b}},
                          {{IDC_COMPARE_FIRST, a}, {IDC_COMPARE_SECOND, s_pDir->Path("CMP_A.TXT")}},
                          {{IDC_COMPARE_FIRST, a}, {IDC_COMPARE_SECOND, b}}});
    Frame().RouteCommand(ID_TOOLS_COMPARE); // the comparison runs before this returns
    EXPECT_EQ(filler.StepsDone(), 3u);
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Save changes to '" + edited + "'\nbefore continuing?",
                                        "Cannot open\n'" + s_pDir->Path("cmp_nosuch.txt") + "'",
                                        "It's pointless to compare a file with itself"}));
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->GetTitle(), "COMPARE " + a + " " + b);
    EXPECT_TRUE(pLog->Navigator().m_bEnabled); // its blocks lead to both files
    EXPECT_EQ(pLog->m_edit.GetText(), "2a3\r\n> X\r\n");
    EXPECT_FALSE(pLog->m_nFlags & CHILD_MODIFIED);
    EXPECT_TRUE(::IsWindowEnabled(Frame().m_hWnd));
    EXPECT_EQ(ReadFileText(edited), "old\r\n"); // answered No: nothing saved
}

// The comparison's options as they were before a test, put back after it.
struct CKeepCompareOptions {
    CCompareOptions m_saved = CompareOptions();
    ~CKeepCompareOptions() { CompareOptions() = m_saved; }
};

TEST_F(CompareWindowTest, TheDialogsOptionsAreKeptForTheRunAndNamedInTheTitle) {
    CKeepCompareOptions keep;
    CompareOptions() = {true, false, true}; // as a Compare Files earlier in the run left them
    std::string a = MakeFile("cmp_opt_a.c", "int  Main(void)\n{\n\treturn 0;\n}\n"),
                b = MakeFile("cmp_opt_b.c", "int main(void)\n{\n    return 1;\n}\n");
    {
        CDialogFiller filler("Compare Files", {{{IDC_COMPARE_FIRST, a}, {IDC_COMPARE_SECOND, b}}});
        Frame().RouteCommand(ID_TOOLS_COMPARE);
        EXPECT_EQ(filler.StepsDone(), 1u);
    }
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    // The boxes showed the options and OK took them from there.
    EXPECT_EQ(pLog->GetTitle(), "COMPARE " + a + " " + b + " (ignoring white-space changes, case)");
    EXPECT_EQ(pLog->m_edit.GetText(), "3c3\r\n< \treturn 0;\r\n---\r\n>     return 1;\r\n");
    EXPECT_TRUE(CompareOptions().m_bIgnoreSpace && CompareOptions().m_bIgnoreCase);
    EXPECT_FALSE(CompareOptions().m_bIgnoreBlank);
}

TEST_F(CompareWindowTest, CompareWithSavedListsTheUnsavedChangesAndSavesNothing) {
    std::string path =
        MakeFile("cmp_saved.c", "one\ntwo\nthree\nfour\nfive\nsix\nseven\n"); // Unix line ends on disk
    CQxChild* pUntitled = Frame().Documents().NewUntitled();
    ASSERT_NE(pUntitled, nullptr);
    Pump();
    EXPECT_FALSE(Enabled(ID_TOOLS_COMPARE_SAVED)); // an untitled window has no file
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
    ASSERT_NE(pWnd, nullptr);
    Pump();
    EXPECT_TRUE(Enabled(ID_TOOLS_COMPARE_SAVED));
    ::SetWindowTextA(pWnd->m_edit.m_hWnd, "one\r\ntwo\r\nthree\r\nFOUR\r\nfive\r\nsix\r\nseven\r\neight\r\n");
    pWnd->SetModified(true);

    Frame().RouteCommand(ID_TOOLS_COMPARE_SAVED);
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->GetTitle(), "COMPARE SAVED " + path);
    EXPECT_EQ(pLog->m_edit.GetText(), "4c4\r\n< four\r\n---\r\n> FOUR\r\n7a8\r\n> eight\r\n");
    EXPECT_EQ(ReadFileText(path), "one\ntwo\nthree\nfour\nfive\nsix\nseven\n");
    EXPECT_TRUE(pWnd->IsModified());
    pLog->MDIActivate();
    Pump();
    EXPECT_FALSE(Enabled(ID_TOOLS_COMPARE_SAVED)); // a log has no file either
}

TEST_F(CompareWindowTest, CancelKeepsThePartialListing) {
    // Long enough that the listing reaches the log (it is moved there a few times a second) well
    // before the comparison ends.
    std::string first, second;
    for (int i = 0; i < 1500000; ++i) {
        std::string line = "line " + std::to_string(i) + "\n";
        first += line;
        second += i % 50 == 25 ? "changed " + line : line;
    }
    std::string a = MakeFile("cmp_big1.txt", first), b = MakeFile("cmp_big2.txt", second);
    CRemoveFiles remove{{a, b}};
    HWND hClient = Frame().m_hWndMDIClient;
    const std::string title = "COMPARE " + a + " " + b;
    {
        CDialogFiller filler("Compare Files", {{{IDC_COMPARE_FIRST, a}, {IDC_COMPARE_SECOND, b}}});
        CDialogAnswerer cancel(IDCANCEL, [hClient, title](HWND h) {
            HWND hLog = ::FindWindowExA(hClient, nullptr, nullptr, title.c_str());
            return IsProgressBox(h) && hLog &&
                   ::GetWindowTextLengthA(::GetDlgItem(hLog, IDC_EDIT_CONTROL)) > 0;
        });
        Frame().RouteCommand(ID_TOOLS_COMPARE);
        EXPECT_EQ(cancel.Texts().size(), 1u);
    }
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    std::string partial = pLog->m_edit.GetText();
    // The whole listing, as the portable comparison makes it.
    class CText : public CGrepOutput {
    public:
        std::string m_strText;
        bool AppendLine(std::string_view line) override {
            m_strText.append(line);
            m_strText += "\r\n";
            return true;
        }
    } whole;
    CMemorySource s1(first), s2(second);
    CFileCompare(whole, "").Compare(a, s1, b, s2);
    EXPECT_FALSE(partial.empty());
    EXPECT_LT(partial.size(), whole.m_strText.size());
    EXPECT_EQ(whole.m_strText.compare(0, partial.size(), partial), 0);
    EXPECT_TRUE(::IsWindowEnabled(Frame().m_hWnd));
}

TEST_F(CompareWindowTest, ExtractStringsListsLinesThatNameFileAndOffset) {
    std::string data("\x01\x02"
                     "Hello"
                     "\0\0"
                     "tiny"
                     "\x01"
                     "abc"
                     "\xff",
                     18);
    data += std::string(300, 'z') + "\x02";
    std::string bin = MakeFile("cmp_prog.bin", data);
    ::SetCurrentDirectoryA(s_pDir->Path("").c_str()); // the log names files relative to it
    CDialogAnswerer boxes(IDOK, IsMessageBox);
    // A pattern in error brings the dialog back with the texts entered.
    CDialogFiller filler("Extract Strings",
                         {{{IDC_EXTRACT_FILES, "cmp_prog.bin cmp_nosuch.bin"}, {IDC_EXTRACT_PATTERN, "\\("}},
                          {{IDC_EXTRACT_PATTERN, STRINGS_DEFAULT_PATTERN}}});
    Frame().RouteCommand(ID_TOOLS_EXTRACT);
    EXPECT_EQ(filler.StepsDone(), 2u);
    // A file that cannot be opened is reported with the real reason, and the others are scanned.
    std::string nosuch = TheApp().m_winSystem.LowerCase(s_pDir->Path("cmp_nosuch.bin"));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Unmatched '\\('",
                                        "Error accessing '" + nosuch + "'\nThe file could not be located"}));

    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    EXPECT_EQ(pLog->GetTitle(), "Extract Strings: [ -~][ -~][ -~][ -~]+");
    EXPECT_TRUE(pLog->Navigator().m_bEnabled);
    const std::string z128(128, 'z');
    EXPECT_EQ(pLog->m_edit.GetText(), "cmp_prog.bin(0x0002): Hello\r\ncmp_prog.bin(0x0009): tiny\r\n"
                                      "cmp_prog.bin(0x0012): " +
                                          z128 + "\r\ncmp_prog.bin(0x0092): " + z128 +
                                          "\r\ncmp_prog.bin(0x0112): " + std::string(44, 'z') + "\r\n");
    // Each line names the file and a byte address, which opens a hex view there.
    const long offsets[] = {0x2, 0x9, 0x12, 0x92, 0x112};
    for (long i = 0; i < 5; ++i) {
        COpenRequest req;
        ASSERT_GT(ParseLogReference(pLog->m_edit.GetLine(i), req), 0u) << i;
        EXPECT_TRUE(req.m_bAddress);
        EXPECT_EQ(req.m_lLine, offsets[i]);
        EXPECT_EQ(req.m_strFile, "cmp_prog.bin");
    }
    // Going to the second line's source opens the binary in a hex view with the byte at 0x9 selected.
    pLog->m_edit.GotoLineCol(1, 0);
    ASSERT_TRUE(pLog->Navigator().Go());
    Pump();
    auto* pHex = dynamic_cast<CHexFileView*>(ChildFromHandle(Frame().GetActiveChildHandle()));
    ASSERT_NE(pHex, nullptr);
    EXPECT_EQ(pHex->GetTitle(), TheApp().m_winSystem.LowerCase(bin));
    EXPECT_EQ(pHex->View().m_anchor.m_nLine, 0);
    EXPECT_EQ(pHex->View().m_anchor.m_nChar, 9);
}

// A listing and a strings log: each holds what its tool found, the strings log leads to sources and
// the listing to its blocks in both files, side by side above it. With ORBELD_SHOT_DONE set, it
// waits at the end for a screenshot: it writes the file named by ORBELD_SHOT_READY once the files
// are shown and goes on when the file named by ORBELD_SHOT_DONE exists.
TEST_F(CompareWindowTest, BothLogsHoldTheirListingsAndLeadToTheirSources) {
    std::string a = MakeFile(
        "cmp_old.c", "int main()\n{\n    int x = 1;\n    return x;\n}\n/* end */\n/* of */\n/* file */\n");
    std::string b = MakeFile(
        "cmp_new.c",
        "int main()\n{\n    int x = 2;\n    int y = x;\n    return y;\n}\n/* end */\n/* of */\n/* file */\n");
    const std::string nul(1, '\0');
    MakeFile("cmp_prog.exe", "MZ" + std::string(30, '\0') + "This program cannot be run in DOS mode.\r\n$" +
                                 std::string(40, '\0') + "KERNEL32.dll" + nul + "GetProcAddress" + nul +
                                 "\x01\x02" + std::string(10, '\xff') + "Orbeld strings demo" + nul +
                                 "\t\tTabbed\ttext" + nul);
    ::SetCurrentDirectoryA(s_pDir->Path("").c_str());
    {
        CDialogFiller filler("Compare Files", {{{IDC_COMPARE_FIRST, a}, {IDC_COMPARE_SECOND, b}}});
        Frame().RouteCommand(ID_TOOLS_COMPARE);
    }
    CQxLog* pCompare = ActiveLog();
    ASSERT_NE(pCompare, nullptr);
    EXPECT_EQ(pCompare->m_edit.GetText(), COMPARE_LISTING);
    {
        CDialogFiller filler("Extract Strings", {{{IDC_EXTRACT_FILES, "cmp_prog.exe"}}});
        Frame().RouteCommand(ID_TOOLS_EXTRACT);
    }
    CQxLog* pStrings = ActiveLog();
    ASSERT_NE(pStrings, nullptr);
    ASSERT_NE(pStrings, pCompare);
    EXPECT_EQ(pStrings->m_edit.GetText(), STRINGS_LISTING);

    // Both logs lead somewhere from Goto Line: the strings log to a source, the listing to its block
    // in both files. Enter on a listed line goes to the block it is listed under.
    EXPECT_TRUE(Enabled(ID_SEARCH_GOTO_LINE));
    pCompare->MDIActivate();
    Pump();
    EXPECT_TRUE(Enabled(ID_SEARCH_GOTO_LINE));
    const int nWindows = Documents();
    pCompare->m_edit.GotoLineCol(2, 0);
    ::SendMessageA(pCompare->m_edit.m_hWnd, WM_CHAR, '\r', 1);
    Pump();
    EXPECT_EQ(Documents(), nWindows + 2);
    EXPECT_EQ(ActiveLog(), pCompare);
    EXPECT_EQ(pCompare->m_edit.GetText(), COMPARE_LISTING);
    if (const char* pszDone = std::getenv("ORBELD_SHOT_DONE")) {
        if (const char* pszReady = std::getenv("ORBELD_SHOT_READY")) std::ofstream(pszReady) << "ready\n";
        WaitFor([&] { return ::GetFileAttributesA(pszDone) != INVALID_FILE_ATTRIBUTES; }, 120000);
    }
}

// A window a walk through a listing shows: its selection as the lines it spans, and its first
// visible line.
struct CShown {
    CQxFileEdit* m_pWnd = nullptr;
    // The selection as 1-based first and last line: the last one less for an empty selection.
    std::pair<long, long> Lines() const {
        DWORD s = 0, e = 0;
        m_pWnd->m_edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        const long l1 = m_pWnd->m_edit.LineFromChar(static_cast<long>(s));
        EXPECT_EQ(m_pWnd->m_edit.LineIndex(l1), static_cast<long>(s)) << "not at a line start";
        if (s == e) return {l1 + 1, l1};
        const long l2 = m_pWnd->m_edit.LineFromChar(static_cast<long>(e));
        EXPECT_EQ(m_pWnd->m_edit.LineIndex(l2), static_cast<long>(e)) << "not whole lines";
        return {l1 + 1, l2};
    }
    long FirstVisible() const { return static_cast<long>(m_pWnd->m_edit.SendMessage(EM_GETFIRSTVISIBLELINE)); }
    RECT Place() const {
        RECT rc;
        ::GetWindowRect(m_pWnd->m_hWnd, &rc);
        return rc;
    }
};

TEST_F(CompareWindowTest, AWalkThroughTheListingShowsEachBlockInBothFilesSideBySide) {
    // 100 numbered lines; the second file changes line 10, inserts two after line 20 and drops 31-32.
    std::string a, b;
    for (int i = 1; i <= 100; ++i) {
        const std::string line = "line " + std::to_string(i) + "\r\n";
        a += line;
        if (i == 10) b += "line ten\r\n";
        else if (i != 31 && i != 32) b += line;
        if (i == 20) b += "new A\r\nnew B\r\n";
    }
    const std::string first = MakeFile("walk_old.txt", a), second = MakeFile("walk_new.txt", b);
    {
        CDialogFiller filler("Compare Files", {{{IDC_COMPARE_FIRST, first}, {IDC_COMPARE_SECOND, second}}});
        Frame().RouteCommand(ID_TOOLS_COMPARE);
    }
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    ASSERT_EQ(pLog->m_edit.GetText(),
              "10c10\r\n< line 10\r\n---\r\n> line ten\r\n20a21,22\r\n> new A\r\n> new B\r\n31,32d32\r\n"
              "< line 31\r\n< line 32\r\n");
    const int nWindows = Documents();
    CShown shownA, shownB;
    // Each step: the log keeps the keyboard with its change line selected; each file selects its
    // block's whole lines (an empty side puts the caret where they would be), three lines below its
    // window's top.
    auto expectShown = [&](const char* pszChangeLine, long a1, long a2, long b1, long b2) {
        SCOPED_TRACE(pszChangeLine);
        EXPECT_EQ(ActiveLog(), pLog);
        DWORD s = 0, e = 0;
        pLog->m_edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        EXPECT_EQ(pLog->m_edit.GetText().substr(s, e - s), pszChangeLine);
        EXPECT_EQ(Documents(), nWindows + 2); // the same two windows each time
        shownA.m_pWnd = dynamic_cast<CQxFileEdit*>(FindFileWindow(Frame().Documents(), first));
        shownB.m_pWnd = dynamic_cast<CQxFileEdit*>(FindFileWindow(Frame().Documents(), second));
        ASSERT_TRUE(shownA.m_pWnd && shownB.m_pWnd);
        EXPECT_EQ(shownA.Lines(), std::make_pair(a1, a2));
        EXPECT_EQ(shownB.Lines(), std::make_pair(b1, b2));
        EXPECT_EQ(shownA.FirstVisible(), a1 - 4);
        EXPECT_EQ(shownB.FirstVisible(), b1 - 4);
    };
    auto step = [&](UINT nCommand) {
        EXPECT_TRUE(Enabled(nCommand));
        Frame().RouteCommand(nCommand);
        Pump();
    };
    step(ID_SEARCH_NEXT_DIFF);
    expectShown("10c10", 10, 10, 10, 10);
    // The status bar shows the log's caret, not that of a window moved behind it.
    const RECT rcField = PositionFieldInside(StatusBarWindow());
    ASSERT_GT(rcField.right, rcField.left);
    const std::vector<COLORREF> shown = Pixels(StatusBarWindow(), rcField);
    pLog->m_edit.PostCaretMoved();
    Pump();
    EXPECT_EQ(Pixels(StatusBarWindow(), rcField), shown);
    step(ID_SEARCH_NEXT_DIFF);
    expectShown("20a21,22", 21, 20, 21, 22);
    step(ID_SEARCH_NEXT_DIFF);
    expectShown("31,32d32", 31, 32, 33, 32);
    step(ID_SEARCH_PREV_DIFF);
    expectShown("20a21,22", 21, 20, 21, 22);
    // Side by side above the log.
    RECT rcA = shownA.Place(), rcB = shownB.Place(), rcLog;
    ::GetWindowRect(pLog->m_hWnd, &rcLog);
    EXPECT_EQ(rcA.top, rcB.top);
    EXPECT_LE(rcA.right, rcB.left + 1);
    EXPECT_GE(rcLog.top, rcA.bottom - 1);
    EXPECT_GT(rcA.right - rcA.left, 100);

    // Past the last block the walk stops with the alert and the windows stay where they are.
    step(ID_SEARCH_NEXT_DIFF);
    step(ID_SEARCH_NEXT_DIFF);
    step(ID_SEARCH_NEXT_DIFF);
    expectShown("31,32d32", 31, 32, 33, 32);

    // A double-click on a listed line goes to the block it is listed under, the windows arranged again.
    ::MoveWindow(shownB.m_pWnd->m_hWnd, 5, 5, 200, 150, TRUE);
    pLog->m_edit.GotoLineCol(3, 2); // "> line ten"
    pLog->SendMessage(WM_LBUTTONDBLCLK, 0, 0);
    Pump();
    expectShown("10c10", 10, 10, 10, 10);
    rcA = shownA.Place(), rcB = shownB.Place();
    EXPECT_EQ(rcA.top, rcB.top);
    EXPECT_LE(rcA.right, rcB.left + 1);

    // Other windows offer no walk.
    shownA.m_pWnd->MDIActivate();
    Pump();
    EXPECT_FALSE(Enabled(ID_SEARCH_NEXT_DIFF));
}

TEST_F(CompareWindowTest, AWalkThroughCompareWithSavedShowsTheWindowItself) {
    const std::string path = MakeFile("walk_saved.c", "one\ntwo\nthree\nfour\n");
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
    ASSERT_NE(pWnd, nullptr);
    ::SetWindowTextA(pWnd->m_edit.m_hWnd, "one\r\ntwo\r\nTHREE\r\nfour\r\n");
    pWnd->SetModified(true);
    Frame().RouteCommand(ID_TOOLS_COMPARE_SAVED);
    CQxLog* pLog = ActiveLog();
    ASSERT_NE(pLog, nullptr);
    const int nWindows = Documents();
    Frame().RouteCommand(ID_SEARCH_NEXT_DIFF);
    Pump();
    EXPECT_EQ(Documents(), nWindows); // the window's own text is the second file: nothing else opens
    EXPECT_EQ(ActiveLog(), pLog);
    DWORD s = 0, e = 0;
    pWnd->m_edit.SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    EXPECT_EQ(std::make_pair(s, e), std::make_pair(DWORD{10}, DWORD{17})); // line 3, whole
    std::int32_t lLine, nCol;
    pWnd->m_edit.GetCaretLineCol(lLine, nCol);
    EXPECT_EQ(std::make_pair(lLine, nCol), std::make_pair(2, 0)) << "the caret stands at the block's start";
    EXPECT_TRUE(pWnd->IsModified());
}

} // namespace
