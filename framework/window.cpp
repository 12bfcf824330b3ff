// Window base: attaching objects to windows and dispatching their messages.
#include "framework/window.h"

namespace {
// Property name under which each window keeps its CWindow pointer: Attach sets it, FromHandle
// reads it and Detach removes it.
const char PROP_WINDOW_OBJECT[] = "OrbeldWindowObject";
// The number of SendPrivateMessage calls under way on this thread, and the MSG of the innermost
// one. Nested sends restore the outer MSG through the saved previous pointer.
thread_local int t_nPrivateSends = 0;
thread_local const MSG* t_pPrivateMsg = nullptr;
} // namespace

LRESULT SendPrivateMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Only a window of this thread can be called directly; anything else would cross a queue.
    DWORD pid = 0;
    // A null handle or a window of another thread is not sent anything, and 0 comes back.
    if (!hWnd || ::GetWindowThreadProcessId(hWnd, &pid) != ::GetCurrentThreadId()) return 0;
    MSG msg{hWnd, nMsg, wParam, lParam, 0, {}};
    const MSG* pPrev = t_pPrivateMsg;
    t_pPrivateMsg = &msg;
    ++t_nPrivateSends;
    LRESULT r = ::SendMessageA(hWnd, nMsg, wParam, lParam);
    --t_nPrivateSends;
    t_pPrivateMsg = pPrev;
    return r;
}

bool IsPrivateSend(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The message being handled must be the very one our own code sent, not one that arrived
    // through the queue while a private send was under way.
    const MSG* p = t_pPrivateMsg;
    // ISMEX_NOSEND means the message did not come from another thread's send. Matching message,
    // wParam and lParam then ties it to the send recorded above.
    return t_nPrivateSends > 0 && p && p->message == nMsg && p->wParam == wParam && p->lParam == lParam &&
           ::InSendMessageEx(nullptr) == ISMEX_NOSEND;
}

CWindow::~CWindow() {
    if (m_hWnd) {
        // The object goes first: the window must no longer reach it.
        HWND hWnd = m_hWnd;
        Detach();
        ::DestroyWindow(hWnd);
    }
}

CWindow* CWindow::FromHandle(HWND hWnd) {
    return hWnd ? static_cast<CWindow*>(::GetPropA(hWnd, PROP_WINDOW_OBJECT)) : nullptr;
}

CWindow*& CWindow::CreatingWindow() {
    thread_local CWindow* s_pCreating = nullptr;
    return s_pCreating;
}

bool CWindow::RegisterWindowClass(const char* pszClass, UINT nStyle, HICON hIcon, HBRUSH hbrBack,
                                  const char* pszMenu) {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc{};
    // An existing class is accepted as it is, so a later call with another style, icon, brush or
    // menu changes nothing.
    if (::GetClassInfoA(hInst, pszClass, &wc)) return true;
    wc.style = nStyle;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = hInst;
    wc.hIcon = hIcon;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = hbrBack;
    wc.lpszMenuName = pszMenu;
    wc.lpszClassName = pszClass;
    return ::RegisterClassA(&wc) != 0;
}

HWND CWindow::CreateEx(DWORD dwExStyle, const char* pszClass, const char* pszTitle, DWORD dwStyle, int x,
                       int y, int cx, int cy, HWND hParent, HMENU hMenuOrId, void* pParam) {
    // The thread-local slot lets StaticWndProc attach this object on the first message the new
    // window receives, before CreateWindowExA returns. It is cleared afterwards in case no message
    // arrived, for instance when creation fails.
    CreatingWindow() = this;
    HWND hWnd = ::CreateWindowExA(dwExStyle, pszClass, pszTitle, dwStyle, x, y, cx, cy, hParent, hMenuOrId,
                                  ::GetModuleHandleA(nullptr), pParam);
    CreatingWindow() = nullptr;
    return hWnd;
}

void CWindow::Attach(HWND hWnd) {
    m_hWnd = hWnd;
    ::SetPropA(hWnd, PROP_WINDOW_OBJECT, this);
}

void CWindow::Detach() {
    if (!m_hWnd) return;
    ::RemovePropA(m_hWnd, PROP_WINDOW_OBJECT);
    // Restoring the saved procedure hands a subclassed control back to its class procedure.
    if (m_pfnSuper) {
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    m_hWnd = nullptr;
}

bool CWindow::SubclassWindow(HWND hWnd) {
    // A window that already has an object is refused, so no object takes over another object's
    // window.
    if (!hWnd || FromHandle(hWnd)) return false;
    Attach(hWnd);
    m_pfnSuper = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(StaticWndProc)));
    return true;
}

void CWindow::DestroyWindow() {
    if (m_hWnd) ::DestroyWindow(m_hWnd);
}

std::string CWindow::WindowText() const {
    int n = ::GetWindowTextLengthA(m_hWnd);
    // One extra byte holds the terminator. The string is then cut to the count GetWindowTextA
    // reports, which may be shorter than the length estimate.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(m_hWnd, text.data(), n + 1)));
    return text;
}

bool CWindow::OnCmdMsg(UINT, CCmdUI*) { return false; }

bool CWindow::PreTranslateMessage(MSG*) { return false; }

// m_pCurrentMsg points at the MSG that Dispatch built for the message under way, so Default passes
// that same message on. Outside any handler it returns 0.
LRESULT CWindow::Default() {
    const MSG* p = m_pCurrentMsg;
    return p ? DefWindowProc(p->message, p->wParam, p->lParam) : 0;
}

LRESULT CWindow::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(nMsg, wParam, lParam);
}

LRESULT CWindow::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, nMsg, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, nMsg, wParam, lParam);
}

LRESULT CWindow::Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    MSG msg{m_hWnd, nMsg, wParam, lParam, 0, {}};
    // Saving and restoring the previous pointer keeps Default right when a handler sends a message
    // to its own window.
    const MSG* pPrev = m_pCurrentMsg;
    m_pCurrentMsg = &msg;
    LRESULT lResult = WindowProc(nMsg, wParam, lParam);
    m_pCurrentMsg = pPrev;
    return lResult;
}

LRESULT CALLBACK CWindow::StaticWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWindow* pWnd = FromHandle(hWnd);
    // A window without the property is either one that CreateEx is creating on this thread, which
    // gets attached now, or one without an object, which gets DefWindowProcA.
    if (!pWnd) {
        pWnd = CreatingWindow();
        if (!pWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
        CreatingWindow() = nullptr;
        pWnd->Attach(hWnd);
    }
    // WM_NCDESTROY is the last message. The object handles it, is detached, and only then does
    // PostNcDestroy run, where a self-owning object may delete itself.
    if (nMsg == WM_NCDESTROY) {
        LRESULT lResult = pWnd->Dispatch(nMsg, wParam, lParam);
        pWnd->Detach();
        pWnd->PostNcDestroy();
        return lResult;
    }
    return pWnd->Dispatch(nMsg, wParam, lParam);
}
