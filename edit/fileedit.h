// The file edit window: an MDI document window around the edit control, with loading, saving,
// the file check and the window's own commands.
#pragma once

#include "edit/qxchild.h"
#include "edit/typing.h"
#include "edit/textfile.h"

class CQxFileEdit : public CQxChild {
public:
    // A window for the file at strPath (full lower-case path), or untitled when it is empty.
    CQxFileEdit(CWinHost& host, unsigned nOptions, std::string strPath = {});

    // Creates the window and loads its file; on failure the object is gone.
    static CQxFileEdit* Open(CWinHost& host, const std::string& strPath, unsigned nOptions);
    static CQxFileEdit* NewUntitled(CWinHost& host);

    std::string GetTitle() const override;
    bool SaveModified(UINT nPromptId) override;
    int GetSelectionKind() override;
    bool SelectionToFindText(CSearchState& state) override;
    bool SearchFor(CSearchState& state, bool bInteractive, long lStart = -1, long lRange = 0) override;
    void ReplaceSelection(CSearchState& state) override;
    void ReplaceAll(CSearchState& state) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    // Saves to the window's file (bAsNew: ask for a name first); false when nothing was written.
    bool Save(bool bAsNew);
    void ShowFileStatistics();
    bool IsModified() const { return (m_nFlags & CHILD_MODIFIED) != 0; }
    void SetModified(bool bModified);

    CQxEdit m_edit;
    LineEndFormat m_nLineEnds = LINEEND_DOS;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void ShowScrollBars() override;

private:
    bool Load(bool bAddRecent);
    void CheckFile();
    // The window's directory follows its file.
    void TakeDirectoryOfPath();
    bool IsActive() const;
    // Commands of the window (fileedit.cpp).
    void OnSave(UINT);
    void OnUpdateSave(CCmdUI* pUI);
    void OnSaveAs(UINT);
    void OnPrint(UINT);
    void OnFileStats(UINT);
    void OnHelpAtCaret(UINT);
    void OnOvertype(UINT);
    void OnUpdateOvertype(CCmdUI* pUI);
    void OnIndentMode(UINT nID);
    void OnUpdateIndentMode(CCmdUI* pUI);
    void OnReadOnly(UINT);
    void OnUpdateReadOnly(CCmdUI* pUI);
    void OnMarkClean(UINT);
    void OnUpdateMarkClean(CCmdUI* pUI);
    void OnHScroll(UINT nID);
    // The editing commands (editcmds.cpp).
    void OnUndo(UINT);
    void OnUpdateUndo(CCmdUI* pUI);
    void OnRedo(UINT);
    void OnClipboard(UINT nID);
    void OnUpdateNeedsSelection(CCmdUI* pUI);
    void OnUpdateCutAppend(CCmdUI* pUI);
    void OnPaste(UINT);
    void OnUpdatePaste(CCmdUI* pUI);
    void OnPasteFile(UINT);
    void OnUpdateWritable(CCmdUI* pUI);
    void OnUpdateWritableText(CCmdUI* pUI);
    void OnChangeCase(UINT nID);
    void OnShift(UINT nID);
    void OnTranspose(UINT);
    void OnUpdateTranspose(CCmdUI* pUI);
    void OnJoinLines(UINT);
    void OnWordMove(UINT nID);
    void OnBookmark(UINT);
    void OnGotoLine(UINT);
    void OnMatchBrace(UINT nID);
    void ApplyChange(const struct CTextChange& change);
    bool CopyAppend();
    void PasteFile();
    void GotoLine();
    void MatchBrace(bool bSelectTo);
    void ContextHelp(UINT nID); // F1, Shift+F1 or Ctrl+F1

    std::string m_strPath; // full lower-case path; the title shows it, it is never read back from the title
};
