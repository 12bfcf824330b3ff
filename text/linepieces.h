// The typing rules of editlogic.h over a line read in pieces: a line can be megabytes long, and Home,
// Enter, overtype and a double-click need only its leading blanks, the bytes around the caret or the
// word under the mouse. Each rule answers as its whole-line form does. Portable.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

// The bytes [nFrom, nTo) of one line, nFrom <= nTo <= the line's length.
using CLineReader = std::function<std::string(std::size_t nFrom, std::size_t nTo)>;

class CLinePieces {
public:
    CLinePieces(CLineReader read, std::size_t nLength) : m_read(std::move(read)), m_nLength(nLength) {}
    std::size_t Length() const { return m_nLength; }
    std::string Read(std::size_t nFrom, std::size_t nTo) const { return m_read(nFrom, nTo); }
    // The end of the run of spaces and tabs that starts at nFrom, and the start of the one ending at nTo;
    // read in pieces that double, so a short run costs a short read.
    std::size_t BlanksEnd(std::size_t nFrom) const;
    std::size_t BlanksStart(std::size_t nTo) const;

private:
    CLineReader m_read;
    std::size_t m_nLength;
};

std::size_t HomeTarget(const CLinePieces& line, std::size_t nCaret);
int EnterIndent(const CLinePieces& line, std::size_t nCaret, bool bBlockIndent, int nTabSize, int nShiftWidth);
std::size_t BlanksAfter(const CLinePieces& line, std::size_t nCaret);
// The word a double-click at p selects: WordStart and WordEnd (Utf8WordStart and Utf8WordEnd in UTF-8)
// over the line with its CR.
std::pair<std::size_t, std::size_t> WordAround(const CLinePieces& line, std::size_t p, bool bUtf8);
// Where the character at p ends; p itself at the line's end.
std::size_t NextChar(const CLinePieces& line, std::size_t p, bool bUtf8);
