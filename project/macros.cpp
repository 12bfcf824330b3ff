// Macro expansion.
#include "project/macros.h"
#include "framework/ansi.h"
#include "project/quoting.h"

#include <array>

namespace {

bool IsAnsiAlpha(char c) {
    return IsAnsiAlnum(c) && !(c >= '0' && c <= '9');
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (AnsiToLower(a[i]) != AnsiToLower(b[i])) return false;
    return true;
}

// The name at the "$" at source[i]: the "$" and the letters after it.
std::string_view NameAt(std::string_view source, std::size_t i) {
    std::size_t end = i + 1;
    while (end < source.size() && IsAnsiAlpha(source[end]))
        ++end;
    return source.substr(i, end - i);
}

std::string_view WithoutExtension(std::string_view s) {
    std::size_t dot = s.rfind('.');
    return dot == std::string_view::npos ? s : s.substr(0, dot);
}

} // namespace

bool ExpandMacro(std::string_view name, const CMacroValues& v, std::string& strOut) {
    enum Macro { FILE, FILENAME, FILEDIR, LINE, COL, PROJNAME, PROJDIR, TARGET, RC, DIR };
    static constexpr std::array<std::string_view, 10> NAMES = {
        "$File", "$FileName", "$FileDir", "$Line", "$Col", "$ProjName", "$ProjDir", "$Target", "$RC", "$Dir"};
    std::size_t n = 0;
    while (n < NAMES.size() && !SameName(name, NAMES[n]))
        ++n;
    if (n == NAMES.size()) return false;
    strOut.clear();
    if (n <= COL && !v.m_bFileWindow) return true; // needs a file edit window
    const std::string& file = v.m_strFile;
    std::size_t slash = file.rfind('\\');
    switch (n) {
    case FILE:
        strOut = file;
        break;
    case FILENAME:
        strOut = slash == std::string::npos ? file : file.substr(slash + 1);
        break;
    case FILEDIR:
        if (slash != std::string::npos) strOut = file.substr(0, slash == 2 && file[1] == ':' ? 3 : slash);
        break;
    case LINE:
        strOut = std::to_string(v.m_lLine);
        break;
    case COL:
        strOut = std::to_string(v.m_lColumn);
        break;
    case PROJNAME: {
        std::string_view target = v.m_strTarget;
        std::size_t s = target.rfind('\\');
        strOut = WithoutExtension(s == std::string_view::npos ? target : target.substr(s + 1));
        break;
    }
    case PROJDIR:
        strOut = v.m_strProjectDir;
        break;
    case TARGET:
        strOut = v.m_strTarget;
        break;
    case RC:
        // The extension is what follows the last ".", wherever it is; without one ".rc" is appended.
        if (!v.m_strTarget.empty()) strOut = std::string(WithoutExtension(v.m_strTarget)) + ".rc";
        break;
    case DIR:
        strOut = v.m_strCurrentDir;
        break;
    }
    return true;
}

std::string ExpandMacros(std::string_view source, const CMacroValues& values) {
    std::string out, value;
    std::size_t p = 0;
    for (std::size_t dollar; (dollar = source.find('$', p)) != std::string_view::npos;) {
        out.append(source.substr(p, dollar - p));
        std::string_view name = NameAt(source, dollar);
        if (ExpandMacro(name, values, value))
            out += value;
        else
            out.append(name);
        p = dollar + name.size();
    }
    out.append(source.substr(p));
    return out;
}

bool ExpandArguments(std::string_view source, const CMacroValues& values, std::string& strOut,
                     std::string& strBad) {
    strOut.clear();
    std::string value;
    std::size_t p = 0;
    while (p < source.size()) {
        if (source[p] == ' ' || source[p] == '\t') {
            strOut += source[p++];
            continue;
        }
        std::size_t end = source.find_first_of(" \t", p);
        if (end == std::string_view::npos) end = source.size();
        std::string_view word = source.substr(p, end - p);
        p = end;
        std::string expanded = ExpandMacros(word, values);
        bool bQuote = false;
        for (std::size_t d = word.find('$'); d != std::string_view::npos; d = word.find('$', d + 1)) {
            if (!ExpandMacro(NameAt(word, d), values, value)) continue;
            if (value.find('"') != std::string::npos) {
                strBad = value;
                return false;
            }
            bQuote = bQuote || NeedsQuotes(value);
        }
        // A word with quotes of the user's own is the user's to get right.
        if (bQuote && word.find('"') == std::string_view::npos) {
            std::string quoted;
            QuoteName(expanded, false, quoted);
            strOut += quoted;
        } else {
            strOut += expanded;
        }
    }
    return true;
}
