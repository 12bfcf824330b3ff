// libFuzzer target for the edit control's text model, held against a plain string after every step,
// and its undo history against a plain list of the texts it went through.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        text/editbuffer.cpp tests/fuzz/editbuffer_fuzz.cpp -o /tmp/editbuffer_fuzz
// Input: a script of steps; each takes an opcode byte, two position bytes and text up to a 0 byte.
// Build with text/undohistory.cpp too.
#include "text/editbuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool b) {
    if (!b) std::abort();
}

void CheckIndex(const CEditBuffer& buf, const std::string& text) {
    Check(buf.Length() == text.size() && buf.Text() == text);
    std::size_t nLine = 0, nStart = 0;
    for (std::size_t p = 0; p <= text.size(); ++p) {
        if (p >= 2 && text[p - 2] == '\r' && text[p - 1] == '\n') ++nLine, nStart = p;
        Check(buf.LineFromPos(p) == nLine);
        Check(buf.LineStart(nLine) == nStart);
    }
    Check(buf.LineCount() == nLine + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CEditBuffer buf;
    buf.m_nLimit = 1 << 20;
    // Small, so the oldest steps are dropped often.
    buf.History().SetBound(size > 0 ? 64 + data[0] * 4u : 64);
    std::string text;
    // states[d] is the text after d steps of the history; cur the one shown, clean the one last saved.
    constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    std::vector<std::string> states{text};
    std::size_t cur = 0, clean = 0;
    std::size_t i = 0;
    while (i + 3 <= size) {
        std::uint8_t op = data[i];
        std::size_t a = data[i + 1], b = data[i + 2];
        i += 3;
        std::string ins;
        while (i < size && data[i] != 0 && ins.size() < 64) {
            // Mostly line-break characters, so CR LF seams are met often.
            std::uint8_t c = data[i++];
            ins += c % 4 == 0 ? '\r' : c % 4 == 1 ? '\n' : static_cast<char>('a' + c % 26);
        }
        ++i;
        a = std::min(a, text.size());
        b = std::min(b, text.size());
        switch (op % 7) {
        case 0: { // a raw change, as loading makes
            std::size_t s = std::min(a, b), e = std::max(a, b);
            buf.Replace(s, e, ins);
            buf.EmptyUndo(); // its positions no longer hold
            buf.SetModified(true);
            text.replace(s, e - s, ins);
            states.assign(1, text), cur = 0, clean = NONE;
            break;
        }
        case 1: // a change through the selection, undoable; sometimes a step of its own
        case 2: {
            if (op & 0x80) buf.SealUndo();
            buf.SetSel(static_cast<long>(a), static_cast<long>(b));
            std::size_t s = std::min(a, b), e = std::max(a, b);
            Check(buf.SelMin() == s && buf.SelMax() == e);
            if (ins.empty() && s == e) break; // no change at all
            buf.ReplaceSel(ins, true);
            text.replace(s, e - s, ins);
            Check(buf.m_nSelStart == s + ins.size() && buf.m_nSelEnd == s + ins.size());
            Check(!buf.CanRedo());
            states.resize(cur + 1);
            if (buf.History().Depth() == cur + 1) {
                if (clean > cur) clean = NONE; // the saved text was on the branch just dropped
                states.push_back(text), ++cur;
            } else {
                Check(buf.History().Depth() == cur && cur != clean); // joined the step before
                states[cur] = text;
            }
            break;
        }
        case 3: // one step back
        case 4: // one step forward
            if (op % 7 == 3 ? buf.CanUndo() : buf.CanRedo()) {
                unsigned n = op % 7 == 3 ? buf.Undo() : buf.Redo();
                Check(n == CEditBuffer::EDIT_CHANGED);
                cur = op % 7 == 3 ? cur - 1 : cur + 1;
                Check(cur < states.size());
                text = states[cur];
            } else {
                Check((op % 7 == 3 ? buf.Undo() : buf.Redo()) == 0);
            }
            break;
        case 5: // saved
            buf.SetModified(false);
            clean = cur;
            break;
        case 6: // what can be walked stays within what was done, and within the bound but for one step
            Check(buf.History().UndoCount() <= cur && cur + buf.History().RedoCount() < states.size());
            Check(buf.History().Bytes() <= buf.History().Bound() ||
                  buf.History().UndoCount() + buf.History().RedoCount() == 1);
            break;
        }
        Check(buf.IsModified() == (clean != cur));
        CheckIndex(buf, text);
    }
    return 0;
}
