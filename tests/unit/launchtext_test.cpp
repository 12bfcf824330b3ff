// The launcher's texts: the file name from its command line, made full, and the registered
// command that starts Orbeld.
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

// Stands for the system: names with a drive or a leading backslash are full already, the others
// are taken against c:\work; "bad" has no full form.
std::string FakeFullPath(const std::string& name) {
    if (name == "bad") return {};
    if (name.size() > 1 && name[1] == ':') return name;
    if (!name.empty() && name[0] == '\\') return "c:" + name;
    return "c:\\work\\" + name;
}

TEST(LaunchText, TheNameIsMadeFullAndATrailingReferenceKept) {
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"main.c", "c:\\work\\main.c"},
        {"src\\main.c", "c:\\work\\src\\main.c"},
        {"\\src\\main.c", "c:\\src\\main.c"},
        {"d:\\src\\main.c", "d:\\src\\main.c"},
        {"my file.c", "c:\\work\\my file.c"},
        {"  main.c  ", "c:\\work\\main.c"},
        // References as Orbeld reads them: line, line and column, address.
        {"main.c(12)", "c:\\work\\main.c(12)"},
        {"main.c (12, 5)", "c:\\work\\main.c(12, 5)"},
        {"dump.bin(0x1F0)", "c:\\work\\dump.bin(0x1F0)"},
        {"d:\\src\\main.c(7)", "d:\\src\\main.c(7)"},
        // Parentheses that are no reference belong to the name.
        {"notes(draft)", "c:\\work\\notes(draft)"},
        {"main.c(0)", "c:\\work\\main.c(0)"},
        {"copy (2).c", "c:\\work\\copy (2).c"},
        {"(12)", "c:\\work\\(12)"},
        {"main.c(12", "c:\\work\\main.c(12"},
        // Nothing to make full.
        {"", ""},
        {"   ", "   "},
        {"bad", "bad"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeNameFull(c.name, FakeFullPath), c.expected) << "[" << c.name << "]";
}

} // namespace
