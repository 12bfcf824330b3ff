// The typing rules over a line read in pieces.
#include "text/linepieces.h"
#include "text/editlogic.h"
#include "text/utf8text.h"

#include <algorithm>

namespace {
// The first read is 256 bytes and each later one doubles (256, 512, 1024…), so a run of k blanks
// costs reads totalling under about 2k + 256 bytes.
constexpr std::size_t FIRST_PIECE = 256;
constexpr std::size_t MAX_CHAR = 4; // the longest UTF-8 sequence: a scan stopping this near a cut may be wrong
bool IsBlank(char c) { return c == ' ' || c == '\t'; }
} // namespace

// Clamps nFrom to the length; when no non-blank is found before the end, the answer is the line's
// length.
std::size_t CLinePieces::BlanksEnd(std::size_t nFrom) const {
    std::size_t p = std::min(nFrom, m_nLength);
    for (std::size_t n = FIRST_PIECE; p < m_nLength; n *= 2) {
        std::size_t to = p + std::min(n, m_nLength - p);
        std::string piece = Read(p, to);
        auto it = std::find_if_not(piece.begin(), piece.end(), IsBlank);
        if (it != piece.end()) return p + static_cast<std::size_t>(it - piece.begin());
        p = to;
    }
    return p;
}

std::size_t CLinePieces::BlanksStart(std::size_t nTo) const {
    std::size_t p = std::min(nTo, m_nLength);
    for (std::size_t n = FIRST_PIECE; p > 0; n *= 2) {
        std::size_t from = p - std::min(n, p);
        std::string piece = Read(from, p);
        auto it = std::find_if_not(piece.rbegin(), piece.rend(), IsBlank);
        // rend - it is one past the last non-blank's index: for the piece "ab  ", it stops at 'b'
        // (index 1), giving from + 2.
        if (it != piece.rend()) return from + static_cast<std::size_t>(piece.rend() - it);
        p = from;
    }
    return p;
}

std::size_t HomeTarget(const CLinePieces& line, std::size_t nCaret) {
    std::size_t first = line.BlanksEnd(0);
    // Toggles: from the first non-blank Home goes to column 0, from anywhere else to the first
    // non-blank.
    return nCaret == first ? 0 : first;
}

int EnterIndent(const CLinePieces& line, std::size_t nCaret, bool bBlockIndent, int nTabSize, int nShiftWidth) {
    int n = IndentColumns(line.Read(0, line.BlanksEnd(0)), nTabSize);
    if (bBlockIndent) {
        // Blanks just before the caret are skipped, so "if (x) {  " with the caret at the end
        // still adds nShiftWidth.
        std::size_t p = line.BlanksStart(std::min(nCaret, line.Length()));
        if (p > 0) {
            char c = line.Read(p - 1, p)[0];
            if (c == '{' || c == '(' || c == ':') n += nShiftWidth;
        }
    }
    return n;
}

std::size_t BlanksAfter(const CLinePieces& line, std::size_t nCaret) {
    return nCaret < line.Length() ? line.BlanksEnd(nCaret) - nCaret : 0;
}

std::pair<std::size_t, std::size_t> WordAround(const CLinePieces& line, std::size_t p, bool bUtf8) {
    const std::size_t nLength = line.Length();
    p = std::min(p, nLength);
    for (std::size_t n = FIRST_PIECE;; n *= 2) {
        std::size_t from = p - std::min(n, p), to = p + std::min(n, nLength - p);
        std::string piece = line.Read(from, to);
        // The CR the whole-line form sees is added only once the piece reaches the line's end.
        if (to == nLength) piece += '\r';
        std::size_t q = p - from;
        std::size_t ws = from + (bUtf8 ? Utf8WordStart(piece, q) : WordStart(piece, q));
        std::size_t we = from + (bUtf8 ? Utf8WordEnd(piece, q) : WordEnd(piece, q));
        // A scan that came near a cut the line does not have may have stopped at a character cut in two.
        bool bStartSure = from == 0 || ws >= from + MAX_CHAR;
        bool bEndSure = to == nLength || we + MAX_CHAR <= to;
        if (bStartSure && bEndSure) return {ws, we};
    }
}

std::size_t NextChar(const CLinePieces& line, std::size_t p, bool bUtf8) {
    if (p >= line.Length()) return p;
    if (!bUtf8) return p + 1;
    // Four bytes hold any UTF-8 sequence, so the read never cuts the character at p.
    return p + Utf8Next(line.Read(p, std::min(line.Length(), p + MAX_CHAR)), 0);
}
