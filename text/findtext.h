// Find and replace over an edit text: the shared search state, the search with its restart
// question, the replacement template and Replace All as one change. Portable.
#pragma once

#include "text/edittext.h"
#include "text/regex.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CHost;

// Positions are offsets into the whole edit text, whose lines end with CR LF. A selection is
// taken in order whichever end the caret is at. Every function may throw std::bad_alloc; the
// overloads taking a CHost catch it, give the memory alert and answer FIND_CANCELLED.

// Everything the user last asked for; one for the whole program, so Find Next in any window
// goes on with the same pattern.
struct CSearchState {
    std::string m_strFind;    // the pattern as typed or picked up from a selection
    std::string m_strReplace; // the replacement template
    bool m_bForward = true;
    bool m_bMatchCase = true;
    bool m_bWholeWord = false;        // compiled as \< pattern \>
    bool m_bNeedsCompile = true;      // set on every change of the find text or an option
    bool m_bScopeIsSelection = false; // Replace All works inside the selection only
    int m_nDialogX = -1;              // right edge and top of the dialog, screen coordinates;
    int m_nDialogY = -1;              // -1 until it was first placed
    // Global Search's check boxes as they were last used, for its dialog's next opening.
    bool m_bGrepMatchCase = true;
    bool m_bGrepWholeWord = false;
    bool m_bGrepListLines = true;
    bool m_bGrepSubdirectories = false;
    PatternBuffer m_pattern{40};
    MatchRegisters m_registers{}; // the last match, in the text it was found in
};

// The string a CompilePattern result is shown with (127, 143-146); 0 for REGEX_OK.
unsigned PatternErrorId(int nCode);

// Compiles the find text when it needs it, folding case unless match case is set. Answers 0 when
// the pattern is ready, else the string id of the error; the pattern then stays marked for
// compiling, so the next attempt reports the error again.
unsigned CompileSearchState(CSearchState& state);
// The same; an error is shown in a message box with the exclamation icon. True when ready.
bool CompileSearchState(CSearchState& state, CHost& host);

enum FindOutcome {
    FIND_FOUND, // a match; for Replace All at least one replacement
    FIND_NOT_FOUND,
    FIND_CANCELLED,   // the restart question was refused (or memory ran out, see above)
    FIND_GAVE_UP,     // a match attempt gave up (too complex for this text); not "not found"
    FIND_BAD_PATTERN, // the find text does not compile; nErrorId says why
};

struct CFindResult {
    FindOutcome nOutcome = FIND_NOT_FOUND;
    std::int32_t nStart = 0; // FIND_FOUND: the match, to be selected; also in the state's registers
    std::int32_t nEnd = 0;
    unsigned nErrorId = 0; // FIND_BAD_PATTERN: the compile error's string
};

// Asked after a pass that found nothing when another pass is left, with IDS_RESTART_FROM_START
// (forward) or IDS_RESTART_FROM_END; true goes on from the text boundary.
using CRestartQuestion = std::function<bool(unsigned nId)>;

// The search of the find text from start over range (the sign gives the direction, the state's
// flag which questions apply); start -1 takes both from the selection in the state's direction.
// Interactive searches make a second pass from the text boundary after asking; an interactive
// forward search first steps over what the previous match may have left at the start (the line
// start after a ^ match, else a line break), but never skips position 0. Compiles first. A
// match also lands in the state's registers.
CFindResult FindInText(CSearchState& state, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd,
                       bool bInteractive, std::int32_t nStart, std::int32_t nRange, const CRestartQuestion& askRestart);
// The same with the questions and reports through the host, under the wait cursor: the compile
// error; the restart question (OK/Cancel) with the find text; when interactive, "Cannot find"
// (IDS_CANNOT_FIND) or IDS_SEARCH_TOO_COMPLEX with the find text. The caller only selects the
// match (and records the previous position) when the outcome is FIND_FOUND.
CFindResult FindInText(CSearchState& state, CHost& host, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd,
                       bool bInteractive, std::int32_t nStart = -1, std::int32_t nRange = 0);

// The replacement for the match in registers (positions in text): & and \0 the whole match,
// \1-\9 the groups (an unset or out-of-text one writes nothing), \n CR LF, \t TAB, \p
// clipboardText, \u \l the next character in upper or lower case, \U \L until \E or \e; a
// backslash before any other character writes that character, and at the end itself.
std::string ExpandReplacement(const CSearchState& state, std::string_view text,
                              const MatchRegisters& registers, std::string_view clipboardText);
// Whether the replacement template reads the clipboard (holds \p), so the caller opens it only then.
bool ReplacementUsesClipboard(const CSearchState& state);

// Replace (Replace Next, the dialog's Replace): the selection replaced by the expansion of the
// state's registers, which is selected afterwards.
CTextChange ReplaceSelectionChange(const CSearchState& state, std::string_view text, std::int32_t nSelStart,
                                   std::int32_t nSelEnd, std::string_view clipboardText);

struct CReplaceAllResult {
    FindOutcome nOutcome = FIND_NOT_FOUND; // FIND_GAVE_UP may come after some replacements
    unsigned nErrorId = 0;                 // FIND_BAD_PATTERN: the compile error's string
    std::int32_t nCount = 0;                       // replacements; apply change only when above 0
    CTextChange change; // one replacement from the first match to the end of the last, the caret
                        // after the last replacement; one Undo restores the text
};

// Replace All over the whole text, or over the selection when the state's scope says so; a match
// there that runs past the selection's end is left alone. Each search goes on from the end of
// the text just inserted, in the text as replaced so far (so ^ and \< see the replacement before
// them), stepping over a line break there, or one character after a ^ match replaced by nothing
// or any other empty match, so it ends for every pattern.
CReplaceAllResult ReplaceAllChange(CSearchState& state, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd,
                                   std::string_view clipboardText);
// The same under the wait cursor, reporting through the host: the compile error, "Cannot find"
// when nothing was replaced, IDS_SEARCH_TOO_COMPLEX when a match attempt gave up.
CReplaceAllResult ReplaceAllChange(CSearchState& state, CHost& host, std::string_view text, std::int32_t nSelStart,
                                   std::int32_t nSelEnd, std::string_view clipboardText);

// Find Next and the dialogs pick up a selection within one line as the find text, unchanged (its
// . * [ keep their meaning). True when the find text changed; it is then marked for compiling.
bool SelectionToFindText(CSearchState& state, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd);
// 0 no selection, 1 a selection within one line, 2 one that holds a line break.
int GetSelectionKind(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd);

// For one search of UTF-8 text: the state's pattern compiled from the find text, which the dialogs give
// in the code page, in UTF-8 (folded by hand when bFold: the pattern compiler folds bytes by the code
// page, which splits UTF-8 letters), and the replacement in UTF-8; as they were again, to be compiled
// afresh, at scope exit.
class CUtf8SearchTexts {
public:
    CUtf8SearchTexts(CSearchState& state, bool bFold);
    ~CUtf8SearchTexts();
    CUtf8SearchTexts(const CUtf8SearchTexts&) = delete;
    CUtf8SearchTexts& operator=(const CUtf8SearchTexts&) = delete;

private:
    CSearchState& m_state;
    std::string m_strReplace;
};
