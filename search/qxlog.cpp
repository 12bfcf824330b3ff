// The results log.
#include "search/qxlog.h"
#include "core/filesystem.h"
#include "core/messages.h"
#include "edit/editctrl.h"
#include "resources/resource.h"
#include "text/textfile.h"
#include "text/utf8text.h"

#include <algorithm>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// No file: the session passes it over, mail sends its text.
CQxLog::CQxLog(CWinHost& host, unsigned nOptions, bool bNavigable)
    : CQxTextWindow(host, nOptions), m_nav(*this, *this, bNavigable) {}

// Always read-only; each scroll bar is on unless the settings flag hiding it is set.
unsigned CQxLog::NewLogOptions(CWinHost& host) {
    unsigned long lFlags = host.Settings().m_lFlags;
    unsigned nOptions = CHILD_READ_ONLY;
    if (!(lFlags & FLAG_HIDE_HSCROLL)) nOptions |= CHILD_HSCROLL;
    if (!(lFlags & FLAG_HIDE_VSCROLL)) nOptions |= CHILD_VSCROLL;
    return nOptions;
}

bool CQxLog::Show(CQxLog* pLog, const std::string& strTitle) {
    if (!pLog->CreateChild(strTitle)) return false; // the object is gone with the failed window
    HICON hIcon = ::LoadIconA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_ORBELD));
    pLog->SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(hIcon));
    pLog->SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(hIcon));
    // Append decides whether to convert by this encoding, so it must be set before any text
    // arrives.
    pLog->SetEncoding(ENCODING_UTF8);
    pLog->ApplyColouring();
    return true;
}

// On failure the object has already been freed by Show, so nothing is deleted here.
CQxLog* CQxLog::Create(CWinHost& host, const std::string& strTitle, bool bNavigable) {
    auto* pLog = new CQxLog(host, NewLogOptions(host), bNavigable);
    return Show(pLog, strTitle) ? pLog : nullptr;
}

void CQxLog::ApplyColouring() {
    const CSyntaxSettings& s = m_host.Settings().m_syntax;
    // Log colouring applies only while syntax colouring is enabled in the settings;
    // UM_COLOURSCHANGED calls this again.
    SetEditColouring(m_edit.GetSafeHwnd(), s.bEnabled ? LANG_LOG : LANG_NONE, s);
}

void CQxLog::SetHighlight(std::function<void(std::string_view, std::uint8_t*)> highlight) {
    SetEditHighlight(m_edit.GetSafeHwnd(), std::move(highlight));
}

// Text goes in unchanged when the log is not UTF-8 or every byte is below 0x80, since ASCII bytes
// read the same in a code page and in UTF-8; one byte such as 0xE9 sends the whole text through
// Utf8FromAnsi.
bool CQxLog::Append(std::string_view text) {
    if (!IsUtf8Encoding(m_nEncoding) ||
        std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return AppendUtf8(text);
    return AppendUtf8(Utf8FromAnsi(text));
}

bool CQxLog::AppendUtf8(std::string_view text) {
    // m_nLength counts bytes in the control plus pending ones. Once the limit would be passed the
    // flag sticks: with m_nLength at EDIT_LIMIT - 10, a 20-byte append fails and every later one
    // fails, even a single byte.
    if (m_bOutOfSpace || m_nLength + text.size() > EDIT_LIMIT) {
        m_bOutOfSpace = true;
        return false;
    }
    m_strPending.append(text);
    m_nLength += text.size();
    if (m_strPending.size() >= APPEND_BATCH) Flush();
    return true;
}

// The first vsnprintf only measures, and it consumes its va_list, hence the copy. A negative
// answer (a format error) leaves the text empty, which appends nothing and returns 0.
int CQxLog::AppendFormat(const char* pszFormat, ...) {
    va_list args, copy;
    va_start(args, pszFormat);
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // size() + 1 lets vsnprintf write its NUL into the string's own terminator.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, pszFormat, args);
    va_end(args);
    return Append(text) ? static_cast<int>(text.size()) : -1;
}

void CQxLog::Flush() {
    if (m_strPending.empty()) return;
    // An empty selection at the end makes EM_REPLACESEL insert there; FALSE keeps the insertion
    // out of undo. The caret is left at the end.
    LRESULT nEnd = ::GetWindowTextLengthA(m_edit.m_hWnd);
    m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(nEnd), nEnd);
    m_edit.SendMessage(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(m_strPending.c_str()));
    // The room stays for the next batch, which would otherwise grow it again from nothing.
    m_strPending.clear();
}

void CQxLog::Finish() {
    Flush();
    // The batch-sized buffer kept between Flush calls is released once the tool is done.
    m_strPending.shrink_to_fit();
    m_edit.SendMessage(EM_SETMODIFY, FALSE);
    // The control and the window are both marked unmodified, so the finished log reads as clean.
    SetModified(false);
}

// A null pointer counts as no text. The count stops at the first NUL, so "ab\0cd" with nBytes 5
// appends and answers 2. It flushes at once so another program's text shows immediately.
LRESULT CQxLog::AppendRaw(const char* pText, std::size_t nBytes) {
    if (!pText) nBytes = 0;
    const void* pNul = nBytes ? std::memchr(pText, '\0', nBytes) : nullptr;
    if (pNul) nBytes = static_cast<std::size_t>(static_cast<const char*>(pNul) - pText);
    if (!Append(std::string_view(pText ? pText : "", nBytes))) return -1;
    Flush();
    return static_cast<LRESULT>(nBytes);
}

std::string CQxLog::CaretLineText() {
    std::int32_t lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    return m_edit.GetLine(lLine);
}

// Selects nChars from the start of the caret's line.
void CQxLog::SelectReference(std::size_t nChars) {
    std::int32_t lLine, nCol;
    m_edit.GetCaretLineCol(lLine, nCol);
    std::int32_t nStart = m_edit.LineIndex(lLine);
    m_edit.SetSel(nStart, nStart + static_cast<std::int32_t>(nChars));
}

// lParam holds a point in the log window's client coordinates; the short casts keep negative
// coordinates, and the point is mapped into the edit control before a click is simulated there.
void CQxLog::CaretToPoint(LPARAM lParam) {
    MDIActivate();
    POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ::MapWindowPoints(m_hWnd, m_edit.m_hWnd, &pt, 1);
    m_edit.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
    m_edit.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
}

bool CQxLog::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    if (nID == ID_SEARCH_GOTO_LINE && !m_nav.m_bEnabled) {
        // A listing's lines lead nowhere, and Goto Line is the way to a line's source here: greyed, so
        // Ctrl+G does nothing either.
        if (pUI) pUI->Enable(false);
        return true;
    }
    using E = CCommandEntry<CQxLog>;
    // The commands that would change the text run even when greyed, to say no with an alert.
    static const E commands[] = {
        {ID_EDIT_UNDO, ID_EDIT_REDO, &CQxLog::OnRefused, nullptr, true},
        {ID_EDIT_CUT, ID_EDIT_CUT, &CQxLog::OnRefused, nullptr, true},
        {ID_EDIT_PASTE, ID_EDIT_PASTE, &CQxLog::OnRefused, nullptr, true},
        {ID_EDIT_SHIFT_LEFT, ID_EDIT_SHIFT_RIGHT, &CQxLog::OnRefused, nullptr, true},
        {ID_HELP_AT_CARET, ID_HELP_AT_CARET, &CQxLog::OnHelp, nullptr},
        {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, &CQxLog::OnSaveAs, nullptr},
    };
    // The navigator sees a command first, then this window's table, then the text window.
    return m_nav.OnCmdMsg(nID, pUI) || DispatchCommand(this, commands, nID, pUI) || CQxTextWindow::OnCmdMsg(nID, pUI);
}

bool CQxLog::OnReadOnlyEnter() {
    // Without navigation Enter is left to the default handling.
    if (!m_nav.m_bEnabled) return false;
    m_nav.GoLater(); // Enter goes where a double-click goes
    return true;
}

void CQxLog::OnRefused(UINT) {
    Alert(MB_ICONEXCLAMATION);
}
void CQxLog::OnHelp(UINT) {
    m_host.ShowHelp(5);
}

void CQxLog::OnSaveAs(UINT) {
    LineEndFormat format = LINEEND_DOS;
    std::string path;
    TextEncoding nEncoding = ENCODING_ANSI;
    try {
        bool bLost = false;
        // Code page is proposed unless the conversion would lose a character; a bad_alloc while
        // reading or converting the text ends Save As with an alert.
        AnsiFromUtf8(m_edit.GetText(), &bLost);
        if (bLost) nEncoding = ENCODING_UTF8;
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
        return;
    }
    if (!AskSaveName(CQxChild::GetTitle(), {}, format, path, &nEncoding)) return;
    // The file joins the recent files only when it was written.
    if (WriteText(path, format, nEncoding, false)) m_host.AddRecentFile(path);
}

LRESULT CQxLog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    // The navigator sees every message first and may consume it.
    if (m_nav.OnMessage(nMsg, wParam, lParam, lResult)) return lResult;
    switch (nMsg) {
    case UM_COLOURSCHANGED:
        ApplyColouring();
        return 0;
    case UM_APPENDTEXT:
        // A pointer is taken only from our own code; other programs send WM_COPYDATA.
        if (!IsPrivateSend(nMsg, wParam, lParam)) return 0;
        // wParam is the byte count and lParam the text.
        return AppendRaw(reinterpret_cast<const char*>(lParam), static_cast<std::size_t>(wParam));
    case WM_COPYDATA: {
        auto* pData = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        // Any other dwData is ignored and answered with 0.
        if (!pData || pData->dwData != COPYDATA_APPENDTEXT) return 0;
        return AppendRaw(static_cast<const char*>(pData->lpData), pData->cbData);
    }
    case WM_COMMAND:
        // The control has reported it is out of memory, so every later append is refused; the
        // message still reaches the base window.
        if (LOWORD(wParam) == IDC_EDIT_CONTROL && HIWORD(wParam) == EN_ERRSPACE) m_bOutOfSpace = true;
        break;
    }
    return CQxTextWindow::WindowProc(nMsg, wParam, lParam);
}
