// Every help context number the program's sources ask for leads to a page that exists.
#include "ui/helpcontext.h"

#include <gtest/gtest.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

#ifdef _WIN32
const std::filesystem::path SOURCE_DIR = std::string("Z:") + ORBELD_SOURCE_DIR;
#else
const std::filesystem::path SOURCE_DIR = ORBELD_SOURCE_DIR;
#endif

std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(HelpContext, EveryNumberTheSourcesUseHasAPageThatExists) {
    const char* const dirs[] = {"app", "core", "text", "ui", "edit", "search", "view", "print", "project", "dialogs"};
    // Upper-case names given a number (named constants, enumerators, macros), wherever defined;
    // a name defined twice keeps every value, so each is checked.
    std::regex definition(R"(\b([A-Z][A-Z0-9_]*)\s*=\s*(-?\d+)\s*[;,}]|#define\s+([A-Z][A-Z0-9_]*)\s+(-?\d+)\b)");
    std::multimap<std::string, int> constants;
    for (const char* dir : dirs)
        for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR / dir)) {
            const std::string source = ReadSource(entry.path());
            for (std::sregex_iterator it(source.begin(), source.end(), definition), end; it != end; ++it) {
                const bool bMacro = (*it)[3].matched;
                constants.emplace((*it)[bMacro ? 3 : 1], std::stoi((*it)[bMacro ? 4 : 2]));
            }
        }
    // The numbers inside each ShowHelp( ... ) call, whatever expression holds them, and the values
    // of the named constants there; a constant whose value cannot be found fails.
    // A call, not the definition: its argument holds no ";" and at most one level of parentheses.
    std::regex call(R"((?:^|[^:\w])ShowHelp\(([^;()]*(?:\([^;()]*\)[^;()]*)*)\);)"), token(R"(-?\b\d+\b|\b[A-Za-z_]\w*\b)"),
        constantName("[A-Z][A-Z0-9_]*");
    std::set<int> used;
    for (const char* dir : dirs)
        for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR / dir)) {
            if (entry.path().extension() != ".cpp") continue;
            const std::string source = ReadSource(entry.path());
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
                const std::string args = (*it)[1];
                for (std::sregex_iterator t(args.begin(), args.end(), token); t != end; ++t) {
                    const std::string word = (*t)[0];
                    if (std::isdigit(static_cast<unsigned char>(word.back())) &&
                        !std::isalpha(static_cast<unsigned char>(word[0])) && word[0] != '_') {
                        used.insert(std::stoi(word));
                        continue;
                    }
                    if (!std::regex_match(word, constantName)) continue; // a variable or a member
                    auto [first, last] = constants.equal_range(word);
                    EXPECT_TRUE(first != last) << entry.path().filename() << ": no value found for " << word;
                    for (auto c = first; c != last; ++c)
                        used.insert(c->second);
                }
            }
        }
    for (int nRequired : {-1, 0, 1, 2, 3, 4, 5, 6, 10, 29, 39, 40, 50, 60, 61, 62, 64})
        EXPECT_TRUE(used.count(nRequired)) << "scan missed " << nRequired;
    for (int n : used)
        EXPECT_TRUE(HasHelpPage(n)) << "context " << n << " has no page";
    for (const CHelpPage& page : HelpPages())
        EXPECT_TRUE(std::filesystem::is_regular_file(SOURCE_DIR / "help" / page.pszPage))
            << page.nContext << ": " << page.pszPage;
    EXPECT_STREQ(HelpPageFor(12345), "contents.html");
}

} // namespace
