// The edit control's undo history: steps grouped as the system control groups its one undo, kept up
// to a bound in bytes, with Redo and the point where the text was last clean. Portable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One change, stored so that undoing and redoing are the same operation: the nLength characters at
// nPos are replaced by strText, and the step then holds the text it took away.
struct CUndoStep {
    std::size_t nPos = 0;
    std::size_t nLength = 0;
    std::string strText;
};

class CUndoHistory {
public:
    static constexpr std::size_t DEFAULT_BOUND = 64u << 20;
    static constexpr std::size_t STEP_OVERHEAD = sizeof(CUndoStep); // counted against the bound per step

    // How a change joins the history, worked out before the text changes; Commit makes it so and
    // cannot fail, Cancel takes back what Prepare did when the change itself failed.
    struct CPending {
        bool bNew = false;
        CUndoStep step;              // the new step when bNew
        std::size_t nPos = 0, nLength = 0; // the top step's new place when merging
        std::size_t nAppended = 0, nPrepended = 0; // removed text added to the top step's
    };

    bool CanUndo() const { return !m_undo.empty(); }
    bool CanRedo() const { return !m_redo.empty(); }
    // [s, e) holding `removed` is replaced by nInsert characters. Throws std::bad_alloc with the
    // history unchanged.
    CPending Prepare(std::size_t s, std::size_t e, std::string removed, std::size_t nInsert);
    void Commit(CPending&& pending) noexcept;
    void Cancel(const CPending& pending) noexcept;

    // The step Undo (or Redo) applies next; the caller swaps its text with the buffer's and then
    // calls Stepped. Reserve first, so Stepped cannot fail.
    CUndoStep& Next(bool bRedo) { return bRedo ? m_redo.back() : m_undo.back(); }
    void Reserve(bool bRedo) { Room(bRedo ? m_undo : m_redo); }
    void Stepped(bool bRedo, std::size_t nOldSize) noexcept;

    // The next change starts a step of its own.
    void Seal() { m_bSealed = true; }
    // Forgets every step; the text stays clean if it was.
    void Clear() noexcept;

    // Whether the text differs from where it was last marked clean. SetClean(false) makes no
    // state of the history clean, so only a new mark makes the text clean again.
    bool IsModified() const { return m_nCleanDepth != Depth(); }
    void SetClean(bool bClean);

    // Steps done since the history began, dropped ones included: names a state of the text.
    std::size_t Depth() const { return m_nDropped + m_undo.size(); }
    std::size_t UndoCount() const { return m_undo.size(); }
    std::size_t RedoCount() const { return m_redo.size(); }
    std::size_t Bytes() const { return m_nBytes; }
    std::size_t Bound() const { return m_nBound; }
    // At least one step is always kept, so the last change can be undone however large it was.
    void SetBound(std::size_t nBytes);

private:
    static constexpr std::size_t NO_CLEAN = static_cast<std::size_t>(-1);
    static std::size_t Cost(const CUndoStep& step) { return step.strText.size() + STEP_OVERHEAD; }
    void Trim() noexcept;
    // Room for one more step, growing by half again so that adding steps costs no more than copying.
    static void Room(std::vector<CUndoStep>& steps) {
        if (steps.size() == steps.capacity()) steps.reserve(steps.size() + steps.size() / 2 + 16);
    }

    std::vector<CUndoStep> m_undo; // oldest first
    std::vector<CUndoStep> m_redo; // the nearest last
    std::size_t m_nDropped = 0;    // oldest steps dropped to keep within the bound
    std::size_t m_nCleanDepth = 0;
    std::size_t m_nBytes = 0;
    std::size_t m_nBound = DEFAULT_BOUND;
    bool m_bSealed = false;
};
