// Macro expansion of tool arguments, plain and quoted for a command line.
#include "project/macros.h"
#include "project/quoting.h"

#include <gtest/gtest.h>

namespace {

CMacroValues Values(const std::string& file = "c:\\src\\main.c", const std::string& target = "app.exe") {
    CMacroValues v;
    v.m_bFileWindow = !file.empty();
    v.m_strFile = file;
    v.m_lLine = 120;
    v.m_lColumn = 7;
    v.m_strTarget = target;
    v.m_strProjectDir = "c:\\proj";
    v.m_strCurrentDir = "c:\\work";
    return v;
}

TEST(ExpandMacros, Table) {
    struct Case {
        const char* source;
        const char* expected;
        CMacroValues values;
    } cases[] = {
        {"$File", "c:\\src\\main.c", Values()},
        {"$file", "c:\\src\\main.c", Values()}, // names match without regard to case
        {"$FileName", "main.c", Values()},      // never "$File" followed by "Name"
        {"$FileDir\\$FileName", "c:\\src\\main.c", Values()},
        {"$FileDir", "c:\\", Values("c:\\main.c")},
        {"$FileName/$FileDir", "main.c/", Values("main.c")},
        {"$Files", "$Files", Values()}, // no macro: stays as it is
        {"cost $5", "cost $5", Values()},
        {"a$$b", "a$$b", Values()},
        {"$", "$", Values()},
        {"-n$Line,$Col.", "-n120,7.", Values()},
        {"$Line $Col $File", "  ", Values("")}, // no file edit window: empty values
        {"$ProjName|$RC|$Target", "app|app.rc|app.exe", Values()},
        {"$ProjName|$RC", "app|tools\\app.rc", Values("", "tools\\app.exe")},
        {"[$RC]", "[]", Values("", "")},
        {"$ProjDir;$Dir", "c:\\proj;c:\\work", Values()},
        {"$TargetX $Dir9", "$TargetX c:\\work9", Values()},
    };
    // Each row is streamed with its source, so a failure names it. The rows fix these rules. Names
    // ignore case. The longest name wins, so $FileName is never $File followed by Name. Letters
    // that make no name leave the text as typed ($Files, $TargetX), while a digit ends a name
    // ($Dir9 gives c:\work9). $FileDir keeps its backslash only for a root. $ProjName and $RC come
    // from the target: tools\app.exe gives app and tools\app.rc, and an empty target gives empty
    // values.
    for (const Case& c : cases)
        EXPECT_EQ(ExpandMacros(c.source, c.values), c.expected) << c.source;

    // value starts as x, so the last check proves that ExpandMacro overwrote it with an empty
    // value. An unknown name returns false; a known one returns true even when its value is empty.
    std::string value = "x";
    EXPECT_FALSE(ExpandMacro("$Nothing", Values(), value));
    EXPECT_TRUE(ExpandMacro("$Line", Values(""), value));
    EXPECT_EQ(value, "");
}

TEST(ExpandArguments, PathsWithBlanksStayOneArgument) {
    // The file name and the project directory both hold a blank and an ampersand.
    CMacroValues spaced = Values("c:\\my src\\a&b.c");
    spaced.m_strProjectDir = "c:\\my proj";
    struct Case {
        const char* source;
        const char* expected;
        CMacroValues values;
    } cases[] = {
        {"$File", "c:\\src\\main.c", Values()}, // nothing to quote
        {"-c $File", "-c \"c:\\my src\\a&b.c\"", spaced},
        {"$FileDir\\$FileName  -o x", "\"c:\\my src\\a&b.c\"  -o x", spaced},
        {"-I$ProjDir", "\"-Ic:\\my proj\"", spaced},
        {"\"$File\"", "\"c:\\my src\\a&b.c\"", spaced}, // the user's own quotes are kept
        // Inside the user's quotes the value is already held together, blanks around it or not.
        {"\"a $File a\"", "\"a c:\\my src\\a&b.c a\"", spaced},
        {"x \"-D $ProjDir\" y", "x \"-D c:\\my proj\" y", spaced},
        {"\"$FileDir\"", "\"c:\\\\\"", Values("c:\\x.c")}, // c:\ must not escape the closing quote
        {"\"$Line\"", "\"\"", Values("")},                 // an empty argument stays one
        // Outside the user's quotes a value is quoted on its own, joined to the user's quotes.
        {"-o\"$FileDir\"\\$FileName", "-o\"c:\\my src\\a&b.c\"", spaced},
        {"\"-I\"$ProjDir", "\"-Ic:\\my proj\"", spaced},
        {"$FileDir", "c:\\", Values("c:\\x.c")},
        {"$Line", "120", spaced},
    };
    // The rows show where quotes go. Outside the user's quotes, the whole argument holding the
    // value is wrapped, so -I$ProjDir is quoted as one and $FileDir\$FileName becomes one quoted
    // path. Inside the user's quotes nothing is added. A value that needs no quotes stays bare. A
    // backslash just before a closing quote is doubled.
    for (const Case& c : cases) {
        std::string out, bad;
        ASSERT_TRUE(ExpandArguments(c.source, c.values, out, bad)) << c.source;
        EXPECT_EQ(out, c.expected) << c.source;
    }
    CMacroValues root = Values("c:\\my dir\\x.c");
    root.m_strCurrentDir = "c:\\a b\\";
    std::string out, bad;
    ASSERT_TRUE(ExpandArguments("$Dir", root, out, bad));
    EXPECT_EQ(out, "\"c:\\a b\\\\\""); // the closing quote is not escaped by the backslash

    // A double quote inside a value cannot be held within quotes, so expansion fails and the
    // offending value is handed back in bad.
    CMacroValues quoted = Values("", "app\".exe");
    EXPECT_FALSE(ExpandArguments("$Target", quoted, out, bad));
    EXPECT_EQ(bad, "app\".exe");
}

TEST(QuoteName, BatchFilesDoublePercentSigns) {
    struct Case {
        const char* name;
        bool bBatch;
        const char* expected;
    } cases[] = {
        {"c:\\a b\\x.c", true, "\"c:\\a b\\x.c\""},
        {"c:\\100%\\x.c", true, "\"c:\\100%%\\x.c\""},
        {"c:\\100%\\x.c", false, "\"c:\\100%\\x.c\""},
        {"c:\\r&d^x\\", false, "\"c:\\r&d^x\\\\\""},
    };
    // In every row QuoteName wraps the name in quotes. It doubles % only for a batch file, keeps &
    // and ^ as they are, and doubles a trailing backslash.
    for (const Case& c : cases) {
        std::string out;
        ASSERT_TRUE(QuoteName(c.name, c.bBatch, out)) << c.name;
        EXPECT_EQ(out, c.expected) << c.name;
    }
    std::string out;
    // A name holding a double quote is refused. NeedsQuotes is true for a blank or a %, and false
    // both for a plain path and for an empty string.
    EXPECT_FALSE(QuoteName("a\"b", true, out));
    EXPECT_TRUE(NeedsQuotes("a b"));
    EXPECT_TRUE(NeedsQuotes("a%b"));
    EXPECT_FALSE(NeedsQuotes("c:\\src\\main.c"));
    EXPECT_FALSE(NeedsQuotes(""));
}

} // namespace

#include "core/tools.h"

namespace {

TEST(RunDialog, SplitsTheCommandFromItsArguments) {
    struct Case {
        const char* text;
        const char* command;
        const char* arguments;
    } cases[] = {
        {"notepad.exe   readme.txt", "notepad.exe", "readme.txt"},
        {"calc.exe", "calc.exe", ""},
        {"\"c:\\program files\\ed\\ed.exe\" -n a.c", "c:\\program files\\ed\\ed.exe", "-n a.c"},
        {"\"c:\\program files\\ed.exe\"", "c:\\program files\\ed.exe", ""},
        {"\"unclosed x", "\"unclosed", "x"},
    };
    for (const Case& c : cases) {
        CToolSpec tool;
        // A fresh CToolSpec for each row keeps the last row's fields out. The command ends at the
        // first run of blanks. A quoted command loses its quotes and keeps its blanks. An unclosed
        // quote stays in the command, and splitting falls back to blanks.
        SplitRunText(c.text, tool);
        EXPECT_EQ(tool.m_strCommand, c.command) << c.text;
        EXPECT_EQ(tool.m_strArguments, c.arguments) << c.text;
        // The round trip is skipped only for a quoted text whose command has no blank; here that
        // is the unclosed quote, whose command keeps its stray quote.
        if (c.text[0] != '"' || tool.m_strCommand.find(' ') != std::string::npos) {
            CToolSpec again;
            SplitRunText(RunDialogText(tool), again); // what the dialog shows splits the same way
            EXPECT_EQ(again.m_strCommand, tool.m_strCommand) << c.text;
            EXPECT_EQ(again.m_strArguments, tool.m_strArguments) << c.text;
        }
    }
}

TEST(ToolsDialog, MenuTextOfANewTool) {
    // The menu text is the file name without its last extension, with the first letter
    // capitalised. A name that is only an extension gives the whole command, capitalised.
    EXPECT_EQ(MenuTextForCommand("c:\\tools\\lint.exe"), "Lint");
    EXPECT_EQ(MenuTextForCommand("c:\\tools\\my.lint.exe"), "My.lint");
    EXPECT_EQ(MenuTextForCommand("c:\\tools\\.exe"), "C:\\tools\\.exe");
}

} // namespace
