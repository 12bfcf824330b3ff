// Loading and saving files through the real file system: the questions, the edit limit, the
// line-end formats, and that no failed save can damage the file on disk.
#include "edit/fileedit.h"
#include "edit/fileio.h"
#include "edit/framedocs.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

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
        auto* pWnd = dynamic_cast<CQxFileEdit*>(OpenDocument(Frame(), path, false, false));
        if (!pWnd) return nullptr;
        ::SendMessageA(pWnd->m_edit.m_hWnd, EM_SETSEL, 0, 0);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, 'x', 1);
        ::SendMessageA(pWnd->m_edit.m_hWnd, WM_CHAR, VK_BACK, 1);
        return pWnd;
    }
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

} // namespace
