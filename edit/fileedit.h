// The file edit window: a window around the edit control whose text is a file the user edits, with
// loading, saving, the file check and the editing commands.
#pragma once

#include "edit/textwnd.h"

#include <optional>

class CQxFileEdit : public CQxTextWindow {
public:
    // A window for the file at strPath (full lower-case path), or untitled when it is empty.
    CQxFileEdit(CWinHost& host, unsigned nOptions, std::string strPath = {});

    // Creates the window and loads its file; on failure the object is gone.
    static CQxFileEdit* Open(CWinHost& host, const std::string& strPath, unsigned nOptions);
    static CQxFileEdit* NewUntitled(CWinHost& host);

    std::string GetTitle() const override;
    bool SaveModified(UINT nPromptId) override;
    void ReplaceSelection(CSearchState& state) override;
    void ReplaceAll(CSearchState& state) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    // Saves to the window's file (bAsNew: ask for a name first); false when nothing was written.
    bool Save(bool bAsNew);

    LineEndFormat m_nLineEnds = LINEEND_DOS;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    // Reads the file into the window, in nEncoding, or as found in its bytes without one.
    bool Load(bool bAddRecent, std::optional<TextEncoding> nEncoding = std::nullopt);
    // Colours the text as the file's name says, in the colours of the settings.
    void ApplyColouring();
    void OnReopenEncoding(UINT);
    void OnUpdateReopenEncoding(CCmdUI* pUI);
    void CheckFile();
    // The window's directory follows its file.
    void TakeDirectoryOfPath();
    // Commands of the window (fileedit.cpp).
    void OnSave(UINT);
    void OnUpdateSave(CCmdUI* pUI);
    void OnSaveAs(UINT);
    void OnOvertype(UINT);
    void OnUpdateOvertype(CCmdUI* pUI);
    void OnIndentMode(UINT nID);
    void OnUpdateIndentMode(CCmdUI* pUI);
    void OnReadOnly(UINT);
    void OnUpdateReadOnly(CCmdUI* pUI);
    void OnUpdateMarkClean(CCmdUI* pUI);
    // The editing commands (editcmds.cpp).
    void OnUndo(UINT);
    void OnUpdateUndo(CCmdUI* pUI);
    void OnRedo(UINT);
    void OnUpdateRedo(CCmdUI* pUI);
    void OnCut(UINT nID);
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
    void ApplyChange(const struct CTextChange& change);
    void PasteFile();

    std::string m_strPath; // full lower-case path; the title shows it, it is never read back from the title
};
