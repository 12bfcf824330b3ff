// Orbeld driven from outside as a user or another program would.
#include "resources/resource.h"
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Without -s the settings are written back on close: TabSize stays, Flags is rewritten and a
// Window= entry appears. With no document the title is the bare program name.
TEST(Startup, FrameAppearsAndClosingSavesTheSettings) {
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini");
    WriteFileText(ini, "[Settings]\r\nTabSize=4\r\nFlags=100000000000\r\n");
    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-i " + ini));
    char title[64] = {};
    ::GetWindowTextA(orbeld.Frame(), title, sizeof title);
    EXPECT_STREQ(title, "Orbeld");
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(), 0u);
    std::string text = ReadFileText(ini);
    EXPECT_NE(text.find("TabSize=4"), std::string::npos) << text;
    EXPECT_NE(text.find("Flags=110000000000"), std::string::npos) << text; // block indent implies indenting
    EXPECT_NE(text.find("Window="), std::string::npos) << text;
}

// With -s the file must match byte for byte, though a normal close adds a Window= entry.
TEST(Startup, OptionSLeavesTheIniFileUntouched) {
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini");
    const std::string before = "[Settings]\r\nTabSize=4\r\n";
    WriteFileText(ini, before);
    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-s -i " + ini));
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(), 0u);
    EXPECT_EQ(ReadFileText(ini), before);
}

} // namespace

namespace {

// The first run opens a.c and b.c from the command line plus an untitled window; EditCount=2 shows
// only the two files were saved. The second run names no files, so both windows come from the ini
// file.
TEST(Session, WindowsOpenAtExitComeBackAtTheNextStart) {
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), a = dir.Path("a.c"), b = dir.Path("b.c");
    WriteFileText(a, "a\r\n");
    WriteFileText(b, "b\r\n");
    {
        COrbeldProcess orbeld;
        ASSERT_TRUE(orbeld.Start("-i " + ini + " " + a + " " + b));
        ::SendMessageA(orbeld.Frame(), WM_COMMAND, ID_FILE_NEW, 0); // an untitled window is not recorded
        ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(orbeld.WaitForExit(), 0u);
    }
    std::string text = ReadFileText(ini);
    EXPECT_NE(text.find("EditCount=2"), std::string::npos) << text;
    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-i " + ini));
    HWND hClient = ::FindWindowExA(orbeld.Frame(), nullptr, "MDICLIENT", nullptr);
    std::vector<std::string> titles;
    WaitFor([&] {
        titles.clear();
        // GW_CHILD starts at the top of the z-order and GW_HWNDNEXT goes down, so titles[0] is the
        // topmost window.
        for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char title[MAX_PATH] = {};
            ::GetWindowTextA(h, title, sizeof title);
            titles.push_back(title);
        }
        // The wait ends at two or more windows; the ASSERT_EQ below then catches a third.
        return titles.size() >= 2;
    });
    ASSERT_EQ(titles.size(), 2u);
    // b.c, opened last, was the topmost file window at exit and is on top again.
    EXPECT_EQ(lstrcmpiA(titles[0].c_str(), b.c_str()), 0) << titles[0];
    EXPECT_EQ(lstrcmpiA(titles[1].c_str(), a.c_str()), 0) << titles[1];
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    orbeld.WaitForExit();
}

} // namespace

namespace {

TEST(Session, ReadOnlyAndHexViewsComeBackAsViews) {
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), a = dir.Path("a.c"), b = dir.Path("b.bin");
    WriteFileText(a, "a\r\n");
    WriteFileText(b, "b\r\n");
    // Two hand-written session entries, each a path and a number after the comma; the test checks
    // that both come up as OrbeldFileView windows without an EDIT child and that the numbers
    // survive the save.
    WriteFileText(ini, "[Session]\r\nEditCount=2\r\nEdit01=" + a + ",13\r\nEdit02=" + b + ",15\r\n");
    {
        COrbeldProcess orbeld;
        ASSERT_TRUE(orbeld.Start("-i " + ini));
        // Both windows are read-only views: no edit control in either.
        HWND hClient = ::FindWindowExA(orbeld.Frame(), nullptr, "MDICLIENT", nullptr);
        int nViews = 0;
        // At most 100 passes 50 ms apart, about 5 s; the count restarts each pass so it reflects
        // one snapshot of the children.
        for (int i = 0; i < 100 && nViews < 2; ++i, ::Sleep(50)) {
            nViews = 0;
            for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                char cls[64] = {};
                ::GetClassNameA(h, cls, sizeof cls);
                if (std::string(cls) == "OrbeldFileView" && !::FindWindowExA(h, nullptr, "EDIT", nullptr)) ++nViews;
            }
        }
        EXPECT_EQ(nViews, 2);
        ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
        EXPECT_EQ(orbeld.WaitForExit(), 0u);
    }
    std::string text = ReadFileText(ini);
    EXPECT_NE(text.find("EditCount=2"), std::string::npos) << text;
    // ",13" may match anywhere in the file, while "b.bin,15" ties its number to the second file.
    EXPECT_NE(text.find(",13"), std::string::npos) << text;
    EXPECT_NE(text.find("b.bin,15"), std::string::npos) << text;
}

} // namespace
