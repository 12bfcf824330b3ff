// ZENDL: the status bar library. The bars live in their users' data; the font, the pens and
// brush, the clock timer, the keyboard hook and the list of live bars exist once per process.
#include "statusbar/qxstatus.h"

#include "framework/handles.h"
#include "statusbar/fields.h"
#include "statusbar/fieldtext.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr char STATUS_CLASS[] = "CQxStatusBar";
constexpr int FIELD_MARGIN = 10; // first field from the left edge, clock from the right edge
constexpr int FIELD_SPACE = 5;   // per gap unit between fields
constexpr int FIELD_TOP = 3;
constexpr int FIELD_BOTTOM_SPACE = 2;
constexpr int MESSAGE_LEFT = 10;
constexpr int MESSAGE_TOP = 4;
constexpr int MESSAGE_MAX = 128; // characters a message shows, with the terminating zero
constexpr UINT_PTR MESSAGE_TIMER_ID = 1;
constexpr UINT UM_KEYLOCKS = WM_USER + 1; // to a bar window: read the lock keys again
constexpr UINT CLOCK_PERIOD = 60000;
// Widest position text the field makes room for: a hex view's offsets run to ten digits in a file
// of a few gigabytes.
constexpr char CURPOS_SAMPLE[] = "1234567890 : 1234";

// One copy for all bars of the process.
struct CLibraryState {
    HINSTANCE hInstance = nullptr;
    bool bClassRegistered = false;
    CFontHandle font;
    CBrushHandle brFace;
    CPenHandle penFrame;
    CPenHandle penShadow;
    CPenHandle penHighlight;
    bool bColour = true;
    int nBarHeight = 0;
    std::vector<CQxStatusBar*> bars; // live bars, newest first
    int nClocks = 0;                 // clocks whose timer runs
    UINT_PTR nClockTimer = 0;
    HHOOK hHook = nullptr;
};
CLibraryState s_lib;

void CreateColourObjects() {
    s_lib.brFace.Reset(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
    s_lib.penFrame.Reset(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_WINDOWFRAME)));
    s_lib.penShadow.Reset(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNSHADOW)));
    s_lib.penHighlight.Reset(::CreatePen(PS_SOLID, 1, ::GetSysColor(COLOR_BTNHIGHLIGHT)));
}

void SetClassBrush(HWND hWnd, HBRUSH hBrush) {
    ::SetClassLongPtrA(hWnd, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(hBrush));
}

HBRUSH StockBackground() {
    return static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH));
}

void StopClockTimer() {
    if (s_lib.nClockTimer) ::KillTimer(nullptr, s_lib.nClockTimer);
    s_lib.nClockTimer = 0;
}

int KeyToggled(int nVirtKey) {
    return ::GetKeyState(nVirtKey) & 1;
}

} // namespace

// The library's side of the bar: everything that needs the private members.
struct CQxStatusBarImpl {
    static bool RegisterStatusClass() {
        if (s_lib.bClassRegistered) return true;
        WNDCLASSA wc{};
        wc.style = CS_GLOBALCLASS | CS_HREDRAW;
        wc.lpfnWndProc = &CQxStatusBar::StatusWndProc;
        wc.cbWndExtra = sizeof(CQxStatusBar*);
        wc.hInstance = s_lib.hInstance;
        wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
        wc.hbrBackground = StockBackground();
        wc.lpszClassName = STATUS_CLASS;
        s_lib.bClassRegistered = ::RegisterClassA(&wc) != 0;
        return s_lib.bClassRegistered;
    }

    static void UnregisterStatusClass() {
        if (s_lib.bClassRegistered) ::UnregisterClassA(STATUS_CLASS, s_lib.hInstance);
        s_lib.bClassRegistered = false;
    }

    // The first live bar makes the shared drawing objects and installs the keyboard hook.
    static void SetUpShared(HWND hWnd) {
        CClientDC dc(hWnd);
        LOGFONTA lf{};
        lf.lfHeight = -::MulDiv(10, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
        lf.lfWeight = 200;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
        lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
        lf.lfQuality = DEFAULT_QUALITY;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        lstrcpyA(lf.lfFaceName, "Arial");
        s_lib.font.Reset(::CreateFontIndirectA(&lf));
        TEXTMETRICA tm{};
        {
            CSelectObject select(dc, s_lib.font ? static_cast<HGDIOBJ>(s_lib.font.Get())
                                                : ::GetStockObject(SYSTEM_FONT));
            ::GetTextMetricsA(dc, &tm);
        }
        s_lib.nBarHeight = tm.tmHeight - tm.tmInternalLeading + 10;
        // True-colour displays report -1 colours.
        int nColours = ::GetDeviceCaps(dc, NUMCOLORS);
        s_lib.bColour = nColours == -1 || nColours > 2;
        CreateColourObjects();
        SetClassBrush(hWnd, s_lib.brFace);
        s_lib.bars.clear();
        // Only this thread's keys: the lock fields follow the program's own keyboard input.
        s_lib.hHook =
            ::SetWindowsHookExA(WH_KEYBOARD, &CQxStatusBar::KbdFilter, nullptr, ::GetCurrentThreadId());
    }

    static void TearDownShared(HWND hWnd) {
        s_lib.font.Reset();
        if (::IsWindow(hWnd)) SetClassBrush(hWnd, StockBackground());
        s_lib.brFace.Reset();
        s_lib.penFrame.Reset();
        s_lib.penShadow.Reset();
        s_lib.penHighlight.Reset();
        if (s_lib.hHook) ::UnhookWindowsHookEx(s_lib.hHook);
        s_lib.hHook = nullptr;
    }

    // Width of the widest text in a plain context of the bar window (the system font), but never
    // less than the bar font needs: at some display resolutions that one is the wider, and the
    // text would be cut. -1 without a context.
    static int Measure(CQxStatusBar& bar, const std::vector<std::string>& texts) {
        CClientDC dc(bar.m_hWnd);
        if (!dc) return -1;
        bar.m_hDC = dc;
        int nWidth = MeasureFieldTexts(dc, texts);
        if (s_lib.font) {
            CSelectObject select(dc, s_lib.font);
            nWidth = std::max(nWidth, MeasureFieldTexts(dc, texts));
        }
        bar.m_hDC = nullptr;
        return nWidth;
    }

    // Places a field after the last one.
    template <class MakeField>
    static UINT AddField(CQxStatusBar& bar, const std::vector<std::string>& texts, MakeField make) {
        if (!bar.m_hWnd || bar.m_nFields >= ZENDL_MAX_FIELDS) return ZENDL_NO_FIELD;
        int nWidth = Measure(bar, texts);
        if (nWidth < 0) return ZENDL_NO_FIELD;
        RECT rc;
        rc.left = bar.m_nFields == 0
                      ? FIELD_MARGIN
                      : bar.m_apFields[bar.m_nFields - 1]->FieldRect().right + FIELD_SPACE * bar.m_nGap;
        rc.right = rc.left + nWidth + 1;
        rc.top = FIELD_TOP;
        rc.bottom = s_lib.nBarHeight - FIELD_BOTTOM_SPACE;
        // The table gets its entry only once the field exists.
        CStatusField* pField = make(rc);
        bar.m_nGap = 1;
        bar.m_apFields[bar.m_nFields] = pField;
        ::InvalidateRect(bar.m_hWnd, &rc, TRUE);
        return static_cast<UINT>(bar.m_nFields++);
    }

    static UINT AddSwitch(CQxStatusBar& bar, LPCSTR pszOff, LPCSTR pszOn) {
        try {
            std::string strOff = pszOff ? pszOff : "";
            std::string strOn = pszOn ? pszOn : "";
            return AddField(bar, {strOff, strOn},
                            [&](const RECT& rc) { return new CSwitchField(rc, strOff, strOn); });
        } catch (const std::bad_alloc&) {
            return ZENDL_NO_FIELD;
        }
    }

    static int CreateLockField(CQxStatusBar& bar, int& nField, LPCSTR pszText, int nVirtKey) {
        if (!bar.m_hWnd) return 0;
        if (nField < 0) {
            UINT nIndex = AddSwitch(bar, "", pszText);
            if (nIndex == ZENDL_NO_FIELD) return 0;
            nField = static_cast<int>(nIndex);
            bar.m_apFields[nField]->SetSwitch(bar.m_hWnd, KeyToggled(nVirtKey));
        }
        return 1;
    }

    static CStatusField* Field(const CQxStatusBar& bar, UINT nField) {
        if (!bar.m_hWnd || nField >= static_cast<UINT>(bar.m_nFields)) return nullptr;
        return bar.m_apFields[nField];
    }

    static void SetLock(CQxStatusBar& bar, int nField, int bOn) {
        if (bar.m_hWnd && nField >= 0) bar.m_apFields[nField]->SetSwitch(bar.m_hWnd, bOn);
    }

    static void InvalidateClocks() {
        for (CQxStatusBar* pBar : s_lib.bars)
            if (pBar->m_pClock && pBar->m_hWnd) pBar->m_pClock->InvalidateText(pBar->m_hWnd);
    }

    static void Paint(CQxStatusBar& bar, HWND hWnd) {
        CPaintDC dc(hWnd);
        if (!bar.m_hWnd || !::IsWindowVisible(hWnd) || ::IsIconic(hWnd)) return;
        bar.m_hDC = dc;
        const RECT& rcPaint = dc.Info().rcPaint;
        HGDIOBJ hOldPen = ::SelectObject(dc, s_lib.penFrame);
        ::MoveToEx(dc, rcPaint.left, 0, nullptr);
        ::LineTo(dc, rcPaint.right, 0);
        if (s_lib.bColour) {
            ::SelectObject(dc, s_lib.penHighlight);
            ::MoveToEx(dc, rcPaint.left, 1, nullptr);
            ::LineTo(dc, rcPaint.right, 1);
        }
        HGDIOBJ hOldFont = s_lib.font ? ::SelectObject(dc, s_lib.font) : nullptr;
        ::SetBkMode(dc, OPAQUE);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        ::SetBkColor(dc, ::GetSysColor(COLOR_BTNFACE));
        if (bar.m_bMessageShown) {
            char text[MESSAGE_MAX];
            int nLength = ::GetWindowTextA(hWnd, text, MESSAGE_MAX);
            ::SetTextAlign(dc, TA_LEFT | TA_TOP);
            ::TextOutA(dc, MESSAGE_LEFT, MESSAGE_TOP, text, nLength);
        } else {
            CFieldPaintTools tools{s_lib.penShadow, s_lib.penHighlight, s_lib.bColour};
            for (int i = 0; i < bar.m_nFields; ++i)
                bar.m_apFields[i]->Paint(dc, tools);
            if (bar.m_pClock) bar.m_pClock->Paint(dc, tools);
        }
        if (hOldFont) ::SelectObject(dc, hOldFont);
        ::SelectObject(dc, hOldPen);
        bar.m_hDC = nullptr;
    }
};

// Library exit work happens here; the old exit procedure keeps its ordinal as a no-op.
extern "C" int WINAPI WEP(int) {
    return 1;
}

BOOL WINAPI DllMain(HINSTANCE hInstance, DWORD dwReason, LPVOID pReserved) {
    switch (dwReason) {
    case DLL_PROCESS_ATTACH:
        s_lib.hInstance = hInstance;
        ::DisableThreadLibraryCalls(hInstance);
        CQxStatusBarImpl::RegisterStatusClass(); // Create retries if this fails
        break;
    case DLL_PROCESS_DETACH:
        // At process end the system takes everything back; only an unload needs the clean-up.
        if (pReserved) break;
        if (s_lib.hHook) ::UnhookWindowsHookEx(s_lib.hHook);
        s_lib.hHook = nullptr;
        if (s_lib.nClocks > 0) StopClockTimer();
        CQxStatusBarImpl::UnregisterStatusClass();
        break;
    default:
        break;
    }
    return TRUE;
}

// Without a window nothing else is read, but nothing is left undefined either.
CQxStatusBar::CQxStatusBar()
    : m_bDestroyed(0), m_bMessageShown(0), m_nGap(1), m_pClock(nullptr), m_nCapsLockField(-1),
      m_nNumLockField(-1), m_nMessageTimer(0), m_hInstance(nullptr), m_hWnd(nullptr), m_hDC(nullptr),
      m_nFields(0), m_apFields{} {}

CQxStatusBar::~CQxStatusBar() {
    Destroy();
}

int CQxStatusBar::Create(HWND hWndParent) {
    // A bar that has a window keeps it: a second window would leave the first one's fields orphaned.
    if (m_hWnd || !CQxStatusBarImpl::RegisterStatusClass()) return 0;
    try {
        s_lib.bars.reserve(s_lib.bars.size() + 1); // the only step below that could fail late
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_hInstance = reinterpret_cast<HINSTANCE>(::GetWindowLongPtrA(hWndParent, GWLP_HINSTANCE));
    HWND hWnd = ::CreateWindowExA(0, STATUS_CLASS, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hWndParent,
                                  nullptr, m_hInstance, this);
    if (!hWnd) return 0;
    m_hWnd = hWnd;
    m_bDestroyed = 0;
    m_bMessageShown = 0;
    m_nFields = 0;
    m_nMessageTimer = 0;
    m_nGap = 1;
    m_pClock = nullptr;
    m_nCapsLockField = -1;
    m_nNumLockField = -1;
    m_hDC = nullptr;
    if (s_lib.bars.empty()) CQxStatusBarImpl::SetUpShared(hWnd);
    s_lib.bars.insert(s_lib.bars.begin(), this);
    return 1;
}

int CQxStatusBar::Destroy() {
    if (!m_hWnd) return 0;
    DeleteClock();
    if (m_nMessageTimer) ::KillTimer(m_hWnd, m_nMessageTimer);
    m_nMessageTimer = 0;
    for (int i = 0; i < m_nFields; ++i)
        delete m_apFields[i];
    m_nFields = 0;
    m_nCapsLockField = m_nNumLockField = -1;
    s_lib.bars.erase(std::remove(s_lib.bars.begin(), s_lib.bars.end(), this), s_lib.bars.end());
    if (s_lib.bars.empty()) CQxStatusBarImpl::TearDownShared(m_hWnd);
    HWND hWnd = m_hWnd;
    m_hWnd = nullptr;
    if (::IsWindow(hWnd)) {
        ::SetWindowLongPtrA(hWnd, 0, 0);
        if (!m_bDestroyed) {
            m_bDestroyed = 1;
            ::DestroyWindow(hWnd);
        }
    }
    return 1;
}

UINT CQxStatusBar::CreateCurPos() {
    try {
        return CQxStatusBarImpl::AddField(*this, {CURPOS_SAMPLE},
                                          [](const RECT& rc) { return new CCurPosField(rc); });
    } catch (const std::bad_alloc&) {
        return ZENDL_NO_FIELD;
    }
}

UINT CQxStatusBar::CreateSwitch(LPCSTR pszOff, LPCSTR pszOn) {
    return CQxStatusBarImpl::AddSwitch(*this, pszOff, pszOn);
}

UINT CQxStatusBar::CreateSelection(LPCSTR pszItems) {
    try {
        std::vector<std::string> items = SplitSelectionItems(pszItems ? pszItems : "");
        return CQxStatusBarImpl::AddField(
            *this, items, [&](const RECT& rc) { return new CSelectionField(rc, std::move(items)); });
    } catch (const std::bad_alloc&) {
        return ZENDL_NO_FIELD;
    }
}

int CQxStatusBar::CreateCapsLock(LPCSTR pszText) {
    return CQxStatusBarImpl::CreateLockField(*this, m_nCapsLockField, pszText, VK_CAPITAL);
}

int CQxStatusBar::CreateNumLock(LPCSTR pszText) {
    return CQxStatusBarImpl::CreateLockField(*this, m_nNumLockField, pszText, VK_NUMLOCK);
}

void CQxStatusBar::LeaveGap(int nUnits) {
    if (m_hWnd && nUnits >= 0) m_nGap = nUnits + 1;
}

int CQxStatusBar::CreateClock() {
    if (!m_hWnd || m_pClock) return 0;
    char sTime[8], s1159[16], s2359[16];
    ::GetProfileStringA("intl", "sTime", ":", sTime, sizeof sTime);
    int iTime = static_cast<int>(::GetProfileIntA("intl", "iTime", 0));
    ::GetProfileStringA("intl", "s1159", "am", s1159, sizeof s1159);
    ::GetProfileStringA("intl", "s2359", "pm", s2359, sizeof s2359);
    try {
        CClockFormat fmt = MakeClockFormat(sTime, iTime, s1159, s2359);
        int nWidth = CQxStatusBarImpl::Measure(*this, WidestClockTexts(fmt));
        if (nWidth < 0) return 0;
        RECT rcClient;
        ::GetClientRect(m_hWnd, &rcClient);
        RECT rc;
        rc.right = rcClient.right - FIELD_MARGIN;
        rc.left = rc.right - nWidth - 1;
        rc.top = FIELD_TOP;
        rc.bottom = s_lib.nBarHeight - FIELD_BOTTOM_SPACE;
        auto* pClock = new CClockField(rc, fmt);
        m_pClock = pClock;
        pClock->InvalidateText(m_hWnd);
        if (!s_lib.nClockTimer) {
            SYSTEMTIME st;
            ::GetLocalTime(&st);
            UINT nFirst = (60 - st.wSecond) * 1000u - st.wMilliseconds; // the next whole minute
            s_lib.nClockTimer = ::SetTimer(nullptr, 0, nFirst, &CQxStatusBar::TimerInitProc);
        }
        if (!s_lib.nClockTimer) return 0;
        pClock->m_bCounted = true;
        ++s_lib.nClocks;
        return 1;
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

void CQxStatusBar::DeleteClock() {
    if (!m_hWnd || !m_pClock) return;
    // A clock whose timer never started was not counted, and must not stop another bar's clock.
    if (static_cast<CClockField*>(m_pClock)->m_bCounted && --s_lib.nClocks == 0) StopClockTimer();
    delete m_pClock;
    m_pClock = nullptr;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CQxStatusBar::SetFieldCurPos(UINT nField, DWORD dwLine, UINT nColumn) {
    // Signed, as the 32-bit callers mean it: line -1 (0xFFFFFFFF) is their blank.
    SetFieldCurPos64(nField, static_cast<std::int32_t>(dwLine), nColumn);
}

void CQxStatusBar::SetFieldCurPos64(UINT nField, LONGLONG llLine, UINT nColumn) {
    if (CStatusField* pField = CQxStatusBarImpl::Field(*this, nField)) pField->SetCurPos(m_hWnd, llLine, nColumn);
}

int CQxStatusBar::SetFieldSelection(UINT nField, int nItem) {
    CStatusField* pField = CQxStatusBarImpl::Field(*this, nField);
    return pField ? pField->SetSelection(m_hWnd, nItem) : 0;
}

int CQxStatusBar::SetFieldSwitch(UINT nField, int bOn) {
    CStatusField* pField = CQxStatusBarImpl::Field(*this, nField);
    return pField ? pField->SetSwitch(m_hWnd, bOn) : 0;
}

int CQxStatusBar::FlipFieldSwitch(UINT nField) {
    CStatusField* pField = CQxStatusBarImpl::Field(*this, nField);
    return pField ? pField->Flip(m_hWnd) : 0;
}

void CQxStatusBar::DisplayMessage(LPCSTR pszText, UINT nSeconds) {
    if (!m_hWnd) return;
    if (m_nMessageTimer) ::KillTimer(m_hWnd, m_nMessageTimer);
    m_nMessageTimer = 0;
    m_bMessageShown = pszText != nullptr;
    ::SetWindowTextA(m_hWnd, pszText ? pszText : "");
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (nSeconds && m_bMessageShown)
        m_nMessageTimer = ::SetTimer(m_hWnd, MESSAGE_TIMER_ID, MessageTimeoutMillis(nSeconds), nullptr);
}

void CQxStatusBar::DisplayMessage(UINT nStringId, UINT nSeconds) {
    if (!m_hWnd) return;
    if (nStringId == 0) {
        ClearMessage();
        return;
    }
    char text[MESSAGE_MAX];
    if (::LoadStringA(m_hInstance, nStringId, text, sizeof text) <= 0)
        std::snprintf(text, sizeof text, "No resource string %u", nStringId);
    DisplayMessage(text, nSeconds);
}

void CQxStatusBar::ClearMessage() {
    DisplayMessage(static_cast<LPCSTR>(nullptr), 0);
}

int CQxStatusBar::Size(int cx, int cy) {
    if (!m_hWnd) return 0;
    ::MoveWindow(m_hWnd, 0, cy - s_lib.nBarHeight, cx, s_lib.nBarHeight, TRUE);
    if (m_pClock) m_pClock->Move(m_hWnd, cx - FIELD_MARGIN - m_pClock->Width());
    return s_lib.nBarHeight;
}

void CQxStatusBar::UpdateColours() {
    if (!m_hWnd) return;
    SetClassBrush(m_hWnd, StockBackground());
    CreateColourObjects();
    SetClassBrush(m_hWnd, s_lib.brFace);
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CQxStatusBar::UpdateKeyLocks() {
    CQxStatusBarImpl::SetLock(*this, m_nCapsLockField, KeyToggled(VK_CAPITAL));
    CQxStatusBarImpl::SetLock(*this, m_nNumLockField, KeyToggled(VK_NUMLOCK));
}

LRESULT CALLBACK CQxStatusBar::StatusWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pBar = reinterpret_cast<CQxStatusBar*>(::GetWindowLongPtrA(hWnd, 0));
    switch (nMsg) {
    case WM_NCCREATE:
        ::SetWindowLongPtrA(
            hWnd, 0, reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        break;
    case WM_PAINT:
        if (!pBar) break;
        CQxStatusBarImpl::Paint(*pBar, hWnd);
        return 0;
    case WM_TIMER:
        if (pBar && pBar->m_nMessageTimer && wParam == pBar->m_nMessageTimer) {
            pBar->ClearMessage();
            return 0;
        }
        break;
    case UM_KEYLOCKS:
        if (pBar) pBar->UpdateKeyLocks();
        return 0;
    case WM_DESTROY:
        if (pBar) pBar->m_bDestroyed = 1;
        break;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

LRESULT CALLBACK CQxStatusBar::KbdFilter(int nCode, WPARAM wParam, LPARAM lParam) {
    // Key going down (bit 31 clear), and not merely peeked at. The hook runs before the key
    // message changes the thread's key state, so the bars read the toggle state once the message
    // has been taken, from a message of their own.
    if (nCode >= 0 && nCode != HC_NOREMOVE && (wParam == VK_CAPITAL || wParam == VK_NUMLOCK) &&
        !(static_cast<DWORD>(lParam) & 0x80000000u)) {
        for (CQxStatusBar* pBar : s_lib.bars) {
            int nField = wParam == VK_CAPITAL ? pBar->m_nCapsLockField : pBar->m_nNumLockField;
            if (pBar->m_hWnd && nField >= 0) ::PostMessageA(pBar->m_hWnd, UM_KEYLOCKS, 0, 0);
        }
    }
    return ::CallNextHookEx(s_lib.hHook, nCode, wParam, lParam);
}

void CALLBACK CQxStatusBar::TimerInitProc(HWND, UINT, UINT_PTR, DWORD) {
    // Aligned to the minute now; from here on once a minute.
    StopClockTimer();
    s_lib.nClockTimer = ::SetTimer(nullptr, 0, CLOCK_PERIOD, &CQxStatusBar::TimerProc);
    CQxStatusBarImpl::InvalidateClocks();
}

void CALLBACK CQxStatusBar::TimerProc(HWND, UINT, UINT_PTR, DWORD) {
    CQxStatusBarImpl::InvalidateClocks();
}
