// Helpers shared by the dialogs.
#include "ui/dlghelp.h"
#include "framework/exceptions.h"
#include "framework/winapp.h"
#include "resources/resource.h"
#include "ui/center.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// Both rectangles are in screen coordinates, so CenterOffset's result is added to the parent's
// top-left corner, and the desktop stands in when there is no parent. For example, a parent 800
// wide and a dialog 300 wide give x = ((800 - 300) / 2 + 4) & ~7 = 248.
void CenterDialog(HWND hDialog, HWND hParent) {
    RECT rd, rp;
    ::GetWindowRect(hDialog, &rd);
    ::GetWindowRect(hParent ? hParent : ::GetDesktopWindow(), &rp);
    int w = rd.right - rd.left, h = rd.bottom - rd.top;
    CDialogOffset off = CenterOffset(rp.right - rp.left, rp.bottom - rp.top, w, h);
    ::MoveWindow(hDialog, rp.left + off.x, rp.top + off.y, w, h, FALSE);
}

// ---- CNumEdit ----

bool CNumEdit::CreateOver(HWND hDialog, int nPlaceholderId, int nNewId) {
    // Nothing is created when the dialog has no placeholder with that id.
    HWND hPlace = ::GetDlgItem(hDialog, nPlaceholderId);
    if (!hPlace) return false;
    RECT rc;
    ::GetWindowRect(hPlace, &rc);
    ::MapWindowPoints(nullptr, hDialog, reinterpret_cast<POINT*>(&rc), 2);
    // The previous window in the z-order and the dialog's font are read before the placeholder is
    // destroyed. The new edit is then put after hPrev, or first when there is none, which gives it
    // the placeholder's place in the tab order.
    HWND hPrev = ::GetWindow(hPlace, GW_HWNDPREV);
    HFONT hFont = reinterpret_cast<HFONT>(::SendMessageA(hDialog, WM_GETFONT, 0, 0));
    ::DestroyWindow(hPlace);
    HWND hEdit = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL,
                                   rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, hDialog,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(nNewId)),
                                   ::GetModuleHandleA(nullptr), nullptr);
    // Subclassing sends the edit's messages through WindowProc, which filters the typed
    // characters.
    if (!hEdit || !SubclassWindow(hEdit)) return false;
    ::SendMessageA(hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(hFont), FALSE);
    ::SetWindowPos(hEdit, hPrev ? hPrev : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // This caps how many characters can be typed at m_nMaxDigits, which is 7 for the Goto Line
    // field.
    SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxDigits));
    // A value stored by SetValue before the window existed (-1 by default) is shown now.
    SetValue(m_lValue);
    return true;
}

// The value is stored even when there is no window yet, so CreateOver can show it later. Any
// negative value shows an empty field.
void CNumEdit::SetValue(std::int64_t lValue) {
    m_lValue = lValue;
    if (m_hWnd) ::SetWindowTextA(m_hWnd, lValue < 0 ? "" : std::to_string(lValue).c_str());
}

std::int64_t CNumEdit::GetValue() const {
    char buf[32] = {};
    ::GetWindowTextA(m_hWnd, buf, sizeof buf);
    std::int64_t v = 0;
    // Digits are read from the start and reading stops at the first other character. Eighteen
    // digits stay below 2^63, so v cannot overflow. An empty field gives 0, and "12a4" gives 12.
    for (const char* p = buf; *p >= '0' && *p <= '9' && p < buf + 18; ++p) v = v * 10 + (*p - '0');
    return v;
}

LRESULT CNumEdit::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // Only the digits and backspace (8) pass on. Any other character gets a beep and is swallowed.
    if (nMsg == WM_CHAR && !(wParam >= '0' && wParam <= '9') && wParam != 8) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return 0;
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}

// ---- CThumbWheel ----

bool CThumbWheel::Create(HWND hParent, int nId, POINT pt, bool bRightOf) {
    m_nId = nId;
    // The static is set only on the first Create, so the class is registered once per process. A
    // failed registration makes every later Create fail as well.
    static bool s_bRegistered = RegisterWindowClass("OrbeldThumbWheel", 0, nullptr, nullptr);
    if (!s_bRegistered) return false;
    // The window is one scroll bar wide and two arrow heights tall, so it shows just the two
    // arrows. It is centred vertically on pt, and placed to the right or to the left of pt.x.
    int cx = ::GetSystemMetrics(SM_CXVSCROLL), cy = 2 * ::GetSystemMetrics(SM_CYVSCROLL);
    int x = bRightOf ? pt.x : pt.x - cx;
    return CreateEx(0, "OrbeldThumbWheel", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, x, pt.y - cy / 2, cx, cy, hParent,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(nId))) != nullptr;
}

LRESULT CThumbWheel::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_VSCROLL) {
        // The up arrow adds 1 and the down arrow subtracts 1. Every other scroll code leaves the
        // value alone.
        int nStep = LOWORD(wParam) == SB_LINEUP ? 1 : LOWORD(wParam) == SB_LINEDOWN ? -1 : 0;
        if (nStep) {
            int nMin = 0, nMax = 0;
            ::GetScrollRange(m_hWnd, SB_VERT, &nMin, &nMax);
            int nPos = GetPos() + nStep;
            // A step past the range given to SetRange is dropped without any notification.
            if (nPos >= nMin && nPos <= nMax) {
                // The parent then gets a WM_COMMAND with the wheel's id and notification code 1,
                // which CGotoLineDialog::OnCommand looks for.
                SetPos(nPos);
                ::SendMessageA(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(m_nId, 1), reinterpret_cast<LPARAM>(m_hWnd));
            }
        }
        return 0;
    }
    return CWindow::WindowProc(nMsg, wParam, lParam);
}

// ---- CGotoLineDialog ----

CGotoLineDialog::CGotoLineDialog(HWND hParent, std::int64_t lInitialLine) : CDialog(IDD_GOTO_LINE, hParent), m_lLine(lInitialLine) {}

BOOL CGotoLineDialog::OnInitDialog() {
    CenterDialog(m_hWnd, m_hParent);
    // The value is stored before the field exists, so CreateOver shows it. If the field cannot be
    // made, the dialog ends as if cancelled.
    m_edit.SetValue(m_lLine);
    if (!m_edit.CreateOver(m_hWnd, IDC_GOTO_PLACEHOLDER, IDC_GOTO_NUMBER)) {
        EndDialog(IDCANCEL);
        return FALSE;
    }
    RECT rc;
    ::GetWindowRect(m_edit.m_hWnd, &rc);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rc), 2);
    // The wheel goes against the edit's right edge, centred on its height, in dialog coordinates.
    m_wheel.Create(m_hWnd, IDC_GOTO_WHEEL, POINT{rc.right, (rc.top + rc.bottom) / 2}, true);
    m_wheel.SetRange(1, 32767);
    // Scroll positions are ints, so the wheel starts at 32767 for higher line numbers while the
    // field still shows the full number.
    m_wheel.SetPos(static_cast<int>(std::min<std::int64_t>(m_lLine, 32767)));
    ::SetFocus(m_edit.m_hWnd);
    m_edit.SendMessage(EM_SETSEL, 0, -1);
    return FALSE; // the focus is set
}

bool CGotoLineDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    // Each wheel step replaces whatever was typed in the field with the wheel's position.
    if (nId == IDC_GOTO_WHEEL && nCode == 1) {
        m_edit.SetValue(m_wheel.GetPos());
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

void CGotoLineDialog::OnOK() {
    // An empty field reads as 0.
    m_lLine = m_edit.GetValue();
    CDialog::OnOK();
}

// ---- CProgressBox ----

CProgressBox::~CProgressBox() { Close(); }

bool CProgressBox::Open(UINT nId, ...) {
    va_list args;
    va_start(args, nId);
    // The format is cut to 255 characters and the message to 511. The message is kept until
    // OnInitDialog puts it into the box.
    std::string format = LoadResString(nId).substr(0, 255);
    char buf[512];
    std::vsnprintf(buf, sizeof buf, format.c_str(), args);
    va_end(args);
    m_strMessage = buf;
    HWND hFrame = m_hOwner;
    // The owner becomes the parent, so CenterDialog centres the box over it and Close enables it
    // again. The owner is disabled before the box is made and enabled again if making it fails.
    m_hParent = hFrame;
    if (hFrame) ::EnableWindow(hFrame, FALSE);
    if (!CreateModeless()) {
        if (hFrame) ::EnableWindow(hFrame, TRUE);
        return false;
    }
    ::ShowWindow(m_hWnd, SW_SHOW);
    return true;
}

BOOL CProgressBox::OnInitDialog() {
    CenterDialog(m_hWnd, m_hParent);
    ::SetDlgItemTextA(m_hWnd, IDC_PROGRESS_TEXT, m_strMessage.c_str());
    // The message is not needed once it has been shown.
    m_strMessage.clear();
    return TRUE;
}

// The flag set here is what later Pump calls report. Close also enables the owner again.
void CProgressBox::OnCancel() {
    m_bCancelled = true;
    Close();
}

// Pump drains the queued messages without waiting for new ones. A Cancel click dispatched inside
// the loop ends it at once. The flag never resets, so every call after a cancellation answers the
// same way.
bool CProgressBox::Pump() {
    MSG msg;
    while (!m_bCancelled && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is to end: the operation stops, and the quit is posted again in Close.
            m_bCancelled = true;
            m_bQuitTaken = true;
            m_nQuitCode = static_cast<int>(msg.wParam);
            break;
        }
        // IsDialogMessage gives the box its keyboard handling.
        if (m_hWnd && ::IsDialogMessageA(m_hWnd, &msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    if (!m_bCancelled) return true;
    if (m_bThrowOnCancel) throw CYieldException();
    return false;
}

// Close can run more than once, once from OnCancel and again from the destructor. Clearing
// m_bQuitTaken makes sure a taken WM_QUIT is posted again only once.
void CProgressBox::Close() {
    if (m_hParent) ::EnableWindow(m_hParent, TRUE);
    if (m_hWnd) ::DestroyWindow(m_hWnd);
    if (m_bQuitTaken) {
        m_bQuitTaken = false;
        ::PostQuitMessage(m_nQuitCode);
    }
}

// Deleting the line and inserting at the same index keeps the line's place in the list.
void SetListLine(HWND hList, int i, const std::string& strText) {
    ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    ::SendMessageA(hList, LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(strText.c_str()));
}

void EditListItems(CListItems& items, HWND hList, int i, ListAction action) {
    switch (action) {
    case ListAction::select: {
        // The list box has already moved its selection to nNew, while i is the line still shown.
        // When the shown item fails validation, the selection goes back to i.
        int nNew = static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0));
        if (nNew == i) return;
        if (items.StoreCurrent())
            items.ShowItem(nNew);
        else
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        return;
    }
    case ListAction::erase:
        if (i < 0) return;
        items.EraseItem(i);
        ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
        items.ShowItem(items.ItemCount() == 0 ? -1 : std::min(i, items.ItemCount() - 1));
        return;
    case ListAction::up:
    case ListAction::down: {
        // The current item is stored first, so an invalid item blocks the move. A move past either
        // end stores the item and does nothing more. Both lines are rewritten because both have
        // changed, and then j is shown so the selection follows the moved item.
        if (i < 0 || !items.StoreCurrent()) return;
        int j = action == ListAction::up ? i - 1 : i + 1;
        if (j < 0 || j >= items.ItemCount()) return;
        items.MoveItem(i, j);
        SetListLine(hList, i, items.ItemText(i));
        SetListLine(hList, j, items.ItemText(j));
        items.ShowItem(j);
        return;
    }
    }
}
