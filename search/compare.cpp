// File compare: the line store, candidates and runs, and the blocks of the listing.
#include "search/compare.h"

#include "text/utf8text.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace {

// The change line of the normal listing: x lines from a1 of the first file against y lines from b1
// of the second ("3,4c3", "7a8,9", "5d4").
void ChangeLine(std::string& line, std::int32_t a1, std::int32_t x, std::int32_t b1, std::int32_t y) {
    line = std::to_string(a1);
    if (x > 1) line += ',' + std::to_string(a1 + x - 1);
    line += x > 0 && y > 0 ? 'c' : x > 0 ? 'd' : 'a';
    line += std::to_string(b1);
    if (y > 1) line += ',' + std::to_string(b1 + y - 1);
}

constexpr std::size_t READ_BLOCK = 64 * 1024;
// What a held line costs the store besides its text.
constexpr std::size_t RECORD_BYTES = 48;
// Lines read between two pumps when no block is listed.
constexpr int32_t PUMP_LINES = 1024;

// The log took no more lines; Compare stops there.
class CLogFull {};

// Buckets of a side's table at first: small enough to stay in the cache while the files are in step.
constexpr int FIRST_BITS = 10;

uint32_t LineKey(std::size_t nLength, uint16_t nHash, uint16_t nCheck) {
    const auto nClass = static_cast<uint32_t>(std::min<std::size_t>(nLength, COMPARE_LENGTH_CLASSES - 1));
    return (static_cast<uint32_t>(nHash) << 16 | nCheck) ^ (nClass * 0x01000193u);
}

// Bytes already read from a source, then the rest of it: a file found too big to be held whole is
// streamed from its start without being read twice.
class CReplaySource : public CByteSource {
public:
    CReplaySource(const std::string& strRead, CByteSource& rest) : m_strRead(strRead), m_rest(rest) {}
    std::size_t Read(char* pBuffer, std::size_t nMax) override {
        if (m_nPos == m_strRead.size()) return m_rest.Read(pBuffer, nMax);
        const std::size_t n = std::min(nMax, m_strRead.size() - m_nPos);
        std::memcpy(pBuffer, m_strRead.data() + m_nPos, n);
        m_nPos += n;
        return n;
    }

private:
    const std::string& m_strRead;
    CByteSource& m_rest;
    std::size_t m_nPos = 0;
};

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

// The search for the fewest differences between two sequences of line numbers (equal lines, equal
// numbers): forward and backward fronts meet in the middle of an optimal edit path, which splits
// the sequences into two smaller problems. Time O((N+M)D), space O(N+M). Marks the elements that
// are no part of the common subsequence.
class CFewestEdits {
public:
    CFewestEdits(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, std::vector<char>& changedA,
                 std::vector<char>& changedB, CGrepOutput& out)
        : m_a(a), m_b(b), m_changedA(changedA), m_changedB(changedB), m_out(out),
          m_fronts(2 * (a.size() + b.size() + 3)) {
        // Diagonal k (x - y) runs from -|b| - 1 to |a| + 1.
        m_fd = m_fronts.data() + b.size() + 1;
        m_bd = m_fd + a.size() + b.size() + 3;
    }

    void Compare(int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
        for (;;) {
            while (x0 < x1 && y0 < y1 && m_a[x0] == m_b[y0])
                ++x0, ++y0;
            while (x0 < x1 && y0 < y1 && m_a[x1 - 1] == m_b[y1 - 1])
                --x1, --y1;
            if (x0 == x1) {
                std::fill(m_changedB.begin() + y0, m_changedB.begin() + y1, 1);
                return;
            }
            if (y0 == y1) {
                std::fill(m_changedA.begin() + x0, m_changedA.begin() + x1, 1);
                return;
            }
            int32_t xm = 0, ym = 0;
            Middle(x0, x1, y0, y1, xm, ym);
            // The smaller half by recursion, the other in this loop: the depth stays logarithmic.
            if ((xm - x0) + (ym - y0) < (x1 - xm) + (y1 - ym)) {
                Compare(x0, xm, y0, ym);
                x0 = xm, y0 = ym;
            } else {
                Compare(xm, x1, ym, y1);
                x1 = xm, y1 = ym;
            }
        }
    }

private:
    // A point on an optimal path from (x0, y0) to (x1, y1), neither of them; the first and last
    // elements of both ranges differ.
    void Middle(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t& xm, int32_t& ym) {
        int32_t* fd = m_fd;
        int32_t* bd = m_bd;
        const int32_t dmin = x0 - y1, dmax = x1 - y0;
        const int32_t fmid = x0 - y0, bmid = x1 - y1;
        int32_t fmin = fmid, fmax = fmid, bmin = bmid, bmax = bmid;
        const bool bOdd = ((fmid - bmid) & 1) != 0;
        fd[fmid] = x0;
        bd[bmid] = x1;
        for (int32_t c = 1;; ++c) {
            if (c % 256 == 0) m_out.Pump();
            if (fmin > dmin)
                fd[--fmin - 1] = -1;
            else
                ++fmin;
            if (fmax < dmax)
                fd[++fmax + 1] = -1;
            else
                --fmax;
            for (int32_t d = fmax; d >= fmin; d -= 2) {
                const int32_t lo = fd[d - 1], hi = fd[d + 1];
                int32_t x = lo < hi ? hi : lo + 1, y = x - d;
                while (x < x1 && y < y1 && m_a[x] == m_b[y])
                    ++x, ++y;
                fd[d] = x;
                if (bOdd && bmin <= d && d <= bmax && bd[d] <= x) {
                    xm = x, ym = y;
                    return;
                }
            }
            if (bmin > dmin)
                bd[--bmin - 1] = INT32_MAX;
            else
                ++bmin;
            if (bmax < dmax)
                bd[++bmax + 1] = INT32_MAX;
            else
                --bmax;
            for (int32_t d = bmax; d >= bmin; d -= 2) {
                const int32_t lo = bd[d - 1], hi = bd[d + 1];
                int32_t x = lo < hi ? lo : hi - 1, y = x - d;
                while (x0 < x && y0 < y && m_a[x - 1] == m_b[y - 1])
                    --x, --y;
                bd[d] = x;
                if (!bOdd && fmin <= d && d <= fmax && x <= fd[d]) {
                    xm = x, ym = y;
                    return;
                }
            }
            if (c < COMPARE_COST_LIMIT) continue;
            // Too costly: the point either front got farthest with, which keeps the listing valid
            // though no longer the shortest.
            int64_t fBest = -1, bBest = INT64_MAX;
            int32_t fx = 0, bx = 0;
            for (int32_t d = fmax; d >= fmin; d -= 2) {
                int32_t x = std::min(fd[d], x1), y = x - d;
                if (y > y1) x = y1 + d, y = y1;
                if (x + y > fBest) fBest = x + y, fx = x;
            }
            for (int32_t d = bmax; d >= bmin; d -= 2) {
                int32_t x = std::max(x0, bd[d]), y = x - d;
                if (y < y0) x = y0 + d, y = y0;
                if (x + y < bBest) bBest = x + y, bx = x;
            }
            if ((x1 + y1) - bBest < fBest - (x0 + y0)) {
                xm = fx, ym = static_cast<int32_t>(fBest - fx);
            } else {
                xm = bx, ym = static_cast<int32_t>(bBest - bx);
            }
            return;
        }
    }

    const std::vector<uint32_t>& m_a;
    const std::vector<uint32_t>& m_b;
    std::vector<char>& m_changedA;
    std::vector<char>& m_changedB;
    CGrepOutput& m_out;
    std::vector<int32_t> m_fronts;
    int32_t* m_fd;
    int32_t* m_bd;
};

} // namespace

std::size_t CMemorySource::Read(char* pBuffer, std::size_t nMax) {
    const std::size_t n = std::min(nMax, m_data.size() - m_nPos);
    std::memcpy(pBuffer, m_data.data() + m_nPos, n);
    m_nPos += n;
    return n;
}

CTextLineReader::CTextLineReader(CByteSource& source)
    : m_source(source), m_pBlock(std::make_unique<char[]>(READ_BLOCK)) {}

bool CTextLineReader::Next(std::string& strTexts, bool& bLineEnd) {
    const std::size_t nStart = strTexts.size();
    for (;;) {
        if (m_nPos == m_nEnd) {
            if (m_bEnd) break;
            m_nPos = 0;
            m_nEnd = m_source.Read(m_pBlock.get(), READ_BLOCK);
            if (m_bFirstRead) {
                m_bFirstRead = false;
                m_bUtf8 = IsUtf8Encoding(
                    DetectEncoding(std::string_view(m_pBlock.get(), m_nEnd), ENCODING_ANSI, m_nEnd == READ_BLOCK));
            }
            if (m_nEnd == 0) {
                m_bEnd = true;
                break;
            }
        }
        const char* p = m_pBlock.get() + m_nPos;
        const std::size_t n = m_nEnd - m_nPos;
        const auto* pLf = static_cast<const char*>(std::memchr(p, '\n', n));
        if (!pLf) {
            strTexts.append(p, n);
            m_nPos = m_nEnd;
            continue;
        }
        strTexts.append(p, static_cast<std::size_t>(pLf - p));
        m_nPos += static_cast<std::size_t>(pLf - p) + 1;
        if (strTexts.size() > nStart && strTexts.back() == '\r') strTexts.pop_back();
        bLineEnd = true;
        return true;
    }
    bLineEnd = false;
    return strTexts.size() > nStart;
}

CFileCompare::CFileCompare(CGrepOutput& out, std::string strNoNewline, CCompareOptions options,
                           std::size_t nStoreLimit, std::size_t nMemoryLimit)
    : m_out(out), m_strNoNewline(std::move(strNoNewline)), m_options(options), m_nStoreLimit(nStoreLimit),
      m_nMemoryLimit(nMemoryLimit) {}

std::string_view CFileCompare::Normalized(std::string_view text, const CCompareOptions& options,
                                          std::string& strBuffer) {
    if (!options.m_bIgnoreSpace && !options.m_bIgnoreCase) return text;
    strBuffer.clear();
    bool bSpace = false;
    for (char c : text) {
        if (options.m_bIgnoreSpace && IsSpace(c)) {
            bSpace = true;
            continue;
        }
        if (bSpace) strBuffer += ' ';
        bSpace = false;
        strBuffer += options.m_bIgnoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return strBuffer;
}

bool CFileCompare::Equal(std::string_view x, std::string_view y) {
    return Normalized(x, m_options, m_normal[0]) == Normalized(y, m_options, m_normal[1]);
}

bool CFileCompare::Blank(std::string_view text) {
    return Normalized(text, m_options, m_normal[0]).empty();
}

CCompareResult CFileCompare::Compare(const std::string& strFirst, CByteSource& first,
                                     const std::string& strSecond, CByteSource& second) {
    m_result = {};
    m_abUtf8[0] = m_abUtf8[1] = false;
    CByteSource* sources[2] = {&first, &second};
    const std::string* names[2] = {&strFirst, &strSecond};
    std::string texts[2];
    try {
        if (ReadWhole(sources, names, texts)) {
            for (int i = 0; i < 2; ++i)
                m_abUtf8[i] = IsUtf8Encoding(DetectEncoding(std::string_view(texts[i]).substr(0, READ_BLOCK), ENCODING_ANSI,
                                                            texts[i].size() > READ_BLOCK));
            CompareWhole(texts);
            return m_result;
        }
    } catch (const CYieldException&) {
        m_result.m_bCancelled = true;
        return m_result;
    } catch (const CLogFull&) {
        m_result.m_bLogFull = true;
        return m_result;
    }
    CReplaySource firstRest(texts[0], first), secondRest(texts[1], second);
    CompareStreamed(strFirst, firstRest, strSecond, secondRest);
    return m_result;
}

void CFileCompare::LogLine(int f, const std::string& line) {
    if (!(m_abUtf8[f] ? m_out.AppendUtf8Line(line) : m_out.AppendLine(line))) throw CLogFull();
}

bool CFileCompare::ReadWhole(CByteSource* sources[2], const std::string* names[2], std::string texts[2]) {
    if (m_nMemoryLimit == 0) return false;
    std::size_t nTotal = 0;
    for (int i = 0; i < 2; ++i) {
        try {
            for (;;) {
                const std::size_t nAt = texts[i].size();
                texts[i].resize(nAt + READ_BLOCK);
                const std::size_t n = sources[i]->Read(texts[i].data() + nAt, READ_BLOCK);
                texts[i].resize(nAt + n);
                if (n == 0) break;
                nTotal += n;
                m_out.Pump();
                if (nTotal > m_nMemoryLimit) return false;
            }
        } catch (CFileException& e) {
            e.m_strFileName = *names[i];
            throw;
        }
    }
    return true;
}

void CFileCompare::CompareWhole(const std::string texts[2]) {
    // Each file's lines, as the editor numbers them.
    std::vector<CWholeLine> lines[2];
    for (int i = 0; i < 2; ++i) {
        const char* p = texts[i].data();
        const char* pEnd = p + texts[i].size();
        while (p < pEnd) {
            const auto* pLf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(pEnd - p)));
            if (!pLf) {
                lines[i].push_back({p, static_cast<uint32_t>(pEnd - p), false});
                break;
            }
            const std::size_t n = static_cast<std::size_t>(pLf - p);
            lines[i].push_back({p, static_cast<uint32_t>(n && pLf[-1] == '\r' ? n - 1 : n), true});
            p = pLf + 1;
        }
    }
    // Every distinct line (as the options see it) gets a number, by its hash and then its bytes;
    // the search then compares numbers. Twice the number, and one for a line without a line end.
    std::vector<uint32_t> ids[2];
    std::unordered_map<std::string_view, uint32_t> numbers;
    std::string normalized; // the texts the options made, one after another
    std::vector<std::pair<std::size_t, std::size_t>> spans[2];
    const bool bNormal = m_options.m_bIgnoreSpace || m_options.m_bIgnoreCase;
    if (bNormal) {
        // Made first and kept still, so that the table's keys can point into them.
        std::size_t nBytes = 0;
        for (const auto& side : lines)
            for (const CWholeLine& line : side)
                nBytes += line.m_nLength;
        normalized.reserve(nBytes);
        for (int i = 0; i < 2; ++i)
            for (const CWholeLine& line : lines[i]) {
                const std::string_view v = Normalized({line.m_pText, line.m_nLength}, m_options, m_normal[0]);
                spans[i].emplace_back(normalized.size(), v.size());
                normalized += v;
            }
    }
    numbers.reserve(lines[0].size() + lines[1].size());
    for (int i = 0; i < 2; ++i) {
        ids[i].reserve(lines[i].size());
        for (std::size_t l = 0; l < lines[i].size(); ++l) {
            const CWholeLine& line = lines[i][l];
            const std::string_view key = bNormal ? std::string_view(normalized.data() + spans[i][l].first,
                                                                    spans[i][l].second)
                                                 : std::string_view(line.m_pText, line.m_nLength);
            const auto [it, bNew] = numbers.try_emplace(key, static_cast<uint32_t>(numbers.size()));
            ids[i].push_back(it->second * 2 + (line.m_bLineEnd ? 0 : 1));
            if (l % 65536 == 0) m_out.Pump();
        }
    }
    // A line that the other file lacks is always listed: the search goes without it, which on files
    // with a few edits leaves it little more than the lines moved or repeated.
    const std::size_t nNumbers = numbers.size() * 2;
    std::unordered_map<std::string_view, uint32_t>().swap(numbers);
    std::vector<uint8_t> inFile[2];
    for (int i = 0; i < 2; ++i) {
        inFile[i].assign(nNumbers, 0);
        for (uint32_t n : ids[i])
            inFile[i][n] = 1;
    }
    std::vector<uint32_t> kept[2];
    std::vector<int32_t> where[2]; // the line each kept one is
    std::vector<char> changed[2];
    for (int i = 0; i < 2; ++i) {
        changed[i].assign(ids[i].size(), 1);
        for (std::size_t l = 0; l < ids[i].size(); ++l)
            if (inFile[1 - i][ids[i][l]]) {
                kept[i].push_back(ids[i][l]);
                where[i].push_back(static_cast<int32_t>(l));
            }
    }
    {
        std::vector<char> keptChanged[2] = {std::vector<char>(kept[0].size(), 0),
                                            std::vector<char>(kept[1].size(), 0)};
        CFewestEdits edits(kept[0], kept[1], keptChanged[0], keptChanged[1], m_out);
        edits.Compare(0, static_cast<int32_t>(kept[0].size()), 0, static_cast<int32_t>(kept[1].size()));
        for (int i = 0; i < 2; ++i)
            for (std::size_t k = 0; k < kept[i].size(); ++k)
                changed[i][static_cast<std::size_t>(where[i][k])] = keptChanged[i][k];
    }
    // Unchanged lines pair in order; what lies between two pairs is a block.
    const auto n0 = static_cast<int32_t>(lines[0].size()), n1 = static_cast<int32_t>(lines[1].size());
    int32_t a = 0, b = 0;
    while (a < n0 || b < n1) {
        if (a < n0 && b < n1 && !changed[0][static_cast<std::size_t>(a)] && !changed[1][static_cast<std::size_t>(b)]) {
            ++a, ++b;
            continue;
        }
        int32_t x = 0, y = 0;
        while (a + x < n0 && changed[0][static_cast<std::size_t>(a + x)])
            ++x;
        while (b + y < n1 && changed[1][static_cast<std::size_t>(b + y)])
            ++y;
        ListWhole(lines, a, x, b, y);
        a += x, b += y;
    }
}

void CFileCompare::ListWhole(const std::vector<CWholeLine> lines[2], int32_t a0, int32_t x, int32_t b0, int32_t y) {
    if (m_options.m_bIgnoreBlank) {
        bool bBlank = true;
        for (int32_t l = a0; bBlank && l < a0 + x; ++l)
            bBlank = Blank({lines[0][static_cast<std::size_t>(l)].m_pText, lines[0][static_cast<std::size_t>(l)].m_nLength});
        for (int32_t l = b0; bBlank && l < b0 + y; ++l)
            bBlank = Blank({lines[1][static_cast<std::size_t>(l)].m_pText, lines[1][static_cast<std::size_t>(l)].m_nLength});
        if (bBlank) return;
    }
    m_out.Pump();
    ++m_result.m_lBlocks;
    const int32_t a1 = x > 0 ? a0 + 1 : a0;
    const int32_t b1 = y > 0 ? b0 + 1 : b0;
    ChangeLine(m_line, a1, x, b1, y);
    Log(m_line);
    int nWritten = 0;
    for (int i = 0; i < 2; ++i) {
        if (i == 1 && x > 0 && y > 0) Log("---");
        for (int32_t l = i == 0 ? a0 : b0, lEnd = l + (i == 0 ? x : y); l < lEnd; ++l) {
            if (nWritten++ % 6 == 0) m_out.Pump();
            const CWholeLine& line = lines[i][static_cast<std::size_t>(l)];
            m_line.assign(i == 0 ? "< " : "> ");
            const std::size_t nAt = m_line.size();
            m_line.append(line.m_pText, line.m_nLength);
            std::replace(m_line.begin() + static_cast<std::ptrdiff_t>(nAt), m_line.end(), '\0', ' ');
            LogLine(i, m_line);
            if (!line.m_bLineEnd) Log(m_strNoNewline);
        }
    }
    m_result.m_lDeleted += x;
    m_result.m_lInserted += y;
}

void CFileCompare::CompareStreamed(const std::string& strFirst, CByteSource& first, const std::string& strSecond,
                                   CByteSource& second) {
    m_nStoreBytes = 0;
    CByteSource* sources[2] = {&first, &second};
    const std::string* names[2] = {&strFirst, &strSecond};
    for (int i = 0; i < 2; ++i) {
        CSide& s = m_sides[i];
        s = CSide();
        s.m_pReader = std::make_unique<CTextLineReader>(*sources[i]);
        s.m_strName = *names[i];
        s.m_nBits = FIRST_BITS;
        s.m_chains.assign(std::size_t{1} << FIRST_BITS, CChain());
    }
    try {
        while (!m_sides[0].m_bAtEnd || !m_sides[1].m_bAtEnd) {
            if (!m_sides[0].m_bAtEnd) ReadLine(0);
            if (!m_sides[1].m_bAtEnd) ReadLine(1);
            if ((m_sides[0].m_lRead + m_sides[1].m_lRead) % PUMP_LINES == 0) m_out.Pump();
        }
        // At the ends of both files no further line can bring them back in step, so lines that
        // agree there are equal whatever their number: only what comes before them is listed.
        Report(EqualTail(), m_sides[0].m_lRead, m_sides[1].m_lRead);
    } catch (const CYieldException&) {
        m_result.m_bCancelled = true;
    } catch (const CLogFull&) {
        m_result.m_bLogFull = true;
    }
    for (CSide& s : m_sides) {
        s.m_held.clear();
        std::string().swap(s.m_texts);
        s.m_pReader.reset();
    }
}

void CFileCompare::Log(const std::string& line) {
    if (!m_out.AppendLine(line)) throw CLogFull();
}

void CFileCompare::ReadLine(int f) {
    CSide& s = m_sides[f];
    CSide& g = m_sides[1 - f];
    s.Compact();
    const std::size_t nAt = s.m_texts.size();
    bool bLineEnd = false;
    try {
        if (!s.m_pReader->Next(s.m_texts, bLineEnd)) {
            s.m_bAtEnd = true;
            return;
        }
        m_abUtf8[f] = s.m_pReader->IsUtf8();
    } catch (CFileException& e) {
        e.m_strFileName = s.m_strName;
        throw;
    }
    // A 16-bit rolling hash and an exclusive-or check over every character including the line
    // end, each as a signed byte widened to 16 bits.
    unsigned nHash = 0, nCheck = 0;
    const std::string_view text(s.m_texts.data() + nAt, s.m_texts.size() - nAt);
    // With options on, lines they make equal must share their key: it is taken over the line as
    // the options see it.
    const std::string_view seen = Normalized(text, m_options, m_normal[0]);
    for (const char c : seen) {
        const unsigned v = static_cast<uint16_t>(static_cast<signed char>(c));
        nHash = (((nHash << 1) | (nHash >> 15)) + v) & 0xFFFF;
        nCheck ^= v;
    }
    const std::size_t nSeen = seen.size(); // the view is gone once another line is looked at
    if (bLineEnd) {
        nHash = (((nHash << 1) | (nHash >> 15)) + '\n') & 0xFFFF;
        nCheck ^= '\n';
    }

    // A full store forces the oldest held lines out as a changed block, until this line fits.
    // A file's last line without a line end is kept back for the final block: the marker that
    // follows it may only end the listing, and nothing can come after that line anyway.
    const std::size_t nCost = RECORD_BYTES + text.size();
    while (m_nStoreBytes + nCost > m_nStoreLimit) {
        CSide& first = m_sides[0];
        CSide& second = m_sides[1];
        const int32_t L1 = ForcedLimit(first), L2 = ForcedLimit(second);
        if (L1 == first.Dropped() && L2 == second.Dropped()) break; // nothing to force out
        Report(0, L1, L2);
        // Candidates among the lines just forced out lead nowhere now.
        for (CSide* p : {&first, &second}) {
            const int32_t lGone = m_sides[p == &first ? 1 : 0].Dropped();
            std::erase_if(p->m_candidates, [lGone](const CCandidate& c) { return c.m_lLine <= lGone; });
        }
    }

    const uint32_t nKey = LineKey(nSeen, static_cast<uint16_t>(nHash), static_cast<uint16_t>(nCheck));
    m_nStoreBytes += nCost;
    s.m_held.push_back(CLine{s.m_nTextsStart + nAt, static_cast<uint32_t>(text.size()), nKey, 0, bLineEnd});
    const int32_t lLine = ++s.m_lRead;
    if (s.m_held.size() > s.m_chains.size() * 2)
        s.Grow();
    else
        s.Link(lLine);

    std::swap(s.m_previous, s.m_candidates);
    FindCandidates(s, g, s.m_held.back());
    for (const CCandidate& p : s.m_previous)
        for (CCandidate& q : s.m_candidates)
            if (q.m_lLine == p.m_lLine + 1) q.m_lRun += p.m_lRun;
    for (const CCandidate& q : s.m_candidates) {
        if (q.m_lRun < COMPARE_STEP_RUN) continue;
        // The run proves its lines equal pair by pair; only the part of it still held is dropped
        // as the run (lines before it were already dealt with, in step).
        const int32_t nRun = std::min({q.m_lRun, s.Held(), q.m_lLine - g.Dropped()});
        const CCandidate kept = q;
        if (f == 0)
            Report(nRun, lLine, kept.m_lLine);
        else
            Report(nRun, kept.m_lLine, lLine);
        s.m_candidates.assign(1, kept);
        // The other file's candidates were all among the lines just dropped.
        g.m_candidates.clear();
        break;
    }
}

int32_t CFileCompare::ForcedLimit(CSide& s) {
    int32_t lLimit = std::min(s.m_lRead, s.Dropped() + COMPARE_FORCED_LINES);
    if (lLimit == s.m_lRead && lLimit > s.Dropped() && !s.m_held.back().m_bLineEnd) --lLimit;
    return lLimit;
}

int32_t CFileCompare::EqualTail() {
    CSide& a = m_sides[0];
    CSide& b = m_sides[1];
    int32_t n = 0;
    while (n < a.Held() && n < b.Held()) {
        const CLine& x = a.At(a.m_lRead - n);
        const CLine& y = b.At(b.m_lRead - n);
        if (x.m_nKey != y.m_nKey || x.m_bLineEnd != y.m_bLineEnd || !Equal(a.Text(x), b.Text(y))) break;
        ++n;
    }
    return n;
}

void CFileCompare::CSide::Link(int32_t lLine) {
    CChain& chain = m_chains[Bucket(At(lLine).m_nKey)];
    if (chain.m_lTail)
        At(chain.m_lTail).m_lNext = lLine;
    else
        chain.m_lHead = lLine;
    chain.m_lTail = lLine;
}

void CFileCompare::CSide::Compact() {
    const uint64_t nKeep = m_held.empty() ? m_nTextsStart + m_texts.size() : m_held.front().m_nText;
    const auto nGone = static_cast<std::size_t>(nKeep - m_nTextsStart);
    if (nGone < 64 * 1024 || nGone < m_texts.size() / 2) return;
    m_texts.erase(0, nGone);
    m_nTextsStart = nKeep;
}

void CFileCompare::CSide::Grow() {
    m_nBits += 2;
    m_chains.assign(std::size_t{1} << m_nBits, CChain());
    for (int32_t l = Dropped() + 1; l <= m_lRead; ++l) {
        At(l).m_lNext = 0;
        Link(l);
    }
}

void CFileCompare::FindCandidates(CSide& s, CSide& g, const CLine& line) {
    s.m_candidates.clear();
    for (int32_t l = g.m_chains[g.Bucket(line.m_nKey)].m_lHead;
         l && s.m_candidates.size() < COMPARE_CANDIDATES;) {
        const CLine& other = g.At(l);
        if (other.m_nKey == line.m_nKey && other.m_bLineEnd == line.m_bLineEnd &&
            Equal(g.Text(other), s.Text(line)))
            s.m_candidates.push_back({l, 1});
        l = other.m_lNext;
    }
}

void CFileCompare::Report(int32_t nRun, int32_t L1, int32_t L2) {
    CSide& a = m_sides[0];
    CSide& b = m_sides[1];
    const int32_t x = std::max(0, L1 - nRun - a.Dropped());
    const int32_t y = std::max(0, L2 - nRun - b.Dropped());
    bool bListed = x > 0 || y > 0;
    if (bListed && m_options.m_bIgnoreBlank) {
        bool bBlank = true;
        for (int32_t l = a.Dropped() + 1; bBlank && l <= a.Dropped() + x; ++l)
            bBlank = Blank(a.Text(a.At(l)));
        for (int32_t l = b.Dropped() + 1; bBlank && l <= b.Dropped() + y; ++l)
            bBlank = Blank(b.Text(b.At(l)));
        bListed = !bBlank;
    }
    if (bListed) {
        m_out.Pump();
        ++m_result.m_lBlocks;
        // An insertion names the line it follows, a deletion the line of the other file it would
        // follow: what the normal format means, so the listing can be applied.
        const int32_t a1 = x > 0 ? a.Dropped() + 1 : a.Dropped();
        const int32_t b1 = y > 0 ? b.Dropped() + 1 : b.Dropped();
        ChangeLine(m_line, a1, x, b1, y);
        Log(m_line);
        int nWritten = 0;
        ListLines(a, "< ", a1, a1 + x - 1, nWritten);
        if (x > 0 && y > 0) Log("---");
        ListLines(b, "> ", b1, b1 + y - 1, nWritten);
        m_result.m_lDeleted += x;
        m_result.m_lInserted += y;
    }
    Drop(a, L1);
    Drop(b, L2);
}

void CFileCompare::ListLines(CSide& s, const char* pszMark, int32_t lFrom, int32_t lTo, int& nWritten) {
    for (int32_t l = lFrom; l <= lTo; ++l) {
        if (nWritten++ % 6 == 0) m_out.Pump();
        const CLine& line = s.At(l);
        m_line.assign(pszMark);
        const std::size_t nAt = m_line.size();
        m_line += s.Text(line);
        // The log is a text: a NUL would end it there.
        std::replace(m_line.begin() + static_cast<std::ptrdiff_t>(nAt), m_line.end(), '\0', ' ');
        LogLine(&s == &m_sides[0] ? 0 : 1, m_line);
        if (!line.m_bLineEnd) Log(m_strNoNewline);
    }
}

void CFileCompare::Drop(CSide& s, int32_t lUpTo) {
    // Chains are in reading order and the oldest lines go first, so each is its chain's head.
    while (s.Held() > 0 && s.Dropped() < lUpTo) {
        const int32_t lLine = s.Dropped() + 1;
        CLine& line = s.m_held.front();
        CChain& chain = s.m_chains[s.Bucket(line.m_nKey)];
        chain.m_lHead = line.m_lNext;
        if (chain.m_lTail == lLine) chain.m_lTail = 0;
        m_nStoreBytes -= RECORD_BYTES + line.m_nLength;
        s.m_held.pop_front();
    }
}

namespace {

// A line number of a change line at p, advancing p; false when there is none or it does not fit.
bool ReadNumber(std::string_view line, std::size_t& p, int32_t& lValue) {
    std::size_t q = p;
    int64_t v = 0;
    while (q < line.size() && line[q] >= '0' && line[q] <= '9' && q - p < 11) v = v * 10 + (line[q++] - '0');
    if (q == p || v > INT32_MAX || (q < line.size() && line[q] >= '0' && line[q] <= '9')) return false;
    p = q;
    lValue = static_cast<int32_t>(v);
    return true;
}

// "n" or "n,m" at p into the block's side f; an empty side names the line it follows.
bool ReadRange(std::string_view line, std::size_t& p, bool bEmpty, CCompareHunk& hunk, int f) {
    int32_t l1 = 0, l2 = 0;
    if (!ReadNumber(line, p, l1)) return false;
    l2 = l1;
    if (p < line.size() && line[p] == ',') {
        ++p;
        if (bEmpty || !ReadNumber(line, p, l2) || l2 <= l1) return false;
    }
    if (bEmpty) {
        if (l1 == INT32_MAX) return false;
        hunk.m_lFirst[f] = l1 + 1, hunk.m_lLast[f] = l1;
    } else {
        if (l1 < 1) return false;
        hunk.m_lFirst[f] = l1, hunk.m_lLast[f] = l2;
    }
    return true;
}

} // namespace

bool ParseCompareHunk(std::string_view line, CCompareHunk& hunk) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::size_t p = 0, q = line.find_first_of("acd");
    if (q == std::string_view::npos) return false;
    const char op = line[q];
    CCompareHunk h;
    if (!ReadRange(line.substr(0, q), p, op == 'a', h, 0) || p != q) return false;
    p = q + 1;
    if (!ReadRange(line, p, op == 'd', h, 1) || p != line.size()) return false;
    hunk = h;
    return true;
}

std::vector<int32_t> ListingHunkLines(std::string_view text) {
    std::vector<int32_t> lines;
    int32_t lLine = 0;
    CCompareHunk hunk;
    for (std::size_t p = 0; p < text.size(); ++lLine) {
        std::size_t e = text.find('\n', p);
        if (e == std::string_view::npos) e = text.size();
        // Listed lines start with '<', '>', '-' or '\\': only a digit can start a change line.
        if (text[p] >= '0' && text[p] <= '9' && ParseCompareHunk(text.substr(p, e - p), hunk)) lines.push_back(lLine);
        p = e + 1;
    }
    return lines;
}
