// libFuzzer target for the lexers and their checkpoints: after every edit, the state any line starts in,
// as the checkpoints give it, must be the state a lex from the first line gives.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        text/syntax.cpp text/syntaxlines.cpp core/fileref.cpp framework/charclass.cpp tests/fuzz/syntax_fuzz.cpp
//        -o /tmp/syntax_fuzz
// Input: a language byte, then steps; each takes an opcode byte, a line byte and text up to a 0 byte.
#include "text/syntax.h"
#include "text/syntaxlines.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool b) {
    if (!b) std::abort();
}

class CLines : public CSyntaxSource {
public:
    std::vector<std::string> m_lines{""};
    std::size_t LineCount() const override { return m_lines.size(); }
    std::string_view Line(std::size_t n, std::string&) const override { return m_lines[n]; }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    auto nLang = static_cast<ELanguage>(data[0] % LANG_COUNT);
    CLines src;
    CSyntaxLines states;
    states.SetLanguage(nLang);
    std::size_t i = 1;
    while (i + 2 <= size) {
        std::uint8_t op = data[i];
        std::size_t at = data[i + 1] % src.m_lines.size();
        i += 2;
        std::string text;
        while (i < size && data[i] != 0) text += static_cast<char>(data[i++]);
        ++i;
        // Edits as the window makes them: a line changed, lines inserted, lines removed.
        switch (op % 4) {
        case 0: src.m_lines[at] = text; break;
        case 1: src.m_lines.insert(src.m_lines.begin() + static_cast<long>(at), 1 + op / 4 % 40, text); break;
        case 2:
            src.m_lines.erase(src.m_lines.begin() + static_cast<long>(at),
                              src.m_lines.begin() + static_cast<long>(std::min(src.m_lines.size(), at + 1 + op / 4 % 40)));
            if (src.m_lines.empty()) src.m_lines.push_back("");
            break;
        default: break; // only a query
        }
        states.Invalidate(at);
        std::vector<CLexState> starts;
        CLexState st;
        std::vector<std::uint8_t> classes;
        for (const std::string& line : src.m_lines) {
            starts.push_back(st);
            classes.resize(line.size());
            st = LexLine(nLang, st, line, classes.data());
            for (std::uint8_t c : classes) Check(c < SYN_CLASSES);
        }
        std::size_t q = (at * 7 + op) % src.m_lines.size();
        Check(states.StateAt(src, q) == starts[q]);
        Check(states.StateAt(src, src.m_lines.size() - 1) == starts.back());
    }
    return 0;
}
