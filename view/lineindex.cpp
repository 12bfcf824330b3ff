// The compact line index: blocks of 128 lines, each a 64-bit start and varint line lengths.
#include "view/lineindex.h"

#include <algorithm>

namespace {

std::uint64_t DecodeLength(const std::uint8_t*& p) {
    std::uint64_t n = *p++;
    if (n < 0x80) return n;
    n &= 0x7F;
    for (unsigned shift = 7;; shift += 7) {
        std::uint64_t b = *p++;
        n |= (b & 0x7F) << shift;
        if (b < 0x80) return n;
    }
}

} // namespace

void CLineIndex::Clear() {
    m_blocks.clear();
    m_lengths.clear();
    m_mixed.clear();
    m_nCount = 0;
    m_nLastEnd = 0;
    m_nLastLengthAt = 0;
    m_nBlockKind = KIND_MIXED;
}

void CLineIndex::AppendSlow(std::uint64_t nEnd, LineEndFormat nEndKind) {
    if (m_nCount % LINES_PER_BLOCK == 0) {
        m_blocks.push_back({m_nLastEnd, static_cast<std::uint64_t>(m_lengths.size()) << 2 | nEndKind});
        m_nBlockKind = nEndKind;
    } else {
        SetKind(m_nCount, nEndKind);
    }
    PushLength(nEnd - m_nLastEnd);
    m_nLastEnd = nEnd;
    ++m_nCount;
}

// The block of nLine exists; a uniform block turns mixed when a line ends another way.
void CLineIndex::SetKind(std::uint64_t nLine, LineEndFormat nEndKind) {
    std::uint64_t nBlock = nLine / LINES_PER_BLOCK;
    CBlock& block = m_blocks[nBlock];
    unsigned nKind = block.m_nPacked & 3;
    if (nKind != KIND_MIXED) {
        if (nKind == static_cast<unsigned>(nEndKind)) return;
        CMixedKinds mixed{nBlock, {}};
        for (std::uint64_t i = 0; i < LINES_PER_BLOCK; ++i)
            mixed.m_abKinds[i / 4] |= static_cast<std::uint8_t>(nKind << (i % 4 * 2));
        m_mixed.push_back(mixed);
        block.m_nPacked |= KIND_MIXED;
        if (nBlock + 1 == m_blocks.size()) m_nBlockKind = KIND_MIXED;
    }
    CMixedKinds& mixed = m_mixed.back(); // only the last block changes
    unsigned i = nLine % LINES_PER_BLOCK;
    mixed.m_abKinds[i / 4] = static_cast<std::uint8_t>((mixed.m_abKinds[i / 4] & ~(3u << (i % 4 * 2))) |
                                                       static_cast<unsigned>(nEndKind) << (i % 4 * 2));
}

void CLineIndex::AmendLast(std::uint64_t nEnd, LineEndFormat nEndKind) {
    const std::uint8_t* p = m_lengths.data() + m_nLastLengthAt;
    std::uint64_t nStart = m_nLastEnd - DecodeLength(p);
    m_lengths.resize(m_nLastLengthAt);
    std::uint64_t nLine = m_nCount - 1;
    if (nLine % LINES_PER_BLOCK == 0) {
        m_blocks.back().m_nPacked = static_cast<std::uint64_t>(m_lengths.size()) << 2 | nEndKind;
        m_nBlockKind = nEndKind;
    } else {
        SetKind(nLine, nEndKind);
    }
    PushLength(nEnd - nStart);
    m_nLastEnd = nEnd;
}

CLineIndex::CLine CLineIndex::Line(std::uint64_t n) const {
    const CBlock& block = m_blocks[n / LINES_PER_BLOCK];
    const std::uint8_t* p = m_lengths.data() + (block.m_nPacked >> 2);
    std::uint64_t nStart = block.m_nStart;
    for (std::uint64_t i = n % LINES_PER_BLOCK; i > 0; --i) nStart += DecodeLength(p);
    CLine line{nStart, nStart + DecodeLength(p), static_cast<LineEndFormat>(block.m_nPacked & 3)};
    if ((block.m_nPacked & 3) == KIND_MIXED) {
        std::uint64_t nBlock = n / LINES_PER_BLOCK;
        auto it = std::lower_bound(m_mixed.begin(), m_mixed.end(), nBlock,
                                   [](const CMixedKinds& m, std::uint64_t b) { return m.m_nBlock < b; });
        unsigned i = n % LINES_PER_BLOCK;
        line.nEndKind = static_cast<LineEndFormat>(it->m_abKinds[i / 4] >> (i % 4 * 2) & 3);
    }
    return line;
}

void CLineIndex::CCursor::Next() {
    m_bValid = m_nLine < m_index.m_nCount;
    if (!m_bValid) return;
    unsigned i = m_nLine % LINES_PER_BLOCK;
    if (i == 0) {
        const CBlock& block = m_index.m_blocks[m_nLine / LINES_PER_BLOCK];
        if (m_nKind == KIND_MIXED) ++m_nMixed; // the mixed blocks are listed in order
        m_nEnd = block.m_nStart;
        m_pLength = m_index.m_lengths.data() + (block.m_nPacked >> 2);
        m_nKind = block.m_nPacked & 3;
    }
    m_pAt = m_pLength;
    m_nEnd += DecodeLength(m_pLength);
    unsigned nKind = m_nKind == KIND_MIXED ? m_index.m_mixed[m_nMixed].m_abKinds[i / 4] >> (i % 4 * 2) & 3 : m_nKind;
    m_nEndKind = static_cast<LineEndFormat>(nKind);
    ++m_nLine;
}

namespace {
// Grows by doubling at least, so that many small reserves stay cheap.
template <class V> void Grow(V& v, std::size_t nMore) {
    if (v.capacity() - v.size() < nMore) v.reserve(std::max(v.size() + nMore, 2 * v.capacity()));
}
} // namespace

void CLineIndex::Reserve(std::uint64_t nLines) {
    Grow(m_lengths, static_cast<std::size_t>(nLines));
    Grow(m_blocks, static_cast<std::size_t>(nLines / LINES_PER_BLOCK + 1));
}

void CLineIndex::AppendFrom(CCursor& cursor, std::uint64_t nUntil, std::uint64_t& nLongest, LineEndFormat& nOtherKind) {
    Grow(m_lengths, cursor.m_index.m_lengths.size()); // once for all of them
    Grow(m_blocks, cursor.m_index.m_blocks.size() + 1);
    while (cursor.m_bValid && cursor.m_nEnd <= nUntil) {
        // The other index's first line starts where it was begun, not where this one ends: its length is
        // never copied.
        if (nUntil == UINT64_MAX && m_nCount % LINES_PER_BLOCK == 0 && cursor.m_nLine > 1 &&
            AppendBlocks(cursor, nLongest, nOtherKind))
            continue;
        LineEndFormat nEndKind = cursor.m_nEndKind;
        std::uint64_t nLength = cursor.m_nEnd - m_nLastEnd - (nEndKind == LINEEND_DOS ? 2 : 1);
        if (nLength > nLongest) nLongest = nLength;
        if (nEndKind != LINEEND_DOS) nOtherKind = nEndKind;
        Append(cursor.m_nEnd, nEndKind);
        cursor.Next();
    }
}

// Whole blocks of lines that all end one way go in as their lengths' bytes, copied; the lines need not
// be decoded one by one into Append. False when the next block's lines do not all end alike.
bool CLineIndex::AppendBlocks(CCursor& cursor, std::uint64_t& nLongest, LineEndFormat& nOtherKind) {
    const CLineIndex& other = cursor.m_index;
    std::uint64_t nLine = cursor.m_nLine - 1; // the line the cursor is on
    const std::uint8_t* p = cursor.m_pAt;
    bool bAny = false;
    while (other.m_nCount - nLine >= LINES_PER_BLOCK) {
        // The lines lie in at most two of the other index's blocks, which are uniform when they agree.
        unsigned nKind = other.m_blocks[nLine / LINES_PER_BLOCK].m_nPacked & 3;
        if (nKind == KIND_MIXED || nKind != (other.m_blocks[(nLine + LINES_PER_BLOCK - 1) / LINES_PER_BLOCK].m_nPacked & 3))
            break;
        const std::uint8_t* q = p;
        const std::uint8_t* pLast = p;
        std::uint64_t nSum = 0, nMax = 0;
        for (std::uint64_t i = 0; i < LINES_PER_BLOCK; ++i) {
            pLast = q;
            std::uint64_t n = DecodeLength(q);
            nSum += n;
            nMax = std::max(nMax, n);
        }
        m_blocks.push_back({m_nLastEnd, static_cast<std::uint64_t>(m_lengths.size()) << 2 | nKind});
        m_nLastLengthAt = m_lengths.size() + static_cast<std::size_t>(pLast - p);
        m_lengths.insert(m_lengths.end(), p, q);
        m_nLastEnd += nSum;
        m_nCount += LINES_PER_BLOCK;
        m_nBlockKind = nKind;
        std::uint64_t nTerminator = nKind == LINEEND_DOS ? 2 : 1;
        if (nMax - nTerminator > nLongest) nLongest = nMax - nTerminator;
        if (nKind != LINEEND_DOS) nOtherKind = static_cast<LineEndFormat>(nKind);
        p = q;
        nLine += LINES_PER_BLOCK;
        bAny = true;
    }
    if (!bAny) return false;
    // The cursor goes on from the first line left; the blocks passed were uniform, so its place among
    // the mixed ones holds.
    cursor.m_nLine = nLine;
    cursor.m_pLength = p;
    cursor.m_nEnd = m_nLastEnd;
    if (nLine % LINES_PER_BLOCK != 0) cursor.m_nKind = other.m_blocks[nLine / LINES_PER_BLOCK].m_nPacked & 3;
    cursor.Next();
    return true;
}

void CLineIndex::Trim() {
    m_blocks.shrink_to_fit();
    m_lengths.shrink_to_fit();
    m_mixed.shrink_to_fit();
}

std::size_t CLineIndex::MemoryBytes() const {
    return m_blocks.capacity() * sizeof(CBlock) + m_lengths.capacity() + m_mixed.capacity() * sizeof(CMixedKinds);
}
