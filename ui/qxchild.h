// Document window base: the flag word, titles, the window list and menu switching.
#pragma once

#include "framework/handles.h"
#include "framework/mdi.h"
#include "ui/document.h"
#include "ui/winhost.h"

#include <cstdint>
#include <string>

class CQxChild : public CMdiChild, public CDocument {
public:
    CQxChild(CWinHost& host, unsigned nOptions);

    unsigned m_nFlags;         // CHILD_ bits
    std::string m_strDirectory; // the window's directory, made current when it gets the focus
    unsigned long long m_fileTime = 0; // the file's time stamp when last read or written; 0 unknown
    HFONT GetFont() const { return m_font.Get() ? m_font.Get() : m_hSharedFont; }
    void SetFont(HFONT hFont) { m_font.Reset(hFont); } // the window takes ownership

    // Creates the window in the frame's MDI client.
    bool CreateChild(const std::string& strTitle);

    // The window's title; for file windows its full lower-case path.
    std::string GetTitle() const override;
    unsigned DocumentFlags() const override { return m_nFlags; }
    CWinHost& Host() const { return m_host; }
    void SetTitle(const std::string& strTitle);
    void Alert(UINT nType);

    // TRUE when the caller may go on (the window's changes are saved or may be dropped).
    virtual bool SaveModified(UINT nPromptId);
    // Prepares a popup of menu 4 (by its position) after the command states were set.
    virtual void UpdateMenuPopup(HMENU hPopup, int nIndex);
    virtual void UpdateEditMenu(HMENU hPopup, bool bFlag);
    // 0 no selection, 1 within one line, 2 spanning lines.
    virtual int GetSelectionKind() { return 0; }
    // Enter in the window while it is read-only; true when the window acted on it (a results log
    // goes to the place its line names), false to let the caret move to the next line.
    virtual bool OnReadOnlyEnter() { return false; }

    // Find and replace in the window's own text, for the frame's Search commands and dialog.
    // A selection within one line becomes the find text; true when the find text changed.
    virtual bool SelectionToFindText(CSearchState&) { return false; }
    // Searches from lStart over lRange (lStart -1: from the selection in the state's direction);
    // interactive searches ask to restart and say when nothing was found. True when found.
    virtual bool SearchFor(CSearchState&, bool /*bInteractive*/, std::int32_t /*lStart*/ = -1, std::int32_t /*lRange*/ = 0) {
        return false;
    }
    virtual void ReplaceSelection(CSearchState&) {}
    virtual void ReplaceAll(CSearchState&) {}

    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

protected:
    CWinHost& m_host;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    // Shows the window's state on the status bar switches.
    virtual void UpdateStatusSwitches();
    // The status bar's encoding field for this window: 0 (none) unless it shows text.
    virtual int EncodingFieldItem() const { return 0; }
    void OnToggleScroll(UINT nID);
    void OnUpdateToggleScroll(CCmdUI* pUI);
    void OnFont(UINT);
    // The title of a window on a file: directory and name apart while it is minimised.
    void UpdateDisplayedTitle(bool bMinimized);
    // Shows or hides the scroll bars as the flags say.
    virtual void ShowScrollBars();

private:
    void OnMDIActivate(HWND hActivated, HWND hDeactivated);

    CFontHandle m_font;         // the window's own font, when it has one
    HFONT m_hSharedFont = nullptr; // the program's screen font otherwise
};

// The document window of an MDI child handle, or null.
CQxChild* ChildFromHandle(HWND hWnd);
// The document window that shows a file (full lower-case path), or null.
CQxChild* FindFileWindow(CWinHost& host, const std::string& strFullPath);
