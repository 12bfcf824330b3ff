// Record files: the line index (terminators, long lines, growth, 64-bit offsets) and fixed records.
#include "framework/exceptions.h"
#include "memory_reader.h"
#include "view/lineindex.h"
#include "view/recordfile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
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
