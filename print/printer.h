// Printing an edit window's text: the printer choice kept for the run, Print Setup, and the
// print job with its progress dialog and abort procedure.
#pragma once

#include "framework/handles.h"
#include "print/pagelayout.h"
#include "ui/winhost.h"

#include <commdlg.h>
#include <shellapi.h>
#include <string>

class CPrintSetup {
public:
    explicit CPrintSetup(CWinHost& host) : m_host(host) {}
    ~CPrintSetup();
    CPrintSetup(const CPrintSetup&) = delete;
    CPrintSetup& operator=(const CPrintSetup&) = delete;

    // Print Setup: true when OK was pressed; the printer chosen serves every later job.
    bool PrintSetup();
    // Prints the text of an edit control; strTitle is its window's title, the file's full path
    // for a file window, whose printed name is then the part after the last backslash. bUtf8: the
    // control's bytes are UTF-8, printed as characters.
    void PrintEditText(HWND hEdit, const std::string& strTitle, bool bFileWindow, bool bUtf8 = false);

    // Printing from the command line runs unattended: from now on every job goes to the default
    // printer without the print dialog. False, after saying so, when there is no default printer.
    bool UseDefaultPrinter();
    // An information context of the printer the run has chosen, or of the system's default printer
    // before any choice; false, after saying which printer could not be reached.
    bool CreatePrinterIC(CDCHandle& dc);

    CPageMargins GetPageMargins() const;
    void GetPrinterFont(LOGFONTA& lf) const;

    // The job in progress, for the abort procedure; null between jobs.
    static CPrintSetup* s_pActive;
    bool m_bAbort = false;      // the user cancelled
    bool m_bSpoolError = false; // the spooler reported an error
    HWND m_hPrintingDlg = nullptr;

private:
    // The print dialog; false when cancelled (nothing shown) or failed (bFailed set).
    bool RunPrintDialog(bool bSelectionOffered, bool& bFailed);
    std::string SettingOr(const char* pszKey, unsigned nDefaultId, bool bEmptyToo) const;
    void ReportCannotPrint(const std::string& strName);

    CWinHost& m_host;
    PRINTDLGA m_pd{}; // the printer choice; hDevMode and hDevNames stay for the run
    bool m_bHaveChoice = false;
    bool m_bNoDialog = false; // UseDefaultPrinter: jobs skip the print dialog
    CGlobalHandle m_devMode; // owners of the choice's handles
    CGlobalHandle m_devNames;
};
