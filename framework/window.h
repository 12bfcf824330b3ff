// Window base: a C++ object owns an HWND; messages reach its virtual WindowProc.
// Commands (WM_COMMAND from menus and accelerators) are routed through OnCmdMsg.
#pragma once

#include <windows.h>
#include <cstddef>
#include <string>

// State of one menu item while a popup is prepared: handlers enable or check it.
struct CCmdUI {
    UINT m_nID = 0;
    bool m_bEnable = true;
    int m_nCheck = -1; // -1: leave the check mark alone
    bool m_bRunWhenDisabled = false; // a key still reaches the handler of a greyed command (it alerts)
    void Enable(bool bOn = true) { m_bEnable = bOn; }
    void SetCheck(int nCheck = 1) { m_nCheck = nCheck; }
};

// Private messages that carry pointers are sent with SendPrivateMessage; a receiver accepts the
// pointer only when IsPrivateSend() says this very message was sent so, so a message posted or sent by another process or
// thread with a made-up pointer is refused.
LRESULT SendPrivateMessage(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
bool IsPrivateSend(UINT nMsg, WPARAM wParam, LPARAM lParam);

// One row of a command map: a range of ids, the handler and an optional enabler. A row that runs
// when disabled belongs to a command whose handler gives an alert where it cannot act.
template <class T> struct CCommandEntry {
    UINT nFirst;
    UINT nLast;
    void (T::*pfnCommand)(UINT nID);
    void (T::*pfnUpdate)(CCmdUI* pUI);
    bool bRunWhenDisabled = false;
};

// Runs (pUI null) or prepares (pUI set) command nID from a command map; false when the map lacks it.
template <class T, std::size_t N>
bool DispatchCommand(T* pThis, const CCommandEntry<T> (&map)[N], UINT nID, CCmdUI* pUI) {
    for (const auto& e : map) {
        if (nID < e.nFirst || nID > e.nLast) continue;
        if (pUI) {
            if (e.pfnUpdate) (pThis->*e.pfnUpdate)(pUI);
            pUI->m_bRunWhenDisabled = e.bRunWhenDisabled;
        } else {
            (pThis->*e.pfnCommand)(nID);
        }
        return true;
    }
    return false;
}

class CWindow {
public:
    CWindow() = default;
    virtual ~CWindow();
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }

    // The object behind a window of ours, or null for windows we did not create.
    static CWindow* FromHandle(HWND hWnd);

    // Registers a window class whose procedure dispatches to objects; true if present afterwards.
    static bool RegisterWindowClass(const char* pszClass, UINT nStyle, HICON hIcon, HBRUSH hbrBack,
                                    const char* pszMenu = nullptr);
    HWND CreateEx(DWORD dwExStyle, const char* pszClass, const char* pszTitle, DWORD dwStyle, int x, int y,
                  int cx, int cy, HWND hParent, HMENU hMenuOrId, void* pParam = nullptr);
    // Takes over an existing window (a control), keeping its class procedure as the default.
    bool SubclassWindow(HWND hWnd);
    void DestroyWindow();

    // Commands: run (pUI null) or prepare (pUI set); false when this target does not know nID.
    virtual bool OnCmdMsg(UINT nID, CCmdUI* pUI);

    // Called by the message loop before dispatching; true when the message was consumed.
    virtual bool PreTranslateMessage(MSG* pMsg);

    // The message being handled, for Default().
    LRESULT Default();

    // The window's whole text.
    std::string WindowText() const;

    LRESULT SendMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageA(m_hWnd, nMsg, wParam, lParam);
    }
    BOOL PostMessage(UINT nMsg, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::PostMessageA(m_hWnd, nMsg, wParam, lParam);
    }

protected:
    virtual LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam);
    // After the window is gone; objects that own themselves delete themselves here.
    virtual void PostNcDestroy() {}

    void Attach(HWND hWnd);
    void Detach();

    static LRESULT CALLBACK StaticWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    static CWindow*& CreatingWindow(); // object whose window is being created on this thread
    LRESULT Dispatch(UINT nMsg, WPARAM wParam, LPARAM lParam);

    WNDPROC m_pfnSuper = nullptr; // class procedure of a subclassed control

private:
    const MSG* m_pCurrentMsg = nullptr;
};
