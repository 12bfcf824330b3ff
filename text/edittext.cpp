// Text algorithms of the editing commands.
#include "text/edittext.h"
#include "framework/ansi.h"
#include "text/editlogic.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

using Pos = std::size_t;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Word motion passes line breaks, vertical tabs and form feeds as well as blanks.
bool IsWhite(char c) {
    return IsBlank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Only a CR followed by LF is a break; a lone CR or LF is an ordinary character, as FindLineBreak
// has it.
bool IsLineBreakAt(std::string_view text, Pos p) {
    return p + 1 < text.size() && text[p] == '\r' && text[p + 1] == '\n';
}

// A position right after a CR LF starts a line; one between the CR and its LF does not.
bool IsLineStart(std::string_view text, Pos p) {
    return p == 0 || (p >= 2 && IsLineBreakAt(text, p - 2));
}

// Walks back one character at a time. The walk ends at 0 at the latest, since 0 always starts a
// line.
Pos LineStartOf(std::string_view text, Pos p) {
    while (!IsLineStart(text, p))
        --p;
    return p;
}

// The position of the line's CR, or the end of the text on the last line.
Pos LineEndOf(std::string_view text, Pos p) {
    Pos e = text.find("\r\n", p);
    return e == std::string_view::npos ? text.size() : e;
}

// Negative positions clamp to 0, and positions past the end clamp to the text's length.
Pos Clamp(std::string_view text, std::int32_t n) {
    return n < 0 ? 0 : std::min(static_cast<Pos>(n), text.size());
}

// The selection in order and inside the text.
std::pair<Pos, Pos> Ordered(std::string_view text, std::int32_t nStart, std::int32_t nEnd) {
    Pos s = Clamp(text, nStart), e = Clamp(text, nEnd);
    return s <= e ? std::pair{s, e} : std::pair{e, s};
}

CTextChange Alert() {
    CTextChange r;
    r.bAlert = true;
    return r;
}

// Positions are narrowed to the 32-bit form the change carries.
CTextChange Replace(Pos start, Pos end, std::string text, Pos selStart, Pos selEnd) {
    CTextChange r;
    r.nStart = static_cast<std::int32_t>(start);
    r.nEnd = static_cast<std::int32_t>(end);
    r.strText = std::move(text);
    r.nSelStart = static_cast<std::int32_t>(selStart);
    r.nSelEnd = static_cast<std::int32_t>(selEnd);
    return r;
}

// A character that lowercasing changes counts as upper case and is lowered; any other character is
// uppercased.
char ToggleCase(char c) {
    char lower = AnsiToLower(c);
    return lower != c ? lower : AnsiToUpper(c);
}

Pos SkipWhiteForward(std::string_view text, Pos p) {
    while (p < text.size() && IsWhite(text[p]))
        ++p;
    return p;
}

// In "ab  cd" from 6, the run "cd" is passed back to 3, the blanks back to 1, and the answer is 2,
// the end of "ab". A punctuation character stops the walk, and the result lies just before it: "a.
// cd" from 6 gives 1.
Pos PrevWordEnd(std::string_view text, Pos p) {
    if (p == 0) return 0;
    Pos c = p - 1;
    while (c > 0 && IsWordChar(text[c]))
        --c;
    // The caret's word is the first of the text: there is no earlier word end to go to, and
    // stepping forward from here would land inside that word.
    if (c == 0 && IsWordChar(text[0])) return 0;
    while (c > 0 && IsWhite(text[c]))
        --c;
    return IsWordChar(text[c]) ? c + 1 : c;
}

// A caret inside a word goes to that word's start. From a word's start or from blanks, it steps
// back over the blanks and lands on the start of the word before. In "foo bar", 4 gives 0, and the
// text's end at 7 gives 4.
Pos WordStartBackward(std::string_view text, Pos p, Pos selEnd) {
    Pos w = WordStart(text, p);
    if (w != p && w != selEnd) return w;
    Pos q = p > 0 ? p - 1 : 0;
    while (q > 0 && IsWhite(text[q]))
        --q;
    return WordStart(text, q);
}

// On a word character, the result is the end of that word. Otherwise blanks and line breaks are
// skipped first, so in "foo  bar" from 3 the result is 8.
Pos WordEndForward(std::string_view text, Pos p) {
    if (p < text.size() && IsWordChar(text[p])) return WordEnd(text, p);
    return WordEnd(text, SkipWhiteForward(text, p));
}

// In "foo bar" from 0, the word ends at 3 and the blank leads on to 4.
Pos NextWordStart(std::string_view text, Pos p) {
    return SkipWhiteForward(text, WordEnd(text, p));
}

// Returns 0 for any other character, so the result doubles as a brace test.
char BracePartner(char c) {
    switch (c) {
    case '(':
        return ')';
    case ')':
        return '(';
    case '[':
        return ']';
    case ']':
        return '[';
    case '{':
        return '}';
    case '}':
        return '{';
    default:
        return 0;
    }
}

bool IsOpeningBrace(char c) {
    return c == '(' || c == '[' || c == '{';
}

} // namespace

CTextChange ChangeCase(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd, CaseChange kind) {
    auto [s, e] = Ordered(text, nSelStart, nSelEnd);
    bool bEmpty = s == e;
    // An empty selection takes the one character after the caret, or a whole CR LF, so the pair is
    // never split.
    if (bEmpty && s < text.size()) e = IsLineBreakAt(text, s) ? s + 2 : s + 1;
    std::string converted(text.substr(s, e - s));
    for (std::size_t i = 0; i < converted.size(); ++i) {
        char& c = converted[i];
        switch (kind) {
        case CASE_UPPER:
            c = AnsiToUpper(c);
            break;
        case CASE_LOWER:
            c = AnsiToLower(c);
            break;
        case CASE_TOGGLE:
            c = ToggleCase(c);
            break;
        case CASE_CAPITALIZE:
            // Only the selection's first character is raised and every other one lowered: "hELLO
            // wORLD" becomes "Hello world".
            c = i == 0 ? AnsiToUpper(c) : AnsiToLower(c);
            break;
        }
    }
    // The caret moves past what was converted, so repeating the command walks along the text.
    if (bEmpty) return Replace(s, e, std::move(converted), e, e);
    return Replace(s, e, std::move(converted), s, e);
}

CTextChange Transpose(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd) {
    if (nSelStart != nSelEnd) return Alert();
    Pos p = Clamp(text, nSelStart);
    Pos n = text.size();
    // A caret inside a line break would split it.
    if (p > 0 && IsLineBreakAt(text, p - 1)) return Alert();

    bool bLineEnd = IsLineBreakAt(text, p);
    // Inside a line, the two characters around the caret swap and the caret stays: "ab|c" becomes
    // "ac|b". At the text's end no character follows, so that caret falls through to the line case
    // below.
    if (!bLineEnd && !IsLineStart(text, p) && p < n) {
        std::string swapped{text[p], text[p - 1]};
        return Replace(p - 1, p + 1, std::move(swapped), p, p);
    }
    // With the caret before a line break, the next line is the one moved up. If that line would be
    // the empty end of the text, the command alerts.
    if (bLineEnd) {
        p += 2; // the line below moves up over the caret's line
        if (p >= n) return Alert();
    }
    // The empty end of the text after the last line break is no line to move.
    if (p == 0 || p >= n || !IsLineStart(text, p)) return Alert();
    // p - 2 is the CR ending the line above, so the walk back starts on that line.
    Pos aboveStart = LineStartOf(text, p - 2);
    Pos lineEnd = LineEndOf(text, p);
    std::string_view above = text.substr(aboveStart, p - 2 - aboveStart);
    std::string_view line = text.substr(p, lineEnd - p);
    // Rebuilt rather than cut and pasted, so a last line without a line break gets one and the
    // line it passes gives up its own.
    std::string swapped;
    swapped.reserve(line.size() + 2 + above.size());
    swapped.append(line).append("\r\n").append(above);
    // The caret ends at the start of the line that moved down: "ab\r\ncd" with the caret at 4
    // becomes "cd\r\nab" with the caret at 4.
    Pos caret = aboveStart + line.size() + 2;
    return Replace(aboveStart, lineEnd, std::move(swapped), caret, caret);
}

CTextChange JoinLines(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd) {
    auto [s, e] = Ordered(text, nSelStart, nSelEnd);
    Pos first = LineStartOf(text, s);
    // A selection ending at the very start of a line still takes that line in.
    Pos last = LineStartOf(text, e);
    if (last == first) {
        Pos eol = LineEndOf(text, first);
        if (eol == text.size()) return Alert();
        last = eol + 2;
    }
    // The block ends before its last line's break, which is kept.
    Pos blockEnd = LineEndOf(text, last);

    std::string joined;
    joined.reserve(blockEnd - first);
    Pos caret = 0;
    for (Pos pos = first;;) {
        Pos eol = LineEndOf(text, pos);
        std::string_view line = text.substr(pos, eol - pos);
        // Blanks on both sides of each break give way to one space: "a  \r\n  b" becomes "a b".
        if (pos != first) {
            while (!joined.empty() && IsBlank(joined.back()))
                joined.pop_back();
            while (!line.empty() && IsBlank(line.front()))
                line.remove_prefix(1);
            joined += ' ';
            // The caret goes after the first join's space. first + joined.size() is at least 1, so
            // 0 can mark that no join has been made yet.
            if (caret == 0) caret = first + joined.size();
        }
        joined.append(line);
        if (eol >= blockEnd) break;
        pos = eol + 2;
    }
    return Replace(first, blockEnd, std::move(joined), caret, caret);
}

CTextSel MoveByWord(std::string_view text, std::int32_t nSelStart, std::int32_t nSelEnd, WordMove move, bool bExtend) {
    auto [s, e] = Ordered(text, nSelStart, nSelEnd);
    Pos target = 0;
    // Backward movements work from the selection's start, forward ones from its end.
    bool bBackward = move == WORDMOVE_PREV_END || move == WORDMOVE_START;
    switch (move) {
    case WORDMOVE_PREV_END:
        target = PrevWordEnd(text, s);
        break;
    case WORDMOVE_START:
        target = WordStartBackward(text, s, e);
        break;
    case WORDMOVE_END:
        target = WordEndForward(text, e);
        break;
    case WORDMOVE_NEXT_START:
        target = NextWordStart(text, e);
        break;
    }
    CTextSel sel;
    // Extending keeps the far end: backward gives (target, e), forward gives (s, target). Without
    // bExtend, both ends are target.
    sel.nStart = static_cast<std::int32_t>(bExtend && !bBackward ? s : target);
    sel.nEnd = static_cast<std::int32_t>(bExtend && bBackward ? e : target);
    return sel;
}

CBraceMatch MatchBrace(std::string_view text, std::int32_t nSelStart, bool bSelectTo) {
    CBraceMatch r;
    Pos p = Clamp(text, nSelStart);
    Pos brace;
    // A brace right at the position wins over one just before it.
    if (p < text.size() && BracePartner(text[p]))
        brace = p;
    else if (p > 0 && BracePartner(text[p - 1]))
        brace = p - 1;
    else
        return r;

    char c = text[brace], partner = BracePartner(c);
    bool bForward = IsOpeningBrace(c);
    // Only braces of the same kind count, and level reaches 1 on the brace itself. In "(a(b))"
    // from 0, the levels go 1, 2, 1, 0, and the partner is at 5.
    std::int32_t level = 0;
    Pos i = brace;
    for (;;) {
        if (text[i] == c)
            ++level;
        else if (text[i] == partner && --level == 0)
            break;
        // Forward, the scan ends at the text's end; backward, it ends after looking at position 0.
        // Either way, no partner leaves bFound false.
        if (bForward ? ++i == text.size() : i-- == 0) return r;
    }

    r.bFound = true;
    // Forward select-to takes both braces; backward leaves both out. For "(ab)" with the caret
    // after ")", the selection runs from 1 to 3.
    if (!bSelectTo) {
        r.nSelStart = static_cast<std::int32_t>(i);
        r.nSelEnd = static_cast<std::int32_t>(i + 1);
    } else if (bForward) {
        r.nSelStart = static_cast<std::int32_t>(brace);
        r.nSelEnd = static_cast<std::int32_t>(i + 1);
    } else {
        r.nSelStart = static_cast<std::int32_t>(i + 1);
        r.nSelEnd = static_cast<std::int32_t>(brace);
    }
    return r;
}

std::int32_t GotoLineDefault(std::string_view text, std::int32_t nPrevPos) {
    Pos p = Clamp(text, nPrevPos);
    std::int32_t lLine = 1;
    for (Pos i = 1; i < p; ++i)
        if (IsLineBreakAt(text, i - 1)) ++lLine;
    return lLine;
}
