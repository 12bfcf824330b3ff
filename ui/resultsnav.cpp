// Following the lines of a results window.
#include "ui/resultsnav.h"
#include "core/fileref.h"
#include "resources/resource.h"
#include "text/utf8text.h"

namespace {
// Posted to the window itself: the go of a click or key, once it is done with.
constexpr UINT RN_GO = WM_APP + 0x10;
} // namespace

bool CResultsNavigator::Go() {
    if (m_lines.Follow()) return true;
    COpenRequest req;
    std::string line = m_lines.CaretLineText();
    bool bUtf8 = m_lines.LinesAreUtf8();
    // Names, and what the reference parsing knows of letters, are the code page's.
    std::size_t nUsed = ParseLogReference(bUtf8 ? AnsiFromUtf8(line) : line, req);
    if (!nUsed) {
        m_window.Alert(MB_ICONEXCLAMATION);
        return false;
    }
    if (bUtf8) nUsed = Utf8PosOfAnsiPos(line, nUsed);
    m_lines.SelectReference(nUsed);
    req.m_strDirectory = m_window.m_strDirectory;
    m_window.Host().OpenFile(req);
    return true;
}

void CResultsNavigator::GoLater() { m_window.PostMessage(RN_GO); }

bool CResultsNavigator::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    if (!m_bEnabled) return false;
    static const CCommandEntry<CResultsNavigator> commands[] = {
        {ID_SEARCH_GOTO_LINE, ID_SEARCH_GOTO_LINE, &CResultsNavigator::OnGoto, nullptr},
        {ID_HELP_AT_CARET, ID_HELP_AT_CARET, &CResultsNavigator::OnHelp, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

bool CResultsNavigator::OnMessage(UINT nMsg, WPARAM, LPARAM lParam, LRESULT& lResult) {
    if (!m_bEnabled) return false;
    switch (nMsg) {
    case WM_LBUTTONDBLCLK:
        GoLater();
        break;
    case WM_RBUTTONDOWN:
        m_lines.CaretToPoint(lParam);
        GoLater();
        break;
    case RN_GO:
        Go();
        break;
    default:
        return false;
    }
    lResult = 0;
    return true;
}

void CResultsNavigator::OnGoto(UINT) { Go(); }
void CResultsNavigator::OnHelp(UINT) { m_window.Host().ShowHelp(5); }
