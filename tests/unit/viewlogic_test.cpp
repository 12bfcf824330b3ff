// The views' line and row rules: tab columns, smart Home, words, copy, the line search and the hex
// rows, addresses and windowed byte search.
#include "memory_reader.h"
#include "resources/resource.h"
#include "view/hexlogic.h"
#include "view/textlogic.h"

#include <gtest/gtest.h>

#include <cstring>
#include <tuple>

namespace {

// Opens an in-memory text as a CLineFile. The CMemoryFile is shared with the reader, so the bytes
// put into it after construction are the bytes Open reads.
struct COpenFile {
    std::shared_ptr<CMemoryFile> pFile = std::make_shared<CMemoryFile>();
    CLineFile file;
    // pFile is declared before file, so it is already built when the initialiser list hands it to
    // the reader.
    explicit COpenFile(std::string data) : file(8, std::make_unique<CMemoryReader>(pFile)) {
        // The data goes in before Open, because Open is the first read of the file.
        pFile->m_data = std::move(data);
        EXPECT_TRUE(file.Open("c:\\x.txt"));
    }
};

// ASSERT_EQ in a void helper returns only from this helper, so a pattern that fails to compile
// still lets the calling test run on. Setting m_bNeedsCompile makes CompileSearchState take the
// new pattern and direction.
void Compile(CSearchState& state, const std::string& strPattern, bool bForward = true) {
    state.m_strFind = strPattern;
    state.m_bForward = bForward;
    state.m_bNeedsCompile = true;
    ASSERT_EQ(CompileSearchState(state), 0u);
}

// The display column is left at 0 because these tests give only a line and a character.
CViewPos At(std::int64_t nLine, std::int32_t nChar) { return CViewPos{nLine, nChar, 0}; }

} // namespace

TEST(TextViewColumns, TabsAndTargets) {
    // The line "\tx" with tabs of 8: x stands at cell 8; a click in the tab's spaces goes after it.
    EXPECT_EQ(DisplayColumn("\tx", 1, 8), 8);
    // "\tx" has two characters taking cells 0-7 and 8, so asking for character 9 gives the end
    // cell, 9.
    EXPECT_EQ(DisplayColumn("\tx", 9, 8), 9) << "the column is limited to the line";
    // In "ab\tc" with tabs of 4, a and b take cells 0 and 1 and the tab runs from 2 to 4.
    EXPECT_EQ(DisplayColumn("ab\tc", 3, 4), 4);
    // Each case maps a target cell to the character at or after it and that character's cell. For
    // {"\tx", 3}, cell 3 lies in the tab's cells 0-7, so the result is character 1 at cell 8. A
    // target of 40 stops at the end, 2 and 9, and an empty line gives 0 and 0.
    struct {
        const char* line;
        std::int32_t nTarget, nChar, nDisp;
    } cases[] = {
        {"\tx", 3, 1, 8}, {"\tx", 0, 0, 0}, {"\tx", 8, 1, 8}, {"\tx", 9, 2, 9},
        {"\tx", 40, 2, 9}, {"abc", 2, 2, 2}, {"", 5, 0, 0},
    };
    for (const auto& c : cases) {
        std::int32_t nChar, nDisp;
        DisplayToChar(c.line, c.nTarget, 8, nChar, nDisp);
        EXPECT_EQ(nChar, c.nChar) << c.line << " " << c.nTarget;
        EXPECT_EQ(nDisp, c.nDisp) << c.line << " " << c.nTarget;
    }
}

TEST(TextViewColumns, SmartHomeAndWords) {
    // Four spaces and abc: from 6 to 4, then 0, then 4 again.
    EXPECT_EQ(SmartHomeColumn("    abc", 6), 4);
    EXPECT_EQ(SmartHomeColumn("    abc", 4), 0);
    EXPECT_EQ(SmartHomeColumn("    abc", 0), 4);
    // With no indentation the first non-blank is column 0, so Home only goes there.
    EXPECT_EQ(SmartHomeColumn("abc", 2), 0);

    // Turns the returned span into its text so the cases compare words rather than offsets.
    auto word = [](std::string_view line, int n) {
        CByteSpan s = WordSelection(line, n);
        return std::string(line.substr(static_cast<std::size_t>(s.nStart), static_cast<std::size_t>(s.nEnd - s.nStart)));
    };
    // Position 4 is inside foo_bar, and the underscore keeps the identifier whole.
    EXPECT_EQ(word("foo_bar(1)", 4), "foo_bar");
    // Position 7 is the '(', which is selected alone.
    EXPECT_EQ(word("foo_bar(1)", 7), "(");
    EXPECT_EQ(word("foo_bar(1)", 10), "") << "nothing at the line's end";
    // Position 3 is inside "define", and the span runs from 0 to 7, which takes in the '#'.
    CByteSpan help = HelpWord("#define X", 3);
    EXPECT_EQ(help.nStart, 0);
    EXPECT_EQ(help.nEnd, 7) << "the # belongs to the word looked up";
    help = HelpWord("a + b", 2);
    EXPECT_EQ(help.nEnd - help.nStart, 1) << "an operator is looked up by itself";
}

// The file has five lines, 0 to 4, with a mixed ending on the last; At(5, 0) is the place after
// the last line.
TEST(TextViewCopy, JoinsWithCrLfAndRefusesTooLarge) {
    COpenFile f("l0\nl1\nabcdef\nline4\nl5\r\n");
    std::string text;
    ASSERT_TRUE(SelectionText(f.file, At(2, 2), At(4, 0), "", 1000, text));
    EXPECT_EQ(text, "cdef\r\nline4\r\n");
    // The fourth argument is put in front of the copied text.
    ASSERT_TRUE(SelectionText(f.file, At(4, 0), At(5, 0), "old", 1000, text));
    EXPECT_EQ(text, "oldl5\r\n") << "a selection ending on the line after the last ends with CR LF";
    ASSERT_TRUE(SelectionText(f.file, At(2, 1), At(2, 3), "", 1000, text));
    EXPECT_EQ(text, "bc");
    text = "kept";
    // The whole file is more than the limit of 10 bytes, so the call fails and leaves the output
    // string as it was.
    EXPECT_FALSE(SelectionText(f.file, At(0, 0), At(5, 0), "", 10, text));
    EXPECT_EQ(text, "kept") << "a selection too large builds nothing";
}

// Copy reads what it copies: no buffer as long as the file's longest line, which may be far longer.
TEST(TextViewCopy, BuffersOnlyWhatIsCopied) {
    // Records the largest buffer size any ReadRecord call asks for, so the test can see how much
    // the copy buffered.
    class CWatchedLineFile : public CLineFile {
    public:
        using CLineFile::CLineFile;
        std::int32_t ReadRecord(char* pBuffer, std::int32_t nSize) override {
            m_nLargestAsked = std::max(m_nLargestAsked, nSize);
            return CLineFile::ReadRecord(pBuffer, nSize);
        }
        std::int32_t m_nLargestAsked = 0;
    };
    auto pData = std::make_shared<CMemoryFile>();
    pData->m_data = "xabcy\n" + std::string(1 << 20, 'w') + "\nlast\n";
    CWatchedLineFile file(8, std::make_unique<CMemoryReader>(pData));
    ASSERT_TRUE(file.Open("c:\\x.txt"));
    ASSERT_EQ(file.m_nMaxRecordLength, 1 << 20);
    std::string text;
    ASSERT_TRUE(SelectionText(file, At(0, 1), At(0, 4), "", 1000, text));
    EXPECT_EQ(text, "abc");
    EXPECT_LE(file.m_nLargestAsked, 4) << "the bytes up to the copy's end on the line, no more";
    // The limit of 2 MiB lets the copy take in the whole long line.
    ASSERT_TRUE(SelectionText(file, At(0, 3), At(2, 2), "", 2 << 20, text));
    EXPECT_EQ(text, "cy\r\n" + std::string(1 << 20, 'w') + "\r\nla");
}

TEST(TextViewSearch, FoldedUtf8LinesMatchAFoldedPatternAtTheirOwnPositions) {
    // "ÉTÉ" and "été" in UTF-8: a folded pattern finds the capitals only in folded lines, and the match's
    // bytes are the line's.
    COpenFile f("x \xC3\x89T\xC3\x89\n\xC3\xA9t\xC3\xA9\n");
    struct Case {
        bool bFold;
        std::int64_t nLine;
        std::int32_t nStart, nEnd;
    } cases[] = {{true, 0, 2, 7}, {false, 1, 0, 5}};
    for (const Case& c : cases) {
        CSearchState state;
        Compile(state, "\xC3\xA9t\xC3\xA9");
        // The 100 is the line limit that LongLineIsCutNotGarbled shows: bytes past it are not
        // searched.
        CViewMatch m = SearchLines(state, f.file, At(0, 0), At(0, 0), false, 100, [](unsigned) { return true; }, c.bFold);
        ASSERT_EQ(m.nOutcome, FIND_FOUND) << c.bFold;
        EXPECT_EQ(std::make_tuple(m.nLine, m.nStart, m.nEnd), std::make_tuple(c.nLine, c.nStart, c.nEnd)) << c.bFold;
    }
}

TEST(TextViewSearch, ForwardBackwardRestartAndLineStart) {
    COpenFile f("alpha\nbeta\ngamma beta\n\ndelta\n");
    CSearchState state;
    std::vector<unsigned> asked;
    auto yes = [&](unsigned nId) { asked.push_back(nId); return true; };
    auto no = [&](unsigned nId) { asked.push_back(nId); return false; };

    Compile(state, "beta");
    CViewMatch m = SearchLines(state, f.file, At(1, 1), At(1, 1), true, 100, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nLine, 2);
    EXPECT_EQ(m.nStart, 6);
    EXPECT_EQ(m.nEnd, 10);
    m = SearchLines(state, f.file, At(2, 6), At(2, 10), true, 100, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND) << "the restart question was answered yes";
    EXPECT_EQ(m.nLine, 1);
    ASSERT_EQ(asked, std::vector<unsigned>{IDS_RESTART_FROM_START});
    asked.clear();
    EXPECT_EQ(SearchLines(state, f.file, At(2, 6), At(2, 10), true, 100, no).nOutcome, FIND_CANCELLED);
    asked.clear();

    Compile(state, "nothing");
    // A search that began at (0, 0) has covered the whole file when it reaches the end, so it
    // reports not found without asking.
    EXPECT_EQ(SearchLines(state, f.file, At(0, 0), At(0, 0), true, 100, yes).nOutcome, FIND_NOT_FOUND);
    EXPECT_TRUE(asked.empty()) << "a search from the very start asks nothing";

    Compile(state, "a", false);
    m = SearchLines(state, f.file, At(2, 1), At(2, 1), true, 100, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nLine, 1);
    EXPECT_EQ(m.nStart, 3) << "backward from line 2 column 0 goes to the previous line's end";

    // Find Next after a ^ match moves on to the next line instead of matching the same place.
    Compile(state, "^");
    m = SearchLines(state, f.file, At(1, 0), At(1, 0), true, 100, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nLine, 2);
    Compile(state, "^$");
    m = SearchLines(state, f.file, At(0, 0), At(0, 0), false, 100, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nLine, 3) << "the empty line";
}

// Find Next and Find Previous pressed again and again from a place: each match in turn, the restart
// question (answered yes) once the file's boundary is passed, never the same match twice in a row.
TEST(TextViewSearch, RepeatedFindMovesOnAndRestarts) {
    // One expected match of a repeated Find.
    struct CStep {
        std::int64_t nLine;
        std::int32_t nStart;
        bool bAskedFirst; // the restart question came before this match
    };
    struct {
        const char* name;
        const char* data;
        const char* pattern;
        bool bForward;
        CViewPos from;
        std::vector<CStep> steps;
    } const cases[] = {
        {"$ on an empty line moves on", "a\n\nb\n", "$", true, At(0, 0),
         {{0, 1, false}, {1, 0, false}, {2, 1, false}, {0, 1, true}, {1, 0, false}}},
        {"^$ finds each empty line once", "a\n\n\nb\n", "^$", true, At(0, 0),
         {{1, 0, false}, {2, 0, false}, {1, 0, true}}},
        {"a word, forward", "ab ab\nab\n", "ab", true, At(0, 0), {{0, 0, false}, {0, 3, false}, {1, 0, false}, {0, 0, true}}},
        {"backward from a match at the very start asks first", "ab\nxab\n", "ab", false, At(0, 0),
         {{1, 1, true}, {0, 0, false}, {1, 1, true}}},
    };
    // Each step feeds the last match back as the start and end, as pressing Find again does. The
    // callback counts questions, so each step can check whether one came first.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COpenFile f(c.data);
        CSearchState state;
        Compile(state, c.pattern, c.bForward);
        int nAsked = 0;
        CViewPos start = c.from, end = c.from;
        for (const CStep& step : c.steps) {
            int nAskedBefore = nAsked;
            // For "$" on "a\n\nb\n" the matches are (0, 1), (1, 0) and (2, 1). After that the
            // search asks once and wraps to (0, 1).
            CViewMatch m = SearchLines(state, f.file, start, end, true, 100, [&](unsigned) { return ++nAsked, true; });
            ASSERT_EQ(m.nOutcome, FIND_FOUND);
            EXPECT_EQ(m.nLine, step.nLine);
            EXPECT_EQ(m.nStart, step.nStart);
            EXPECT_EQ(nAsked - nAskedBefore, step.bAskedFirst ? 1 : 0) << "at (" << m.nLine << ", " << m.nStart << ")";
            // An empty match such as "$" gives an equal start and end, and the next search must
            // still move past it.
            start = At(m.nLine, static_cast<std::int32_t>(m.nStart));
            end = At(m.nLine, static_cast<std::int32_t>(m.nEnd));
        }
    }
    // Find Previous from the very start without a second pass finds nothing (a macro's search).
    COpenFile f("ab\nab\n");
    CSearchState state;
    Compile(state, "ab", false);
    // The fifth argument false forbids the second pass, so even a callback that answers yes is
    // never given a chance to restart.
    EXPECT_EQ(SearchLines(state, f.file, At(0, 0), At(0, 2), false, 100, [](unsigned) { return true; }).nOutcome,
              FIND_NOT_FOUND);
}

TEST(TextViewSearch, LongLineIsCutNotGarbled) {
    std::string data = std::string(100, 'x') + "needle\nshort needle\n";
    COpenFile f(data);
    CSearchState state;
    Compile(state, "needle");
    CViewMatch m = SearchLines(state, f.file, At(0, 0), At(0, 0), false, 50, [](unsigned) { return true; });
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nLine, 1) << "past the line limit nothing is searched";
    EXPECT_EQ(m.nStart, 6);
}

TEST(HexView, RowLayout) {
    CHexLayout layout;
    unsigned char bytes[16];
    // Bytes are 'A' plus their index, except 0x7F at byte 1 and 0x9B at byte 2.
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<unsigned char>(i == 1 ? 0x7F : i == 2 ? 0x9B : 'A' + i);
    std::string row = layout.FormatRow(0x100, bytes, 16);
    // The layout is 10 address columns, four groups of eight hex digits separated by single spaces
    // at 18, 27 and 36, two spaces at 45-46, then 16 characters from 47. That makes 47 + 16 = 63.
    EXPECT_EQ(row.size(), 63u);
    EXPECT_EQ(row.substr(0, 10), "     100: ");
    EXPECT_EQ(row.substr(10, 8), "417F9B44");
    EXPECT_EQ(row.substr(18, 1), " ");
    EXPECT_EQ(row.substr(45, 2), "  ");
    EXPECT_EQ(row.substr(47, 4), "A\x7F.D") << "0x9B has low bits below 32; 0x7F shows as itself";
    // A 33-byte file's third row: offset 20, one byte at 10-11, its character at 47.
    unsigned char one = 'z';
    // A short row is not padded after its last character: 10 + 2 + 35 + 1 = 48 characters.
    EXPECT_EQ(layout.FormatRow(0x20, &one, 1), "      20: 7A" + std::string(35, ' ') + "z");
    EXPECT_EQ(layout.FormatRow(0x30, &one, 0), "");

    // A length of 2^32 has 0xFFFFFFFF as its last offset, which fits in 8 digits. One byte more
    // needs 0x100000000 and 9 digits.
    EXPECT_EQ(CHexLayout::ForLength(1ull << 32).m_nDigits, 8);
    CHexLayout big = CHexLayout::ForLength((1ull << 32) + 1);
    EXPECT_EQ(big.m_nDigits, 9) << "offsets past 4 GiB keep all their digits";
    EXPECT_EQ(big.FormatRow(1ull << 32, &one, 1).substr(0, 11), "100000000: ");
    // The extra address digit moves the character column from 47 to 48.
    EXPECT_EQ(big.FirstChar(), 48);
}

TEST(HexView, ColumnMaps) {
    CHexLayout layout;
    struct {
        int nByte, nColumn;
    } columns[] = {{0, 10}, {3, 16}, {4, 19}, {8, 28}, {12, 37}, {15, 43}, {16, 45}};
    for (const auto& c : columns) EXPECT_EQ(layout.ByteColumn(c.nByte), c.nColumn) << c.nByte;
    struct {
        int nColumn, nByte;
    } bytes[] = {{0, 0}, {10, 0}, {11, 1}, {17, 4}, {18, 4}, {19, 4}, {26, 8}, {44, 16}, {45, 16}, {60, 16}};
    for (const auto& c : bytes) EXPECT_EQ(layout.ColumnByte(c.nColumn), c.nByte) << c.nColumn;
}

TEST(HexView, Addresses) {
    // Both outputs start with other values to show which calls write them.
    std::uint64_t n = 7;
    std::size_t nBad = 99;
    EXPECT_TRUE(ParseHexAddress("1F", n, nBad));
    EXPECT_EQ(n, 0x1Fu);
    EXPECT_TRUE(ParseHexAddress("", n, nBad));
    EXPECT_EQ(n, 0u);
    EXPECT_TRUE(ParseHexAddress("aBc", n, nBad));
    EXPECT_EQ(n, 0xABCu);
    EXPECT_FALSE(ParseHexAddress("12G4", n, nBad));
    // nBad is the index of the first character that is not hex, the 'G'.
    EXPECT_EQ(nBad, 2u);
}

TEST(HexView, SearchWindowsOverlap) {
    // 40000 bytes of filler with a 100-byte match across the first window boundary and a short one
    // at the far end; the reads show which windows were looked at.
    std::string data(40000, '.');
    // The run of M covers bytes 16300 to 16399, and "END" is at 39990.
    std::memcpy(&data[16300], std::string(100, 'M').c_str(), 100);
    std::memcpy(&data[39990], "END", 3);
    std::vector<std::uint64_t> reads;
    CByteReader read = [&](std::uint64_t nOffset, char* p, std::size_t nCount) -> std::size_t {
        // Only reads of more than one byte are logged, so the list shows the window reads.
        if (nCount > 1) reads.push_back(nOffset);
        if (nOffset >= data.size()) return 0;
        std::size_t n = std::min<std::size_t>(nCount, data.size() - nOffset);
        std::memcpy(p, data.data() + nOffset, n);
        return n;
    };
    CSearchState state;
    auto yes = [](unsigned) { return true; };
    Compile(state, "M+");
    CViewMatch m = SearchBytes(state, read, data.size(), 0, true, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nStart, 16300);
    EXPECT_EQ(m.nEnd, 16400) << "a match across the window boundary is found whole";
    Compile(state, "M+", false);
    // Searching backward from 39000, the last place a match of "M+" starts is 16399, where it is
    // one byte long.
    m = SearchBytes(state, read, data.size(), 39000, true, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nStart, 16399) << "backward: the last place a match starts";
    EXPECT_EQ(m.nEnd, 16400);
    // Backward from a match at the window's start: the whole run of M from there on.
    m = SearchBytes(state, read, data.size(), 16301, true, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nStart, 16300);
    EXPECT_EQ(m.nEnd, 16400);
    Compile(state, "\\.M");
    // The only ".M" is at 16299, before the start, so the search finds it after the yes to the
    // restart question.
    m = SearchBytes(state, read, data.size(), 16301, true, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND) << "found again after restarting from the file's start";
    EXPECT_EQ(m.nStart, 16299);
    Compile(state, "END");
    reads.clear();
    m = SearchBytes(state, read, data.size(), 0, false, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nStart, 39990);
    // With no restart allowed, three window reads, 16128 bytes apart, reach END at 39990.
    EXPECT_EQ(reads, (std::vector<std::uint64_t>{0, 16128, 32256}));
    Compile(state, "\\.M", false);
    m = SearchBytes(state, read, data.size(), 39000, true, yes);
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nStart, 16299) << "backward across windows";
    Compile(state, "nowhere");
    EXPECT_EQ(SearchBytes(state, read, data.size(), 0, true, yes).nOutcome, FIND_NOT_FOUND);
}

// Find Previous with the selection at address 0: nothing lies before it, so the question comes first
// and the search goes on from the end; without the question (a macro's search) nothing is found.
TEST(HexView, BackwardFromTheStartAsksToRestart) {
    // "ab" is at 0 and 42 in a 46-byte buffer.
    std::string data = "ab" + std::string(40, '.') + "ab..";
    CByteReader read = [&](std::uint64_t nOffset, char* p, std::size_t nCount) -> std::size_t {
        if (nOffset >= data.size()) return 0;
        std::size_t n = std::min<std::size_t>(nCount, data.size() - nOffset);
        std::memcpy(p, data.data() + nOffset, n);
        return n;
    };
    CSearchState state;
    Compile(state, "ab", false);
    std::vector<unsigned> asked;
    // Nothing lies before address 0, so the question IDS_RESTART_FROM_END comes first and the
    // search finds the match at 42.
    CViewMatch m = SearchBytes(state, read, data.size(), 0, true, [&](unsigned nId) { asked.push_back(nId); return true; });
    ASSERT_EQ(m.nOutcome, FIND_FOUND);
    EXPECT_EQ(m.nStart, 42);
    EXPECT_EQ(asked, std::vector<unsigned>{IDS_RESTART_FROM_END});
    EXPECT_EQ(SearchBytes(state, read, data.size(), 0, false, [](unsigned) { return true; }).nOutcome, FIND_NOT_FOUND);
    asked.clear();
    m = SearchBytes(state, read, data.size(), 42, true, [&](unsigned nId) { asked.push_back(nId); return true; });
    EXPECT_EQ(m.nStart, 0) << "from a later match back to the one at the start, without a question";
    EXPECT_TRUE(asked.empty());
}

TEST(TextViewColumns, Utf8CharactersAreOneCell) {
    // "é" is 2 bytes, "中" 3, "😀" 4; tabs of 4 count cells, not bytes.
    const std::string line = "a\xC3\xA9\t\xE4\xB8\xAD\xF0\x9F\x98\x80x";
    struct {
        std::int32_t nChar, nDisp;
    } columns[] = {{0, 0}, {1, 1}, {3, 2}, {4, 4}, {7, 5}, {11, 6}, {12, 7}, {2, 1}, {9, 5}};
    for (const auto& c : columns) {
        EXPECT_EQ(DisplayColumn(line, c.nChar, 4, true), c.nDisp) << "byte " << c.nChar;
        if (c.nChar == 2 || c.nChar == 9) continue; // inside a character: no cell starts there
        std::int32_t nChar, nDisp;
        DisplayToChar(line, c.nDisp, 4, nChar, nDisp, true);
        EXPECT_EQ(nChar, c.nChar) << "cell " << c.nDisp;
        EXPECT_EQ(nDisp, c.nDisp) << "cell " << c.nDisp;
    }
    // In the code page the 3 bytes before the tab are 3 cells, the tab fills cell 3, and the 8
    // bytes after it reach cell 12.
    EXPECT_EQ(DisplayColumn(line, 12, 4, false), 12) << "in the code page every byte is a cell";
    std::int32_t nChar, nDisp;
    DisplayToChar(line, 3, 4, nChar, nDisp, true);
    EXPECT_EQ(nChar, 4) << "a cell in a tab's spaces goes after the tab";
    EXPECT_EQ(nDisp, 4);
}

TEST(TextViewColumns, Utf8StepsOverWholeCharacters) {
    // é is at 0-1, the emoji at 2-5, 0xFF at 6, z at 7, and the end at 8.
    const std::string line = "\xC3\xA9\xF0\x9F\x98\x80\xFFz"; // é, an emoji, an ill-formed byte, z
    struct {
        std::int32_t nChar;
        int nDir;
        bool bUtf8;
        std::int32_t nWant;
    } cases[] = {
        {0, 1, true, 2},   {2, 1, true, 6},  {6, 1, true, 7},  {7, 1, true, 8},   {8, 1, true, 9},
        {8, -1, true, 7},  {7, -1, true, 6}, {6, -1, true, 2}, {2, -1, true, 0},  {0, -1, true, -1},
        {0, 1, false, 1},  {6, -1, false, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepChar(line, c.nChar, c.nDir, c.bUtf8), c.nWant) << c.nChar << " " << c.nDir << " " << c.bUtf8;
}

TEST(TextViewColumns, Utf16CellsOfAUtf8Line) {
    std::vector<std::size_t> starts;
    // Tab to 4, é one unit, the emoji a surrogate pair in one cell, an ill-formed byte the mark.
    std::u16string wide = Utf16Cells("\t\xC3\xA9\xF0\x9F\x98\x80\xFF", 100, 4, starts);
    EXPECT_EQ(wide, std::u16string(u"    \u00E9\U0001F600\uFFFD"));
    // wide has 8 units: 4 spaces, é, the pair at 5-6, and the mark at 7. starts has the unit index
    // where each of the 7 cells begins, plus the end, 8.
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 7, 8}));
    wide = Utf16Cells("ab\tc", 3, 8, starts);
    // Three cells are a, b and one space of the tab, so starts holds 3 starts and the end.
    EXPECT_EQ(wide, u"ab ") << "cut at the cells asked for, inside a tab too";
    EXPECT_EQ(starts.size(), 4u);
}
