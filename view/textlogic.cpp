// The text view's line rules, copy and search.
#include "view/textlogic.h"
#include "resources/resource.h"
#include "text/editlogic.h"
#include "text/utf8text.h"

#include <algorithm>
#include <vector>

namespace {
std::int32_t NextCell(std::int32_t nDisp, char c, int nTab) {
    return c == '\t' ? nDisp + (nTab - nDisp % nTab) : nDisp + 1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n'; }

std::int32_t Length(std::string_view line) { return static_cast<std::int32_t>(line.size()); }
} // namespace

std::int32_t DisplayColumn(std::string_view line, std::int32_t nChar, int nTab, bool bUtf8) {
    nTab = std::max(nTab, 1);
    nChar = std::clamp(nChar, 0, Length(line));
    if (bUtf8) nChar = static_cast<std::int32_t>(Utf8CharStart(line, static_cast<std::size_t>(nChar)));
    std::int32_t nDisp = 0;
    for (std::int32_t i = 0; i < nChar;) {
        nDisp = NextCell(nDisp, line[static_cast<std::size_t>(i)], nTab);
        i = bUtf8 ? static_cast<std::int32_t>(Utf8Next(line, static_cast<std::size_t>(i))) : i + 1;
    }
    return nDisp;
}

void DisplayToChar(std::string_view line, std::int32_t nTarget, int nTab, std::int32_t& nChar, std::int32_t& nDisp,
                   bool bUtf8) {
    nTab = std::max(nTab, 1);
    nChar = nDisp = 0;
    while (nDisp < nTarget && nChar < Length(line)) {
        nDisp = NextCell(nDisp, line[static_cast<std::size_t>(nChar)], nTab);
        nChar = bUtf8 ? static_cast<std::int32_t>(Utf8Next(line, static_cast<std::size_t>(nChar))) : nChar + 1;
    }
}

std::int32_t StepChar(std::string_view line, std::int32_t nChar, int nDir, bool bUtf8) {
    if (!bUtf8 || nChar > Length(line) || nChar < 0 || (nDir > 0 && nChar == Length(line)) || (nDir < 0 && nChar == 0))
        return nChar + nDir;
    auto p = static_cast<std::size_t>(nChar);
    return static_cast<std::int32_t>(nDir > 0 ? Utf8Next(line, p) : Utf8Prev(line, p));
}

std::u16string Utf16Cells(std::string_view line, std::int32_t nCells, int nTab, std::vector<std::size_t>& cellStarts) {
    nTab = std::max(nTab, 1);
    std::u16string wide;
    std::string one;
    cellStarts.clear();
    for (std::size_t p = 0; p < line.size() && static_cast<std::int32_t>(cellStarts.size()) < nCells;) {
        if (line[p] == '\t') {
            do {
                cellStarts.push_back(wide.size());
                wide.push_back(u' ');
            } while (cellStarts.size() % static_cast<std::size_t>(nTab) != 0 &&
                     static_cast<std::int32_t>(cellStarts.size()) < nCells);
            ++p;
            continue;
        }
        cellStarts.push_back(wide.size());
        one.clear();
        AppendUtf8(one, Utf8CharAt(line, p));
        wide += Utf16FromUtf8(one);
        p = Utf8Next(line, p);
    }
    cellStarts.push_back(wide.size());
    return wide;
}

std::int32_t SmartHomeColumn(std::string_view line, std::int32_t nCaret) {
    std::int32_t k = 0;
    while (k < Length(line) && IsBlank(line[static_cast<std::size_t>(k)])) ++k;
    return k == 0 || nCaret == k ? 0 : k;
}

bool SelectionText(CRecordFile& file, const CViewPos& start, const CViewPos& end, std::string_view prefix,
                   std::uint64_t nLimit, std::string& strText) {
    // Sized first, so a selection too large is refused before anything is read or allocated.
    std::uint64_t nSize = prefix.size();
    for (std::int64_t n = start.m_nLine; n <= end.m_nLine && nSize <= nLimit; ++n)
        nSize += static_cast<std::uint64_t>(file.GetRecordLength(n)) + 2;
    if (nSize > nLimit) return false;
    std::string text;
    text.reserve(static_cast<std::size_t>(nSize));
    text.append(prefix);
    // Each line is read straight into the text, up to where the copy ends on it: no buffer the size
    // of the file's longest line, which may be far longer than anything copied.
    for (std::int64_t n = start.m_nLine; n <= end.m_nLine; ++n) {
        if (n > start.m_nLine) text.append("\r\n");
        std::int32_t nLength = file.GetRecordLength(n);
        std::int32_t nTo = n == end.m_nLine ? std::clamp(end.m_nChar, 0, nLength) : nLength;
        std::int32_t nFrom = n == start.m_nLine ? std::clamp(start.m_nChar, 0, nTo) : 0;
        if (nTo <= nFrom || file.SeekRecord(n) != n) continue;
        std::size_t nAt = text.size();
        text.resize(nAt + static_cast<std::size_t>(nTo));
        std::int32_t nRead = std::max(file.ReadRecord(text.data() + nAt, nTo), 0);
        text.resize(nAt + static_cast<std::size_t>(nRead));
        text.erase(nAt, std::min<std::size_t>(static_cast<std::size_t>(nFrom), static_cast<std::size_t>(nRead)));
    }
    strText = std::move(text);
    return true;
}

CViewMatch SearchLines(CSearchState& state, CRecordFile& file, const CViewPos& selStart, const CViewPos& selEnd,
                       bool bInteractive, std::int32_t nLineLimit, const CRestartQuestion& askRestart,
                       bool bFoldUtf8) {
    const std::int64_t nLines = file.m_nRecordCount;
    std::vector<char> buffer(static_cast<std::size_t>(std::max(nLineLimit, 1)) + 1);
    auto load = [&](std::int64_t nLine) -> std::int32_t { // the line and its CR; -1 when it cannot be read
        if (nLine < 0 || nLine >= nLines || file.SeekRecord(nLine) != nLine) return -1;
        std::int32_t n = std::max(file.ReadRecord(buffer.data(), nLineLimit), 0);
        if (bFoldUtf8) { // folding keeps every length: positions in the folded line are the line's
            std::string folded = Utf8Fold(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
            std::copy(folded.begin(), folded.end(), buffer.begin());
        }
        buffer[static_cast<std::size_t>(n)] = '\r';
        return n;
    };
    auto lengthOf = [&](std::int64_t nLine) { return std::min(file.GetRecordLength(nLine), nLineLimit); };

    std::int64_t nLine;
    std::int32_t nColumn;
    if (state.m_bForward) {
        nLine = selEnd.m_nLine;
        nColumn = selEnd.m_nChar;
    } else if (selStart.m_nChar > 0) {
        nLine = selStart.m_nLine;
        nColumn = selStart.m_nChar - 1;
    } else if (selStart.m_nLine > 0) {
        nLine = selStart.m_nLine - 1;
        nColumn = lengthOf(nLine);
    } else {
        nLine = 0;
        nColumn = 0;
    }
    // Before the very start of the file a backward search has nothing to look at: only the restart
    // from the end can find the match that starts there.
    bool bSearchFirstPass = state.m_bForward || selStart.m_nLine > 0 || selStart.m_nChar > 0;
    int nPasses = 1;
    if (bInteractive && state.m_bForward) {
        nPasses = nLine == 0 && nColumn == 0 ? 1 : 2;
        if (state.m_pattern.m_bUsesLineStart && nColumn == 0) nColumn = 1; // not the same line start again
        // From a line's end Find Next goes on at the next line, so an empty match there (say of $)
        // is not found again and again; after the last line only the restart is left.
        if (nLine < nLines && nColumn >= lengthOf(nLine)) {
            ++nLine;
            nColumn = 0;
        }
    } else if (bInteractive) {
        nPasses = nLine == nLines ? 1 : 2;
    }

    for (int nPass = 0; nPass < nPasses; ++nPass) {
        if (nPass > 0) {
            if (!askRestart(state.m_bForward ? IDS_RESTART_FROM_START : IDS_RESTART_FROM_END))
                return {FIND_CANCELLED};
            if (state.m_bForward) {
                nLine = 0;
                nColumn = 0;
            } else {
                nLine = std::max<std::int64_t>(nLines - 1, 0);
                nColumn = nLines > 0 ? lengthOf(nLine) : 0;
            }
        }
        if (!state.m_bForward && nLine >= nLines && nLines > 0) { // from the empty line after the last
            nLine = nLines - 1;
            nColumn = lengthOf(nLine);
        }
        std::int32_t nLength = nPass > 0 || bSearchFirstPass ? load(nLine) : -1;
        while (nLength >= 0) {
            nColumn = std::clamp(nColumn, 0, nLength);
            // Forward up to the CR (where $ matches); backward down to column 0, which a range of
            // -1 still reaches from column 0.
            std::int32_t nRange = state.m_bForward ? nLength + 1 - nColumn : -std::max(nColumn, 1);
            std::int32_t nAt = SearchPattern(state.m_pattern, buffer.data(), nLength + 1, nColumn, nRange,
                                             &state.m_registers);
            if (nAt == REGEX_GAVE_UP) return {FIND_GAVE_UP};
            if (nAt >= 0) {
                std::int32_t nEnd = std::clamp(state.m_registers.end[0], nAt, nLength);
                return {FIND_FOUND, nLine, nAt, nEnd};
            }
            if (state.m_bForward) {
                ++nLine;
                nColumn = 0;
            } else {
                --nLine;
                nColumn = nLine >= 0 ? lengthOf(nLine) : 0;
            }
            nLength = load(nLine);
        }
    }
    return {FIND_NOT_FOUND};
}
