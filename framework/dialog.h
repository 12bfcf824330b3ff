// Dialog base: modal and modeless dialogs from templates, with the same WindowProc/Default
// pattern as other windows. Modeless dialogs are registered for IsDialogMessage.
#pragma once

#include "framework/window.h"

#include <string>

// The text of a dialog's control.
std::string DialogItemText(HWND hDlg, int nId);

class CDialog : public CWindow {
public:
    explicit CDialog(UINT nTemplateId, HWND hParent = nullptr) : m_nTemplateId(nTemplateId), m_hParent(hParent) {}

    INT_PTR DoModal();
    bool CreateModeless();
    void EndDialog(INT_PTR nResult);

    HWND GetItem(int nId) const { return ::GetDlgItem(m_hWnd, nId); }
    std::size_t GetItemTextLength(int nId) const;

    bool PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    // Control notifications and other commands; return true when handled.
    virtual bool OnCommand(UINT nId, UINT nCode, HWND hCtl);

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    UINT m_nTemplateId;
    HWND m_hParent;
    bool m_bModeless = false;

private:
    static INT_PTR CALLBACK StaticDlgProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    bool m_bDefaulted = false; // the current message fell through to the default
};
