// What the editing commands do to the control's text, worked out from the text and selection
// alone; the window applies the result in one replacement. Portable.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// A selection as the control keeps it: the caret is at nEnd.
struct CTextSel {
    std::int32_t nStart = 0;
    std::int32_t nEnd = 0;
};

// One replacement of the control's text and the selection that follows it. An empty range with
// an empty text replaces nothing; only the selection is set.
struct CTextChange {
    bool bAlert = false; // the command cannot act here: alert and leave the text alone
    std::int32_t nStart = 0;     // the range replaced
    std::int32_t nEnd = 0;
    std::string strText; // what replaces it
    std::int32_t nSelStart = 0;  // selected afterwards
    std::int32_t nSelEnd = 0;
};

// The case changes, in the order of their commands.
enum CaseChange { CASE_UPPER = 0, CASE_LOWER = 1, CASE_TOGGLE = 2, CASE_CAPITALIZE = 3 };

// The selection converted; an empty selection converts the character after the caret (a line
// break is passed over whole) and leaves the caret after it. At the end of the text the change
// is empty and the caret stays.
CTextChange ChangeCase(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd, CaseChange kind);

// Swaps the characters around the caret, or the caret's line with the one above (caret at a line
// start) or below (caret before a line break). bAlert with a selection or where no swap fits.
CTextChange Transpose(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd);

// Joins the selected lines, or the caret's line and the next, with exactly one space where the
// blanks around each line break were. bAlert when that leaves one line. The caret goes to the
// first join.
CTextChange JoinLines(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd);

// The word movements, in the order of their commands; each has a moving and an extending key.
enum WordMove { WORDMOVE_PREV_END = 0, WORDMOVE_START = 1, WORDMOVE_END = 2, WORDMOVE_NEXT_START = 3 };

// The selection after a word movement: backward ones move the start, forward ones the end; without
// bExtend the selection becomes empty at the new position.
CTextSel MoveByWord(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd, WordMove move, bool bExtend);

struct CBraceMatch {
    bool bFound = false; // false: no brace at the caret, or no partner for it
    std::int32_t nSelStart = 0;
    std::int32_t nSelEnd = 0;
};

// The brace at the selection start, or just before it, and its partner of the same kind. Selects
// the partner alone, or with bSelectTo from the brace to just after a partner that follows it, or
// from just after a partner that precedes it up to the brace.
CBraceMatch MatchBrace(std::string_view text, std::int32_t nSelStart, bool bSelectTo);


// The 1-based line Goto Line offers: the line of the position before the last jump.
std::int32_t GotoLineDefault(std::string_view text, std::int32_t nPrevPos);
