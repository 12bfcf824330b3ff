// Global Search without windows: the file set with subdirectories, line numbers as the editor counts
// them, the log lines, and what happens to files that cannot be read, lines the pattern gave up on,
// cancelling and a full log. Over a disk in memory.
#include "search/grep.h"
#include "search/fileset.h"
#include "search/grepreader.h"
#include "tests/unit/fake_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// A tree of directories and files in memory; paths are full, Windows-style, keyed in lower case.
class CFakeTree : public CFakeDisk {
public:
    struct CEntry {
        std::string strName; // as stored, in its own case
        unsigned nAttributes = DOSATTR_ARCHIVE;
        std::string strData;
    };
    std::map<std::string, CEntry> m_entries;                  // lower-case full path -> entry
    std::map<std::string, CFileException::Cause> m_openFails; // lower-case full path -> cause
    std::map<std::string, std::size_t> m_readFailsAfter;      // lower-case full path -> bytes read first
    std::size_t m_nChunk = 0;                                 // most bytes a read gives; 0 as many as asked
    int m_nOpen = 0;                                          // files open at the moment
    std::map<std::string, int> m_listings;                    // lower-case directory -> times listed

    CFakeTree() { m_cwd = "c:\\work"; }

    static std::string Parent(const std::string& strPath) {
        std::size_t n = strPath.rfind('\\');
        return n == 2 ? strPath.substr(0, 3) : strPath.substr(0, n);
    }
    void AddDir(const std::string& strPath, unsigned nAttr = DOSATTR_DIRECTORY) {
        m_entries[LowerCase(strPath)] = {
            strPath.substr(strPath.rfind('\\') + 1), nAttr | DOSATTR_DIRECTORY, {}};
        m_dirs.insert(LowerCase(strPath));
    }
    void AddFile(const std::string& strPath, std::string strData, unsigned nAttr = DOSATTR_ARCHIVE) {
        m_entries[LowerCase(strPath)] = {strPath.substr(strPath.rfind('\\') + 1), nAttr, std::move(strData)};
    }

    std::string FullPath(const std::string& p) override {
        std::string full = CFakeDisk::FullPath(p);
        if (full.size() > 3 && full.back() == '\\') full.pop_back();
        return full;
    }
    std::vector<CDirEntry> ListDirectory(const std::string& strDir) override {
        std::string dir = LowerCase(strDir.empty() ? m_cwd : FullPath(strDir));
        ++m_listings[dir];
        std::vector<CDirEntry> list;
        for (const auto& [path, e] : m_entries)
            if (path.size() > 3 && Parent(path) == dir)
                list.push_back({e.strName, e.nAttributes, e.strData.size(), 0});
        std::reverse(list.begin(), list.end()); // a disk lists in no particular order
        return list;
    }
    bool IsExistingDirectory(const std::string& strPath) override {
        return m_dirs.count(LowerCase(FullPath(strPath))) != 0;
    }

    class CSource : public CByteSource {
    public:
        CSource(CFakeTree& tree, std::string data, std::size_t nFailAfter)
            : m_tree(tree), m_data(std::move(data)), m_nFailAfter(nFailAfter) {
            ++m_tree.m_nOpen;
        }
        ~CSource() override { --m_tree.m_nOpen; }
        std::size_t Read(char* p, std::size_t nMax) override {
            if (m_nAt >= m_nFailAfter) throw CFileException(CFileException::hardIO, 30);
            std::size_t n = std::min({nMax, m_data.size() - m_nAt, m_nFailAfter - m_nAt});
            if (m_tree.m_nChunk) n = std::min(n, m_tree.m_nChunk);
            std::copy_n(m_data.data() + m_nAt, n, p);
            m_nAt += n;
            return n;
        }

    private:
        CFakeTree& m_tree;
        std::string m_data;
        std::size_t m_nFailAfter;
        std::size_t m_nAt = 0;
    };
    std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) override {
        std::string key = LowerCase(FullPath(strPath));
        if (auto it = m_openFails.find(key); it != m_openFails.end())
            throw CFileException(it->second, 32, strPath);
        auto it = m_entries.find(key);
        if (it == m_entries.end() || (it->second.nAttributes & DOSATTR_DIRECTORY))
            throw CFileException(CFileException::fileNotFound, 2, strPath);
        auto fail = m_readFailsAfter.find(key);
        return std::make_unique<CSource>(*this, it->second.strData,
                                         fail == m_readFailsAfter.end() ? std::string::npos : fail->second);
    }
};

class CTreeHost : public CFakeHost {
public:
    CFakeTree m_tree;
    CTreeHost() {
        m_disk.m_strings[IDS_GREP_CANNOT_READ] = "cannot read %s: %s";
        m_disk.m_strings[IDS_GREP_GAVE_UP] = "%s(%lld): gave up";
        m_disk.m_strings[IDS_GREP_TOTAL] = "Total found = %lld";
        m_disk.m_strings[IDS_FE_SHARING] = "sharing";
        m_disk.m_strings[IDS_FE_HARD_IO] = "hardware";
    }
    CFileSystem& Files() override { return m_tree; }
};

// Collects the log; can cancel at the nth file and refuse lines after a number of them.
class CLog : public CGrepOutput {
public:
    Lines m_lines;
    int m_nCancelAtFile = -1;
    std::size_t m_nRoom = static_cast<std::size_t>(-1);
    int m_nCancelAtPump = -1;
    int m_nFiles = 0;
    int m_nPumps = 0;
    bool AppendLine(std::string_view line) override {
        if (m_lines.size() >= m_nRoom) return false;
        m_lines.emplace_back(line);
        return true;
    }
    // Whether UTF-8 lines come as they are, each marked "u8 " ahead; else the code-page default.
    bool m_bTakesUtf8 = false;
    bool AppendUtf8Line(std::string_view line) override {
        return m_bTakesUtf8 ? AppendLine("u8 " + std::string(line)) : CGrepOutput::AppendUtf8Line(line);
    }
    void BeginFile(const std::string&) override {
        if (m_nFiles++ == m_nCancelAtFile) throw CYieldException();
    }
    void Pump() override {
        if (m_nPumps++ == m_nCancelAtPump) throw CYieldException();
    }
};

// Time that moves on by a fixed step at each reading, as if every line took that long.
class CStepClock : public CGrepClock {
public:
    std::uint32_t m_nNow = 0;
    std::uint32_t m_nStep = 0;
    std::uint32_t Milliseconds() override { return m_nNow += m_nStep; }
};

class GrepTest : public ::testing::Test {
protected:
    CTreeHost m_host;
    CFakeTree& m_tree = m_host.m_tree;
    CLog m_log;
    CStepClock m_clock;
    PatternBuffer m_buffer{40};

    void SetUp() override {
        m_tree.AddDir("c:\\work");
        m_tree.AddDir("c:\\src");
    }
    CGrepResult Search(const std::string& pattern, const std::vector<std::string>& files, bool bList = true) {
        EXPECT_EQ(CompileGrepPattern(pattern, true, false, m_buffer), REGEX_OK);
        CGrepSearch search(m_host, m_buffer, CGrepOptions{bList, "c:\\work"}, m_log, &m_clock);
        return search.SearchFiles(files);
    }
};

// ---- the file set ----

TEST_F(GrepTest, FileSetReachesIntoSubdirectoriesOnlyWhenAsked) {
    m_tree.AddFile("c:\\src\\b.c", "");
    m_tree.AddFile("c:\\src\\A.C", "");
    m_tree.AddFile("c:\\src\\a.h", "");
    m_tree.AddFile("c:\\src\\notes.txt", "");
    m_tree.AddDir("c:\\src\\Lib");
    m_tree.AddFile("c:\\src\\Lib\\z.c", "");
    m_tree.AddDir("c:\\src\\Lib\\deep");
    m_tree.AddFile("c:\\src\\Lib\\deep\\d.c", "");
    m_tree.AddDir("c:\\src\\app");
    m_tree.AddFile("c:\\src\\app\\m.c", "");
    m_tree.AddFile("c:\\src\\app\\m.h", "");
    m_tree.AddFile("c:\\src\\app\\hid.c", "", DOSATTR_HIDDEN);
    m_tree.AddDir("c:\\src\\.git", DOSATTR_HIDDEN);
    m_tree.AddFile("c:\\src\\.git\\g.c", "");
    m_tree.AddDir("c:\\src\\empty");
    m_tree.AddDir("c:\\work\\sub");
    m_tree.AddFile("c:\\work\\w.c", "");
    m_tree.AddFile("c:\\work\\sub\\s.c", "");
    m_tree.AddDir("c:\\my dir");
    m_tree.AddFile("c:\\my dir\\x.c", "");

    struct Case {
        const char* dir;
        const char* files;
        bool bSubdirs;
        Lines names;
    } cases[] = {
        {"c:\\src", "*.c", false, {"c:\\src\\a.c", "c:\\src\\b.c"}},
        // A directory's own files, then each directory below in name order, depth first; hidden
        // directories and files are passed over.
        {"c:\\src",
         "*.c",
         true,
         {"c:\\src\\a.c", "c:\\src\\b.c", "c:\\src\\app\\m.c", "c:\\src\\lib\\z.c",
          "c:\\src\\lib\\deep\\d.c"}},
        {"c:\\src",
         "*.h *.c",
         true,
         {"c:\\src\\a.c", "c:\\src\\a.h", "c:\\src\\b.c", "c:\\src\\app\\m.c", "c:\\src\\app\\m.h",
          "c:\\src\\lib\\z.c", "c:\\src\\lib\\deep\\d.c"}},
        // No directory: the current one. A word with a directory of its own is used once, at the top.
        {"", "*.c", true, {"c:\\work\\w.c", "c:\\work\\sub\\s.c"}},
        {"", "c:\\src\\a.h *.c", true, {"c:\\src\\a.h", "c:\\work\\w.c", "c:\\work\\sub\\s.c"}},
        // A wildcard that matched nothing names no file; a name typed exactly stays, to be reported.
        {"c:\\src", "*.xyz gone.c", true, {"c:\\src\\gone.c"}},
        {"c:\\my dir", "*.c", false, {"c:\\my dir\\x.c"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GrepFileSet(m_tree, c.dir, c.files, c.bSubdirs), c.names) << c.dir << " | " << c.files;
    }
}

// Listing a directory is the dearest step of the walk on a large tree: each one below the search
// directory gives its files and its subdirectories in one listing.
TEST_F(GrepTest, FileSetListsEachDirectoryBelowOnce) {
    m_tree.AddDir("c:\\src");
    for (const char* dir : {"c:\\src\\a", "c:\\src\\a\\x", "c:\\src\\a\\x\\y", "c:\\src\\b"}) {
        m_tree.AddDir(dir);
        m_tree.AddFile(std::string(dir) + "\\f.c", "");
        m_tree.AddFile(std::string(dir) + "\\f.h", "");
    }
    EXPECT_EQ(GrepFileSet(m_tree, "c:\\src", "*.c *.h", true),
              (Lines{"c:\\src\\a\\f.c", "c:\\src\\a\\f.h", "c:\\src\\a\\x\\f.c", "c:\\src\\a\\x\\f.h",
                     "c:\\src\\a\\x\\y\\f.c", "c:\\src\\a\\x\\y\\f.h", "c:\\src\\b\\f.c", "c:\\src\\b\\f.h"}));
    for (const char* dir : {"c:\\src\\a", "c:\\src\\a\\x", "c:\\src\\a\\x\\y", "c:\\src\\b"})
        EXPECT_EQ(m_tree.m_listings[dir], 1) << dir;
}

TEST(GrepResultName, RelativeOnlyBelowTheLogsDirectory) {
    struct Case {
        const char* full;
        const char* dir;
        const char* name;
    } cases[] = {
        {"c:\\work\\a.c", "c:\\work", "a.c"},
        {"c:\\work\\sub\\a.c", "c:\\work", "sub\\a.c"},
        {"c:\\work2\\a.c", "c:\\work", "c:\\work2\\a.c"}, // the same letters, another directory
        {"c:\\a.c", "c:\\", "a.c"},                       // a root keeps its backslash
        {"d:\\work\\a.c", "c:\\work", "d:\\work\\a.c"},
        {"c:\\work", "c:\\work", "c:\\work"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GrepResultName(c.full, c.dir), c.name) << c.full;
}

TEST(GrepPattern, WholeWordAndCase) {
    PatternBuffer buffer(40);
    auto finds = [&](const char* text) {
        return SearchPattern(buffer, text, static_cast<int32_t>(strlen(text)), 0,
                             static_cast<int32_t>(strlen(text)), nullptr) >= 0;
    };
    ASSERT_EQ(CompileGrepPattern("int", false, true, buffer), REGEX_OK);
    EXPECT_TRUE(finds("  INT x;"));
    EXPECT_FALSE(finds("print(x);"));
    ASSERT_EQ(CompileGrepPattern("int", true, false, buffer), REGEX_OK);
    EXPECT_TRUE(finds("print(x);"));
    EXPECT_FALSE(finds("INT x;"));
    EXPECT_EQ(CompileGrepPattern("\\(x", true, false, buffer), REGEX_ERR_UNMATCHED_OPEN);
}

// ---- one file ----

struct CNumberCase {
    const char* what;
    std::string text;
    const char* pattern;
    Lines log; // the file's lines in the log
};

std::vector<CNumberCase> NumberCases() {
    const std::string longLine = std::string(550, 'x') + "hit" + std::string(47, 'y'); // 600 characters
    const std::string twoHits = "hit" + std::string(597, 'x');
    // Longer than a block read: searched as its pieces come, numbered as one line.
    std::string huge(GREP_BLOCK_SIZE + 3000, 'z');
    huge.replace(GREP_BLOCK_SIZE + 1000, 3, "hit");
    return {
        {"a 600-character line is one line; the piece with the hit is listed",
         "a\n" + longLine + "\nhit after\n",
         "hit",
         {"a.c(2): " + longLine.substr(512), "a.c(3): hit after"}},
        {"a line that matches in two pieces counts once",
         twoHits + "hit\nend hit",
         "hit",
         {"a.c(1): " + twoHits.substr(0, 512), "a.c(2): end hit"}},
        {"CR LF ends a line; the CR is no part of it",
         "one\r\nhit\r\n\r\nhit two\r\n",
         "hit$",
         {"a.c(2): hit"}},
        {"a Ctrl+Z hides nothing", "a\x1a\nb\x1a hit\n", "hit", {"a.c(2): b\x1a hit"}},
        {"empty lines are not searched", "\n\nx\n\n", "^$", {}},
        {"a last line without its LF", "x\nlast hit", "hit", {"a.c(2): last hit"}},
        {"a NUL would end the log's text", std::string("n\0l hit\n", 8), "hit", {"a.c(1): n l hit"}},
        {"a line longer than a block",
         "first\n" + huge + "\nhit here\n",
         "hit",
         {"a.c(2): " + huge.substr((GREP_BLOCK_SIZE + 1000) / 512 * 512, 512), "a.c(3): hit here"}},
    };
}

TEST_F(GrepTest, LinesAreNumberedAsTheEditorNumbersThem) {
    for (const CNumberCase& c : NumberCases()) {
        for (std::size_t nChunk : {std::size_t{0}, std::size_t{7}, std::size_t{4096}}) { // reads of any size
            m_tree.m_nChunk = nChunk;
            m_tree.AddFile("c:\\work\\a.c", c.text);
            m_log.m_lines.clear();
            CGrepResult r = Search(c.pattern, {"c:\\work\\a.c"});
            Lines expected = c.log;
            expected.push_back("");
            expected.push_back("Total found = " + std::to_string(c.log.size()));
            EXPECT_EQ(m_log.m_lines, expected) << c.what << ", reads of " << nChunk;
            EXPECT_EQ(r.m_lTotal, static_cast<long>(c.log.size())) << c.what;
            EXPECT_EQ(m_tree.m_nOpen, 0);
        }
    }
}

TEST_F(GrepTest, EachFileIsSearchedInItsOwnEncoding) {
    // e acute as the dialog gives it, in the code page; the files hold it in either encoding, and each
    // holds bytes that the other encoding's pattern would take for it.
    m_tree.AddFile("c:\\work\\utf8.c", "// \xE9\x96\x8B\r\nx = \"caf\xC3\xA9\";\r\ny = \"CAF\xC3\x89\";\r\n");
    m_tree.AddFile("c:\\work\\ansi.c", "// caf\xC3\xA9 as code-page text\r\nx = \"caf\xE9\";\r\n");
    m_tree.AddFile("c:\\work\\marked.c", "\xEF\xBB\xBF" "caf\xC3\xA9\r\n");
    const std::vector<std::string> files{"c:\\work\\utf8.c", "c:\\work\\ansi.c", "c:\\work\\marked.c"};
    struct Case {
        bool bMatchCase;
        Lines log;
    } cases[] = {
        {true, {"utf8.c(2): x = \"caf\xE9\";", "ansi.c(2): x = \"caf\xE9\";", "marked.c(1): caf\xE9"}},
        {false,
         {"utf8.c(2): x = \"caf\xE9\";", "utf8.c(3): y = \"CAF\xC9\";", "ansi.c(2): x = \"caf\xE9\";",
          "marked.c(1): caf\xE9"}},
    };
    for (const Case& c : cases) {
        m_log.m_lines.clear();
        PatternBuffer utf8(40);
        ASSERT_EQ(CompileGrepPattern("caf\xE9", c.bMatchCase, false, m_buffer), REGEX_OK);
        ASSERT_EQ(CompileGrepUtf8Pattern("caf\xE9", c.bMatchCase, false, utf8), REGEX_OK);
        CGrepSearch search(m_host, m_buffer, CGrepOptions{true, "c:\\work"}, m_log, &m_clock);
        search.SetUtf8Pattern(utf8, !c.bMatchCase);
        search.SearchFiles(files);
        Lines expected = c.log;
        expected.push_back("");
        expected.push_back("Total found = " + std::to_string(c.log.size()));
        EXPECT_EQ(m_log.m_lines, expected) << c.bMatchCase;
    }
}

TEST_F(GrepTest, AUtf8FilesLinesReachALogThatTakesUtf8AsTheyAre) {
    // Greek, e acute and an emoji in a file whose name is code-page text; its pieces of a long line and the
    // block cut of a line longer than a block never split a character.
    std::string longLine = "a";
    for (int i = 0; i < 300; ++i) longLine += "\xC3\xA9";
    const std::size_t nCut = (GREP_BLOCK_SIZE - 1) / LINE_PIECE_LIMIT * LINE_PIECE_LIMIT;
    const std::string hugeLine = std::string(nCut - 1, 'x') + "\xC3\xA9yz" + std::string(GREP_BLOCK_SIZE - nCut, 'x');
    m_tree.AddFile("c:\\work\\gr\xE9" "ek.c", "// \xCE\xB1\xCE\xB2 caf\xC3\xA9 \xF0\x9F\x98\x80\r\n");
    m_tree.AddFile("c:\\work\\ansi.c", "caf\xE9\r\n");
    m_tree.AddFile("c:\\work\\long.c", longLine + "\r\n");
    m_tree.AddFile("c:\\work\\huge.c", hugeLine + "\r\n");
    PatternBuffer utf8(40);
    ASSERT_EQ(CompileGrepPattern("\xE9", true, false, m_buffer), REGEX_OK);
    ASSERT_EQ(CompileGrepUtf8Pattern("\xE9", true, false, utf8), REGEX_OK);
    m_log.m_bTakesUtf8 = true;
    CGrepSearch search(m_host, m_buffer, CGrepOptions{true, "c:\\work"}, m_log, &m_clock);
    search.SetUtf8Pattern(utf8, false);
    search.SearchFiles({"c:\\work\\gr\xE9" "ek.c", "c:\\work\\ansi.c", "c:\\work\\long.c", "c:\\work\\huge.c"});
    EXPECT_EQ(m_log.m_lines, (Lines{"u8 gr\xC3\xA9" "ek.c(1): // \xCE\xB1\xCE\xB2 caf\xC3\xA9 \xF0\x9F\x98\x80",
                                    "ansi.c(1): caf\xE9", "u8 long.c(1): " + longLine.substr(0, 511),
                                    "u8 huge.c(1): \xC3\xA9yz" + std::string(LINE_PIECE_LIMIT - 4, 'x'), "", "Total found = 4"}));
}

TEST_F(GrepTest, DotsAndSetsTakeWholeCharactersInUtf8Files) {
    m_tree.AddFile("c:\\work\\utf8.c", "x = \"caf\xC3\xA9\";\r\ny = \"caf\xC3\xA9s\";\r\nz = \"cafe\";\r\n");
    // Bytes that a pattern taking single bytes would find in either file.
    m_tree.AddFile("c:\\work\\ansi.c", "x = \"caf\xE9\";\r\nw = \"caf\xC3\xA9\";\r\n");
    const std::vector<std::string> files{"c:\\work\\utf8.c", "c:\\work\\ansi.c"};
    struct Case {
        const char* find; // as the dialog gives it: in the code page
        bool bMatchCase;
        Lines log;
    } cases[] = {
        {"caf[^e]\"", true, {"utf8.c(1): x = \"caf\xE9\";", "ansi.c(1): x = \"caf\xE9\";"}},
        {"caf.\"",
         true,
         {"utf8.c(1): x = \"caf\xE9\";", "utf8.c(3): z = \"cafe\";", "ansi.c(1): x = \"caf\xE9\";"}},
        {"caf[\xE8-\xE9]\"", true, {"utf8.c(1): x = \"caf\xE9\";", "ansi.c(1): x = \"caf\xE9\";"}},
        {"CAF[\xC8-\xC9]\"", false, {"utf8.c(1): x = \"caf\xE9\";"}}, // the code page folds only ASCII
    };
    for (const Case& c : cases) {
        m_log.m_lines.clear();
        PatternBuffer utf8(40);
        ASSERT_EQ(CompileGrepPattern(c.find, c.bMatchCase, false, m_buffer), REGEX_OK);
        ASSERT_EQ(CompileGrepUtf8Pattern(c.find, c.bMatchCase, false, utf8), REGEX_OK);
        CGrepSearch search(m_host, m_buffer, CGrepOptions{true, "c:\\work"}, m_log, &m_clock);
        search.SetUtf8Pattern(utf8, !c.bMatchCase);
        search.SearchFiles(files);
        Lines expected = c.log;
        expected.push_back("");
        expected.push_back("Total found = " + std::to_string(c.log.size()));
        EXPECT_EQ(m_log.m_lines, expected) << c.find;
    }
}

TEST_F(GrepTest, CountLinesNameTheFileInFull) {
    m_tree.AddFile("c:\\work\\a.c", "hit\nno\nhit hit\n");
    m_tree.AddFile("c:\\work\\b.c", "nothing\n");
    m_tree.AddFile("c:\\src\\c.c", "hit\n");
    CGrepResult r = Search("hit", {"c:\\work\\a.c", "c:\\work\\b.c", "c:\\src\\c.c"}, false);
    EXPECT_EQ(m_log.m_lines, (Lines{"c:\\work\\a.c: 2", "c:\\src\\c.c: 1", "", "Total found = 3"}));
    EXPECT_EQ(r.m_lTotal, 3);
}

// ---- what goes wrong ----

TEST_F(GrepTest, FilesThatCannotBeReadAreLoggedWithTheirCauseAndTheSearchGoesOn) {
    m_tree.AddFile("c:\\work\\a.c", "hit 1\n");
    m_tree.AddFile("c:\\work\\locked.c", "hit\n");
    m_tree.m_openFails["c:\\work\\locked.c"] = CFileException::sharingViolation;
    m_tree.AddFile("c:\\work\\torn.c", "hit 1\nhit 2\nhit 3\n");
    m_tree.m_readFailsAfter["c:\\work\\torn.c"] = 14; // a fault in the middle of the third line
    m_tree.AddFile("c:\\src\\z.c", "hit z\n");
    CGrepResult r = Search("hit", {"c:\\work\\a.c", "c:\\work\\gone.c", "c:\\work\\locked.c",
                                   "c:\\work\\torn.c", "c:\\src\\z.c"});
    EXPECT_EQ(m_log.m_lines,
              (Lines{"a.c(1): hit 1", "cannot read gone.c: not found", "cannot read locked.c: sharing",
                     "torn.c(1): hit 1", "torn.c(2): hit 2", "cannot read torn.c: hardware",
                     "c:\\src\\z.c(1): hit z", "", "Total found = 4"}));
    EXPECT_EQ(r.m_lTotal, 4);
    EXPECT_EQ(r.m_lProblems, 3);
    EXPECT_TRUE(m_host.m_asked.empty()); // no message box in the middle of the search
    EXPECT_EQ(m_tree.m_nOpen, 0);
}

TEST_F(GrepTest, ALineThePatternGaveUpOnIsReportedNotReadAsNoMatch) {
    // Line 4 gives up in its first piece and matches in its second: it counts, and is no problem.
    m_tree.AddFile("c:\\work\\a.c", "xy\n" + std::string("x") + std::string(300, 'a') + "\nx y\nx" +
                                        std::string(511, 'a') + "x y\n");
    m_buffer.m_nStepBudget = 200; // a long line costs more steps than that
    m_buffer.m_nMemo = REGEX_MEMO_OFF; // and the memo of failed positions may not answer for it
    CGrepResult r = Search("x.*y", {"c:\\work\\a.c"});
    EXPECT_EQ(m_log.m_lines,
              (Lines{"a.c(1): xy", "a.c(2): gave up", "a.c(3): x y", "a.c(4): x y", "", "Total found = 3"}));
    EXPECT_EQ(r.m_lTotal, 3);
    EXPECT_EQ(r.m_lProblems, 1);
}

TEST_F(GrepTest, CancelKeepsWhatWasLoggedAndWritesNoTotal) {
    m_tree.AddFile("c:\\work\\a.c", "hit\n");
    m_tree.AddFile("c:\\work\\b.c", "hit\n");
    m_log.m_nCancelAtFile = 1;
    CGrepResult r = Search("hit", {"c:\\work\\a.c", "c:\\work\\b.c"});
    EXPECT_TRUE(r.m_bCancelled);
    EXPECT_EQ(m_log.m_lines, Lines{"a.c(1): hit"});
}

TEST_F(GrepTest, SlowLinesArePumpedBetweenAndCancelKeepsWhatWasFoundBeforeThem) {
    // All in one block: the pump at its end comes too late when each line takes long.
    const std::string gaveUp = "x" + std::string(300, 'a') + "\n";
    struct Case {
        const char* what;
        std::string text;
        std::uint32_t nStep; // milliseconds each line takes
        Lines log;           // when the first pump cancels
    } cases[] = {
        {"fast lines: the first pump is the block's", "x y\nx y\nx y\n", 0,
         {"a.c(1): x y", "a.c(2): x y", "a.c(3): x y"}},
        {"slow lines: a pump after the first, which is logged", "x y\nx y\nx y\n", 1000, {"a.c(1): x y"}},
        {"lines the pattern gives up on", gaveUp + gaveUp + gaveUp + "x y\n", 1000, {}},
        {"lines that take half the interval: a pump after every second one", gaveUp + "x y\nx y\n" + gaveUp,
         GREP_PUMP_INTERVAL / 2, {"a.c(1): gave up", "a.c(2): x y"}},
    };
    m_buffer.m_nStepBudget = 200; // gaveUp costs more steps than that
    m_buffer.m_nMemo = REGEX_MEMO_OFF;
    for (const Case& c : cases) {
        m_tree.AddFile("c:\\work\\a.c", c.text);
        m_log = CLog();
        m_log.m_nCancelAtPump = 0;
        m_clock.m_nStep = c.nStep;
        CGrepResult r = Search("x.*y", {"c:\\work\\a.c"});
        EXPECT_TRUE(r.m_bCancelled) << c.what;
        EXPECT_EQ(m_log.m_lines, c.log) << c.what;
        EXPECT_EQ(m_tree.m_nOpen, 0) << c.what;
    }
    // Without a cancel, slow lines are each followed by a pump, and the result is what it always is.
    m_tree.AddFile("c:\\work\\a.c", gaveUp + "x y\n" + gaveUp + "x y\n");
    m_log = CLog();
    m_clock.m_nStep = 1000;
    CGrepResult r = Search("x.*y", {"c:\\work\\a.c"});
    EXPECT_EQ(m_log.m_lines, (Lines{"a.c(1): gave up", "a.c(2): x y", "a.c(3): gave up", "a.c(4): x y", "",
                                    "Total found = 2"}));
    EXPECT_GE(m_log.m_nPumps, 5);
    EXPECT_EQ(r.m_lProblems, 2);
}

TEST_F(GrepTest, AFullLogStopsTheSearch) {
    m_tree.AddFile("c:\\work\\a.c", "hit\nhit\nhit\n");
    m_log.m_nRoom = 2;
    CGrepResult r = Search("hit", {"c:\\work\\a.c"});
    EXPECT_TRUE(r.m_bLogFull);
    EXPECT_FALSE(r.m_bCancelled);
    EXPECT_EQ(m_log.m_lines.size(), 2u);
    EXPECT_EQ(m_tree.m_nOpen, 0);
}

} // namespace

namespace {

TEST(GrepBrowse, SelectionSplitsIntoDirectoryAndNames) {
    struct Case {
        const char* text;
        const char* dir;
        const char* names;
    } cases[] = {
        {"c:\\src a.c b.h", "c:\\src", "a.c b.h"},
        {"\"c:\\my dir\" a.c \"b c.h\"", "c:\\my dir", "a.c \"b c.h\""},
        {"c:\\src\\a.c", "c:\\src", "a.c"},
        {"c:\\a.c", "c:\\", "a.c"},
        {"\"c:\\my dir\\b c.h\"", "c:\\my dir", "\"b c.h\""},
    };
    for (const Case& c : cases) {
        std::string dir, names;
        SplitSelectionText(c.text, dir, names);
        EXPECT_EQ(dir, c.dir) << c.text;
        EXPECT_EQ(names, c.names) << c.text;
    }
}

// More lines than a 32-bit number counts (the test build for Windows, where long has 32 bits, runs
// this too): the line number in the log stays whole. The file is made up as it is read.
TEST_F(GrepTest, LineNumbersPastTwoToThe31StayWhole) {
    class CManyLines : public CFakeTree {
    public:
        class CLfSource : public CByteSource {
        public:
            std::size_t Read(char* p, std::size_t nMax) override {
                if (m_nLfs > 0) {
                    auto n = static_cast<std::size_t>(std::min<std::uint64_t>(nMax, m_nLfs));
                    std::memset(p, '\n', n);
                    m_nLfs -= n;
                    return n;
                }
                std::size_t n = std::min(nMax, m_tail.size() - m_nTail);
                std::memcpy(p, m_tail.data() + m_nTail, n);
                m_nTail += n;
                return n;
            }

        private:
            std::uint64_t m_nLfs = (std::uint64_t{1} << 31) + 1; // the lines before the match
            std::string m_tail = "a needle\n";
            std::size_t m_nTail = 0;
        };
        std::unique_ptr<CByteSource> OpenRead(const std::string&) override { return std::make_unique<CLfSource>(); }
    };
    class CManyLinesHost : public CTreeHost {
    public:
        CManyLines m_lines;
        CFileSystem& Files() override { return m_lines; }
    } host;
    ASSERT_EQ(CompileGrepPattern("needle", true, false, m_buffer), REGEX_OK);
    CGrepSearch search(host, m_buffer, CGrepOptions{true, "c:\\work"}, m_log, &m_clock);
    CGrepResult r = search.SearchFiles({"c:\\work\\big.txt"});
    EXPECT_EQ(r.m_lTotal, 1);
    EXPECT_EQ(m_log.m_lines, (Lines{"big.txt(2147483650): a needle", "", "Total found = 1"}));
}

} // namespace

namespace {

// The log's colouring marks what the pattern matched in each listed line, and only there.
TEST(GrepMatches, MarkWhatAUtf8PatternMatchesInAUtf8Line) {
    // "é" folded: the line is folded as the search folds UTF-8 files, so "É" is marked too.
    struct Row {
        bool bCase;
        std::string line;
        const char* marks;
    } rows[] = {
        {false, "x.c(3): \xC3\xA9 \xC3\x89 e", "        ^^ ^^  "},
        {true, "x.c(3): \xC3\xA9 \xC3\x89 e", "        ^^     "},
    };
    for (const Row& r : rows) {
        PatternBuffer buffer(40);
        ASSERT_EQ(CompileGrepUtf8Pattern("\xE9", r.bCase, false, buffer), REGEX_OK);
        std::vector<std::uint8_t> classes(r.line.size(), 0);
        MarkGrepMatches(buffer, r.line, classes.data(), 9, !r.bCase);
        std::string got;
        for (auto c : classes) got += c == 9 ? '^' : ' ';
        EXPECT_EQ(got, r.marks) << r.bCase;
    }
}

TEST(GrepMatches, MarkWhatThePatternMatchesInTheListedText) {
    struct Row {
        const char* pattern;
        bool bCase, bWord;
        std::string line;
        const char* marks; // '^' under each marked byte
    } rows[] = {
        {"ab", true, false, "x.c(3): ab cab AB", "        ^^  ^^   "},
        {"ab", false, false, "x.c(3): ab cab AB", "        ^^  ^^ ^^"},
        {"ab", true, true, "x.c(3): ab cab ab", "        ^^     ^^"},
        {"^ab", true, false, "ab.c(3): ab ab", "         ^^   "},          // ^ is the listed line's start
        {"x", true, false, "\"a b.c\"(7): x", "            ^"},            // a quoted name is passed over
        {"needle", true, false, "2 matching lines", "                "}, // no reference: nothing marked
        {"c", true, false, "c.c(1): c", "        ^"},                       // the name itself is not searched
    };
    for (const Row& r : rows) {
        PatternBuffer buffer(40);
        ASSERT_EQ(CompileGrepPattern(r.pattern, r.bCase, r.bWord, buffer), REGEX_OK) << r.pattern;
        std::vector<std::uint8_t> classes(r.line.size(), 0);
        MarkGrepMatches(buffer, r.line, classes.data(), 9);
        std::string got;
        for (auto c : classes) got += c == 9 ? '^' : ' ';
        EXPECT_EQ(got, r.marks) << r.pattern << " in " << r.line;
    }
}

} // namespace

namespace {

// ---- reading ahead ----

// Waits for a condition another thread brings about; false when it has not come after a long while.
template <class F> bool WaitUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::yield();
    }
    return true;
}

// The tree, counting the files opened: the reader opens them on its own thread.
class CCountingTree : public CFakeTree {
public:
    std::atomic<int> m_nOpened{0};
    std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) override {
        ++m_nOpened;
        return CFakeTree::OpenRead(strPath);
    }
};

class CCountingHost : public CTreeHost {
public:
    CCountingTree m_counting;
    CFileSystem& Files() override { return m_counting; }
};

// Hundreds of files of many sizes, a few of them larger than a block and one of several blocks, so
// the reader runs ahead across blocks and files: each hit is logged at its file's turn, and so are a
// file that cannot be opened, one that is missing and one whose read fails in its middle.
TEST_F(GrepTest, ManyFilesReadAheadAreLoggedInTheirOrderWithTheirFailures) {
    std::vector<std::string> files;
    Lines expected;
    std::int64_t lHits = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string name = "f" + std::to_string(1000 + i) + ".c";
        const std::string path = "c:\\work\\" + name;
        files.push_back(path);
        if (i == 320) { // never made
            expected.push_back("cannot read " + name + ": not found");
            continue;
        }
        const int nBefore = i % 97 == 5 ? 60000 + i : i * 37 % 300; // some past a block of 1 MiB
        const int nAfter = i == 200 ? 120000 : i % 3;                // one of several blocks
        std::string text;
        for (int n = 0; n < nBefore; ++n) text += "line " + std::to_string(n) + " of many\n";
        text += "hit " + std::to_string(i) + "\n";
        for (int n = 0; n < nAfter; ++n) text += "after " + std::to_string(n) + " words\n";
        if (i == 200) text += "hit last\n";
        m_tree.AddFile(path, text);
        if (i == 150) {
            m_tree.m_openFails[path] = CFileException::sharingViolation;
            expected.push_back("cannot read " + name + ": sharing");
            continue;
        }
        if (i == 250) {
            m_tree.m_readFailsAfter[path] = text.find("hit") + 2; // within the hit's line: never searched
            expected.push_back("cannot read " + name + ": hardware");
            continue;
        }
        expected.push_back(name + "(" + std::to_string(nBefore + 1) + "): hit " + std::to_string(i));
        ++lHits;
        if (i == 200) {
            expected.push_back(name + "(" + std::to_string(nBefore + nAfter + 2) + "): hit last");
            ++lHits;
        }
    }
    expected.push_back("");
    expected.push_back("Total found = " + std::to_string(lHits));
    for (std::size_t nChunk : {std::size_t{0}, std::size_t{4096}}) {
        m_tree.m_nChunk = nChunk;
        m_log = CLog();
        CGrepResult r = Search("hit", files);
        EXPECT_EQ(m_log.m_lines, expected) << "reads of " << nChunk;
        EXPECT_EQ(r.m_lTotal, lHits);
        EXPECT_EQ(r.m_lProblems, 3);
        EXPECT_EQ(m_tree.m_nOpen, 0);
    }
}

// A cancel while the reader is far ahead stops it: nothing stays open, and it had read no further than
// its few blocks allow, however many files were left.
// The directories below are listed on the reading thread as the search goes: the log is the one a
// list made first would give, and a cancel stops the listing too.
TEST_F(GrepTest, DirectoriesListedWhileSearchingLogAsAListMadeFirst) {
    const int nDirs = 200;
    for (int d = 0; d < nDirs; ++d) {
        const std::string dir = "c:\\src\\d" + std::to_string(100 + d);
        m_tree.AddDir(dir, d == 7 ? DOSATTR_DIRECTORY | DOSATTR_HIDDEN : DOSATTR_DIRECTORY);
        for (int f = 0; f < 10; ++f) {
            const std::string path = dir + "\\f" + std::to_string(f) + ".c";
            m_tree.AddFile(path, "line\nhit " + std::to_string(d * 10 + f) + "\n");
            if (d == 42 && f == 3) m_tree.m_openFails[m_tree.LowerCase(path)] = CFileException::sharingViolation;
        }
    }
    m_tree.AddFile("c:\\src\\top.c", "hit top\n");
    const char* const words = "*.c d105\\f1.c"; // a file named at the top is not searched again below
    ASSERT_EQ(CompileGrepPattern("hit", true, false, m_buffer), REGEX_OK);
    CGrepSearch first(m_host, m_buffer, CGrepOptions{true, "c:\\src"}, m_log, &m_clock);
    CGrepResult r1 = first.SearchFiles(GrepFileSet(m_tree, "c:\\src", words, true));
    const Lines listedFirst = m_log.m_lines;
    ASSERT_EQ(r1.m_lTotal, 1 + (nDirs - 1) * 10 - 1);

    m_log = CLog();
    GrepWalk walk;
    std::vector<std::string> names = GrepFileSet(m_tree, "c:\\src", words, true, walk);
    EXPECT_EQ(names, (Lines{"c:\\src\\d105\\f1.c", "c:\\src\\top.c"}));
    ASSERT_TRUE(walk);
    m_tree.m_listings.clear();
    CGrepSearch walking(m_host, m_buffer, CGrepOptions{true, "c:\\src"}, m_log, &m_clock);
    CGrepResult r2 = walking.SearchFiles(names, walk);
    EXPECT_EQ(m_log.m_lines, listedFirst);
    EXPECT_EQ(r2.m_lTotal, r1.m_lTotal);
    EXPECT_EQ(r2.m_lProblems, 1);
    EXPECT_EQ(m_tree.m_listings.size(), static_cast<std::size_t>(nDirs)); // the search directory and all but the hidden one

    m_log = CLog();
    m_log.m_nCancelAtFile = 5;
    CGrepSearch cancelled(m_host, m_buffer, CGrepOptions{true, "c:\\src"}, m_log, &m_clock);
    EXPECT_TRUE(cancelled.SearchFiles(names, walk).m_bCancelled);
    EXPECT_EQ(m_tree.m_nOpen, 0);
}

// A walk that runs out of memory on its thread ends the search there, after the files it found, as it
// did when the list was made first; nothing is left open.
TEST_F(GrepTest, AWalkThatFailsEndsTheSearchAfterWhatItFound) {
    for (int f = 0; f < 2; ++f) m_tree.AddFile("c:\\src\\f" + std::to_string(f) + ".c", "hit\n");
    GrepWalk walk = [](const GrepFilesFound& found) {
        found({"c:\\src\\f0.c"});
        found({"c:\\src\\f1.c"});
        throw std::bad_alloc();
    };
    ASSERT_EQ(CompileGrepPattern("hit", true, false, m_buffer), REGEX_OK);
    CGrepSearch search(m_host, m_buffer, CGrepOptions{true, "c:\\src"}, m_log, &m_clock);
    EXPECT_THROW(search.SearchFiles({}, walk), std::bad_alloc);
    EXPECT_EQ(m_log.m_lines, (Lines{"f0.c(1): hit", "f1.c(1): hit"}));
    EXPECT_EQ(m_tree.m_nOpen, 0);
}

// The walk runs on a thread of its own; told to stop, the reader stops it at its next directory.
TEST_F(GrepTest, AStoppedReaderStopsTheWalk) {
    for (int f = 0; f < 3; ++f) m_tree.AddFile("c:\\src\\f" + std::to_string(f) + ".c", "x\n");
    std::mutex mutex;
    std::condition_variable cv;
    bool bStopped = false, bRefused = false;
    int nDirs = 0;
    GrepWalk walk = [&](const GrepFilesFound& found) {
        for (int d = 0; d < 1000; ++d) {
            if (d == 10) { // a slow directory: the reader is told to stop meanwhile
                std::unique_lock<std::mutex> lock(mutex);
                cv.wait(lock, [&] { return bStopped; });
            }
            if (!found({"c:\\src\\f" + std::to_string(d % 3) + ".c"})) {
                bRefused = true;
                return;
            }
            ++nDirs;
        }
    };
    {
        CGrepReader reader(m_tree, {}, walk);
        std::string name;
        ASSERT_TRUE(reader.Next(name, [] {}, 10));
        EXPECT_EQ(name, "c:\\src\\f0.c");
        reader.Stop();
        {
            std::lock_guard<std::mutex> lock(mutex);
            bStopped = true;
        }
        cv.notify_all();
    }
    // It stopped where it was when told to, at the slow directory at the latest.
    EXPECT_TRUE(bRefused);
    EXPECT_LE(nDirs, 10);
    EXPECT_EQ(m_tree.m_nOpen, 0);
}

TEST_F(GrepTest, CancelWhileTheReaderIsAheadStopsIt) {
    CCountingHost host;
    CCountingTree& tree = host.m_counting;
    std::vector<std::string> files;
    for (int i = 0; i < 64; ++i) {
        files.push_back("c:\\work\\half" + std::to_string(i) + ".c");
        std::string text(GREP_READ_BLOCK_SIZE / 2, 'x');
        text.replace(0, 6, "hit 1\n");
        tree.AddFile(files.back(), text);
    }
    // The search waits before its second file until the reader has filled every block it may.
    class CCancelAhead : public CLog {
    public:
        CCountingTree& m_tree;
        bool m_bFilled = false;
        explicit CCancelAhead(CCountingTree& tree) : m_tree(tree) {}
        void BeginFile(const std::string& strPath) override {
            if (m_nFiles++ < 1) return;
            m_bFilled = WaitUntil([&] { return m_tree.m_nOpened >= static_cast<int>(2 * GREP_READ_AHEAD_BLOCKS); });
            (void)strPath;
            throw CYieldException();
        }
    } log(tree);
    ASSERT_EQ(CompileGrepPattern("hit", true, false, m_buffer), REGEX_OK);
    CGrepSearch search(host, m_buffer, CGrepOptions{true, "c:\\work"}, log, &m_clock);
    CGrepResult r = search.SearchFiles(files);
    EXPECT_TRUE(log.m_bFilled);
    EXPECT_TRUE(r.m_bCancelled);
    EXPECT_EQ(log.m_lines, Lines{"half0.c(1): hit 1"});
    EXPECT_EQ(tree.m_nOpen, 0);
    // Two files a block, and the one waiting for a block to come free.
    EXPECT_LE(tree.m_nOpened, static_cast<int>(2 * GREP_READ_AHEAD_BLOCKS + 1));
}

// A read that keeps the search waiting lets the user cancel meanwhile; the reader, stopped, closes its file.
TEST_F(GrepTest, ASlowReadIsWaitedForWithPumpsThatMayCancel) {
    class CGateTree : public CFakeTree {
    public:
        std::mutex m_mutex;
        std::condition_variable m_opened;
        bool m_bOpen = false;
        class CGateSource : public CByteSource {
        public:
            explicit CGateSource(CGateTree& tree) : m_tree(tree) { ++m_tree.m_nOpen; }
            ~CGateSource() override { --m_tree.m_nOpen; }
            std::size_t Read(char* p, std::size_t nMax) override {
                std::unique_lock<std::mutex> lock(m_tree.m_mutex);
                m_tree.m_opened.wait(lock, [&] { return m_tree.m_bOpen; });
                if (m_bDone || nMax < 4) return 0;
                m_bDone = true;
                std::memcpy(p, "hit\n", 4);
                return 4;
            }

        private:
            CGateTree& m_tree;
            bool m_bDone = false;
        };
        std::unique_ptr<CByteSource> OpenRead(const std::string&) override {
            return std::make_unique<CGateSource>(*this);
        }
        void Open() {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_bOpen = true;
            }
            m_opened.notify_all();
        }
    };
    class CGateHost : public CTreeHost {
    public:
        CGateTree m_gate;
        CFileSystem& Files() override { return m_gate; }
    } host;
    struct Case {
        const char* what;
        bool bCancel;
        Lines log;
    } cases[] = {
        {"cancelled while waiting", true, {}},
        {"waited for", false, {"a.c(1): hit", "b.c(1): hit", "", "Total found = 2"}},
    };
    for (const Case& c : cases) {
        host.m_gate.m_bOpen = false;
        // The gate opens at the first wait, which cancels or not.
        class CWaitLog : public CLog {
        public:
            CGateTree& m_gate;
            bool m_bCancel;
            int m_nWaits = 0;
            CWaitLog(CGateTree& gate, bool bCancel) : m_gate(gate), m_bCancel(bCancel) {}
            void Waiting() override {
                if (m_nWaits++ > 0) return;
                m_gate.Open();
                if (m_bCancel) throw CYieldException();
            }
        } log(host.m_gate, c.bCancel);
        ASSERT_EQ(CompileGrepPattern("hit", true, false, m_buffer), REGEX_OK);
        CGrepSearch search(host, m_buffer, CGrepOptions{true, "c:\\work"}, log, &m_clock);
        CGrepResult r = search.SearchFiles({"c:\\work\\a.c", "c:\\work\\b.c"});
        EXPECT_EQ(r.m_bCancelled, c.bCancel) << c.what;
        EXPECT_EQ(log.m_lines, c.log) << c.what;
        EXPECT_GE(log.m_nWaits, 1) << c.what;
        EXPECT_EQ(host.m_gate.m_nOpen, 0) << c.what;
    }
}

} // namespace
