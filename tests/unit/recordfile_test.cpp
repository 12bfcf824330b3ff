// Record files: the line index (terminators, long lines, growth, 64-bit offsets) and fixed records.
#include "framework/exceptions.h"
#include "memory_reader.h"
#include "view/lineindex.h"
#include "view/recordfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct COpenLineFile {
    std::shared_ptr<CMemoryFile> pFile = std::make_shared<CMemoryFile>();
    CLineFile file;
    explicit COpenLineFile(std::string data, int nTab = 4)
        : file(nTab, std::make_unique<CMemoryReader>(pFile)) {
        pFile->m_data = std::move(data);
    }
    bool Open() { return file.Open("c:\\logs\\x.log"); }
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        file.SeekRecord(0);
        std::vector<char> buf(LINE_DISPLAY_LIMIT);
        for (std::int32_t n; (n = file.ReadRecord(buf.data(), LINE_DISPLAY_LIMIT)) >= 0;)
            lines.emplace_back(buf.data(), static_cast<std::size_t>(n));
        return lines;
    }
};

// The plain byte-by-byte reading of line ends the vector scan must agree with.
struct CRefLine {
    std::uint64_t nStart;
    std::string text;
    LineEndFormat nEnd;
};
std::vector<CRefLine> ReferenceLines(const std::string& data) {
    std::vector<CRefLine> lines;
    std::size_t nStart = 0;
    for (std::size_t i = 0; i < data.size(); ++i) {
        LineEndFormat end;
        std::size_t nText = i;
        if (data[i] == '\n') end = LINEEND_UNIX;
        else if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') end = LINEEND_DOS, ++i;
        else if (data[i] == '\r') end = LINEEND_MAC;
        else continue;
        lines.push_back({nStart, data.substr(nStart, nText - nStart), end});
        nStart = i + 1;
    }
    if (nStart < data.size()) lines.push_back({nStart, data.substr(nStart), LINEEND_DOS});
    return lines;
}

} // namespace

TEST(LineFile, LinesAndTerminators) {
    struct {
        const char* data;
        std::vector<std::string> lines;
        LineEndFormat kind;
        std::int32_t nLongest;
    } const cases[] = {
        {"", {}, LINEEND_DOS, 0},
        {"xyz", {"xyz"}, LINEEND_DOS, 3},
        {"xyz\r\n", {"xyz"}, LINEEND_DOS, 3},
        {"xyz\r\n\r\n", {"xyz", ""}, LINEEND_DOS, 3},
        {"x\ry\nz", {"x", "y", "z"}, LINEEND_UNIX, 1},
        {"a\r", {"a"}, LINEEND_MAC, 1},
        {"a\r\r\n", {"a", ""}, LINEEND_MAC, 1},
        {"\n\n", {"", ""}, LINEEND_UNIX, 0},
        // Each line's terminator is its own: CR LF lines lose two bytes, LF lines one.
        {"abc\r\nde\nfghi\r\nj", {"abc", "de", "fghi", "j"}, LINEEND_UNIX, 4},
        {"abcdef\nab\r\n", {"abcdef", "ab"}, LINEEND_UNIX, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.data)));
        COpenLineFile f(c.data);
        ASSERT_TRUE(f.Open());
        EXPECT_EQ(f.file.m_nRecordCount, static_cast<std::int64_t>(c.lines.size()));
        EXPECT_EQ(f.Lines(), c.lines);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(f.file.GetRecordLength(static_cast<std::int64_t>(i)), static_cast<std::int32_t>(c.lines[i].size()));
        EXPECT_EQ(f.file.m_nTerminatorKind, c.kind);
        EXPECT_EQ(f.file.m_nMaxRecordLength, c.nLongest);
        EXPECT_EQ(f.file.m_nFileLength, std::string(c.data).size());
    }
}

TEST(LineFile, SeekAndReadSequentially) {
    COpenLineFile f("one\ntwo\r\nthree");
    ASSERT_TRUE(f.Open());
    char buf[16];
    EXPECT_EQ(f.file.SeekRecord(-1), -2);
    EXPECT_EQ(f.file.SeekRecord(3), -1);
    ASSERT_EQ(f.file.SeekRecord(1), 1);
    ASSERT_EQ(f.file.ReadRecord(buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "two");
    ASSERT_EQ(f.file.ReadRecord(buf, 2), 2); // cut to the caller's buffer
    EXPECT_EQ(std::string(buf, 2), "th");
    EXPECT_EQ(f.file.ReadRecord(buf, sizeof buf), -1);
    EXPECT_EQ(f.file.PrevRecord(), 2);
    EXPECT_EQ(f.file.NextRecord(), -1);
}

// The vector scan against a byte-by-byte reading: on random bytes dense in CR, LF and tabs, and on
// lines ending in LF alone or in LF and CR LF (the fast paths) or with a rare lone CR or control character, CR LF pairs
// falling across 64-byte blocks, scan pieces and the index's reads.
TEST(LineFile, ScanAgreesWithPlainReading) {
    std::mt19937 rng(7);
    for (int round = 0; round < 10; ++round) {
        std::string data;
        if (round < 2) {
            while (data.size() < 5000) {
                unsigned r = rng() % 100;
                data += r < 8 ? '\n' : r < 14 ? '\r' : r < 18 ? '\t' : static_cast<char>('a' + r % 26);
            }
        } else {
            while (data.size() < INDEX_READ_SIZE + 200000) {
                data.append(rng() % 150, static_cast<char>('a' + rng() % 26));
                if (rng() % 7 == 0) data += '\t';
                unsigned r = rng() % 20000;
                data += r == 0 && round % 4 >= 2 ? "\r" : r == 1 && round % 4 == 3 ? "\x01" : rng() % 2 || round % 4 == 1 ? "\n" : "\r\n";
                if (data.size() == INDEX_READ_SIZE - round % 4) data += "\r\n";
            }
        }
        SCOPED_TRACE(round);
        COpenLineFile f(data);
        f.file.m_bWideVectors = round < 6;
        ASSERT_TRUE(f.Open());
        std::vector<CRefLine> ref = ReferenceLines(data);
        ASSERT_EQ(f.file.m_nRecordCount, static_cast<std::int64_t>(ref.size()));
        std::vector<std::string> lines = f.Lines();
        for (std::size_t i = 0; i < ref.size(); ++i) {
            ASSERT_EQ(lines[i], ref[i].text) << "line " << i;
            ASSERT_EQ(f.file.LineStart(static_cast<std::int64_t>(i)), ref[i].nStart) << "line " << i;
            if (i + 1 < ref.size()) {
                ASSERT_EQ(f.file.LineEnd(static_cast<std::int64_t>(i)), ref[i].nEnd) << "line " << i;
            }
        }
    }
}

TEST(LineFile, ExpandsTabs) {
    struct {
        const char* data;
        int nTab;
        std::int32_t nSize;
        const char* shown;
    } const cases[] = {
        {"\tw", 4, 256, "    w"},
        {"xy\tz", 4, 256, "xy  z"},
        {"x\t\ty", 2, 256, "x   y"},
        {"a\tb\r\n", 8, 256, "a       b"},
        {"\tw", 4, 3, "  "},     // spaces past the buffer are dropped
        {"abcdef", 4, 4, "abc"}, // one byte is kept for the zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        COpenLineFile f(c.data, c.nTab);
        ASSERT_TRUE(f.Open());
        char buf[256];
        std::int32_t n = f.file.ReadExpandedRecord(buf, c.nSize);
        EXPECT_EQ(std::string(buf), c.shown);
        EXPECT_EQ(n, static_cast<std::int32_t>(std::string(c.shown).size()));
        EXPECT_EQ(f.file.ReadExpandedRecord(buf, c.nSize), -1);
    }
}

// A line past the display limit is cut there for display and search; its length stays true and the
// lines after it are untouched.
TEST(LineFile, LongLineIsCutNotGarbled) {
    std::string longLine(40000, 'a');
    longLine[LINE_DISPLAY_LIMIT - 1] = 'Z';
    COpenLineFile f(longLine + "\r\nnext\n");
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.file.GetRecordLength(0), 40000);
    EXPECT_EQ(f.file.m_nMaxRecordLength, 40000);
    std::vector<char> buf(LINE_DISPLAY_LIMIT + 1);
    f.file.SeekRecord(0);
    ASSERT_EQ(f.file.ReadRecord(buf.data(), LINE_DISPLAY_LIMIT), LINE_DISPLAY_LIMIT);
    EXPECT_EQ(std::string(buf.data(), LINE_DISPLAY_LIMIT), longLine.substr(0, LINE_DISPLAY_LIMIT));
    ASSERT_EQ(f.file.ReadRecord(buf.data(), LINE_DISPLAY_LIMIT), 4);
    EXPECT_EQ(std::string(buf.data(), 4), "next");
    f.file.SeekRecord(0);
    ASSERT_EQ(f.file.ReadExpandedRecord(buf.data(), LINE_DISPLAY_LIMIT + 1), LINE_DISPLAY_LIMIT);
    EXPECT_EQ(buf[LINE_DISPLAY_LIMIT - 1], 'Z');
}

TEST(LineFile, ControlCharacterAskedOnce) {
    for (bool bAccept : {true, false}) {
        COpenLineFile f("a\x01" "b\x02\nc\x1b\n");
        std::vector<std::pair<int, std::string>> asked;
        f.file.SetControlCharQuestion([&](unsigned char b, const std::string& name) {
            asked.emplace_back(b, name);
            return bAccept;
        });
        CFileException error(CFileException::none);
        EXPECT_EQ(f.file.Open("c:\\x.bin", &error), bAccept);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0], std::make_pair(1, std::string("c:\\x.bin")));
        EXPECT_EQ(f.file.IsOpen(), bAccept);
        if (bAccept) {
            EXPECT_EQ(f.file.m_nRecordCount, 2);
            EXPECT_EQ(f.file.GetRecordLength(0), 4);
        } else {
            EXPECT_EQ(error.m_cause, CFileException::generic);
            EXPECT_EQ(f.file.m_nRecordCount, 0);
        }
    }
    COpenLineFile plain("tab\tvt\vff\f\r\n"); // white-space controls ask nothing
    plain.file.SetControlCharQuestion([](unsigned char, const std::string&) -> bool { ADD_FAILURE(); return false; });
    EXPECT_TRUE(plain.Open());
}

TEST(LineFile, MissingFileFailsWithCause) {
    COpenLineFile f("x");
    f.pFile->m_bExists = false;
    CFileException error(CFileException::none);
    EXPECT_FALSE(f.file.Open("c:\\none.txt", &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_FALSE(f.file.IsOpen());
}

TEST(LineFile, RealFileThroughStdReader) {
    struct CTempFile {
        std::string path = testing::TempDir() + "orbeld_recordfile_test.txt";
        ~CTempFile() { std::remove(path.c_str()); }
    } temp;
    {
        std::FILE* p = std::fopen(temp.path.c_str(), "wb");
        ASSERT_NE(p, nullptr);
        std::fputs("first\r\nsecond\nthird", p);
        std::fclose(p);
    }
    CLineFile file(8);
    ASSERT_TRUE(file.Open(temp.path));
    EXPECT_EQ(file.m_nRecordCount, 3);
    char buf[16];
    file.SeekRecord(2);
    ASSERT_EQ(file.ReadRecord(buf, sizeof buf), 5);
    EXPECT_EQ(std::string(buf, 5), "third");
    CLineFile missing(8);
    CFileException error(CFileException::none);
    EXPECT_FALSE(missing.Open(temp.path + ".none", &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

// The file system's reader gives the second thread a reader of its own on the same file, open beside
// the first; a real file indexed in two threads gets the one-thread index.
TEST(LineFile, RealFileInTwoThreads) {
    struct CTempFile {
        std::string path = testing::TempDir() + "orbeld_recordfile_split.txt";
        ~CTempFile() { std::remove(path.c_str()); }
    } temp;
    std::string data;
    for (int i = 0; data.size() < 3 * INDEX_READ_SIZE / 2; ++i)
        data += std::string(static_cast<std::size_t>(i % 90), 'x') + (i % 11 == 0 ? "\n" : i % 101 == 0 ? "\r" : "\r\n");
    {
        std::FILE* p = std::fopen(temp.path.c_str(), "wb");
        ASSERT_NE(p, nullptr);
        std::fwrite(data.data(), 1, data.size(), p);
        std::fclose(p);
    }
    std::unique_ptr<CFileReader> pFirst = MakeStdFileReader();
    pFirst->Open(temp.path);
    std::unique_ptr<CFileReader> pSecond = pFirst->NewReader();
    ASSERT_NE(pSecond, nullptr);
    pSecond->Open(temp.path);
    char a[8] = {}, b[8] = {};
    EXPECT_EQ(pSecond->ReadAt(1000, b, sizeof b), sizeof b);
    EXPECT_EQ(pFirst->ReadAt(1000, a, sizeof a), sizeof a);
    EXPECT_EQ(std::string(a, sizeof a), std::string(b, sizeof b));

    CLineFile one(8), two(8);
    one.m_nSplitMinimum = UINT64_MAX;
    two.m_nSplitMinimum = 1;
    two.m_nSplitAt = INDEX_READ_SIZE / 2 + 1;
    ASSERT_TRUE(one.Open(temp.path));
    ASSERT_TRUE(two.Open(temp.path));
    ASSERT_EQ(two.m_nRecordCount, one.m_nRecordCount);
    EXPECT_EQ(two.m_nMaxRecordLength, one.m_nMaxRecordLength);
    EXPECT_EQ(two.m_nTerminatorKind, one.m_nTerminatorKind);
    for (std::int64_t n = 0; n < one.m_nRecordCount; ++n) {
        ASSERT_EQ(two.LineStart(n), one.LineStart(n)) << n;
        ASSERT_EQ(two.LineEnd(n), one.LineEnd(n)) << n;
    }
}

// Stepping backwards line by line reads the file once per backward fill, not once per line.
TEST(LineFile, BackwardStepsStayInsideTheBuffer) {
    std::string data;
    for (int i = 0; i < 2000; ++i) data += std::string(99, static_cast<char>('a' + i % 26)) + "\n";
    COpenLineFile f(data);
    ASSERT_TRUE(f.Open());
    char buf[128];
    std::size_t nBefore = f.file.RefillCount();
    for (std::int64_t n = f.file.m_nRecordCount - 1; n >= 0; --n) {
        ASSERT_EQ(f.file.SeekRecord(n), n);
        ASSERT_EQ(f.file.ReadRecord(buf, sizeof buf), 99);
        ASSERT_EQ(buf[0], 'a' + n % 26);
    }
    std::size_t nFills = f.file.RefillCount() - nBefore;
    EXPECT_GE(nFills, data.size() / RECORD_BACKWARD_FILL - 1);
    EXPECT_LE(nFills, data.size() / RECORD_BACKWARD_FILL + 2);
}

// A growing file: the index goes on from where it stopped, a CR at the old end may become CR LF.
TEST(LineFile, ExtendsWhenTheFileGrows) {
    COpenLineFile f("a\nb");
    ASSERT_TRUE(f.Open());
    EXPECT_EQ(f.file.m_nRecordCount, 2);
    std::size_t nReads = f.pFile->m_nReads;
    f.pFile->m_data += "c\r";
    ASSERT_TRUE(f.file.Extend());
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"a", "bc"}));
    EXPECT_EQ(f.file.LineEnd(1), LINEEND_MAC);
    f.pFile->m_data += "\nd\n" + std::string(300, 'e');
    ASSERT_TRUE(f.file.Extend());
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"a", "bc", "d", std::string(300, 'e')}));
    EXPECT_EQ(f.file.LineEnd(1), LINEEND_DOS);
    EXPECT_EQ(f.file.GetRecordLength(1), 2);
    EXPECT_EQ(f.file.m_nMaxRecordLength, 300);
    EXPECT_EQ(f.file.m_nFileLength, f.pFile->m_data.size());
    EXPECT_LT(f.pFile->m_nReads - nReads, 12u); // no reread from the start
    ASSERT_TRUE(f.file.Extend());               // nothing new
    EXPECT_EQ(f.file.m_nRecordCount, 4);
    f.pFile->m_data.resize(3);
    EXPECT_FALSE(f.file.Extend()); // cut: the caller reopens
}

// A file rewritten while it is shown, even longer than before, cannot keep the old line boundaries:
// Extend says so, and the caller reads it again. Appending keeps them.
TEST(LineFile, ExtendNoticesARewrite) {
    std::string old = "first line\nsecond\n";
    for (int i = 0; i < 500; ++i) old += "line " + std::to_string(i) + "\n";
    struct {
        const char* name;
        std::string data;
        bool bKept;
    } const cases[] = {
        {"appended", old + "more\n", true},
        {"unchanged", old, true},
        {"rewritten longer", "a much longer first line\n" + old, false},
        {"rewritten, same length", std::string(old.size(), 'x'), false},
        {"changed at the end", old.substr(0, old.size() - 2) + "Z\nmore\n", false},
        {"an early line one byte longer", "first line!\n" + old.substr(11), false},
        {"shrank", old.substr(0, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COpenLineFile f(old);
        ASSERT_TRUE(f.Open());
        f.pFile->m_data = c.data;
        EXPECT_EQ(f.file.Extend(), c.bKept);
        if (c.bKept) {
            EXPECT_EQ(f.file.m_nFileLength, c.data.size());
        }
    }
    // After an append the new bytes are watched as well.
    COpenLineFile f("a\nb\n");
    ASSERT_TRUE(f.Open());
    f.pFile->m_data += "c\n";
    ASSERT_TRUE(f.file.Extend());
    f.pFile->m_data = "a\nb\nX\nd\n";
    EXPECT_FALSE(f.file.Extend());
}

// The same through the real file system: a log truncated and written again, longer.
TEST(LineFile, ExtendNoticesARewrittenRealFile) {
    struct CTempFile {
        std::string path = testing::TempDir() + "orbeld_rewritten_test.log";
        ~CTempFile() { std::remove(path.c_str()); }
    } temp;
    auto write = [&](const char* pszMode, const std::string& text) {
        std::FILE* p = std::fopen(temp.path.c_str(), pszMode);
        ASSERT_NE(p, nullptr);
        std::fputs(text.c_str(), p);
        std::fclose(p);
    };
    write("wb", "one\ntwo\n");
    CLineFile file(8);
    ASSERT_TRUE(file.Open(temp.path));
    write("ab", "three\n");
    ASSERT_TRUE(file.Extend());
    EXPECT_EQ(file.m_nRecordCount, 3);
    write("wb", "rewritten: one two three four\n");
    EXPECT_FALSE(file.Extend());
}

// Open may index only the start so the first screen shows at once; IndexMore goes on in slices.
TEST(LineFile, IndexesInSlices) {
    COpenLineFile f("abc\r\ndef\nghi\r\njk");
    f.file.SetOpenIndexLimit(4); // stops between CR and LF
    ASSERT_TRUE(f.Open());
    EXPECT_FALSE(f.file.IsIndexComplete());
    EXPECT_EQ(f.file.m_nRecordCount, 1);
    ASSERT_TRUE(f.file.IndexMore(1));
    EXPECT_EQ(f.file.m_nRecordCount, 1);
    EXPECT_EQ(f.file.LineEnd(0), LINEEND_DOS);
    EXPECT_EQ(f.file.m_nTerminatorKind, LINEEND_DOS);
    ASSERT_TRUE(f.file.IndexMore(6)); // "def\ngh": the unfinished line does not count yet
    EXPECT_EQ(f.file.m_nRecordCount, 2);
    ASSERT_TRUE(f.file.IndexMore(100));
    EXPECT_TRUE(f.file.IsIndexComplete());
    EXPECT_EQ(f.Lines(), (std::vector<std::string>{"abc", "def", "ghi", "jk"}));
    EXPECT_EQ(f.file.m_nTerminatorKind, LINEEND_UNIX);
}

// Many lines: the block index with mixed terminators in some blocks, any line reachable.
TEST(LineFile, ManyLinesWithMixedBlocks) {
    std::string data;
    std::vector<std::uint64_t> starts;
    for (int i = 0; i < 100000; ++i) {
        starts.push_back(data.size());
        data += std::to_string(i);
        data += i % 1000 == 7 ? "\n" : i % 5000 == 9 ? "\r" : "\r\n";
    }
    COpenLineFile f(data);
    ASSERT_TRUE(f.Open());
    ASSERT_EQ(f.file.m_nRecordCount, 100000);
    char buf[16];
    for (std::int64_t n : {0, 7, 9, 127, 128, 5009, 77777, 99999}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(f.file.LineStart(n), starts[static_cast<std::size_t>(n)]);
        f.file.SeekRecord(n);
        std::int32_t len = f.file.ReadRecord(buf, sizeof buf);
        EXPECT_EQ(std::string(buf, static_cast<std::size_t>(len)), std::to_string(n));
        EXPECT_EQ(f.file.LineEnd(n), n % 1000 == 7 ? LINEEND_UNIX : n % 5000 == 9 ? LINEEND_MAC : LINEEND_DOS);
    }
    EXPECT_LE(f.file.IndexBytes(), 2u * 100000u);
}

// Offsets and lengths past 4 GiB, through the index alone.
TEST(LineIndex, OffsetsPastFourGiB) {
    CLineIndex index;
    const std::uint64_t GIB = 1ull << 30;
    index.Append(5 * GIB, LINEEND_UNIX); // one line of 5 GiB
    for (int i = 1; i <= 300; ++i) index.Append(5 * GIB + 10ull * i, i == 200 ? LINEEND_MAC : LINEEND_DOS);
    index.AmendLast(5 * GIB + 3001, LINEEND_UNIX);
    EXPECT_EQ(index.Count(), 301u);
    CLineIndex::CLine line = index.Line(0);
    EXPECT_EQ(line.nStart, 0u);
    EXPECT_EQ(line.nEnd, 5 * GIB);
    line = index.Line(200);
    EXPECT_EQ(line.nStart, 5 * GIB + 1990);
    EXPECT_EQ(line.nEndKind, LINEEND_MAC);
    EXPECT_EQ(index.Line(199).nEndKind, LINEEND_DOS);
    line = index.Line(300);
    EXPECT_EQ(line.nEnd, 5 * GIB + 3001);
    EXPECT_EQ(line.nEndKind, LINEEND_UNIX);
}

namespace {
// All a line file tells of its index and of how indexing went, to compare one thread with two.
struct CIndexed {
    bool bOpen = false;
    bool bAccepted = false; // what IndexMore said
    CFileException::Cause nCause = CFileException::none;
    long lOsError = 0;
    std::vector<int> asked; // the control characters asked about
    std::int64_t nRecords = 0;
    std::int32_t nLongest = 0;
    LineEndFormat nTerminatorKind = LINEEND_DOS;
    bool bComplete = false;
    std::vector<std::tuple<std::uint64_t, std::int32_t, LineEndFormat>> lines; // start, length, end
    std::size_t nOpens = 0; // readers opened on the file
    bool bSplit = false;    // a long range was to be indexed in two threads
};

struct CIndexing {
    std::uint64_t nOpenLimit = 0;   // 0: Open indexes it all; else Open this much and IndexMore the rest
    std::uint64_t nCut = 0;         // where the second thread begins; 0 for one thread
    bool bAccept = true;            // the answer to the control-character question
    std::vector<std::uint64_t> failAt; // reads touching these fail
    std::string appended;           // appended after, then Extend
};

CIndexed Index(const std::string& data, const CIndexing& how) {
    COpenLineFile f(data);
    f.pFile->m_failAt = how.failAt;
    CIndexed r;
    f.file.SetControlCharQuestion([&](unsigned char b, const std::string&) {
        r.asked.push_back(b);
        return how.bAccept;
    });
    auto split = [&] {
        f.file.m_nSplitMinimum = how.nCut ? 1 : UINT64_MAX;
        f.file.m_nSplitAt = how.nCut;
        r.bSplit = how.nCut != 0;
    };
    f.file.m_nSplitMinimum = UINT64_MAX;
    if (how.nOpenLimit == 0) split();
    f.file.SetOpenIndexLimit(how.nOpenLimit);
    CFileException error(CFileException::none);
    r.bOpen = f.file.Open("c:\\logs\\x.log", &error);
    try {
        if (r.bOpen) {
            split();
            r.bAccepted = f.file.IndexMore(data.size());
            if (!how.appended.empty()) {
                f.pFile->m_data += how.appended;
                r.bAccepted = f.file.Extend() && r.bAccepted;
            }
        }
    } catch (const CFileException& e) {
        error = e;
    }
    r.nCause = error.m_cause;
    r.lOsError = error.m_lOsError;
    r.nRecords = f.file.m_nRecordCount;
    r.nLongest = f.file.m_nMaxRecordLength;
    r.nTerminatorKind = f.file.m_nTerminatorKind;
    r.bComplete = f.file.IsIndexComplete();
    for (std::int64_t i = 0; i < r.nRecords; ++i)
        r.lines.emplace_back(f.file.LineStart(i), f.file.GetRecordLength(i), f.file.LineEnd(i));
    r.nOpens = f.pFile->m_nOpens;
    return r;
}

void ExpectSameOutcome(const CIndexed& one, const CIndexed& two) {
    EXPECT_EQ(two.bOpen, one.bOpen);
    EXPECT_EQ(two.bAccepted, one.bAccepted);
    EXPECT_EQ(two.nCause, one.nCause);
    EXPECT_EQ(two.lOsError, one.lOsError);
    EXPECT_EQ(two.asked, one.asked);
    EXPECT_LE(one.asked.size(), 1u);
    if (two.bSplit) {
        EXPECT_GT(two.nOpens, one.nOpens); // a second thread had its own reader
    }
}

void ExpectSameIndex(const CIndexed& one, const CIndexed& two) {
    ExpectSameOutcome(one, two);
    EXPECT_EQ(two.nRecords, one.nRecords);
    EXPECT_EQ(two.nLongest, one.nLongest);
    EXPECT_EQ(two.nTerminatorKind, one.nTerminatorKind);
    EXPECT_EQ(two.bComplete, one.bComplete);
    EXPECT_EQ(two.lines, one.lines);
}
} // namespace

// A long range is indexed in two threads and joined; the index must be the one a single pass gives,
// whatever falls at the cut. Each file is given as the bytes before and after the cut, indexed by Open
// and by IndexMore after a first screen, with the control-character question accepted and refused.
TEST(LineFile, TwoThreadsIndexAsOne) {
    const std::string longA(70000, 'a'), longB(50000, 'b');
    struct {
        std::string first, second;
        std::string appended = {};
    } const cases[] = {
        {"ab\r", "\ncd\r\n"},              // CR | LF
        {"ab\r", "cd\n"},                  // a lone CR at the cut
        {"ab\r", "\r\ncd"},                // a lone CR at the cut, CR LF after
        {"ab", "\r\ncd\n"},                // CR LF just after the cut
        {"ab", "\ncd\n"},                  // LF just after the cut
        {"ab\n", "cd"},                    // LF just before it
        {"ab\r\n", "\n\r\r"},
        {"a\rb\r", "\nc\r\n"},             // the last line not in CR LF is before the cut
        {"a\rb\r\n", "c\nd\r\ne\r\n"},     // ... and after it
        {"x\n" + longA, longB + "\r\ny\n"}, // the longest line spans the cut
        {"ab\ncd", "ef"},                  // no terminator at the end
        {"ab\n", "cd\r"},                  // a CR at the very end
        {"ab\n", "cd\r", "\nef\n"},        // ... which the file grows into CR LF
        {"ab\r", ""},                      // nothing after the cut
        {"ab\ncd", ""},
        {"ab\ncd\r", "\nef\x01gh\ni\n"},   // a control character only after the cut
        {"ab\n", "\x02" "cd\n"},
        {"ab\r", "\x01" "cd\n"},
        {"ab\r", "\x01\ncd\n"},
        {"a\x01" "b\n", "c\x02\n"},        // on both sides
        {"ab\r\n\x03", "\x04\r\n"},
        {"\x05", "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.first) + " | " + testing::PrintToString(c.second));
        std::string data = c.first + c.second;
        for (std::uint64_t nOpenLimit : {std::uint64_t{0}, std::uint64_t{1}}) {
            for (bool bAccept : {true, false}) {
                SCOPED_TRACE(testing::Message() << "open limit " << nOpenLimit << ", accept " << bAccept);
                CIndexing how{nOpenLimit, 0, bAccept, {}, c.appended};
                CIndexed one = Index(data, how);
                how.nCut = c.first.size();
                ExpectSameIndex(one, Index(data, how));
            }
        }
    }
}

// A second reader opened by name may find another file there (the first renamed away, a shorter one
// written in its place): it is not used, and the index is the one-thread one.
TEST(LineFile, TwoThreadsNeedTheSameFile) {
    class CRenamedReader : public CMemoryReader {
    public:
        CRenamedReader(std::shared_ptr<CMemoryFile> pFile, std::shared_ptr<CMemoryFile> pOther)
            : CMemoryReader(std::move(pFile)), m_pOther(std::move(pOther)) {}
        std::unique_ptr<CFileReader> NewReader() const override { return std::make_unique<CMemoryReader>(m_pOther); }

    private:
        std::shared_ptr<CMemoryFile> m_pOther;
    };
    auto pFile = std::make_shared<CMemoryFile>(), pOther = std::make_shared<CMemoryFile>();
    pFile->m_data = "first line\nsecond line\nthird line\n";
    pOther->m_data = "new\n";
    CLineFile file(8, std::make_unique<CRenamedReader>(pFile, pOther));
    file.m_nSplitMinimum = 1;
    ASSERT_TRUE(file.Open("c:\\logs\\x.log"));
    EXPECT_EQ(file.m_nRecordCount, 3);
    EXPECT_EQ(file.GetRecordLength(2), 10);
    EXPECT_EQ(pOther->m_nReads, 0u);
}

// The same over megabytes, where the vector scan does most of the work and the cut falls inside its
// blocks, at the reads' and pieces' edges, inside CR LF and beside rare lone CRs and control characters.
TEST(LineFile, TwoThreadsIndexAsOneOnLargeFiles) {
    std::mt19937 rng(11);
    for (int round = 0; round < 3; ++round) {
        std::string data;
        while (data.size() < 2 * INDEX_READ_SIZE + 300000) {
            data.append(rng() % (round == 2 ? 3000 : 120), static_cast<char>('a' + rng() % 26));
            unsigned r = rng() % 5000;
            bool bLF = round == 0 ? rng() % 500 != 0 : rng() % 3 != 0; // round 0: most blocks end alike
            data += r == 0 && round > 0 ? "\r" : r == 1 && round == 1 && data.size() > INDEX_READ_SIZE ? "\x01" : bLF ? "\n" : "\r\n";
        }
        std::size_t nCRLF = data.find("\r\n", data.size() / 2);
        std::vector<std::uint64_t> cuts = {INDEX_READ_SIZE, INDEX_READ_SIZE + 1, 64 * 1024 - 1, 64 * 1024 * 20 + 63,
                                           nCRLF + 1, data.size() / 2, data.size() - 1, 77777 + rng() % 1000000};
        for (std::uint64_t nCut : cuts) {
            for (bool bAccept : {true, false}) {
                SCOPED_TRACE(testing::Message() << "round " << round << ", cut " << nCut << ", accept " << bAccept);
                CIndexing how{round == 1 ? 1000u : 0u, 0, bAccept, {}, {}};
                CIndexed one = Index(data, how);
                how.nCut = nCut;
                ExpectSameIndex(one, Index(data, how));
            }
        }
    }
}

// Read errors come as from one pass: the first in file order, and none past a control character the
// user refused first.
TEST(LineFile, TwoThreadsReportErrorsInFileOrder) {
    const std::uint64_t MIB = INDEX_READ_SIZE;
    std::string data;
    while (data.size() < 3 * MIB) data += "a line of text\r\n";
    std::string withControl = data;
    withControl[MIB + MIB * 6 / 10] = '\x01'; // in the second half and in the second of one pass's reads
    std::string controlFirst = data;
    controlFirst[MIB / 2] = '\x02';
    struct {
        const std::string& data;
        std::vector<std::uint64_t> failAt;
    } const cases[] = {
        {data, {MIB * 27 / 10}},                   // in the second half
        {data, {MIB * 27 / 10, MIB / 2}},          // in both: the first half's
        {data, {MIB * 14 / 10}},                   // in the first half, near the cut
        {withControl, {MIB * 27 / 10}},            // after a control character
        {controlFirst, {MIB * 27 / 10}},           // after one in the first half
    };
    for (const auto& c : cases) {
        for (bool bAccept : {true, false}) {
            SCOPED_TRACE(testing::Message() << "fail at " << c.failAt[0] << ", accept " << bAccept);
            CIndexing how{0, 0, bAccept, c.failAt, {}};
            CIndexed one = Index(c.data, how);
            EXPECT_FALSE(one.bOpen);
            how.nCut = c.data.size() / 2;
            ExpectSameOutcome(one, Index(c.data, how));
        }
    }
}

// The cursor walks the lines as Line finds them one by one: uniform and mixed blocks, an amended last line.
TEST(LineIndex, CursorWalksEveryLine) {
    CLineIndex index;
    index.StartAt(1000);
    std::uint64_t nEnd = 1000;
    for (int i = 0; i < 700; ++i) {
        nEnd += 1 + static_cast<std::uint64_t>(i) * 37 % 300;
        index.Append(nEnd, i >= 128 && i < 256 ? LINEEND_UNIX : i % 97 == 5 ? LINEEND_MAC : LINEEND_DOS);
    }
    index.AmendLast(nEnd + 1, LINEEND_UNIX);
    CLineIndex::CCursor cursor(index);
    EXPECT_EQ(index.Line(0).nStart, 1000u);
    for (std::uint64_t n = 0; n < index.Count(); ++n, cursor.Next()) {
        ASSERT_TRUE(cursor.Valid()) << n;
        ASSERT_EQ(cursor.End(), index.Line(n).nEnd) << n;
        ASSERT_EQ(cursor.EndKind(), index.Line(n).nEndKind) << n;
    }
    EXPECT_FALSE(cursor.Valid());
}

// An index of a later part of a file appended to one of the part before is the index of the whole,
// wherever the cut falls against the blocks: uniform blocks copied whole, mixed ones, long lengths.
TEST(LineIndex, AppendFromJoinsAsOne) {
    std::vector<std::pair<std::uint64_t, LineEndFormat>> lines; // end and kind
    std::uint64_t nEnd = 0;
    for (int i = 0; i < 2048; ++i) { // the last block too may be copied whole
        nEnd += 2 + static_cast<std::uint64_t>(i) * 7919 % (i % 50 == 3 ? 40000 : 100);
        LineEndFormat nKind = i < 700 ? LINEEND_UNIX : i < 900 ? (i % 3 ? LINEEND_DOS : LINEEND_MAC)
                            : i < 1500 ? LINEEND_DOS : i == 1700 ? LINEEND_UNIX : LINEEND_DOS;
        lines.emplace_back(nEnd, nKind);
    }
    auto longest = [&](std::size_t nFrom, std::size_t nTo) {
        std::uint64_t n = 0;
        for (std::size_t i = nFrom; i < nTo; ++i)
            n = std::max(n, lines[i].first - (i ? lines[i - 1].first : 0) - (lines[i].second == LINEEND_DOS ? 2 : 1));
        return n;
    };
    CLineIndex whole;
    for (const auto& [nLineEnd, nKind] : lines) whole.Append(nLineEnd, nKind);
    for (std::size_t nSplit : {0, 1, 100, 127, 128, 129, 255, 256, 600, 700, 701, 820, 1000, 1023, 2047}) {
        for (std::uint64_t nUntil : {UINT64_MAX, lines[std::min<std::size_t>(nSplit + 300, 2047)].first}) {
            SCOPED_TRACE(testing::Message() << "split " << nSplit << ", until " << nUntil);
            CLineIndex first, second;
            for (std::size_t i = 0; i < nSplit; ++i) first.Append(lines[i].first, lines[i].second);
            second.StartAt(first.LastEnd() + 1); // the cut falls inside the line
            for (std::size_t i = nSplit; i < lines.size(); ++i) second.Append(lines[i].first, lines[i].second);
            std::uint64_t nLongest = longest(0, nSplit);
            LineEndFormat nOther = LINEEND_DOS;
            CLineIndex::CCursor cursor(second);
            first.AppendFrom(cursor, nUntil, nLongest, nOther);
            std::size_t nCount = 0;
            while (nCount < lines.size() && lines[nCount].first <= nUntil) ++nCount;
            ASSERT_EQ(first.Count(), nCount);
            EXPECT_EQ(cursor.Valid(), nCount < lines.size());
            if (cursor.Valid()) {
                EXPECT_EQ(cursor.End(), lines[nCount].first);
            }
            for (std::uint64_t n = 0; n < nCount; ++n) {
                CLineIndex::CLine a = first.Line(n), b = whole.Line(n);
                ASSERT_EQ(a.nStart, b.nStart) << n;
                ASSERT_EQ(a.nEnd, b.nEnd) << n;
                ASSERT_EQ(a.nEndKind, b.nEndKind) << n;
            }
            EXPECT_EQ(nLongest, longest(0, nCount));
            LineEndFormat nExpectedOther = LINEEND_DOS;
            for (std::size_t i = nSplit; i < nCount; ++i)
                if (lines[i].second != LINEEND_DOS) nExpectedOther = lines[i].second;
            EXPECT_EQ(nOther, nExpectedOther);
            if (nCount == 0) continue;
            first.AmendLast(first.LastEnd() + 5, LINEEND_MAC); // its last length is found again
            EXPECT_EQ(first.Line(nCount - 1).nStart, whole.Line(nCount - 1).nStart);
            EXPECT_EQ(first.Line(nCount - 1).nEnd, lines[nCount - 1].first + 5);
        }
    }
}

namespace {
// A file of 4.5 GiB made up as it is read: lines of LINE bytes, each starting with a letter for its number.
class CHugeReader : public CFileReader {
public:
    static constexpr std::uint64_t LINE = 1000003;
    static constexpr std::uint64_t SIZE = (9ull << 30) / 2;
    void Open(const std::string&) override { m_bOpen = true; }
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    std::uint64_t Size() override { return SIZE; }
    std::size_t ReadAt(std::uint64_t nOffset, void* pBuffer, std::size_t nCount) override {
        if (nOffset >= SIZE) return 0;
        nCount = static_cast<std::size_t>(std::min<std::uint64_t>(nCount, SIZE - nOffset));
        char* p = static_cast<char*>(pBuffer);
        std::memset(p, 'x', nCount);
        for (std::uint64_t o = nOffset - nOffset % LINE; o < nOffset + nCount; o += LINE) {
            if (o >= nOffset) p[o - nOffset] = static_cast<char>('A' + o / LINE % 26);
            if (o + LINE - 1 >= nOffset && o + LINE - 1 < nOffset + nCount) p[o + LINE - 1 - nOffset] = '\n';
        }
        return nCount;
    }
    std::unique_ptr<CFileReader> NewReader() const override { return std::make_unique<CHugeReader>(); }

private:
    bool m_bOpen = false;
};
} // namespace

TEST(LineFile, FilePastFourGiB) {
    CLineFile file(8, std::make_unique<CHugeReader>());
    ASSERT_TRUE(file.Open("huge.log"));
    const std::int64_t nLines = static_cast<std::int64_t>((CHugeReader::SIZE + CHugeReader::LINE - 1) / CHugeReader::LINE);
    ASSERT_EQ(file.m_nRecordCount, nLines);
    EXPECT_EQ(file.m_nFileLength, CHugeReader::SIZE);
    std::int64_t n = nLines - 2; // a whole line beyond 4 GiB
    ASSERT_GT(file.LineStart(n), 1ull << 32);
    EXPECT_EQ(file.GetRecordLength(n), static_cast<std::int32_t>(CHugeReader::LINE - 1));
    EXPECT_EQ(file.GetRecordLength(nLines - 1),
              static_cast<std::int32_t>(CHugeReader::SIZE - file.LineStart(nLines - 1)));
    char buf[8];
    ASSERT_EQ(file.SeekRecord(n), n);
    ASSERT_EQ(file.ReadRecord(buf, sizeof buf), 8);
    EXPECT_EQ(std::string(buf, 8), std::string(1, static_cast<char>('A' + n % 26)) + "xxxxxxx");
    EXPECT_LT(file.IndexBytes(), 64u * 1024u);
}

TEST(FixedRecordFile, RecordsOfSixteen) {
    auto make = [](std::size_t nBytes) {
        auto pFile = std::make_shared<CMemoryFile>();
        for (std::size_t i = 0; i < nBytes; ++i) pFile->m_data += static_cast<char>(i);
        auto pRecords = std::make_unique<CFixedRecordFile>(16, std::make_unique<CMemoryReader>(pFile));
        EXPECT_TRUE(pRecords->Open("x.bin"));
        return pRecords;
    };
    char buf[16];
    auto empty = make(0);
    EXPECT_EQ(empty->m_nRecordCount, 0);
    auto f33 = make(33);
    EXPECT_EQ(f33->m_nRecordCount, 3);
    EXPECT_EQ(f33->SeekRecord(3), -1);
    EXPECT_EQ(f33->SeekRecord(-1), -2);
    ASSERT_EQ(f33->SeekRecord(1), 1);
    ASSERT_EQ(f33->ReadRecord(buf, 16), 16);
    EXPECT_EQ(buf[0], 16);
    ASSERT_EQ(f33->ReadRecord(buf, 16), 1); // sequential: the short last record
    EXPECT_EQ(buf[0], 32);
    EXPECT_EQ(f33->ReadRecord(buf, 16), 0);
    EXPECT_EQ(f33->GetRecordLength(2), 16);
    auto f32 = make(32);
    EXPECT_EQ(f32->SeekRecord(2), 2); // the offset at the very end is accepted
    EXPECT_EQ(f32->ReadRecord(buf, 16), 0);
}
