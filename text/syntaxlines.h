// Where the lexer stands at the start of any line, kept at checkpoints so that a window colours only
// what it shows: a change drops the checkpoints after it, and asking for a line further on scans
// forward from the last one still known. Portable.
#pragma once

#include "text/syntax.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text being coloured, a line at a time (without line breaks).
class CSyntaxSource {
public:
    virtual ~CSyntaxSource() = default;
    virtual std::size_t LineCount() const = 0;
    // The line's text; may point into buf, which the caller keeps for reuse.
    virtual std::string_view Line(std::size_t nLine, std::string& buf) const = 0;
};

class CSyntaxLines {
public:
    static constexpr std::size_t CHECKPOINT_LINES = 32; // lines lexed at most to reach any line past a change

    ELanguage Language() const { return m_nLang; }
    void SetLanguage(ELanguage nLang) {
        m_nLang = nLang;
        Reset();
    }
    void Reset() {
        m_checkpoints.assign(1, CLexState{});
        m_nLastLine = 0;
        m_last = CLexState{};
    }
    // Line nLine changed, or lines were inserted or removed there: what follows must be lexed again.
    void Invalidate(std::size_t nLine) {
        m_checkpoints.resize(std::max<std::size_t>(1, std::min(m_checkpoints.size(), nLine / CHECKPOINT_LINES + 1)));
        if (m_nLastLine > nLine) m_nLastLine = 0, m_last = CLexState{};
    }
    // The state line nLine starts in.
    CLexState StateAt(const CSyntaxSource& src, std::size_t nLine);
    // How many lines are known to start in a known state (for tests and the bench).
    std::size_t KnownLines() const { return m_checkpoints.size() * CHECKPOINT_LINES; }

private:
    ELanguage m_nLang = LANG_NONE;
    std::vector<CLexState> m_checkpoints{CLexState{}}; // [k]: the start state of line k * CHECKPOINT_LINES
    std::string m_buf;
    // The last answer: a caller going down the lines one at a time lexes each only once.
    std::size_t m_nLastLine = 0;
    CLexState m_last;
};

// Colours the lines [nFirst, nFirst + nCount) one after another; fn(nLine, text, classes) sees each.
template <class F>
void ForEachColouredLine(CSyntaxLines& lines, const CSyntaxSource& src, std::size_t nFirst, std::size_t nCount, F fn) {
    std::string buf;
    std::vector<std::uint8_t> classes;
    CLexState st = lines.StateAt(src, nFirst);
    std::size_t nEnd = std::min(src.LineCount(), nFirst + nCount);
    for (std::size_t l = nFirst; l < nEnd; ++l) {
        std::string_view text = src.Line(l, buf);
        classes.resize(text.size());
        st = LexLine(lines.Language(), st, text, classes.data());
        fn(l, text, classes.data());
    }
}
