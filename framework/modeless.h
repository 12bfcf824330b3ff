// Single-instance modeless windows: the owner keeps at most one open, asking again brings the open
// one to the front, and the window's going is told to the owner once, while its window still exists.
#pragma once

#include "framework/window.h"

#include <functional>
#include <utility>

// The window's side: a member of the modeless window, which calls Closed() as its window goes
// (from WM_DESTROY, however the window was closed).
class CModelessLink {
public:
    CModelessLink() = default;
    CModelessLink(const CModelessLink&) = delete;
    CModelessLink& operator=(const CModelessLink&) = delete;

    // Tells the owner; later calls do nothing.
    void Closed() {
        if (auto onClosed = std::exchange(m_onClosed, nullptr)) onClosed();
    }

private:
    template <class T> friend class CModeless;
    std::function<void()> m_onClosed; // set by the owner's CModeless while the window is its open one
};

// The owner's side. T is a CWindow with a public CModelessLink& Link(); a T with a BringToFront()
// says itself what coming to the front means for it (the default raises it above its siblings).
template <class T> class CModeless {
public:
    // onClosed hears of the open window's going, once, before the window is gone.
    explicit CModeless(std::function<void(T&)> onClosed = nullptr) : m_onClosed(std::move(onClosed)) {}
    ~CModeless() {
        if (m_p) m_p->Link().m_onClosed = nullptr; // a window outliving its owner tells nobody
    }
    CModeless(const CModeless&) = delete;
    CModeless& operator=(const CModeless&) = delete;

    // The open window, or null.
    T* Get() const { return m_p; }

    // Brings the open window to the front, or opens one with open(), which gives a T* (null when
    // it could not be made). The open window, or null.
    template <class F> T* Show(F&& open) {
        if (m_p) {
            if constexpr (requires(T& t) { t.BringToFront(); })
                m_p->BringToFront();
            else
                ::SetWindowPos(m_p->m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            return m_p;
        }
        T* p = std::forward<F>(open)();
        if (!p) return nullptr;
        m_p = p;
        p->Link().m_onClosed = [this] {
            T* pGone = std::exchange(m_p, nullptr);
            if (pGone && m_onClosed) m_onClosed(*pGone);
        };
        return p;
    }

private:
    T* m_p = nullptr;
    std::function<void(T&)> m_onClosed;
};
