// Command line and frame placement parsing.
#include "core/cmdline.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The text of -d or -i: blanks skipped, then up to the next blank (or the closing quote).
std::string TakeValue(std::string_view text, std::size_t& i) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    std::string value;
    if (i < text.size() && text[i] == '"') {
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
            if (text[i] == '"') {
                std::size_t end = text.find('"', i + 1);
                if (end == std::string_view::npos) end = text.size();
                name.append(text.substr(i + 1, end - i - 1));
                i = std::min(end + 1, text.size());
            } else {
                name += text[i++];
            }
        }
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
        if (c != '-' && c != '/') break;
        ++i;
        if (i >= text.size()) break;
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

bool ParseWindowPlacement(std::string_view text, int cxScreen, int cyScreen, CWindowPlacement& out) {
    std::string s(text);
    int l, t, r, b, m;
    if (std::sscanf(s.c_str(), "%d,%d,%d,%d,%d", &l, &t, &r, &b, &m) != 5) return false;
    out.nLeft = std::max(l, 0);
    out.nTop = std::max(t, 0);
    out.nRight = std::min(r, cxScreen);
    out.nBottom = std::min(b, cyScreen);
    out.bMaximized = m != 0;
    return true;
}

bool MustRegisterCommand(std::string_view current, std::string_view modulePath) {
    while (!current.empty() && (current.front() == ' ' || current.front() == '\t')) current.remove_prefix(1);
    bool bQuoted = !current.empty() && current.front() == '"';
    if (bQuoted) current.remove_prefix(1);
    if (modulePath.empty() || current.substr(0, modulePath.size()) != modulePath) return true;
    std::string_view rest = current.substr(modulePath.size());
    if (bQuoted) return rest.empty() || rest.front() != '"';
    return !(rest.empty() || rest.front() == ' ' || rest.front() == '\t');
}
