// Extract Strings without windows: which runs are listed and where, pieces of 128, the refill of the
// scan buffer, control bytes kept inside one line, a match that gave up reported, the table scan of
// set-run patterns answering as the matcher does, and read errors naming their file.
#include "search/strings.h"
#include "tests/unit/byte_source.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

const char GAVE_UP[] = "%s(0x%.4llx): gave up";

class CLines : public CGrepOutput {
public:
    std::string m_strText;
    bool AppendLine(std::string_view line) override {
        m_strText.append(line);
        m_strText += '\n';
        return true;
    }
};

std::string Scan(const std::string& data, const std::string& pattern = STRINGS_DEFAULT_PATTERN,
                 bool bRunScan = true, std::size_t nChunk = 0) {
    PatternBuffer buffer(40);
    EXPECT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer), REGEX_OK)
        << pattern;
    CLines out;
    CStringScanner scanner(buffer, pattern, out, GAVE_UP, bRunScan);
    CStringSource source(data, nChunk);
    EXPECT_TRUE(scanner.ScanFile("f.exe", source));
    return out.m_strText;
}

TEST(ExtractStrings, RunsAreListedWithTheirOffsetsInPiecesOf128) {
    const std::string a128(128, 'a'), b129(129, 'b');
    struct {
        const char* name;
        std::string data, pattern, listing;
    } cases[] = {
        {"four or more printable",
         std::string("\x01"
                     "abc"
                     "\x02"
                     "abcd"
                     "\x7f"
                     "hello world\0",
                     23),
         STRINGS_DEFAULT_PATTERN, "f.exe(0x0005): abcd\nf.exe(0x000a): hello world\n"},
        {"exactly three is no string",
         "\x01"
         "xyz"
         "\x02",
         STRINGS_DEFAULT_PATTERN, ""},
        {"128 characters, one line", "\x01" + a128 + "\x01", STRINGS_DEFAULT_PATTERN,
         "f.exe(0x0001): " + a128 + "\n"},
        {"129 characters, two lines", b129, STRINGS_DEFAULT_PATTERN,
         "f.exe(0x0000): " + std::string(128, 'b') + "\nf.exe(0x0080): b\n"},
        {"an empty-matching pattern lists only its runs", "axxbx", "x*",
         "f.exe(0x0001): xx\nf.exe(0x0004): x\n"},
        {"control bytes inside a string are dots", std::string("ab\tc\r\nd\0e|", 10), "[^|][^|][^|][^|]+",
         "f.exe(0x0000): ab.c..d.e\n"},
        {"offsets past 16 bits", std::string(0x12345, '\x01') + "text", STRINGS_DEFAULT_PATTERN,
         "f.exe(0x12345): text\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Scan(c.data, c.pattern), c.listing) << c.name;
        EXPECT_EQ(Scan(c.data, c.pattern, false, 7), c.listing) << c.name << " (matcher, small reads)";
    }
}

TEST(ExtractStrings, TheRefillDecidesWhereLongRunsAreSplit) {
    // A run across the first refill (at 0x8000 from the start, when 1 KB is left) is whole.
    std::string data(0x8400 - 600, '\x01');
    data += std::string(900, 'r') + std::string(0x10000, '\x01');
    std::string expected;
    for (std::size_t at = 0; at < 900; at += 128)
        expected += "f.exe(0x" +
                    [](std::size_t n) {
                        char b[16];
                        std::snprintf(b, sizeof b, "%.4zx", n);
                        return std::string(b);
                    }(0x8400 - 600 + at) +
                    "): " + std::string(std::min<std::size_t>(128, 900 - at), 'r') + "\n";
    EXPECT_EQ(Scan(data), expected);
    EXPECT_EQ(Scan(data, STRINGS_DEFAULT_PATTERN, false), expected);

    // A run longer than what the buffer holds ends at the buffer's end and goes on as a new string.
    std::string listing = Scan(std::string(0x8400 - 2000, '\x01') + std::string(3000, 'q'));
    EXPECT_NE(
        listing.find("f.exe(0x83b0): " + std::string(80, 'q') + "\nf.exe(0x8400): " + std::string(128, 'q')),
        std::string::npos)
        << listing;

    // What goes on past the buffer's end is listed however short: it is the rest of a string.
    for (std::size_t nRest : {1u, 2u, 3u, 4u}) {
        const std::string cut =
            std::string(0x8400 - 2000, '\x01') + std::string(2000 + nRest, 'q') + "\x01" + "abc";
        for (bool bRunScan : {true, false}) {
            listing = Scan(cut, STRINGS_DEFAULT_PATTERN, bRunScan);
            EXPECT_NE(listing.find("f.exe(0x83b0): " + std::string(80, 'q') +
                                   "\nf.exe(0x8400): " + std::string(nRest, 'q') + "\n"),
                      std::string::npos)
                << nRest << " " << bRunScan << "\n"
                << listing;
            EXPECT_EQ(listing.find("abc"), std::string::npos); // a short run of its own is still none
        }
    }
}

TEST(ExtractStrings, TheTableScanAnswersAsTheMatcher) {
    std::mt19937 rng(11);
    for (int kind = 0; kind < 3; ++kind) {
        std::string data(200000, '\0');
        for (char& c : data) {
            unsigned r = rng();
            // Random bytes; text with zeros between; long printable stretches with a few breaks.
            c = kind == 0   ? static_cast<char>(r)
                : kind == 1 ? (r % 3 ? static_cast<char>('a' + r % 26) : '\0')
                            : (r % 500 ? static_cast<char>(' ' + r % 95) : '\n');
        }
        for (const char* pattern : {STRINGS_DEFAULT_PATTERN, "[a-z][a-z]+", "[]a-]*", "[^\t]+"}) {
            PatternBuffer probe;
            CLines sink;
            ASSERT_EQ(CompilePattern(pattern, static_cast<int32_t>(std::strlen(pattern)), probe), REGEX_OK);
            EXPECT_TRUE(CStringScanner(probe, pattern, sink, GAVE_UP).UsesRunScan()) << pattern;
            EXPECT_EQ(Scan(data, pattern, true), Scan(data, pattern, false, 4093))
                << pattern << " kind " << kind;
        }
    }
}

// The table scan judges 64 bytes at a time and stops only where a run long enough for a string
// begins: runs exactly at the least length and one short of it at every place in a window, across
// the refill's limit and the buffer's end, longer than a line's piece and than what a refill keeps,
// broken by high bytes, DEL, tabs and NUL padding, must all be listed as the matcher lists them.
TEST(ExtractStrings, TheWindowedTableScanAnswersAsTheMatcherOnRunsAtItsEdges) {
    auto runs = [](std::size_t nFrom, std::size_t nTo, std::initializer_list<std::size_t> lengths,
                   std::string gap) {
        std::string data(nFrom, '\0');
        for (std::size_t at = 0; data.size() < nTo; ++at)
            for (std::size_t n : lengths) {
                for (std::size_t i = 0; i < n; ++i)
                    data += static_cast<char>('A' + (at + i) % 26);
                data += gap[at % gap.size()];
            }
        return data;
    };
    std::string high;
    for (int c = 0; c < 256; ++c)
        high += std::string(3 + c % 4, 'h') + static_cast<char>(c) + std::string(c % 3, '\x80');
    std::mt19937 rng(5);
    std::string sparse(300000, '\0');
    for (char& c : sparse) {
        const unsigned r = rng();
        c = r % 8 < 3 ? static_cast<char>(' ' + r % 95) : static_cast<char>(r >> 8);
    }
    std::vector<std::pair<std::string, std::string>> inputs = {
        {"runs of three to five at every place in a window", runs(0, 20000, {3, 4, 5, 1, 2, 4}, "\x01\x7f")},
        {"runs at every place after 1 to 64 NULs", runs(0, 40000, {4, 3, 63, 64, 65, 16, 17}, std::string(40, '\0'))},
        {"high bytes, DEL and controls between runs", high + high + high},
        {"tabs within and NUL padding", runs(5, 30000, {2, 4, 6}, std::string("\t\0\0\t\t\0", 6))},
        {"runs longer than a piece and than what a refill keeps",
         runs(1, 200000, {127, 128, 129, 1023, 1024, 1025, 5000}, "\xff")},
        {"code-like bytes, three in eight printable", sparse},
        {"a file shorter than a window", "ab\x01"
                                         "abcd\x01\x01"
                                         "abc"},
    };
    // A run beginning at each place from 70 bytes before the limit of the passing over (0x8000, where
    // 1 KB is left for the refill) and before the buffer's end (0x8400) on, of lengths about the least.
    for (std::size_t nEdge : {std::size_t{0x8000}, std::size_t{0x8400}})
        for (std::size_t nLength : {3u, 4u, 5u, 200u})
            for (std::size_t nAt = nEdge - 70; nAt <= nEdge + 5; ++nAt)
                inputs.emplace_back("a run of " + std::to_string(nLength) + " at " + std::to_string(nAt),
                                    std::string(nAt, nLength == 200 ? '\x90' : '\0') + std::string(nLength, 'e') +
                                        "\x01xy" + std::string(1100, '\0'));
    // The default set is one range of bytes (compared 16 at a time); one across 0x80; sets of more
    // ranges go by the table; a least length beyond what a window is searched for; a run of one.
    const std::string twenty = [] {
        std::string p;
        for (int i = 0; i < 20; ++i) p += "[ -~]";
        return p + "+";
    }();
    const std::string patterns[] = {STRINGS_DEFAULT_PATTERN, "[~-\xa0][~-\xa0][~-\xa0][~-\xa0]+",
                                    "[ -~\t][ -~\t][ -~\t][ -~\t]+", "[^\x01][^\x01][^\x01]+", twenty,
                                    "[A-Z]*", "[e]+"};
    for (const std::string& pattern : patterns) {
        PatternBuffer probe;
        CLines sink;
        ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), probe), REGEX_OK) << pattern;
        ASSERT_TRUE(CStringScanner(probe, pattern, sink, GAVE_UP).UsesRunScan()) << pattern;
        for (const auto& [name, data] : inputs)
            EXPECT_EQ(Scan(data, pattern, true), Scan(data, pattern, false, 4093)) << pattern << ": " << name;
    }
    // Not vacuous: the default pattern lists what it should from these.
    EXPECT_EQ(Scan(inputs[6].second), "f.exe(0x0003): abcd\n");
    EXPECT_EQ(Scan(inputs[0].second).rfind("f.exe(0x0004): ABCD\nf.exe(0x0009): ABCDE\nf.exe(0x0014): ABCD\n", 0),
              0u);
}

// Any other pattern passes over the bytes that cannot begin a match (by its first-character map, or
// by searching for the one byte every match begins with) without asking the matcher: the listing must
// be the matcher's at every position, across refills and reads of any size, gave-up reports included.
TEST(ExtractStrings, PassingOverBytesThatCannotBeginAMatchAnswersAsTheMatcher) {
    std::mt19937 rng(23);
    const char* words[] = {"GLIBC_2.17", "GLIBC_PRIVATE", "memcpy", "x", "ab", "cd", "3.14", "_init"};
    for (int kind = 0; kind < 2; ++kind) {
        std::string data;
        while (data.size() < 150000) {
            unsigned r = rng();
            if (r % 4 == 0)
                data += words[(r >> 8) % std::size(words)];
            else
                data += kind == 0 ? static_cast<char>(r >> 16) : static_cast<char>(r % 3 ? '\0' : 'a' + r % 26);
        }
        // Sequences of sets go by tables too: each set in its place, the last one's longest run.
        for (const char* pattern : {"GLIBC_[0-9.]+", "[A-Za-z_][A-Za-z_0-9][A-Za-z_0-9][A-Za-z_0-9]+",
                                    "[a-z][0-9.]*", "[G][L][I]+", "[^a-z][a-z]*", "ab\\|cd", "[0-9]+\\.[0-9]+",
                                    "x*", "\\(a*\\)*b"}) {
            PatternBuffer probe;
            CLines sink;
            ASSERT_EQ(CompilePattern(pattern, static_cast<int32_t>(std::strlen(pattern)), probe), REGEX_OK);
            EXPECT_FALSE(CStringScanner(probe, pattern, sink, GAVE_UP).UsesRunScan()) << pattern;
            for (std::size_t nChunk : {0u, 4093u})
                EXPECT_EQ(Scan(data, pattern, true, nChunk), Scan(data, pattern, false, 4093))
                    << pattern << " kind " << kind << " reads of " << nChunk;
        }
    }
}

TEST(ExtractStrings, OnlySetRunsAreTakenForTheTableScan) {
    struct {
        const char* pattern;
        bool bRun;
        int32_t nMin;
    } cases[] = {
        {STRINGS_DEFAULT_PATTERN, true, 4},
        {"[a-z]+", true, 1},
        {"[a-z][a-z]*", true, 1},
        {"[]x]+", true, 1},
        {"[ -~][ -~]", false, 0},
        {"[a][b]+", false, 0},
        {"ab+", false, 0},
        {"[a]\\|[b]+", false, 0},
        {"[ab]+x", false, 0},
    };
    for (const auto& c : cases) {
        bool set[256] = {};
        int32_t nMin = 0;
        EXPECT_EQ(FindRunPattern(c.pattern, set, nMin), c.bRun) << c.pattern;
        if (c.bRun) {
            EXPECT_EQ(nMin, c.nMin) << c.pattern;
        }
    }
    bool set[256] = {};
    int32_t nMin = 0;
    ASSERT_TRUE(FindRunPattern("[]x-]+", set, nMin));
    EXPECT_TRUE(set[']'] && set['x'] && set['-'] && !set['y']);
}

TEST(ExtractStrings, AMatchThatGaveUpIsReported) {
    // A back-reference keeps the plain backtracker, whose a* runs out of failure points here.
    std::string data = std::string(5000, 'a') + "\x01";
    std::string listing = Scan(data, "\\(z\\)*a*\\1");
    EXPECT_EQ(listing.rfind("f.exe(0x0000): gave up\n", 0), 0u) << listing.substr(0, 200);
}

TEST(ExtractStrings, AReadErrorNamesTheFile) {
    PatternBuffer buffer;
    ASSERT_EQ(CompilePattern(STRINGS_DEFAULT_PATTERN, 21, buffer), REGEX_OK);
    CLines out;
    CStringScanner scanner(buffer, STRINGS_DEFAULT_PATTERN, out, GAVE_UP);
    CStringSource source(std::string(100000, 'x'));
    source.m_nFailAt = 50000;
    try {
        scanner.ScanFile("c:\\bin\\prog.exe", source);
        ADD_FAILURE() << "no error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_strFileName, "c:\\bin\\prog.exe");
        EXPECT_EQ(e.m_cause, CFileException::hardIO);
    }
    EXPECT_FALSE(out.m_strText.empty()); // what came before the fault was listed
}

} // namespace
