// The hex view and its Goto Address dialog.
#include "view/hexview.h"
#include "core/messages.h"
#include "framework/exceptions.h"
#include "resources/resource.h"
#include "ui/dlghelp.h"

#include <algorithm>
#include <cstdio>

// The options passed in always gain CHILD_HEX_VIEW and CHILD_READ_ONLY, whatever the caller gives.
CHexFileView::CHexFileView(CWinHost& host, unsigned nOptions, std::string strPath)
    : CFileView(host, nOptions | CHILD_HEX_VIEW | CHILD_READ_ONLY, std::move(strPath)) {}

CHexFileView* CHexFileView::Open(CWinHost& host, const std::string& strPath, unsigned nOptions) {
    auto* pView = new CHexFileView(host, nOptions, strPath);
    if (!pView->CreateView(IDI_DOCUMENT)) return nullptr;
    // The window already exists at this point, so a file that cannot be shown has its window
    // destroyed before null is returned.
    if (!pView->OpenViewFile()) {
        pView->MDIDestroy();
        return nullptr;
    }
    return pView;
}

bool CHexFileView::OpenViewFile() {
    try {
        // Records of HEX_ROW_BYTES bytes make record n the same as display row n, and its address
        // n * 16.
        auto pFile = std::make_unique<CFixedRecordFile>(HEX_ROW_BYTES);
        CFileException error(CFileException::none);
        if (!pFile->Open(m_strPath, &error)) {
            m_host.ReportFileError(m_strPath, error.m_cause, MB_ICONEXCLAMATION);
            return false;
        }
        if (pFile->m_nRecordCount == 0) {
            m_host.Ask(ASK_OK | ASK_ICONEXCLAMATION, IDS_FE_EMPTY_FILE, m_strPath.c_str());
            return false;
        }
        // The layout is set before AttachFile, which takes its width. For a 5 GiB file the last
        // row starts at 0x13FFFFFF0; shifted right by 32 that leaves 1, so m_nDigits becomes 9 and
        // every row is one cell wider.
        m_layout = CHexLayout::ForLength(pFile->m_nFileLength);
        AttachFile(std::move(pFile), m_layout.Width());
        return true;
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
        return false;
    }
}

std::string CHexFileView::RowText(std::int64_t nLine, std::int32_t) {
    // If the seek does not land exactly on row nLine, the row is drawn empty. The file's last row
    // may hold fewer than 16 bytes, so FormatRow gets the count actually read.
    if (!m_pFile || m_pFile->SeekRecord(nLine) != nLine) return {};
    unsigned char bytes[HEX_ROW_BYTES];
    std::int32_t n = m_pFile->ReadRecord(reinterpret_cast<char*>(bytes), HEX_ROW_BYTES);
    return m_layout.FormatRow(static_cast<std::uint64_t>(nLine) * HEX_ROW_BYTES, bytes, n);
}

std::int32_t CHexFileView::DisplayWidth(std::int64_t) { return m_layout.Width(); }

void CHexFileView::CharToDisp(CViewPos& pos) {
    pos.m_nChar = std::clamp(pos.m_nChar, 0, static_cast<std::int32_t>(HEX_ROW_BYTES));
    std::uint64_t nLength = FileLength();
    if (pos.m_nLine < 0) pos.m_nLine = 0;
    if (Address(pos) > nLength && RecordCount() > 0) {
        // Past the end of the file: the place after its last byte.
        pos.m_nLine = RecordCount() - 1;
        pos.m_nChar = static_cast<std::int32_t>(nLength - static_cast<std::uint64_t>(pos.m_nLine) * HEX_ROW_BYTES);
    }
    pos.m_nDisp = m_layout.ByteColumn(pos.m_nChar);
}

void CHexFileView::DispToChar(CViewPos& pos) {
    // ColumnByte rounds the column to a byte boundary, and CharToDisp then snaps it back onto that
    // byte's first digit. With 8 digits, column 13 gives byte (3 + 1) / 2 = 2, and ByteColumn(2)
    // gives column 14.
    pos.m_nChar = m_layout.ColumnByte(pos.m_nDisp);
    CharToDisp(pos);
}

void CHexFileView::ReportPosition() {
    m_host.SetCaretPosition(static_cast<std::int64_t>(m_view.m_caret.m_nLine * HEX_ROW_BYTES),
                            static_cast<int>(m_view.m_caret.m_nChar));
}

void CHexFileView::GotoPosition(std::int64_t nAddress, std::int32_t) {
    std::uint64_t nLength = FileLength();
    if (nLength == 0) return;
    // Clearing the top bit turns a negative value into a large one, which the clamp then pulls to
    // the last byte. For example, -1 selects byte nLength - 1.
    std::uint64_t n = static_cast<std::uint64_t>(nAddress) & ~(std::uint64_t(1) << 63);
    n = std::min(n, nLength - 1);
    m_view.m_previous = m_view.m_caret;
    CViewPos start = PositionOf(n);
    // Exactly one byte is selected. The end char may be 16, the place after the row's last byte.
    Select(start, CViewPos{start.m_nLine, start.m_nChar + 1, 0});
}

void CHexFileView::ShowFileInfo() {
    if (!m_pFile) return;
    m_host.StatusText(m_host.Format(IDS_HEX_FILE_INFO, GetTitle().c_str(), static_cast<long long>(FileLength())), 5);
}

bool CHexFileView::SearchFor(CSearchState& state, bool bInteractive, std::int32_t, std::int32_t) {
    if (!m_pFile || RecordCount() == 0 || !CompileSearchState(state, m_host)) return false;
    CHostWait wait(m_host);
    CViewPos start, end;
    // A forward search starts at the selection's end and a backward one at its start, so a
    // repeated search moves past the current match. A CFileException thrown by ReadAt passes out
    // of SearchBytes and is caught below.
    OrderedSelection(start, end);
    CViewMatch match;
    try {
        CRecordFile& file = *m_pFile;
        match = SearchBytes(
            state, [&file](std::uint64_t nOffset, char* p, std::size_t n) { return file.ReadAt(nOffset, p, n); },
            FileLength(), Address(state.m_bForward ? end : start), bInteractive, [&](unsigned nId) {
                return m_host.Ask(ASK_OKCANCEL | ASK_ICONQUESTION, nId, state.m_strFind.c_str()) == ANSWER_OK;
            });
    } catch (const CFileException& e) {
        m_host.ReportFileError(GetTitle(), e.m_cause, MB_ICONEXCLAMATION);
        return false;
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
        return false;
    }
    if (!SearchOutcome(match.nOutcome, state, bInteractive)) return false;
    // The selection spans the match's start and end addresses from SearchBytes.
    Select(PositionOf(static_cast<std::uint64_t>(match.nStart)), PositionOf(static_cast<std::uint64_t>(match.nEnd)));
    return true;
}

bool CHexFileView::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using E = CCommandEntry<CHexFileView>;
    static const E commands[] = {
        {ID_SEARCH_GOTO_LINE, ID_SEARCH_GOTO_LINE, &CHexFileView::OnGotoAddress, nullptr},
        // Neither copy nor word help: the bytes are no text.
        {ID_EDIT_COPY, ID_EDIT_COPY, &CHexFileView::OnRefused, &CHexFileView::OnUpdateGreyed},
        {ID_HELP_CONTEXT, ID_HELP_ENVIRONMENT, &CHexFileView::OnRefused, &CHexFileView::OnUpdateGreyed},
    };
    // The commands in this table are handled first; any other command goes to the base class.
    return DispatchCommand(this, commands, nID, pUI) || CFileView::OnCmdMsg(nID, pUI);
}

void CHexFileView::OnGotoAddress(UINT) {
    // The dialog is filled in with the address of m_view.m_previous, which GotoPosition saves, and
    // the edit takes at most as many digits as the row offsets show.
    CGotoAddressDialog dlg(m_hWnd, Address(m_view.m_previous), m_layout.m_nDigits);
    if (dlg.DoModal() == IDOK) GotoPosition(static_cast<std::int64_t>(dlg.m_nAddress & ~(std::uint64_t(1) << 63)), 0);
}

LRESULT CHexFileView::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_LBUTTONDBLCLK: {
        std::int64_t nRow = m_view.m_caret.m_nLine;
        // A double click selects the whole row, from byte 0 to the place after byte 15.
        Select(CViewPos{nRow, 0, 0}, CViewPos{nRow, HEX_ROW_BYTES, 0});
        return 0;
    }
    case UM_LINEEND:
        // After the row's last byte; the characters at the right are no place for the caret.
        m_view.m_caret.m_nChar = HEX_ROW_BYTES;
        CharToDisp(m_view.m_caret);
        m_view.KeepCaretColumnInView();
        ApplyView();
        PlaceCaret();
        return 0;
    case UM_GETCARETPOS:
        if (lParam && IsPrivateSend(nMsg, wParam, lParam)) {
            auto* pPos = reinterpret_cast<CCaretPos*>(lParam);
            pPos->m_lLine = m_view.m_caret.m_nLine * HEX_ROW_BYTES;
            // The line is reported as the row's byte address and the column as a 1-based byte
            // index.
            pPos->m_nColumn = m_view.m_caret.m_nChar + 1;
        }
        return 0;
    case UM_GOTOPOS:
        GotoPosition(static_cast<std::int64_t>(lParam), static_cast<std::int32_t>(wParam));
        return 0;
    }
    return CFileView::WindowProc(nMsg, wParam, lParam);
}

// ---- Goto Address ----

CGotoAddressDialog::CGotoAddressDialog(HWND hParent, std::uint64_t nAddress, int nMaxDigits)
    : CDialog(IDD_GOTO_ADDRESS, hParent), m_nAddress(nAddress), m_nMaxDigits(nMaxDigits) {}

BOOL CGotoAddressDialog::OnInitDialog() {
    CenterDialog(m_hWnd, m_hParent);
    HWND hEdit = GetItem(IDC_GOTO_ADDRESS);
    ::SendMessageA(hEdit, EM_LIMITTEXT, static_cast<WPARAM>(m_nMaxDigits), 0);
    char text[24];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(m_nAddress));
    ::SetWindowTextA(hEdit, text);
    return TRUE;
}

bool CGotoAddressDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    if (nId == IDC_GOTO_ADDRESS && nCode == EN_CHANGE) {
        ::EnableWindow(GetItem(IDOK), GetItemTextLength(IDC_GOTO_ADDRESS) > 0);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

void CGotoAddressDialog::OnOK() {
    HWND hEdit = GetItem(IDC_GOTO_ADDRESS);
    char text[24] = {};
    ::GetWindowTextA(hEdit, text, std::min<int>(m_nMaxDigits + 1, static_cast<int>(sizeof text)));
    std::uint64_t nAddress = 0;
    std::size_t nBad = 0;
    // ParseHexAddress also fails when one more digit would overflow 64 bits; nBad then points at
    // that digit. For "12G4", nBad is 2, and the selection from 2 to 3 marks the G.
    if (!ParseHexAddress(text, nAddress, nBad)) {
        ::SetFocus(hEdit);
        ::SendMessageA(hEdit, EM_SETSEL, nBad, nBad + 1);
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    m_nAddress = nAddress;
    CDialog::OnOK();
}
