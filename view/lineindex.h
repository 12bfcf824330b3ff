// The line index of a line file, kept small: a 64-bit offset per block of lines and a varint length per line.
#pragma once

#include "text/textfile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Lines are appended in file order with the offset just past their terminator and the terminator's
// kind (LINEEND_DOS = CR LF, LINEEND_UNIX = LF, LINEEND_MAC = CR). A lookup decodes at most one block.
// Typical text lines (under 128 bytes) cost a little over one byte each.
class CLineIndex {
public:
    static constexpr std::uint64_t LINES_PER_BLOCK = 128;

    struct CLine {
        std::uint64_t nStart;  // offset of the first byte
        std::uint64_t nEnd;    // offset just past the terminator
        LineEndFormat nEndKind; // which terminator ends the line
    };

    void Clear();
    // Empties the index for a part of a file that begins at nOffset: its first line is taken to start there.
    void StartAt(std::uint64_t nOffset) {
        Clear();
        m_nLastEnd = nOffset;
    }
    // nEnd must lie beyond the end of the last line.
    void Append(std::uint64_t nEnd, LineEndFormat nEndKind) {
        if (m_nCount % LINES_PER_BLOCK == 0 || nEndKind != m_nBlockKind) {
            AppendSlow(nEnd, nEndKind);
            return;
        }
        PushLength(nEnd - m_nLastEnd);
        m_nLastEnd = nEnd;
        ++m_nCount;
    }
    // Replaces the end and terminator of the last line (a lone CR at the end of a growing file that
    // turns out to be the first half of CR LF).
    void AmendLast(std::uint64_t nEnd, LineEndFormat nEndKind);

    std::uint64_t Count() const { return m_nCount; }
    std::uint64_t LastEnd() const { return m_nLastEnd; } // 0 when there is no line
    CLine Line(std::uint64_t n) const;                   // n < Count()
    // Makes room for nLines more lines of under 128 bytes, so that storage grown as the lines come need
    // not be copied (an untouched reserve costs no memory yet; Trim gives back what stays unused).
    void Reserve(std::uint64_t nLines);
    void Trim();                                        // gives back the spare capacity
    std::size_t MemoryBytes() const;

    // Reads the lines from the first on, a step each: cheaper than Line for every line.
    class CCursor {
    public:
        explicit CCursor(const CLineIndex& index) : m_index(index) { Next(); }
        bool Valid() const { return m_bValid; }             // false past the last line
        std::uint64_t End() const { return m_nEnd; }         // of the line the cursor is on
        LineEndFormat EndKind() const { return m_nEndKind; }
        void Next();

    private:
        friend class CLineIndex; // AppendFrom walks it
        const CLineIndex& m_index;
        bool m_bValid = false;
        std::uint64_t m_nLine = 0;               // the line Next moves to
        std::uint64_t m_nEnd = 0;
        LineEndFormat m_nEndKind = LINEEND_DOS;
        const std::uint8_t* m_pLength = nullptr; // the next line's length in m_lengths
        const std::uint8_t* m_pAt = nullptr;     // the current line's
        unsigned m_nKind = 0;                    // the block's kind
        std::size_t m_nMixed = 0;                // the block's entry in m_mixed when mixed, else the next one's
    };
    // Appends the lines from the cursor's on that end at or before nUntil, as Append would one by one, and
    // leaves the cursor on the first line not appended. The lines are those of a later part of the same
    // file (an index begun by StartAt at or after LastEnd). nLongest and nOtherKind follow them: the
    // longest line without its terminator, the kind of the last line not ending in CR LF.
    void AppendFrom(CCursor& cursor, std::uint64_t nUntil, std::uint64_t& nLongest, LineEndFormat& nOtherKind);

private:
    struct CBlock {
        std::uint64_t m_nStart;  // offset of the block's first line
        std::uint64_t m_nPacked; // offset of its first length in m_lengths << 2 | terminator kind, 3 = mixed
    };
    struct CMixedKinds {
        std::uint64_t m_nBlock;                         // block number
        std::uint8_t m_abKinds[LINES_PER_BLOCK / 4];    // two bits a line
    };
    static constexpr unsigned KIND_MIXED = 3;

    void AppendSlow(std::uint64_t nEnd, LineEndFormat nEndKind);
    bool AppendBlocks(CCursor& cursor, std::uint64_t& nLongest, LineEndFormat& nOtherKind);
    void SetKind(std::uint64_t nLine, LineEndFormat nEndKind);
    void PushLength(std::uint64_t nLength) {
        m_nLastLengthAt = m_lengths.size();
        while (nLength >= 0x80) {
            m_lengths.push_back(static_cast<std::uint8_t>(nLength | 0x80));
            nLength >>= 7;
        }
        m_lengths.push_back(static_cast<std::uint8_t>(nLength));
    }

    std::vector<CBlock> m_blocks;
    std::vector<std::uint8_t> m_lengths;  // each line's length with its terminator, LEB128
    std::vector<CMixedKinds> m_mixed;     // blocks whose lines end in more than one way, by block number
    std::uint64_t m_nCount = 0;
    std::uint64_t m_nLastEnd = 0;
    std::size_t m_nLastLengthAt = 0;      // where the last line's length starts in m_lengths
    unsigned m_nBlockKind = KIND_MIXED;   // the last block's kind as m_nPacked holds it
};
