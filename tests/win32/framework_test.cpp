// The framework in real windows: dispatch, command routing and greying, subclassing, dialogs.
#include "framework/dialog.h"
#include "framework/mdi.h"
#include "framework/modeless.h"
#include "framework/winapp.h"
#include "resources/resource.h"
#include "tests/win32/test_resources.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Commands and a message of the test frame's own.
enum : UINT { CMD_BOTH = 100, CMD_CHILD = 101, CMD_DISABLED = 102, CMD_NOBODY = 103, CMD_FRAME = 104, CMD_ALERTS = 105 };
constexpr UINT WM_TEST_ADD = WM_USER + 5; // answers wParam + lParam

// Each handler appends "frame N" or "child N" here, in call order; SetUp clears it.
std::vector<std::string> g_log;

CWinApp& TestApp() {
    // A function-local static, so a single CWinApp is built on first use and shared by every test.
    static CWinApp app("Orbeld tests");
    return app;
}

class CTestFrame : public CMdiFrame {
public:
    bool Create() {
        RegisterWindowClass("OrbeldTestFrame", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        return CreateEx(0, "OrbeldTestFrame", "frame", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr);
    }
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override {
        // The first two fields give a range of command ids. The trailing true on CMD_ALERTS lets
        // its handler run even though its update handler disables it.
        static const CCommandEntry<CTestFrame> map[] = {
            {CMD_BOTH, CMD_BOTH, &CTestFrame::OnBoth, nullptr},
            {CMD_DISABLED, CMD_DISABLED, &CTestFrame::OnBoth, &CTestFrame::OnUpdateDisabled},
            {CMD_FRAME, CMD_FRAME, &CTestFrame::OnBoth, &CTestFrame::OnUpdateChecked},
            {CMD_ALERTS, CMD_ALERTS, &CTestFrame::OnBoth, &CTestFrame::OnUpdateDisabled, true},
        };
        // Returns whether an entry took nID: false for ids outside the map and for disabled
        // entries without the trailing flag.
        return DispatchCommand(this, map, nID, pUI);
    }
    void OnBoth(UINT id) { g_log.push_back("frame " + std::to_string(id)); }
    void OnUpdateDisabled(CCmdUI* pUI) { pUI->Enable(false); }
    void OnUpdateChecked(CCmdUI* pUI) { pUI->SetCheck(1); }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        // Returning -1 from WM_CREATE aborts creation, so Create fails when the MDI client cannot
        // be made.
        if (nMsg == WM_CREATE) return CreateClient(nullptr) ? 0 : -1;
        if (nMsg == WM_TEST_ADD) return static_cast<LRESULT>(wParam + lParam);
        return CMdiFrame::WindowProc(nMsg, wParam, lParam);
    }
};

class CTestChild : public CMdiChild {
public:
    static int s_nDeleted;
    // Counts destructions so a test can see that a child deletes itself when its window goes.
    ~CTestChild() override { ++s_nDeleted; }
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override {
        static const CCommandEntry<CTestChild> map[] = {
            {CMD_BOTH, CMD_CHILD, &CTestChild::OnCommand, nullptr},
        };
        return DispatchCommand(this, map, nID, pUI);
    }
    void OnCommand(UINT id) { g_log.push_back("child " + std::to_string(id)); }
};
int CTestChild::s_nDeleted = 0;

struct FrameworkTest : ::testing::Test {
    CTestFrame* frame = nullptr;
    void SetUp() override {
        TestApp();
        g_log.clear();
        frame = new CTestFrame;
        ASSERT_TRUE(frame->Create());
    }
    void TearDown() override { delete frame; }
    CTestChild* NewChild() {
        // Registers the class on every call, then returns nullptr if the window cannot be created.
        CMdiChild::RegisterWindowClass("OrbeldTestChild", 0, nullptr,
                                       reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        auto* child = new CTestChild;
        return child->Create(frame, "OrbeldTestChild", "child") ? child : nullptr;
    }
};

TEST_F(FrameworkTest, MessagesReachTheObjectAndItsDefault) {
    // FromHandle maps the window handle back to the C++ object that owns it.
    EXPECT_EQ(CWindow::FromHandle(frame->m_hWnd), frame);
    EXPECT_EQ(frame->SendMessage(WM_TEST_ADD, 2, 3), 5);
    char title[16] = {};
    ::GetWindowTextA(frame->m_hWnd, title, sizeof title); // WM_GETTEXT falls through to the default
    EXPECT_STREQ(title, "frame");
}

// Trace: without a child, CMD_BOTH logs "frame 100" and CMD_CHILD is unhandled. With a child,
// CMD_BOTH logs "child 100" and the frame never sees it, then CMD_CHILD logs "child 101".
// CMD_DISABLED and CMD_NOBODY log nothing, CMD_ALERTS logs "frame 105", and the WM_COMMAND logs
// "frame 104".
TEST_F(FrameworkTest, CommandsGoToTheActiveChildFirst) {
    EXPECT_TRUE(frame->RouteCommand(CMD_BOTH));
    EXPECT_FALSE(frame->RouteCommand(CMD_CHILD)); // nobody handles it without a child
    CTestChild* child = NewChild();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(frame->GetActiveChild(), child);
    EXPECT_TRUE(frame->RouteCommand(CMD_BOTH));
    EXPECT_TRUE(frame->RouteCommand(CMD_CHILD));
    EXPECT_FALSE(frame->RouteCommand(CMD_DISABLED)); // disabled: not run
    EXPECT_FALSE(frame->RouteCommand(CMD_NOBODY));
    // Greyed, but its key still reaches the handler, which tells the user why it cannot act.
    EXPECT_TRUE(frame->RouteCommand(CMD_ALERTS));
    // Menus and accelerators arrive as WM_COMMAND.
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(CMD_FRAME, 1), 0);
    EXPECT_EQ(g_log, (std::vector<std::string>{"frame 100", "child 100", "child 101", "frame 105", "frame 104"}));

    int nDeleted = CTestChild::s_nDeleted;
    // Destroying the child's window deletes the object, so s_nDeleted rises by one without a
    // delete here.
    child->MDIDestroy();
    EXPECT_EQ(CTestChild::s_nDeleted, nDeleted + 1); // children own themselves
    EXPECT_EQ(frame->GetActiveChild(), nullptr);
}

TEST_F(FrameworkTest, PopupItemsNobodyHandlesAreGreyed) {
    NewChild();
    HMENU hPopup = ::CreatePopupMenu();
    for (UINT id : {CMD_BOTH, CMD_CHILD, CMD_DISABLED, CMD_NOBODY, CMD_FRAME, CMD_ALERTS})
        ::AppendMenuA(hPopup, MF_STRING, id, "item");
    // WM_INITMENUPOPUP runs the update handler of each item: items nobody handles come out greyed,
    // and OnUpdateChecked checks CMD_FRAME.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hPopup), 0);
    auto state = [&](UINT id) { return ::GetMenuState(hPopup, id, MF_BYCOMMAND); };
    EXPECT_FALSE(state(CMD_BOTH) & MF_GRAYED);
    EXPECT_FALSE(state(CMD_CHILD) & MF_GRAYED);
    EXPECT_TRUE(state(CMD_DISABLED) & MF_GRAYED);
    EXPECT_TRUE(state(CMD_NOBODY) & MF_GRAYED);
    EXPECT_TRUE(state(CMD_FRAME) & MF_CHECKED);
    EXPECT_TRUE(state(CMD_ALERTS) & MF_GRAYED); // the menu still shows it greyed
    ::DestroyMenu(hPopup);
}

class CUpperEdit : public CWindow {
protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        // 32 is the distance between lower- and upper-case ASCII letters; other characters pass
        // through unchanged.
        if (nMsg == WM_CHAR && wParam >= 'a' && wParam <= 'z') wParam -= 32;
        return DefWindowProc(nMsg, wParam, lParam);
    }
};

TEST_F(FrameworkTest, SubclassedControlKeepsItsClassBehaviour) {
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, frame->m_hWnd,
                                   nullptr, ::GetModuleHandleA(nullptr), nullptr);
    CUpperEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(hEdit));
    // A window already subclassed by an object is refused a second time.
    EXPECT_FALSE(edit.SubclassWindow(hEdit)); // one object per window
    for (char c : std::string("ab1"))
        ::SendMessageA(hEdit, WM_CHAR, static_cast<WPARAM>(c), 0);
    char text[16] = {};
    ::GetWindowTextA(hEdit, text, sizeof text);
    // "ab1" typed as characters arrives as "AB1": the letters are raised and the digit is left
    // alone, while the EDIT class still stores the text.
    EXPECT_STREQ(text, "AB1");
}

class CTestDialog : public CDialog {
public:
    CTestDialog() : CDialog(IDD_TEST_DIALOG) {}
    std::string m_strText;
    bool m_bAutoClose = false;

protected:
    BOOL OnInitDialog() override {
        ::SetDlgItemTextA(m_hWnd, IDC_TEST_TEXT, "hello");
        // Posted rather than sent, so the OK arrives through the dialog's message loop after
        // initialisation returns.
        if (m_bAutoClose) PostMessage(WM_COMMAND, IDOK, 0);
        return TRUE;
    }
    // The text is read before CDialog::OnOK, because after it the window is gone and m_hWnd is
    // null.
    void OnOK() override {
        char buf[32] = {};
        ::GetDlgItemTextA(m_hWnd, IDC_TEST_TEXT, buf, sizeof buf);
        m_strText = buf;
        CDialog::OnOK();
    }
};

TEST_F(FrameworkTest, ModalAndModelessDialogs) {
    CTestDialog modal;
    modal.m_bAutoClose = true;
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(modal.m_strText, "hello");
    EXPECT_EQ(modal.m_hWnd, nullptr);

    CTestDialog modeless;
    ASSERT_TRUE(modeless.CreateModeless());
    // 5 is the length of "hello", set in OnInitDialog.
    EXPECT_EQ(modeless.GetItemTextLength(IDC_TEST_TEXT), 5u);
    modeless.SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(modeless.m_hWnd, nullptr);
}

// A modeless window of the kind an owner keeps one of: it deletes itself with its window.
class CTestModeless : public CWindow {
public:
    template <class T = CTestModeless> static T* Open(HWND hOwner) {
        RegisterWindowClass("OrbeldTestModeless", 0, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        auto* p = new T;
        // If CreateEx fails, the object is deleted here. Otherwise it belongs to its window and is
        // deleted in PostNcDestroy.
        if (!p->CreateEx(0, "OrbeldTestModeless", "modeless", WS_POPUP | WS_CAPTION | WS_VISIBLE, 10, 10, 100, 80,
                         hOwner, nullptr)) {
            delete p;
            return nullptr;
        }
        return p;
    }
    CModelessLink& Link() { return m_link; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override {
        // Closed is called at WM_DESTROY, while the window still exists; this is why the owner's
        // callback sees IsWindow true.
        if (nMsg == WM_DESTROY) m_link.Closed();
        return CWindow::WindowProc(nMsg, wParam, lParam);
    }
    // PostNcDestroy is the window's last message, so the object lives exactly as long as the
    // window.
    void PostNcDestroy() override { delete this; }

private:
    CModelessLink m_link;
};

// One that says itself what coming to the front means.
class CTestModelessRaised : public CTestModeless {
public:
    // A second Show on an open window calls this, as AModelessWindowMaySayHowItComesToTheFront
    // checks.
    void BringToFront() { g_log.push_back("raised"); }
};

bool IsAbove(HWND hUpper, HWND hLower) {
    // Walks the z-order downwards from hUpper; hLower is below hUpper only if this walk reaches
    // it.
    for (HWND h = ::GetWindow(hUpper, GW_HWNDNEXT); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (h == hLower) return true;
    return false;
}

TEST_F(FrameworkTest, AModelessWindowIsOpenedOnceAndTellsItsOwnerOnceThatItWent) {
    std::vector<bool> closed; // each telling, with whether the window still existed then
    // Records, for each call of the callback, whether the window still existed at that moment.
    CModeless<CTestModeless> slot([&](CTestModeless& w) { closed.push_back(::IsWindow(w.m_hWnd) != FALSE); });
    int nOpened = 0;
    auto open = [&] {
        ++nOpened;
        return CTestModeless::Open(frame->m_hWnd);
    };
    CTestModeless* pFirst = slot.Show(open);
    ASSERT_NE(pFirst, nullptr);
    HWND hFirst = pFirst->m_hWnd;
    CTestModeless* pCover = CTestModeless::Open(frame->m_hWnd); // another window, opened over it
    ASSERT_NE(pCover, nullptr);
    HWND hCover = pCover->m_hWnd;
    ASSERT_TRUE(IsAbove(hCover, hFirst));

    // A second Show returns the open window without calling open again, and raises it above the
    // cover.
    EXPECT_EQ(slot.Show(open), pFirst);
    EXPECT_EQ(nOpened, 1);
    EXPECT_TRUE(IsAbove(hFirst, hCover)) << "the open one comes to the front";

    ::SendMessageA(hFirst, WM_CLOSE, 0, 0);
    EXPECT_FALSE(::IsWindow(hFirst));
    EXPECT_EQ(slot.Get(), nullptr);
    EXPECT_EQ(closed, std::vector<bool>{true});
    ::DestroyWindow(hCover); // not the slot's: nobody is told
    EXPECT_EQ(closed.size(), 1u);

    // A factory returning nullptr leaves the slot empty and is not an error.
    EXPECT_EQ(slot.Show([] { return static_cast<CTestModeless*>(nullptr); }), nullptr); // could not be made
    EXPECT_EQ(slot.Get(), nullptr);
    CTestModeless* pSecond = slot.Show(open);
    ASSERT_NE(pSecond, nullptr);
    EXPECT_EQ(nOpened, 2);
    ::DestroyWindow(pSecond->m_hWnd);
    EXPECT_EQ(closed, (std::vector<bool>{true, true}));

    // A window that outlives its owner's slot tells nobody.
    HWND hOrphan = nullptr;
    {
        // The slot is destroyed before its window, so the later DestroyWindow calls no callback
        // and closed stays at two.
        CModeless<CTestModeless> shortLived([&](CTestModeless&) { closed.push_back(false); });
        hOrphan = shortLived.Show(open)->m_hWnd;
    }
    ::DestroyWindow(hOrphan);
    EXPECT_EQ(closed.size(), 2u);
}

TEST_F(FrameworkTest, AModelessWindowMaySayHowItComesToTheFront) {
    CModeless<CTestModelessRaised> slot;
    auto open = [&] { return CTestModeless::Open<CTestModelessRaised>(frame->m_hWnd); };
    CTestModelessRaised* p = slot.Show(open);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(slot.Show(open), p);
    EXPECT_EQ(g_log, std::vector<std::string>{"raised"});
    ::DestroyWindow(p->m_hWnd);
    EXPECT_EQ(slot.Get(), nullptr);
}

TEST(StringTable, MissingStringsShowTheirNumber) {
    EXPECT_EQ(LoadResString(IDS_FE_NOT_FOUND), "The file could not be located");
    EXPECT_EQ(LoadResString(IDS_SECTIONS), "Settings|Tools|Session|Project|Key Bindings|");
    // An id with no string comes back as its number between asterisks.
    EXPECT_EQ(LoadResString(54321), "*54321*");
}

} // namespace
