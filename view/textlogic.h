// The text view's rules over the bytes of a line: tab columns, smart Home, words, and the copy and
// the search of a selection over a record file. Portable.
#pragma once

#include "text/editlogic.h"
#include "text/findtext.h"
#include "view/recordfile.h"
#include "view/viewstate.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The screen cell of byte nChar (limited to the line) with tab stops every nTab cells. In UTF-8 a
// character is one cell whatever its bytes, and a byte inside one stands on its cell.
std::int32_t DisplayColumn(std::string_view line, std::int32_t nChar, int nTab, bool bUtf8 = false);
// The byte a target cell falls on: a cell inside a tab's spaces goes to the byte after the tab, a
// cell beyond the line to its end. nChar and nDisp are the byte and the cell it starts at.
void DisplayToChar(std::string_view line, std::int32_t nTarget, int nTab, std::int32_t& nChar,
                   std::int32_t& nDisp, bool bUtf8 = false);
// The byte one character on (nDir 1) or back (-1) from nChar: a byte in ANSI, a whole character in
// UTF-8. From the line's end (or past it) the step is one, which the caret takes as a line change.
std::int32_t StepChar(std::string_view line, std::int32_t nChar, int nDir, bool bUtf8);
// The cells of a UTF-8 line from cell 0, at most nCells: tabs expanded to spaces, each character as
// UTF-16 for the system's wide calls (an ill-formed byte as the replacement mark). cellStarts gets the
// index in the result where each cell starts, and one more entry for the end.
std::u16string Utf16Cells(std::string_view line, std::int32_t nCells, int nTab, std::vector<std::size_t>& cellStarts);

// Where Home goes from nCaret: the first byte after the leading blanks, or the line start when the
// caret stands there already or the line has none.
std::int32_t SmartHomeColumn(std::string_view line, std::int32_t nCaret);


// The selection from start to end (in order) as clipboard text: raw bytes, lines joined with CR LF
// whatever the file's terminators. False, with nothing built, when it would pass nLimit bytes
// (prefix included); throws CFileException when a read fails.
bool SelectionText(CRecordFile& file, const CViewPos& start, const CViewPos& end, std::string_view prefix,
                   std::uint64_t nLimit, std::string& strText);

struct CViewMatch {
    FindOutcome nOutcome = FIND_NOT_FOUND;
    std::int64_t nLine = 0; // the match, for FIND_FOUND; in a hex view nStart and nEnd are addresses
    std::int64_t nStart = 0;
    std::int64_t nEnd = 0;
};

// The search of the compiled pattern of state line by line from the selection (in order), in the
// state's direction. An interactive search starts a second pass from the file's boundary when the
// first found nothing and askRestart agrees; it steps over the line start after a ^ match. Lines
// are searched up to nLineLimit bytes, each followed by a CR, which the pattern sees as the line
// end. With bFoldUtf8 each line is UTF-8 folded (Utf8Fold) before the pattern sees it. Throws
// CFileException when a read fails.
CViewMatch SearchLines(CSearchState& state, CRecordFile& file, const CViewPos& selStart, const CViewPos& selEnd,
                       bool bInteractive, std::int32_t nLineLimit, const CRestartQuestion& askRestart,
                       bool bFoldUtf8 = false);
