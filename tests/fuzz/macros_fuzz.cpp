// libFuzzer target for the macros of a tool's arguments: the expanded command line, read back by a
// program's argument parser, gives the arguments of the source read the same way with each macro's
// value standing as it is where the macro stood, whatever blanks, quotes and backslashes the values
// and the user's text hold.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        project/macros.cpp project/quoting.cpp framework/charclass.cpp tests/fuzz/macros_fuzz.cpp
//        -o /tmp/macros_fuzz
// Input: a byte choosing the values, then the source, each byte one of a few characters or macros.
#include "project/macros.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool b) {
    if (!b) std::abort();
}

// A piece of the source: a character, or a macro's value (bValue) that is taken as it is.
struct CPiece {
    std::string strText;
    bool bValue;
};

// The arguments as the C runtime reads a command line: blanks outside quotes separate them;
// 2n backslashes before a quote are n and the quote opens or closes, 2n + 1 are n and a quote.
std::vector<std::string> Arguments(const std::vector<CPiece>& pieces) {
    std::vector<std::string> args;
    std::string cur;
    bool bArg = false, bQuoted = false;
    // Flattened to characters, each marked when it comes from a value; a NUL marks where a value
    // starts, so that backslashes before an empty one are not taken as escaping what follows it.
    std::vector<std::pair<char, bool>> cs;
    for (const CPiece& p : pieces) {
        if (p.bValue) cs.push_back({'\0', true});
        for (char c : p.strText)
            cs.push_back({c, p.bValue});
    }
    for (std::size_t i = 0; i < cs.size();) {
        auto [c, bValue] = cs[i];
        if (bValue && c == '\0') {
            ++i;
        } else if (bValue) {
            cur += c, bArg = true, ++i;
        } else if ((c == ' ' || c == '\t') && !bQuoted) {
            if (bArg) args.push_back(cur), cur.clear(), bArg = false;
            ++i;
        } else if (c == '\\') {
            std::size_t n = 0;
            while (i + n < cs.size() && cs[i + n].first == '\\' && !cs[i + n].second)
                ++n;
            i += n;
            bArg = true;
            if (i < cs.size() && cs[i].first == '"' && !cs[i].second) {
                cur.append(n / 2, '\\');
                if (n % 2)
                    cur += '"';
                else
                    bQuoted = !bQuoted;
                ++i;
            } else {
                cur.append(n, '\\');
            }
        } else if (c == '"') {
            bQuoted = !bQuoted, bArg = true, ++i;
        } else {
            cur += c, bArg = true, ++i;
        }
    }
    if (bArg) args.push_back(cur);
    return args;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static const char* const FILES[] = {"c:\\my files\\a.c", "c:\\a.c", "c:\\r&d x\\b c.c", "d:\\x\\"};
    CMacroValues values;
    values.m_bFileWindow = (data[0] & 4) == 0;
    values.m_strFile = FILES[data[0] % 4];
    values.m_lLine = 12;
    values.m_lColumn = 3;
    values.m_strProjectDir = data[0] & 8 ? "c:\\my proj\\" : "c:\\proj";
    values.m_strCurrentDir = data[0] & 16 ? "c:\\a b\\\\" : "";
    static const char* const TOKENS[] = {"a",        " ",    "\"",    "\\", "$File", "$FileDir",
                                         "$ProjDir", "$Dir", "$Line", "$",  "-o",    "\t"};
    std::string source;
    std::vector<CPiece> pieces;
    for (std::size_t i = 1; i < size; ++i) {
        const std::string token = TOKENS[data[i] % (sizeof TOKENS / sizeof *TOKENS)];
        // A doubled quote inside quotes is read differently by different runtimes: left out.
        if (token == "\"" && !source.empty() && source.back() == '"') continue;
        std::string value;
        if (token.size() > 1 && token[0] == '$' && ExpandMacro(token, values, value))
            pieces.push_back({value, true});
        else
            pieces.push_back({token, false});
        source += token;
    }
    // A macro's letters run on into a following letter: the pieces would not be what the text says.
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        if (pieces[i].bValue && pieces[i + 1].strText == "a") return 0;
    std::string out, bad;
    Check(ExpandArguments(source, values, out, bad));
    std::vector<CPiece> expanded{{out, false}};
    Check(Arguments(expanded) == Arguments(pieces));
    return 0;
}
