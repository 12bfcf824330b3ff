// Manage Files: destination names, runs of copy, delete, rename and touch over an in-memory disk,
// and copies that fail half way over an existing file.
#include "search/filemanage.h"
#include "search/fileset.h"
#include "resources/resource.h"
#include "tests/unit/fake_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

// ---- destination names ----

TEST(ApplyWildcards, BuildsNamesLikeDosCopy) {
    struct {
        const char* pszTo;
        const char* pszSource;
        const char* pszExpected;
    } const cases[] = {
        {"*.bak", "readme.txt", "readme.bak"},
        {"*.bak", "makefile", "makefile.bak"},
        {"*", "foo.c", "foo.c"},                 // "*" alone is the whole name, as "*.*"
        {"*.*", "foo.c", "foo.c"},
        {"a?c.*", "xyz.doc", "ayc.doc"},
        {"old\\*.*", "foo.c", "old\\foo.c"},
        {"*.*", "c:\\src\\foo.c", "foo.c"},       // only the source's name counts
        {"x??.*", "foo.c", "xoo.c"},
        {"????????.x", "ab.c", "ab.x"},           // "?" past the name's end copies nothing
        {"new.txt", "foo.c", "new.txt"},
        {"*.c_", "foo.c", "foo.c_"},
        {"d:\\out\\?*.o", "main.cpp", "d:\\out\\main.o"},
        // long names: the extension is what follows the last point, so no two names of a set fall
        // together where "*.*" would keep them apart
        {"backup\\*.*", "x.tar.gz", "backup\\x.tar.gz"},
        {"backup\\*.*", "x.tar.bz2", "backup\\x.tar.bz2"},
        {"*.*", "lib.so.1", "lib.so.1"},
        {"*", "c:\\lib\\lib.so.2", "lib.so.2"},
        {"*.bak", "x.tar.gz", "x.tar.bak"},
        {"*.*", "makefile", "makefile"},
        {"*.", "foo.c", "foo"},
        {"????????.x", "a.b.c", "a.b.x"},
        {"*.tar.gz", "x.c", "x.tar.gz"},
        {"*.bak", ".profile", ".profile.bak"},
        {"a?c.d*", "xyz.long name.txt", "ayc.dxt"}, // what the pattern does not reach is left out
        // either slash ends the directory, in the To text and in the source
        {"old/*.*", "foo.c", "old/foo.c"},
        {"old/*.*", "c:/src/bar.h", "old/bar.h"},
        {"a:*.o", "main.c", "a:main.o"},
        {"d:*.bak", "c:\\src\\abc.c", "d:abc.bak"}, // a drive without a backslash is a directory too
        {"*.bak", "c:abc.c", "abc.bak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApplyWildcards(c.pszTo, c.pszSource), c.pszExpected) << c.pszTo << " on " << c.pszSource;
}

// ---- an in-memory disk with file operations that fail where a test says ----

struct CMemFile {
    std::string m_data;
    unsigned m_nAttributes = DOSATTR_ARCHIVE;
    std::uint64_t m_nCreate = 10, m_nAccess = 30, m_nWrite = 20;
};

class CMemDisk : public CFakeDisk, public CManageFileOps {
public:
    std::map<std::string, CMemFile> m_disk;       // lower-case full path -> file
    std::optional<std::size_t> m_nWriteFailsAt;    // bytes written before the disk is full
    std::optional<std::size_t> m_nReadFailsAt;     // bytes read before a read error
    bool m_bOpenFails = false;                     // the source vanished after it was listed
    bool m_bRenameFails = false;
    std::uint64_t m_nNow = 1000;                   // the clock for Touch
    int m_nTemps = 0;
    bool m_bOwnCopy = false;                       // the system moves a file's bytes by its own means
    int m_nOwnCopies = 0;

    CMemDisk() { m_dirs = {"c:\\work", "c:\\work\\old", "c:\\other"}; }

    void Put(const std::string& strPath, const std::string& strData, unsigned nAttr = DOSATTR_ARCHIVE) {
        CMemFile f;
        f.m_data = strData;
        f.m_nAttributes = nAttr;
        m_disk[Key(strPath)] = f;
    }
    std::string Key(const std::string& strName) { return LowerCase(FullPath(strName)); }
    bool Has(const std::string& strName) { return m_disk.count(Key(strName)) != 0; }
    const CMemFile& At(const std::string& strName) { return m_disk.at(Key(strName)); }

    // ---- the file set's view
    std::vector<CDirEntry> ListDirectory(const std::string& strDir) override {
        std::string dir = strDir.empty() ? m_cwd + "\\" : LowerCase(FullPath(strDir));
        std::vector<CDirEntry> out;
        for (auto& [path, f] : m_disk)
            if (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 &&
                path.find('\\', dir.size()) == std::string::npos)
                out.push_back({path.substr(dir.size()), f.m_nAttributes, f.m_data.size(), f.m_nWrite});
        return out;
    }

    // ---- CManageFileOps
    bool GetStatus(const std::string& strName, CManageStatus& st) override {
        if (strName.find_first_of("?*") != std::string::npos) return false;
        std::string key = Key(strName);
        if (key.size() > 3 && key.back() == '\\') key.pop_back();
        if (m_dirs.count(key)) {
            st = {key, DOSATTR_DIRECTORY};
            return true;
        }
        auto it = m_disk.find(key);
        if (it == m_disk.end()) return false;
        const CMemFile& f = it->second;
        st = {FullPath(strName), f.m_nAttributes, f.m_data.size(), f.m_nCreate, f.m_nAccess, f.m_nWrite};
        return true;
    }
    bool SameFile(const std::string& a, const std::string& b) override { return Key(a) == Key(b); }

    class CSource : public CByteSource {
    public:
        CSource(CMemDisk& disk, std::string data) : m_disk(disk), m_data(std::move(data)) {}
        std::size_t Read(char* p, std::size_t nMax) override {
            std::size_t n = std::min(nMax, m_data.size() - m_nPos);
            if (m_disk.m_nReadFailsAt && m_nPos + n > *m_disk.m_nReadFailsAt)
                throw CFileException(CFileException::hardIO, 23);
            std::copy_n(m_data.data() + m_nPos, n, p);
            m_nPos += n;
            return n;
        }

    private:
        CMemDisk& m_disk;
        std::string m_data;
        std::size_t m_nPos = 0;
    };
    std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) override {
        if (m_bOpenFails || !Has(strPath)) throw CFileException(CFileException::fileNotFound, 2);
        return std::make_unique<CSource>(*this, At(strPath).m_data);
    }

    class CSink : public CByteSink {
    public:
        CSink(CMemDisk& disk, std::string key) : m_disk(disk), m_key(std::move(key)) {}
        void Write(const char* p, std::size_t n) override {
            std::string& data = m_disk.m_disk.at(m_key).m_data;
            if (m_disk.m_nWriteFailsAt && data.size() + n > *m_disk.m_nWriteFailsAt) {
                data.append(p, *m_disk.m_nWriteFailsAt - data.size()); // what fitted stays written
                throw CFileException(CFileException::diskFull, 112);
            }
            data.append(p, n);
        }
        void Close() override {}

    private:
        CMemDisk& m_disk;
        std::string m_key;
    };
    std::unique_ptr<CByteSink> CreateTemp(const std::string& strDir, std::string& strPath) override {
        strPath = strDir + "qxt" + std::to_string(++m_nTemps) + ".tmp";
        m_disk[Key(strPath)] = CMemFile{};
        return std::make_unique<CSink>(*this, Key(strPath));
    }
    // In pieces of its own size, meeting the same faults as reads and writes do.
    bool CopyContents(CByteSource& in, CByteSink& out) override {
        if (!m_bOwnCopy) return false;
        ++m_nOwnCopies;
        char piece[4099];
        while (std::size_t n = in.Read(piece, sizeof piece)) out.Write(piece, n);
        return true;
    }
    void SetTimesAndAttributes(const std::string& strPath, const CManageStatus& st) override {
        CMemFile& f = m_disk.at(Key(strPath));
        f.m_nAttributes = st.m_nAttributes;
        f.m_nCreate = st.m_nCreateTime;
        f.m_nAccess = st.m_nAccessTime;
        f.m_nWrite = st.m_nWriteTime;
    }
    void Remove(const std::string& strPath) override {
        auto it = m_disk.find(Key(strPath));
        if (it == m_disk.end()) throw CFileException(CFileException::fileNotFound, 2);
        if (it->second.m_nAttributes & DOSATTR_READONLY) throw CFileException(CFileException::accessDenied, 5);
        m_disk.erase(it);
    }
    void Rename(const std::string& strFrom, const std::string& strTo, bool bReplace) override {
        if (m_bRenameFails || (Has(strTo) && !bReplace)) throw CFileException(CFileException::accessDenied, 5);
        CMemFile f = At(strFrom);
        m_disk.erase(Key(strFrom));
        m_disk[Key(strTo)] = f;
    }
    void Touch(const std::string& strPath) override { m_disk.at(Key(strPath)).m_nWrite = m_nNow; }
};

// A list as the confirmation dialog's text gives it: blank-separated, quotes keeping blanks.
std::vector<std::string> Words(std::string_view text) {
    CWordList words;
    words.Split(text);
    return words.GetWords();
}

// A host whose file system is the in-memory disk; questions show their texts.
class CManageHost : public CFakeHost {
public:
    CMemDisk m_mem;
    CManageHost() {
        m_mem.m_strings = m_disk.m_strings;
        m_mem.m_strings[IDS_FE_BAD_PATH] = "bad path";
        m_mem.m_strings[IDS_FE_DISK_FULL] = "disk full";
        m_mem.m_strings[IDS_FE_HARD_IO] = "hard io";
        m_mem.m_strings[IDS_MANAGE_REPLACE] = "replace %s?";
        m_mem.m_strings[IDS_MANAGE_INVALID_PATH] = "invalid %s";
        m_mem.m_strings[IDS_MANAGE_MULTIPLE] = "multiple %s";
        m_mem.m_strings[IDS_MANAGE_TO_ITSELF] = "itself %s";
        m_mem.m_strings[IDS_MANAGE_SAME_DESTINATION] = "both %s and %s to %s";
    }
    CFileSystem& Files() override { return m_mem; }
    std::string ResString(unsigned nId) override { return m_mem.ResString(nId); }
};

class ManageRun : public ::testing::Test {
protected:
    CManageHost host;
    CMemDisk& disk = host.m_mem;
    void SetUp() override {
        disk.Put("a.c", "alpha");
        disk.Put("b.c", "bravo");
        disk.Put("c:\\other\\d.c", "delta");
        disk.Put("hidden.c", "h", DOSATTR_HIDDEN);
        disk.Put("ro.c", "read only", DOSATTR_READONLY);
        disk.m_disk.at("c:\\work\\a.c").m_nAttributes = DOSATTR_READONLY | DOSATTR_ARCHIVE;
    }
    std::string Data(const char* pszName) { return disk.Has(pszName) ? disk.At(pszName).m_data : "<none>"; }
};

// Each row: one run, the answers given, then what each named file holds and what was asked.
TEST_F(ManageRun, RunsEachOperationWithItsQuestions) {
    struct Row {
        EManageOp op;
        const char* pszList;
        const char* pszTo;
        std::vector<int> answers;
        std::vector<std::pair<const char*, const char*>> files; // name -> contents ("<none>": gone)
        std::vector<std::string> asked;
    };
    const std::string longTo(300, 'x');
    const Row rows[] = {
        {EManageOp::copy, "a.c b.c", "*.bak", {}, {{"a.bak", "alpha"}, {"b.bak", "bravo"}, {"a.c", "alpha"}}, {}},
        {EManageOp::copy, "a.c", "old", {}, {{"old\\a.c", "alpha"}}, {}},
        {EManageOp::copy, "c:\\other\\d.c", "old\\*.*", {}, {{"old\\d.c", "delta"}}, {}},
        // onto itself: refused whatever the spelling; OK goes on with the next file
        {EManageOp::copy, "a.c b.c", "A.C", {ANSWER_OK}, {{"a.c", "alpha"}, {"b.c", "bravo"}},
         {"itself c:\\work\\a.c", "replace c:\\work\\a.c?"}},
        {EManageOp::copy, "a.c", "b.c", {ANSWER_YES}, {{"b.c", "alpha"}}, {"replace c:\\work\\b.c?"}},
        {EManageOp::copy, "a.c", "b.c", {ANSWER_NO}, {{"b.c", "bravo"}}, {"replace c:\\work\\b.c?"}},
        {EManageOp::copy, "a.c c:\\other\\d.c", "b.c", {ANSWER_CANCEL}, {{"b.c", "bravo"}},
         {"replace c:\\work\\b.c?"}},
        {EManageOp::rename, "a.c", "b.c", {ANSWER_YES}, {{"b.c", "alpha"}, {"a.c", "<none>"}},
         {"replace c:\\work\\b.c?"}},
        {EManageOp::rename, "a.c", "b.c", {ANSWER_NO}, {{"b.c", "bravo"}, {"a.c", "alpha"}},
         {"replace c:\\work\\b.c?"}},
        {EManageOp::rename, "b.c", "*.txt", {}, {{"b.txt", "bravo"}, {"b.c", "<none>"}}, {}},
        {EManageOp::rename, "b.c", "old\\", {}, {{"old\\b.c", "bravo"}, {"b.c", "<none>"}}, {}},
        {EManageOp::copy, "a.c", "hidden.c", {}, {{"hidden.c", "h"}}, {"invalid hidden.c"}},
        // a hidden file stops the run whatever the answer
        {EManageOp::remove, "b.c hidden.c c:\\other\\d.c", "", {ANSWER_OK},
         {{"b.c", "<none>"}, {"hidden.c", "h"}, {"c:\\other\\d.c", "delta"}}, {"invalid c:\\work\\hidden.c"}},
        {EManageOp::remove, "old", "", {ANSWER_OK}, {}, {"invalid c:\\work\\old"}},
        // a wildcard in the list is a file that cannot be located; OK goes on
        {EManageOp::remove, "*.c b.c", "", {ANSWER_OK}, {{"b.c", "<none>"}, {"a.c", "alpha"}},
         {"error *.c: not found"}},
        {EManageOp::remove, "ro.c b.c", "", {ANSWER_CANCEL}, {{"ro.c", "read only"}, {"b.c", "bravo"}},
         {"error c:\\work\\ro.c: access denied"}},
        {EManageOp::copy, "a.c", longTo.c_str(), {ANSWER_OK}, {{"a.c", "alpha"}}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pszList) + " -> " + row.pszTo);
        disk.m_disk.clear();
        SetUp();
        host.m_asked.clear();
        host.m_answers.assign(row.answers.begin(), row.answers.end());
        std::size_t nFiles = disk.m_disk.size();
        RunFileOperation(host, disk, row.op, Words(row.pszList), row.pszTo);
        for (auto& [name, data] : row.files) EXPECT_EQ(Data(name), data) << name;
        if (row.pszTo == longTo.c_str()) {
            ASSERT_EQ(host.m_asked.size(), 1u);
            EXPECT_NE(host.m_asked[0].find("bad path"), std::string::npos);
            EXPECT_EQ(disk.m_disk.size(), nFiles);
        } else {
            EXPECT_EQ(host.m_asked, row.asked);
        }
        EXPECT_EQ(host.m_nWaits, 0);
        for (auto& [path, f] : disk.m_disk) EXPECT_EQ(path.find("qxt"), std::string::npos) << "left " << path;
    }
}

TEST_F(ManageRun, CopyCarriesTimesAndAttributesAndTouchKeepsThem) {
    disk.m_disk.at("c:\\work\\a.c").m_nCreate = 111;
    disk.m_disk.at("c:\\work\\a.c").m_nWrite = 222;
    RunFileOperation(host, disk, EManageOp::copy, {"a.c"}, "copy.c");
    const CMemFile& copy = disk.At("copy.c");
    EXPECT_EQ(copy.m_nAttributes, DOSATTR_READONLY | DOSATTR_ARCHIVE);
    EXPECT_EQ(copy.m_nCreate, 111u);
    EXPECT_EQ(copy.m_nWrite, 222u);

    RunFileOperation(host, disk, EManageOp::touch, {"b.c"}, "");
    EXPECT_EQ(disk.At("b.c").m_nWrite, disk.m_nNow);
    EXPECT_EQ(disk.At("b.c").m_nAttributes, static_cast<unsigned>(DOSATTR_ARCHIVE));
    EXPECT_EQ(disk.At("b.c").m_data, "bravo");
}

// The buffer is as large as the file up to a limit: every size around the limit is copied whole.
// Where the system copies the bytes by its own means, it does so in place of the buffer, and the
// copy still carries the source's times and attributes and leaves no temporary file.
TEST_F(ManageRun, CopiesAreWholeAtEverySizeAroundTheBlock) {
    for (bool bOwnCopy : {false, true})
        for (std::size_t nSize : {std::size_t{0}, std::size_t{1}, MANAGE_COPY_BLOCK - 1, MANAGE_COPY_BLOCK,
                                  MANAGE_COPY_BLOCK + 1, 2 * MANAGE_COPY_BLOCK + 3}) {
            SCOPED_TRACE(testing::Message() << nSize << (bOwnCopy ? " by the system's own copy" : ""));
            CManageHost h;
            CMemDisk& d = h.m_mem;
            d.m_bOwnCopy = bOwnCopy;
            std::string data(nSize, '\0');
            for (std::size_t i = 0; i < nSize; ++i) data[i] = static_cast<char>('a' + i % 23);
            d.Put("a.c", data, DOSATTR_READONLY | DOSATTR_ARCHIVE);
            d.m_disk.at("c:\\work\\a.c").m_nCreate = 111;
            d.m_disk.at("c:\\work\\a.c").m_nWrite = 222;
            RunFileOperation(h, d, EManageOp::copy, {"a.c"}, "b.c");
            EXPECT_EQ(d.At("b.c").m_data, data);
            EXPECT_EQ(d.At("b.c").m_nAttributes, DOSATTR_READONLY | DOSATTR_ARCHIVE);
            EXPECT_EQ(d.At("b.c").m_nCreate, 111u);
            EXPECT_EQ(d.At("b.c").m_nWrite, 222u);
            EXPECT_EQ(d.m_nOwnCopies, bOwnCopy ? 1 : 0);
            EXPECT_EQ(d.m_disk.size(), 2u) << "a temporary file was left";
        }
}

// A copy over an existing file that fails at any point leaves that file as it was, removes what
// was written, and names the file in its report.
TEST_F(ManageRun, FailedCopyOverExistingFileKeepsItAndLeavesNoTemporary) {
    const std::string big(3 * MANAGE_COPY_BLOCK + 17, 'z');
    struct Fault {
        const char* pszWhat;
        std::function<void(CMemDisk&)> arm;
        const char* pszReport;
    } const faults[] = {
        {"disk full in the second block", [](CMemDisk& d) { d.m_nWriteFailsAt = MANAGE_COPY_BLOCK + 5; },
         "error c:\\work\\b.c: disk full"},
        {"read error in the third block", [](CMemDisk& d) { d.m_nReadFailsAt = 2 * MANAGE_COPY_BLOCK + 1; },
         "error c:\\work\\b.c: hard io"},
        {"source gone", [](CMemDisk& d) { d.m_bOpenFails = true; }, "error c:\\work\\a.c: not found"},
        {"last step refused", [](CMemDisk& d) { d.m_bRenameFails = true; }, "error c:\\work\\b.c: access denied"},
    };
    // The same whether the bytes go through the buffer or by the system's own copy.
    for (bool bOwnCopy : {false, true})
        for (const Fault& f : faults) {
            SCOPED_TRACE(testing::Message() << f.pszWhat << (bOwnCopy ? ", by the system's own copy" : ""));
            CManageHost h;
            CMemDisk& d = h.m_mem;
            d.m_bOwnCopy = bOwnCopy;
            d.Put("a.c", big, DOSATTR_READONLY); // a read-only copy must still be cleared away
            d.Put("b.c", "keep me");
            f.arm(d);
            h.m_answers = {ANSWER_YES, ANSWER_OK};
            RunFileOperation(h, d, EManageOp::copy, {"a.c"}, "b.c");
            EXPECT_EQ(d.At("b.c").m_data, "keep me");
            EXPECT_EQ(d.At("b.c").m_nAttributes, static_cast<unsigned>(DOSATTR_ARCHIVE));
            ASSERT_EQ(h.m_asked.size(), 2u);
            EXPECT_EQ(h.m_asked[1], f.pszReport);
            EXPECT_EQ(d.m_disk.size(), 2u) << "a partial copy was left";
        }
}

TEST_F(ManageRun, SeveralFilesNeedADirectoryOrAWildcard) {
    struct {
        const char* pszFrom;
        const char* pszTo;
        bool bGoesOn;
        const char* pszAsked;
    } const cases[] = {
        {"a.c b.c", "old", true, nullptr},
        {"a.c b.c", "*.bak", true, nullptr},
        {"a.c b.c", "b.c", false, "multiple b.c"},
        {"a.c b.c", "nothing.c", false, "error nothing.c: bad path"},
        {"a.c  ", "nothing.c", true, nullptr}, // trailing blanks make no second name
        {"\"my file.c\"", "nothing.c", true, nullptr}, // one name, blank and all
    };
    for (const auto& c : cases) {
        host.m_asked.clear();
        EXPECT_EQ(CheckMultipleDestination(host, disk, Words(c.pszFrom), c.pszTo), c.bGoesOn) << c.pszTo;
        EXPECT_EQ(host.m_asked, c.pszAsked ? std::vector<std::string>{c.pszAsked} : std::vector<std::string>{});
    }
}

TEST_F(ManageRun, FileListNamesCurrentDirectoryFilesAlone) {
    std::vector<std::string> names;
    EXPECT_EQ(BuildFileList(host, "*.c c:\\other\\*.c", names), 4);
    // hidden files are not found by a wildcard; names elsewhere keep their full paths
    EXPECT_EQ(names, (std::vector<std::string>{"c:\\other\\d.c", "a.c", "b.c", "ro.c"}));
    EXPECT_EQ(FileListText(names), "c:\\other\\d.c a.c b.c ro.c");
}

// A name with a blank is one file from the Files text through the confirmation to the operation:
// never two names, one of which may be another file the user did not choose.
TEST_F(ManageRun, NamesWithBlanksStayWholeEndToEnd) {
    struct Row {
        EManageOp op;
        const char* pszFiles; // as typed into Manage Files
        const char* pszTo;
        const char* pszConfirm; // the confirmation's list
        std::vector<std::pair<const char*, const char*>> files; // name -> contents ("<none>": gone)
    };
    const Row rows[] = {
        {EManageOp::remove, "\"my file.c\"", "", "\"my file.c\"", {{"my file.c", "<none>"}, {"file.c", "plain"}}},
        {EManageOp::remove, "\"mf\\my file.txt\"", "", "\"mf\\my file.txt\"",
         {{"mf\\my file.txt", "<none>"}, {"file.c", "plain"}}},
        {EManageOp::rename, "\"my file.c\"", "new.c", "\"my file.c\"",
         {{"new.c", "spaced"}, {"my file.c", "<none>"}, {"file.c", "plain"}}},
        {EManageOp::copy, "\"my file.c\"", "old", "\"my file.c\"", {{"old\\my file.c", "spaced"}}},
        {EManageOp::copy, "mf\\*.txt", "old", "\"mf\\my file.txt\" mf\\two.txt",
         {{"old\\my file.txt", "in mf"}, {"old\\two.txt", "two"}}},
        {EManageOp::copy, "*.c", "*.bak", "a.c b.c file.c \"my file.c\" ro.c",
         {{"my file.bak", "spaced"}, {"file.bak", "plain"}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pszFiles);
        disk.m_disk.clear();
        SetUp();
        disk.m_dirs.insert("c:\\work\\mf");
        disk.Put("my file.c", "spaced");
        disk.Put("file.c", "plain");
        disk.Put("mf\\my file.txt", "in mf");
        disk.Put("mf\\two.txt", "two");
        host.m_asked.clear();
        std::vector<std::string> names;
        ASSERT_GT(BuildFileList(host, row.pszFiles, names), 0);
        const std::string text = FileListText(names);
        EXPECT_EQ(text, row.pszConfirm);
        std::vector<std::string> back;
        ASSERT_TRUE(SplitFileList(host, text, back));
        EXPECT_EQ(back, names);
        if (row.op == EManageOp::copy || row.op == EManageOp::rename) {
            ASSERT_TRUE(CheckMultipleDestination(host, disk, back, row.pszTo));
        }
        RunFileOperation(host, disk, row.op, back, row.pszTo);
        for (auto& [name, data] : row.files) EXPECT_EQ(Data(name), data) << name;
        EXPECT_EQ(host.m_asked, std::vector<std::string>{});
    }
}

// Two files of one copy or rename bound for one name: refused before anything is copied, naming
// both; files that only look alike in 8.3 terms go their own ways.
TEST_F(ManageRun, TwoFilesToOneNameAreRefusedBeforeAnyIsTouched) {
    struct Row {
        EManageOp op;
        const char* pszList;
        const char* pszTo;
        bool bRefused; // then nothing on the disk changed
        std::vector<std::string> asked;
        std::vector<std::pair<const char*, const char*>> files;
    };
    const std::string both = "both c:\\work\\x.c and c:\\work\\x.h to c:\\work\\x.bak";
    const std::string inOld = "both c:\\work\\a.c and c:\\other\\a.c to c:\\work\\old\\a.c";
    const Row rows[] = {
        {EManageOp::copy, "x.c x.h", "*.bak", true, {both}, {{"x.bak", "<none>"}}},
        {EManageOp::rename, "x.c x.h", "*.bak", true, {both}, {{"x.c", "cee"}, {"x.h", "aitch"}}},
        {EManageOp::copy, "a.c c:\\other\\a.c", "old", true, {inOld}, {{"old\\a.c", "<none>"}}},
        {EManageOp::rename, "a.c c:\\other\\a.c", "old\\", true, {inOld}, {{"c:\\other\\a.c", "other"}}},
        {EManageOp::copy, "x.tar.gz x.tar.bz2 lib.so.1 lib.so.2", "old\\*.*", false, {},
         {{"old\\x.tar.gz", "gz"}, {"old\\x.tar.bz2", "bz2"}, {"old\\lib.so.1", "one"}, {"old\\lib.so.2", "two"}}},
        // one file named twice is no clash: its second copy finds the first and asks
        {EManageOp::copy, "x.c X.C", "*.bak", false, {"replace c:\\work\\x.bak?"}, {{"x.bak", "cee"}}},
    };
    const std::pair<const char*, const char*> extra[] = {{"x.c", "cee"},      {"x.h", "aitch"},  {"x.tar.gz", "gz"},
                                                         {"x.tar.bz2", "bz2"}, {"lib.so.1", "one"}, {"lib.so.2", "two"},
                                                         {"c:\\other\\a.c", "other"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.pszList) + " -> " + row.pszTo);
        disk.m_disk.clear();
        SetUp();
        for (auto& [name, data] : extra) disk.Put(name, data);
        host.m_asked.clear();
        host.m_answers = {ANSWER_NO};
        const auto before = disk.m_disk.size();
        RunFileOperation(host, disk, row.op, Words(row.pszList), row.pszTo);
        EXPECT_EQ(host.m_asked, row.asked);
        for (auto& [name, data] : row.files) EXPECT_EQ(Data(name), data) << name;
        if (row.bRefused) {
            EXPECT_EQ(disk.m_disk.size(), before);
        }
    }
}

} // namespace
