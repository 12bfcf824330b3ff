// Dialog base.
#include "framework/dialog.h"
#include "framework/winapp.h"

// m_bModeless is cleared so that EndDialog uses ::EndDialog. The object's address is passed as the
// init parameter, and StaticDlgProc attaches it on WM_INITDIALOG.
INT_PTR CDialog::DoModal() {
    m_bModeless = false;
    return ::DialogBoxParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), m_hParent,
                             StaticDlgProc, reinterpret_cast<LPARAM>(this));
}

bool CDialog::CreateModeless() {
    m_bModeless = true;
    HWND hWnd = ::CreateDialogParamA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_nTemplateId), m_hParent,
                                     StaticDlgProc, reinterpret_cast<LPARAM>(this));
    // The dialog is registered only when its window exists. Registration routes its messages
    // through PreTranslateMessage and IsDialogMessage, and WM_DESTROY removes it again.
    if (hWnd) CWinApp::GetApp()->AddModeless(this);
    return hWnd != nullptr;
}

// A modeless dialog cannot be ended with ::EndDialog, so it is destroyed instead; WM_DESTROY then
// takes it off the application's list.
void CDialog::EndDialog(INT_PTR nResult) {
    if (m_bModeless)
        ::DestroyWindow(m_hWnd);
    else
        ::EndDialog(m_hWnd, nResult);
}

std::size_t CDialog::GetItemTextLength(int nId) const {
    return static_cast<std::size_t>(::GetWindowTextLengthA(GetItem(nId)));
}

bool CDialog::PreTranslateMessage(MSG* pMsg) { return ::IsDialogMessageA(m_hWnd, pMsg); }

// Only OK and Cancel are taken here. Any other id returns false, so WindowProc falls through to
// Default.
bool CDialog::OnCommand(UINT nId, UINT, HWND) {
    if (nId == IDOK) {
        OnOK();
        return true;
    }
    if (nId == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

LRESULT CDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_INITDIALOG:
        return OnInitDialog();
    case WM_COMMAND:
        if (OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam))) return 0;
        break;
    case WM_DESTROY:
        if (m_bModeless) CWinApp::GetApp()->RemoveModeless(this);
        break;
    }
    return Default();
}

// A dialog procedure must not call the system's default procedure. Reaching here only records that
// no handler took the message, so StaticDlgProc returns FALSE and the dialog manager does its own
// handling.
LRESULT CDialog::DefWindowProc(UINT, WPARAM, LPARAM) {
    m_bDefaulted = true;
    return 0;
}

INT_PTR CALLBACK CDialog::StaticDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    auto* pDlg = static_cast<CDialog*>(FromHandle(hWnd));
    if (!pDlg) {
        // Any message that arrives before WM_INITDIALOG comes before the object is attached, so it
        // is left to the dialog manager.
        if (nMsg != WM_INITDIALOG) return FALSE;
        pDlg = reinterpret_cast<CDialog*>(lParam);
        pDlg->Attach(hWnd);
    }
    // The flag is cleared for each message and read straight after Dispatch.
    pDlg->m_bDefaulted = false;
    LRESULT lResult = pDlg->Dispatch(nMsg, wParam, lParam);
    bool bDefaulted = pDlg->m_bDefaulted;
    // WM_NCDESTROY is the last message. The object is detached before PostNcDestroy, which may end
    // its life, and pDlg is not touched afterwards.
    if (nMsg == WM_NCDESTROY) {
        pDlg->Detach();
        pDlg->PostNcDestroy();
        return FALSE;
    }
    if (bDefaulted) return FALSE;
    switch (nMsg) {
    // These return their result directly rather than through DWLP_MSGRESULT.
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
        return static_cast<INT_PTR>(lResult);
    }
    ::SetWindowLongPtrA(hWnd, DWLP_MSGRESULT, lResult);
    // Every other message's result is stored in DWLP_MSGRESULT, and TRUE tells the dialog manager
    // that it was handled.
    return TRUE;
}

std::string DialogItemText(HWND hDlg, int nId) {
    HWND hItem = ::GetDlgItem(hDlg, nId);
    // One extra byte leaves room for the terminating zero. The resize keeps only the count
    // actually copied, so a missing item gives an empty string.
    std::string text(static_cast<std::size_t>(::GetWindowTextLengthA(hItem)) + 1, '\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextA(hItem, text.data(), static_cast<int>(text.size()))));
    return text;
}
