// The typing rules over a line read in pieces give the whole-line answers, wherever the pieces cut
// runs of blanks, words and multi-byte characters, and read little of a long line.
#include "text/editlogic.h"
#include "text/linepieces.h"
#include "text/utf8text.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

// A line handed out in pieces, counting the bytes asked for.
struct CountingLine {
    std::string text;
    mutable std::size_t nRead = 0;
    CLinePieces Pieces() const {
        return CLinePieces(
            [this](std::size_t from, std::size_t to) {
                EXPECT_LE(from, to);
                EXPECT_LE(to, text.size());
                nRead += to - from;
                return text.substr(from, to - from);
            },
            text.size());
    }
};

std::string Repeat(const std::string& s, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += s;
    return out;
}

// Lines whose interesting places fall on and beside the first pieces' seams (256, 512, 1024 bytes).
std::vector<std::string> Lines() {
    const std::string euro = "\xE2\x82\xAC", pile = "\xF0\x9F\x93\x9A";
    return {
        "",
        "   ",
        "    text",
        "\tif (x) {   ",
        "x =    y",
        "my_var2+1",
        std::string(255, ' ') + "x",
        std::string(256, ' ') + "{" + std::string(300, '\t'),
        std::string(1000, ' '),
        " \t" + std::string(700, 'w') + "(" + std::string(257, ' ') + "z",
        "a+" + Repeat(euro, 300) + "_" + Repeat(pile, 200) + ".",
        std::string(254, 'a') + euro + std::string(3, 'b') + pile + " " + std::string(600, 'c'),
        std::string(511, ':') + "\xE2\x82" + "q" + Repeat("\xC3\xA9", 400), // a cut sequence is a character of its own
    };
}

// Every position of each line gives the answers of the whole-line rules, in ANSI and UTF-8.
TEST(LinePieces, RulesAnswerAsOverTheWholeLine) {
    for (const std::string& text : Lines()) {
        CountingLine line{text};
        CLinePieces pieces = line.Pieces();
        const std::string withCr = text + "\r";
        for (std::size_t p = 0; p <= text.size(); ++p) {
            SCOPED_TRACE("line of " + std::to_string(text.size()) + " bytes, position " + std::to_string(p));
            EXPECT_EQ(HomeTarget(pieces, p), HomeTarget(text, p));
            for (bool block : {false, true})
                EXPECT_EQ(EnterIndent(pieces, p, block, 8, 4), EnterIndent(text, p, block, 8, 4));
            EXPECT_EQ(BlanksAfter(pieces, p), BlanksAfter(text, p));
            EXPECT_EQ(WordAround(pieces, p, false), std::make_pair(WordStart(withCr, p), WordEnd(withCr, p)));
            EXPECT_EQ(WordAround(pieces, p, true), std::make_pair(Utf8WordStart(withCr, p), Utf8WordEnd(withCr, p)));
            EXPECT_EQ(NextChar(pieces, p, false), p < text.size() ? p + 1 : p);
            EXPECT_EQ(NextChar(pieces, p, true), Utf8Next(text, p));
        }
    }
}

// On a line of ten million bytes each rule reads a few hundred bytes around what it looks at.
TEST(LinePieces, ALongLineIsReadOnlyWhereTheRuleLooks) {
    CountingLine line{"\t  " + std::string(10'000'000, 'w') + "  {  x"};
    CLinePieces pieces = line.Pieces();
    const std::size_t end = line.text.size(), middle = end / 2;
    struct Case {
        const char* what;
        std::function<std::size_t()> answer;
        std::size_t expected;
    } cases[] = {
        {"Home from the end", [&] { return HomeTarget(pieces, end); }, 3},
        {"Home from the first non-blank", [&] { return HomeTarget(pieces, 3); }, 0},
        {"Enter after the brace", [&] { return std::size_t(EnterIndent(pieces, end - 3, true, 8, 4)); }, 14},
        {"blanks after the brace", [&] { return BlanksAfter(pieces, end - 3); }, 2},
        {"overtype in the middle", [&] { return NextChar(pieces, middle, true); }, middle + 1},
        {"word after the brace", [&] { return WordAround(pieces, end - 1, false).first; }, end - 1},
    };
    for (const Case& c : cases) {
        line.nRead = 0;
        EXPECT_EQ(c.answer(), c.expected) << c.what;
        EXPECT_LT(line.nRead, 4096u) << c.what;
    }
    // A word as long as the line is read whole, once per doubling.
    line.nRead = 0;
    EXPECT_EQ(WordAround(pieces, middle, false), std::make_pair(std::size_t(3), end - 6));
    EXPECT_LT(line.nRead, 4 * end);
}

} // namespace
