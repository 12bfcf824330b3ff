// Helpers shared by the dialogs: centring, the numeric field, the spin wheel, the Goto Line
// dialog and the cancellable progress box of long operations.
#pragma once

#include "framework/dialog.h"
#include "resources/resource.h"

#include <string>

void CenterDialog(HWND hDialog, HWND hParent);
// The whole text of a dialog's control, however long.
std::string DialogItemText(HWND hDialog, int nId);

// An edit field that takes digits only.
class CNumEdit : public CWindow {
public:
    explicit CNumEdit(int nMaxDigits) : m_nMaxDigits(nMaxDigits) {}
    // Replaces the placeholder control, keeping its place in the tab order.
    bool CreateOver(HWND hDialog, int nPlaceholderId, int nNewId);
    void SetValue(long lValue); // -1 shows an empty field
    long GetValue() const;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    int m_nMaxDigits;
    long m_lValue = -1;
};

// Two scroll bar arrows that step a value up and down.
class CThumbWheel : public CWindow {
public:
    bool Create(HWND hParent, int nId, POINT pt, bool bRightOf);
    void SetRange(int nMin, int nMax) { ::SetScrollRange(m_hWnd, SB_VERT, nMin, nMax, FALSE); }
    void SetPos(int nPos) { ::SetScrollPos(m_hWnd, SB_VERT, nPos, FALSE); }
    int GetPos() const { return ::GetScrollPos(m_hWnd, SB_VERT); }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    int m_nId = 0;
};

class CGotoLineDialog : public CDialog {
public:
    CGotoLineDialog(HWND hParent, long lInitialLine);
    long m_lLine; // the entered number after IDOK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    CNumEdit m_edit{7};
    CThumbWheel m_wheel;
};

// A modeless box with a Cancel button that a long operation pumps while it runs.
class CProgressBox : public CDialog {
public:
    // hOwner (the frame) is disabled while the box is open.
    CProgressBox(HWND hOwner, bool bThrowOnCancel)
        : CDialog(IDD_PROGRESS_BOX), m_hOwner(hOwner), m_bThrowOnCancel(bThrowOnCancel) {}
    ~CProgressBox() override;
    // Shows the box over the frame, which is disabled meanwhile; false when it could not be made.
    bool Open(UINT nId, ...);
    // Lets messages through; false (or CYieldException) once the user cancelled.
    bool Pump();
    void Close();

    bool m_bCancelled = false;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

private:
    HWND m_hOwner;
    bool m_bThrowOnCancel;
    bool m_bQuitTaken = false; // a WM_QUIT was taken from the queue and must be posted again
    int m_nQuitCode = 0;
    std::string m_strMessage;
};
