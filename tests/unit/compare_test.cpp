// File compare without windows, held whole and streamed: the listing of small pairs line by line,
// lines equal only when their texts are, the editor's line numbers, read errors naming their file,
// cancel; on generated pairs that the listing applied by patch to the first file gives the second;
// held whole, as many changed lines as the shortest difference, on pairs full of repeated lines; and
// the ignore options listing what diff -b, -B and -i list; the change lines read back as the blocks
// a walk through the listing goes to.
#include "search/compare.h"
#include "tests/unit/byte_source.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#ifndef _WIN32
#include <unistd.h>
#endif
#include <vector>

namespace {

const char NO_NEWLINE[] = "\\ No newline at end of file";

class CListing : public CGrepOutput {
public:
    std::string m_strText;
    int m_nPumps = 0;
    int m_nCancelAt = -1; // the pump that cancels
    std::vector<std::string> m_utf8Lines; // the lines also given as UTF-8
    bool AppendLine(std::string_view line) override {
        m_strText.append(line);
        m_strText += '\n';
        return true;
    }
    // As the program's log takes them: the bytes as they are.
    bool AppendUtf8Line(std::string_view line) override {
        m_utf8Lines.emplace_back(line);
        return AppendLine(line);
    }
    void Pump() override {
        if (++m_nPumps == m_nCancelAt) throw CYieldException();
    }
};

// How a pair is compared: held whole for the fewest differences, or streamed through the store.
enum class Way { whole, streamed };

CCompareResult Compare(const std::string& a, const std::string& b, CListing& out, Way way = Way::whole,
                       std::size_t nLimit = COMPARE_STORE_LIMIT, std::size_t nChunk = 0,
                       CCompareOptions options = {}) {
    CStringSource first(a, nChunk), second(b, nChunk);
    CFileCompare compare(out, NO_NEWLINE, options, nLimit, way == Way::whole ? COMPARE_MEMORY_LIMIT : 0);
    return compare.Compare("a", first, "b", second);
}

std::string Listing(const std::string& a, const std::string& b, Way way, CCompareOptions options = {}) {
    CListing out;
    Compare(a, b, out, way, COMPARE_STORE_LIMIT, 5, options); // reads of five bytes: lines arrive in pieces
    return out.m_strText;
}

std::string Lines(int from, int to, const std::string& prefix = "line") {
    std::string s;
    for (int i = from; i <= to; ++i)
        s += prefix + std::to_string(i) + "\n";
    return s;
}

TEST(Compare, SmallPairsAreListedInTheNormalFormat) {
    // Same length class, hash and check: characters 16 apart weigh the same in the rolling hash.
    const std::string x = "a" + std::string(15, 'x') + "b", y = "b" + std::string(15, 'x') + "a";
    const std::string longLine(200, 'L');
    struct {
        const char* name;
        std::string a, b, listing;
        std::optional<std::string> whole = {}; // held whole, when that lists fewer lines
    } cases[] = {
        {"identical", Lines(1, 9), Lines(1, 9), ""},
        // Lines that agree at the ends of both files are equal, however few.
        {"identical, one line", "x\n", "x\n", ""},
        {"identical, two lines", "x\ny\n", "x\ny\n", ""},
        {"identical, no last line end", "x\ny", "x\ny", ""},
        {"a short equal tail after a change", "a\nx\ny\n", "b\nx\ny\n", "1c1\n< a\n---\n> b\n"},
        {"a short equal tail after an insertion", Lines(1, 5) + "x\ny\n", Lines(1, 5) + "new\nx\ny\n",
         "5a6\n> new\n"},
        {"a short tail equal but for its line end", "a\nx\ny", "b\nx\ny\n",
         "1,3c1,3\n< a\n< x\n< y\n" + std::string(NO_NEWLINE) + "\n---\n> b\n> x\n> y\n",
         "1c1\n< a\n---\n> b\n3c3\n< y\n" + std::string(NO_NEWLINE) + "\n---\n> y\n"},
        {"both empty", "", "", ""},
        // Streamed, step is regained only after three agreeing lines, so the two before the
        // insertion go too; held whole, the insertion alone is listed.
        {"insertion after two lines", "1\n2\n3\n4\n5\n", "1\n2\nX\n3\n4\n5\n",
         "1,2c1,3\n< 1\n< 2\n---\n> 1\n> 2\n> X\n", "2a3\n> X\n"},
        {"extra lines at the end", Lines(1, 5), Lines(1, 7), "5a6,7\n> line6\n> line7\n"},
        {"lines missing at the end", Lines(1, 7), Lines(1, 5), "6,7d5\n< line6\n< line7\n"},
        {"a changed line", Lines(1, 9), Lines(1, 4) + "new\n" + Lines(6, 9), "5c5\n< line5\n---\n> new\n"},
        {"an inserted line", Lines(1, 9), Lines(1, 4) + "new\n" + Lines(5, 9), "4a5\n> new\n"},
        {"a deleted line", Lines(1, 9), Lines(1, 4) + Lines(6, 9), "5d4\n< line5\n"},
        {"all different", "a\nb\n", "c\n", "1,2c1\n< a\n< b\n---\n> c\n"},
        {"first empty", "", "a\n", "0a1\n> a\n"},
        {"second empty", "a\n", "", "1d0\n< a\n"},
        {"CR LF is LF", "a\r\nb\r\nc\r\n", "a\nb\nc\n", ""},
        {"a last line without its line end differs", Lines(1, 4) + "end", Lines(1, 4) + "end\n",
         "5c5\n< end\n" + std::string(NO_NEWLINE) + "\n---\n> end\n"},
        {"equal hash and check, different text", x + "\n" + Lines(1, 4), y + "\n" + Lines(1, 4),
         "1c1\n< " + x + "\n---\n> " + y + "\n"},
        // A 200-character line is one line, as in the editor.
        {"a long line keeps one number", longLine + "\n" + Lines(1, 6),
         longLine + "\n" + Lines(1, 2) + "X\n" + Lines(4, 6), "4c4\n< line3\n---\n> X\n"},
        {"a NUL is shown as a blank", std::string("a\0b\n", 4) + Lines(1, 4), "ab\n" + Lines(1, 4),
         "1c1\n< a b\n---\n> ab\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Listing(c.a, c.b, Way::streamed), c.listing) << c.name;
        EXPECT_EQ(Listing(c.a, c.b, Way::whole), c.whole.value_or(c.listing)) << c.name;
    }
}

// A UTF-8 file's lines reach the log as UTF-8 (it shows them as characters), a code-page file's as
// code-page text, whichever way the pair is compared.
TEST(Compare, EachFilesLinesAreLoggedInItsOwnEncoding) {
    const std::string utf8 = "caf\xC3\xA9\nsame\n", ansi = "caf\xE9\nsame\n";
    for (Way way : {Way::whole, Way::streamed}) {
        CListing out;
        Compare(utf8, ansi, out, way);
        EXPECT_EQ(out.m_strText, "1c1\n< caf\xC3\xA9\n---\n> caf\xE9\n");
        EXPECT_EQ(out.m_utf8Lines, std::vector<std::string>{"< caf\xC3\xA9"});
        CListing back;
        Compare(ansi, utf8, back, way);
        EXPECT_EQ(back.m_utf8Lines, std::vector<std::string>{"> caf\xC3\xA9"});
    }
}

TEST(Compare, IdenticalShortFilesHaveNoDifferences) {
    for (Way way : {Way::whole, Way::streamed})
        for (const char* text : {"x\n", "x\ny\n", "x", "\n"}) {
            CListing out;
            CCompareResult r = Compare(text, text, out, way);
            EXPECT_EQ(out.m_strText, "") << text;
            EXPECT_EQ(r.m_lBlocks, 0) << text;
        }
}

TEST(Compare, TheNoNewlineMarkerOnlyEndsTheListing) {
    // The second file ends without a line end long before the first: a small store forces the
    // first file's lines out in blocks after the second file's last line was read.
    const std::string a = Lines(1, 60, "old"), b = "new1\nnew2";
    for (std::size_t nLimit : {48u, 100u, 200u, 300u}) {
        CListing out;
        Compare(a, b, out, Way::streamed, nLimit);
        const std::string marker = std::string(NO_NEWLINE) + "\n";
        const std::size_t at = out.m_strText.find(marker);
        ASSERT_NE(at, std::string::npos) << nLimit;
        EXPECT_EQ(at + marker.size(), out.m_strText.size()) << nLimit << "\n" << out.m_strText;
    }
}

TEST(Compare, LineNumbersGoPast16Bits) {
    std::string a = Lines(1, 70000), b = Lines(1, 68999) + "changed\n" + Lines(69001, 70000);
    for (Way way : {Way::whole, Way::streamed})
        EXPECT_EQ(Listing(a, b, way), "69000c69000\n< line69000\n---\n> changed\n");
}

TEST(Compare, ALongChangedRegionIsListedAsOneBlockWhileTheStoreHoldsIt) {
    // 30,000 changed lines take about 2 MB of store: far past one 64 KB segment.
    std::string a = Lines(1, 30000, "old") + Lines(1, 10), b = Lines(1, 30000, "new") + Lines(1, 10);
    for (Way way : {Way::whole, Way::streamed}) {
        CListing out;
        CCompareResult r = Compare(a, b, out, way);
        EXPECT_EQ(r.m_lBlocks, 1);
        EXPECT_EQ(r.m_lDeleted, 30000);
        EXPECT_EQ(r.m_lInserted, 30000);
        EXPECT_EQ(out.m_strText.substr(0, out.m_strText.find('\n')), "1,30000c1,30000");
    }

    // A small store forces the oldest lines out in blocks of eleven from each file.
    CListing small;
    CCompareResult r = Compare(a, b, small, Way::streamed, 4096);
    EXPECT_GT(r.m_lBlocks, 1000);
    EXPECT_EQ(small.m_strText.substr(0, small.m_strText.find('\n')), "1,11c1,11");
    EXPECT_EQ(r.m_lDeleted, 30000);
}

TEST(Compare, AReadErrorNamesTheFileThatFailed) {
    for (std::size_t nMemory : {COMPARE_MEMORY_LIMIT, std::size_t{0}})
        for (int nFailing : {0, 1}) {
            CListing out;
            CStringSource first(Lines(1, 100)), second(Lines(1, 100));
            (nFailing ? second : first).m_nFailAt = 300;
            CFileCompare compare(out, NO_NEWLINE, {}, COMPARE_STORE_LIMIT, nMemory);
            try {
                compare.Compare("c:\\one.txt", first, "c:\\two.txt", second);
                ADD_FAILURE() << "no error";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.m_strFileName, nFailing ? "c:\\two.txt" : "c:\\one.txt") << nMemory;
                EXPECT_EQ(e.m_cause, CFileException::hardIO);
            }
        }
}

TEST(Compare, CancelKeepsWhatWasListed) {
    std::string a, b;
    for (int i = 0; i < 200; ++i) {
        a += Lines(i * 10, i * 10 + 9);
        b += Lines(i * 10, i * 10 + 4) + "x" + std::to_string(i) + "\n" + Lines(i * 10 + 6, i * 10 + 9);
    }
    for (Way way : {Way::whole, Way::streamed}) {
        CListing whole, part;
        Compare(a, b, whole, way);
        part.m_nCancelAt = 20;
        CCompareResult r = Compare(a, b, part, way);
        EXPECT_TRUE(r.m_bCancelled);
        EXPECT_FALSE(part.m_strText.empty());
        EXPECT_LT(part.m_strText.size(), whole.m_strText.size());
        EXPECT_EQ(whole.m_strText.compare(0, part.m_strText.size(), part.m_strText), 0);
    }
}

// ---- against the reference tools ----

// A directory of its own for the files handed to the reference tools, removed afterwards.
class CScratch {
public:
    CScratch() {
        std::random_device rd;
        m_dir =
            (std::filesystem::temp_directory_path() / ("orbeld_compare_" + std::to_string(rd()))).string();
        std::filesystem::create_directories(m_dir);
    }
    ~CScratch() { std::filesystem::remove_all(m_dir); }
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    std::string Write(const std::string& name, const std::string& data) {
        std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << data;
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string m_dir;
};

// The reference tools are the build machine's; the Windows build of these tests goes without.
bool HaveTools() {
#ifdef _WIN32
    return false;
#else
    return ::access("/usr/bin/patch", X_OK) == 0 && ::access("/usr/bin/diff", X_OK) == 0;
#endif
}

// A command's exit code and what it printed.
int RunCommand(const std::string& cmd, std::string& output) {
#ifdef _WIN32
    (void)cmd;
    output.clear();
    return -1;
#else
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        output.append(buf, n);
    return ::pclose(p);
#endif
}

// Lines changed, inserted and deleted, moved, repeated and blank, by a seed.
std::pair<std::string, std::string> GeneratedPair(unsigned nSeed, int nLines) {
    std::mt19937 rng(nSeed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    std::vector<std::string> a;
    for (int i = 0; i < nLines; ++i) {
        switch (pick(10)) {
        case 0:
            a.push_back("");
            break; // blank lines, some in runs
        case 1:
            a.push_back("}");
            break; // a line repeated everywhere
        case 2:
            a.push_back("common " + std::to_string(pick(5)));
            break; // repeated among a few
        default:
            a.push_back("line " + std::to_string(i) + " " + std::to_string(pick(1000)));
        }
        if (pick(20) == 0)
            for (int k = pick(6); k > 0; --k)
                a.push_back("");
    }
    std::vector<std::string> b = a;
    for (int edit = 0, n = nLines / 15 + 1; edit < n && !b.empty(); ++edit) {
        std::size_t at = static_cast<std::size_t>(pick(static_cast<int>(b.size())));
        int len = 1 + pick(5);
        switch (pick(5)) {
        case 0: // insertion
            for (int k = 0; k < len; ++k)
                b.insert(b.begin() + static_cast<std::ptrdiff_t>(at),
                         "inserted " + std::to_string(pick(100)));
            break;
        case 1: // deletion
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + len)));
            break;
        case 2: // change
            for (std::size_t k = at; k < std::min(b.size(), at + len); ++k)
                b[k] = "changed " + std::to_string(pick(100));
            break;
        case 3: { // a block moved elsewhere
            std::size_t end = std::min(b.size(), at + len + 3);
            std::vector<std::string> moved(b.begin() + static_cast<std::ptrdiff_t>(at),
                                           b.begin() + static_cast<std::ptrdiff_t>(end));
            b.erase(b.begin() + static_cast<std::ptrdiff_t>(at),
                    b.begin() + static_cast<std::ptrdiff_t>(end));
            std::size_t to = b.empty() ? 0 : static_cast<std::size_t>(pick(static_cast<int>(b.size())));
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(to), moved.begin(), moved.end());
            break;
        }
        default: // a line repeated
            b.insert(b.begin() + static_cast<std::ptrdiff_t>(at), len, b[at]);
        }
    }
    auto join = [](const std::vector<std::string>& v) {
        std::string s;
        for (const std::string& l : v)
            s += l + "\n";
        return s;
    };
    return {join(a), join(b)};
}

// Applies the listing to the first file with patch; the result.
std::string Patched(CScratch& dir, const std::string& a, const std::string& listing) {
    std::string fa = dir.Write("a.txt", a), fd = dir.Write("listing.diff", listing);
    std::string out = dir.m_dir + "/out.txt";
    std::filesystem::remove(out);
    std::string said;
    EXPECT_EQ(RunCommand("/usr/bin/patch --normal -s -o " + out + " " + fa + " " + fd + " 2>&1", said), 0)
        << said;
    return CScratch::Read(out);
}

TEST(Compare, TheListingAppliedByPatchGivesTheSecondFile) {
    if (!HaveTools()) GTEST_SKIP() << "/usr/bin/patch or /usr/bin/diff is missing";
    CScratch dir;
    struct CPair {
        std::string name;
        std::string a, b;
        std::size_t nLimit;
    };
    std::vector<CPair> all = {
        {"last lines without line ends", "1\n2\n3\n4\nold", "1\n2\n3\n4\nnew", COMPARE_STORE_LIMIT},
        {"a line end added at the end", "1\n2\n3\n4\n5", "1\n2\n3\n4\n5\n", COMPARE_STORE_LIMIT},
        {"blank-line runs", "a\n\n\n\nb\n\n\nc\n\n\n\n\n", "a\n\n\nb\n\n\n\n\nc\n\n", COMPARE_STORE_LIMIT},
        {"a short file without its last line end, a tiny store", Lines(1, 60, "old"), "new1\nnew2", 100},
        {"a long file without its last line end, a tiny store", Lines(1, 60, "old") + "end", "new1\n", 100},
    };
    for (unsigned seed = 1; seed <= 40; ++seed) {
        auto [a, b] = GeneratedPair(seed, 50 + static_cast<int>(seed) * 20);
        // Every fourth pair with a store so small that it is flushed again and again.
        all.push_back(
            {"seed " + std::to_string(seed), a, b, seed % 4 == 0 ? std::size_t{2048} : COMPARE_STORE_LIMIT});
    }
    for (const auto& c : all)
        for (Way way : {Way::whole, Way::streamed}) {
            CListing out;
            CCompareResult r = Compare(c.a, c.b, out, way, c.nLimit);
            EXPECT_EQ(Patched(dir, c.a, out.m_strText), c.b)
                << c.name << (way == Way::whole ? " whole" : " streamed") << "\n" << out.m_strText;
            EXPECT_FALSE(r.m_bCancelled || r.m_bLogFull);
        }
}

// Lines diff marks with < or >.
long DiffChangedLines(CScratch& dir, const std::string& a, const std::string& b, const std::string& flags = "") {
    std::string listing;
    RunCommand("/usr/bin/diff " + flags + " " + dir.Write("a.txt", a) + " " + dir.Write("b.txt", b), listing);
    std::istringstream in(listing);
    long n = 0;
    for (std::string line; std::getline(in, line);)
        n += !line.empty() && (line[0] == '<' || line[0] == '>');
    return n;
}

TEST(Compare, ChangedLinesStayCloseToDiffsOnAOnePercentChange) {
    if (!HaveTools()) GTEST_SKIP() << "/usr/bin/diff is missing";
    CScratch dir;
    std::mt19937 rng(7);
    std::string a, b;
    for (int i = 0; i < 20000; ++i) {
        std::string line = "line " + std::to_string(i) + " value " + std::to_string(rng() % 100000);
        a += line + "\n";
        switch (rng() % 300) { // 1% of the lines: changed, deleted or inserted in even parts
        case 0:
            b += "changed " + line + "\n";
            break;
        case 1:
            break;
        case 2:
            b += "inserted\n" + line + "\n";
            break;
        default:
            b += line + "\n";
        }
    }
    CListing out;
    CCompareResult r = Compare(a, b, out, Way::streamed);
    long lOurs = r.m_lDeleted + r.m_lInserted, lDiff = DiffChangedLines(dir, a, b);
    ASSERT_GT(lDiff, 0);
    double dRatio = static_cast<double>(lOurs) / static_cast<double>(lDiff);
    std::printf("changed lines: ours %ld, diff %ld, ratio %.3f\n", lOurs, lDiff, dRatio);
    // Changes less than three lines apart are listed as one block, with the lines between.
    EXPECT_GE(dRatio, 1.0);
    EXPECT_LT(dRatio, 1.3);
    EXPECT_EQ(Patched(dir, a, out.m_strText), b);
}

// Source-like text where blank lines, braces, "#endif" and "return 0;" repeat everywhere, with a
// hundredth of the lines edited: changed, deleted, inserted, or a repeated line added.
std::pair<std::string, std::string> HeaderPair(unsigned nSeed, int nLines) {
    std::mt19937 rng(nSeed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const char* repeated[] = {"", "", "", "}", "#endif", "{", "    return 0;", "#else", "};"};
    std::string a, b;
    for (int i = 0; i < nLines; ++i) {
        const std::string line = pick(3) == 0 ? repeated[pick(9)]
                                              : "int f" + std::to_string(i) + "(int x" + std::to_string(pick(9)) + ");";
        a += line + "\n";
        switch (pick(100)) {
        case 0:
            b += line + " /* edited */\n";
            break;
        case 1:
            break;
        case 2:
            b += std::string(repeated[pick(9)]) + "\n" + line + "\n";
            break;
        case 3:
            b += "int g" + std::to_string(i) + "(void);\n" + line + "\n";
            break;
        default:
            b += line + "\n";
        }
    }
    return {a, b};
}

TEST(Compare, HeldWholeItListsAsFewLinesAsTheShortestDifference) {
    if (!HaveTools()) GTEST_SKIP() << "/usr/bin/patch or /usr/bin/diff is missing";
    CScratch dir;
    struct CPair {
        std::string name, a, b;
    };
    std::vector<CPair> pairs = {
        // The first "}" of the second file must pair with the first one of the first file.
        {"a block of braces inserted", "a\n}\nb\n}\nc\n}\n", "a\n}\n}\nb\n}\nc\n}\n"},
        {"blank runs shortened and lengthened", "a\n\n\n\nb\n\n\nc\n\n\n\n\n", "a\n\n\nb\n\n\n\n\nc\n\n"},
        {"an #if block removed among others", "#if A\nx\n#endif\n#if B\ny\n#endif\n#if C\nz\n#endif\n",
         "#if A\nx\n#endif\n#if C\nz\n#endif\n"},
        {"nothing in common", Lines(1, 30, "a"), Lines(1, 20, "b")},
        {"reversed", "1\n2\n3\n4\n5\n6\n", "6\n5\n4\n3\n2\n1\n"},
    };
    for (unsigned seed = 1; seed <= 12; ++seed) {
        auto [a, b] = HeaderPair(seed, 200 * static_cast<int>(seed));
        pairs.push_back({"header-like, seed " + std::to_string(seed), a, b});
        auto [c, d] = GeneratedPair(seed + 100, 300 + 40 * static_cast<int>(seed));
        pairs.push_back({"generated, seed " + std::to_string(seed), c, d});
    }
    for (const CPair& c : pairs) {
        CListing out;
        CCompareResult r = Compare(c.a, c.b, out);
        EXPECT_EQ(Patched(dir, c.a, out.m_strText), c.b) << c.name << "\n" << out.m_strText;
        // Every shortest difference lists the same number of lines; diff's own search may give up
        // on the shortest in favour of time, so its plain listing is the bound.
        const long lOurs = r.m_lDeleted + r.m_lInserted;
        EXPECT_EQ(lOurs, DiffChangedLines(dir, c.a, c.b, "--minimal")) << c.name;
        EXPECT_LE(lOurs, DiffChangedLines(dir, c.a, c.b)) << c.name;
    }
}

TEST(Compare, ALargeHeaderLikePairListsAsManyLinesAsDiff) {
    if (!HaveTools()) GTEST_SKIP() << "/usr/bin/diff is missing";
    CScratch dir;
    auto [a, b] = HeaderPair(99, 50000);
    CListing out;
    CCompareResult r = Compare(a, b, out);
    const long lOurs = r.m_lDeleted + r.m_lInserted, lDiff = DiffChangedLines(dir, a, b);
    std::printf("changed lines held whole: ours %ld, diff %ld\n", lOurs, lDiff);
    EXPECT_EQ(lOurs, lDiff);
    EXPECT_EQ(Patched(dir, a, out.m_strText), b);
    // The streamed comparison, for files too large to hold, lists more but stays a valid listing.
    CListing streamed;
    r = Compare(a, b, streamed, Way::streamed);
    EXPECT_GE(r.m_lDeleted + r.m_lInserted, lOurs);
    EXPECT_EQ(Patched(dir, a, streamed.m_strText), b);
}

TEST(Compare, FilesTooLargeToHoldAreStreamedFromTheirStart) {
    // A memory limit smaller than the files: the bytes read before it was passed are not lost.
    const std::string a = Lines(1, 2000) , b = Lines(1, 999) + "changed\n" + Lines(1001, 2000);
    for (std::size_t nMemory : {std::size_t{1}, std::size_t{10000}, a.size() + 10}) {
        CListing out;
        CStringSource first(a, 700), second(b, 700);
        CFileCompare compare(out, NO_NEWLINE, {}, COMPARE_STORE_LIMIT, nMemory);
        compare.Compare("a", first, "b", second);
        EXPECT_EQ(out.m_strText, "1000c1000\n< line1000\n---\n> changed\n") << nMemory;
    }
}

TEST(Compare, IgnoreOptionsListWhatDiffLists) {
    if (!HaveTools()) GTEST_SKIP() << "/usr/bin/diff is missing";
    CScratch dir;
    const std::string spaced = "int  x = 1;\n\tif (a)  \n  b;\nc d\n";
    const std::string tight = "int x = 1;\n if (a)\n b;\ncd\n";
    const std::string lower = "int main(void)\n{\n    return 0;\n}\n", upper = "INT Main(void)\n{\n    Return 0;\n}\n";
    const std::string blanks = "a\n\nb\nc\n\n\nd\ne\n", fewer = "a\nb\n\nc\nd\nX\n\ne\n";
    const std::string spaceOnly = "a\n  \nb\n", empty = "a\n\nb\n\t\n";
    struct {
        const char* flags;
        CCompareOptions options;
        std::string a, b;
    } cases[] = {
        {"-b", {true, false, false}, spaced, tight},
        {"-b", {true, false, false}, "a b\nx\n", "a\tb \ny\n"},
        {"-b", {true, false, false}, lower, upper},
        {"-B", {false, true, false}, blanks, fewer},
        {"-B", {false, true, false}, spaceOnly, empty},
        {"-B -b", {true, true, false}, spaceOnly, empty},
        {"-i", {false, false, true}, lower, upper},
        {"-i", {false, false, true}, "Alpha\nBeta\n", "ALPHA\ngamma\n"},
        {"-b -B -i", {true, true, true}, spaced + blanks + lower, tight + fewer + upper},
    };
    for (const auto& c : cases) {
        std::string expected;
        RunCommand("/usr/bin/diff " + std::string(c.flags) + " " + dir.Write("a.txt", c.a) + " " +
                       dir.Write("b.txt", c.b),
                   expected);
        EXPECT_EQ(Listing(c.a, c.b, Way::whole, c.options), expected) << c.flags << "\n" << c.a << "---\n" << c.b;
    }
}

TEST(Compare, BothWaysOfComparingIgnoreWhatTheyAreTold) {
    // Pairs that differ only in what is ignored: nothing listed, held whole or streamed; without
    // the option the same pair is listed.
    struct {
        const char* name;
        CCompareOptions options;
        std::string a, b;
    } cases[] = {
        {"white space", {true, false, false}, Lines(1, 5) + "a  b\t\n" + Lines(6, 9), Lines(1, 5) + "a b\n" + Lines(6, 9)},
        {"blank lines", {false, true, false}, Lines(1, 5) + "\n\n" + Lines(6, 9), Lines(1, 5) + Lines(6, 9) + "\n"},
        {"case", {false, false, true}, Lines(1, 5) + "Hello\n" + Lines(6, 9), Lines(1, 5) + "hELLO\n" + Lines(6, 9)},
    };
    for (const auto& c : cases)
        for (Way way : {Way::whole, Way::streamed}) {
            EXPECT_EQ(Listing(c.a, c.b, way, c.options), "") << c.name;
            EXPECT_NE(Listing(c.a, c.b, way), "") << c.name;
        }
}

TEST(Compare, ChangeLinesReadBackAsTheBlocksTheyName) {
    // Each side's first and last line; an empty side stands between last and first.
    struct {
        const char* line;
        bool bHunk;
        int32_t a1, a2, b1, b2;
    } cases[] = {
        {"12,14c12,15", true, 12, 14, 12, 15}, {"3c3", true, 3, 3, 3, 3},
        {"5a6,7", true, 6, 5, 6, 7},           {"0a1", true, 1, 0, 1, 1},
        {"7,8d6", true, 7, 8, 7, 6},           {"1d0", true, 1, 1, 1, 0},
        {"2147483647c1", true, INT32_MAX, INT32_MAX, 1, 1}, {"4c4\r", true, 4, 4, 4, 4},
        {"2147483648c1", false, 0, 0, 0, 0},               {"5,5c5", false, 0, 0, 0, 0},   {"6,5c5", false, 0, 0, 0, 0},
        {"5,6a7", false, 0, 0, 0, 0},                      {"5d6,7", false, 0, 0, 0, 0},   {"0c1", false, 0, 0, 0, 0},
        {"1a0", false, 0, 0, 0, 0},                        {"3x3", false, 0, 0, 0, 0},     {"3c", false, 0, 0, 0, 0},
        {"c3", false, 0, 0, 0, 0},                         {"3c3 ", false, 0, 0, 0, 0},    {"< 3c3", false, 0, 0, 0, 0},
        {"---", false, 0, 0, 0, 0},                        {"", false, 0, 0, 0, 0},        {"12,14c12,15,16", false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        CCompareHunk hunk;
        ASSERT_EQ(ParseCompareHunk(c.line, hunk), c.bHunk) << c.line;
        if (!c.bHunk) continue;
        EXPECT_EQ(hunk.m_lFirst[0], c.a1) << c.line;
        EXPECT_EQ(hunk.m_lLast[0], c.a2) << c.line;
        EXPECT_EQ(hunk.m_lFirst[1], c.b1) << c.line;
        EXPECT_EQ(hunk.m_lLast[1], c.b2) << c.line;
    }
    // In a listing only the change lines count, whatever the listed lines hold.
    const std::string listing = "1c1\r\n< 2c2\r\n---\r\n> 3a4\r\n4a5\r\n> x\r\n\\ No newline\r\n9d8\r\n< \r\n";
    EXPECT_EQ(ListingHunkLines(listing), (std::vector<int32_t>{0, 4, 7}));
    EXPECT_EQ(ListingHunkLines(""), std::vector<int32_t>{});
    // Every change line of a real listing reads back, its counts those of the lines listed under it.
    std::string a, b;
    for (int i = 0; i < 300; ++i) {
        a += i % 7 == 0 ? "old\n" : "same" + std::to_string(i) + "\n";
        b += i % 11 == 0 ? "new\n" : "same" + std::to_string(i) + "\n";
    }
    const std::string text = Listing(a, b, Way::whole);
    std::istringstream in(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::vector<int32_t> hunks = ListingHunkLines(text);
    ASSERT_FALSE(hunks.empty());
    for (std::size_t h = 0; h < hunks.size(); ++h) {
        CCompareHunk hunk;
        ASSERT_TRUE(ParseCompareHunk(lines[static_cast<std::size_t>(hunks[h])], hunk));
        std::size_t end = h + 1 < hunks.size() ? static_cast<std::size_t>(hunks[h + 1]) : lines.size();
        int32_t nOld = 0, nNew = 0;
        for (std::size_t l = static_cast<std::size_t>(hunks[h]) + 1; l < end; ++l)
            nOld += lines[l][0] == '<', nNew += lines[l][0] == '>';
        EXPECT_EQ(nOld, hunk.m_lLast[0] - hunk.m_lFirst[0] + 1) << lines[static_cast<std::size_t>(hunks[h])];
        EXPECT_EQ(nNew, hunk.m_lLast[1] - hunk.m_lFirst[1] + 1) << lines[static_cast<std::size_t>(hunks[h])];
    }
}

} // namespace
