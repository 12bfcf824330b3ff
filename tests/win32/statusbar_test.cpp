// The status bar library on real frames under Wine, bound by ordinal as Orbeld binds to it.
#include "statusbar/qxstatus.h"
#include "tests/win32/statusbar_test_res.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char FRAME_CLASS[] = "ZendlTestFrame";
constexpr int FIELD_TOP = 3; // the sunken border's top line

// Runs the messages until a timer of our own, set now to that time, has fired: every timer of
// the library that was due before it has had its turn too.
bool PumpPastTimers(UINT nMillis) {
    static bool s_bFired;
    s_bFired = false;
    UINT_PTR nId = ::SetTimer(nullptr, 0, nMillis, [](HWND, UINT, UINT_PTR, DWORD) { s_bFired = true; });
    bool bFired = nId && WaitFor([] { return s_bFired; }, nMillis + 10000);
    ::KillTimer(nullptr, nId);
    return bFired;
}

// A frame that gives its client window what its bar leaves over, as Orbeld's frame does.
class CTestFrame {
public:
    explicit CTestFrame(int x = 40, int y = 40) {
        static bool s_bRegistered = false;
        if (!s_bRegistered) {
            WNDCLASSA wc{};
            wc.lpfnWndProc = WndProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
            wc.lpszClassName = FRAME_CLASS;
            s_bRegistered = ::RegisterClassA(&wc) != 0;
        }
        m_hWnd = ::CreateWindowExA(0, FRAME_CLASS, "Status bar test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y,
                                   560, 260, nullptr, nullptr, ::GetModuleHandleA(nullptr), this);
        m_hClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                                      m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        Layout();
    }
    ~CTestFrame() {
        if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    }
    CTestFrame(const CTestFrame&) = delete;
    CTestFrame& operator=(const CTestFrame&) = delete;

    // The bar the frame lays out from now on, or none.
    void Attach(CQxStatusBar* pBar) { m_pBar = pBar; }
    HWND Handle() const { return m_hWnd; }
    HWND Client() const { return m_hClient; }
    HWND Bar() const { return ::FindWindowExA(m_hWnd, nullptr, "CQxStatusBar", nullptr); }
    int BarHeight() const { return m_nBarHeight; }

    void ResizeClient(int cx, int cy) {
        RECT rc{0, 0, cx, cy};
        ::AdjustWindowRectEx(&rc, WS_OVERLAPPEDWINDOW, FALSE, 0);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top,
                       SWP_NOMOVE | SWP_NOZORDER);
        Layout(); // the window manager may have had its own say about the size
    }
    void Layout() {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        OnSize(rc.right, rc.bottom);
    }

private:
    void OnSize(int cx, int cy) {
        m_nBarHeight = m_pBar ? m_pBar->Size(cx, cy) : 0;
        if (m_hClient) ::MoveWindow(m_hClient, 0, 0, cx, cy - m_nBarHeight, TRUE);
    }
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
        if (nMsg == WM_NCCREATE)
            ::SetWindowLongPtrA(
                hWnd, GWLP_USERDATA,
                reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        auto* pFrame = reinterpret_cast<CTestFrame*>(::GetWindowLongPtrA(hWnd, GWLP_USERDATA));
        if (nMsg == WM_SIZE && pFrame) pFrame->OnSize(LOWORD(lParam), HIWORD(lParam));
        return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    }

    CQxStatusBar* m_pBar = nullptr;
    HWND m_hWnd = nullptr;
    HWND m_hClient = nullptr;
    int m_nBarHeight = 0;
};

std::string WindowText(HWND hWnd) {
    char buf[256] = {};
    ::GetWindowTextA(hWnd, buf, sizeof buf);
    return buf;
}

COLORREF Pixel(HWND hWnd, int x, int y) {
    ::UpdateWindow(hWnd);
    HDC hDC = ::GetDC(hWnd);
    COLORREF cr = ::GetPixel(hDC, x, y);
    ::ReleaseDC(hWnd, hDC);
    return cr;
}

// Everything the bar shows, pixel by pixel, to tell whether a change reached the screen.
std::vector<COLORREF> BarPixels(HWND hBar) {
    ::UpdateWindow(hBar);
    return ClientPixels(hBar);
}

// Whether anything but the face colour shows in that part of the bar: text is drawn there.
bool HasInk(HWND hBar, const RECT& rc) {
    ::UpdateWindow(hBar);
    HDC hDC = ::GetDC(hBar);
    bool bInk = false;
    for (int y = rc.top; y < rc.bottom && !bInk; ++y)
        for (int x = rc.left; x < rc.right && !bInk; ++x)
            bInk = ::GetPixel(hDC, x, y) != ::GetSysColor(COLOR_BTNFACE);
    ::ReleaseDC(hBar, hDC);
    return bInk;
}

bool CapsLockOn() {
    return ::GetKeyState(VK_CAPITAL) & 1;
}

// Changes this thread's idea of the toggle without a key message, as another program would.
void SetCapsLockState(bool bOn) {
    BYTE keys[256];
    ::GetKeyboardState(keys);
    keys[VK_CAPITAL] = static_cast<BYTE>((keys[VK_CAPITAL] & ~1) | (bOn ? 1 : 0));
    ::SetKeyboardState(keys);
}

// Puts the Caps Lock toggle back as it was.
class CRestoreCapsLock {
public:
    CRestoreCapsLock() = default;
    ~CRestoreCapsLock() { SetCapsLockState(m_bWasOn); }
    CRestoreCapsLock(const CRestoreCapsLock&) = delete;
    CRestoreCapsLock& operator=(const CRestoreCapsLock&) = delete;

private:
    bool m_bWasOn = CapsLockOn();
};

void PressCapsLock() {
    INPUT in[2] = {};
    for (INPUT& i : in) {
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = VK_CAPITAL;
        i.ki.wScan = 0x3A;
    }
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ::SendInput(2, in, sizeof(INPUT));
}

// The rectangle of a child window in its parent's client coordinates.
RECT ChildRect(HWND hWnd) {
    RECT rc;
    ::GetWindowRect(hWnd, &rc);
    ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

const COLORREF FACE = ::GetSysColor(COLOR_BTNFACE);
const COLORREF SHADOW = ::GetSysColor(COLOR_BTNSHADOW);
const COLORREF HIGHLIGHT = ::GetSysColor(COLOR_BTNHIGHLIGHT);

// A frame of its own with its bar, for a test that takes the frame window away.
class CFrameBar {
public:
    explicit CFrameBar(int x = 40, int y = 40) : m_frame(x, y) { m_frame.Attach(&m_bar); }
    CQxStatusBar m_bar;
    CTestFrame m_frame; // destroyed first, as Orbeld's frame window goes before its static bar
};

// Showing and destroying a top-level window costs seconds under Wine without a window manager,
// so the tests share two frames and build their bars afresh on them.
class StatusBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_pFrame = new CTestFrame(40, 40);
        s_pOtherFrame = new CTestFrame(80, 340);
    }
    static void TearDownTestSuite() {
        delete s_pFrame;
        delete s_pOtherFrame;
    }
    void SetUp() override {
        s_pFrame->Attach(&m_bar);
        s_pOtherFrame->Attach(&m_other);
    }
    void TearDown() override {
        m_bar.Destroy();
        m_other.Destroy();
        s_pFrame->Attach(nullptr);
        s_pOtherFrame->Attach(nullptr);
    }

    static void CreateBar(CQxStatusBar& bar, CTestFrame& frame) {
        ASSERT_EQ(bar.Create(frame.Handle()), 1);
        frame.Layout();
    }
    void CreateBar() { CreateBar(m_bar, *s_pFrame); }
    HWND Bar() const { return s_pFrame->Bar(); }
    std::string BarText() const { return WindowText(Bar()); }
    // The first field's top border line is in the shadow colour while the fields show.
    static COLORREF FirstFieldTop(HWND hBar) { return Pixel(hBar, 12, FIELD_TOP); }
    COLORREF FirstFieldTop() const { return FirstFieldTop(Bar()); }

    static CTestFrame* s_pFrame;
    static CTestFrame* s_pOtherFrame;
    CQxStatusBar m_bar;
    CQxStatusBar m_other; // a second bar on the other frame
};
CTestFrame* StatusBarTest::s_pFrame = nullptr;
CTestFrame* StatusBarTest::s_pOtherFrame = nullptr;

TEST_F(StatusBarTest, FieldsAreNumberedInCreationOrderUpToEleven) {
    CreateBar();
    // Orbeld's own set, in its order.
    EXPECT_EQ(m_bar.CreateCurPos(), 0u);
    m_bar.LeaveGap(2);
    EXPECT_EQ(m_bar.CreateSwitch("Ins", "Ovr"), 1u);
    EXPECT_EQ(m_bar.CreateCapsLock("Caps"), 1);
    EXPECT_EQ(m_bar.CreateCapsLock("Caps"), 1); // has one already: no second field
    EXPECT_EQ(m_bar.CreateNumLock("Num"), 1);
    EXPECT_EQ(m_bar.CreateSelection(" ,Align,Indent"), 4u);
    m_bar.LeaveGap(2);
    EXPECT_EQ(m_bar.CreateSwitch("Edit", "Read"), 5u);
    EXPECT_EQ(m_bar.CreateSwitch("Clean", "Modified"), 6u);
    EXPECT_EQ(m_bar.CreateSwitch(" ", "Auto-save"), 7u);
    EXPECT_EQ(m_bar.CreateClock(), 1);
    for (UINT i = 8; i < ZENDL_MAX_FIELDS; ++i)
        EXPECT_EQ(m_bar.CreateCurPos(), i);

    EXPECT_EQ(m_bar.CreateCurPos(), ZENDL_NO_FIELD);
    EXPECT_EQ(m_bar.CreateSwitch("a", "b"), ZENDL_NO_FIELD);
    EXPECT_EQ(m_bar.CreateSelection("a,b"), ZENDL_NO_FIELD);
    // The refusals left the table as it was.
    EXPECT_EQ(m_bar.SetFieldSwitch(ZENDL_MAX_FIELDS, 1), 0);
    EXPECT_EQ(m_bar.FlipFieldSwitch(7), 0);
    EXPECT_EQ(m_bar.FlipFieldSwitch(7), 1);

    // A full bar cannot take a lock field either.
    ASSERT_EQ(m_bar.Destroy(), 1);
    CreateBar();
    for (UINT i = 0; i < ZENDL_MAX_FIELDS; ++i)
        ASSERT_EQ(m_bar.CreateCurPos(), i);
    EXPECT_EQ(m_bar.CreateNumLock("Num"), 0);
}

TEST_F(StatusBarTest, SwitchesAndSelectionsReportTheirPreviousState) {
    CreateBar();
    const UINT nPos = m_bar.CreateCurPos();
    const UINT nSwitch = m_bar.CreateSwitch("Edit", "Read");
    const UINT nSel = m_bar.CreateSelection(" ,Align,Indent");
    const UINT nEmpty = m_bar.CreateSelection("");
    struct Step {
        const char* what;
        std::function<int()> call;
        int nExpected;
    } steps[] = {
        {"any non-zero switches on", [&] { return m_bar.SetFieldSwitch(nSwitch, 2); }, 0},
        {"on before", [&] { return m_bar.SetFieldSwitch(nSwitch, 0); }, 1},
        {"off before", [&] { return m_bar.SetFieldSwitch(nSwitch, 0); }, 0},
        {"flip from off", [&] { return m_bar.FlipFieldSwitch(nSwitch); }, 0},
        {"flip from on", [&] { return m_bar.FlipFieldSwitch(nSwitch); }, 1},
        {"select item 2", [&] { return m_bar.SetFieldSelection(nSel, 2); }, 0},
        {"item 3 does not exist", [&] { return m_bar.SetFieldSelection(nSel, 3); }, 2},
        {"nor does -1", [&] { return m_bar.SetFieldSelection(nSel, -1); }, 2},
        {"select item 1", [&] { return m_bar.SetFieldSelection(nSel, 1); }, 2},
        {"a selection without items", [&] { return m_bar.SetFieldSelection(nEmpty, 0); }, 0},
        // Operations of another kind fall through and change nothing.
        {"switch a selection", [&] { return m_bar.SetFieldSwitch(nSel, 1); }, 0},
        {"flip a position", [&] { return m_bar.FlipFieldSwitch(nPos); }, 0},
        {"select on a switch", [&] { return m_bar.SetFieldSelection(nSwitch, 2); }, 0},
        {"the selection kept item 1", [&] { return m_bar.SetFieldSelection(nSel, 0); }, 1},
        {"the switch stayed off", [&] { return m_bar.FlipFieldSwitch(nSwitch); }, 0},
        // Indices no call returned are refused.
        {"index past the fields", [&] { return m_bar.SetFieldSwitch(nEmpty + 1, 1); }, 0},
        {"the refusal value", [&] { return m_bar.FlipFieldSwitch(ZENDL_NO_FIELD); }, 0},
    };
    for (const Step& step : steps)
        EXPECT_EQ(step.call(), step.nExpected) << step.what;

    // The position shows what it is given; a minimised document blanks it with line -1.
    m_bar.SetFieldCurPos(nPos, 12, 5);
    const std::vector<COLORREF> atLine12 = BarPixels(Bar());
    ASSERT_FALSE(atLine12.empty());
    m_bar.SetFieldCurPos(nPos, static_cast<DWORD>(-1), 0);
    const std::vector<COLORREF> blanked = BarPixels(Bar());
    EXPECT_NE(blanked, atLine12) << "the position did not change on the screen";
    // Indices no call returned, and fields of another kind, are left alone.
    m_bar.SetFieldCurPos(ZENDL_NO_FIELD, 1, 1);
    m_bar.SetFieldCurPos(nEmpty + 1, 1, 1);
    m_bar.SetFieldCurPos(nSwitch, 1, 1);
    m_bar.SetFieldCurPos(nSel, 1, 1);
    EXPECT_EQ(BarPixels(Bar()), blanked);
    m_bar.SetFieldCurPos(nPos, 12, 5);
    EXPECT_EQ(BarPixels(Bar()), atLine12);
}

TEST_F(StatusBarTest, PositionsPastThirtyTwoBitsShowWholeAndNoLineShowsNothing) {
    CreateBar();
    const UINT nPos = m_bar.CreateCurPos();
    RECT rc;
    ::GetClientRect(Bar(), &rc);
    // The left part of the field, inside its border: a ten-digit offset reaches it.
    const RECT rcLeft{12, 5, 40, rc.bottom - 3};
    m_bar.SetFieldCurPos64(nPos, 0x40000010, 4);
    const std::vector<COLORREF> low = BarPixels(Bar());
    m_bar.SetFieldCurPos64(nPos, 0x140000010, 4); // the same low 32 bits
    EXPECT_NE(BarPixels(Bar()), low) << "the line lost its high bits";
    EXPECT_TRUE(HasInk(Bar(), rcLeft)) << "a ten-digit line does not fit the field";
    m_bar.SetFieldCurPos64(nPos, ZENDL_NO_LINE, 0);
    EXPECT_FALSE(HasInk(Bar(), rcLeft));
    const std::vector<COLORREF> empty = BarPixels(Bar());
    // The 32-bit setter still means -1 as a signed line, which shows.
    m_bar.SetFieldCurPos(nPos, static_cast<DWORD>(-1), 0);
    EXPECT_NE(BarPixels(Bar()), empty);
    m_bar.SetFieldCurPos64(nPos, 0x40000010, 4);
    EXPECT_EQ(BarPixels(Bar()), low);
}

TEST(StatusBarWithoutWindow, DoesNothingAndRefusesFields) {
    CQxStatusBar bar;
    EXPECT_EQ(bar.CreateCurPos(), ZENDL_NO_FIELD);
    EXPECT_EQ(bar.CreateSwitch("a", "b"), ZENDL_NO_FIELD);
    EXPECT_EQ(bar.CreateCapsLock("Caps"), 0);
    EXPECT_EQ(bar.CreateClock(), 0);
    EXPECT_EQ(bar.SetFieldSwitch(0, 1), 0);
    EXPECT_EQ(bar.Size(400, 300), 0);
    bar.DisplayMessage("nobody sees this", 1);
    bar.UpdateKeyLocks();
    bar.UpdateColours();
    EXPECT_EQ(bar.Destroy(), 0);
}

TEST_F(StatusBarTest, SizePutsTheBarAlongTheBottomAndTheClockAtTheRight) {
    CreateBar();
    m_bar.CreateCurPos();
    ASSERT_EQ(m_bar.CreateClock(), 1);
    for (SIZE client : {SIZE{480, 200}, SIZE{360, 150}}) {
        s_pFrame->ResizeClient(client.cx, client.cy);
        RECT rcFrame;
        ::GetClientRect(s_pFrame->Handle(), &rcFrame);
        const int h = s_pFrame->BarHeight();
        ASSERT_GT(h, 10);
        RECT rcBar = ChildRect(Bar());
        EXPECT_EQ(rcBar.left, 0);
        EXPECT_EQ(rcBar.right, rcFrame.right);
        EXPECT_EQ(rcBar.top, rcFrame.bottom - h);
        EXPECT_EQ(rcBar.bottom, rcFrame.bottom);
        EXPECT_EQ(ChildRect(s_pFrame->Client()).bottom, rcFrame.bottom - h);
        // The clock's right border stands 10 pixels in from the bar's right end.
        EXPECT_EQ(Pixel(Bar(), rcFrame.right - 10, h / 2), HIGHLIGHT);
        EXPECT_EQ(Pixel(Bar(), rcFrame.right - 9, h / 2), FACE);
    }
}

TEST_F(StatusBarTest, TheCapsLockFieldFollowsTheKey) {
    CRestoreCapsLock restore;
    SetCapsLockState(false);
    CreateBar();
    ASSERT_EQ(m_bar.CreateCapsLock("Caps"), 1); // the first field, so its text starts near x 10
    const RECT rcText{11, FIELD_TOP + 1, 40, s_pFrame->BarHeight() - 3};
    EXPECT_FALSE(HasInk(Bar(), rcText)) << "off shows an empty frame";
    EXPECT_EQ(FirstFieldTop(), SHADOW);

    ::SetForegroundWindow(s_pFrame->Handle());
    PressCapsLock();
    EXPECT_TRUE(WaitFor([&] { return CapsLockOn() && HasInk(Bar(), rcText); }, 5000)) << "pressed once";
    PressCapsLock();
    EXPECT_TRUE(WaitFor([&] { return !CapsLockOn() && !HasInk(Bar(), rcText); }, 5000)) << "pressed twice";

    // Changed while the program was not looking: the bar catches up when told to.
    SetCapsLockState(true);
    EXPECT_FALSE(HasInk(Bar(), rcText));
    m_bar.UpdateKeyLocks();
    EXPECT_TRUE(HasInk(Bar(), rcText));
}

TEST_F(StatusBarTest, AMessageCoversTheFieldsUntilCleared) {
    CreateBar();
    m_bar.CreateCurPos();
    ASSERT_EQ(FirstFieldTop(), SHADOW);
    m_bar.DisplayMessage("Matching brace not found", 0);
    EXPECT_EQ(BarText(), "Matching brace not found");
    EXPECT_EQ(FirstFieldTop(), FACE);
    m_bar.ClearMessage();
    EXPECT_EQ(BarText(), "");
    EXPECT_EQ(FirstFieldTop(), SHADOW);
}

TEST_F(StatusBarTest, MessagesByIdentifierComeFromTheParentsModule) {
    CreateBar();
    m_bar.DisplayMessage(IDS_TEST_NOTICE, 0);
    EXPECT_EQ(BarText(), "Task completed with errors");
    m_bar.DisplayMessage(IDS_TEST_MISSING, 0);
    EXPECT_EQ(BarText(), "No resource string 9999");
    m_bar.DisplayMessage(0u, 0);
    EXPECT_EQ(BarText(), "");
    EXPECT_EQ(FirstFieldTop(), FACE) << "no fields, so nothing but the face";
}

TEST_F(StatusBarTest, AMessageTimesOutOnlyWhenGivenATimeout) {
    CreateBar();
    m_bar.CreateCurPos();
    m_bar.DisplayMessage("Operation cancelled!", 1);
    EXPECT_TRUE(WaitFor([&] { return BarText().empty(); }, 10000)) << "still shown long after its second";
    EXPECT_EQ(FirstFieldTop(), SHADOW);

    // A second bar keeps its message without a timeout; 66 seconds wrapped at 65,536 ms would be
    // 464 milliseconds, and the one-second timer of the message it replaces must not fire.
    CreateBar(m_other, *s_pOtherFrame);
    m_other.DisplayMessage("Until cleared", 0);
    m_bar.DisplayMessage("Short", 1);
    m_bar.DisplayMessage("Long", 66);
    ASSERT_TRUE(PumpPastTimers(1500));
    EXPECT_EQ(WindowText(s_pOtherFrame->Bar()), "Until cleared");
    EXPECT_EQ(BarText(), "Long");
}

TEST_F(StatusBarTest, DestroyReturnsOneThenZeroAndTheBarCanBeRebuilt) {
    CreateBar();
    EXPECT_EQ(m_bar.Create(s_pFrame->Handle()), 0) << "a bar with a window keeps it";
    m_bar.CreateCurPos();
    ASSERT_EQ(m_bar.CreateClock(), 1);
    EXPECT_EQ(m_bar.Destroy(), 1);
    EXPECT_EQ(Bar(), nullptr);
    EXPECT_EQ(m_bar.Destroy(), 0);
    EXPECT_EQ(m_bar.CreateCurPos(), ZENDL_NO_FIELD);

    CreateBar();
    EXPECT_EQ(m_bar.CreateCurPos(), 0u);
    EXPECT_EQ(m_bar.CreateClock(), 1);
    EXPECT_EQ(m_bar.CreateClock(), 0) << "one clock per bar";
    m_bar.DeleteClock();
    EXPECT_EQ(m_bar.CreateClock(), 1);
    EXPECT_EQ(FirstFieldTop(), SHADOW);

    // At the program's end the frame window goes first and takes the bar window with it.
    CFrameBar closing(120, 120);
    CreateBar(closing.m_bar, closing.m_frame);
    closing.m_bar.CreateCurPos();
    ::DestroyWindow(closing.m_frame.Handle());
    EXPECT_EQ(closing.m_bar.Destroy(), 1);
    EXPECT_EQ(closing.m_bar.Destroy(), 0);
}

TEST_F(StatusBarTest, BarsShareTheirDrawingObjectsSafely) {
    CreateBar();
    m_bar.CreateCurPos();
    CreateBar(m_other, *s_pOtherFrame);
    m_other.CreateCurPos();
    EXPECT_EQ(FirstFieldTop(s_pOtherFrame->Bar()), SHADOW);
    EXPECT_EQ(m_other.Destroy(), 1);
    ::InvalidateRect(Bar(), nullptr, TRUE);
    EXPECT_EQ(FirstFieldTop(), SHADOW) << "the remaining bar lost its pens";

    // The last bar gone, the next one builds them anew.
    ASSERT_EQ(m_bar.Destroy(), 1);
    CreateBar();
    m_bar.CreateCurPos();
    m_bar.UpdateColours();
    EXPECT_EQ(FirstFieldTop(), SHADOW);
}

} // namespace
