// Helpers shared by the dialogs: centring, the numeric field, the spin wheel, the Goto Line
// dialog and the cancellable progress box of long operations.
#pragma once

#include "framework/dialog.h"
#include "resources/resource.h"

#include <cstdint>
#include <string>

void CenterDialog(HWND hDialog, HWND hParent);

// An edit field that takes digits only.
class CNumEdit : public CWindow {
public:
    explicit CNumEdit(int nMaxDigits) : m_nMaxDigits(nMaxDigits) {}
    // Replaces the placeholder control, keeping its place in the tab order.
    bool CreateOver(HWND hDialog, int nPlaceholderId, int nNewId);
    void SetValue(std::int64_t lValue); // -1 shows an empty field
    // Up to 18 digits, so the number cannot wrap.
    std::int64_t GetValue() const;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    int m_nMaxDigits;
    std::int64_t m_lValue = -1;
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

// What a dialog that edits a list of items (the Tools, the File Open Filters) tells the shared
// handling of its list box, Delete, Move Up and Move Down.
class CListItems {
public:
    virtual int ItemCount() const = 0;
    virtual std::string ItemText(int i) const = 0;
    virtual bool StoreCurrent() = 0;         // reads and validates the shown item; false when it is not valid
    virtual void ShowItem(int i) = 0;        // selects line i and shows its item; -1 shows none
    virtual void EraseItem(int i) = 0;
    virtual void MoveItem(int i, int j) = 0; // j is the line above or below i

protected:
    ~CListItems() = default;
};
enum class ListAction { select, erase, up, down };
// Applies an action to the list box whose shown item is nCurrent (-1 for none): another line is
// shown only when the current item is valid; moves store it first.
void EditListItems(CListItems& items, HWND hList, int nCurrent, ListAction action);
// Puts a new text into line i of a list box, keeping its place.
void SetListLine(HWND hList, int i, const std::string& strText);

class CGotoLineDialog : public CDialog {
public:
    CGotoLineDialog(HWND hParent, std::int64_t lInitialLine);
    std::int64_t m_lLine; // the entered number after IDOK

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
