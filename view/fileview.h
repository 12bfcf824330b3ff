// The read-only file view: a grid of character cells over the records of a file, with caret,
// selection, scrolling by keys, bars and mouse, and the position on the status bar. The text, log
// and hex views derive from it and say what a row shows and how its columns map.
#pragma once

#include "text/findtext.h"
#include "ui/qxchild.h"
#include "view/recordfile.h"
#include "view/viewstate.h"

#include <memory>
#include <string>

inline constexpr char FILE_VIEW_CLASS[] = "OrbeldFileView"; // the text and hex views, with the document icon
inline constexpr char LOG_VIEW_CLASS[] = "OrbeldLogView";   // the log views, with the results windows' icon

class CFileView : public CQxChild, protected CViewText {
public:
    // A view of the file at strPath (full lower-case path).
    CFileView(CWinHost& host, unsigned nOptions, std::string strPath);
    ~CFileView() override;

    std::string GetTitle() const override { return m_strPath; }
    int GetSelectionKind() override { return m_view.SelectionKind(); }
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    // The caret to a line and column (a hex view: an address), centred when it was out of sight.
    virtual void GotoPosition(std::int64_t nLine, std::int32_t nColumn);
    // The file's name, size and lines (or bytes) on the status bar for a while.
    virtual void ShowFileInfo() = 0;

    const CViewState& View() const { return m_view; }
    CRecordFile* RecordFile() const { return m_pFile.get(); }

protected:
    // Creates the MDI child; false when the window could not be made (the object is gone then). The
    // icon belongs to the window class, so each kind of view with its own icon has its own class.
    bool CreateView(int nIconId, const char* pszClass = FILE_VIEW_CLASS);
    // Takes over the opened file: column limit, scroll ranges, first paint, file information.
    void AttachFile(std::unique_ptr<CRecordFile> pFile, std::int32_t nColumnLimit);
    // The display text of a row (a line of the file, or a hex row) from display column 0, at least
    // up to nCells cells when the row is that long; empty past the last record. Throws
    // CFileException when the read fails.
    virtual std::string RowText(std::int64_t nLine, std::int32_t nCells) = 0;
    // The row as UTF-16 cells, for views that show their text as characters rather than in the code
    // page: wide from display column 0 (at least nCells cells when the row is that long), and where
    // each cell starts in it plus its end. False when the row is drawn from RowText.
    virtual bool WideRowText(std::int64_t, std::int32_t, std::u16string&, std::vector<std::size_t>&) { return false; }
    // The text colour of each cell of the row from display column 0 (at most nCells), for views that
    // colour their text; false when the row is drawn in the text colour alone.
    virtual bool RowColours(std::int64_t, std::int32_t, std::vector<COLORREF>&) { return false; }
    // The cells a selection covers on rows between its first and last: from, and up to.
    virtual std::int32_t RowSelectionStart() const { return 0; }
    virtual std::int32_t RowSelectionEnd() const { return INT32_MAX; }
    // Reports the caret: the text views give line and column, the hex view offset and byte.
    virtual void ReportPosition();

    // Selects from start to end (anchor at start), centring the caret line when it was out of sight.
    void Select(const CViewPos& start, const CViewPos& end);
    // Places the caret (shown only while it is in the window) and reports it when asked or visible.
    void PlaceCaret(bool bAlwaysReport = false);
    void ApplyView(); // the bars and the paint the last change of the view needs
    void RepaintLines(std::int64_t nFrom, std::int64_t nTo);
    void UpdateScrollBars();
    void ShowScrollBars() override;
    // The selection in order.
    void OrderedSelection(CViewPos& start, CViewPos& end) const;
    // After a search: true for a match, which the caller selects; when interactive, what was not
    // found is said (a cancelled restart says nothing).
    bool SearchOutcome(FindOutcome nOutcome, const CSearchState& state, bool bInteractive);
    // A file error while painting: reported once, and the view closes itself.
    void ReadFailed(const CFileException& e);
    void OnUpdateGreyed(CCmdUI* pUI);
    void OnRefused(UINT) { Alert(MB_OK); } // a command this view cannot carry out

    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    // CViewText: the records of the file; the derived view converts columns.
    std::int64_t RecordCount() override { return m_pFile ? m_pFile->m_nRecordCount : 0; }
    std::int32_t RecordLength(std::int64_t nLine) override { return m_pFile ? m_pFile->GetRecordLength(nLine) : 0; }

    std::string m_strPath;
    std::unique_ptr<CRecordFile> m_pFile;
    CViewState m_view{*this};
    COLORREF m_crText = 0;
    bool m_bFocused = false;

private:
    void MeasureFont();
    void OnPaint();
    void OnKeyDown(UINT nKey);
    void OnScroll(bool bVertical, UINT nCode, int nPosition);
    void OnLButtonDown(int x, int y, bool bShift);
    void OnMouseMove(int x, int y);
    void OnTimer();
    void StopTimer();
    void OnToggleBar(UINT nID);
    void OnUpdateToggleBar(CCmdUI* pUI);
    void OnFileInfo(UINT);
    void OnPrint(UINT);
    void ShowCaretNow();

    CViewPos m_dragEnd;            // the caret as last painted during a drag or a shift-extension
    CViewState::CAutoScroll m_scroll; // the automatic scroll running while the mouse is outside
    bool m_bCaptured = false;      // a left-button drag is in progress
    bool m_bCaretHidden = true;    // the caret exists but is hidden
};

inline constexpr UINT_PTR VIEW_TIMER_SCROLL = 1; // the automatic scroll of a drag
