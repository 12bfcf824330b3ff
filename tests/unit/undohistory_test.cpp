// The edit control's undo history: steps, grouping, Redo, the dropped redo branch, the clean point,
// the bound in bytes and what a step costs.
#include "text/editbuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One operation of a script and what the buffer must show after it.
struct Op {
    enum Kind { EDIT, UNDO, REDO, SAVE, SEAL, RAW } kind;
    long s = 0, e = 0;
    const char* text = "";
    const char* expect = "";
    bool bModified = false;
};
Op Edit(long s, long e, const char* text, const char* expect, bool bModified = true) {
    return {Op::EDIT, s, e, text, expect, bModified};
}
Op Undo(const char* expect, bool bModified = true) { return {Op::UNDO, 0, 0, "", expect, bModified}; }
Op Redo(const char* expect, bool bModified = true) { return {Op::REDO, 0, 0, "", expect, bModified}; }
Op Save(const char* expect) { return {Op::SAVE, 0, 0, "", expect, false}; }
Op Seal(const char* expect, bool bModified = true) { return {Op::SEAL, 0, 0, "", expect, bModified}; }
// A change the control makes without undo (EM_REPLACESEL with FALSE).
Op Raw(long s, long e, const char* text, const char* expect) { return {Op::RAW, s, e, text, expect, true}; }

TEST(UndoHistory, ScriptsWalkBackAndForthWithTheCleanPoint) {
    struct Case {
        const char* name;
        const char* start;
        std::vector<Op> ops;
    };
    const Case cases[] = {
        {"each run of typing is one step, walked back one by one",
         "--",
         {Edit(0, 0, "a", "a--"), Edit(1, 1, "b", "ab--"), Edit(0, 0, "x", "xab--"), Edit(5, 5, "y", "xab--y"),
          Edit(6, 6, "\r\n", "xab--y\r\n"), Edit(0, 0, "z", "zxab--y\r\n"), Undo("xab--y\r\n"), Undo("xab--"),
          Undo("--", false), Undo("--", false)}},
        {"Redo walks forward and stops at the newest state",
         "0123",
         {Edit(0, 2, "", "23"), Edit(2, 2, "xy", "23xy"), Undo("23"), Undo("0123", false), Redo("23"), Redo("23xy"),
          Redo("23xy")}},
        {"a change after Undo drops the redo branch",
         "abc",
         {Edit(3, 3, "d", "abcd"), Edit(0, 1, "", "bcd"), Undo("abcd"), Edit(4, 4, "e", "abcde"), Redo("abcde"),
          Undo("abcd"), Undo("abc", false)}},
        {"undoing back to the saved state is clean, redoing away modified",
         "",
         {Edit(0, 0, "ab", "ab"), Save("ab"), Edit(2, 2, "c", "abc"), Undo("ab", false), Undo("", true),
          Redo("ab", false), Redo("abc", true)}},
        {"typing on after a save is a step of its own", "", {Edit(0, 0, "a", "a"), Save("a"), Edit(1, 1, "b", "ab"), Undo("a", false)}},
        {"a saved state on a dropped branch is never clean again",
         "",
         {Edit(0, 0, "a", "a"), Save("a"), Undo("", true), Edit(0, 0, "b", "b"), Undo("", true), Redo("b", true)}},
        {"a sealed run breaks in two", "", {Edit(0, 0, "a", "a"), Seal("a"), Edit(1, 1, "b", "ab"), Undo("a")}},
        {"Backspace and Delete runs and typing over them are one step each",
         "abcdef",
         {Edit(3, 4, "", "abcef"), Edit(2, 3, "", "abef"), Edit(2, 3, "", "abf"), Edit(2, 2, "XY", "abXYf"),
          Undo("abcdef", false), Redo("abXYf")}},
        {"a replacement then typing at its end", "hello", {Edit(0, 5, "w", "w"), Edit(1, 1, "o", "wo"), Undo("hello", false)}},
        {"a change without undo empties the history and stays modified",
         "abc",
         {Edit(0, 0, "x", "xabc"), Raw(0, 1, "", "abc"), Undo("abc", true)}},
        {"undo past a save to the start and back again",
         "s",
         {Edit(1, 1, "1", "s1"), Seal("s1"), Edit(2, 2, "2", "s12"), Save("s12"), Undo("s1"), Undo("s"), Redo("s1"),
          Redo("s12", false)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditBuffer buf;
        buf.m_nLimit = 1000;
        buf.SetText(c.start);
        for (std::size_t i = 0; i < c.ops.size(); ++i) {
            const Op& op = c.ops[i];
            SCOPED_TRACE("op " + std::to_string(i));
            switch (op.kind) {
            case Op::EDIT:
            case Op::RAW:
                buf.SetSel(op.s, op.e);
                buf.ReplaceSel(op.text, op.kind == Op::EDIT);
                break;
            case Op::UNDO: buf.Undo(); break;
            case Op::REDO: buf.Redo(); break;
            case Op::SAVE: buf.SetModified(false); break;
            case Op::SEAL: buf.SealUndo(); break;
            }
            EXPECT_EQ(buf.Text(), op.expect);
            EXPECT_EQ(buf.IsModified(), op.bModified);
        }
    }
}

TEST(UndoHistory, TheTextThatCameBackIsSelected) {
    struct Case {
        const char* name;
        long s, e;
        const char* text;
        std::size_t undoStart, undoEnd; // selection after Undo
        std::size_t redoStart, redoEnd; // after Redo
    };
    const Case cases[] = {
        {"a deletion", 2, 5, "", 2, 5, 2, 2},
        {"an insertion", 3, 3, "xyz", 3, 3, 3, 6},
        {"a replacement", 1, 4, "AB\r\nC", 1, 4, 1, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CEditBuffer buf;
        buf.SetText("0123456789");
        buf.SetSel(c.s, c.e);
        buf.ReplaceSel(c.text, true);
        EXPECT_EQ(buf.Undo(), unsigned(CEditBuffer::EDIT_CHANGED));
        EXPECT_EQ(buf.m_nSelStart, c.undoStart);
        EXPECT_EQ(buf.m_nSelEnd, c.undoEnd);
        EXPECT_EQ(buf.Redo(), unsigned(CEditBuffer::EDIT_CHANGED));
        EXPECT_EQ(buf.m_nSelStart, c.redoStart);
        EXPECT_EQ(buf.m_nSelEnd, c.redoEnd);
        EXPECT_EQ(buf.Redo(), 0u); // nothing further
    }
}

// Steps far apart, so none joins another: each costs its removed text plus the overhead.
void MakeSteps(CEditBuffer& buf, int n, std::size_t nEach) {
    for (int i = 0; i < n; ++i) {
        buf.SealUndo();
        buf.SetSel(0, static_cast<long>(nEach));
        buf.ReplaceSel("", true);
    }
}

TEST(UndoHistory, TheBoundDropsTheOldestStepsAndTheirCleanPoint) {
    constexpr std::size_t EACH = 100, COST = EACH + CUndoHistory::STEP_OVERHEAD;
    CEditBuffer buf;
    buf.m_nLimit = 1 << 20;
    buf.SetText(std::string(10 * EACH, 'x'));
    buf.History().SetBound(3 * COST);
    MakeSteps(buf, 5, EACH);
    EXPECT_EQ(buf.History().Bytes(), 3 * COST);
    int nUndone = 0;
    while (buf.CanUndo()) buf.Undo(), ++nUndone;
    EXPECT_EQ(nUndone, 3);
    EXPECT_EQ(buf.Length(), 8 * EACH);
    EXPECT_TRUE(buf.IsModified()); // the loaded state went with the oldest steps

    // One step above the bound is still kept: the last change can always be undone.
    buf.SetText(std::string(10 * EACH, 'x'));
    buf.History().SetBound(EACH / 2);
    MakeSteps(buf, 2, 5 * EACH);
    EXPECT_EQ(buf.History().Bytes(), 5 * EACH + CUndoHistory::STEP_OVERHEAD); // the newer step alone
    ASSERT_TRUE(buf.CanUndo());
    buf.Undo();
    EXPECT_EQ(buf.Length(), 5 * EACH);
    EXPECT_FALSE(buf.CanUndo());
}

TEST(UndoHistory, AStepHoldsOnlyWhatItChanged) {
    // A large text: one small replacement in the middle costs its own few bytes.
    const std::size_t nBig = 4u << 20;
    CEditBuffer buf;
    buf.m_nLimit = 2 * nBig;
    buf.SetText(std::string(nBig, 'a'));
    buf.SetSel(static_cast<long>(nBig / 2), static_cast<long>(nBig / 2 + 10));
    buf.ReplaceSel("0123456789abcdef", true);
    EXPECT_EQ(buf.History().Bytes(), 10 + CUndoHistory::STEP_OVERHEAD);
    // Undo swaps the record for the text it takes away, no more.
    buf.Undo();
    EXPECT_EQ(buf.History().Bytes(), 16 + CUndoHistory::STEP_OVERHEAD);
    EXPECT_EQ(buf.Length(), nBig);
}

TEST(UndoHistory, AStepThatCannotBeTakenChangesNothing) {
    CEditBuffer buf;
    buf.SetText("abcdef");
    buf.SetSel(0, 4);
    buf.ReplaceSel("", true);
    // The limit lowered below what Undo would restore: refused whole, the step kept.
    buf.m_nLimit = 4;
    EXPECT_EQ(buf.Undo(), unsigned(CEditBuffer::EDIT_MAXTEXT));
    EXPECT_EQ(buf.Text(), "ef");
    EXPECT_TRUE(buf.CanUndo());
    // No room for it: the same.
    buf.m_nLimit = 100;
    buf.m_nMaxLength = 5;
    EXPECT_EQ(buf.Undo(), unsigned(CEditBuffer::EDIT_ERRSPACE));
    EXPECT_EQ(buf.Text(), "ef");
    EXPECT_TRUE(buf.CanUndo());
    EXPECT_FALSE(buf.CanRedo());
    buf.m_nMaxLength = 100;
    EXPECT_EQ(buf.Undo(), unsigned(CEditBuffer::EDIT_CHANGED));
    EXPECT_EQ(buf.Text(), "abcdef");
    EXPECT_FALSE(buf.IsModified());
}

TEST(UndoHistory, AFailedChangeLeavesTheGroupAsItWas) {
    // A Delete run whose next deletion fails for memory: undo still restores exactly the run.
    CEditBuffer buf;
    buf.m_nMaxLength = 8;
    buf.SetText("abcdefgh");
    buf.SetSel(2, 3);
    buf.ReplaceSel("", true);
    buf.SetSel(2, 3);
    EXPECT_EQ(buf.ReplaceSel("0123456789", true), unsigned(CEditBuffer::EDIT_ERRSPACE));
    EXPECT_EQ(buf.Text(), "abdefgh");
    EXPECT_EQ(buf.History().Bytes(), 1 + CUndoHistory::STEP_OVERHEAD);
    buf.Undo();
    EXPECT_EQ(buf.Text(), "abcdefgh");
}

} // namespace
