// The read-only text view of a file of any size, and the log view on a results file whose lines
// lead to the files and lines they name.
#pragma once

#include <cstdint>
#include "text/syntaxlines.h"
#include "ui/resultsnav.h"
#include "view/fileview.h"

class CLineFile;

class CTextFileView : public CFileView {
public:
    // Opens a text view on the file; null (with the reason told) when it cannot be shown.
    static CTextFileView* Open(CWinHost& host, const std::string& strPath, unsigned nOptions);

    void ShowFileInfo() override;
    void GotoPosition(std::int64_t nLine, std::int32_t nColumn) override;
    bool SelectionToFindText(CSearchState& state) override;
    bool SearchFor(CSearchState& state, bool bInteractive, std::int32_t lStart = -1, std::int32_t lRange = 0) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    // Follows a growing file, as tail -f does: new lines are indexed from where the index stopped
    // and the last line stays in sight; a file that shrank or was replaced is read again.
    bool IsFollowing() const { return m_bFollow; }
    void SetFollow(bool bFollow);
    // One growth check, as the follow timer makes it.
    void CheckGrowth();

protected:
    CTextFileView(CWinHost& host, unsigned nOptions, std::string strPath);
    // Creates the window and opens the file; false when it cannot be shown (the window is gone).
    bool CreateAndOpen(int nIconId, const char* pszClass, bool bAddRecent);
    // bReload: the file shown is read again (it shrank or was rewritten while followed); an empty
    // file is then shown empty rather than refused.
    bool OpenViewFile(bool bReload = false);
    CLineFile& Lines() const;
    // Indexes the next nBytes of a file opened with only its start indexed.
    void IndexStep(std::uint64_t nBytes);
    // Indexes the rest of the file now, for whatever needs the last line or the line count.
    void CompleteIndex();
    // The bytes of a line, cut at the column limit; empty when it cannot be read.
    std::string_view LoadLine(std::int64_t nLine);

    std::string RowText(std::int64_t nLine, std::int32_t nCells) override;
    bool WideRowText(std::int64_t nLine, std::int32_t nCells, std::u16string& wide,
                     std::vector<std::size_t>& cellStarts) override;
    std::int32_t StepChar(std::int64_t nLine, std::int32_t nChar, int nDir) override;
    bool RowColours(std::int64_t nLine, std::int32_t nCells, std::vector<COLORREF>& cells) override;
    // The language the view colours its lines in: the file's, by the settings' table.
    virtual ELanguage ColourLanguage() const;
    std::int32_t DisplayWidth(std::int64_t nLine) override;
    void CharToDisp(CViewPos& pos) override;
    void DispToChar(CViewPos& pos) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    int TabSize() const;
    void OnCopy(UINT nID);
    void OnUpdateCopy(CCmdUI* pUI);
    void OnGotoLine(UINT);
    void OnHelpAtCaret(UINT);
    void OnFollow(UINT);
    void OnFileStatistics(UINT);
    void OnUpdateFollow(CCmdUI* pUI);
    void SmartHome();
    void SelectWordOrLine(int x);

    std::vector<char> m_line;      // the cached line's bytes
    std::string_view m_cached;     // the cached line in m_line
    std::int64_t m_nCachedLine = -1;
    bool m_bFollow = false;
    bool m_bUtf8 = false;              // the file's start reads as UTF-8: its lines show as characters
    bool m_bIndexStopped = false;      // indexing stopped for lack of memory: what is indexed stays
    bool m_bIndexing = false;          // an index step runs (its question box may dispatch the timer)
    std::uint64_t m_nFollowLength = 0; // the file's length when last checked
    CSyntaxLines m_syntax;                 // the colouring language and lexer states
    std::vector<std::uint8_t> m_classes;   // of the row being coloured
};

class CLogFileView : public CTextFileView, private CResultsNavigator::CLines {
public:
    // A log view on a results file, which is deleted when the view closes.
    static CLogFileView* Open(CWinHost& host, const std::string& strPath, unsigned nOptions);
    ~CLogFileView() override;
    // The window shows a title of its own instead of the results file's name.
    std::string GetTitle() const override;
    void SetLogTitle(const std::string& strTitle);
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;
    // Follows the lines to the files and lines they name.
    CResultsNavigator& Navigator() { return m_nav; }

protected:
    CLogFileView(CWinHost& host, unsigned nOptions, std::string strPath);
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    std::string CaretLineText() override;
    void SelectReference(std::size_t nChars) override;
    void CaretToPoint(LPARAM lParam) override;
    ELanguage ColourLanguage() const override;

    CResultsNavigator m_nav;
    std::string m_strTitle;
};

inline constexpr UINT VIEW_TIMER_FOLLOW = 2;     // the growth check of a followed file
inline constexpr UINT VIEW_FOLLOW_INTERVAL = 500; // ms between growth checks
inline constexpr UINT VIEW_TIMER_INDEX = 3;      // indexing the rest of a large file
inline constexpr std::uint64_t VIEW_OPEN_INDEX = 4 << 20;  // bytes indexed before the first screen
inline constexpr std::uint64_t VIEW_INDEX_STEP = 16 << 20; // bytes indexed per timer step
inline constexpr std::size_t VIEW_DETECT_BYTES = 1 << 20;   // the start of a file its encoding is told from
