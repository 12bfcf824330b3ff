// The edit control's undo history: grouping, the bound, Redo and the clean point.
#include "text/undohistory.h"

#include <cstddef>
#include <utility>

CUndoHistory::CPending CUndoHistory::Prepare(std::size_t s, std::size_t e, std::string removed, std::size_t nInsert) {
    CPending p;
    // Only the newest step of an unbroken run grows; a step that ends at the clean state stays as it
    // is, so undoing can come back to that state.
    CUndoStep* pTop = !m_bSealed && m_redo.empty() && !m_undo.empty() && m_nCleanDepth != Depth() ? &m_undo.back() : nullptr;
    if (s != e) {
        // Deleting next to the last deletion grows it (Delete and Backspace held down).
        if (pTop && pTop->nLength == 0 && !pTop->strText.empty() && (s == pTop->nPos || e == pTop->nPos)) {
            if (s == pTop->nPos)
                pTop->strText.append(removed), p.nAppended = removed.size();
            else
                pTop->strText.insert(0, removed), p.nPrepended = removed.size();
            p.nPos = s, p.nLength = nInsert; // what is typed over the deletion joins it
            return p;
        }
        p.bNew = true;
        p.step = {s, nInsert, std::move(removed)};
    } else if (pTop && (s == pTop->nPos || (pTop->nLength && s == pTop->nPos + pTop->nLength))) {
        // Typing on at either end of the last insertion grows it.
        p.nPos = pTop->nPos, p.nLength = pTop->nLength + nInsert;
        return p;
    } else {
        p.bNew = true;
        p.step = {s, nInsert, {}};
    }
    Room(m_undo);
    return p;
}

void CUndoHistory::Commit(CPending&& p) noexcept {
    if (p.bNew) {
        for (const CUndoStep& st : m_redo) m_nBytes -= Cost(st);
        m_redo.clear();
        if (m_nCleanDepth > Depth()) m_nCleanDepth = NO_CLEAN; // it was on the branch just dropped
        m_nBytes += Cost(p.step);
        m_undo.push_back(std::move(p.step));
    } else {
        CUndoStep& top = m_undo.back();
        top.nPos = p.nPos, top.nLength = p.nLength;
        m_nBytes += p.nAppended + p.nPrepended;
    }
    m_bSealed = false;
    Trim();
}

void CUndoHistory::Cancel(const CPending& p) noexcept {
    if (p.bNew || m_undo.empty()) return;
    std::string& text = m_undo.back().strText;
    if (p.nAppended) text.resize(text.size() - p.nAppended);
    if (p.nPrepended) text.erase(0, p.nPrepended);
}

void CUndoHistory::Stepped(bool bRedo, std::size_t nOldSize) noexcept {
    std::vector<CUndoStep>& from = bRedo ? m_redo : m_undo;
    std::vector<CUndoStep>& to = bRedo ? m_undo : m_redo;
    m_nBytes = m_nBytes - nOldSize + from.back().strText.size();
    to.push_back(std::move(from.back()));
    from.pop_back();
    m_bSealed = true;
    Trim();
}

void CUndoHistory::Clear() noexcept {
    bool bClean = !IsModified();
    m_undo.clear();
    m_redo.clear();
    m_nDropped = 0;
    m_nBytes = 0;
    m_nCleanDepth = bClean ? 0 : NO_CLEAN;
    m_bSealed = false;
}

void CUndoHistory::SetClean(bool bClean) {
    m_nCleanDepth = bClean ? Depth() : NO_CLEAN;
    m_bSealed = true;
}

void CUndoHistory::SetBound(std::size_t nBytes) {
    m_nBound = nBytes;
    Trim();
}

void CUndoHistory::Trim() noexcept {
    if (m_nBytes <= m_nBound) return;
    // Down to seven eighths of the bound, so that a full history drops its oldest steps a batch at a
    // time rather than moving all the others for every new one.
    const std::size_t nTarget = m_nBound - m_nBound / 8;
    std::size_t nDrop = 0;
    while (m_nBytes > nTarget && nDrop < m_undo.size() && m_undo.size() - nDrop + m_redo.size() > 1)
        m_nBytes -= Cost(m_undo[nDrop++]);
    m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(nDrop));
    m_nDropped += nDrop;
    if (m_nCleanDepth < m_nDropped) m_nCleanDepth = NO_CLEAN;
    // Only when none is left to undo do the farthest redo steps go.
    nDrop = 0;
    while (m_nBytes > nTarget && m_undo.size() + m_redo.size() - nDrop > 1) m_nBytes -= Cost(m_redo[nDrop++]);
    m_redo.erase(m_redo.begin(), m_redo.begin() + static_cast<std::ptrdiff_t>(nDrop));
    if (m_nCleanDepth != NO_CLEAN && m_nCleanDepth > Depth() + m_redo.size()) m_nCleanDepth = NO_CLEAN;
}
