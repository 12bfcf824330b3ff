// Searching a block of whole lines at once, as the multi-file search reads its files. Portable.
#pragma once

#include "text/regex.h"

#include <cstdint>
#include <vector>

// The multi-file search reads at most this many characters as one line; the rest of a longer line comes as
// the next one.
inline constexpr int32_t LINE_PIECE_LIMIT = 512;

// A line on which SearchPattern did not answer REGEX_NO_MATCH.
struct CLineMatch {
    int32_t m_nStart;  // offset of the line in the block
    int32_t m_nLength; // without its line end; never 0, empty lines are not searched
    int32_t m_nLine;   // lines before it in the block, long lines counted in pieces; -1 when not numbered
    int32_t m_nMatch;  // SearchPattern's answer on the line alone: the match's offset in it, or REGEX_GAVE_UP

    friend bool operator==(const CLineMatch&, const CLineMatch&) = default;
};

// Told after each line the pattern was tried on, so that a caller can let the program breathe while a block
// of slow lines is searched. It may throw to end the search; matches keeps what was found before.
class CLineSearchWatcher {
public:
    virtual void LineSearched() = 0;

protected:
    ~CLineSearchWatcher() = default;
};

// Gives matches exactly what calling SearchPattern(buffer, line, n, 0, n, nullptr) on each line would: the
// lines of text, in order, whose answer is a match or REGEX_GAVE_UP (which the multi-file search reads as
// no match and does not count). A line is what reading the file in text mode gives: its LF, or CR LF, is
// not part of it; a line longer than nPieceLimit characters (0: no limit) is read as pieces of that many,
// each a line of its own, and a line of a multiple of nPieceLimit leaves an empty piece behind. Empty lines
// are not searched. text holds whole lines; only the last one, at the end of the file, may lack its LF.
// Answers the lines in the block, pieces counted, when bNumberLines is set, else -1 (and m_nLine is -1);
// numbering costs a pass over the whole block. Throws std::bad_alloc when matches cannot grow. pWatcher, when
// given, hears of every line searched, after its match (if any) is in matches. With bWholeUtf8 the text
// is UTF-8 and a piece that would end inside a character ends before it, the character starting the next.
int32_t SearchLines(PatternBuffer& buffer, const char* text, int32_t size, int32_t nPieceLimit,
                    bool bNumberLines, std::vector<CLineMatch>& matches,
                    CLineSearchWatcher* pWatcher = nullptr, bool bWholeUtf8 = false);
