// The page layout of printed text.
#include "print/pagelayout.h"
#include "text/utf8text.h"
#include "text/editbuffer.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {
// A decimal number as the C library reads one: leading blanks and a sign, then digits up to the
// first other character; clamped to int. pos moves past what was read.
int ReadDecimal(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool bNegative = false;
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) bNegative = text[pos++] == '-';
    // Accumulation stops at INT_MAX + 1, so the 64-bit value cannot overflow and the negative
    // limit still reads exactly. "-2147483648" gives INT_MIN and "99999999999" gives INT_MAX. With
    // no digits the result is 0, and pos rests after the blanks and the sign.
    std::int64_t value = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        value = std::min<std::int64_t>(value * 10 + (text[pos++] - '0'), std::int64_t{INT_MAX} + 1);
    }
    if (bNegative) value = -value;
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

int Clamp32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// A margin in 0.1 mm as device units across nRes units of nSizeMm millimetres.
std::int64_t MarginUnits(int nMargin, int nRes, int nSizeMm) {
    // A zero or negative size gives no margin rather than a division by zero.
    if (nSizeMm <= 0) return 0;
    // The product is taken in 64 bits so it cannot overflow. A margin of 250 (25 mm) on 4800 units
    // over 203 mm gives 1200000 / 2030 = 591 units.
    return std::int64_t{nMargin} * nRes / (std::int64_t{nSizeMm} * 10);
}

// Index of the line holding offset nPos: the line breaks that end at or before it.
std::size_t LineOf(std::string_view text, std::size_t nPos) {
    text = text.substr(0, std::min(nPos, text.size()));
    std::size_t nLine = 0;
    for (std::size_t p = 0; (p = FindLineBreak(text, p)) != std::string_view::npos; p += LINE_BREAK_LENGTH)
        ++nLine;
    return nLine;
}
} // namespace

std::vector<CHeaderPiece> ExpandHeaderFooter(std::string_view tmpl, const CHeaderTexts& texts, int nPage) {
    std::vector<CHeaderPiece> pieces;
    // Text starts centred. &l, &c and &r close the pending piece under the old alignment and then
    // switch. A lone & at the end and an unknown code stay as written. "&lFile &f&rPage &p", with
    // file "a.txt" on page 3, gives a left "File a.txt" and a right "Page 3".
    TextAlign align = TextAlign::centre;
    std::string pending;
    auto flush = [&] {
        if (!pending.empty()) pieces.push_back({align, std::move(pending)});
        // A moved-from string has no promised contents, so clearing makes pending empty again.
        pending.clear();
    };
    for (std::size_t i = 0; i < tmpl.size(); ++i) {
        char c = tmpl[i];
        if (c != '&' || i + 1 == tmpl.size()) {
            pending += c;
            continue;
        }
        char code = tmpl[++i];
        switch (code) {
        case 'f':
            pending += texts.strFileName;
            break;
        case 'F':
            pending += texts.strPath;
            break;
        case 'p':
            pending += std::to_string(nPage);
            break;
        case 'd':
            pending += texts.strShortDate;
            break;
        case 'D':
            pending += texts.strLongDate;
            break;
        case 't':
            pending += texts.strTime;
            break;
        case 'l':
        case 'c':
        case 'r':
            flush();
            align = code == 'l' ? TextAlign::left : code == 'c' ? TextAlign::centre : TextAlign::right;
            break;
        default:
            pending += '&';
            pending += code;
        }
    }
    flush();
    return pieces;
}

CPageMargins ParsePageMargins(std::string_view text) {
    CPageMargins m;
    int* values[] = {&m.nLeft, &m.nTop, &m.nRight, &m.nBottom};
    std::size_t nValue = 0;
    std::size_t pos = 0;
    while (pos < text.size() && nValue < 4) {
        std::size_t comma = text.find(',', pos);
        std::string_view piece =
            text.substr(pos, comma == std::string_view::npos ? std::string_view::npos : comma - pos);
        // Empty pieces take no slot, so "10,,20" sets left to 10 and top to 20. A piece without a
        // leading number still takes a slot and reads 0. Values past the fourth are ignored.
        if (!piece.empty()) {
            std::size_t at = 0;
            *values[nValue++] = ReadDecimal(piece, at);
        }
        if (comma == std::string_view::npos) break;
        pos = comma + 1;
    }
    return m;
}

bool ParsePrinterFont(std::string_view text, CPrinterFontEntry& font) {
    if (text.empty()) return false;
    std::size_t comma = text.find(',');
    std::string_view face = text.substr(0, comma);
    // A face of 32 bytes or more returns true with font left unchanged.
    if (face.size() >= 32) return true;
    font.strFace = face;
    std::size_t pos = face.size();
    int* values[] = {&font.nHeight, &font.nWeight, &font.nItalic};
    for (int* pValue : values) {
        // A number is read only when a comma directly follows the previous one. In
        // "Courier,-10x,400" the x ends the reading, so only the height is set.
        if (pos >= text.size() || text[pos] != ',') break;
        ++pos;
        *pValue = ReadDecimal(text, pos);
    }
    // Only the low byte is kept, so 257 gives 1.
    font.nItalic &= 0xFF; // one byte
    return true;
}

bool ParsePrinterEntry(std::string_view text, CPrinterNames& names) {
    std::string* parts[] = {&names.strDevice, &names.strDriver, &names.strPort};
    std::size_t pos = 0;
    for (std::string* pPart : parts) {
        // A pos past the end means the previous part ended the text, so fewer than three parts
        // fail; "a,b" fails at the port. Anything after a third comma is ignored.
        if (pos > text.size()) return false;
        std::size_t comma = std::min(text.find(',', pos), text.size());
        *pPart = text.substr(pos, comma - pos);
        if (pPart->empty()) return false;
        pos = comma + 1;
    }
    return true;
}

int PrinterFontHeight(int nPoints, int nPixelsPerInch) {
    // The division truncates toward zero: -10 points at 600 dpi gives -6000 / 72 = -83.
    return Clamp32(std::int64_t{nPixelsPerInch} * nPoints / 72);
}

CPrintArea ComputePrintArea(const CPrinterMetrics& pm, const CPageMargins& m) {
    // Margins become positions measured from the printing offset. Take 4800 units over 203 mm, a
    // margin of 250 (591 units) and an offset of 100: left is 491, which is kept because it lies
    // within 4800 / 3 = 1600. A margin narrower than the offset goes negative and falls back to 0.
    std::int64_t left = MarginUnits(m.nLeft, pm.nHorzRes, pm.nHorzSize) - pm.nOffsetX;
    std::int64_t top = MarginUnits(m.nTop, pm.nVertRes, pm.nVertSize) - pm.nOffsetY;
    std::int64_t right =
        std::int64_t{pm.nHorzRes} + pm.nRightStrip - MarginUnits(m.nRight, pm.nHorzRes, pm.nHorzSize);
    std::int64_t bottom =
        std::int64_t{pm.nVertRes} + pm.nBottomStrip - MarginUnits(m.nBottom, pm.nVertRes, pm.nVertSize);
    CPrintArea a;
    a.nLeft = left < 0 || left > pm.nHorzRes / 3 ? 0 : Clamp32(left);
    a.nTop = top < 0 || top > pm.nVertRes / 3 ? 0 : Clamp32(top);
    // The right and bottom edges fall back to the full resolution when they land before two thirds
    // of it, or past it.
    a.nRight =
        right < 2 * std::int64_t{pm.nHorzRes} / 3 || right > pm.nHorzRes ? pm.nHorzRes : Clamp32(right);
    a.nBottom =
        bottom < 2 * std::int64_t{pm.nVertRes} / 3 || bottom > pm.nVertRes ? pm.nVertRes : Clamp32(bottom);
    return a;
}

std::vector<std::string_view> PrintLines(std::string_view text, bool bSelection, std::size_t nStart,
                                         std::size_t nEnd) {
    std::vector<std::string_view> lines;
    // Using SIZE_MAX as the last line takes every line when there is no selection.
    std::size_t nFirst = 0, nLast = SIZE_MAX;
    if (bSelection) {
        // min and max let the selection run in either direction. The lines at both ends are
        // included whole.
        nFirst = LineOf(text, std::min(nStart, nEnd));
        nLast = LineOf(text, std::max(nStart, nEnd));
    }
    std::size_t nLine = 0;
    for (std::size_t pos = 0; nLine <= nLast; ++nLine) {
        std::size_t brk = FindLineBreak(text, pos);
        std::string_view line =
            text.substr(pos, brk == std::string_view::npos ? std::string_view::npos : brk - pos);
        if (nLine >= nFirst) lines.push_back(line);
        if (brk == std::string_view::npos) break;
        pos = brk + LINE_BREAK_LENGTH;
    }
    return lines;
}

bool SelectionSpansLines(std::string_view text, std::size_t nStart, std::size_t nEnd) {
    return LineOf(text, std::max(nStart, nEnd)) > LineOf(text, std::min(nStart, nEnd));
}

// Width and tab size are floored at 1, so a zero never divides; an area 4000 wide with 50-unit
// characters gives 80 columns. m_yBottom keeps two line heights free for the footer.
CPageLayout::CPageLayout(CPageDevice& device, const CPageFormat& format)
    : m_device(device), m_format(format),
      m_nColumns(std::max(1, (format.area.nRight - format.area.nLeft) / std::max(1, format.nCharWidth))),
      m_nTabSize(std::max(1, format.nTabSize)),
      m_yBottom(format.area.nBottom - (format.strFooter.empty() ? 0 : 2 * format.nLineHeight)) {}

int CPageLayout::LinesPerPage() const {
    int nTop = m_format.area.nTop + (m_format.strHeader.empty() ? 0 : 2 * m_format.nLineHeight);
    return std::max(1, (m_yBottom - nTop) / std::max(1, m_format.nLineHeight));
}

bool CPageLayout::Begin() {
    return BeginPage();
}

bool CPageLayout::Draw(int x, int y, std::string_view text, TextAlign align) {
    if (m_device.TextOut(x, y, text, align)) return true;
    m_bFailed = true;
    return false;
}

bool CPageLayout::BeginPage() {
    // Past nToPage the layout stops without touching the device.
    if (m_nPage > m_format.nToPage) {
        m_bStopped = true;
        return false;
    }
    m_y = m_format.area.nTop;
    // Pages before nFromPage are laid out but never started on the device, so page numbers and
    // line breaks match a full print.
    if (m_nPage >= m_format.nFromPage && !m_device.StartPage()) {
        m_bFailed = true;
        return false;
    }
    m_bInPage = true;
    if (!m_format.strHeader.empty()) {
        HeaderFooter(m_format.strHeader);
        m_y += 2 * m_format.nLineHeight;
    }
    return !m_bFailed;
}

bool CPageLayout::EndPage() {
    if (!m_bInPage) return false;
    m_bInPage = false;
    if (!m_format.strFooter.empty()) {
        // The footer sits one line below m_yBottom, inside the two lines the constructor kept
        // free.
        m_y = m_yBottom + m_format.nLineHeight;
        HeaderFooter(m_format.strFooter);
    }
    bool bPrinted = m_nPage >= m_format.nFromPage;
    // The page count advances for printed and skipped pages alike. Only printed pages are ended on
    // the device.
    ++m_nPage;
    if (bPrinted && !m_device.EndPage()) m_bFailed = true;
    return !m_bFailed;
}

void CPageLayout::HeaderFooter(const std::string& tmpl) {
    if (m_nPage < m_format.nFromPage) return;
    const CPrintArea& a = m_format.area;
    int nWidth = a.nRight - a.nLeft;
    for (const CHeaderPiece& piece : ExpandHeaderFooter(tmpl, m_format.texts, m_nPage)) {
        int x = piece.align == TextAlign::left    ? a.nLeft
                : piece.align == TextAlign::right ? a.nRight
                                                  : a.nLeft + nWidth / 2;
        if (!Draw(x, m_y, piece.strText, piece.align)) return;
    }
}

// One printed line: a page break first when it would reach below the bottom. A page's first line is
// always placed, clipped: a line taller than the page would otherwise leave every page blank.
void CPageLayout::Emit(int nColumn) {
    const int yFirst = m_format.area.nTop + (m_format.strHeader.empty() ? 0 : 2 * m_format.nLineHeight);
    if (m_y > yFirst && m_y + m_format.nLineHeight > m_yBottom) {
        // When a page cannot end or begin, or the job is cancelled, the line is dropped. PrintLine
        // then finds the layout stopped or with no open page.
        if (!EndPage() || m_device.Cancelled() || !BeginPage()) return;
    }
    // A line with no columns, such as an empty source line, draws nothing but still moves y down.
    // Lines on skipped pages only move y.
    if (m_nPage >= m_format.nFromPage && nColumn > 0) {
        const std::uint8_t* pClasses = m_bClasses ? m_classes.data() : nullptr;
        if (m_format.bUtf8) {
            if (!m_device.Utf8TextOut(m_format.area.nLeft, m_y, m_line, pClasses)) m_bFailed = true;
        } else if (!m_bClasses) {
            Draw(m_format.area.nLeft, m_y, m_line, TextAlign::left);
        } else if (!m_device.ClassedTextOut(m_format.area.nLeft, m_y, m_line, pClasses)) {
            m_bFailed = true;
        }
    }
    m_y += m_format.nLineHeight;
}

void CPageLayout::PrintLine(std::string_view line) { PrintLine(line, nullptr); }

void CPageLayout::PrintLine(std::string_view line, const std::uint8_t* pClasses) {
    // Nothing is placed before Begin has opened a page or after the job has stopped.
    if (Stopped() || !m_bInPage) return;
    m_bClasses = pClasses != nullptr;
    m_line.clear();
    m_classes.clear();
    int nColumn = 0;
    // An empty line still takes a line of height: its one "character" is the line end.
    std::size_t nChars = std::max<std::size_t>(line.size(), 1);
    for (std::size_t i = 0; i < nChars;) {
        char c = i < line.size() ? line[i] : '\0';
        // n is the byte length of the character: in UTF-8 text it is Utf8Next's offset minus i,
        // otherwise 1. The end character of an empty line also takes 1.
        std::size_t n = m_format.bUtf8 && i < line.size() ? Utf8Next(line, i) - i : 1;
        if (c == '\t') {
            // A tab pads to the next multiple of the tab size, capped at the line width. With a
            // tab size of 8, column 5 gets three blanks, and column 78 of 80 stops at 80.
            int nStop = std::min((nColumn / m_nTabSize + 1) * m_nTabSize, m_nColumns);
            m_line.append(static_cast<std::size_t>(nStop - nColumn), ' ');
            if (m_bClasses) m_classes.insert(m_classes.end(), static_cast<std::size_t>(nStop - nColumn), pClasses[i]);
            nColumn = nStop;
        } else if (c != '\0' && c != '\r') {
            m_line.append(line.substr(i, n));
            if (m_bClasses) m_classes.insert(m_classes.end(), n, pClasses[i]);
            ++nColumn;
        }
        i += n;
        // A full line is emitted, and the rest continues on a new printed line. A page break that
        // failed inside Emit ends the source line.
        if (i >= nChars || nColumn >= m_nColumns) {
            Emit(nColumn);
            m_line.clear();
            m_classes.clear();
            nColumn = 0;
            if (Stopped() || !m_bInPage) return;
        }
    }
}

CPageLayout::Outcome CPageLayout::Finish() {
    // A cancel is reported as failed when the device had already refused something.
    if (m_device.Cancelled()) return m_bFailed ? Outcome::failed : Outcome::cancelled;
    // EndPage records its own failure in m_bFailed.
    if (m_bInPage && !m_bFailed) EndPage();
    return m_bFailed ? Outcome::failed : Outcome::printed;
}
