// The program's string table read from resources/strings.rc and resources/resource.h, so native
// tests check the texts the program ships rather than copies of them.
#pragma once

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

class CSourceStringTable {
public:
    // Reads each #define of an IDS_ or ID_ name with a decimal value from resource.h, then each
    // strings.rc line made of a name or number and one quoted text. A name with no define is
    // skipped, so only lines that resolve to an identifier enter the table.
    CSourceStringTable() {
        std::map<std::string, unsigned> ids;
        std::ifstream header(Path("resources/resource.h"));
        std::regex define(R"(^#define\s+(IDS_\w+|ID_\w+)\s+(\d+))");
        for (std::string line; std::getline(header, line);) {
            std::smatch m;
            if (std::regex_search(line, m, define)) ids[m[1]] = static_cast<unsigned>(std::stoul(m[2]));
        }
        std::ifstream rc(Path("resources/strings.rc"));
        // The whole line must match: optional indent, a word, blanks, then one quoted text
        // allowing backslash escapes and doubled quotes, and only blanks after it.
        std::regex entry(R"(^\s*(\w+)\s+\"((?:[^\"\\]|\\.|\"\")*)\"\s*$)");
        for (std::string line; std::getline(rc, line);) {
            std::smatch m;
            if (!std::regex_match(line, m, entry)) continue;
            std::string name = m[1];
            unsigned nId = 0;
            // A line whose name starts with a digit uses that number directly as its identifier.
            if (std::isdigit(static_cast<unsigned char>(name[0])))
                nId = static_cast<unsigned>(std::stoul(name));
            else if (auto it = ids.find(name); it != ids.end())
                nId = it->second;
            else
                continue;
            // Checked before assigning: a repeated identifier is recorded, and its later text
            // replaces the earlier one.
            if (m_strings.count(nId)) m_aDuplicates.push_back(nId);
            m_strings[nId] = Unescape(m[2]);
        }
    }
    bool Loaded() const { return !m_strings.empty(); }
    bool Has(unsigned nId) const { return m_strings.count(nId) != 0; }
    std::string operator()(unsigned nId) const {
        auto it = m_strings.find(nId);
        // An absent identifier yields "*" around its number, e.g. "*57*", so a comparison fails
        // visibly instead of matching an empty text.
        return it != m_strings.end() ? it->second : "*" + std::to_string(nId) + "*";
    }
    const std::map<unsigned, std::string>& All() const { return m_strings; }
    // Identifiers given to more than one entry: the resource compiler keeps one text of them.
    const std::vector<unsigned>& Duplicates() const { return m_aDuplicates; }

private:
    static std::string Path(const std::string& rel) {
#ifdef _WIN32
        return std::string("Z:") + ORBELD_SOURCE_DIR + "/" + rel;
#else
        return std::string(ORBELD_SOURCE_DIR) + "/" + rel;
#endif
    }
    // \n and \t become newline and tab, a backslash before any other character keeps that
    // character, and "" becomes one quote. A backslash at the very end stays as it is.
    static std::string Unescape(const std::string& s) {
        std::string out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                char c = s[++i];
                out += c == 'n' ? '\n' : c == 't' ? '\t' : c;
            } else if (s[i] == '"' && i + 1 < s.size() && s[i + 1] == '"') {
                out += '"';
                ++i;
            } else {
                out += s[i];
            }
        }
        return out;
    }
    std::map<unsigned, std::string> m_strings;
    std::vector<unsigned> m_aDuplicates;
};
