// Searching a block of whole lines at once: the pattern's literal is looked for in the whole block, and only
// the lines that hold it are searched.
#include "search/linesearch.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// Eight bytes, the first in the lowest bits.
inline uint64_t LoadWord(const unsigned char* p) {
    uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&w, p, sizeof w);
    } else {
        for (int i = 7; i >= 0; --i)
            w = w << 8 | p[i];
    }
    return w;
}

// The top bit of every byte of w that is a LF. Exact per byte: no carry crosses into the next byte.
inline uint64_t LineEndBits(uint64_t w) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t x = w ^ 0x0A0A0A0A0A0A0A0Aull;
    return ~(((x & LOW7) + LOW7) | x | LOW7);
}

// The LFs among 64 bytes: bit k of the answer stands for byte k; nCount gets how many there are.
// std::popcount would be a library call on the baseline x86-64 the program is built for, and a branch per
// word costs more than the arithmetic: one multiply adds up byte flags, another gathers them into a byte.
inline uint64_t LineEndMask(const unsigned char* p, int& nCount) {
    uint64_t mask = 0;
    uint64_t sum = 0; // per byte lane, how many of the eight words had a LF there
    for (int j = 0; j < 8; ++j) {
        const uint64_t flags = LineEndBits(LoadWord(p + 8 * j)) >> 7;
        sum += flags;
        mask |= ((flags * 0x0102040810204080ull) >> 56) << (8 * j);
    }
    nCount = static_cast<int>((sum * 0x0101010101010101ull) >> 56);
    return mask;
}

class CLineSearcher {
public:
    CLineSearcher(PatternBuffer& buffer, const char* text, int32_t size, int32_t nPieceLimit,
                  bool bNumberLines, std::vector<CLineMatch>& matches, CLineSearchWatcher* pWatcher, bool bWholeUtf8)
        : m_buffer(buffer), m_pText(text), m_t(reinterpret_cast<const unsigned char*>(text)), m_nSize(size),
          m_nPieceLimit(std::max(nPieceLimit, 0)), m_bNumberLines(bNumberLines), m_bWholeUtf8(bWholeUtf8),
          m_matches(matches), m_pWatcher(pWatcher) {}

    int32_t Run();

private:
    void SearchLine(int32_t start, int32_t end, bool bTerminated, int32_t nKnownUpTo);
    int32_t WholeCharacters(int32_t at, int32_t n) const;
    void WalkEveryLine();
    void PassLines(int32_t from, int32_t to);

    PatternBuffer& m_buffer;
    const char* m_pText;
    const unsigned char* m_t;
    int32_t m_nSize;
    int32_t m_nPieceLimit;
    bool m_bNumberLines;
    bool m_bWholeUtf8;
    std::vector<CLineMatch>& m_matches;
    CLineSearchWatcher* m_pWatcher;
    int32_t m_nLine = 0;       // lines (pieces) before the next one; counted only when numbering
    int32_t m_nKnownUpTo = -1; // a line no longer than this without the literal answers REGEX_NO_MATCH
    int32_t m_nLongLine = 0;   // from this many bytes on, a line passed over needs a closer look
};

// The line runs from start to end, its LF or the end of the block. Pieces no longer than nKnownUpTo are
// known to answer REGEX_NO_MATCH and are only counted.
void CLineSearcher::SearchLine(int32_t start, int32_t end, bool bTerminated, int32_t nKnownUpTo) {
    int32_t length = end - start;
    if (bTerminated && length > 0 && m_t[end - 1] == '\r') --length;
    const int32_t nPiece = m_nPieceLimit > 0 ? m_nPieceLimit : INT32_MAX;
    int32_t nPieces = 0, n = 0;
    for (int32_t at = start, left = length; left > 0; at += n, left -= n, ++nPieces) {
        n = std::min(nPiece, left);
        if (m_bWholeUtf8 && n < left) n = WholeCharacters(at, n);
        if (n <= std::max(nKnownUpTo, 0)) continue;
        const int32_t r = SearchPattern(m_buffer, m_pText + at, n, 0, n, nullptr);
        if (r != REGEX_NO_MATCH) m_matches.push_back({at, n, m_bNumberLines ? m_nLine + nPieces : -1, r});
        if (m_pWatcher) m_pWatcher->LineSearched();
    }
    // An empty line, and the line end after a full piece, is an empty piece; the end of the file is none.
    if (bTerminated && (length == 0 || n == nPiece)) ++nPieces;
    m_nLine += nPieces;
}

// n bytes from at, or fewer so that the piece does not end inside a UTF-8 character: a lead byte up to
// three continuation bytes back starts the next piece instead.
int32_t CLineSearcher::WholeCharacters(int32_t at, int32_t n) const {
    for (int32_t k = n; k > 0 && k > n - 4; --k) {
        const unsigned char c = m_t[at + k];
        if ((c & 0xC0) != 0x80) return c >= 0xC2 && c <= 0xF4 && k < n ? k : n;
    }
    return n;
}

void CLineSearcher::WalkEveryLine() {
    for (int32_t pos = 0; pos < m_nSize;) {
        const void* lf = std::memchr(m_t + pos, '\n', m_nSize - pos);
        const int32_t end = lf ? static_cast<int32_t>(static_cast<const unsigned char*>(lf) - m_t) : m_nSize;
        SearchLine(pos, end, lf != nullptr, 0);
        pos = end + 1;
    }
}

// The lines from from to to hold no literal: only count them, and search those too long for its absence to
// prove anything. to is the start of a line, or the end of the block.
void CLineSearcher::PassLines(int32_t from, int32_t to) {
    if (!m_bNumberLines && m_nLongLine == INT32_MAX) return;
    const unsigned char* t = m_t;
    int32_t nShort = 0; // lines counted here, added to m_nLine before a long line is searched
    int32_t i = from;
    if (m_nLongLine == INT32_MAX) {
        // Only numbering, with no piece limit: every line counts one.
        for (int nCount = 0; i + 64 <= to; i += 64) {
            LineEndMask(t + i, nCount);
            nShort += nCount;
        }
        for (; i < to; ++i)
            nShort += t[i] == '\n';
        if (to > from && t[to - 1] != '\n') ++nShort; // the last line of the file, without its LF
        m_nLine += nShort;
        return;
    }
    const int32_t nLongLine = m_nLongLine;
    int32_t lineStart = from;
    auto lineEnd = [&](int32_t lf) {
        if (lf - lineStart >= nLongLine) {
            m_nLine += nShort;
            nShort = 0;
            SearchLine(lineStart, lf, true, m_nKnownUpTo);
        } else {
            ++nShort;
        }
        lineStart = lf + 1;
    };
    for (int nCount = 0; i + 64 <= to; i += 64) {
        uint64_t mask = LineEndMask(t + i, nCount);
        if (mask == 0) continue;
        if (nLongLine < 64) {
            for (; mask != 0; mask &= mask - 1)
                lineEnd(i + std::countr_zero(mask));
            continue;
        }
        // The lines that end after the first LF here are shorter than 64 bytes: only that one can be long.
        lineEnd(i + std::countr_zero(mask));
        nShort += nCount - 1;
        lineStart = i + 64 - std::countl_zero(mask);
    }
    for (; i < to; ++i)
        if (t[i] == '\n') lineEnd(i);
    m_nLine += nShort;
    if (lineStart < to) SearchLine(lineStart, to, false, m_nKnownUpTo);
}

int32_t CLineSearcher::Run() {
    m_matches.clear();
    if (m_nSize <= 0) return m_bNumberLines ? 0 : -1;
    m_nKnownUpTo = PatternLiteralLimit(m_buffer);
    if (m_nKnownUpTo < 0) {
        WalkEveryLine();
        return m_bNumberLines ? m_nLine : -1;
    }

    // Which lines passed over need more than a count: those with pieces of their own when numbering, and
    // those too long for the literal's absence to prove there is no match.
    const int32_t nLongest = m_nPieceLimit > 0 ? m_nPieceLimit : m_nSize;
    m_nLongLine = INT32_MAX;
    if (m_bNumberLines && m_nPieceLimit > 0) m_nLongLine = m_nPieceLimit;
    if (m_nKnownUpTo < nLongest) m_nLongLine = std::min(m_nLongLine, m_nKnownUpTo + 1);

    for (int32_t pos = 0; pos < m_nSize;) {
        const int32_t q = FindPatternLiteral(m_buffer, m_pText, m_nSize, pos, m_nSize);
        if (q < 0) {
            PassLines(pos, m_nSize);
            break;
        }
        int32_t start = q;
        while (start > pos && m_t[start - 1] != '\n')
            --start;
        PassLines(pos, start);
        const void* lf = std::memchr(m_t + q, '\n', m_nSize - q);
        const int32_t end = lf ? static_cast<int32_t>(static_cast<const unsigned char*>(lf) - m_t) : m_nSize;
        SearchLine(start, end, lf != nullptr, 0);
        pos = end + 1;
    }
    return m_bNumberLines ? m_nLine : -1;
}

} // namespace

int32_t SearchLines(PatternBuffer& buffer, const char* text, int32_t size, int32_t nPieceLimit,
                    bool bNumberLines, std::vector<CLineMatch>& matches, CLineSearchWatcher* pWatcher,
                    bool bWholeUtf8) {
    return CLineSearcher(buffer, text, size, nPieceLimit, bNumberLines, matches, pWatcher, bWholeUtf8).Run();
}
