// The program's file dialog: the common open and save dialogs with the stored filter list, a
// remembered filter, a large multiple-selection buffer, "Read Only" and "View in Hex" for
// opening and a "File Format" group for saving.
#pragma once

#include "ui/filedlgtext.h"
#include "ui/winhost.h"

#include <windows.h>
#include <commdlg.h>
#include <string>

// The program's own flag bits, kept above those of the common dialog.
constexpr DWORD OFN_EX_VIEWHEX = 0x40000000;
constexpr DWORD OFN_EX_NOFORMAT = 0x80000000;

class CQxFileDialog {
public:
    CQxFileDialog(CWinHost& host, bool bOpen, const char* pszDefExt, const char* pszFileName, DWORD dwFlags,
                  HWND hOwner = nullptr);

    void SetFileFormat(int nFormat) { m_nFileFormat = nFormat; }
    // Offers the encoding group, with nEncoding (a TextEncoding) chosen; hidden when not offered.
    void SetEncoding(int nEncoding) { m_nEncoding = nEncoding; }
    void SetInitialDir(const std::string& strDir) { m_strInitialDir = strDir; }
    // A filter list of the caller's own ("Name|*.x|...|") in place of the stored one; its first
    // filter is chosen, and the choice is not remembered for the other dialogs.
    void SetFilters(const std::string& strBars);
    INT_PTR DoModal();

    // After IDOK: the name, or for a multiple selection the directory, a blank and the names
    // separated by blanks; any of them holding a blank is in double quotes.
    const std::string& GetFileText() const { return m_strFileText; }

    bool m_bReadOnly = false;
    int m_nFileFormat = 0; // 0 DOS, 1 Unix, 2 Mac; 4 after OK when no format button was checked
    bool m_bHex = false;
    int m_nEncoding = -1; // the TextEncoding chosen, after OK; -1 when the group was not offered

    static int s_nFilterIndex; // remembered for the rest of the run, 1-based as the dialog counts

private:
    static UINT_PTR CALLBACK HookProc(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND hDlg);
    static void FitToShownControls(HWND hDlg);
    void OnCommand(HWND hDlg, UINT nId);
    void OnFileOK(HWND hDlg);

    bool m_bOpen;
    bool m_bOwnFilters = false;
    DWORD m_dwFlags; // as given, with the program's own bits
    std::string m_strDefExt;
    std::string m_strFilter; // the filter list with zero bytes for its bars
    std::string m_strBuffer;
    std::string m_strInitialDir;
    std::string m_strFileText;
    HWND m_hOwner;
};
