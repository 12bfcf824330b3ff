// Command line and frame placement parsing.
#include "core/cmdline.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

namespace {

// Only space and tab separate options and names.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text of -d or -i: blanks skipped, then up to the next blank (or the closing quote).
std::string TakeValue(std::string_view text, std::size_t& i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string value;
    if (i < text.size() && text[i] == '"') {
        // An unclosed quote runs to the end of the text, and i is clamped so it never passes
        // text.size().
        std::size_t end = text.find('"', i + 1);
        if (end == std::string_view::npos) end = text.size();
        value = text.substr(i + 1, end - i - 1);
        i = std::min(end + 1, text.size());
        return value;
    }
    while (i < text.size() && !IsBlank(text[i])) value += text[i++];
    return value;
}

} // namespace

int CCommandLine::ArrangeSetting() const {
    static const int arrange[] = {-1, 0, 3, 1, 2}; // none, v, h, c, m
    // m_nArrange must be 0 to 4; ParseCommandLine only ever sets 1 to 4. For example "h" (2) gives
    // 3.
    return arrange[m_nArrange];
}

std::vector<std::string> SplitNames(std::string_view text) {
    std::vector<std::string> names;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlank(text[i])) {
            ++i;
            continue;
        }
        std::string name;
        while (i < text.size() && !IsBlank(text[i])) {
            // Quoted pieces join the text next to them: a"b c"d becomes the single name "ab cd".
            if (text[i] == '"') {
                std::size_t end = text.find('"', i + 1);
                if (end == std::string_view::npos) end = text.size();
                name.append(text.substr(i + 1, end - i - 1));
                i = std::min(end + 1, text.size());
            } else {
                name += text[i++];
            }
        }
        // An empty name, such as "", is dropped.
        if (!name.empty()) names.push_back(std::move(name));
    }
    return names;
}

CCommandLine ParseCommandLine(std::string_view text) {
    CCommandLine cl;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        // The first character that is neither '-' nor '/' starts the file list. Only one letter is
        // taken per option, so "-ex a.c" sets m_bNoProject and leaves "x a.c" as the file list.
        if (c != '-' && c != '/') break;
        ++i;
        if (i >= text.size()) break;
        // Option letters match in either case.
        char opt = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i++])));
        switch (opt) {
        case 'a':
            if (i < text.size()) {
                // The letter after "a" is consumed whatever it is.
                switch (std::tolower(static_cast<unsigned char>(text[i++]))) {
                case 'v': cl.m_nArrange = 1; break;
                case 'h': cl.m_nArrange = 2; break;
                case 'c': cl.m_nArrange = 3; break;
                case 'm': cl.m_nArrange = 4; break;
                default: break;
                }
            }
            break;
        case 'd': cl.m_strProjectDir = TakeValue(text, i); break;
        case 'i': cl.m_strIniPath = TakeValue(text, i); break;
        case 'e': cl.m_bNoProject = true; break;
        case 'p': cl.m_bPrint = true; break;
        case 's': cl.m_bNoSession = true; break;
        default: break; // unknown letters are skipped
        }
    }
    if (i < text.size()) cl.m_files = SplitNames(text.substr(i));
    return cl;
}

int ScanInts(std::string_view text, int* pValues, int nMax) {
    std::size_t i = 0;
    int n = 0;
    for (; n < nMax; ++n) {
        if (n > 0) {
            if (i >= text.size() || text[i] != ',') break;
            ++i;
        }
        while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
            ++i;
        bool bNegative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        std::size_t first = i;
        long long v = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
            v = v * 10 + (text[i] - '0');
            // The bound is INT_MAX + 1 so that INT_MIN's magnitude passes. Stopping here keeps v
            // far from long long overflow.
            if (v > static_cast<long long>(INT_MAX) + 1) return -1;
        }
        // A sign with no digits counts as no number; the count read so far is returned.
        if (i == first) break;
        if (bNegative) v = -v;
        // Only a negative number may reach INT_MAX + 1 in magnitude.
        if (v > INT_MAX) return -1;
        pValues[n] = static_cast<int>(v);
    }
    return n;
}

bool ParseWindowPlacement(std::string_view text, int cxScreen, int cyScreen, CWindowPlacement& out) {
    int v[5];
    // Exactly five numbers are needed; any text after the fifth is ignored.
    if (ScanInts(text, v, 5) != 5) return false;
    // On a 1920x1080 screen, "-10,20,5000,700,1" gives 0,20,1920,700, maximised.
    CWindowPlacement p{std::max(v[0], 0), std::max(v[1], 0), std::min(v[2], cxScreen),
                       std::min(v[3], cyScreen), v[4] != 0};
    if (p.nLeft >= p.nRight || p.nTop >= p.nBottom) return false;
    out = p;
    return true;
}

bool ParseScreenFont(std::string_view entry, CScreenFontEntry& out) {
    std::size_t comma = entry.find(',');
    // The face must be 1 to FONT_FACE_LIMIT - 1 characters long.
    if (comma == std::string_view::npos || comma == 0 || comma >= FONT_FACE_LIMIT) return false;
    // Weight and italic keep these defaults when their numbers are absent.
    int v[3] = {0, 400, 0};
    int n = ScanInts(entry.substr(comma + 1), v, 3);
    if (n < 1 || v[0] <= 0 || v[1] < 0 || v[1] > 1000) return false;
    out.strFace = std::string(entry.substr(0, comma));
    out.nSize = v[0];
    out.nWeight = v[1];
    out.bItalic = v[2] != 0;
    return true;
}

bool MustRegisterCommand(std::string_view current, std::string_view modulePath) {
    while (!current.empty() && (current.front() == ' ' || current.front() == '\t')) current.remove_prefix(1);
    bool bQuoted = !current.empty() && current.front() == '"';
    if (bQuoted) current.remove_prefix(1);
    // An empty module path always asks for registration.
    if (modulePath.empty() || current.substr(0, modulePath.size()) != modulePath) return true;
    std::string_view rest = current.substr(modulePath.size());
    // After a quoted path, only the closing quote shows it is this program: `"c:\x\p.exe" "%1"`
    // against c:\x\p.exe keeps the command. A longer name such as p.exe2 does not match.
    if (bQuoted) return rest.empty() || rest.front() != '"';
    return !(rest.empty() || rest.front() == ' ' || rest.front() == '\t');
}
