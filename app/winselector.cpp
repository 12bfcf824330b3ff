// The window selector: its list of document windows and the notifications that keep it current.
#include "app/winselector.h"
#include "app/selectortext.h"
#include "core/messages.h"
#include "framework/winapp.h"
#include "resources/resource.h"

#include <charconv>

namespace {
const char SELECTOR_CLASS[] = "OrbeldSelector";
constexpr int TITLE_LIMIT = 128;
constexpr LONG TYPING_PAUSE_MS = 1000; // a longer pause starts a new name
} // namespace

// Each number found overwrites the next side in the order left, top, right, bottom, and the sides
// not reached keep the defaults; for example, "10, 20,30" over {0,0,100,100} gives {10,20,30,100}.
RECT ParseSelectorRect(std::string_view text, RECT rc) {
    LONG* sides[] = {&rc.left, &rc.top, &rc.right, &rc.bottom};
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (LONG* side : sides) {
        while (p < end && *p == ' ') ++p;
        long n = 0;
        // from_chars skips no spaces, which is why the loop above skips them; text that is not a
        // number, or an empty string, ends the reading here.
        auto [next, ec] = std::from_chars(p, end, n);
        if (ec != std::errc()) break;
        *side = n;
        p = next;
        if (p >= end || *p != ',') break;
        ++p;
    }
    return rc;
}

CWinSelector* CWinSelector::Open(HWND hFrame, const RECT& rc, const std::vector<HWND>& children, HWND hActive) {
    if (!RegisterWindowClass(SELECTOR_CLASS, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, nullptr, nullptr)) return nullptr;
    auto* p = new CWinSelector;
    if (!p->CreateEx(WS_EX_TOOLWINDOW, SELECTOR_CLASS, LoadResString(IDS_SELECTOR_TITLE).c_str(),
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN, rc.left, rc.top,
                     rc.right - rc.left, rc.bottom - rc.top, hFrame, nullptr)) {
        delete p;
        return nullptr;
    }
    // The flag is set only once the window exists, so PostNcDestroy deletes the object from here
    // on; before this, Open itself deletes it on failure.
    p->m_bOpen = true;
    for (HWND h : children)
        if (!::GetWindow(h, GW_OWNER)) p->OnWindowList(WL_CREATED, h);
    // The active window is selected after every entry is added, so FindItem can find it.
    if (hActive) p->OnWindowList(WL_ACTIVATED, hActive);
    ::ShowWindow(p->m_hWnd, SW_SHOWNA);
    ::UpdateWindow(p->m_hWnd);
    return p;
}

std::vector<std::string> CWinSelector::Titles() const {
    std::vector<std::string> out;
    int n = static_cast<int>(::SendMessageA(List(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        std::string text(static_cast<std::size_t>(::SendMessageA(List(), LB_GETTEXTLEN, i, 0)), '\0');
        ::SendMessageA(List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        // Copying through c_str() keeps the title only up to its first null character.
        out.push_back(text.c_str());
    }
    return out;
}

HWND CWinSelector::Selected() const {
    LRESULT i = ::SendMessageA(List(), LB_GETCURSEL, 0, 0);
    // The item data holds the window handle that AddItem stored.
    return i == LB_ERR ? nullptr : reinterpret_cast<HWND>(::SendMessageA(List(), LB_GETITEMDATA, i, 0));
}

// The list is sorted by title, so an entry's index says nothing about its window; the search
// compares the stored handles one by one.
int CWinSelector::FindItem(HWND hChild) const {
    int n = static_cast<int>(::SendMessageA(List(), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
        if (reinterpret_cast<HWND>(::SendMessageA(List(), LB_GETITEMDATA, i, 0)) == hChild) return i;
    return -1;
}

// Titles come in sorted list order, so the first title that matches the letters wins.
int CWinSelector::FindTyped(std::string_view typed) const {
    std::vector<std::string> titles = Titles();
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (SelectorTitleMatches(titles[i], typed)) return static_cast<int>(i);
    return -1;
}

void CWinSelector::AddItem(HWND hChild) {
    char title[TITLE_LIMIT + 1] = "";
    ::GetWindowTextA(hChild, title, sizeof title);
    // With LBS_SORT, the returned index is where the title landed. A negative result means the
    // string was not added, and no data is stored.
    LRESULT i = ::SendMessageA(List(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(title));
    if (i >= 0) ::SendMessageA(List(), LB_SETITEMDATA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(hChild));
}

void CWinSelector::OnWindowList(UINT nCode, HWND hChild) {
    switch (nCode) {
    case WL_CREATED: AddItem(hChild); break;
    case WL_DESTROYED:
        if (int i = FindItem(hChild); i >= 0) ::SendMessageA(List(), LB_DELETESTRING, static_cast<WPARAM>(i), 0);
        break;
    case WL_ACTIVATED:
        if (int i = FindItem(hChild); i >= 0) ::SendMessageA(List(), LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        break;
    // The entry is deleted and added again so the new title takes its sorted place. That move can
    // shift other indexes, so the selection is kept by window, not by index: if an entry at 5
    // moves to 0, a selection at 3 becomes 4.
    case WL_TITLE_CHANGED: {
        int i = FindItem(hChild);
        if (i < 0) break;
        HWND hSelected = Selected();
        ::SendMessageA(List(), LB_DELETESTRING, static_cast<WPARAM>(i), 0);
        AddItem(hChild);
        if (int j = FindItem(hSelected); j >= 0) ::SendMessageA(List(), LB_SETCURSEL, static_cast<WPARAM>(j), 0);
        break;
    }
    default: break;
    }
}

// Does nothing for an entry whose window no longer exists. The MDI activation goes to the document
// window's parent.
void CWinSelector::ActivateSelected() {
    HWND h = Selected();
    if (!h || !::IsWindow(h)) return;
    ::SendMessageA(::GetParent(h), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(h), 0);
    ::BringWindowToTop(h);
}

LRESULT CWinSelector::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE: {
        m_brBack.Reset(::CreateSolidBrush(::GetSysColor(COLOR_BTNFACE)));
        HWND hList = ::CreateWindowExA(WS_EX_CLIENTEDGE, "LISTBOX", "",
                                       WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_SORT |
                                           LBS_WANTKEYBOARDINPUT | LBS_NOINTEGRALHEIGHT,
                                       0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(IDC_SELECTOR_LIST),
                                       ::GetModuleHandleA(nullptr), nullptr);
        // Returning -1 from WM_CREATE makes CreateEx fail, and Open then deletes the object.
        if (!m_brBack || !hList || !m_list.SubclassWindow(hList)) return -1;
        ::SendMessageA(hList, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        // A minimized size is ignored, so the list keeps its size until the window is restored.
        if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED)
            ::MoveWindow(List(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    case WM_ERASEBKGND: {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, m_brBack);
        return 1;
    }
    case WM_SETFOCUS:
        ::SetFocus(List());
        return 0;
    // Sent because of LBS_WANTKEYBOARDINPUT. Returning -2 means the key was handled; -1 lets the
    // list box act on it as usual.
    case WM_VKEYTOITEM:
        switch (LOWORD(wParam)) {
        // Enter hands the focus back to the owning frame.
        case VK_RETURN: ::SetFocus(::GetWindow(m_hWnd, GW_OWNER)); return -2;
        case VK_DELETE:
            if (HWND h = Selected()) ::PostMessageA(h, WM_CLOSE, 0, 0);
            return -2;
        default: return -1;
        }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDC_SELECTOR_LIST) {
            // Moving the selection activates that window at once; a double-click also hands the
            // focus back to the frame.
            if (HIWORD(wParam) == LBN_SELCHANGE) ActivateSelected();
            if (HIWORD(wParam) == LBN_DBLCLK) ::SetFocus(::GetWindow(m_hWnd, GW_OWNER));
            return 0;
        }
        break;
    // The notification code comes in wParam and the document window in lParam.
    case UM_WINDOWLIST:
        OnWindowList(static_cast<UINT>(wParam), reinterpret_cast<HWND>(lParam));
        return 0;
    // The list is destroyed first, then the selector, instead of the default handling.
    case WM_CLOSE:
        m_list.DestroyWindow();
        DestroyWindow();
        return 0;
    case WM_DESTROY:
        m_link.Closed();
        break;
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}

LRESULT CWinSelector::CSelectorList::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Only printable characters take part. GetMessageTime is in milliseconds: "m" then "a" 300 ms
    // later search for "ma", but "a" typed 1500 ms later starts over as "a".
    if (nMsg == WM_CHAR && wParam > ' ') {
        LONG now = ::GetMessageTime();
        if (now - m_nLastKeyTime > TYPING_PAUSE_MS) m_strTyped.clear();
        m_nLastKeyTime = now;
        m_strTyped += static_cast<char>(wParam);
        int i = m_owner.FindTyped(m_strTyped);
        // Nothing happens when the match is already selected, so extra letters do not activate the
        // same window again.
        if (i >= 0 && i != ::SendMessageA(m_hWnd, LB_GETCURSEL, 0, 0)) {
            ::SendMessageA(m_hWnd, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            m_owner.ActivateSelected();
        }
        // Returning without the default processing keeps the list box's own letter search from
        // moving the selection as well.
        return 0;
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}
