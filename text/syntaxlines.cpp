// The checkpoints of lexer states.
#include "text/syntaxlines.h"

CLexState CSyntaxLines::StateAt(const CSyntaxSource& src, std::size_t nLine) {
    // A log of hundreds of thousands of lines is painted at its end without lexing them all first.
    if (!LanguageCarriesState(m_nLang)) return CLexState{};
    nLine = std::min(nLine, src.LineCount());
    std::size_t k = std::min(m_checkpoints.size() - 1, nLine / CHECKPOINT_LINES);
    std::size_t l = k * CHECKPOINT_LINES;
    CLexState st = m_checkpoints[k];
    if (m_nLastLine > l && m_nLastLine <= nLine) l = m_nLastLine, st = m_last;
    for (; l < nLine; ++l) {
        st = LexLine(m_nLang, st, src.Line(l, m_buf), nullptr);
        if ((l + 1) % CHECKPOINT_LINES == 0 && (l + 1) / CHECKPOINT_LINES == m_checkpoints.size())
            m_checkpoints.push_back(st);
    }
    m_nLastLine = nLine;
    m_last = st;
    return st;
}
