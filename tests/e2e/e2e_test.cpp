// Orbeld driven from outside as a user or another program would.
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"

#include <gtest/gtest.h>

namespace {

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
