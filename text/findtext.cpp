// Find and replace over an edit text: compiling the shared state, searching, expanding the
// replacement, Replace All as one change.
#include "text/findtext.h"

#include "core/host.h"
#include "framework/ansi.h"
#include "resources/resource.h"
#include "text/utf8text.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <optional>

namespace {

struct CSpan {
    std::int32_t nStart;
    std::int32_t nEnd;
};

// The selection in order and inside the text.
CSpan Ordered(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd) {
    const std::int32_t nLength = static_cast<std::int32_t>(text.size());
    const std::int32_t s = std::clamp(std::min(nSelStart, nSelEnd), std::int32_t{0}, nLength);
    const std::int32_t e = std::clamp(std::max(nSelStart, nSelEnd), std::int32_t{0}, nLength);
    return {s, e};
}

int32_t Size(std::string_view text) {
    return static_cast<int32_t>(text.size());
}

// The _ONE modes touch only the next character written; the others last until \E or \e.
enum CaseMode { CASEMODE_NONE, CASEMODE_UPPER_ONE, CASEMODE_LOWER_ONE, CASEMODE_UPPER, CASEMODE_LOWER };

// Writes the expansion, applying the case mode to every character whatever element writes it.
class CExpansion {
public:
    explicit CExpansion(std::size_t nReserve) { m_strOut.reserve(nReserve); }
    void Put(char c) {
        switch (m_nMode) {
        case CASEMODE_UPPER_ONE:
            c = AnsiToUpper(c);
            m_nMode = CASEMODE_NONE;
            break;
        case CASEMODE_LOWER_ONE:
            c = AnsiToLower(c);
            m_nMode = CASEMODE_NONE;
            break;
        case CASEMODE_UPPER:
            c = AnsiToUpper(c);
            break;
        case CASEMODE_LOWER:
            c = AnsiToLower(c);
            break;
        case CASEMODE_NONE:
            break;
        }
        m_strOut += c;
    }
    // Inserted texts pass through the mode too, so "\U\p" uppercases the clipboard text.
    void Put(std::string_view s) {
        for (char c : s)
            Put(c);
    }
    void SetMode(CaseMode nMode) { m_nMode = nMode; }
    std::string Take() { return std::move(m_strOut); }

private:
    std::string m_strOut;
    CaseMode m_nMode = CASEMODE_NONE;
};

// A register's text; registers of an earlier search may no longer fit the text.
std::string_view RegisterText(std::string_view text, const MatchRegisters& registers, int n) {
    const std::int32_t s = registers.start[n], e = registers.end[n];
    if (s < 0 || e < s || s > static_cast<std::int32_t>(text.size())) return {};
    return text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
}

} // namespace

// Any code not listed here is reported as an invalid pattern.
unsigned PatternErrorId(int nCode) {
    switch (nCode) {
    case REGEX_OK:
        return 0;
    case REGEX_ERR_MEMORY:
        return IDS_OUT_OF_MEMORY;
    case REGEX_ERR_TOO_COMPLEX:
        return IDS_REGEX_TOO_COMPLEX;
    case REGEX_ERR_UNMATCHED_OPEN:
        return IDS_REGEX_UNMATCHED_OPEN;
    case REGEX_ERR_UNMATCHED_CLOSE:
        return IDS_REGEX_UNMATCHED_CLOSE;
    default:
        return IDS_REGEX_INVALID;
    }
}

// Compiles only when flagged, so repeated searches reuse the pattern. Whole Word wraps the pattern
// in \< and \>, so "cat" becomes "\<cat\>". Case folding is set on the pattern before compiling.
unsigned CompileSearchState(CSearchState& state) {
    if (!state.m_bNeedsCompile) return 0;
    state.m_pattern.m_bFoldCase = !state.m_bMatchCase;
    const std::string strPattern = state.m_bWholeWord ? "\\<" + state.m_strFind + "\\>" : state.m_strFind;
    const int nCode = CompilePattern(strPattern.c_str(), Size(strPattern), state.m_pattern);
    if (nCode != REGEX_OK) {
        // A failed pattern stays flagged, so every later search compiles it again and reports the
        // error again.
        state.m_bNeedsCompile = true;
        return PatternErrorId(nCode);
    }
    // The first-character map is built only once the pattern has compiled.
    BuildFirstCharMap(state.m_pattern);
    state.m_bNeedsCompile = false;
    return 0;
}

// Reports either out of memory or the pattern's error itself. Returns true only when the pattern
// is ready.
bool CompileSearchState(CSearchState& state, CHost& host) {
    unsigned nError;
    try {
        nError = CompileSearchState(state);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        return false;
    }
    if (nError) host.Ask(ASK_OK | ASK_ICONEXCLAMATION, nError);
    return nError == 0;
}

CFindResult FindInText(CSearchState& state, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd,
                       bool bInteractive, std::int32_t nStart, std::int32_t nRange, const CRestartQuestion& askRestart) {
    CFindResult result;
    if (unsigned nError = CompileSearchState(state)) {
        result.nOutcome = FIND_BAD_PATTERN;
        result.nErrorId = nError;
        return result;
    }
    const std::int32_t nLength = static_cast<std::int32_t>(text.size());
    const bool bForward = state.m_bForward;
    // With the selection [5, 8) in a 20-character text, the search runs forward from 8 over 12
    // characters, or backward from 4 over -4. Either way the selected match itself is not found
    // again.
    if (nStart == -1) {
        const CSpan sel = Ordered(text, nSelStart, nSelEnd);
        if (bForward) {
            nStart = sel.nEnd;
            nRange = nLength - sel.nEnd;
        } else {
            nStart = sel.nStart > 0 ? sel.nStart - 1 : 0;
            nRange = -nStart;
        }
    }
    int nPasses = 1;
    // Interactive searches get a second, wrapped pass, unless the first pass already covers the
    // whole text: forward from 0, or backward from the last character.
    if (bInteractive) nPasses = bForward ? (nStart > 0 ? 2 : 1) : (nLength - nStart == 1 ? 1 : 2);

    // The previous match may have ended here: after an empty ^ match at a line start, or before a
    // line break. Nothing has been found before position 0, so nothing is skipped there.
    if (bInteractive && bForward && nStart > 0 && nStart <= nLength) {
        auto step = [&] {
            ++nStart;
            --nRange;
        };
        // After a match ending before "\r\n" at 10, the next search starts at 12.
        if (state.m_pattern.m_bUsesLineStart && text[nStart - 1] == '\n') {
            step();
        } else {
            if (nStart < nLength && text[nStart] == '\r') step();
            if (nStart < nLength && text[nStart] == '\n') step();
        }
        // Stepping may take the range below 0 at the text's end, so it is held at 0.
        nRange = std::max(nRange, std::int32_t{0});
    }

    for (int nPass = 1;; ++nPass) {
        MatchRegisters registers;
        const int32_t nFound =
            SearchPattern(state.m_pattern, text.data(), Size(text), static_cast<int32_t>(nStart),
                          static_cast<int32_t>(nRange), &registers);
        if (nFound >= 0) {
            // The registers are kept in the state so that Replace can expand them later.
            state.m_registers = registers;
            result.nOutcome = FIND_FOUND;
            result.nStart = registers.start[0];
            result.nEnd = registers.end[0];
            return result;
        }
        // A search the engine gave up on is not retried from the other end.
        if (nFound == REGEX_GAVE_UP) {
            result.nOutcome = FIND_GAVE_UP;
            return result;
        }
        // After the last pass, the outcome is left as the result was initialised.
        if (nPass >= nPasses) return result;
        // With no question callback, or a declined restart, the outcome is cancelled rather than
        // not found.
        if (!askRestart || !askRestart(bForward ? IDS_RESTART_FROM_START : IDS_RESTART_FROM_END)) {
            result.nOutcome = FIND_CANCELLED;
            return result;
        }
        // The wrapped pass covers the whole text in the search's direction.
        nStart = bForward ? 0 : nLength;
        nRange = bForward ? nLength : -nLength;
    }
}

CFindResult FindInText(CSearchState& state, CHost& host, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd,
                       bool bInteractive, std::int32_t nStart, std::int32_t nRange) {
    CFindResult result;
    try {
        // The wait object is dropped before each question and made anew after it, so it never
        // spans the user's answer.
        std::optional<CHostWait> wait(std::in_place, host);
        auto ask = [&](unsigned nId) {
            wait.reset();
            const bool bRestart =
                host.Ask(ASK_OKCANCEL | ASK_ICONQUESTION, nId, state.m_strFind.c_str()) == ANSWER_OK;
            wait.emplace(host);
            return bRestart;
        };
        result = FindInText(state, text, nSelStart, nSelEnd, bInteractive, nStart, nRange, ask);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        result = CFindResult();
        result.nOutcome = FIND_CANCELLED;
        return result;
    }
    const unsigned nType = ASK_OK | ASK_ICONEXCLAMATION;
    if (result.nOutcome == FIND_BAD_PATTERN) host.Ask(nType, result.nErrorId);
    // Non-interactive searches report only a bad pattern; not found and gave up are left to the
    // caller.
    if (!bInteractive) return result;
    if (result.nOutcome == FIND_NOT_FOUND) host.Ask(nType, IDS_CANNOT_FIND, state.m_strFind.c_str());
    if (result.nOutcome == FIND_GAVE_UP) host.Ask(nType, IDS_SEARCH_TOO_COMPLEX, state.m_strFind.c_str());
    return result;
}

std::string ExpandReplacement(const CSearchState& state, std::string_view text,
                              const MatchRegisters& registers, std::string_view clipboardText) {
    const std::string& strTemplate = state.m_strReplace;
    CExpansion out(strTemplate.size() + 1);
    for (std::size_t i = 0; i < strTemplate.size(); ++i) {
        const char c = strTemplate[i];
        if (c == '&') {
            out.Put(RegisterText(text, registers, 0));
            continue;
        }
        if (c != '\\') {
            out.Put(c);
            continue;
        }
        // A lone backslash at the template's end is written as it is.
        if (++i == strTemplate.size()) {
            out.Put('\\');
            break;
        }
        const char e = strTemplate[i];
        switch (e) {
        case 'n':
            out.Put("\r\n");
            break;
        case 't':
            out.Put('\t');
            break;
        case 'p':
            out.Put(clipboardText);
            break;
        case 'u':
            out.SetMode(CASEMODE_UPPER_ONE);
            break;
        case 'l':
            out.SetMode(CASEMODE_LOWER_ONE);
            break;
        case 'U':
            out.SetMode(CASEMODE_UPPER);
            break;
        case 'L':
            out.SetMode(CASEMODE_LOWER);
            break;
        case 'E':
        case 'e':
            out.SetMode(CASEMODE_NONE);
            break;
        default:
            if (e >= '0' && e <= '9')
                out.Put(RegisterText(text, registers, e - '0'));
            else
                out.Put(e);
        }
    }
    return out.Take();
}

// The character after each backslash is skipped, so "\\p" (an escaped backslash, then p) is not a
// clipboard use, while "\p" is.
bool ReplacementUsesClipboard(const CSearchState& state) {
    const std::string& s = state.m_strReplace;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '\\') continue;
        if (s[++i] == 'p') return true;
    }
    return false;
}

// Uses the registers of the last find, which RegisterText checks against the current text. The
// inserted text ends up selected: replacing [3, 6) with "abcd" selects [3, 7).
CTextChange ReplaceSelectionChange(const CSearchState& state, std::string_view text, std::int32_t nSelStart,
                                   std::int32_t nSelEnd, std::string_view clipboardText) {
    const CSpan sel = Ordered(text, nSelStart, nSelEnd);
    CTextChange change;
    change.nStart = sel.nStart;
    change.nEnd = sel.nEnd;
    change.strText = ExpandReplacement(state, text, state.m_registers, clipboardText);
    change.nSelStart = sel.nStart;
    change.nSelEnd = sel.nStart + static_cast<std::int32_t>(change.strText.size());
    return change;
}

CReplaceAllResult ReplaceAllChange(CSearchState& state, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd,
                                   std::string_view clipboardText) {
    CReplaceAllResult result;
    const CSpan sel = Ordered(text, nSelStart, nSelEnd);
    // Until something is replaced, the change is empty at the selection start and keeps the
    // selection, so a failed or fruitless run changes nothing.
    result.change.nStart = result.change.nEnd = sel.nStart;
    result.change.nSelStart = sel.nStart;
    result.change.nSelEnd = sel.nEnd;
    if (unsigned nError = CompileSearchState(state)) {
        result.nOutcome = FIND_BAD_PATTERN;
        result.nErrorId = nError;
        return result;
    }
    const std::int32_t nLength = static_cast<std::int32_t>(text.size());
    // Every match taken must end by nRangeEnd; with the selection as scope, the search starts at
    // its start.
    const std::int32_t nRangeEnd = state.m_bScopeIsSelection ? sel.nEnd : nLength;

    // Positions below are in the original text. Every search sees the text as replaced so far,
    // but only its last character before the search start differs from the original: work holds
    // the original after one slot for that character, which starts as a LF (the text start reads
    // the same to ^, \< and \>).
    std::string work;
    work.reserve(text.size() + 1);
    work += '\n';
    work += text;
    const int32_t nWorkSize = static_cast<int32_t>(work.size());
    std::string out;  // the replaced text from the first match on...
    std::int32_t nFirst = -1; // ...which starts there in the original
    std::int32_t nCopied = 0; // and covers the original up to here
    std::int32_t nPos = state.m_bScopeIsSelection ? sel.nStart : 0;
    PatternBuffer& pattern = state.m_pattern;
    while (nRangeEnd - nPos > 0) {
        MatchRegisters registers;
        // Work positions are one past the original's, hence nPos + 1 here and the - 1 on the
        // registers below.
        const int32_t nFound = SearchPattern(pattern, work.data(), nWorkSize, static_cast<int32_t>(nPos + 1),
                                             static_cast<int32_t>(nRangeEnd - nPos), &registers);
        if (nFound == REGEX_GAVE_UP) {
            result.nOutcome = FIND_GAVE_UP;
            break;
        }
        if (nFound < 0) break;
        const std::int32_t nMatch = registers.start[0] - 1;
        const std::int32_t nMatchEnd = registers.end[0] - 1;
        if (nMatchEnd > nRangeEnd) { // the text after the selection stays as it is
            // The search resumes one past the skipped match's start, so an overlapping match that
            // ends in range can still be found.
            nPos = nMatch + 1;
            continue;
        }
        // The registers are still in work positions, as is the text they are read from.
        std::string strNew = ExpandReplacement(state, work, registers, clipboardText);
        // Text before the first match stays out of the change.
        if (nFirst < 0) nFirst = nCopied = nMatch;
        out.append(
            text.substr(static_cast<std::size_t>(nCopied), static_cast<std::size_t>(nMatch - nCopied)));
        // The registers as they are in the text replaced so far.
        const std::int32_t nShift = nFirst + static_cast<std::int32_t>(out.size()) - nMatch - 1;
        for (int i = 0; i < REGEX_REGISTERS; ++i) {
            if (registers.start[i] < 0) continue;
            registers.start[i] += nShift;
            registers.end[i] += nShift;
        }
        // When the run ends, the state holds the last match's registers.
        state.m_registers = registers;
        out += strNew;
        nCopied = nMatchEnd;
        ++result.nCount;

        // The search goes on after the inserted text; the character before it is what the
        // replacement (or, for an empty one, the text before the match) left there.
        nPos = nMatchEnd;
        // Work index nPos holds original character nPos - 1, the one before the next search.
        // Replacing "a" with " " in "ab" puts a space there, so \<b then matches at 1, as it would
        // in " b". work[nMatch] is the original character before the match, or the leading LF at
        // the text's start.
        work[static_cast<std::size_t>(nPos)] =
            !out.empty() ? out.back() : work[static_cast<std::size_t>(nMatch)];
        // An empty replacement of a ^ pattern steps one on, so the line start just matched is not
        // matched again. Otherwise a CR LF right after the match is passed over, as the
        // interactive search does.
        if (pattern.m_bUsesLineStart && strNew.empty()) {
            ++nPos;
        } else {
            if (nPos < nLength && text[nPos] == '\r') ++nPos;
            if (nPos < nLength && text[nPos] == '\n') ++nPos;
        }
        // For example, an empty match at 3 with nothing to skip would leave nPos at 3; it moves to
        // 4.
        if (nPos == nMatch) ++nPos; // an empty match is not found again at the same place
    }
    // With nothing replaced, the outcome stays as initialised, or FIND_GAVE_UP.
    if (result.nCount == 0) return result;
    // A search that gave up partway still hands back the replacements made before it.
    if (result.nOutcome != FIND_GAVE_UP) result.nOutcome = FIND_FOUND;
    // The change runs from the first match to the end of the last, with the caret after the
    // replaced text.
    result.change.nStart = nFirst;
    result.change.nEnd = nCopied;
    result.change.strText = std::move(out);
    result.change.nSelStart = result.change.nSelEnd =
        nFirst + static_cast<std::int32_t>(result.change.strText.size());
    return result;
}

CReplaceAllResult ReplaceAllChange(CSearchState& state, CHost& host, std::string_view text, std::int32_t nSelStart,
                                   std::int32_t nSelEnd, std::string_view clipboardText) {
    CReplaceAllResult result;
    try {
        // The wait object spans the whole Replace All, which asks no questions.
        CHostWait wait(host);
        result = ReplaceAllChange(state, text, nSelStart, nSelEnd, clipboardText);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        result = CReplaceAllResult();
        result.nOutcome = FIND_CANCELLED;
        return result;
    }
    const unsigned nType = ASK_OK | ASK_ICONEXCLAMATION;
    if (result.nOutcome == FIND_BAD_PATTERN) host.Ask(nType, result.nErrorId);
    // Unlike Find, Replace All reports not found and gave up on every call.
    if (result.nOutcome == FIND_NOT_FOUND) host.Ask(nType, IDS_CANNOT_FIND, state.m_strFind.c_str());
    if (result.nOutcome == FIND_GAVE_UP) host.Ask(nType, IDS_SEARCH_TOO_COMPLEX, state.m_strFind.c_str());
    return result;
}

bool SelectionToFindText(CSearchState& state, std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd) {
    const CSpan sel = Ordered(text, nSelStart, nSelEnd);
    const std::string_view selected =
        text.substr(static_cast<std::size_t>(sel.nStart), static_cast<std::size_t>(sel.nEnd - sel.nStart));
    // The find text is replaced only by a non-empty selection that stays within one line and
    // differs from it. The result tells whether it was replaced.
    if (selected.empty() || selected.find('\n') != std::string_view::npos || selected == state.m_strFind)
        return false;
    state.m_strFind = selected;
    state.m_bNeedsCompile = true;
    return true;
}

// Returns 0 for an empty selection, 1 for one inside a line and 2 for one that crosses a LF; a
// lone CR keeps it at 1.
int GetSelectionKind(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd) {
    const CSpan sel = Ordered(text, nSelStart, nSelEnd);
    if (sel.nStart == sel.nEnd) return 0;
    return text.substr(static_cast<std::size_t>(sel.nStart), static_cast<std::size_t>(sel.nEnd - sel.nStart))
                       .find('\n') != std::string_view::npos
               ? 2
               : 1;
}

// While this object lives, the state searches in UTF-8. The constructor compiles the converted
// find text and swaps in a converted replacement, keeping the dialog's own replacement aside in
// m_strReplace. The destructor puts that replacement back and flags a recompile.
CUtf8SearchTexts::CUtf8SearchTexts(CSearchState& state, bool bFold) : m_state(state), m_strReplace(state.m_strReplace) {
    // The find text itself stays the dialogs', which the questions and reports show; only the compiled
    // pattern is UTF-8.
    std::string find = Utf8FromAnsi(state.m_strFind);
    // With bFold, the folding is done in the pattern itself, so the engine's own folding is turned
    // off below.
    if (bFold) find = Utf8FoldPattern(find);
    std::string pattern = state.m_bWholeWord ? "\\<" + find + "\\>" : find;
    state.m_pattern.m_bFoldCase = !state.m_bMatchCase && !bFold;
    state.m_pattern.m_bUtf8 = true;
    // A pattern that does not compile is compiled again as typed, so its error is reported as ever.
    state.m_bNeedsCompile =
        CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), state.m_pattern) != REGEX_OK;
    // Expansion reads m_strReplace from the state, so the UTF-8 replacement is what gets inserted
    // while this object lives.
    state.m_strReplace = Utf8FromAnsi(m_strReplace);
}

// Flagging a recompile and clearing m_bUtf8 makes the next search build the pattern anew from the
// dialog's text.
CUtf8SearchTexts::~CUtf8SearchTexts() {
    m_state.m_strReplace = std::move(m_strReplace);
    m_state.m_bNeedsCompile = true;
    m_state.m_pattern.m_bUtf8 = false;
}
