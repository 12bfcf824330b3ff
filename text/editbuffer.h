// The text behind our edit control: a gap buffer with a line-start index kept up to date per change,
// the selection, the length limit and the control's undo history. Portable.
#pragma once

#include "text/undohistory.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Where the next line break at or after nFrom starts, or npos. Lines end with CR LF; a lone CR or LF
// is an ordinary character, as in the system control. Whatever splits the control's text into lines
// (printing, for one) asks this, so it breaks where the window does.
inline std::size_t FindLineBreak(std::string_view text, std::size_t nFrom = 0) {
    return text.find("\r\n", nFrom);
}
constexpr std::size_t LINE_BREAK_LENGTH = 2;

// The system's pages for a text that grows large: address space set aside once and taken into use
// as the text grows, so that growing never copies the text into a new block, nor touches fresh memory
// for each copy (a log taking tens of megabytes spent most of its time there).
struct CTextPages {
    void* (*pfnReserve)(std::size_t nBytes);       // address space, none of it usable; null if refused
    bool (*pfnCommit)(void* p, std::size_t nBytes); // the first nBytes of a reservation made usable
    void (*pfnRelease)(void* p, std::size_t nBytes);
};
// The pages texts take from now on; null: the heap, where each growth is a copy. Natively the C
// library's mappings are in use from the start; the program puts the system's in place.
void SetTextPages(const CTextPages* pPages);
const CTextPages* TextPages();

// Characters in one block that is never cleared: clearing it first would cost as much again as
// copying the text in. What is not written yet holds garbage.
class CEditChars {
public:
    CEditChars() = default;
    // From the heap. Throws std::bad_alloc.
    explicit CEditChars(std::size_t nSize);
    ~CEditChars();
    CEditChars(const CEditChars&) = delete;
    CEditChars& operator=(const CEditChars&) = delete;
    // A block that may grow in place later: in reserved pages when they are to be had and the block is
    // large (a small one stays on the heap). Throws std::bad_alloc.
    static CEditChars Growable(std::size_t nSize);
    CEditChars(CEditChars&& other) noexcept { swap(other); }

    std::size_t size() const { return m_nSize; }
    char* data() { return m_p; }
    const char* data() const { return m_p; }
    char& operator[](std::size_t n) { return m_p[n]; }
    char operator[](std::size_t n) const { return m_p[n]; }
    void swap(CEditChars& other) noexcept {
        std::swap(m_p, other.m_p), std::swap(m_nSize, other.m_nSize), std::swap(m_nReserved, other.m_nReserved);
        std::swap(m_pPages, other.m_pPages);
    }
    // Grows the block to nSize where it lies, its bytes kept; false (nothing changed) when it cannot.
    bool GrowInPlace(std::size_t nSize);
    bool InPages() const { return m_pPages != nullptr; }

private:
    char* m_p = nullptr;
    std::size_t m_nSize = 0;
    std::size_t m_nReserved = 0;
    const CTextPages* m_pPages = nullptr; // what the block's pages came from; null: the heap
};

class CEditBuffer {
public:
    // What ReplaceSel did, for the notifications the window sends.
    enum : unsigned {
        EDIT_CHANGED = 1,  // a change (EN_CHANGE), even one the limit refused whole
        EDIT_MAXTEXT = 2,  // the change would have grown the text past the limit: refused (EN_MAXTEXT)
        EDIT_ERRSPACE = 4, // no memory: nothing changed (EN_ERRSPACE)
    };

    CEditBuffer();

    std::size_t Length() const { return m_nLength; }
    char At(std::size_t nPos) const { return nPos < m_nGapStart ? m_buf[nPos] : m_buf[nPos + GapSize()]; }
    std::string Text(std::size_t nStart, std::size_t nEnd) const;
    std::string Text() const { return Text(0, m_nLength); }
    // Copies nCount characters from nStart; the caller checked the range.
    void CopyTo(char* pDest, std::size_t nStart, std::size_t nCount) const;

    std::size_t LineCount() const { return m_before.size() + m_after.size() + 1; }
    // Line numbers past the end answer for the last line.
    std::size_t LineStart(std::size_t nLine) const;
    std::size_t LineEnd(std::size_t nLine) const; // before the line's CR LF
    std::size_t LineLength(std::size_t nLine) const { return LineEnd(nLine) - LineStart(nLine); }
    std::size_t LineFromPos(std::size_t nPos) const;

    // Replaces [nStart, nEnd) and keeps the line index; no undo, no limit. Throws std::bad_alloc
    // before changing anything.
    void Replace(std::size_t nStart, std::size_t nEnd, std::string_view text);
    // Characters the text can grow to before its block is copied into a larger one.
    std::size_t Capacity() const { return m_buf.size(); }
    bool InPages() const { return m_buf.InPages(); } // for tests

    // The selection as the control keeps it: the caret is at m_nSelEnd, which may precede m_nSelStart.
    std::size_t m_nSelStart = 0;
    std::size_t m_nSelEnd = 0;
    std::size_t SelMin() const { return m_nSelStart < m_nSelEnd ? m_nSelStart : m_nSelEnd; }
    std::size_t SelMax() const { return m_nSelStart < m_nSelEnd ? m_nSelEnd : m_nSelStart; }
    // Clamps both ends to the text; a start of -1 removes the selection, an end of -1 means the end.
    void SetSel(std::int32_t nStart, std::int32_t nEnd);

    // The ceiling of every length: positions and lengths travel in the messages as signed 32-bit
    // numbers, which must never wrap.
    static constexpr std::size_t MAX_TEXT = 0x7FFFFFFE;
    std::size_t m_nLimit = 32767; // the system control's default until EM_SETLIMITTEXT
    // 0, or more than the ceiling, sets the ceiling.
    void SetLimit(std::size_t nLimit) { m_nLimit = nLimit == 0 || nLimit > MAX_TEXT ? MAX_TEXT : nLimit; }
    // Beyond this the 32-bit line index cannot hold positions: a change that would pass it fails as
    // an allocation does.
    std::size_t m_nMaxLength = 0xFFFFFFF0u;

    // The selection replaced by text; the caret follows the insertion. With bHonorLimit a change
    // that would grow the text past m_nLimit is refused whole (EM_REPLACESEL and typing; WM_SETTEXT
    // ignores the limit, though not the ceiling).
    unsigned ReplaceSel(std::string_view text, bool bCanUndo, bool bHonorLimit = true);
    // The whole text replaced, the undo emptied and the caret at the start.
    unsigned SetText(std::string_view text);

    // Undo goes back one step of the history and Redo forward one; the text that came back is
    // selected. Either answers as ReplaceSel does; 0 when there was no step to take, and
    // EDIT_MAXTEXT alone when the step would grow the text past the limit.
    bool CanUndo() const { return m_history.CanUndo(); }
    bool CanRedo() const { return m_history.CanRedo(); }
    unsigned Undo() { return Step(false); }
    unsigned Redo() { return Step(true); }
    void EmptyUndo() { m_history.Clear(); }
    // The next change starts an undo step of its own instead of joining the typing before it.
    void SealUndo() { m_history.Seal(); }
    // Whether the text differs from the state last marked clean (set text, or SetModified(false)).
    bool IsModified() const { return m_history.IsModified(); }
    void SetModified(bool bModified) { m_history.SetClean(!bModified); }
    CUndoHistory& History() { return m_history; }

private:
    std::size_t GapSize() const { return m_buf.size() - m_nLength; }
    void MoveGap(std::size_t nPos);
    void MoveLineGap(std::size_t nPos);
    std::size_t StartAt(std::size_t nIndex) const; // the nIndex-th stored line start
    unsigned Step(bool bRedo);

    CEditChars m_buf; // text before the gap, the gap, text after it
    std::size_t m_nGapStart = 0;
    std::size_t m_nLength = 0;
    // Line starts (the position after each CR LF). Those at or before the last change are kept as
    // positions; those after it as distances from the end of the text, nearest last, so a change
    // only moves the few entries between it and the previous one.
    std::vector<std::uint32_t> m_before;
    std::vector<std::uint32_t> m_after;

    CUndoHistory m_history;
};
