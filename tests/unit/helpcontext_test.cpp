// Every help context number the program's sources ask for leads to a page that exists.
#include "dialogs/helpcontext.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

#ifdef _WIN32
const std::filesystem::path SOURCE_DIR = std::string("Z:") + ORBELD_SOURCE_DIR;
#else
const std::filesystem::path SOURCE_DIR = ORBELD_SOURCE_DIR;
#endif

TEST(HelpContext, EveryNumberTheSourcesUseHasAPageThatExists) {
    // The numbers inside each ShowHelp( ... ) call, whatever expression holds them.
    std::regex call(R"(ShowHelp\(([^;]*)\);)"), number(R"(-?\b\d+\b)");
    std::set<int> used;
    for (const char* dir : {"app", "edit", "search", "view", "print", "project", "dialogs"})
        for (const auto& entry : std::filesystem::directory_iterator(SOURCE_DIR / dir)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string source = text.str();
            for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it) {
                const std::string args = (*it)[1];
                for (std::sregex_iterator n(args.begin(), args.end(), number); n != end; ++n)
                    used.insert(std::stoi((*n)[0]));
            }
        }
    for (int nRequired : {1, 2, 3, 4, 5, 6, 39, 40, 61, 62})
        EXPECT_TRUE(used.count(nRequired)) << "scan missed " << nRequired;
    for (int n : used)
        EXPECT_TRUE(HasHelpPage(n)) << "context " << n << " has no page";
    for (const CHelpPage& page : HelpPages())
        EXPECT_TRUE(std::filesystem::is_regular_file(SOURCE_DIR / "help" / page.pszPage))
            << page.nContext << ": " << page.pszPage;
    EXPECT_STREQ(HelpPageFor(12345), "contents.html");
}

} // namespace
