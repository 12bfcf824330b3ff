// The Print and Print Setup commands of the program's windows, answered in the system's dialogs.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "edit/fileedit.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <atomic>
#include <thread>

namespace {

// Watches for the next print dialog of this process, notes what it offers and presses a button.
class CPrintDialogWatcher {
public:
    explicit CPrintDialogWatcher(int nButton)
        : m_thread([this, nButton] {
              HWND hDlg = nullptr;
              if (!WaitFor([&] { return (hDlg = FindOwnDialogBox()) != nullptr; }, 15000)) return;
              char title[32] = {};
              ::GetWindowTextA(hDlg, title, sizeof title);
              m_strTitle = title;
              m_bSelectionOffered = ::IsWindowEnabled(::GetDlgItem(hDlg, 0x421)) != 0; // the Selection choice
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
    std::atomic<bool> m_bDone{false};

private:
    std::thread m_thread;
};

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
    ASSERT_TRUE(Frame().SendOpenRequest(ParseFileName(path)));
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

TEST_F(PrintWindowTest, PrintSetupAnswersOkAndCancelWithoutAMessage) {
    {
        CPrintDialogWatcher watcher(IDOK);
        Frame().RouteCommand(ID_FILE_PRINT_SETUP);
        watcher.Join();
        EXPECT_EQ(watcher.m_strTitle, "Print Setup");
        EXPECT_TRUE(watcher.m_bDone);
    }
    EXPECT_EQ(FindOwnDialogBox(), nullptr);
    // A second one opens on the choice kept from the first.
    CPrintDialogWatcher watcher(IDCANCEL);
    Frame().RouteCommand(ID_FILE_PRINT_SETUP);
    watcher.Join();
    EXPECT_TRUE(watcher.m_bDone);
    EXPECT_EQ(FindOwnDialogBox(), nullptr);
}

} // namespace
