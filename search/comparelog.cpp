// Walking through a comparison's log.
#include "search/comparelog.h"
#include "core/fileref.h"
#include "resources/resource.h"

#include <algorithm>

namespace {
// Posted to the log once the windows have gone to their lines, which they do at their next message.
constexpr UINT CL_ALIGN = WM_APP + 0x11;
// Lines of the files shown above a block.
constexpr std::int32_t BLOCK_CONTEXT = 3;
} // namespace

CCompareLog::CCompareLog(CWinHost& host, const std::string& strFirst, const std::string& strSecond,
                         bool bSaved)
    : CQxLog(host, NewLogOptions(host), true), m_strFiles{strFirst, strSecond}, m_bSaved(bSaved) {}

CCompareLog* CCompareLog::Create(CWinHost& host, const std::string& strTitle, const std::string& strFirst,
                                 const std::string& strSecond, bool bSaved) {
    // If Show fails, the caller gets null, and RunCompare treats that as a lack of resources.
    auto* pLog = new CCompareLog(host, strFirst, strSecond, bSaved);
    return Show(pLog, strTitle) ? pLog : nullptr;
}

const std::vector<int32_t>& CCompareLog::Blocks() {
    // The window text grows while the comparison writes to it, so the change lines are parsed
    // again whenever its length differs from the length last parsed.
    const int nLength = ::GetWindowTextLengthA(m_edit.m_hWnd);
    if (nLength != m_nBlocksLength) {
        m_blocks = ListingHunkLines(m_edit.GetText());
        m_nBlocksLength = nLength;
    }
    return m_blocks;
}

int32_t CCompareLog::CaretLine() const {
    std::int32_t lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    return static_cast<int32_t>(lLine);
}

bool CCompareLog::Follow() {
    // Follow always arranges the windows and reports the command as handled; when there is no
    // block to go to, GoToBlock has already sounded the alert.
    GoToBlock(CaretLine(), true);
    return true;
}

bool CCompareLog::GoToBlock(int32_t lLine, bool bArrange) {
    const std::vector<int32_t>& blocks = Blocks();
    auto it = std::upper_bound(blocks.begin(), blocks.end(), lLine);
    CCompareHunk hunk;
    const std::string line = it == blocks.begin() ? std::string() : m_edit.GetLine(*--it);
    if (line.empty() || !ParseCompareHunk(line, hunk)) {
        Alert(MB_ICONEXCLAMATION);
        return false;
    }
    // The change line is selected in the log, which puts the caret on that line for Next and
    // Previous Difference.
    const std::int32_t nStart = m_edit.LineIndex(*it);
    m_edit.SetSel(nStart, nStart + static_cast<std::int32_t>(line.size()));
    const HWND hBefore[2] = {m_hWindows[0], m_hWindows[1]};
    // With bSaved only the second side is opened: the edit window, at the line numbers of its
    // current text.
    for (int f = m_bSaved ? 1 : 0; f < 2; ++f) {
        COpenRequest req;
        req.m_strFile = m_strFiles[f];
        req.m_lLine = std::max<int32_t>(1, hunk.m_lFirst[f]);
        CQxChild* pWindow = m_host.OpenFile(req);
        m_hWindows[f] = pWindow ? pWindow->m_hWnd : nullptr;
        if (!pWindow) return false; // said why
    }
    // Windows are rearranged when asked to, or when either side now lives in a different window
    // than before, such as one just opened.
    if (bArrange || hBefore[0] != m_hWindows[0] || hBefore[1] != m_hWindows[1]) Arrange();
    MDIActivate(); // the keyboard stays with the walk
    // Both the change line and the block are recorded, for Next Difference and for Align.
    m_lShown = *it;
    m_shown = hunk;
    // The message is posted rather than Align called directly, so that Align runs after the
    // windows have gone to their lines.
    PostMessage(CL_ALIGN);
    return true;
}

void CCompareLog::Arrange() {
    CMdiFrame& frame = m_host.Frame();
    const HWND hClient = frame.m_hWndMDIClient;
    BOOL bMaximized = FALSE;
    // A maximized child is restored first, because the windows must be placed side by side.
    if (HWND hActive = frame.GetActiveChildHandle(&bMaximized); hActive && bMaximized)
        ::SendMessageA(hClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hActive), 0);
    std::vector<HWND> windows;
    // Closed windows are left out, and a window that shows both sides is counted once.
    for (HWND hWnd : m_hWindows)
        if (hWnd && ::IsWindow(hWnd) && std::find(windows.begin(), windows.end(), hWnd) == windows.end())
            windows.push_back(hWnd);
    for (HWND hWnd : windows)
        if (::IsIconic(hWnd)) ::SendMessageA(hClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(hWnd), 0);
    if (::IsIconic(m_hWnd)) ::SendMessageA(hClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
    RECT rc;
    ::GetClientRect(hClient, &rc);
    // The files side by side in the upper two thirds, the log across the rest.
    const int nTop = rc.bottom * 2 / 3, n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        const int x0 = rc.right * i / n, x1 = rc.right * (i + 1) / n;
        ::MoveWindow(windows[static_cast<std::size_t>(i)], x0, 0, x1 - x0, nTop, TRUE);
    }
    ::MoveWindow(m_hWnd, 0, nTop, rc.right, rc.bottom - nTop, TRUE);
}

void CCompareLog::Align() {
    for (int f = 0; f < 2; ++f) {
        auto* pText =
            m_hWindows[f] ? dynamic_cast<CQxTextWindow*>(CWindow::FromHandle(m_hWindows[f])) : nullptr;
        if (!pText) continue; // a view of a file too big to edit went to the line and no further
        CQxEdit& edit = pText->m_edit;
        const std::int32_t nLines = edit.LineCount();
        const std::int32_t nLength = ::GetWindowTextLengthA(edit.m_hWnd);
        // A line past the end starts at the end of the text, so a block at the end of a file still
        // has a position.
        auto start = [&](std::int32_t l) { return l < nLines ? edit.LineIndex(l) : nLength; };
        const std::int32_t l1 = m_shown.m_lFirst[f] - 1, l2 = m_shown.m_lLast[f] - 1;
        // The block's whole lines, the caret at its start; an empty side's caret where its lines would be.
        edit.SetSel(l2 >= l1 ? start(l2 + 1) : start(l1), start(l1));
        const std::int32_t nFirst = std::max(std::int32_t{0}, std::min(l1, nLines - 1) - BLOCK_CONTEXT);
        // EM_LINESCROLL scrolls by a relative amount, so the current first visible line is
        // subtracted from the target.
        edit.SendMessage(EM_LINESCROLL, 0,
                         nFirst - static_cast<std::int32_t>(edit.SendMessage(EM_GETFIRSTVISIBLELINE)));
    }
}

bool CCompareLog::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CCompareLog>;
    static const E commands[] = {
        {ID_SEARCH_NEXT_DIFF, ID_SEARCH_PREV_DIFF, &CCompareLog::OnDifference,
         &CCompareLog::OnUpdateDifference},
    };
    return DispatchCommand(this, commands, nID, pUI) || CQxLog::OnCmdMsg(nID, pUI);
}

void CCompareLog::OnUpdateDifference(CCmdUI* pUI) {
    // The commands are enabled once at least one change line is in the log.
    pUI->Enable(!Blocks().empty());
}

void CCompareLog::OnDifference(UINT nID) {
    const std::vector<int32_t>& blocks = Blocks();
    const int32_t lCaret = CaretLine();
    int32_t lTarget = -1;
    if (nID == ID_SEARCH_NEXT_DIFF) {
        // The caret's own change line first, when its block is not the one shown.
        auto it = std::lower_bound(blocks.begin(), blocks.end(), lCaret);
        if (it != blocks.end() && *it == lCaret && lCaret == m_lShown) ++it;
        if (it != blocks.end()) lTarget = *it;
    } else {
        auto it = std::lower_bound(blocks.begin(), blocks.end(), lCaret);
        if (it != blocks.begin()) lTarget = *--it;
    }
    if (lTarget < 0) {
        // No block lies in that direction, so the command only sounds the alert and says so on the
        // status line.
        Alert(MB_ICONEXCLAMATION);
        m_host.StatusMessage(IDS_COMPARE_NO_MORE, 5);
        return;
    }
    GoToBlock(lTarget, false);
}

LRESULT CCompareLog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == CL_ALIGN) {
        Align();
        return 0;
    }
    return CQxLog::WindowProc(nMsg, wParam, lParam);
}
