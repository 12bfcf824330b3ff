// Help on a word and the include-file lookup, without the system.
#include "ui/helplookup.h"
#include "resources/resource.h"
#include "text/editlogic.h"

#include <algorithm>
#include <array>

namespace {

// clang-format off
constexpr std::array<std::string_view, 107> ENVIRONMENT_KEYWORDS{
    "#define", "#elif", "#else", "#endif", "#if", "#ifdef", "#ifndef", "#include", "#pragma", "#undef",
    "MSDOS", "M_I286", "M_I386", "M_I8086", "M_I86", "M_I86mM", "_CHAR_UNSIGNED", "_DLL", "_FAST",
    "_MSC_VER", "_MSDOS", "_M_I286", "_M_I386", "_M_I8086", "_M_I86", "_M_I86mM", "_PCODE", "_QC",
    "_WINDLL", "_WINDOWS", "__DATE__", "__FILE__", "__LINE__", "__STDC__", "__TIMESTAMP__", "__TIME__",
    "__asm", "__based", "__cdecl", "__cplusplus", "__emit", "__export", "__far", "__fastcall",
    "__fortran", "__huge", "__inline", "__interrupt", "__loadds", "__near", "__pascal", "__saveregs",
    "__segment", "__segname", "__self", "__stdcall", "__syscall", "_setargv", "_setenvp",
    "_set_new_handler", "argc", "argv", "auto", "break", "case", "char", "class", "const", "continue",
    "default", "delete", "do", "double", "else", "enum", "envp", "extern", "float", "for", "friend",
    "goto", "if", "inline", "int", "long", "main", "new", "operator", "private", "protected", "public",
    "register", "return", "short", "signed", "sizeof", "static", "struct", "switch", "this", "typedef",
    "union", "unsigned", "virtual", "void", "volatile", "while",
};
// clang-format on

bool IsBlankOrTab(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

// Compares the word with each entry of the keyword table in turn. Only an exact, case-sensitive
// match counts, so "While" or "#Include" is not a keyword.
bool IsEnvironmentKeyword(std::string_view word) {
    return std::find(ENVIRONMENT_KEYWORDS.begin(), ENVIRONMENT_KEYWORDS.end(), word) !=
           ENVIRONMENT_KEYWORDS.end();
}

// Any source other than HELP_SOURCE_CHOOSE is passed through unchanged. For "choose", the word
// decides: "sizeof" goes to HELP_SOURCE_ENV and "CreateWindow" goes to HELP_SOURCE_SDK.
int ChooseHelpSource(int nSource, std::string_view word) {
    if (nSource != HELP_SOURCE_CHOOSE) return nSource;
    return IsEnvironmentKeyword(word) ? HELP_SOURCE_ENV : HELP_SOURCE_SDK;
}

// HelpWord finds the span of the word. The start is kept, and only the length is cut to
// HELP_WORD_LIMIT bytes.
std::string HelpWordAt(std::string_view line, std::int32_t nChar) {
    CByteSpan span = HelpWord(line, nChar);
    std::size_t nLength = std::min<std::size_t>(static_cast<std::size_t>(span.nEnd - span.nStart),
                                                static_cast<std::size_t>(HELP_WORD_LIMIT));
    return std::string(line.substr(static_cast<std::size_t>(span.nStart), nLength));
}

// Only the first "%s" is replaced. "-k %s %s" with "foo" gives "-k foo %s". A format with no "%s"
// comes back unchanged, and the word is dropped.
std::string PutWordInFormat(std::string_view format, std::string_view word) {
    std::string text(format);
    std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, word);
    return text;
}

// An empty value gives an empty program with no parameters. An opening quote with no closing quote
// falls to the blank split, so the target keeps the quote. For "\"C:\\My Help\\h.exe\" /k %s", the
// target is C:\My Help\h.exe and the format is "/k %s".
CHelpRequest HelpRequestFor(std::string_view value, std::string_view word) {
    CHelpRequest req;
    if (!value.empty() && value[0] == '$') {
        req.bHelpFile = true;
        req.strTarget = value.substr(1);
        return req;
    }
    std::string_view rest;
    std::size_t close;
    if (!value.empty() && value[0] == '"' && (close = value.find('"', 1)) != std::string_view::npos) {
        req.strTarget = value.substr(1, close - 1);
        rest = value.substr(close + 1);
    } else {
        std::size_t blank = std::min(value.find(' '), value.size());
        req.strTarget = value.substr(0, blank);
        rest = value.substr(blank);
    }
    // After a closing quote, text such as "\"h.exe\"x" has no blank before it, so it is ignored.
    if (rest.empty() || rest[0] != ' ') return req; // no blank after the program: no parameters
    std::string_view format = rest.substr(1);
    // A word longer than HELP_PARAM_WORD_MAX leaves the parameters empty. The program is then
    // started bare, even when the format has text besides "%s".
    if (word.size() <= HELP_PARAM_WORD_MAX) req.strParameters = PutWordInFormat(format, word);
    return req;
}


// The marker must be followed directly by "include", so "# include" counts as none. After the
// marker, skipping 8 bytes passes both the marker and "include". A line such as "#includes" then
// finds no quote or angle bracket and is malformed. strName and *pbQuoted are written only for a
// named line.
IncludeLine IncludedFileName(std::string_view line, std::string& strName, bool* pbQuoted) {
    std::size_t p = 0;
    while (p < line.size() && IsBlankOrTab(line[p]))
        ++p;
    if (p >= line.size() || (line[p] != '#' && line[p] != '!')) return IncludeLine::none;
    if (line.substr(p + 1, 7) != "include") return IncludeLine::none;
    p += 8;
    while (p < line.size() && IsBlankOrTab(line[p]))
        ++p;
    if (p >= line.size() || (line[p] != '"' && line[p] != '<')) return IncludeLine::malformed;
    const char cClose = line[p] == '"' ? '"' : '>';
    std::string name;
    for (++p;; ++p) {
        // A name must close on its own line. Reaching the end, a CR or an LF first makes the line
        // malformed.
        if (p >= line.size() || line[p] == '\r' || line[p] == '\n') return IncludeLine::malformed;
        if (line[p] == cClose) break;
        // Only the first of two backslashes is skipped, so "a\\\\b" gives "a\\b". A single
        // backslash is kept.
        if (line[p] == '\\' && p + 1 < line.size() && line[p + 1] == '\\') ++p;
        name += line[p];
    }
    // "<>" and "\"\"" are malformed.
    if (name.empty()) return IncludeLine::malformed;
    if (pbQuoted) *pbQuoted = cClose == '"';
    strName = std::move(name);
    return IncludeLine::named;
}

// Only backslashes are looked at. "\\x\\y.h" (backslash first) and "c:\\y.h" are absolute.
// "sys\\y.h" and "y.h" are not.
bool IsAbsoluteIncludeName(std::string_view name) {
    std::size_t slash = name.find('\\');
    return slash != std::string_view::npos && (slash == 0 || name[slash - 1] == ':');
}

// The loop runs while i <= size, so the entry after the last ";" is read too. "a;;b;" gives a and
// b. An empty list gives nothing.
std::vector<std::string> IncludeSearchPath(const std::vector<std::string_view>& lists) {
    std::vector<std::string> dirs;
    for (std::string_view list : lists)
        for (std::size_t i = 0; i <= list.size();) {
            std::size_t end = std::min(list.find(';', i), list.size());
            if (end > i) dirs.emplace_back(list.substr(i, end - i));
            i = end + 1;
        }
    return dirs;
}

// A path counts only when the file system gives it a full path that probes as a file, so a
// directory with the name never matches.
std::string FindIncludedFile(CFileSystem& fs, const std::string& strDir, const std::string& strName,
                             bool bQuoted, const std::vector<std::string>& dirs) {
    auto existing = [&fs](const std::string& path) {
        std::string full = fs.FullPath(path);
        return !full.empty() && fs.Probe(full) == CFileSystem::PathKind::file ? full : std::string();
    };
    const bool bAbsolute = IsAbsoluteIncludeName(strName);
    if (bAbsolute || bQuoted) {
        std::string found = existing(PathInDirectory(strDir, strName));
        // An absolute name is tried only as given. Whether found or not, the search path is never
        // tried for it. A quoted name that is not in strDir falls through to the path. A name in
        // angle brackets skips strDir entirely.
        if (!found.empty() || bAbsolute) return found;
    }
    for (const std::string& dir : dirs) {
        // dir.back() needs non-empty entries, which IncludeSearchPath gives. "C:\\inc" and "a.h"
        // join as "C:\\inc\\a.h". "C:\\inc\\" gains no second backslash.
        std::string found = existing(dir + (dir.back() == '\\' ? "" : "\\") + strName);
        if (!found.empty()) return found;
    }
    return {};
}
