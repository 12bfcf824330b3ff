// The Print and Print Setup commands of the program's windows, answered in the system's dialogs.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "dialogs/globaldlg.h"
#include "edit/fileedit.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Control ids of the system's print dialogs: in Print the Selection choice, in Print Setup the
// orientation and the printer.
const int PRINT_SELECTION = 0x421, SETUP_PORTRAIT = 0x420, SETUP_LANDSCAPE = 0x421, SETUP_PRINTER = 0x470;

// Watches for the next print dialog of this process, notes what it offers, lets act change it and
// presses a button.
class CPrintDialogWatcher {
public:
    explicit CPrintDialogWatcher(int nButton, std::function<void(HWND)> act = {})
        : m_thread([this, nButton, act] {
              HWND hDlg = nullptr;
              if (!WaitFor([&] { return (hDlg = FindOwnDialogBox()) != nullptr; }, 15000)) return;
              char text[256] = {};
              ::GetWindowTextA(hDlg, text, sizeof text);
              m_strTitle = text;
              m_bSelectionOffered = ::IsWindowEnabled(::GetDlgItem(hDlg, PRINT_SELECTION)) != 0;
              m_bLandscape = ::IsDlgButtonChecked(hDlg, SETUP_LANDSCAPE) == BST_CHECKED;
              ::GetDlgItemTextA(hDlg, SETUP_PRINTER, text, sizeof text);
              m_strPrinter = text;
              if (act) act(hDlg);
              ::PostMessageA(hDlg, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
              WaitFor([&] { return !::IsWindow(hDlg); }, 5000);
              m_bDone = true;
          }) {}
    ~CPrintDialogWatcher() { Join(); }
    // Waits until the dialog was answered and has gone, or the watch gave up.
    void Join() {
        if (m_thread.joinable()) m_thread.join();
    }
    CPrintDialogWatcher(const CPrintDialogWatcher&) = delete;
    CPrintDialogWatcher& operator=(const CPrintDialogWatcher&) = delete;

    std::string m_strTitle;
    std::atomic<bool> m_bSelectionOffered{false};
    std::atomic<bool> m_bLandscape{false}; // Print Setup only
    std::string m_strPrinter;              // Print Setup only
    std::atomic<bool> m_bDone{false};

private:
    std::thread m_thread;
};

// Chooses an orientation in the Print Setup dialog as a click would.
std::function<void(HWND)> Orientation(int nId) {
    return [nId](HWND hDlg) {
        ::CheckRadioButton(hDlg, SETUP_PORTRAIT, SETUP_LANDSCAPE, nId);
        ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, BN_CLICKED),
                       reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
    };
}

std::string DefaultPrinter() {
    char name[256] = {};
    DWORD n = sizeof name;
    return ::GetDefaultPrinterA(name, &n) ? name : "";
}

// Print Setup answered with OK: the frame keeps a printer choice for the run from then on.
void ChoosePrinterInPrintSetup(CQxFrame& frame, std::function<void(HWND)> act = {}) {
    CPrintDialogWatcher watcher(IDOK, std::move(act));
    frame.RouteCommand(ID_FILE_PRINT_SETUP);
    watcher.Join();
    EXPECT_EQ(watcher.m_strTitle, "Print Setup");
}

// The print dialogs need a printer: ./test.sh sets one up (and then requires it); a run without one
// skips these tests rather than failing them.
class PrintWindowTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        char name[256];
        DWORD n = sizeof name;
        if (::GetDefaultPrinterA(name, &n)) return;
        ASSERT_EQ(::GetEnvironmentVariableA("ORBELD_REQUIRE_PRINTER", nullptr, 0), 0u)
            << "The printer that ./test.sh sets up is missing";
        GTEST_SKIP() << "No default printer (./test.sh sets one up through CUPS)";
    }
};

TEST_F(PrintWindowTest, SelectionIsOfferedOnlyAcrossLinesAndCancelPrintsNothing) {
    std::string path = MakeFile("print.c", "one\r\ntwo\r\nthree\r\n");
    ASSERT_TRUE(Frame().OpenFile(ParseFileName(path)));
    auto* pWnd = dynamic_cast<CQxFileEdit*>(ChildFromHandle(Frame().GetActiveChildHandle()));
    ASSERT_NE(pWnd, nullptr);
    struct Case {
        long lStart, lEnd;
        bool bOffered;
    };
    for (Case c : {Case{0, 7, true}, Case{0, 2, false}, Case{5, 5, false}}) {
        pWnd->m_edit.SendMessage(EM_SETSEL, c.lStart, c.lEnd);
        {
            CPrintDialogWatcher watcher(IDCANCEL);
            Frame().RouteCommand(ID_FILE_PRINT);
            watcher.Join();
            EXPECT_EQ(watcher.m_strTitle, "Print");
            EXPECT_EQ(watcher.m_bSelectionOffered, c.bOffered) << c.lStart << "-" << c.lEnd;
        }
        // Cancel in the print dialog: no message, and the frame is usable again.
        EXPECT_EQ(FindOwnDialogBox(), nullptr);
        EXPECT_TRUE(::IsWindowEnabled(Frame().m_hWnd));
    }
}

// The printer and its settings chosen in Print Setup serve the rest of the run: the next dialog
// opens on them, and Cancel there keeps them. Neither answer brings a message.
TEST_F(PrintWindowTest, PrintSetupAnswersOkAndCancelWithoutAMessage) {
    // Whatever happens below, the choice is left in portrait again for the tests after this one.
    struct CPortraitAgain {
        CQxFrame& frame;
        ~CPortraitAgain() { ChoosePrinterInPrintSetup(frame, Orientation(SETUP_PORTRAIT)); }
    } portraitAgain{Frame()};
    ChoosePrinterInPrintSetup(Frame(), Orientation(SETUP_LANDSCAPE));
    EXPECT_EQ(FindOwnDialogBox(), nullptr);
    for (int nButton : {IDCANCEL, IDOK}) {
        CPrintDialogWatcher watcher(nButton);
        Frame().RouteCommand(ID_FILE_PRINT_SETUP);
        watcher.Join();
        EXPECT_TRUE(watcher.m_bDone);
        EXPECT_EQ(watcher.m_strPrinter, DefaultPrinter()) << nButton;
        EXPECT_TRUE(watcher.m_bLandscape) << "the choice of the first dialog, after " << nButton;
        EXPECT_EQ(FindOwnDialogBox(), nullptr);
    }
}

HWND FindDialogTitled(const char* pszTitle) {
    return FindOwnDialogBox([&](HWND h) {
        char text[64] = {};
        ::GetWindowTextA(h, text, sizeof text);
        return std::string(text) == pszTitle;
    });
}

// Runs a dialog modally here while fn drives it from another thread.
template <class Fn> INT_PTR DriveDialog(CDialog& dlg, const char* pszTitle, Fn fn) {
    std::thread driver([&] {
        HWND hDlg = nullptr;
        WaitFor([&] { return (hDlg = FindDialogTitled(pszTitle)) != nullptr; });
        if (hDlg) fn(hDlg);
    });
    INT_PTR nResult = dlg.DoModal();
    driver.join();
    return nResult;
}

// Printer Font offers the fonts of the printer that the jobs go to: once Print Setup has chosen
// one, the system's default printer does not matter, even when it cannot be reached.
TEST_F(PrintWindowTest, PrinterFontUsesThePrinterChosenInPrintSetup) {
    ChoosePrinterInPrintSetup(Frame());
    CProfileValue unreachable("windows", "device", "NoSuchPrinter,winspool,nowhere:");
    CGlobalSettingsDialog dlg(Frame(), Frame().Menus().AccelTable());
    std::string answer;
    DriveDialog(dlg, "Global Settings", [&](HWND h) {
        ::PostMessageA(h, WM_COMMAND, IDC_GS_PRINTER_FONT, 0);
        HWND hNext = nullptr;
        WaitFor([&] { return (hNext = FindOwnDialogBox([&](HWND x) { return x != h; })) != nullptr; }, 15000);
        if (hNext) {
            char text[256] = {};
            ::GetWindowTextA(hNext, text, sizeof text);
            answer = text;
            if (answer == LoadResString(IDS_APP_TITLE)) {
                ::GetDlgItemTextA(hNext, 0xFFFF, text, sizeof text);
                answer += ": " + std::string(text);
            }
            ::PostMessageA(hNext, WM_COMMAND, IDCANCEL, 0);
            WaitFor([&] { return !::IsWindow(hNext); });
        }
        ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(answer, "Font");
}

// Before any choice the printer is the system profile's; when that names none, or one that
// cannot be reached, the user is told which.
TEST_F(PrintWindowTest, PrinterContextWithoutAChoiceNamesTheMissingPrinter) {
    struct Case {
        const char* pszEntry;
        bool bOk;
        const char* pszMessage;
    };
    const Case cases[] = {
        {"", false, "Cannot access printer:\nDefault, ?, ?"},
        {"NoSuchPrinter", false, "Cannot access printer:\nDefault, ?, ?"},
        {"NoSuchPrinter,winspool,nowhere:", false, "Cannot access printer:\nNoSuchPrinter, winspool, nowhere:"},
    };
    for (const Case& c : cases) {
        CProfileValue device("windows", "device", c.pszEntry);
        CPrintSetup setup(Frame()); // no printer chosen yet
        CDialogAnswerer answerer(IDOK);
        CDCHandle dc;
        EXPECT_EQ(setup.CreatePrinterIC(dc), c.bOk) << c.pszEntry;
        EXPECT_EQ(answerer.Texts(), std::vector<std::string>{c.pszMessage}) << c.pszEntry;
    }
    // The profile's printer as it is: a context and no message.
    CPrintSetup setup(Frame());
    CDialogAnswerer answerer(IDOK);
    CDCHandle dc;
    EXPECT_TRUE(setup.CreatePrinterIC(dc));
    EXPECT_NE(dc.Get(), nullptr);
    EXPECT_TRUE(answerer.Texts().empty());
}

// Printing from the command line asks nothing; with no default printer it says so once.
TEST_F(PrintWindowTest, DefaultPrinterForUnattendedPrinting) {
    {
        CPrintSetup setup(Frame());
        CDialogAnswerer answerer(IDOK);
        EXPECT_TRUE(setup.UseDefaultPrinter());
        EXPECT_TRUE(answerer.Texts().empty());
        CDCHandle dc;
        EXPECT_TRUE(setup.CreatePrinterIC(dc)); // the default printer is now the run's choice
    }
    CProfileValue none("windows", "device", "");
    CPrintSetup setup(Frame());
    CDialogAnswerer answerer(IDOK);
    EXPECT_FALSE(setup.UseDefaultPrinter());
    EXPECT_EQ(answerer.Texts(), std::vector<std::string>{"Cannot access printer:\nDefault, ?, ?"});
}

} // namespace
