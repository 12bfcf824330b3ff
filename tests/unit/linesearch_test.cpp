// Searching a block of lines at once must answer exactly what the multi-file search's line-by-line walk does.
#include "search/linesearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

std::ostream& operator<<(std::ostream& os, const CLineMatch& m) {
    return os << "{line " << m.m_nLine << " at " << m.m_nStart << " length " << m.m_nLength << " match "
              << m.m_nMatch << "}";
}

namespace {

// The file read the way the multi-file search reads it, written as plainly as possible: in text mode (CR LF
// becomes LF), pieces of up to nPieceLimit characters counting the LF, each piece without its LF searched
// alone unless empty.
std::vector<CLineMatch> LineByLine(PatternBuffer& buffer, std::string_view text, int32_t nPieceLimit,
                                   int32_t& nLines) {
    std::string read;
    std::vector<int32_t> origin; // where each character read lies in text
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        read += text[i];
        origin.push_back(static_cast<int32_t>(i));
    }
    std::vector<CLineMatch> matches;
    nLines = 0;
    for (size_t pos = 0; pos < read.size(); ++nLines) {
        size_t n = 0;
        bool bLineEnd = false;
        while (pos + n < read.size() && (nPieceLimit == 0 || n < static_cast<size_t>(nPieceLimit)))
            if (read[pos + n++] == '\n') {
                bLineEnd = true;
                break;
            }
        const int32_t length = static_cast<int32_t>(n - bLineEnd);
        if (length > 0) {
            const int32_t r = SearchPattern(buffer, read.data() + pos, length, 0, length, nullptr);
            if (r != REGEX_NO_MATCH) matches.push_back({origin[pos], length, nLines, r});
        }
        pos += n;
    }
    return matches;
}

struct CPattern {
    // A constructor rather than member initialisers: GCC 12 takes the brace-initialised table
    // entries for half-built strings otherwise.
    CPattern(const char* pszText = "", bool bFoldCase = false, uint32_t nBudget = REGEX_STEP_BUDGET,
             int nMemoMode = REGEX_MEMO_AUTO)
        : text(pszText), bFold(bFoldCase), nStepBudget(nBudget), nMemo(nMemoMode) {}
    std::string text;
    bool bFold;
    uint32_t nStepBudget;
    int nMemo;
};

// Compiles into buffer, as the multi-file search does, with the step budget lowered and the memo switched
// off first when asked.
void Compile(const CPattern& pattern, PatternBuffer& buffer) {
    buffer.m_bFoldCase = pattern.bFold;
    buffer.m_nStepBudget = pattern.nStepBudget;
    buffer.m_nMemo = pattern.nMemo;
    ASSERT_EQ(CompilePattern(pattern.text.data(), static_cast<int32_t>(pattern.text.size()), buffer),
              REGEX_OK)
        << pattern.text;
}

std::vector<CLineMatch> Block(const CPattern& pattern, std::string_view text, int32_t nPieceLimit,
                              bool bNumber, int32_t& nLines, bool bWholeUtf8 = false) {
    PatternBuffer buffer(40);
    Compile(pattern, buffer);
    // Exactly sized, so that the sanitizer build catches any read past the block.
    const std::unique_ptr<char[]> block(new char[text.size()]);
    std::copy(text.begin(), text.end(), block.get());
    std::vector<CLineMatch> matches{{1, 2, 3, 4}}; // left over from an earlier block
    nLines =
        SearchLines(buffer, block.get(), static_cast<int32_t>(text.size()), nPieceLimit, bNumber, matches, nullptr,
                    bWholeUtf8);
    return matches;
}

TEST(LineSearch, ReadsLinesAsTheMultiFileSearchDoes) {
    const std::string x600 = std::string(511, 'x') + "ab" + std::string(87, 'y');
    const std::string x512 = std::string(512, 'x');
    struct Case {
        CPattern pattern;
        std::string text;
        int32_t nPieceLimit;
        int32_t nLines;
        std::vector<CLineMatch> matches;
    };
    const Case cases[] = {
        // Empty lines are never searched, whatever the pattern.
        {{"^$"}, "a\n\n\r\nb", 512, 4, {}},
        {{"x*"}, "\n\r\nx\n", 512, 3, {{3, 1, 2, 0}}},
        // The line end is not part of the line; a lone CR is.
        {{"b$"}, "ab\r\ncb\nb", 512, 3, {{0, 2, 0, 1}, {4, 2, 1, 1}, {7, 1, 2, 0}}},
        {{"b[^x]"}, "ab\r\nab\rc\n", 512, 2, {{4, 4, 1, 1}}},
        {{"b[^x]$"}, "ab\r\r\n", 512, 1, {{0, 3, 0, 1}}},
        // A long line is read in pieces: a match across the cut is lost, ^ holds at each piece's start, and
        // the lines after it are numbered one higher.
        {{"ab"}, x600 + "\nab\n", 512, 3, {{601, 2, 2, 0}}},
        {{"^b"}, x600 + "\n", 512, 2, {{512, 88, 1, 0}}},
        {{"ab"}, x600 + "\nab\n", 0, 2, {{0, 600, 0, 511}, {601, 2, 1, 0}}},
        // A line of exactly the limit leaves an empty piece, even with CR LF; at the end of the file it does
        // not.
        {{"z"}, x512 + "\r\nz\n", 512, 3, {{514, 1, 2, 0}}},
        {{"x"}, "z\n" + x512, 512, 2, {{2, 512, 1, 0}}},
        // The last line of the file may lack its LF.
        {{"yz"}, "a\nxyz", 512, 2, {{2, 3, 1, 1}}},
        {{"Yz", true}, "a\nxyZ\r", 512, 2, {{2, 4, 1, 1}}},
        // A line that gives up is reported as such, also where the literal is missing and the line is too
        // long for its absence to prove anything.
        {{"a*a*a*b", false, 10000, REGEX_MEMO_OFF},
         "ab\n" + std::string(60, 'a') + "\naab\n",
         512,
         3,
         {{0, 2, 0, 0}, {3, 60, 1, REGEX_GAVE_UP}, {64, 3, 2, 0}}},
        {{"a*a*a*b", false, 100000, REGEX_MEMO_OFF},
         "x\n" + std::string(58, 'a') + "\ncc\nab\n",
         0,
         4,
         {{2, 58, 1, REGEX_GAVE_UP}, {64, 2, 3, 0}}},
        // With the memo the same lines answer.
        {{"a*a*a*b", false, 10000},
         "ab\n" + std::string(60, 'a') + "\naab\n",
         512,
         3,
         {{0, 2, 0, 0}, {64, 3, 2, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pattern '" + c.pattern.text + "' text '" + c.text.substr(0, 40) + "'");
        int32_t nLines = 0;
        EXPECT_EQ(Block(c.pattern, c.text, c.nPieceLimit, true, nLines), c.matches);
        EXPECT_EQ(nLines, c.nLines);
        // Without numbering, the same lines.
        std::vector<CLineMatch> unnumbered = c.matches;
        for (CLineMatch& m : unnumbered)
            m.m_nLine = -1;
        EXPECT_EQ(Block(c.pattern, c.text, c.nPieceLimit, false, nLines), unnumbered);
        EXPECT_EQ(nLines, -1);
    }
}

TEST(LineSearch, PiecesOfUtf8TextEndBeforeACharacterTheLimitWouldCut) {
    std::string eAcutes, emoji, marks;
    for (int i = 0; i < 300; ++i) eAcutes += "\xC3\xA9";
    for (int i = 0; i < 200; ++i) emoji += "\xF0\x9F\x98\x80";
    for (int i = 0; i < 600; ++i) marks += "\x80";
    struct Case {
        const char* what;
        std::string text;
        bool bWholeUtf8;
        int32_t nLines;
        std::vector<CLineMatch> matches; // "." matches at the start of every piece
    } cases[] = {
        {"two-byte characters", "a" + eAcutes + "\nz\n", true, 3, {{0, 511, 0, 0}, {511, 90, 1, 0}, {602, 1, 2, 0}}},
        {"bytes in the code page", "a" + eAcutes + "\nz\n", false, 3, {{0, 512, 0, 0}, {512, 89, 1, 0}, {602, 1, 2, 0}}},
        {"four-byte characters", "ab" + emoji + "\r\n", true, 2, {{0, 510, 0, 0}, {510, 292, 1, 0}}},
        // Whole characters filling the limit exactly leave the empty piece as in the code page.
        {"a full piece", eAcutes.substr(0, 512) + "\nz", true, 3, {{0, 512, 0, 0}, {513, 1, 2, 0}}},
        // Bytes that start no character are cut where the limit says.
        {"no characters", marks + "\n", true, 2, {{0, 512, 0, 0}, {512, 88, 1, 0}}},
    };
    for (const Case& c : cases) {
        int32_t nLines = 0;
        EXPECT_EQ(Block({"."}, c.text, LINE_PIECE_LIMIT, true, nLines, c.bWholeUtf8), c.matches) << c.what;
        EXPECT_EQ(nLines, c.nLines) << c.what;
    }
}

// Random blocks and patterns against the line-by-line walk: literal and no-literal patterns, folding,
// anchors, CR LF and LF, empty, long and unterminated lines, piece limits, and step budgets low enough to
// give up, with the memo off or taking over.
TEST(LineSearch, AgreesWithSearchingEachLine) {
    std::mt19937 rng(4711);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* const tokens[] = {"a",    "b",   "c", "A", "B",   "ab",    "ba",  ".",        "[ab]",
                                  "[^a]", "*",   "+", "?", "^",   "$",     "\\<", "\\>",      "\\(",
                                  "\\)",  "\\1", " ", "_", "\\t", "[a-c]", "aab", "\\(a*\\)*"};
    const char* const openers[] = {".", "[ab]", "[^a]", "\\<", "[a-c]*", "b*", "\\(a\\)", "a?", "^", "a*a*"};
    const char alphabet[] = "aaabbbcAB _\t\r";
    const int32_t pieceLimits[] = {0, 3, 7, LINE_PIECE_LIMIT};
    int nGaveUp = 0, nLongLinesChecked = 0;
    for (int iter = 0; iter < 10000; ++iter) {
        CPattern pattern;
        const int nKind = pick(3); // a leading literal, a literal after the first item, maybe none
        if (nKind == 1) pattern.text += openers[pick(static_cast<int>(std::size(openers)))];
        if (nKind < 2) pattern.text += std::string(1 + pick(3), "abAB_"[pick(5)]);
        for (int n = pick(5); n > 0; --n)
            pattern.text += tokens[pick(static_cast<int>(std::size(tokens)))];
        pattern.bFold = pick(3) == 0;
        if (pick(3) == 0) {
            pattern.nStepBudget = 8 + pick(100);
            if (pick(3) != 0) pattern.nMemo = REGEX_MEMO_OFF;
        }

        const int32_t nPieceLimit = pieceLimits[pick(static_cast<int>(std::size(pieceLimits)))];
        std::string text;
        for (int nLines = pick(30); nLines > 0; --nLines) {
            int nLength = pick(4) == 0 ? 0 : pick(12);
            if (pick(20) == 0) nLength = nPieceLimit == LINE_PIECE_LIMIT ? 500 + pick(600) : 20 + pick(60);
            for (int i = 0; i < nLength; ++i)
                text += alphabet[pick(static_cast<int>(sizeof alphabet) - 1)];
            text += pick(2) ? "\n" : "\r\n";
        }
        if (pick(3) == 0) // a last line without its LF
            for (int n = 1 + pick(8); n > 0; --n)
                text += alphabet[pick(static_cast<int>(sizeof alphabet) - 1)];

        PatternBuffer reference;
        reference.m_bFoldCase = pattern.bFold;
        reference.m_nStepBudget = pattern.nStepBudget;
        reference.m_nMemo = pattern.nMemo;
        if (CompilePattern(pattern.text.data(), static_cast<int32_t>(pattern.text.size()), reference) !=
            REGEX_OK)
            continue;
        int32_t nExpectedLines = 0;
        const std::vector<CLineMatch> expected = LineByLine(reference, text, nPieceLimit, nExpectedLines);
        const bool bNumber = pick(4) != 0;
        int32_t nLines = 0;
        const std::vector<CLineMatch> found = Block(pattern, text, nPieceLimit, bNumber, nLines);
        std::vector<CLineMatch> wanted = expected;
        if (!bNumber)
            for (CLineMatch& m : wanted)
                m.m_nLine = -1;
        ASSERT_EQ(found, wanted) << "pattern '" << pattern.text << "' fold " << pattern.bFold << " budget "
                                 << pattern.nStepBudget << " memo " << pattern.nMemo << " pieces "
                                 << nPieceLimit << " text '" << text << "'";
        ASSERT_EQ(nLines, bNumber ? nExpectedLines : -1) << pattern.text;

        const int32_t nKnownUpTo = PatternLiteralLimit(reference);
        for (const CLineMatch& m : expected)
            nGaveUp += m.m_nMatch == REGEX_GAVE_UP && nKnownUpTo >= 0;
        nLongLinesChecked += nKnownUpTo >= 0 && nKnownUpTo < nPieceLimit;
    }
    // The comparison reached the lines that give up and the long lines a literal cannot rule out.
    EXPECT_GT(nGaveUp, 50);
    EXPECT_GT(nLongLinesChecked, 200);
}

} // namespace
