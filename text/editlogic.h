// Text rules of the edit control that need no window: indentation, the Home key, words and the
// line shift. Texts are the control's, lines ending in CR LF. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Letters and digits of the active ANSI code page, and "_".
bool IsWordChar(char c);

// Indentation of a line in columns: a space adds 1, a tab goes to the next multiple of nTabSize.
int IndentColumns(std::string_view line, int nTabSize);
// nColumns of indentation as tabs while they fit, then spaces.
std::string BuildIndent(int nColumns, int nTabSize);

// The indentation of the line a line break at nCaret starts (Maintain Indentation on).
int EnterIndent(std::string_view line, std::size_t nCaret, bool bBlockIndent, int nTabSize, int nShiftWidth);
// Number of spaces and tabs right after nCaret.
std::size_t BlanksAfter(std::string_view line, std::size_t nCaret);
// Where Home goes from nCaret: the first non-blank, or the line start when already there.
std::size_t HomeTarget(std::string_view line, std::size_t nCaret);

std::size_t WordStart(std::string_view text, std::size_t p);
std::size_t WordEnd(std::string_view text, std::size_t p);

// The lines of a block (CR LF between them) shifted by nColumns; lines that change get their
// leading blanks rewritten. nFirstDelta is the first line's change in length, nTotalDelta all.
struct CShiftResult {
    std::string strText;
    std::int32_t nFirstDelta = 0;
    std::int32_t nTotalDelta = 0;
    bool bChanged = false;
};
CShiftResult ShiftLines(std::string_view block, int nColumns, int nTabSize);

struct CByteSpan {
    std::int32_t nStart = 0;
    std::int32_t nEnd = 0; // one past the last byte; equal to nStart for nothing
};
// A double-click: the word around the byte at nChar, or that one byte when it is no word character,
// nothing at the line's end.
CByteSpan WordSelection(std::string_view line, std::int32_t nChar);
// The word looked up in help: as a double-click, but a "#" right before it belongs to it.
CByteSpan HelpWord(std::string_view line, std::int32_t nChar);
inline constexpr std::int32_t HELP_WORD_LIMIT = 63; // a longer word is looked up by its start
