// The frame's status bar as the program drives it: figures of files past 4 GiB, the caret position
// of a hex view far into such a file, and the position once no document window is left.
#include "tests/win32/app_fixture.h"
#include "tests/win32/status_probe.h"
#include "view/hexview.h"

#include <winioctl.h>

namespace {

// A file of the given size that takes no room on the disk: its bytes are all zeros.
bool MakeSparseFile(const std::string& path, long long llSize) {
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD dw = 0;
    // NTFS would otherwise give the file its whole size on the disk; elsewhere this may fail.
    ::DeviceIoControl(h, FSCTL_SET_SPARSE, nullptr, 0, nullptr, 0, &dw, nullptr);
    LARGE_INTEGER li;
    li.QuadPart = llSize;
    bool bDone = ::SetFilePointerEx(h, li, nullptr, FILE_BEGIN) && ::SetEndOfFile(h);
    ::CloseHandle(h);
    return bDone;
}

constexpr long long FIVE_GIB = 5LL << 30;

class StatusWindowTest : public AppTest {
protected:
    void SetUp() override {
        ASSERT_NE(StatusBarWindow(), nullptr) << "the tests need the status bar shown";
    }
};

TEST_F(StatusWindowTest, FiguresOfAFilePastFourGigabytes) {
    // The texts hold whole 64-bit figures, whatever the platform's long is.
    EXPECT_EQ(Frame().Format(IDS_HEX_FILE_INFO, "x", FIVE_GIB), "FILE: x, Size: 5368709120 Bytes");
    EXPECT_EQ(Frame().Format(IDS_FILE_STATISTICS, "x", FIVE_GIB, 3000000000LL),
              "FILE: x, 5368709120 Bytes, 3000000000 Lines");

    const std::string path = s_pDir->Path("five.bin");
    struct CRemove {
        std::string path;
        ~CRemove() { ::DeleteFileA(path.c_str()); }
    } removeAfterwards{path};
    ASSERT_TRUE(MakeSparseFile(path, FIVE_GIB));
    auto* pView = dynamic_cast<CHexFileView*>(Frame().OpenFile(COpenRequest::File(path, OpenMode::hex)));
    ASSERT_NE(pView, nullptr);
    Pump();

    Frame().RouteCommand(ID_HELP_FILE_STATS);
    EXPECT_EQ(StatusText(), "FILE: " + pView->GetTitle() + ", Size: 5368709120 Bytes");
    Frame().StatusMessage(0, 0);

    // Addresses past 4 GiB travel whole: to the view, back in its caret answer, and to the bar,
    // where they must not show as the address 4 GiB lower.
    const RECT rcField = PositionFieldInside(StatusBarWindow());
    ASSERT_GT(rcField.right, rcField.left);
    auto goTo = [&](long long llAddress) {
        ::SendMessageA(pView->m_hWnd, UM_GOTOPOS, 0, static_cast<LPARAM>(llAddress));
        Pump();
        return Pixels(StatusBarWindow(), rcField);
    };
    const std::vector<COLORREF> low = goTo(0x13);
    const std::vector<COLORREF> high = goTo(0x100000013);
    CCaretPos pos{};
    SendPrivateMessage(pView->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
    EXPECT_EQ(pos.m_lLine, 0x100000010LL) << "the row's offset";
    EXPECT_EQ(pos.m_nColumn, 5) << "the caret stands after the byte at the address";
    EXPECT_TRUE(HasInk(high));
    EXPECT_NE(high, low) << "the position field shows the address 4 GiB lower";
}

TEST_F(StatusWindowTest, ThePositionGoesWithTheLastDocumentWindow) {
    Frame().OpenFile(COpenRequest::File(MakeFile("first.c", "one\r\ntwo\r\n")));
    Frame().OpenFile(COpenRequest::File(MakeFile("second.c", "three\r\n")));
    Pump();
    Frame().StatusMessage(0, 0); // a notice would cover the fields
    const RECT rcField = PositionFieldInside(StatusBarWindow());
    ASSERT_GT(rcField.right, rcField.left) << "no position field found; the bar shows \"" << StatusText() << "\"";
    ASSERT_TRUE(HasInk(Pixels(StatusBarWindow(), rcField)));

    // Closing one window leaves the other's position.
    ::SendMessageA(Frame().GetActiveChildHandle(), WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(Documents(), 1);
    EXPECT_TRUE(HasInk(Pixels(StatusBarWindow(), rcField)));

    ::SendMessageA(Frame().GetActiveChildHandle(), WM_CLOSE, 0, 0);
    Pump();
    ASSERT_EQ(Documents(), 0);
    EXPECT_FALSE(HasInk(Pixels(StatusBarWindow(), rcField))) << "the last window's position stayed";
}

TEST_F(StatusWindowTest, TheColumnCountsCharactersInUtf8) {
    Frame().StatusMessage(0, 0);
    const RECT rcField = PositionFieldInside(StatusBarWindow());
    ASSERT_GT(rcField.right, rcField.left);
    auto shownAt = [&](const char* name, const char* text, long nPos) {
        auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(MakeFile(name, text))));
        if (!pWnd) return std::vector<COLORREF>();
        Pump(); // the new window is active before its caret moves
        pWnd->m_edit.SetSel(nPos, nPos);
        Pump();
        Frame().StatusMessage(0, 0); // the file's figures would cover the fields
        return Pixels(StatusBarWindow(), rcField);
    };
    // After two e acutes: column 3 in UTF-8, as after two ASCII letters; in the code page the same
    // four bytes are four characters.
    const std::vector<COLORREF> utf8 = shownAt("col8.c", "\xC3\xA9\xC3\xA9x\r\n", 4);
    const std::vector<COLORREF> ascii = shownAt("cola.c", "eex\r\n", 2);
    const std::vector<COLORREF> ansi = shownAt("colc.c", "\xE9\xE9\xE9\xE9x\r\n", 4);
    ASSERT_TRUE(HasInk(utf8));
    EXPECT_EQ(utf8, ascii);
    EXPECT_NE(utf8, ansi);
}

} // namespace
