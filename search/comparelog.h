// The log of a comparison, walked block by block: a block's change line leads to both files at
// that block, side by side above the log, and Next and Previous Difference move both windows on
// together while the log keeps the keyboard.
#pragma once

#include "search/compare.h"
#include "search/qxlog.h"

#include <cstdint>
#include <string>
#include <vector>

class CCompareLog : public CQxLog {
public:
    // A log of strFirst against strSecond. With bSaved the second is the text of the window that
    // shows strFirst (Compare with Saved): that window alone is gone to, at the second file's lines.
    static CCompareLog* Create(CWinHost& host, const std::string& strTitle, const std::string& strFirst,
                               const std::string& strSecond, bool bSaved);

    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;
    // Goes to the block of the listing's line lLine (0-based), or the block it is listed under:
    // opens (or activates) the files there; bArrange sets them side by side above the log, as
    // happens anyway when a window had to be opened. False, with the alert, before the first block.
    bool GoToBlock(int32_t lLine, bool bArrange);

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CCompareLog(CWinHost& host, const std::string& strFirst, const std::string& strSecond, bool bSaved);
    bool Follow() override;
    // The change lines of the listing, read again whenever the text has grown since.
    const std::vector<int32_t>& Blocks();
    int32_t CaretLine() const;
    void OnDifference(UINT nID);
    void OnUpdateDifference(CCmdUI* pUI);
    void Arrange();
    // Selects the block shown in each window that shows text and puts it as far from the top in all.
    void Align();

    std::string m_strFiles[2];
    bool m_bSaved;
    std::vector<int32_t> m_blocks;
    int m_nBlocksLength = -1; // the text length m_blocks was read from
    int32_t m_lShown = -1;    // the change line of the block last gone to
    CCompareHunk m_shown;     // and that block
    HWND m_hWindows[2] = {};  // the windows it was shown in
};
