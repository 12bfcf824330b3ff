// The page layout of printed text: header and footer templates, the printable area, margins and
// the printer font entry, and the placing of lines on pages. Portable: the printer is reached
// through CPageDevice, which the print job implements over a printer context and tests record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where a piece of header or footer text stands relative to its x position.
enum class TextAlign { left, centre, right };

// What the codes of a header or footer insert.
struct CHeaderTexts {
    std::string strFileName;
    std::string strPath;
    std::string strShortDate;
    std::string strLongDate;
    std::string strTime;
};

struct CHeaderPiece {
    TextAlign align;
    std::string strText;
    bool operator==(const CHeaderPiece&) const = default;
};

// The pieces a template draws, in order; pieces with no text are left out.
std::vector<CHeaderPiece> ExpandHeaderFooter(std::string_view tmpl, const CHeaderTexts& texts, int nPage);

// "PageMargins": left, top, right, bottom in 0.1 mm; missing values are 0.
struct CPageMargins {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
};
CPageMargins ParsePageMargins(std::string_view text);

// "PrinterFont": face, height (negative points), weight, italic. Each part is set only when read.
struct CPrinterFontEntry {
    std::string strFace;
    int nHeight = 0;
    int nWeight = 0;
    int nItalic = 0;
};
// False for an empty entry: the stock fixed-pitch font stands then.
bool ParsePrinterFont(std::string_view text, CPrinterFontEntry& font);
// The stored height in points as printer units at nPixelsPerInch vertically.
int PrinterFontHeight(int nPoints, int nPixelsPerInch);

// A printer as the system profile names it: "device,driver,port".
struct CPrinterNames {
    std::string strDevice, strDriver, strPort;
};
// False when one of the three is missing or empty.
bool ParsePrinterEntry(std::string_view text, CPrinterNames& names);

// What a printer tells about its page, in device units and millimetres.
struct CPrinterMetrics {
    int nHorzRes = 0, nVertRes = 0;        // printable area, device units
    int nHorzSize = 0, nVertSize = 0;      // printable area, millimetres
    int nOffsetX = 0, nOffsetY = 0;        // printing offset from the paper's corner
    int nRightStrip = 0, nBottomStrip = 0; // unprintable paper right and below the area
};
struct CPrintArea {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
};
// The margins as device positions from the printing offset; a margin inside the unprintable
// border or past a third of the page falls back to the edge of the printable area.
CPrintArea ComputePrintArea(const CPrinterMetrics& metrics, const CPageMargins& margins);

// The lines to print from an edit control's text, broken where the control breaks them
// (FindLineBreak): all of them, or those that the selection [nStart, nEnd) touches, each whole.
std::vector<std::string_view> PrintLines(std::string_view text, bool bSelection, std::size_t nStart,
                                         std::size_t nEnd);
// Whether a selection spans more than one line, so printing it is worth offering.
bool SelectionSpansLines(std::string_view text, std::size_t nStart, std::size_t nEnd);

// The printer as the layout sees it.
class CPageDevice {
public:
    virtual ~CPageDevice() = default;
    virtual bool StartPage() = 0;
    virtual bool EndPage() = 0;
    // Draws text on one line whose top is y; x is its left edge, centre or right edge.
    virtual bool TextOut(int x, int y, std::string_view text, TextAlign align) = 0;
    // A text line whose characters have colouring classes (one byte each), left-aligned at x. A
    // device that does not colour prints the text alone.
    virtual bool ClassedTextOut(int x, int y, std::string_view text, const std::uint8_t*) {
        return TextOut(x, y, text, TextAlign::left);
    }
    // A text line in UTF-8, one column a character, left-aligned at x; pClasses (one class a byte)
    // when it is coloured. A device that knows no UTF-8 prints the bytes as they are.
    virtual bool Utf8TextOut(int x, int y, std::string_view text, const std::uint8_t* pClasses) {
        return pClasses ? ClassedTextOut(x, y, text, pClasses) : TextOut(x, y, text, TextAlign::left);
    }
    // The user cancelled the job.
    virtual bool Cancelled() = 0;
};

struct CPageFormat {
    CPrintArea area;
    int nLineHeight = 1;
    int nCharWidth = 1;
    int nTabSize = 8;
    bool bUtf8 = false;    // the text is UTF-8: a column is a character, not a byte
    std::string strHeader; // empty: no header
    std::string strFooter; // empty: no footer
    CHeaderTexts texts;
    int nFromPage = 1;
    int nToPage = 0x7FFF;
};

// Lays lines out page by page on a device; only the pages from nFromPage to nToPage reach it.
class CPageLayout {
public:
    enum class Outcome { printed, cancelled, failed };

    CPageLayout(CPageDevice& device, const CPageFormat& format);
    CPageLayout(const CPageLayout&) = delete;
    CPageLayout& operator=(const CPageLayout&) = delete;

    // Starts the first page; false when the job cannot go on.
    bool Begin();
    // One source line without its line end; longer lines continue on the next printed line.
    void PrintLine(std::string_view line);
    // The same with a colouring class per byte of the line; a tab's blanks take its class.
    void PrintLine(std::string_view line, const std::uint8_t* pClasses);
    // Ends the last page; the job's outcome.
    Outcome Finish();

    int Columns() const { return m_nColumns; }
    int LinesPerPage() const; // text lines of a full page
    // No further line can reach the printer: the last page is done, or the job stopped.
    bool Stopped() const { return m_bStopped || m_bFailed || m_device.Cancelled(); }

private:
    bool BeginPage();
    bool EndPage();
    void HeaderFooter(const std::string& tmpl);
    void Emit(int nColumn);
    bool Draw(int x, int y, std::string_view text, TextAlign align);

    CPageDevice& m_device;
    const CPageFormat& m_format;
    int m_nColumns;
    int m_nTabSize;
    int m_yBottom; // lowest y a text line may reach
    int m_y = 0;
    int m_nPage = 1;
    bool m_bInPage = false;
    bool m_bStopped = false; // past the last requested page
    bool m_bFailed = false;  // the device refused a page or a text
    std::string m_line;      // the printed line being filled (its bytes)
    std::vector<std::uint8_t> m_classes; // its classes (one a byte), when the line came with them
    bool m_bClasses = false;
};
