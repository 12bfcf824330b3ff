// The file edit window.
#include "edit/fileedit.h"
#include "app/messages.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "resources/resource.h"

bool CQxFileEdit::Create(const std::string& strPath, const std::string& strText) {
    m_strPath = strPath;
    m_nFlags |= CHILD_FILE_WINDOW;
    if (!strPath.empty()) {
        m_nFlags &= ~CHILD_UNTITLED;
        m_strDirectory = strPath.substr(0, strPath.find_last_of('\\'));
        if (m_strDirectory.size() == 2) m_strDirectory += '\\';
    }
    std::string title = strPath.empty() ? "(untitled)" : strPath;
    if (!CreateChild(title)) return false; // the object is gone
    ::SetWindowTextA(m_hEdit, strText.c_str());
    return true;
}

std::string CQxFileEdit::GetTitle() const { return m_strPath.empty() ? CQxChild::GetTitle() : m_strPath; }

void CQxFileEdit::GotoLineCol(long lLine, int nColumn) {
    long nLines = static_cast<long>(::SendMessageA(m_hEdit, EM_GETLINECOUNT, 0, 0));
    if (lLine < 1) lLine = 1;
    if (lLine > nLines) lLine = nLines;
    LRESULT start = ::SendMessageA(m_hEdit, EM_LINEINDEX, static_cast<WPARAM>(lLine - 1), 0);
    LRESULT len = ::SendMessageA(m_hEdit, EM_LINELENGTH, static_cast<WPARAM>(start), 0);
    LRESULT pos = start + std::min<LRESULT>(nColumn > 0 ? nColumn - 1 : 0, len);
    ::SendMessageA(m_hEdit, EM_SETSEL, static_cast<WPARAM>(pos), pos);
    ::SendMessageA(m_hEdit, EM_SCROLLCARET, 0, 0);
}

LRESULT CQxFileEdit::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_CREATE: {
        DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL |
                        ((m_nFlags & CHILD_READ_ONLY) ? ES_READONLY : 0);
        m_hEdit = ::CreateWindowExA(0, "EDIT", "", dwStyle, 0, 0, 0, 0, m_hWnd,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_EDIT_CONTROL)),
                                    ::GetModuleHandleA(nullptr), nullptr);
        if (!m_hEdit) return -1;
        ::SendMessageA(m_hEdit, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont()), FALSE);
        ::SendMessageA(m_hEdit, EM_SETLIMITTEXT, 0, 0);
        break;
    }
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED) ::MoveWindow(m_hEdit, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        break;
    case WM_SETFOCUS:
        CQxChild::WindowProc(nMsg, wParam, lParam);
        ::SetFocus(m_hEdit);
        return 0;
    case UM_GOTOPOS:
        GotoLineCol(static_cast<long>(lParam), static_cast<int>(wParam));
        return 0;
    }
    return CQxChild::WindowProc(nMsg, wParam, lParam);
}
