// A document window that shows its text in our edit control: the control's place, font, caret and
// scrolling, and what any such window offers whether or not its text may be changed - find, copy,
// moving around, printing, help and the text written out for mail.
#pragma once

#include <cstdint>
#include "edit/typing.h"
#include "text/findtext.h"
#include "text/textfile.h"
#include "text/utf8text.h"
#include "ui/qxchild.h"

class CQxTextWindow : public CQxChild {
public:
    CQxTextWindow(CWinHost& host, unsigned nOptions);

    int GetSelectionKind() override;
    bool SelectionToFindText(CSearchState& state) override;
    bool SearchFor(CSearchState& state, bool bInteractive, std::int32_t lStart = -1, std::int32_t lRange = 0) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    void ShowFileStatistics();
    bool IsModified() const { return (m_nFlags & CHILD_MODIFIED) != 0; }
    void SetModified(bool bModified);

    CQxEdit m_edit;
    // The bytes of the text as UTF-8 (the control draws and steps by characters) or in the code page.
    TextEncoding m_nEncoding = ENCODING_ANSI;
    void SetEncoding(TextEncoding nEncoding);
    int EncodingFieldItem() const override { return 1 + m_nEncoding; }

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void ShowScrollBars() override;
    bool IsActive() const;
    // The Save As dialog, proposing strProposed in nLineEnds; on OK the chosen full path and
    // format. False when cancelled, or when the name is that of a file another window shows
    // (strCurrent, the window's own file, excepted). With pEncoding the encoding is offered too.
    bool AskSaveName(const std::string& strProposed, const std::string& strCurrent, LineEndFormat& nLineEnds,
                     std::string& strPath, TextEncoding* pEncoding = nullptr);
    // Writes the text to strPath with the line ends of format, safely and with a backup when the
    // settings ask for one; a failure is reported and leaves the old file. False when nothing
    // was written. In another encoding than the window's the text is converted (characters the code
    // page lacks are lost only when the user agrees), and with bWindowFollows the window takes the
    // written text and its encoding.
    bool WriteText(const std::string& strPath, LineEndFormat format, TextEncoding nEncoding,
                   bool bWindowFollows = true);
    // Adds the selection to the clipboard's text; false (with the alert) without a selection.
    bool CopyAppend();
    void OnMarkClean(UINT);
    void OnUpdateNeedsSelection(CCmdUI* pUI);

private:
    void GotoLine();
    void MatchBrace(bool bSelectTo);
    void ContextHelp(UINT nID); // F1, Shift+F1 or Ctrl+F1
    void OnPrint(UINT);
    void OnFileStats(UINT);
    void OnHelpAtCaret(UINT);
    void OnHScroll(UINT nID);
    void OnCopy(UINT nID);
    void OnWordMove(UINT nID);
    void OnBookmark(UINT);
    void OnGotoLine(UINT);
    void OnMatchBrace(UINT nID);

    bool m_bPasteLossTold = false; // the window warned once that a paste put "?" for characters
};
