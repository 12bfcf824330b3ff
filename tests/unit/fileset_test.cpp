// File sets: DOS wildcard matching, splitting into words, expansion against an in-memory disk.
#include "search/fileset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// ---- the wildcard matcher ----

struct CMatchCase {
    const char* pszPattern;
    const char* pszName;
    bool bMatch;
};

TEST(DosWildcard, MatchesNameAndExtensionSeparately) {
    const CMatchCase cases[] = {
        {"*.htm", "x.htm", true},
        {"*.htm", "x.html", false}, // the system's own matching would say yes
        {"*.htm?", "x.html", true},
        {"*.htm?", "x.htm", true}, // "?" at the end of a part may match nothing
        {"*.c", "MAIN.C", true},
        {"\xC9T\xC9.txt", "\xE9t\xE9.TXT", true}, // case of the ANSI code page
        {"*", "readme", true},
        {"*", "readme.txt", false}, // no point in the pattern: no extension wanted
        {"*.*", "readme", true},
        {"*.*", "a.b.c", true},
        {"*.", "noext", true},
        {"*.", "a.b", false},
        {"abc", "abc", true},
        {"abc", "abc.d", false},
        {"abc", "abcd", false},
        {"a?.c", "a.c", true},
        {"a?.c", "ab.c", true},
        {"a?.c", "abc.c", false},
        {"a?c.x", "ac.x", false}, // "?" matches nothing only at the end
        {"???", "ab", true},
        {"???", "abcd", false},
        {"x*.c", "x.c", true},
        {"*x.c", "abx.c", true},
        {"*x.c", "abc.c", false},
        {"a*b*c.x", "aXbYc.x", true},
        {"a*b*c.x", "aXcYb.x", false},
        {"*.gz", "x.tar.gz", true}, // the extension follows the last point
        {"x.*", "x.tar.gz", false},
        {"x.tar.*", "x.tar.gz", true},
        {"", "a", false},
    };
    for (const CMatchCase& c : cases)
        EXPECT_EQ(MatchDosWildcard(c.pszPattern, c.pszName), c.bMatch) << c.pszPattern << " / " << c.pszName;
}

// ---- word lists ----

Names Split(std::initializer_list<std::string_view> texts) {
    CWordList list;
    int n = list.Split(texts);
    EXPECT_EQ(n, list.GetCount());
    return list.GetWords();
}

TEST(WordList, SplitsAtBlanksOnly) {
    EXPECT_EQ(Split({"  a   b  "}), (Names{"a", "b"}));
    EXPECT_EQ(Split({"    "}), Names{});
    EXPECT_EQ(Split({""}), Names{});
    EXPECT_EQ(Split({"a\tb c"}), (Names{"a\tb", "c"})); // a tab is an ordinary character
    EXPECT_EQ(Split({"", "x  y", "z"}), (Names{"x", "y", "z"}));
}

TEST(WordList, DoubleQuotesKeepBlanksAndGoAway) {
    EXPECT_EQ(Split({"\"c:\\my files\" x.c"}), (Names{"c:\\my files", "x.c"}));
    EXPECT_EQ(Split({"a\"b c\"d e"}), (Names{"ab cd", "e"}));
    EXPECT_EQ(Split({"\"\" x \"\""}), Names{"x"});
    // An unclosed quote runs to the end of its own text, not into the next one.
    EXPECT_EQ(Split({"a \"b  c", "d e"}), (Names{"a", "b  c", "d", "e"}));
}

TEST(WordList, NextWordWrapsAfterOneNoneAndSplitStartsAfresh) {
    CWordList list;
    list.Split("old words here");
    list.NextWord();
    ASSERT_EQ(list.Split("a b"), 2);
    EXPECT_EQ(*list.NextWord(), "a");
    EXPECT_EQ(*list.NextWord(), "b");
    EXPECT_EQ(list.NextWord(), nullptr);
    EXPECT_EQ(*list.NextWord(), "a");
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.NextWord(), nullptr);
}

// ---- file sets ----

// A disk in memory. Paths are Windows-style; directories are keyed by their lower-case full path
// without a trailing backslash (except a root); names keep their case, as a real disk does.
class CFakeFileSet : public CFileSetSystem {
public:
    std::string m_strCwd = "c:\\work";
    std::map<std::string, std::vector<CDirEntry>> m_dirs;
    std::set<char> m_drives{'c', 'd'};
    int m_nDiskProbes = 0;             // IsExistingDirectory calls
    int m_nListingsBeforeFailure = -1; // then a listing runs out of memory; -1 never

    static std::string Lower(std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }
    static std::string Key(std::string strFull) {
        if (strFull.size() > 3 && strFull.back() == '\\') strFull.pop_back();
        return Lower(strFull);
    }

    void AddDir(const std::string& strPath) {
        m_dirs[Key(strPath)];
        std::size_t n = strPath.rfind('\\');
        if (n != std::string::npos && n + 1 < strPath.size())
            AddFile(strPath.substr(0, n == 2 ? 3 : n), strPath.substr(n + 1), DOSATTR_DIRECTORY);
    }
    void AddFile(const std::string& strDir, const std::string& strName, unsigned nAttr = DOSATTR_ARCHIVE) {
        m_dirs[Key(strDir)].push_back(CDirEntry{strName, nAttr, 10, 0});
    }

    std::string FullPath(const std::string& strName) override {
        std::string s = strName;
        std::replace(s.begin(), s.end(), '/', '\\');
        std::string strFull;
        if (s.size() >= 3 && s[1] == ':' && s[2] == '\\') {
            strFull = s;
        } else if (s.size() >= 2 && s[1] == ':') {
            bool bCwdDrive = std::tolower(static_cast<unsigned char>(s[0])) == m_strCwd[0];
            std::string strBase = bCwdDrive ? m_strCwd : s.substr(0, 2);
            strFull = strBase + "\\" + s.substr(2);
        } else if (!s.empty() && s[0] == '\\') {
            strFull = m_strCwd.substr(0, 2) + s;
        } else {
            strFull = m_strCwd + "\\" + s;
        }
        if (strFull.size() > 3 && strFull.back() == '\\') strFull.pop_back();
        return strFull.size() > 259 ? std::string() : strFull;
    }
    std::vector<CDirEntry> ListDirectory(const std::string& strDir) override {
        if (m_nListingsBeforeFailure >= 0 && m_nListingsBeforeFailure-- == 0) throw std::bad_alloc();
        auto it = m_dirs.find(Key(strDir.empty() ? m_strCwd : FullPath(strDir)));
        return it == m_dirs.end() ? std::vector<CDirEntry>{} : it->second;
    }
    bool IsExistingDirectory(const std::string& strPath) override {
        ++m_nDiskProbes;
        return m_dirs.count(Key(FullPath(strPath))) != 0;
    }
    bool IsKnownDrive(char cDrive) override {
        return m_drives.count(static_cast<char>(std::tolower(static_cast<unsigned char>(cDrive)))) != 0;
    }
};

class FileSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_disk.AddDir("c:\\");
        m_disk.AddDir("c:\\work");
        m_disk.AddDir("c:\\src");
        m_disk.AddDir("c:\\src\\old.c"); // a directory whose name matches *.c
        m_disk.AddDir("c:\\my files");
        m_disk.AddFile("c:\\", "top.c");
        m_disk.AddFile("c:\\src", "Util.c");
        m_disk.AddFile("c:\\src", "MAIN.C", DOSATTR_READONLY | DOSATTR_ARCHIVE);
        m_disk.AddFile("c:\\src", "defs.h");
        m_disk.AddFile("c:\\src", "notes.txt");
        m_disk.AddFile("c:\\src", "page.htm");
        m_disk.AddFile("c:\\src", "page.html");
        m_disk.AddFile("c:\\src", "Hidden.c", DOSATTR_HIDDEN);
        m_disk.AddFile("c:\\src", "sys.c", DOSATTR_SYSTEM | DOSATTR_ARCHIVE);
        m_disk.AddFile("c:\\work", "b.c");
        m_disk.AddFile("c:\\work", "A.c");
        m_disk.AddFile("c:\\work", "_x.c");
        m_disk.AddFile("c:\\work", "Secret.C", DOSATTR_HIDDEN);
        m_disk.AddFile("c:\\my files", "read me.txt");
        m_disk.AddFile("c:\\my files", "b.txt");
    }

    Names Expand(std::initializer_list<std::string_view> texts) {
        int n = m_dir.Expand(texts);
        EXPECT_EQ(n, m_dir.GetCount());
        return m_dir.GetNames();
    }

    CFakeFileSet m_disk;
    CFileDir m_dir{m_disk};
};

const Names SRC_C{"c:\\src\\main.c", "c:\\src\\util.c"};
const Names WORK_C{"c:\\work\\_x.c", "c:\\work\\a.c", "c:\\work\\b.c"}; // byte order: "_" < "a"

TEST_F(FileSetTest, DirectoryWordPrefixesTheOthers) {
    // Hidden, system and directory entries never match a wildcard.
    EXPECT_EQ(Expand({"c:\\src *.c *.h"}), (Names{"c:\\src\\defs.h", "c:\\src\\main.c", "c:\\src\\util.c"}));
    EXPECT_EQ(Expand({"c:\\src\\\\\\ *.c"}), SRC_C);
    EXPECT_EQ(Expand({"C:\\SRC *.C"}), SRC_C);
    EXPECT_EQ(Expand({"c:/src/ *.c"}), SRC_C);
    EXPECT_EQ(Expand({"c:\\ *.c"}), Names{"c:\\top.c"});             // the root keeps its backslash
    EXPECT_EQ(Expand({"c: *.c"}), WORK_C);                           // the drive's current directory
    EXPECT_EQ(Expand({"c:\\src", "*.h"}), Names{"c:\\src\\defs.h"}); // words of all texts count together
    EXPECT_EQ(Expand({"", "*.c"}), WORK_C);
    EXPECT_EQ(Expand({"c:\\src *.htm"}), Names{"c:\\src\\page.htm"});
}

TEST_F(FileSetTest, FirstWordThatIsNoDirectoryIsAnOrdinaryWord) {
    EXPECT_EQ(Expand({"c:\\src"}), Names{"c:\\src"}); // one word is never a prefix
    EXPECT_EQ(Expand({"*.c c:\\src\\*.h"}),
              (Names{"c:\\src\\defs.h", "c:\\work\\_x.c", "c:\\work\\a.c", "c:\\work\\b.c"}));
    EXPECT_EQ(Expand({"q: *.c"}), (Names{"c:\\work\\_x.c", "c:\\work\\a.c", "c:\\work\\b.c", "q:"}));
    EXPECT_EQ(Expand({"c:\\nothere *.c"}),
              (Names{"c:\\nothere", "c:\\work\\_x.c", "c:\\work\\a.c", "c:\\work\\b.c"}));
}

TEST_F(FileSetTest, WordsThatMatchNothingStayAsTyped) {
    EXPECT_EQ(Expand({"*.xyz"}), Names{"*.xyz"});
    EXPECT_EQ(Expand({"A.c a.c *.C"}), WORK_C); // no name twice
    // A hidden file named exactly matched nothing: the word stays, lower-cased but not made full.
    EXPECT_EQ(Expand({"Secret.C"}), Names{"secret.c"});
    EXPECT_EQ(Expand({"c:\\src Hidden.c Missing.H"}), (Names{"c:\\src\\hidden.c", "c:\\src\\missing.h"}));
    EXPECT_EQ(Expand({"c:\\src old.c"}), Names{"c:\\src\\old.c"}); // a directory is not a file
    EXPECT_EQ(Expand({"c:\\src\\x*\\*.c"}), Names{"c:\\src\\x*\\*.c"});
}

TEST_F(FileSetTest, QuotedNamesAndRootedWords) {
    EXPECT_EQ(Expand({"\"c:\\my files\" \"read me.txt\" b.txt"}),
              (Names{"c:\\my files\\b.txt", "c:\\my files\\read me.txt"}));
    // A word with its own root ignores the prefix.
    EXPECT_EQ(Expand({"c:\\src c:\\top.c d:\\x.c \\top.c"}), (Names{"c:\\top.c", "d:\\x.c"}));
}

TEST_F(FileSetTest, NameTooLongForAFullPathIsKeptAsJoined) {
    m_disk.m_strCwd = "c:\\" + std::string(250, 'd');
    m_disk.AddDir(m_disk.m_strCwd);
    m_disk.AddFile(m_disk.m_strCwd, "LongName.c");
    EXPECT_EQ(Expand({"*.c"}), Names{"longname.c"});
}

TEST_F(FileSetTest, IsDirectory) {
    struct {
        const char* pszPath;
        bool bDir;
    } const cases[] = {
        {"c:\\src", true},      {"C:\\SRC", true},  {"c:\\src\\main.c", false},
        {"c:\\nothere", false}, {"c:\\s?c", false}, {"c:\\src\\*", false},
        {"q:\\src", false},     {"q:", false},      {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_dir.IsDirectory(c.pszPath), c.bDir) << c.pszPath;

    // A bare drive of a known drive is a directory without a look at the disk.
    m_disk.m_dirs.clear();
    m_disk.m_nDiskProbes = 0;
    for (const char* pszDrive : {"c:", "C:", "d:\\", "c:."})
        EXPECT_TRUE(m_dir.IsDirectory(pszDrive)) << pszDrive;
    EXPECT_EQ(m_disk.m_nDiskProbes, 0);
}

TEST_F(FileSetTest, NextFileWrapsAfterOneNone) {
    ASSERT_EQ(m_dir.Expand("c:\\src *.c"), 2);
    EXPECT_EQ(*m_dir.NextFile(), SRC_C[0]);
    EXPECT_EQ(*m_dir.NextFile(), SRC_C[1]);
    EXPECT_EQ(m_dir.NextFile(), nullptr);
    EXPECT_EQ(*m_dir.NextFile(), SRC_C[0]);
    // A new expansion replaces the set and starts at its head.
    ASSERT_EQ(m_dir.Expand("   "), 0);
    EXPECT_EQ(m_dir.NextFile(), nullptr);
    ASSERT_EQ(m_dir.Expand("*.xyz"), 1);
    EXPECT_EQ(*m_dir.NextFile(), "*.xyz");
}

TEST_F(FileSetTest, FailureLeavesTheSetEmpty) {
    ASSERT_EQ(m_dir.Expand("c:\\src *.c"), 2);
    m_dir.NextFile();
    m_disk.m_nListingsBeforeFailure = 1; // after the names of c:\src have gone in
    EXPECT_THROW(m_dir.Expand("c:\\src *.h \\*.c"), std::bad_alloc);
    EXPECT_EQ(m_dir.GetCount(), 0);
    EXPECT_EQ(m_dir.NextFile(), nullptr);
}

TEST(FileSet, AddSortedKeepsByteOrderAndNoDuplicates) {
    CFakeFileSet disk;
    CFileDir dir(disk);
    for (const char* psz : {"b", "a\xE9", "a", "b", "_", "az"})
        dir.AddSorted(psz);
    EXPECT_EQ(dir.GetNames(), (Names{"_", "a", "az", "a\xE9", "b"}));
}

} // namespace
