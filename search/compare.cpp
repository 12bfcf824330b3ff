// File compare: the line store, candidates and runs, and the blocks of the listing.
#include "search/compare.h"

#include <algorithm>
#include <cstring>

namespace {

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

CFileCompare::CFileCompare(CGrepOutput& out, std::string strNoNewline, std::size_t nStoreLimit)
    : m_out(out), m_strNoNewline(std::move(strNoNewline)), m_nStoreLimit(nStoreLimit) {}

CCompareResult CFileCompare::Compare(const std::string& strFirst, CByteSource& first,
                                     const std::string& strSecond, CByteSource& second) {
    m_result = {};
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
    return m_result;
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
    } catch (CFileException& e) {
        e.m_strFileName = s.m_strName;
        throw;
    }
    // A 16-bit rolling hash and an exclusive-or check over every character including the line
    // end, each as a signed byte widened to 16 bits.
    unsigned nHash = 0, nCheck = 0;
    const std::string_view text(s.m_texts.data() + nAt, s.m_texts.size() - nAt);
    for (const char c : text) {
        const unsigned v = static_cast<uint16_t>(static_cast<signed char>(c));
        nHash = (((nHash << 1) | (nHash >> 15)) + v) & 0xFFFF;
        nCheck ^= v;
    }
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

    const uint32_t nKey = LineKey(text.size(), static_cast<uint16_t>(nHash), static_cast<uint16_t>(nCheck));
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
        if (x.m_nKey != y.m_nKey || x.m_bLineEnd != y.m_bLineEnd || a.Text(x) != b.Text(y)) break;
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
            g.Text(other) == s.Text(line))
            s.m_candidates.push_back({l, 1});
        l = other.m_lNext;
    }
}

void CFileCompare::Report(int32_t nRun, int32_t L1, int32_t L2) {
    CSide& a = m_sides[0];
    CSide& b = m_sides[1];
    const int32_t x = std::max(0, L1 - nRun - a.Dropped());
    const int32_t y = std::max(0, L2 - nRun - b.Dropped());
    if (x > 0 || y > 0) {
        m_out.Pump();
        ++m_result.m_lBlocks;
        // An insertion names the line it follows, a deletion the line of the other file it would
        // follow: what the normal format means, so the listing can be applied.
        const int32_t a1 = x > 0 ? a.Dropped() + 1 : a.Dropped();
        const int32_t b1 = y > 0 ? b.Dropped() + 1 : b.Dropped();
        m_line = std::to_string(a1);
        if (x > 1) m_line += ',' + std::to_string(a1 + x - 1);
        m_line += x > 0 && y > 0 ? 'c' : x > 0 ? 'd' : 'a';
        m_line += std::to_string(b1);
        if (y > 1) m_line += ',' + std::to_string(b1 + y - 1);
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
        Log(m_line);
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
