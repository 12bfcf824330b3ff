// Printing an edit window's text through the system's printer dialogs and a printer context.
#include "print/printer.h"
#include "print/datetext.h"
#include "resources/resource.h"
#include "text/editbuffer.h"
#include "text/syntaxscheme.h"
#include "text/utf8text.h"
#include "ui/dlghelp.h"

#include <ctime>
#include <new>
#include <stdexcept>
#include <vector>

// The job that AbortProc serves. It is set while a job prints and cleared when the job ends or the
// object is destroyed.
CPrintSetup* CPrintSetup::s_pActive = nullptr;

namespace {
// The top of the page range offered in the print dialog, the same as CPageFormat's default
// nToPage.
const WORD LAST_PAGE = 0x7FFF;

// Section "intl" of the system profile, read at every call.
class CWinIntlSettings : public CIntlSettings {
public:
    std::string GetString(const char* pszKey, const char* pszDefault) override {
        // Values longer than 255 bytes come back cut to fit the buffer.
        char buf[256] = {};
        ::GetProfileStringA("intl", pszKey, pszDefault, buf, sizeof buf);
        return buf;
    }
    int GetInt(const char* pszKey, int nDefault) override {
        return static_cast<int>(::GetProfileIntA("intl", pszKey, nDefault));
    }
};

// Lets the program's windows and the progress dialog work while GDI spools; false stops the job.
BOOL CALLBACK AbortProc(HDC, int nCode) {
    CPrintSetup* pJob = CPrintSetup::s_pActive;
    if (!pJob) return TRUE;
    // Any code other than 0 and SP_OUTOFDISK marks a spool error, which ends the loop below and
    // the job.
    if (nCode != 0 && nCode != SP_OUTOFDISK) pJob->m_bSpoolError = true;
    MSG msg;
    // Messages are pumped until the queue is empty or the job is cancelled or has failed. This
    // lets the program's windows repaint and lets Cancel be pressed while GDI spools.
    while (!pJob->m_bAbort && !pJob->m_bSpoolError && ::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // The program is to end: the job stops and the quit goes on afterwards.
            pJob->m_bAbort = true;
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Messages for the progress dialog go through IsDialogMessage, so keys such as Esc and Tab
        // work in it as in any dialog.
        if (pJob->m_hPrintingDlg && ::IsWindow(pJob->m_hPrintingDlg) &&
            ::IsDialogMessageA(pJob->m_hPrintingDlg, &msg))
            continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // Returning FALSE tells GDI to stop the job.
    return !pJob->m_bAbort && !pJob->m_bSpoolError;
}

// The modeless "Printing" dialog with its Cancel button; the frame is disabled while it is open.
class CPrintingDialog : public CDialog {
public:
    CPrintingDialog(CPrintSetup& job, HWND hFrame, std::string strFile, std::string strDevice,
                    std::string strPort)
        : CDialog(IDD_PRINTING, hFrame), m_job(job), m_hFrame(hFrame), m_strFile(std::move(strFile)),
          m_strDevice(std::move(strDevice)), m_strPort(std::move(strPort)) {}
    ~CPrintingDialog() override { Close(); }

    void Open() {
        // The frame is disabled first so that no command reaches it while the job runs. It is
        // enabled again if the dialog cannot be made.
        if (m_hFrame) ::EnableWindow(m_hFrame, FALSE);
        if (!CreateModeless()) {
            if (m_hFrame) ::EnableWindow(m_hFrame, TRUE);
            return; // the job runs without it
        }
        ::ShowWindow(m_hWnd, SW_SHOW);
        ::UpdateWindow(m_hWnd);
        // Publishing the handle lets AbortProc route the dialog's messages.
        m_job.m_hPrintingDlg = m_hWnd;
    }
    void Close() {
        // Close may run several times: from Cancel, from the job and from the destructor. Only the
        // first call finds the window, so the frame is enabled once, and the handle is cleared
        // every time.
        if (m_hWnd && ::IsWindow(m_hWnd)) {
            if (m_hFrame) ::EnableWindow(m_hFrame, TRUE);
            ::DestroyWindow(m_hWnd);
        }
        m_job.m_hPrintingDlg = nullptr;
    }

protected:
    BOOL OnInitDialog() override {
        RECT rcFrame, rcDlg;
        if (m_hFrame && ::GetWindowRect(m_hFrame, &rcFrame) && ::GetWindowRect(m_hWnd, &rcDlg)) {
            // Centres the dialog over the frame: a frame 800 wide at left 100 and a dialog 300
            // wide give x = 100 + 250 = 350.
            int x = rcFrame.left + ((rcFrame.right - rcFrame.left) - (rcDlg.right - rcDlg.left)) / 2;
            int y = rcFrame.top + ((rcFrame.bottom - rcFrame.top) - (rcDlg.bottom - rcDlg.top)) / 2;
            ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
        }
        ::SetDlgItemTextA(m_hWnd, IDC_PRINTING_FILE, m_strFile.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_PRINTING_DEVICE, m_strDevice.c_str());
        ::SetDlgItemTextA(m_hWnd, IDC_PRINTING_PORT, m_strPort.c_str());
        return TRUE;
    }
    void OnOK() override {} // Enter does not end a modeless box that has only Cancel
    void OnCancel() override {
        ::MessageBeep(0);
        // The flag makes AbortProc return FALSE and Cancelled return true, so the layout stops
        // before its next line.
        m_job.m_bAbort = true;
        Close();
    }

private:
    CPrintSetup& m_job;
    HWND m_hFrame;
    std::string m_strFile, m_strDevice, m_strPort;
};

// The printer context as the page layout sees it.
class CGdiPageDevice : public CPageDevice {
public:
    CGdiPageDevice(CPrintSetup& job, HDC hDC, HFONT hFont) : m_job(job), m_hDC(hDC), m_hFont(hFont) {}
    bool StartPage() override {
        if (::StartPage(m_hDC) <= 0) return false;
        ::SelectObject(m_hDC, m_hFont); // a new page resets the context's attributes
        return true;
    }
    bool EndPage() override {
        bool bOk = ::EndPage(m_hDC) > 0;
        AbortProc(m_hDC, 0); // Cancel works between pages whatever the spooler does
        return bOk;
    }
    bool TextOut(int x, int y, std::string_view text, TextAlign align) override {
        // TA_TOP makes y the top of the line, as CPageDevice requires.
        UINT nAlign = align == TextAlign::left ? TA_LEFT : align == TextAlign::right ? TA_RIGHT : TA_CENTER;
        ::SetTextAlign(m_hDC, nAlign | TA_TOP);
        return ::TextOutA(m_hDC, x, y, text.data(), static_cast<int>(text.size())) != 0;
    }
    bool Cancelled() override { return m_job.m_bAbort || m_job.m_bSpoolError; }

    // Colours for a colour printer; bold and italic (the two fonts) for one without.
    void SetColouring(const CSyntaxSettings& s, bool bColour, HFONT hBold, HFONT hItalic, int nCharWidth) {
        m_pSyntax = &s;
        m_bColour = bColour;
        m_hBold = hBold;
        m_hItalic = hItalic;
        m_nCharWidth = nCharWidth;
    }
    bool ClassedTextOut(int x, int y, std::string_view text, const std::uint8_t* pClasses) override {
        // Without colouring settings the classes are ignored. After the runs, black and the base
        // font are restored so that later text, such as a footer, prints plain.
        if (!m_pSyntax) return TextOut(x, y, text, TextAlign::left);
        ::SetTextAlign(m_hDC, TA_LEFT | TA_TOP);
        bool bOk = true;
        for (std::size_t i = 0; i < text.size() && bOk;) {
            // Runs are found byte by byte, and here a byte is a column, so a run starting at byte
            // i is drawn i character widths from x. Classes 1,1,2 draw "ab" at x and "c" two
            // widths on.
            std::size_t j = i + 1;
            while (j < text.size() && pClasses[j] == pClasses[i]) ++j;
            UseClass(pClasses[i]);
            // Each run at its own column, so a wider bold face cannot push the rest along.
            bOk = ::TextOutA(m_hDC, x + static_cast<int>(i) * m_nCharWidth, y, text.data() + i, static_cast<int>(j - i)) != 0;
            i = j;
        }
        ::SetTextColor(m_hDC, RGB(0, 0, 0));
        ::SelectObject(m_hDC, m_hFont);
        return bOk;
    }
    bool Utf8TextOut(int x, int y, std::string_view text, const std::uint8_t* pClasses) override {
        // Without colouring settings the whole line is one run.
        if (!m_pSyntax) pClasses = nullptr;
        ::SetTextAlign(m_hDC, TA_LEFT | TA_TOP);
        bool bOk = true;
        std::u16string wide;
        std::vector<INT> dx;
        int nColumn = 0;
        for (std::size_t i = 0; i < text.size() && bOk;) {
            // A run of one class as UTF-16, each character on its own column: a character beyond
            // the BMP is two units of which the first advances nothing.
            wide.clear();
            dx.clear();
            int nFirst = nColumn;
            std::size_t j = i;
            // Without classes every character joins one run. With them, a run ends where the class
            // changes.
            while (j < text.size() && (!pClasses || pClasses[j] == pClasses[i])) {
                std::string one;
                // Each character is converted on its own so its units can be counted. nColumn
                // counts characters, not bytes, so a two-byte "é" takes one column.
                AppendUtf8(one, Utf8CharAt(text, j));
                std::u16string units = Utf16FromUtf8(one);
                for (std::size_t k = 0; k < units.size(); ++k) dx.push_back(k + 1 == units.size() ? m_nCharWidth : 0);
                wide += units;
                ++nColumn;
                j = Utf8Next(text, j);
            }
            if (pClasses) UseClass(pClasses[i]);
            // The dx array sets each unit's advance, so the run keeps to the fixed column grid
            // whatever widths the font has.
            bOk = ::ExtTextOutW(m_hDC, x + nFirst * m_nCharWidth, y, 0, nullptr, reinterpret_cast<LPCWSTR>(wide.data()),
                                static_cast<UINT>(wide.size()), dx.data()) != 0;
            i = j;
        }
        ::SetTextColor(m_hDC, RGB(0, 0, 0));
        ::SelectObject(m_hDC, m_hFont);
        return bOk;
    }
    // Plain UTF-8 lines also need the width, and SetColouring is called only when code is
    // coloured.
    void SetCharWidth(int nCharWidth) { m_nCharWidth = nCharWidth; }

private:
    // The colour, or on a printer without colours the face, of a colouring class.
    void UseClass(std::uint8_t nClassByte) {
        auto nClass = static_cast<ESyntaxClass>(nClassByte);
        // On a colour printer a class sets its colour as seen against white paper, and a result of
        // SYNTAX_SCHEME_COLOUR prints black. Without colours, bold wins over italic when both
        // fonts exist, and a font that could not be made falls back to the base font.
        if (m_bColour) {
            std::uint32_t rgb = SyntaxColour(*m_pSyntax, nClass, RGB(255, 255, 255)); // on paper
            ::SetTextColor(m_hDC, rgb == SYNTAX_SCHEME_COLOUR ? RGB(0, 0, 0) : rgb);
        } else {
            unsigned nStyle = SyntaxStyle(nClass);
            HFONT hFont = (nStyle & SYNTAX_BOLD) && m_hBold ? m_hBold : (nStyle & SYNTAX_ITALIC) && m_hItalic ? m_hItalic : m_hFont;
            ::SelectObject(m_hDC, hFont);
        }
    }

    CPrintSetup& m_job;
    HDC m_hDC;
    HFONT m_hFont;
    const CSyntaxSettings* m_pSyntax = nullptr;
    bool m_bColour = false;
    HFONT m_hBold = nullptr, m_hItalic = nullptr;
    int m_nCharWidth = 1;
};

std::string DevNamesPart(HGLOBAL hDevNames, WORD DEVNAMES::*offset) {
    // DEVNAMES holds offsets from the start of the block to its strings, and the string is copied
    // while the lock is held. A handle that does not lock gives an empty string.
    CGlobalLock<DEVNAMES> names(hDevNames);
    if (!names.Get()) return {};
    return reinterpret_cast<const char*>(names.Get()) + names.Get()->*offset;
}

CDateTime Now() {
    std::time_t now = std::time(nullptr);
    // localtime returns shared storage, so its fields are copied at once.
    std::tm tm = *std::localtime(&now);
    CDateTime t;
    t.nMinute = tm.tm_min;
    t.nHour = tm.tm_hour;
    t.nDay = tm.tm_mday;
    t.nMonth = tm.tm_mon;
    t.nYear = tm.tm_year;
    t.nWeekday = tm.tm_wday;
    return t;
}
} // namespace

CPrintSetup::~CPrintSetup() {
    if (s_pActive == this) s_pActive = nullptr;
}

std::string CPrintSetup::SettingOr(const char* pszKey, unsigned nDefaultId, bool bEmptyToo) const {
    std::string value;
    const CQxSettings& s = m_host.Settings();
    // An absent key, or a missing settings file, yields the resource string; with bEmptyToo an
    // empty value does too. Header and footer pass false, so an empty setting there means no
    // header or footer.
    bool bPresent = s.m_pIniFile && s.m_pIniFile->GetString(SECTION_SETTINGS, pszKey, value);
    if (!bPresent || (bEmptyToo && value.empty())) value = m_host.ResString(nDefaultId);
    return value;
}

CPageMargins CPrintSetup::GetPageMargins() const {
    return ParsePageMargins(SettingOr("PageMargins", IDS_DEFAULT_MARGINS, true));
}

void CPrintSetup::GetPrinterFont(LOGFONTA& lf) const {
    std::string entry;
    const CQxSettings& s = m_host.Settings();
    if (s.m_pIniFile) s.m_pIniFile->GetString(SECTION_SETTINGS, "PrinterFont", entry);
    CPrinterFontEntry font;
    if (!ParsePrinterFont(entry, font)) {
        ::GetObjectA(::GetStockObject(ANSI_FIXED_FONT), sizeof lf, &lf);
        return;
    }
    lf = LOGFONTA{};
    lf.lfPitchAndFamily = FIXED_PITCH;
    // At most LF_FACESIZE - 1 bytes are copied, and the zeroed struct supplies the terminating
    // NUL.
    font.strFace.copy(lf.lfFaceName, LF_FACESIZE - 1);
    lf.lfHeight = font.nHeight;
    lf.lfWeight = font.nWeight;
    lf.lfItalic = static_cast<BYTE>(font.nItalic);
}

void CPrintSetup::ReportCannotPrint(const std::string& strName) {
    m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_CANNOT_PRINT, strName.c_str());
}

bool CPrintSetup::PrintSetup() {
    // The first call starts from a fresh setup request; later calls reopen the last choice.
    bool bNew = !m_bHaveChoice;
    PRINTDLGA pd = m_pd;
    if (bNew) {
        pd = PRINTDLGA{};
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE | PD_NOSELECTION;
    }
    pd.hwndOwner = m_host.Frame().m_hWnd;
    // The handles pass to the dialog, which may free or replace them. They are taken back right
    // after the call, whatever the result.
    pd.hDevMode = m_devMode.Detach(); // the dialog may replace them
    pd.hDevNames = m_devNames.Detach();
    pd.Flags = (pd.Flags | PD_PRINTSETUP) & ~PD_RETURNDC;
    bool bOk = ::PrintDlgA(&pd) != 0;
    m_devMode.Reset(pd.hDevMode);
    m_devNames.Reset(pd.hDevNames);
    // m_pd is kept ready for printing, with setup turned off and a DC requested.
    pd.Flags = (pd.Flags & ~PD_PRINTSETUP) | PD_RETURNDC;
    // A cancel leaves no extended error and so shows no message.
    if (!bOk && ::CommDlgExtendedError() != 0)
        m_host.Ask(MB_OK | MB_ICONHAND, IDS_CANNOT_ACCESS_PRINTER, "Default", "?", "?");
    if (bOk || !bNew) {
        m_pd = pd;
        m_bHaveChoice = true;
    } else {
        m_devMode.Reset();
        m_devNames.Reset();
    }
    return bOk;
}

bool CPrintSetup::UseDefaultPrinter() {
    PRINTDLGA pd{};
    pd.lStructSize = sizeof pd;
    pd.hwndOwner = m_host.Frame().m_hWnd;
    pd.Flags = PD_RETURNDEFAULT; // shows nothing: only the default printer's names and settings
    if (!::PrintDlgA(&pd)) {
        m_host.Ask(MB_OK | MB_ICONHAND, IDS_CANNOT_ACCESS_PRINTER, "Default", "?", "?");
        return false;
    }
    m_devMode.Reset(pd.hDevMode);
    m_devNames.Reset(pd.hDevNames);
    // The handles now belong to m_devMode and m_devNames; m_pd keeps no copy of them.
    pd.hDevMode = pd.hDevNames = nullptr;
    pd.Flags = PD_ALLPAGES | PD_RETURNDC | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
    m_pd = pd;
    m_bHaveChoice = true;
    // Later prints go straight to this printer, with no dialog.
    m_bNoDialog = true;
    return true;
}

bool CPrintSetup::CreatePrinterIC(CDCHandle& dc) {
    CPrinterNames names;
    if (m_bHaveChoice) {
        names.strDevice = DevNamesPart(m_devNames, &DEVNAMES::wDeviceOffset);
        names.strDriver = DevNamesPart(m_devNames, &DEVNAMES::wDriverOffset);
        names.strPort = DevNamesPart(m_devNames, &DEVNAMES::wOutputOffset);
    } else {
        // Without a choice, the printer is the system profile's "device" entry. A missing entry
        // leaves ",,,", whose empty parts fail the parse and lead to the message about the default
        // printer.
        char entry[80] = {};
        ::GetProfileStringA("windows", "device", ",,,", entry, sizeof entry);
        if (!ParsePrinterEntry(entry, names)) {
            m_host.Ask(MB_OK | MB_ICONHAND, IDS_CANNOT_ACCESS_PRINTER, "Default", "?", "?");
            return false;
        }
    }
    // This is an information context, for asking about the printer rather than printing on it.
    dc.Reset(::CreateICA(names.strDriver.c_str(), names.strDevice.c_str(), names.strPort.c_str(), nullptr));
    if (dc) return true;
    m_host.Ask(MB_OK | MB_ICONHAND, IDS_CANNOT_ACCESS_PRINTER, names.strDevice.c_str(), names.strDriver.c_str(),
               names.strPort.c_str());
    return false;
}

bool CPrintSetup::RunPrintDialog(bool bSelectionOffered, bool& bFailed) {
    if (m_bNoDialog) {
        // The default printer taken at the start, with its device settings; every page, no selection.
        CGlobalLock<DEVMODEA> devMode(m_devMode);
        std::string device = DevNamesPart(m_devNames, &DEVNAMES::wDeviceOffset);
        std::string driver = DevNamesPart(m_devNames, &DEVNAMES::wDriverOffset);
        m_pd.hDC = ::CreateDCA(driver.c_str(), device.c_str(), nullptr, devMode.Get());
        m_pd.Flags &= ~(PD_PAGENUMS | PD_SELECTION);
        // A DC that cannot be made counts as a failure to report.
        bFailed = m_pd.hDC == nullptr;
        return !bFailed;
    }
    bool bNew = !m_bHaveChoice;
    PRINTDLGA pd = m_pd;
    if (bNew) {
        pd = PRINTDLGA{};
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_ALLPAGES | PD_RETURNDC | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;
    }
    pd.hwndOwner = m_host.Frame().m_hWnd;
    pd.hDevMode = m_devMode.Detach();
    pd.hDevNames = m_devNames.Detach();
    pd.hDC = nullptr;
    // The selection option appears only when the selection spans lines.
    if (bSelectionOffered)
        pd.Flags &= ~PD_NOSELECTION;
    else
        pd.Flags = (pd.Flags | PD_NOSELECTION) & ~PD_SELECTION; // a choice that is not offered is not kept
    // Page numbers are offered every time, without the last range chosen, and a DC is always
    // requested. Each dialog starts at the full range of 1 to LAST_PAGE with one copy.
    pd.Flags = (pd.Flags & ~(PD_PAGENUMS | PD_NOPAGENUMS | PD_PRINTSETUP)) | PD_RETURNDC;
    pd.nFromPage = 1;
    pd.nToPage = LAST_PAGE;
    pd.nMinPage = 1;
    pd.nMaxPage = LAST_PAGE;
    pd.nCopies = 1;
    bool bOk = ::PrintDlgA(&pd) != 0;
    m_devMode.Reset(pd.hDevMode);
    m_devNames.Reset(pd.hDevNames);
    if (!bOk) {
        // A cancel sets no extended error and reports nothing; a failure is reported.
        bFailed = ::CommDlgExtendedError() != 0;
        if (bNew) {
            m_devMode.Reset();
            m_devNames.Reset();
        } else {
            // An earlier choice stays, with the flags as the dialog left them.
            m_pd.Flags = pd.Flags;
        }
        return false;
    }
    // A confirmed dialog that returns no DC is still a failure.
    if (!pd.hDC) {
        bFailed = true;
        return false;
    }
    m_pd = pd;
    m_bHaveChoice = true;
    return true;
}

void CPrintSetup::PrintEditText(HWND hEdit, const std::string& strTitle, bool bFileWindow, bool bUtf8) {
    std::string name = strTitle;
    if (bFileWindow) {
        // A file window's title is a path. The name after its last backslash goes to the progress
        // dialog and the &f code, and the whole title goes to &F.
        std::size_t slash = strTitle.find_last_of('\\');
        if (slash != std::string::npos) name = strTitle.substr(slash + 1);
    }
    HWND hFrame = m_host.Frame().m_hWnd;
    try {
        // The length as the control answers it, whole: GetWindowTextLength's int would turn a text
        // past 2 GiB negative, and the string built from that would throw what nothing here catches.
        LRESULT nLength = ::SendMessageA(hEdit, WM_GETTEXTLENGTH, 0, 0);
        if (nLength < 0 || static_cast<unsigned long long>(nLength) >= std::string().max_size())
            throw std::bad_alloc();
        // One extra byte holds the terminating NUL that WM_GETTEXT writes; the string is then cut
        // to the count actually copied.
        std::string text(static_cast<std::size_t>(nLength) + 1, '\0');
        text.resize(static_cast<std::size_t>(::SendMessageA(hEdit, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                                            reinterpret_cast<LPARAM>(text.data()))));
        // EM_GETSEL gives the start and end offsets of the selection.
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessageA(hEdit, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart),
                       reinterpret_cast<LPARAM>(&dwEnd));

        // Flags left by an earlier job are cleared before this one starts.
        m_bAbort = false;
        m_bSpoolError = false;
        CPageFormat format;
        format.strHeader = SettingOr("PageHeader", IDS_DEFAULT_HEADER, false);
        format.strFooter = SettingOr("PageFooter", IDS_DEFAULT_FOOTER, false);
        format.nTabSize = m_host.Settings().m_nTabSize;
        format.bUtf8 = bUtf8;
        format.texts.strFileName = name;
        format.texts.strPath = strTitle;
        // Date and time are taken once, so every page shows the same moment, and only when a
        // header or footer can use them.
        if (!format.strHeader.empty() || !format.strFooter.empty()) {
            CDateTime now = Now();
            CWinIntlSettings intl;
            CDateNames names{m_host.ResString(IDS_DAY_NAMES), m_host.ResString(IDS_MONTH_NAMES)};
            FormatShortDate(now, intl, format.texts.strShortDate);
            FormatLongDate(now, intl, names, format.texts.strLongDate);
            FormatTime(now, intl, format.texts.strTime);
        }

        bool bFailed = false;
        // bFailed tells a failure from a cancel; only a failure is reported.
        if (!RunPrintDialog(SelectionSpansLines(text, dwStart, dwEnd), bFailed)) {
            if (bFailed) ReportCannotPrint(name);
            return;
        }
        // From here the DC is owned by dc; clearing m_pd.hDC leaves it with a single owner.
        CDCHandle dc(m_pd.hDC);
        m_pd.hDC = nullptr;
        std::string device = DevNamesPart(m_devNames, &DEVNAMES::wDeviceOffset);
        std::string port = DevNamesPart(m_devNames, &DEVNAMES::wOutputOffset);
        bool bSelection = false;
        // A page range and a selection exclude each other. With page numbers, the whole text is
        // laid out and only the range is printed.
        if (m_pd.Flags & PD_PAGENUMS) {
            format.nFromPage = m_pd.nFromPage;
            format.nToPage = m_pd.nToPage;
        } else {
            bSelection = (m_pd.Flags & PD_SELECTION) != 0;
        }

        // While the job runs no file may be dropped on the frame and no command reaches it.
        struct CJobScope {
            HWND hFrame;
            ~CJobScope() {
                CPrintSetup::s_pActive = nullptr;
                ::DragAcceptFiles(hFrame, TRUE);
            }
        } scope{hFrame};
        ::DragAcceptFiles(hFrame, FALSE);
        CPrintingDialog progress(*this, hFrame, name, device, port);
        progress.Open();
        // Set before SetAbortProc so that AbortProc finds the job whenever GDI calls it.
        s_pActive = this;

        std::string docName = m_host.ResString(IDS_PRINT_DOCUMENT) + name;
        DOCINFOA doc{};
        doc.cbSize = sizeof doc;
        doc.lpszDocName = docName.c_str();
        if (::SetAbortProc(dc, AbortProc) <= 0 || ::StartDocA(dc, &doc) <= 0) {
            // The dialog closes before the message so the frame is enabled again.
            progress.Close();
            ReportCannotPrint(name);
            return;
        }

        CPrinterMetrics pm;
        pm.nHorzRes = ::GetDeviceCaps(dc, HORZRES);
        pm.nVertRes = ::GetDeviceCaps(dc, VERTRES);
        pm.nHorzSize = ::GetDeviceCaps(dc, HORZSIZE);
        pm.nVertSize = ::GetDeviceCaps(dc, VERTSIZE);
        pm.nOffsetX = ::GetDeviceCaps(dc, PHYSICALOFFSETX);
        pm.nOffsetY = ::GetDeviceCaps(dc, PHYSICALOFFSETY);
        int nPhysWidth = ::GetDeviceCaps(dc, PHYSICALWIDTH),
            nPhysHeight = ::GetDeviceCaps(dc, PHYSICALHEIGHT);
        // The strips need the paper size, and a device that reports none leaves them at 0. Paper
        // 5100 wide, with 4800 printable and an offset of 100, leaves a right strip of 200.
        if (nPhysWidth > 0) pm.nRightStrip = nPhysWidth - pm.nHorzRes - pm.nOffsetX;
        if (nPhysHeight > 0) pm.nBottomStrip = nPhysHeight - pm.nVertRes - pm.nOffsetY;
        format.area = ComputePrintArea(pm, GetPageMargins());

        LOGFONTA lf{};
        GetPrinterFont(lf);
        // The stored height is in points; this turns it into printer units at the device's
        // vertical resolution.
        lf.lfHeight = PrinterFontHeight(lf.lfHeight, ::GetDeviceCaps(dc, LOGPIXELSY));
        CFontHandle font(::CreateFontIndirectA(&lf));
        if (!font) {
            ::AbortDoc(dc);
            progress.Close();
            m_host.Ask(MB_OK | MB_ICONHAND, IDS_CANNOT_CREATE_PRINTER_FONT);
            return;
        }
        SIZE size{};
        {
            // The font is selected only for the measurement, and the old font returns at the end
            // of the block. The size of "H" gives the line height and the character width, each at
            // least 1.
            CSelectObject select(dc, font);
            ::GetTextExtentPoint32A(dc, "H", 1, &size);
        }
        format.nLineHeight = size.cy > 0 ? size.cy : 1;
        format.nCharWidth = size.cx > 0 ? size.cx : 1;

        CGdiPageDevice printer(*this, dc, font);
        printer.SetCharWidth(format.nCharWidth);
        // Code colours when the settings ask for them in print too.
        const CSyntaxSettings& syntax = m_host.Settings().m_syntax;
        ELanguage nLang = bFileWindow && syntax.bPrint ? LanguageForFile(syntax, strTitle) : LANG_NONE;
        CFontHandle bold, italic;
        CLexState st;
        std::vector<std::uint8_t> classes;
        if (nLang != LANG_NONE) {
            // More than one bit per pixel across all planes counts as colour. Otherwise bold and
            // italic fonts are made from the same description.
            bool bColour = ::GetDeviceCaps(dc, BITSPIXEL) * ::GetDeviceCaps(dc, PLANES) > 1;
            if (!bColour) {
                LOGFONTA lfStyle = lf;
                lfStyle.lfWeight = FW_BOLD;
                bold.Reset(::CreateFontIndirectA(&lfStyle));
                lfStyle = lf;
                lfStyle.lfItalic = TRUE;
                italic.Reset(::CreateFontIndirectA(&lfStyle));
            }
            printer.SetColouring(syntax, bColour, bold.Get(), italic.Get(), format.nCharWidth);
            // A selection's lines start in the state the text before them leaves.
            for (std::size_t p = 0; bSelection;) {
                std::size_t e = FindLineBreak(text, p);
                // Lexing stops at the first line break at or after the selection start, so a
                // selection starting on the third line lexes the first two lines.
                if (e == std::string::npos || e >= dwStart) break;
                st = LexLine(nLang, st, std::string_view(text).substr(p, e - p), nullptr);
                p = e + LINE_BREAK_LENGTH;
            }
        }
        CPageLayout layout(printer, format);
        bool bPrinted = false;
        {
            // The font that was in the DC before printing is put back after Finish.
            HGDIOBJ hOldFont = ::GetCurrentObject(dc, OBJ_FONT);
            if (layout.Begin())
                for (std::string_view line : PrintLines(text, bSelection, dwStart, dwEnd)) {
                    if (layout.Stopped()) break;
                    if (nLang == LANG_NONE) {
                        layout.PrintLine(line);
                        continue;
                    }
                    // There is one class per byte of the line, as PrintLine expects.
                    classes.resize(line.size());
                    st = LexLine(nLang, st, line, classes.data());
                    layout.PrintLine(line, classes.data());
                }
            CPageLayout::Outcome outcome = layout.Finish();
            ::SelectObject(dc, hOldFont);
            // EndDoc is called only for a job that printed without a spool error; any other ending
            // aborts the document.
            if (outcome == CPageLayout::Outcome::printed && !m_bSpoolError) bPrinted = ::EndDoc(dc) > 0;
            if (!bPrinted) ::AbortDoc(dc);
        }
        progress.Close();
        // A cancel by the user is not reported unless the spooler also failed.
        if (!bPrinted && (!m_bAbort || m_bSpoolError)) ReportCannotPrint(name);
    } catch (const std::bad_alloc&) {
        // An allocation failure, or a string too long for its type, ends the print with the memory
        // alert.
        m_host.MemoryAlert();
    } catch (const std::length_error&) {
        m_host.MemoryAlert();
    }
}
