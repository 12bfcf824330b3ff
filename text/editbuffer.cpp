// The edit control's text model: gap buffer, line index, selection and undo.
#include "text/editbuffer.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#ifndef _WIN32
#include <sys/mman.h>
#endif

namespace {
constexpr std::size_t GAP_MIN = 4096;
// Blocks from this size on go into pages of their own; smaller texts, the many, stay on the heap.
constexpr std::size_t PAGES_FROM = 1 << 20;
// Address space set aside for a block in pages: room for the largest text and its gap, which costs
// nothing until used. Only where addresses are 64 bits wide.
constexpr std::size_t PAGES_RESERVED = std::size_t{4} << 30;

#ifndef _WIN32
void* MapReserve(std::size_t n) {
    void* p = ::mmap(nullptr, n, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return p == MAP_FAILED ? nullptr : p;
}
bool MapCommit(void* p, std::size_t n) { return ::mprotect(p, n, PROT_READ | PROT_WRITE) == 0; }
void MapRelease(void* p, std::size_t n) { ::munmap(p, n); }
const CTextPages MAPPED_PAGES{MapReserve, MapCommit, MapRelease};
const CTextPages* g_pPages = &MAPPED_PAGES;
#else
const CTextPages* g_pPages = nullptr;
#endif
} // namespace

void SetTextPages(const CTextPages* pPages) { g_pPages = pPages; }
const CTextPages* TextPages() { return g_pPages; }

CEditChars::CEditChars(std::size_t nSize) : m_p(nSize ? new char[nSize] : nullptr), m_nSize(nSize) {}

CEditChars::~CEditChars() {
    if (m_pPages)
        m_pPages->pfnRelease(m_p, m_nReserved);
    else
        delete[] m_p;
}

CEditChars CEditChars::Growable(std::size_t nSize) {
    if (sizeof(void*) >= 8 && nSize >= PAGES_FROM && nSize <= PAGES_RESERVED && g_pPages) {
        if (void* p = g_pPages->pfnReserve(PAGES_RESERVED)) {
            CEditChars chars;
            chars.m_p = static_cast<char*>(p);
            chars.m_nReserved = PAGES_RESERVED;
            chars.m_pPages = g_pPages;
            if (g_pPages->pfnCommit(p, nSize)) {
                chars.m_nSize = nSize;
                return chars;
            }
        }
    }
    return CEditChars(nSize);
}

bool CEditChars::GrowInPlace(std::size_t nSize) {
    if (!m_pPages || nSize > m_nReserved || !m_pPages->pfnCommit(m_p, nSize)) return false;
    m_nSize = std::max(m_nSize, nSize);
    return true;
}

CEditBuffer::CEditBuffer() = default;

std::string CEditBuffer::Text(std::size_t nStart, std::size_t nEnd) const {
    nEnd = std::min(nEnd, m_nLength);
    if (nStart >= nEnd) return {};
    std::string s(nEnd - nStart, '\0');
    CopyTo(s.data(), nStart, nEnd - nStart);
    return s;
}

void CEditBuffer::CopyTo(char* pDest, std::size_t nStart, std::size_t nCount) const {
    std::size_t nEnd = nStart + nCount;
    if (nCount == 0) return;
    if (nStart < m_nGapStart) {
        std::size_t n = std::min(nEnd, m_nGapStart) - nStart;
        std::memcpy(pDest, m_buf.data() + nStart, n);
        pDest += n, nStart += n;
    }
    if (nStart < nEnd) std::memcpy(pDest, m_buf.data() + nStart + GapSize(), nEnd - nStart);
}

std::size_t CEditBuffer::StartAt(std::size_t nIndex) const {
    if (nIndex < m_before.size()) return m_before[nIndex];
    return m_nLength - m_after[m_after.size() - 1 - (nIndex - m_before.size())];
}

std::size_t CEditBuffer::LineStart(std::size_t nLine) const {
    nLine = std::min(nLine, LineCount() - 1);
    return nLine == 0 ? 0 : StartAt(nLine - 1);
}

std::size_t CEditBuffer::LineEnd(std::size_t nLine) const {
    if (nLine + 1 >= LineCount()) return m_nLength;
    return StartAt(nLine) - 2;
}

std::size_t CEditBuffer::LineFromPos(std::size_t nPos) const {
    // The line is the number of line starts at or before nPos.
    if (m_after.empty() || m_nLength - m_after.back() > nPos)
        return static_cast<std::size_t>(std::upper_bound(m_before.begin(), m_before.end(), nPos) - m_before.begin());
    // m_after grows in distance from the end; starts at or before nPos are those at least this far.
    std::size_t nFar = m_nLength - std::min(nPos, m_nLength);
    auto it = std::lower_bound(m_after.begin(), m_after.end(), nFar);
    return m_before.size() + static_cast<std::size_t>(m_after.end() - it);
}

void CEditBuffer::MoveGap(std::size_t nPos) {
    std::size_t nGap = GapSize();
    if (nGap == 0) {
        m_nGapStart = nPos;
        return;
    }
    if (nPos < m_nGapStart)
        std::memmove(m_buf.data() + nPos + nGap, m_buf.data() + nPos, m_nGapStart - nPos);
    else if (nPos > m_nGapStart)
        std::memmove(m_buf.data() + m_nGapStart, m_buf.data() + m_nGapStart + nGap, nPos - m_nGapStart);
    m_nGapStart = nPos;
}

void CEditBuffer::MoveLineGap(std::size_t nPos) {
    while (!m_before.empty() && m_before.back() > nPos) {
        m_after.push_back(static_cast<std::uint32_t>(m_nLength - m_before.back()));
        m_before.pop_back();
    }
    while (!m_after.empty() && m_nLength - m_after.back() <= nPos) {
        m_before.push_back(static_cast<std::uint32_t>(m_nLength - m_after.back()));
        m_after.pop_back();
    }
}

void CEditBuffer::Replace(std::size_t nStart, std::size_t nEnd, std::string_view text) {
    nEnd = std::min(nEnd, m_nLength);
    nStart = std::min(nStart, nEnd);
    std::size_t nNewLength = m_nLength - (nEnd - nStart) + text.size();
    if (nNewLength > m_nMaxLength) throw std::bad_alloc();
    // Everything that can fail is allocated first, so a failure leaves the text as it was.
    std::size_t nNewBreaks = 2;
    for (std::size_t p = 0; (p = FindLineBreak(text, p)) != std::string_view::npos; p += LINE_BREAK_LENGTH)
        ++nNewBreaks;
    std::size_t nNeed = m_before.size() + m_after.size() + nNewBreaks;
    for (auto* v : {&m_before, &m_after})
        if (v->capacity() < nNeed) v->reserve(std::max(nNeed, 2 * v->capacity()));
    if (nNewLength > m_buf.size()) {
        // Half as much again: a text that keeps growing (a log filling up, pastes one after another)
        // grows a few times in all, not once every sixteenth of its length.
        const std::size_t nSize = nNewLength + std::max(GAP_MIN, nNewLength / 2);
        const std::size_t nTail = m_nLength - nEnd;
        const std::size_t nOldSize = m_buf.size();
        bool bInPlace = false;
        if (m_buf.InPages()) {
            MoveGap(nEnd); // the text after the change ends the block, to move along as it grows
            bInPlace = m_buf.GrowInPlace(nSize);
        }
        if (bInPlace) {
            // Only what follows the change moves, to the new end.
            std::memmove(m_buf.data() + nSize - nTail, m_buf.data() + nOldSize - nTail, nTail);
        } else {
            CEditChars grown = CEditChars::Growable(nSize);
            CopyTo(grown.data(), 0, nStart);
            CopyTo(grown.data() + grown.size() - nTail, nEnd, nTail);
            m_buf.swap(grown);
        }
        m_nGapStart = nStart;
    } else {
        MoveGap(nEnd);
        m_nGapStart = nStart;
    }
    // Line starts whose CR LF touches the replaced range are found again below.
    MoveLineGap(nStart);
    while (!m_after.empty() && m_nLength - m_after.back() < nEnd + 2) m_after.pop_back();
    if (!text.empty()) std::memcpy(m_buf.data() + m_nGapStart, text.data(), text.size());
    m_nGapStart += text.size();
    m_nLength = nNewLength;
    std::size_t nScanEnd = std::min(m_nLength, nStart + text.size() + 1);
    for (std::size_t i = nStart > 0 ? nStart - 1 : 0; i + 1 < nScanEnd; ++i)
        if (At(i) == '\r' && At(i + 1) == '\n') m_before.push_back(static_cast<std::uint32_t>(i + 2));
}

void CEditBuffer::SetSel(std::int32_t nStart, std::int32_t nEnd) {
    auto clamp = [this](std::int32_t n) { return n < 0 ? m_nLength : std::min(static_cast<std::size_t>(n), m_nLength); };
    if (nStart == -1) {
        m_nSelStart = m_nSelEnd;
        return;
    }
    m_nSelStart = clamp(nStart);
    m_nSelEnd = clamp(nEnd);
}

unsigned CEditBuffer::ReplaceSel(std::string_view text, bool bCanUndo, bool bHonorLimit) {
    std::size_t s = SelMin(), e = SelMax();
    if (text.empty() && s == e) return 0;
    std::size_t nKept = m_nLength - (e - s);
    // Only growing is refused: a text set past the limit may still shrink towards it. The refusal
    // counts as a change all the same, as the system control's does.
    if (text.size() > e - s && nKept + text.size() > std::min(bHonorLimit ? m_nLimit : MAX_TEXT, MAX_TEXT))
        return EDIT_MAXTEXT | EDIT_CHANGED;
    try {
        if (bCanUndo) {
            CUndoHistory::CPending pending = m_history.Prepare(s, e, Text(s, e), text.size());
            try {
                Replace(s, e, text);
            } catch (const std::bad_alloc&) {
                m_history.Cancel(pending);
                throw;
            }
            m_history.Commit(std::move(pending));
        } else {
            Replace(s, e, text);
            m_history.Clear();
            m_history.SetClean(false);
        }
    } catch (const std::bad_alloc&) {
        return EDIT_ERRSPACE;
    }
    m_nSelStart = m_nSelEnd = s + text.size();
    return EDIT_CHANGED;
}

unsigned CEditBuffer::SetText(std::string_view text) {
    if (text.size() > MAX_TEXT) return EDIT_MAXTEXT;
    try {
        if (text.size() > m_nMaxLength) throw std::bad_alloc();
        // The caret starts at the top, so the gap goes there: the first keys move nothing.
        CEditChars buf = CEditChars::Growable(text.size() + std::max(GAP_MIN, text.size() / 16));
        std::size_t nGap = buf.size() - text.size();
        if (!text.empty()) std::memcpy(buf.data() + nGap, text.data(), text.size());
        std::vector<std::uint32_t> after;
        for (std::size_t i = text.size(); i-- > 1;)
            if (text[i - 1] == '\r' && text[i] == '\n') after.push_back(static_cast<std::uint32_t>(text.size() - (i + 1)));
        m_buf.swap(buf);
        m_after.swap(after);
        m_before.clear();
        m_nGapStart = 0;
        m_nLength = text.size();
    } catch (const std::bad_alloc&) {
        return EDIT_ERRSPACE;
    }
    m_history.Clear();
    m_history.SetClean(true);
    m_nSelStart = m_nSelEnd = 0;
    return EDIT_CHANGED;
}

unsigned CEditBuffer::Step(bool bRedo) {
    if (!(bRedo ? m_history.CanRedo() : m_history.CanUndo())) return 0;
    CUndoStep& st = m_history.Next(bRedo);
    if (st.strText.size() > st.nLength && m_nLength - st.nLength + st.strText.size() > std::min(m_nLimit, MAX_TEXT))
        return EDIT_MAXTEXT;
    try {
        std::string back = Text(st.nPos, st.nPos + st.nLength);
        m_history.Reserve(bRedo);
        Replace(st.nPos, st.nPos + st.nLength, st.strText);
        std::size_t nOld = st.strText.size();
        st.nLength = nOld;
        st.strText.swap(back);
        m_nSelStart = st.nPos;
        m_nSelEnd = st.nPos + st.nLength;
        m_history.Stepped(bRedo, nOld);
    } catch (const std::bad_alloc&) {
        return EDIT_ERRSPACE;
    }
    return EDIT_CHANGED;
}
