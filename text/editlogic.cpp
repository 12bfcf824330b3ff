// Text rules of the edit control.
#include "text/editlogic.h"
#include "framework/ansi.h"

#include <algorithm>

// A word character is "_" or whatever IsAnsiAlnum accepts, so words follow the active code page
// rather than plain ASCII.
bool IsWordChar(char c) {
    return c == '_' || IsAnsiAlnum(c);
}

// Only the leading run of blanks counts; the first other character stops the count. With nTabSize
// 4, " \t x" goes 1, then 4, then 5. nTabSize must not be 0, as it divides here.
int IndentColumns(std::string_view line, int nTabSize) {
    int n = 0;
    for (char c : line) {
        if (c == ' ')
            ++n;
        else if (c == '\t')
            n = (n / nTabSize + 1) * nTabSize;
        else
            break;
    }
    return n;
}

// With nTabSize 4, 10 columns give two tabs and two spaces. Zero or fewer columns give an empty
// string, so a negative count never reaches the std::string sizes.
std::string BuildIndent(int nColumns, int nTabSize) {
    if (nColumns <= 0) return {};
    return std::string(static_cast<std::size_t>(nColumns / nTabSize), '\t') +
           std::string(static_cast<std::size_t>(nColumns % nTabSize), ' ');
}

// The base is the line's own leading indentation. With bBlockIndent, a "{", "(" or ":" as the last
// non-blank before the caret adds nShiftWidth. So "if (x) {" with the caret at its end gets 4 more
// columns than its own indentation when the shift is 4.
int EnterIndent(std::string_view line, std::size_t nCaret, bool bBlockIndent, int nTabSize, int nShiftWidth) {
    int n = IndentColumns(line, nTabSize);
    if (bBlockIndent) {
        // A caret past the line is read as the line's end.
        std::size_t p = nCaret < line.size() ? nCaret : line.size();
        while (p > 0 && (line[p - 1] == ' ' || line[p - 1] == '\t')) --p;
        if (p > 0 && (line[p - 1] == '{' || line[p - 1] == '(' || line[p - 1] == ':')) n += nShiftWidth;
    }
    return n;
}

// A caret at or past the line's end gives 0.
std::size_t BlanksAfter(std::string_view line, std::size_t nCaret) {
    std::size_t p = nCaret;
    while (p < line.size() && (line[p] == ' ' || line[p] == '\t')) ++p;
    return p - nCaret;
}

// first is the first non-blank, or the line's length on an all-blank line. For "    x", a caret at
// 4 goes to 0 and any other caret goes to 4, so pressing Home again and again toggles between the
// two.
std::size_t HomeTarget(std::string_view line, std::size_t nCaret) {
    std::size_t first = 0;
    while (first < line.size() && (line[first] == ' ' || line[first] == '\t')) ++first;
    return nCaret == first ? 0 : first;
}

// Moves back only while both the character at p and the one before it are word characters. A caret
// on a blank, or at the text's end, stays put. In "foo bar", p 6 gives 4 and p 3 stays 3.
std::size_t WordStart(std::string_view text, std::size_t p) {
    while (p > 0 && p < text.size() && IsWordChar(text[p]) && IsWordChar(text[p - 1])) --p;
    return p;
}

// After a run of word characters, the result is the end of the run. Off a word, one character is
// passed over, except a NUL or a CR, so a line break is never entered: in "a+b", p 1 gives 2.
std::size_t WordEnd(std::string_view text, std::size_t p) {
    std::size_t start = p;
    while (p < text.size() && IsWordChar(text[p])) ++p;
    if (p != start) return p;
    if (p >= text.size() || text[p] == '\0' || text[p] == '\r') return p;
    return p + 1;
}

// Each line is handled on its own, the last one included even without a line break. CR LF is put
// back only between lines, so the block's own ending survives.
CShiftResult ShiftLines(std::string_view block, int nColumns, int nTabSize) {
    CShiftResult r;
    r.strText.reserve(block.size() + 64);
    std::size_t pos = 0;
    bool bFirst = true;
    for (;;) {
        std::size_t eol = block.find("\r\n", pos);
        std::string_view line = block.substr(pos, eol == std::string_view::npos ? std::string_view::npos : eol - pos);
        int nOld = IndentColumns(line, nTabSize);
        std::size_t nBlanks = 0;
        while (nBlanks < line.size() && (line[nBlanks] == ' ' || line[nBlanks] == '\t')) ++nBlanks;
        std::int32_t nDelta = 0;
        // Shifting left leaves a line with no indentation exactly as it was, with a delta of 0.
        if (nOld == 0 && nColumns < 0) {
            r.strText.append(line);
        } else {
            int nNew = nOld + nColumns;
            // Indentation is rebuilt from columns, so shifting left further than the line is
            // indented clears its blanks. With nTabSize 4, "  x" shifted by -4 becomes "x".
            std::string indent = BuildIndent(nNew < 0 ? 0 : nNew, nTabSize);
            // The delta is in bytes, not columns. Four spaces shifted by 4 with nTabSize 4 become
            // two tabs: a delta of -2, though the indentation grew.
            nDelta = static_cast<std::int32_t>(indent.size()) - static_cast<std::int32_t>(nBlanks);
            // bChanged is set only when the rewritten blanks differ. So even a shift of 0 reports
            // a change on a line whose mixed blanks get rebuilt as tabs.
            if (indent != line.substr(0, nBlanks)) r.bChanged = true;
            r.strText += indent;
            r.strText.append(line.substr(nBlanks));
        }
        if (bFirst) r.nFirstDelta = nDelta;
        bFirst = false;
        r.nTotalDelta += nDelta;
        if (eol == std::string_view::npos) break;
        r.strText += "\r\n";
        pos = eol + 2;
    }
    return r;
}

namespace {
std::int32_t Length(std::string_view line) { return static_cast<std::int32_t>(line.size()); }
} // namespace

CByteSpan WordSelection(std::string_view line, std::int32_t nChar) {
    // Negative positions, and positions at or past the line's end, select nothing.
    if (nChar < 0 || nChar >= Length(line)) return {nChar, nChar};
    if (!IsWordChar(line[static_cast<std::size_t>(nChar)])) return {nChar, nChar + 1};
    CByteSpan span{nChar, nChar};
    while (span.nStart > 0 && IsWordChar(line[static_cast<std::size_t>(span.nStart - 1)])) --span.nStart;
    while (span.nEnd < Length(line) && IsWordChar(line[static_cast<std::size_t>(span.nEnd)])) ++span.nEnd;
    return span;
}

CByteSpan HelpWord(std::string_view line, std::int32_t nChar) {
    CByteSpan span = WordSelection(line, nChar);
    // Off a word the one character is looked up; a line end gives nothing.
    if (span.nStart == span.nEnd) return span;
    // The span is not empty here, so nChar lies inside the line.
    char c = line[static_cast<std::size_t>(nChar)];
    // A CR or LF is no word character, so WordSelection gave it as a one-byte span; here it
    // becomes nothing.
    if (c == '\r' || c == '\n') return {nChar, nChar};
    if (!IsWordChar(c)) return span;
    // For "#include" clicked on the "c", the span 1..8 widens to 0..8.
    if (span.nStart > 0 && line[static_cast<std::size_t>(span.nStart - 1)] == '#') --span.nStart;
    return span;
}
