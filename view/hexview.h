// The hex view: any file as rows of sixteen bytes, with Goto Address and a search of the raw bytes.
#pragma once

#include <cstdint>
#include "framework/dialog.h"
#include "view/fileview.h"
#include "view/hexlogic.h"

class CHexFileView : public CFileView {
public:
    // Opens a hex view on the file; null (with the reason told) when it cannot be shown.
    static CHexFileView* Open(CWinHost& host, const std::string& strPath, unsigned nOptions);

    // nLine is a byte address here: the byte there is selected.
    void GotoPosition(std::int64_t nAddress, std::int32_t nColumn) override;
    void ShowFileInfo() override;
    bool SearchFor(CSearchState& state, bool bInteractive, std::int32_t lStart = -1, std::int32_t lRange = 0) override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    const CHexLayout& Layout() const { return m_layout; }

protected:
    CHexFileView(CWinHost& host, unsigned nOptions, std::string strPath);
    bool OpenViewFile();

    std::string RowText(std::int64_t nLine, std::int32_t nCells) override;
    std::int32_t RowSelectionStart() const override { return m_layout.FirstHex(); }
    std::int32_t RowSelectionEnd() const override { return m_layout.HexEnd(); }
    void ReportPosition() override;
    std::int32_t DisplayWidth(std::int64_t nLine) override;
    void CharToDisp(CViewPos& pos) override;
    void DispToChar(CViewPos& pos) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    std::uint64_t FileLength() const { return m_pFile ? m_pFile->m_nFileLength : 0; }
    std::uint64_t Address(const CViewPos& pos) const {
        return static_cast<std::uint64_t>(pos.m_nLine) * HEX_ROW_BYTES + static_cast<std::uint64_t>(pos.m_nChar);
    }
    CViewPos PositionOf(std::uint64_t nAddress) const {
        return CViewPos{static_cast<std::int64_t>(nAddress / HEX_ROW_BYTES),
                        static_cast<std::int32_t>(nAddress % HEX_ROW_BYTES), 0};
    }
    void OnGotoAddress(UINT);

    CHexLayout m_layout;
};

// Goto Address: a hexadecimal address; a character that is no hex digit is selected with a beep.
class CGotoAddressDialog : public CDialog {
public:
    CGotoAddressDialog(HWND hParent, std::uint64_t nAddress, int nMaxDigits);
    std::uint64_t m_nAddress; // the entered address after IDOK

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    int m_nMaxDigits;
};
