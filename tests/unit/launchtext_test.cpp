// The launcher's texts: the file name from its command line and the registered command that
// starts Orbeld.
#include "launcher/launchtext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LaunchText, TheFileNameIsTheWholeCommandLineWithoutEnclosingQuotes) {
    struct Case {
        const char* cmdLine;
        const char* expected;
    } cases[] = {
        {"c:\\src\\main.c", "c:\\src\\main.c"},
        {"my file.c", "my file.c"},
        {"\"my file.c\"", "my file.c"},
        {"\"my file.c\"  ", "my file.c"},
        {"\"\"", ""},
        {"\"", "\""},
        {"\"half.c", "\"half.c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameFromCommandLine(c.cmdLine), c.expected) << c.cmdLine;
}

TEST(LaunchText, APlaceholderInTheRegisteredCommandBecomesTheQuotedFileName) {
    struct Case {
        const char* command;
        const char* file;
        const char* expected;
    } cases[] = {
        {"\"c:\\orbeld\\orbeld.exe\"", "x.c", "\"c:\\orbeld\\orbeld.exe\""},
        {"orbeld.exe %1", "c:\\my dir\\x.c", "orbeld.exe \"c:\\my dir\\x.c\""},
        {"orbeld.exe \"%1\"", "c:\\my dir\\x.c", "orbeld.exe \"c:\\my dir\\x.c\""},
        {"orbeld.exe \"%1\" -s", "", "orbeld.exe  -s"},
        {"orbeld.exe \"%1\"%1\"", "a", "orbeld.exe \"a\"\"a\"\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandRegisteredCommand(c.command, c.file), c.expected) << c.command;
}

} // namespace
