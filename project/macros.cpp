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

// Where the blank-separated word that starts at p ends. A blank inside the user's double quotes
// belongs to the word, as a program's argument parser reads it: 2n backslashes before a quote are
// n backslashes and the quote opens or closes, 2n + 1 are n and a quote character.
std::size_t WordEnd(std::string_view source, std::size_t p) {
    bool bQuoted = false;
    for (; p < source.size(); ++p) {
        const char c = source[p];
        if ((c == ' ' || c == '\t') && !bQuoted) break;
        if (c == '\\') {
            std::size_t n = 0;
            while (p + n < source.size() && source[p + n] == '\\')
                ++n;
            p += n - 1;
            if (p + 1 < source.size() && source[p + 1] == '"') {
                ++p;
                if (n % 2 == 0) bQuoted = !bQuoted;
            }
        } else if (c == '"') {
            bQuoted = !bQuoted;
        }
    }
    return p;
}

// Writes characters that must reach the program as they are, each inside or outside double quotes;
// quotes are opened and closed only where that changes, and backslashes before a quote doubled.
class CArgumentWriter {
public:
    explicit CArgumentWriter(std::string& out) : m_out(out), m_nStart(out.size()) {}
    void Put(char c, bool bQuoted) {
        // An open quote stays open over characters that mean the same inside quotes.
        if (bQuoted != m_bQuoted && (bQuoted || NeedsQuotes(std::string_view(&c, 1)))) Toggle();
        if (c == '"') {
            m_out.append(m_nBackslashes + 1, '\\');
            m_nBackslashes = 0;
        } else {
            m_nBackslashes = c == '\\' ? m_nBackslashes + 1 : 0;
        }
        m_out += c;
    }
    void Put(std::string_view text, bool bQuoted) {
        for (char c : text)
            Put(c, bQuoted);
    }
    // Ends the word in the user's quoting; an argument the user quoted empty stays there.
    void End(bool bQuoted) {
        if (m_out.size() == m_nStart)
            m_out += bQuoted ? "\"" : "\"\"";
        else if (bQuoted != m_bQuoted)
            Toggle();
    }

private:
    void Toggle() {
        m_out.append(m_nBackslashes, '\\');
        m_nBackslashes = 0;
        m_out += '"';
        m_bQuoted = !m_bQuoted;
    }
    std::string& m_out;
    std::size_t m_nStart;
    std::size_t m_nBackslashes = 0; // written at the end, each standing for itself
    bool m_bQuoted = false;
};

// A word with quotes of the user's own, the argument it stands for kept: a macro inside the user's
// quotes goes in as it is (the quotes already hold it together), one outside them in quotes of its
// own when its value needs them.
void ExpandQuotedWord(std::string_view word, const CMacroValues& values, std::string& strOut) {
    CArgumentWriter out(strOut);
    bool bQuoted = false;
    std::string value;
    for (std::size_t i = 0; i < word.size();) {
        const char c = word[i];
        if (c == '\\') {
            std::size_t n = 0;
            while (i + n < word.size() && word[i + n] == '\\')
                ++n;
            i += n;
            const bool bQuote = i < word.size() && word[i] == '"';
            out.Put(std::string(bQuote ? n / 2 : n, '\\'), bQuoted);
            if (bQuote) {
                if (n % 2)
                    out.Put('"', bQuoted);
                else
                    bQuoted = !bQuoted;
                ++i;
            }
        } else if (c == '"') {
            bQuoted = !bQuoted;
            ++i;
        } else if (c == '$') {
            std::string_view name = NameAt(word, i);
            i += name.size();
            if (!ExpandMacro(name, values, value))
                out.Put(name, bQuoted);
            else
                out.Put(value, bQuoted || NeedsQuotes(value));
        } else {
            out.Put(c, bQuoted);
            ++i;
        }
    }
    out.End(bQuoted);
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
        std::size_t end = WordEnd(source, p);
        std::string_view word = source.substr(p, end - p);
        p = end;
        bool bQuote = false;
        for (std::size_t d = word.find('$'); d != std::string_view::npos; d = word.find('$', d + 1)) {
            if (!ExpandMacro(NameAt(word, d), values, value)) continue;
            if (value.find('"') != std::string::npos) {
                strBad = value;
                return false;
            }
            bQuote = bQuote || NeedsQuotes(value);
        }
        if (word.find('"') != std::string_view::npos) {
            ExpandQuotedWord(word, values, strOut);
        } else if (bQuote) {
            const std::string expanded = ExpandMacros(word, values);
            std::string quoted;
            QuoteName(expanded, false, quoted);
            strOut += quoted;
        } else {
            strOut += ExpandMacros(word, values);
        }
    }
    return true;
}
