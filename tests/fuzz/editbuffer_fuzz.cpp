// libFuzzer target for the edit control's text model, held against a plain string after every step.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        text/editbuffer.cpp tests/fuzz/editbuffer_fuzz.cpp -o /tmp/editbuffer_fuzz
// Input: a script of steps; each takes an opcode byte, two position bytes and text up to a 0 byte.
#include "text/editbuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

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
    std::string text;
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
        switch (op % 5) {
        case 0: { // a raw change, as loading makes
            std::size_t s = std::min(a, b), e = std::max(a, b);
            buf.Replace(s, e, ins);
            buf.EmptyUndo(); // its positions no longer hold
            text.replace(s, e - s, ins);
            break;
        }
        case 1: // a change through the selection, undoable
        case 2: {
            buf.SetSel(static_cast<long>(a), static_cast<long>(b));
            std::size_t s = std::min(a, b), e = std::max(a, b);
            Check(buf.SelMin() == s && buf.SelMax() == e);
            buf.ReplaceSel(ins, true);
            text.replace(s, e - s, ins);
            Check(buf.m_nSelStart == s + ins.size() && buf.m_nSelEnd == s + ins.size());
            break;
        }
        case 3: { // one change alone, then undone: the text before it comes back; undone again, the change
            std::string before = text;
            buf.EmptyUndo();
            buf.SetSel(static_cast<long>(a), static_cast<long>(b));
            buf.ReplaceSel(ins, true);
            std::string after = buf.Text();
            buf.Undo();
            Check(buf.Text() == before);
            buf.Undo();
            Check(buf.Text() == after);
            text = after;
            break;
        }
        case 4: { // whatever was grouped, undo twice is no change
            if (!buf.CanUndo()) break;
            buf.Undo();
            CheckIndex(buf, buf.Text());
            buf.Undo();
            break;
        }
        }
        CheckIndex(buf, text);
    }
    return 0;
}
