// Loading and saving files through the real file system: the questions, the edit limit, the
// line-end formats, and that no save can damage the file on disk or make it another file.
#include "app/docfactory.h"
#include "edit/fileedit.h"
#include "framework/handles.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"
#include "tests/win32/wine_unix.h"
#include "ui/fileio.h"

#include <sddl.h>
#include <set>
#include <vector>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

DWORD Links(const std::string& path) {
    CFileHandle h(::CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    return h && ::GetFileInformationByHandle(h, &info) ? info.nNumberOfLinks : 0;
}

// The file's DACL as the system reports it.
std::vector<char> Dacl(const std::string& path) {
    DWORD n = 0;
    ::GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, nullptr, 0, &n);
    std::vector<char> sd(n);
    if (n == 0 || !::GetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, sd.data(), n, &n)) sd.clear();
    return sd;
}

// The "QXT" files in the temporary directory, where a save keeps its copy of a file written in place.
std::set<std::string> TempCopies() {
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    std::set<std::string> names;
    WIN32_FIND_DATAA fd;
    CFindHandle h(::FindFirstFileA((std::string(dir) + "QXT*").c_str(), &fd));
    for (bool bMore = static_cast<bool>(h); bMore; bMore = ::FindNextFileA(h, &fd))
        names.insert(fd.cFileName);
    return names;
}

// Sets the save fault hook for one test.
class CSaveFaultHolder {
public:
    explicit CSaveFaultHolder(bool (*pfn)(const std::string&)) { g_pfnSaveFault = pfn; }
    ~CSaveFaultHolder() { g_pfnSaveFault = nullptr; }
    CSaveFaultHolder(const CSaveFaultHolder&) = delete;
    CSaveFaultHolder& operator=(const CSaveFaultHolder&) = delete;
};

// Chooses for one test whether existing files are written in place or replaced.
class CSaveWay {
public:
    explicit CSaveWay(bool bInPlace) : m_bOld(g_bSaveInPlace) { g_bSaveInPlace = bInPlace; }
    ~CSaveWay() { g_bSaveInPlace = m_bOld; }
    CSaveWay(const CSaveWay&) = delete;
    CSaveWay& operator=(const CSaveWay&) = delete;

private:
    bool m_bOld;
};

// Turns the backup option on for one test.
class CBackupsOn {
public:
    CBackupsOn() : m_lOld(TheApp().m_settings.m_lFlags) { TheApp().m_settings.m_lFlags |= FLAG_MAKE_BAK; }
    ~CBackupsOn() { TheApp().m_settings.m_lFlags = m_lOld; }
    CBackupsOn(const CBackupsOn&) = delete;
    CBackupsOn& operator=(const CBackupsOn&) = delete;

private:
    decltype(TheApp().m_settings.m_lFlags) m_lOld;
};

class FileIoTest : public AppTest {
protected:
    // Loads with every question answered by nButton; the questions asked come back in pTexts.
    bool Load(const std::string& path, int nButton, std::vector<std::string>* pTexts = nullptr) {
        CDialogAnswerer answer(nButton);
        std::string text;
        LineEndFormat format;
        bool ok = LoadText(Frame(), path, EDIT_LIMIT, text, format) == LoadOutcome::edit;
        if (pTexts) *pTexts = answer.Texts();
        return ok;
    }
    // Opens a file, makes a change and takes it back, so the window is modified with the same text.
    CQxFileEdit* OpenModified(const std::string& path) {
        auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(path)));
        if (!pWnd) return nullptr;
        ::SendMessageA(pWnd->m_edit.m_hWnd, EM_SETSEL, 0, 0);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'x', 1);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, VK_BACK, 1);
        return pWnd;
    }

    // A file of this test's own, gone with the test.
    std::string MakeOwnFile(const std::string& name, const std::string& text) {
        std::string path = m_dir.Path(name);
        std::ofstream(path, std::ios::binary) << text;
        return TheApp().m_winSystem.LowerCase(path);
    }

    void TearDown() override {
        AppTest::TearDown();
        ::SetCurrentDirectoryA(s_pDir->Path("").c_str()); // a current directory cannot be removed
    }

    CTempDir m_dir; // this test's files: the shared one keeps former runs' (Wine reuses process ids)
};

TEST_F(FileIoTest, TheEditLimitBoundary) {
    std::string line(62, 'x');
    line += "\r\n";
    std::string atLimit;
    while (atLimit.size() + line.size() <= EDIT_LIMIT) atLimit += line;
    atLimit.append(EDIT_LIMIT - atLimit.size(), 'y');
    ASSERT_EQ(atLimit.size(), EDIT_LIMIT);
    std::vector<std::string> asked;
    EXPECT_TRUE(Load(MakeFile("limit.txt", atLimit), IDCANCEL, &asked));
    EXPECT_TRUE(asked.empty());

    EXPECT_FALSE(Load(MakeFile("over.txt", atLimit + "y"), IDCANCEL, &asked));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("larger than the editor can hold"), std::string::npos);

    // A Unix file below the limit whose CR LF form is not.
    std::string unix(EDIT_LIMIT - 100, 'u');
    for (std::size_t i = 63; i < unix.size(); i += 64) unix[i] = '\n';
    EXPECT_FALSE(Load(MakeFile("unix.txt", unix), IDCANCEL, &asked));
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(FileIoTest, ControlCharactersAndLineEndsAsk) {
    std::vector<std::string> asked;
    EXPECT_TRUE(Load(MakeFile("ctrlz.txt", "short file\r\n\x1a"), IDNO, &asked));
    EXPECT_TRUE(asked.empty());

    EXPECT_FALSE(Load(MakeFile("ctrl10.txt", "0123456789\x1a" "abc\r\n"), IDNO, &asked));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("(0x1a)"), std::string::npos) << asked[0];

    EXPECT_TRUE(Load(MakeFile("oneline.txt", "no line end"), IDYES, &asked));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("Invalid line terminators"), std::string::npos);

    // A NUL after the first 256 bytes: never into the edit window, whatever the answer.
    std::string nul(300, 'n');
    nul[290] = '\0';
    std::string nulPath = MakeFile("zero.txt", nul + "\r\n");
    ASSERT_EQ(ReadBytes(nulPath).size(), 302u);
    EXPECT_FALSE(Load(nulPath, IDYES, &asked));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_NE(asked[0].find("(0x0)"), std::string::npos) << asked[0];
}

TEST_F(FileIoTest, UnixAndMacFilesRoundTripUnchanged) {
    for (const char* data : {"int a;\nint b;\n\n", "one\rtwo\r"}) {
        std::string path = MakeFile("round.c", data);
        CQxFileEdit* pWnd = OpenModified(path);
        ASSERT_NE(pWnd, nullptr);
        ASSERT_TRUE(pWnd->IsModified());
        ASSERT_TRUE(pWnd->Save(false));
        EXPECT_EQ(ReadBytes(path), data);
        pWnd->MDIDestroy();
    }
}

TEST_F(FileIoTest, FailedSavesLeaveTheFileAsItWas) {
    const std::string original = "original\r\n";
    std::string path = MakeFile("keep.c", original);
    CQxFileEdit* pWnd = OpenModified(path);
    ASSERT_NE(pWnd, nullptr);
    ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'z', 1);

    // Interrupted after the temporary file was written.
    CSaveWay replacing(false);
    g_pfnSaveFault = [](const std::string&) { return true; };
    {
        CDialogAnswerer answer(IDOK);
        EXPECT_FALSE(pWnd->Save(false));
        EXPECT_EQ(answer.Texts().size(), 1u);
    }
    g_pfnSaveFault = nullptr;
    EXPECT_EQ(ReadBytes(path), original);
    EXPECT_TRUE(pWnd->IsModified());

    // A read-only file is not replaced.
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    {
        CDialogAnswerer answer(IDOK);
        EXPECT_FALSE(pWnd->Save(false));
        ASSERT_EQ(answer.Texts().size(), 1u);
        EXPECT_NE(answer.Texts()[0].find("Access denied to this file"), std::string::npos) << answer.Texts()[0];
    }
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(path), original);

    // No temporary file is left behind by either failure.
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA(s_pDir->Path("QXT*").c_str(), &fd);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    if (h != INVALID_HANDLE_VALUE) ::FindClose(h);

    // The directory went away: the save fails with the path message.
    CTempDir gone;
    std::string lost = gone.Path("lost.c");
    std::ofstream(lost, std::ios::binary) << original;
    CQxFileEdit* pLost = OpenModified(lost);
    ASSERT_NE(pLost, nullptr);
    ::SetCurrentDirectoryA(s_pDir->Path("").c_str()); // a current directory cannot be removed
    CTempDir::RemoveTree(gone.Path(""));
    ASSERT_EQ(::GetFileAttributesA(gone.Path("").c_str()), INVALID_FILE_ATTRIBUTES);
    CDialogAnswerer answer(IDOK);
    EXPECT_FALSE(pLost->Save(false));
    ASSERT_EQ(answer.Texts().size(), 1u);
    EXPECT_NE(answer.Texts()[0].find("All or part of the path is invalid"), std::string::npos) << answer.Texts()[0];
}

TEST_F(FileIoTest, BackupAndServices) {
    TheApp().m_settings.m_lFlags |= FLAG_MAKE_BAK;
    std::string path = MakeFile("bak.c", "v1\r\n");
    CQxFileEdit* pWnd = OpenModified(path);
    ASSERT_NE(pWnd, nullptr);
    ASSERT_TRUE(pWnd->Save(false));
    EXPECT_EQ(ReadBytes(s_pDir->Path("bak.BAK")), "v1\r\n");

    CDialogAnswerer answer(IDOK);
    EXPECT_FALSE(qx::CopyFile(Frame(), path, path)); // onto itself: refused, the file kept
    EXPECT_EQ(ReadBytes(path), "v1\r\n");
    std::string copy = s_pDir->Path("copy.c");
    EXPECT_TRUE(qx::CopyFile(Frame(), path, copy));
    EXPECT_EQ(ReadBytes(copy), "v1\r\n");
    EXPECT_EQ(TempFileName().find("qxt"), TempFileName().find_last_of('\\') + 1);
}

// A copy replaces its destination only when whole, and is a plain file the next copy may replace.
TEST_F(FileIoTest, CopyReplacesOnlyWithAWholeCopy) {
    std::string readOnly = MakeOwnFile("ro.c", "first\r\n");
    ASSERT_TRUE(::SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    std::string copy = m_dir.Path("copy.c");
    {
        CDialogAnswerer answer(IDOK);
        ASSERT_TRUE(qx::CopyFile(Frame(), readOnly, copy));
        EXPECT_EQ(ReadBytes(copy), "first\r\n");
        EXPECT_FALSE(::GetFileAttributesA(copy.c_str()) & FILE_ATTRIBUTE_READONLY);
        ASSERT_TRUE(qx::CopyFile(Frame(), MakeOwnFile("second.c", "second\r\n"), copy));
        EXPECT_EQ(ReadBytes(copy), "second\r\n");
        EXPECT_TRUE(answer.Texts().empty());
    }

    struct Case {
        std::string source, dest, blamed;
    } cases[] = {
        {m_dir.Path("missing.c"), copy, "missing.c"}, // nothing to read: the copy stays
        {readOnly, m_dir.Path("nodir\\x.c"), "nodir"}, // nowhere to write
    };
    for (const Case& c : cases) {
        CDialogAnswerer refused(IDOK);
        EXPECT_FALSE(qx::CopyFile(Frame(), c.source, c.dest)) << c.source;
        ASSERT_EQ(refused.Texts().size(), 1u) << c.source;
        EXPECT_NE(refused.Texts()[0].find(c.blamed), std::string::npos) << refused.Texts()[0];
    }
    EXPECT_EQ(ReadBytes(copy), "second\r\n");
    std::vector<std::string> left;
    WIN32_FIND_DATAA fd;
    HANDLE h = ::FindFirstFileA(m_dir.Path("qxt*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do left.push_back(fd.cFileName); while (::FindNextFileA(h, &fd));
        ::FindClose(h);
    }
    EXPECT_TRUE(left.empty()) << "a temporary file was left: " << left[0];
}

TEST_F(FileIoTest, HiddenAndSystemFilesStaySo) {
    for (bool bInPlace : {false, true}) {
        CSaveWay way(bInPlace);
        for (DWORD attr : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
            std::string name = "attr" + std::to_string(attr) + (bInPlace ? "i.c" : "r.c");
            std::string path = MakeOwnFile(name, "old\r\n");
            ASSERT_TRUE(::SetFileAttributesA(path.c_str(), attr));
            WriteFileSafely(path, "new\r\n", false);
            EXPECT_EQ(ReadBytes(path), "new\r\n");
            DWORD now = ::GetFileAttributesA(path.c_str());
            EXPECT_EQ(now & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM), attr) << name;
        }
    }
}

TEST_F(FileIoTest, AReplacedFileKeepsTheOldSecurity) {
    CSaveWay replacing(false);
    std::string path = MakeOwnFile("secure.c", "old\r\n");
    PSECURITY_DESCRIPTOR pSd = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;FA;;;WD)", SDDL_REVISION_1, &pSd,
                                                                       nullptr));
    BOOL bSet = ::SetFileSecurityA(path.c_str(), DACL_SECURITY_INFORMATION, pSd);
    ::LocalFree(pSd);
    ASSERT_TRUE(bSet);
    std::vector<char> before = Dacl(path);
    ASSERT_NE(before, Dacl(MakeOwnFile("plain.c", ""))); // not what a new file gets anyway
    WriteFileSafely(path, "new\r\n", false);
    EXPECT_EQ(Dacl(path), before);
}

TEST_F(FileIoTest, AHardLinkedFileIsWrittenInPlace) {
    CSaveWay replacing(false); // the links alone decide
    std::string path = MakeOwnFile("linked.c", "v1\r\n"), other = m_dir.Path("other.c");
    ASSERT_TRUE(::CreateHardLinkA(other.c_str(), path.c_str(), nullptr));
    std::set<std::string> copies = TempCopies();

    // The backup is a copy, so the two names stay one file.
    CSaveResult saved = WriteFileSafely(path, "v2\r\n", true);
    EXPECT_FALSE(saved.BackupFailed()) << saved.strBackup;
    EXPECT_EQ(ReadBytes(m_dir.Path("linked.BAK")), "v1\r\n");
    EXPECT_EQ(ReadBytes(other), "v2\r\n");
    EXPECT_EQ(Links(path), 2u);

    // Without a backup the copy goes to the temporary directory and away again.
    WriteFileSafely(path, "v3\r\n", false);
    EXPECT_EQ(ReadBytes(other), "v3\r\n");
    EXPECT_EQ(Links(other), 2u);
    EXPECT_EQ(TempCopies(), copies);
}

TEST_F(FileIoTest, ASymbolicLinkStaysALink) {
    for (bool bInPlace : {false, true}) {
        CSaveWay way(bInPlace);
        CTempDir dir;
        std::string target = dir.Path("target.c"), link = dir.Path("link.c");
        std::ofstream(target, std::ios::binary) << "old\r\n";
        CSymbolicLink made(link, "target.c");
        if (!made.Made()) GTEST_SKIP() << "symbolic links cannot be made here";
        ASSERT_TRUE(IsSymbolicLink(link));
        CSaveResult saved = WriteFileSafely(link, "new\r\n", true);
        EXPECT_FALSE(saved.BackupFailed()) << saved.strBackup;
        EXPECT_TRUE(IsSymbolicLink(link)) << bInPlace;
        EXPECT_EQ(ReadBytes(target), "new\r\n");
        EXPECT_EQ(ReadBytes(dir.Path("target.BAK")), "old\r\n"); // the backup of the file that held the text
    }
}

TEST_F(FileIoTest, UnixModesStayAsTheyWere) {
    for (const char* mode : {"755", "640"}) { // a script, and a file kept from others
        std::string path = MakeOwnFile(std::string("mode") + mode, "#!/bin/sh\n");
        if (UnixPath(path).empty()) GTEST_SKIP() << "Unix modes are checked on the Unix side under Wine";
        std::string file = Quoted(UnixPath(path));
        ASSERT_EQ(RunShell(std::string("chmod ") + mode + " " + file), 0);
        WriteFileSafely(path, "#!/bin/sh\necho saved\n", false);
        EXPECT_EQ(ReadBytes(path), "#!/bin/sh\necho saved\n");
        EXPECT_EQ(RunShell("test $(stat -c %a " + file + ") = " + mode), 0) << mode;
    }
}

TEST_F(FileIoTest, AFileInADirectoryThatTakesNoNewFileStillSaves) {
    CSaveWay replacing(false); // the directory alone decides
    std::string dir = m_dir.Path("locked");
    ASSERT_TRUE(::CreateDirectoryA(dir.c_str(), nullptr));
    std::string path = TheApp().m_winSystem.LowerCase(dir + "\\in.c");
    std::ofstream(path, std::ios::binary) << "old\r\n";
    if (UnixPath(dir).empty()) GTEST_SKIP() << "the directory is locked on the Unix side under Wine";
    std::set<std::string> copies = TempCopies();
    CLockedDir lock(dir);
    if (!lock.Locked()) GTEST_SKIP() << "this user creates files even in a directory without write rights";

    // The backup cannot go there either: reported, and the save goes ahead on a temporary copy.
    CSaveResult saved = WriteFileSafely(path, "new\r\n", true);
    EXPECT_EQ(saved.strBackup, BackupName(path));
    EXPECT_EQ(saved.backupCause, CFileException::accessDenied);
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(TempCopies(), copies);
}

std::string g_strAtFault; // the file's bytes when the injected fault struck

TEST_F(FileIoTest, AFailedWriteInPlaceGivesTheOldTextBack) {
    std::string path = MakeOwnFile("inplace.c", "old\r\n"), other = m_dir.Path("inplace2.c");
    ASSERT_TRUE(::CreateHardLinkA(other.c_str(), path.c_str(), nullptr));
    std::set<std::string> copies = TempCopies();
    CQxFileEdit* pWnd = OpenModified(path);
    ASSERT_NE(pWnd, nullptr);
    ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'z', 1);
    {
        CSaveFaultHolder fault([](const std::string& written) {
            g_strAtFault = ReadBytes(written);
            return true;
        });
        CDialogAnswerer answer(IDOK);
        EXPECT_FALSE(pWnd->Save(false));
        EXPECT_EQ(answer.Texts().size(), 1u);
    }
    EXPECT_EQ(g_strAtFault, "zold\r\n"); // the fault came after the file itself was overwritten
    EXPECT_EQ(ReadBytes(path), "old\r\n");
    EXPECT_EQ(ReadBytes(other), "old\r\n");
    EXPECT_EQ(Links(path), 2u);
    EXPECT_TRUE(pWnd->IsModified());
    EXPECT_EQ(TempCopies(), copies);
}

TEST_F(FileIoTest, ABackupThatCannotBeMadeIsReportedAndTheSaveGoesOn) {
    CBackupsOn backups;
    for (bool bInPlace : {false, true}) {
        CSaveWay way(bInPlace);
        std::string name = bInPlace ? "blocked2" : "blocked1";
        std::string path = MakeOwnFile(name + ".c", "old\r\n");
        ASSERT_TRUE(::CreateDirectoryA(m_dir.Path(name + ".BAK").c_str(), nullptr)); // in the backup's way
        CQxFileEdit* pWnd = OpenModified(path);
        ASSERT_NE(pWnd, nullptr);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'z', 1);
        CDialogAnswerer answer(IDOK);
        EXPECT_TRUE(pWnd->Save(false));
        ASSERT_EQ(answer.Texts().size(), 1u) << name;
        EXPECT_NE(answer.Texts()[0].find(name + ".BAK'"), std::string::npos) << answer.Texts()[0];
        EXPECT_NE(answer.Texts()[0].find("Access denied to this file"), std::string::npos)
            << answer.Texts()[0];
        EXPECT_EQ(ReadBytes(path), "zold\r\n");
        EXPECT_FALSE(pWnd->IsModified());
    }
}

} // namespace
