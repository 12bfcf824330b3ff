// Extract Strings: the scan buffer and its refill, the anchored match at each position, the lines.
#include "search/strings.h"
#include "core/fileref.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define ORBELD_SSE2 1
#endif

namespace {

// The log took no more lines; ScanFile stops there.
class CLogFull {};

// The length of the bracket expression at the start of s, by the compiler's own rule (a ']' first in
// the set is a member; "\t" is a tab; a '-' before the closing ']' is a member); 0 when there is none.
std::size_t BracketLength(const std::string& s) {
    if (s.empty() || s[0] != '[') return 0;
    std::size_t i = 1;
    if (i < s.size() && s[i] == '^') ++i;
    auto member = [&]() {
        const char c = s[i++];
        if (c == '\\' && i < s.size() && s[i] == 't') ++i;
        return c;
    };
    for (bool bFirst = true;; bFirst = false) {
        if (i >= s.size()) return 0;
        const char c = member();
        if (c == ']' && !bFirst) return i;
        if (i < s.size() && s[i] == '-' && !(i + 1 < s.size() && s[i + 1] == ']')) {
            ++i;
            if (i >= s.size()) return 0;
            member();
        }
    }
}

// The bytes a bracket set matches, as the engine sees it: each byte alone either matches one byte or
// nothing; false when the set cannot be taken so.
bool BracketSet(const std::string& set, bool abSet[256]) {
    PatternBuffer one;
    if (CompilePattern(set.data(), static_cast<int32_t>(set.size()), one) != REGEX_OK) return false;
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const int32_t m = MatchPattern(one, &ch, 1, 0, 1, nullptr);
        if (m != 1 && m != REGEX_NO_MATCH) return false;
        abSet[c] = m == 1;
    }
    return true;
}

} // namespace

bool FindSetSequence(const std::string& strPattern, std::vector<std::array<bool, 256>>& sets, bool& bLastOptional) {
    sets.clear();
    if (strPattern.size() < 2) return false;
    const char q = strPattern.back();
    if (q != '+' && q != '*') return false;
    const std::size_t nBody = strPattern.size() - 1;
    for (std::size_t at = 0; at < nBody;) {
        const std::size_t n = BracketLength(strPattern.substr(at, nBody - at));
        if (n == 0) return false;
        sets.emplace_back();
        if (!BracketSet(strPattern.substr(at, n), sets.back().data())) return false;
        at += n;
    }
    bLastOptional = q == '*';
    return sets.size() >= 2;
}

bool FindRunPattern(const std::string& strPattern, bool abSet[256], int32_t& nMin) {
    const std::size_t nSet = BracketLength(strPattern);
    if (nSet == 0 || strPattern.size() < nSet + 1) return false;
    const char q = strPattern.back();
    if (q != '+' && q != '*') return false;
    const std::size_t nBody = strPattern.size() - 1;
    if (nBody % nSet != 0) return false;
    const std::string set = strPattern.substr(0, nSet);
    for (std::size_t at = nSet; at < nBody; at += nSet)
        if (strPattern.compare(at, nSet, set) != 0) return false;
    if (!BracketSet(set, abSet)) return false;
    const auto nSets = static_cast<int32_t>(nBody / nSet);
    // An empty match is no string, so a pattern that may match nothing lists runs of one or more.
    nMin = std::max<int32_t>(1, q == '+' ? nSets : nSets - 1);
    return true;
}

CStringScanner::CStringScanner(PatternBuffer& buffer, const std::string& strPattern, CGrepOutput& out,
                               std::string strGaveUp, bool bRunScan)
    : m_buffer(buffer), m_out(out), m_strGaveUp(std::move(strGaveUp)) {
    if (!bRunScan || m_buffer.m_bFoldCase || !FindRunPattern(strPattern, m_abRun, m_nRunMin)) m_nRunMin = 0;
    if (m_nRunMin > 0) {
        m_nRunProbe = std::min(m_nRunMin, 16);
        const bool* pBegin = m_abRun;
        const bool* pEnd = m_abRun + 256;
        const bool* pLow = std::find(pBegin, pEnd, true);
        const bool* pHigh = std::find(pLow, pEnd, false);
        if (pLow != pEnd && std::find(pHigh, pEnd, true) == pEnd) {
            m_nRunLow = static_cast<int>(pLow - pBegin);
            m_nRunSpan = static_cast<int>(pHigh - pLow) - 1;
        }
    }
    if (!m_buffer.m_bMapValid) BuildFirstCharMap(m_buffer);
    if (bRunScan && m_nRunMin == 0 && !m_buffer.m_bFoldCase && !FindSetSequence(strPattern, m_sequence, m_bLastOptional))
        m_sequence.clear();
    m_bSkip = bRunScan && (m_nRunMin > 0 || !m_sequence.empty() ||
                           (m_buffer.m_bMapValid && m_buffer.m_nCanMatchEmpty != 1));
    if (m_bSkip && m_nRunMin == 0 && m_sequence.empty()) {
        int nFirst = 0;
        for (int c = 0; c < 256; ++c)
            if (m_buffer.m_abFirstChar[c]) ++nFirst, m_nFirstOnly = c;
        if (nFirst != 1) m_nFirstOnly = -1;
    }
}

uint64_t CStringScanner::RunMask(const unsigned char* q) const {
    uint64_t nMask = 0;
#ifdef ORBELD_SSE2
    if (m_nRunLow >= 0) {
        // In the range when the byte less its low end, taken unsigned, is at most the span.
        const __m128i low = _mm_set1_epi8(static_cast<char>(m_nRunLow));
        const __m128i span = _mm_set1_epi8(static_cast<char>(m_nRunSpan));
        for (int k = 0; k < 4; ++k) {
            const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * k)), low);
            const auto nIn = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, span), v)));
            nMask |= static_cast<uint64_t>(nIn) << (16 * k);
        }
        return nMask;
    }
#endif
    for (int i = 0; i < 64; ++i)
        nMask |= static_cast<uint64_t>(m_abRun[q[i]]) << i;
    return nMask;
}

int32_t CStringScanner::RunLength(const unsigned char* q, int32_t n) const {
    int32_t nRun = 0;
#ifdef ORBELD_SSE2
    if (m_nRunLow >= 0) {
        const __m128i low = _mm_set1_epi8(static_cast<char>(m_nRunLow));
        const __m128i span = _mm_set1_epi8(static_cast<char>(m_nRunSpan));
        for (; nRun + 16 <= n; nRun += 16) {
            const __m128i v = _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q + nRun)), low);
            const auto nIn = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, span), v)));
            if (nIn != 0xffff) return nRun + std::countr_zero(~nIn);
        }
    }
#endif
    while (nRun < n && m_abRun[q[nRun]])
        ++nRun;
    return nRun;
}

int32_t CStringScanner::SkipNoStart(const char* p, int32_t n) const {
    const auto* q = reinterpret_cast<const unsigned char*>(p);
    int32_t i = 0;
    if (m_nRunMin > 0) {
        // A window of 64 bytes at a time, as a mask of the bytes in the set, narrowed to the bytes
        // that begin m_nRunProbe of them; the first such is where a string may begin. Whatever run
        // it passes over is shorter, and the byte before the one it finds is never in the set (that
        // byte would begin a longer run), so it stops only where a run begins. A window answers for
        // the places whose run it holds whole, so the next begins at the first it could not judge.
        const int32_t nStep = 65 - m_nRunProbe;
        for (; i + 64 <= n; i += nStep) {
            uint64_t nStarts = RunMask(q + i);
            int nHeld = 1;
            for (; nHeld * 2 <= m_nRunProbe; nHeld *= 2)
                nStarts &= nStarts >> nHeld;
            if (nHeld < m_nRunProbe) nStarts &= nStarts >> (m_nRunProbe - nHeld);
            if (nStarts != 0) return i + std::countr_zero(nStarts);
        }
        // The last bytes one at a time: a run met half-way is shorter than a string, and Match
        // passes over it.
        while (i < n && !m_abRun[q[i]])
            ++i;
    } else if (!m_sequence.empty()) {
        const bool* pFirst = m_sequence.front().data();
        while (i < n && !pFirst[q[i]])
            ++i;
    } else if (m_nFirstOnly >= 0) {
        const void* pFound = std::memchr(p, m_nFirstOnly, static_cast<std::size_t>(n));
        i = pFound ? static_cast<int32_t>(static_cast<const char*>(pFound) - p) : n;
    } else {
        while (i < n && !m_buffer.m_abFirstChar[q[i]])
            ++i;
    }
    return i;
}

// The match at p over n bytes as MatchPattern answers it; nSkip is how many positions from p on
// are known to give no string (at least 1 when the answer is not a string).
int32_t CStringScanner::Match(const char* p, int32_t n, int32_t& nSkip) {
    nSkip = 1;
    if (m_nRunMin > 0) {
        const int32_t nRun = RunLength(reinterpret_cast<const unsigned char*>(p), n);
        if (nRun >= m_nRunMin) return nRun;
        // Every position up to the byte that ended the run starts a shorter run, or none.
        nSkip = std::min(nRun + 1, n);
        return REGEX_NO_MATCH;
    }
    if (!m_sequence.empty()) {
        const auto* q = reinterpret_cast<const unsigned char*>(p);
        const auto nFixed = static_cast<int32_t>(m_sequence.size()) - 1;
        if (n < nFixed) return REGEX_NO_MATCH;
        for (int32_t i = 0; i < nFixed; ++i)
            if (!m_sequence[static_cast<std::size_t>(i)][q[i]]) return REGEX_NO_MATCH;
        const bool* pLast = m_sequence.back().data();
        int32_t nRun = 0;
        while (nFixed + nRun < n && pLast[q[nFixed + nRun]])
            ++nRun;
        if (nRun == 0 && !m_bLastOptional) return REGEX_NO_MATCH;
        return nFixed + nRun;
    }
    if (m_buffer.m_bMapValid && m_buffer.m_nCanMatchEmpty != 1 &&
        !m_buffer.m_abFirstChar[static_cast<unsigned char>(*p)])
        return REGEX_NO_MATCH; // no match begins with this byte; at most an empty one
    return MatchPattern(m_buffer, p, n, 0, n, nullptr);
}

void CStringScanner::LogString(const std::string& strQuoted, uint64_t lOffset, const char* p, std::size_t n) {
    // "(0x%.4llx): " without a formatter's cost on every line: at least four digits.
    char hex[24];
    char* pAt = hex + sizeof hex;
    *--pAt = ' ';
    *--pAt = ':';
    *--pAt = ')';
    int nDigits = 0;
    for (uint64_t l = lOffset; l != 0 || nDigits < 4; l >>= 4, ++nDigits)
        *--pAt = "0123456789abcdef"[l & 15];
    *--pAt = 'x';
    *--pAt = '0';
    *--pAt = '(';
    m_line.assign(strQuoted);
    m_line.append(pAt, static_cast<std::size_t>(hex + sizeof hex - pAt));
    const std::size_t nAt = m_line.size();
    m_line.append(p, n);
    // A line end or a NUL would break the line; every control byte is shown alike.
    for (auto it = m_line.begin() + static_cast<std::ptrdiff_t>(nAt); it != m_line.end(); ++it)
        if (static_cast<unsigned char>(*it) < 0x20) *it = '.';
    if (!m_out.AppendLine(m_line)) throw CLogFull();
    ++m_result.m_lLines;
}

bool CStringScanner::ScanFile(const std::string& strName, CByteSource& source) {
    if (m_result.m_bLogFull) return false;
    if (!m_pBlock) m_pBlock = std::make_unique<char[]>(STRINGS_BLOCK);
    const std::string quoted = QuoteReferenceName(strName); // the same in every line of the file
    try {
        char* const pBlock = m_pBlock.get();
        auto fill = [&](char* pAt, std::size_t nWant) {
            std::size_t nGot = 0;
            while (nGot < nWant) {
                std::size_t n = source.Read(pAt + nGot, nWant - nGot);
                if (n == 0) break;
                nGot += n;
            }
            return nGot;
        };
        m_out.Pump();
        std::size_t nRead = fill(pBlock, STRINGS_BLOCK);
        bool bAtEnd = nRead < STRINGS_BLOCK;
        auto n = static_cast<int32_t>(nRead);
        const char* p = pBlock;
        uint64_t lOffset = 0;
        bool bGaveUp = false; // the last position gave up too: one report for a stretch
        bool bCut = false;    // the last string ended at the buffer's end, before the file's
        while (n > 0) {
            int32_t nSkip = 1;
            int32_t m = 0;
            if (bCut) {
                // The string may go on past the refill. Its last STRINGS_KEEP bytes are still in
                // the buffer, before p: matched again from there, whatever follows them is its rest,
                // however short, which a match at p alone would not list.
                bCut = false;
                int32_t nUnused = 0;
                const auto nKeep = static_cast<int32_t>(STRINGS_KEEP);
                m = Match(p - nKeep, n + nKeep, nUnused) - nKeep;
            }
            if (m <= 0) m = Match(p, n, nSkip);
            if (m > 0) {
                bGaveUp = false;
                bCut = m == n && !bAtEnd;
                m_out.Pump();
                for (int32_t nLeft = m; nLeft > 0;) {
                    const int32_t nPiece = std::min<int32_t>(nLeft, static_cast<int32_t>(STRINGS_PIECE));
                    LogString(quoted, lOffset, p, static_cast<std::size_t>(nPiece));
                    p += nPiece;
                    lOffset += static_cast<uint64_t>(nPiece);
                    n -= nPiece;
                    nLeft -= nPiece;
                }
            } else {
                if (m == REGEX_GAVE_UP) {
                    if (!bGaveUp) {
                        ++m_result.m_lGaveUp;
                        if (!m_out.AppendLine(FormatText(m_strGaveUp.c_str(), quoted.c_str(),
                                                         static_cast<unsigned long long>(lOffset))))
                            throw CLogFull();
                    }
                    bGaveUp = true;
                } else {
                    bGaveUp = false;
                }
                p += nSkip;
                lOffset += static_cast<uint64_t>(nSkip);
                n -= nSkip;
                // On to the next byte that can begin a string, short of the bytes kept for a refill.
                const int32_t nLimit = bAtEnd ? n : n - static_cast<int32_t>(STRINGS_KEEP);
                if (m_bSkip && nLimit > 0) {
                    const int32_t nNone = SkipNoStart(p, nLimit);
                    if (nNone > 0) bGaveUp = false;
                    p += nNone;
                    lOffset += static_cast<uint64_t>(nNone);
                    n -= nNone;
                }
            }
            if (!bAtEnd && n <= static_cast<int32_t>(STRINGS_KEEP)) {
                m_out.Pump();
                const std::size_t nMove = STRINGS_BLOCK - STRINGS_KEEP;
                std::memcpy(pBlock, pBlock + nMove, STRINGS_KEEP);
                p -= nMove;
                nRead = fill(pBlock + STRINGS_KEEP, nMove);
                bAtEnd = nRead < nMove;
                n += static_cast<int32_t>(nRead);
            }
        }
    } catch (CFileException& e) {
        e.m_strFileName = strName;
        throw;
    } catch (const CLogFull&) {
        m_result.m_bLogFull = true;
        return false;
    }
    return true;
}
