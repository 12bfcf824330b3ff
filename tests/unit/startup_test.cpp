// Command line, file references, DDE commands, frame placement and menu texts.
#include "core/cmdline.h"
#include "core/fileref.h"
#include "app/menutext.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace {

// Each case gives the text, how many characters a recognised reference takes from its start, and
// the file, line, column and address flag expected; with a count of 0 only the count is checked.
// The count includes leading blanks and stops at the closing parenthesis: "  x.c( 7,3) trailing"
// takes 11, and "Main.C(120): error C2065" takes 11 with the name lowered to "main.c". A 0x number
// is a hex address, 0x01f4 giving 500; a line of 0, an empty or unclosed pair, or no name is no
// reference.
TEST(FileReference, Table) {
    struct Case {
        const char* text;
        std::size_t used; // 0: no reference
        const char* file;
        std::int64_t line;
        int column;
        bool address;
    } cases[] = {
        {"name(12)", 8, "name", 12, 0, false},
        {"name (12 : 5)", 13, "name", 12, 5, false},
        {"name(0x01f4)", 12, "name", 500, 0, true},
        {"Main.C(120): error C2065", 11, "main.c", 120, 0, false},
        {"  x.c( 7,3) trailing", 11, "x.c", 7, 3, false},
        {"x.c(0)", 0, "", 0, 0, false},
        {"x.c()", 0, "", 0, 0, false},
        {"(12)", 0, "", 0, 0, false},
        {"x.c(12", 0, "", 0, 0, false},
        {"x.c 12)", 0, "", 0, 0, false},
        // Lines and columns must fit the 32-bit positions, addresses 64 bits; a number that does not
        // names no position.
        {"x(2147483647,2147483647)", 24, "x", 2147483647, 2147483647, false},
        {"x(0x7fffffff)", 13, "x", 2147483647, 0, true},
        {"big.bin(0x80000000): past 2 GiB", 19, "big.bin", 0x80000000LL, 0, true},
        {"big.bin(0x123456789a)", 21, "big.bin", 0x123456789aLL, 0, true},
        {"x(0x7fffffffffffffff)", 21, "x", INT64_MAX, 0, true},
        {"x(0x8000000000000000)", 0, "", 0, 0, false},
        {"x(000000000000000000000000012)", 30, "x", 12, 0, false},
        {"x(2147483648)", 0, "", 0, 0, false},
        {"main.c(4294967297)", 0, "", 0, 0, false},
        {"x(18446744073709551617)", 0, "", 0, 0, false},
        {"a(0x123456789abcdef01)", 0, "", 0, 0, false},
        {"x(1,2147483648)", 0, "", 0, 0, false},
        {"x(7:18446744073709551623)", 0, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        // A fresh request for each case, so fields set by an earlier case cannot satisfy a later
        // one's checks.
        COpenRequest req;
        EXPECT_EQ(ParseFileReference(c.text, req), c.used) << c.text;
        if (!c.used) continue;
        EXPECT_EQ(req.m_strFile, c.file) << c.text;
        EXPECT_EQ(req.m_lLine, c.line) << c.text;
        EXPECT_EQ(req.m_nColumn, c.column) << c.text;
        EXPECT_EQ(req.m_bAddress, c.address) << c.text;
    }
}

// ParseFileName takes the whole argument as one name. With a valid trailing position, the name
// before it is lowered and the line is set, as in "prog.c(120)". Without one, the text is kept
// unchanged, case included, with line and column both 1. "x.c(0)" has no valid line, so the
// parentheses stay in the name.
TEST(FileReference, NamesHandedOverWhole) {
    COpenRequest r = ParseFileName("prog.c(120)");
    EXPECT_EQ(r.m_strFile, "prog.c");
    EXPECT_EQ(r.m_lLine, 120);
    r = ParseFileName("c:\\My Dir\\a.c(12)"); // blanks in the path stay part of the name
    EXPECT_EQ(r.m_strFile, "c:\\my dir\\a.c");
    EXPECT_EQ(r.m_lLine, 12);
    r = ParseFileName("c:\\My Dir\\a.c");
    EXPECT_EQ(r.m_strFile, "c:\\My Dir\\a.c");
    EXPECT_EQ(r.m_lLine, 1);
    EXPECT_EQ(r.m_nColumn, 1);
    r = ParseFileName("x.c(0)");
    EXPECT_EQ(r.m_strFile, "x.c(0)");
    r = ParseFileName("X(18446744073709551617)"); // no position: the whole text is the name
    EXPECT_EQ(r.m_strFile, "X(18446744073709551617)");
    EXPECT_EQ(r.m_lLine, 1);
    EXPECT_EQ(r.m_nColumn, 1);
}

// Uses a name of 1 << 20 = 1048576 characters. The reference takes the name plus the 5 characters
// of "(3,4)", leaving " rest", and the name comes back lowered. Two such names joined by a blank
// stay one name of 2 * 1048576 + 1 = 2097153 characters, and "(0x10)" gives address 16.
TEST(FileReference, AbsurdlyLongNames) {
    const std::string name(1 << 20, 'A');
    COpenRequest req;
    ASSERT_EQ(ParseFileReference(name + "(3,4) rest", req), name.size() + 5);
    EXPECT_EQ(req.m_strFile, std::string(name.size(), 'a'));
    EXPECT_EQ(req.m_lLine, 3);
    EXPECT_EQ(req.m_nColumn, 4);
    COpenRequest r = ParseFileName(name + " " + name + "(0x10)");
    EXPECT_EQ(r.m_strFile.size(), 2 * name.size() + 1);
    EXPECT_TRUE(r.m_bAddress);
    EXPECT_EQ(r.m_lLine, 16);
    EXPECT_EQ(ParseFileName(name).m_strFile, name);
}

// The command must start with lowercase [open(" and have a closing quote; nothing after that quote
// is checked, as the second call shows. Upper case, no closing quote, an unquoted name, an empty
// text and an empty name all fail.
TEST(DdeCommand, OnlyTheExactOpenSyntaxParses) {
    std::string name;
    EXPECT_TRUE(ParseDdeOpenCommand("[open(\"c:\\src\\a.c(12)\")]", name));
    EXPECT_EQ(name, "c:\\src\\a.c(12)");
    EXPECT_TRUE(ParseDdeOpenCommand("[open(\"b.c\" trailing ignored", name));
    EXPECT_EQ(name, "b.c");
    for (const char* bad : {"[OPEN(\"a.c\")]", "[open(\"a.c", "[open(a.c)]", "", "[open(\"\")]"})
        EXPECT_FALSE(ParseDdeOpenCommand(bad, name)) << bad;
}

// Options are read only before the first file name: in "file.c -s" the -s becomes a second file
// and the session flag stays false. -d and -i take the next word, with quotes stripped. Quoted
// file names lose their quotes, while "d.c(3)" is passed on whole for later parsing.
TEST(CommandLine, Table) {
    CCommandLine cl = ParseCommandLine("file.c -s");
    EXPECT_EQ(cl.m_files, (std::vector<std::string>{"file.c", "-s"}));
    EXPECT_FALSE(cl.m_bNoSession);

    cl = ParseCommandLine("-ah file.c");
    EXPECT_EQ(cl.ArrangeSetting(), 3);
    EXPECT_EQ(cl.m_files, (std::vector<std::string>{"file.c"}));

    cl = ParseCommandLine("/AV /E -p  -S -d  c:\\proj -i \"c:\\my dir\\o.ini\" a.c \"b c.c\" d.c(3)");
    EXPECT_EQ(cl.ArrangeSetting(), 0);
    EXPECT_TRUE(cl.m_bNoProject);
    EXPECT_TRUE(cl.m_bPrint);
    EXPECT_TRUE(cl.m_bNoSession);
    EXPECT_EQ(cl.m_strProjectDir, "c:\\proj");
    EXPECT_EQ(cl.m_strIniPath, "c:\\my dir\\o.ini");
    EXPECT_EQ(cl.m_files, (std::vector<std::string>{"a.c", "b c.c", "d.c(3)"}));

    cl = ParseCommandLine("-ac -am -x -az x");
    EXPECT_EQ(cl.ArrangeSetting(), 2); // the last one wins; unknown letters are skipped
    EXPECT_EQ(cl.m_files, (std::vector<std::string>{"x"}));
    // With no arrange option at all, ArrangeSetting gives -1.
    cl = ParseCommandLine("");
    EXPECT_EQ(cl.ArrangeSetting(), -1);
    EXPECT_TRUE(cl.m_files.empty());
}

// On a 1024 by 768 screen, a left of -20 is raised to 0, and a right of 5000 and a bottom of 4000
// are cut to 1024 and 768; a nonzero fifth number sets maximized. Blanks and tabs before a number,
// a + sign and text after the fifth number are accepted, and the smallest int as left becomes 0.
TEST(WindowPlacement, ClampsToTheScreen) {
    CWindowPlacement p{};
    ASSERT_TRUE(ParseWindowPlacement("-20,10,5000,4000,1", 1024, 768, p));
    EXPECT_EQ(p.nLeft, 0);
    EXPECT_EQ(p.nTop, 10);
    EXPECT_EQ(p.nRight, 1024);
    EXPECT_EQ(p.nBottom, 768);
    EXPECT_TRUE(p.bMaximized);
    ASSERT_TRUE(ParseWindowPlacement(" -2147483648, +5,100,\t200,0 trailing", 1024, 768, p));
    EXPECT_EQ(p.nLeft, 0);
    EXPECT_EQ(p.nTop, 5);
    EXPECT_EQ(p.nBottom, 200);
    EXPECT_FALSE(p.bMaximized);

    // A number that does not fit, a missing one, or a frame off the screen: the entry is ignored.
    for (const char* bad : {"99999999999,0,100,100,0", "0,0,4294967396,100,0", "0,-2147483649,100,100,0",
                            "0,0,100,100,99999999999", "1,2,3", "1,2,3,4,", "1,2,3 ,4,0", "2000,0,3000,500,0",
                            "0,800,100,900,0", "50,0,50,100,0", ""}) {
        // Starts as 1, 2, 3, 4, true, so an unchanged nLeft of 1 shows a rejected entry writes
        // nothing. "1,2,3 ,4,0" fails because a blank may precede a number but not its comma.
        // "2000,0,..." and "0,800,..." lie wholly off the screen, and "50,0,50,..." has no width.
        CWindowPlacement q{1, 2, 3, 4, true};
        EXPECT_FALSE(ParseWindowPlacement(bad, 1024, 768, q)) << bad;
        EXPECT_EQ(q.nLeft, 1) << bad;
    }
}

// An entry is face, size, then an optional weight (400 when absent) and italic flag. The face must
// be 1 to 31 characters, the size above 0 and the weight 0 to 1000; any number too big for an int
// rejects the entry.
TEST(ScreenFont, Table) {
    const std::string face31(31, 'f');
    struct Case {
        std::string entry;
        bool ok;
        const char* face;
        int size, weight;
        bool italic;
    } cases[] = {
        {"Courier New,10,700,1", true, "Courier New", 10, 700, true},
        {"Courier,12", true, "Courier", 12, 400, false},
        {"Courier, 12 ,x", true, "Courier", 12, 400, false}, // numbers read as far as they go
        {"Courier,9,0,0", true, "Courier", 9, 0, false},
        {face31 + ",8", true, face31.c_str(), 8, 400, false},
        {face31 + "f,8", false, "", 0, 0, false}, // the face must be shorter than 32 characters
        {",10", false, "", 0, 0, false},
        {"Courier", false, "", 0, 0, false},
        {"Courier,", false, "", 0, 0, false},
        {"Courier,0,400,0", false, "", 0, 0, false},
        {"Courier,-5", false, "", 0, 0, false},
        {"Courier,99999999999", false, "", 0, 0, false},
        {"Courier,10,99999999999,0", false, "", 0, 0, false},
        {"Courier,10,400,99999999999", false, "", 0, 0, false},
        {"Courier,10,1001,0", false, "", 0, 0, false},
        {"Courier,10,-1,0", false, "", 0, 0, false},
    };
    for (const Case& c : cases) {
        CScreenFontEntry f;
        ASSERT_EQ(ParseScreenFont(c.entry, f), c.ok) << c.entry;
        if (!c.ok) continue;
        EXPECT_EQ(f.strFace, c.face) << c.entry;
        EXPECT_EQ(f.nSize, c.size) << c.entry;
        EXPECT_EQ(f.nWeight, c.weight) << c.entry;
        EXPECT_EQ(f.bItalic, c.italic) << c.entry;
    }
}

// The menu number is the index plus 1 behind an &. A path under the given folder is shown relative
// to it, "c:\\" giving "work\\x.c". "c:\\workshop" does not count as under "c:\\work", so the
// folder matches only as a whole name and the full path is shown.
TEST(MenuTexts, RecentFilesAndHelp) {
    EXPECT_EQ(RecentFileMenuText(0, "c:\\work\\x.c", "c:\\work"), "&1 x.c");
    EXPECT_EQ(RecentFileMenuText(1, "c:\\work\\x.c", "c:\\"), "&2 work\\x.c");
    EXPECT_EQ(RecentFileMenuText(5, "c:\\workshop\\x.c", "c:\\work"), "&6 c:\\workshop\\x.c");

    // All four flags are false, so only the identifier decides the help string.
    auto item = [](unsigned id) { return CMenuSelection{id, false, false, false, false}; };
    EXPECT_EQ(MenuHelpStringId(item(ID_FILE_OPEN)), static_cast<unsigned>(ID_FILE_OPEN));
    // 1023 maps to the recent-file help. Both 6004 and 6009 give 6004, so that range shares its
    // first entry's text, and 0xFF02 maps to the window-list help.
    EXPECT_EQ(MenuHelpStringId(item(1023)), static_cast<unsigned>(IDS_HELP_RECENTFILE));
    EXPECT_EQ(MenuHelpStringId(item(6004)), 6004u);
    EXPECT_EQ(MenuHelpStringId(item(6009)), 6004u);
    EXPECT_EQ(MenuHelpStringId(item(0xFF02)), static_cast<unsigned>(IDS_HELP_WINDOWLIST));
    // Identifier 0 with the second and third flags set gives the system menu text; the other flag
    // combinations below give 0, meaning no help string.
    EXPECT_EQ(MenuHelpStringId({0, false, true, true, false}), static_cast<unsigned>(IDS_HELP_SYSMENU));
    EXPECT_EQ(MenuHelpStringId({2, false, true, false, false}), 0u);
    EXPECT_EQ(MenuHelpStringId({0, true, false, false, false}), 0u);
    EXPECT_EQ(MenuHelpStringId({0, false, false, false, true}), 0u);
}

} // namespace

#include "core/session.h"
#include "fake_settings_system.h"

namespace {

// Keys are "Edit" with a two-digit number, 1 giving "Edit01". An entry is the path, a comma and a
// number. Parsing splits at the last comma, so "c:\\a,b\\x.c" keeps its comma; without a comma
// parsing fails but still hands back the whole text as the path.
TEST(Session, EntriesSplitAtTheLastComma) {
    EXPECT_EQ(SessionKey(1), "Edit01");
    EXPECT_EQ(SessionKey(12), "Edit12");
    EXPECT_EQ(FormatSessionEntry("c:\\a,b\\x.c", 29), "c:\\a,b\\x.c,29");
    std::string path;
    unsigned n = 0;
    EXPECT_TRUE(ParseSessionEntry("c:\\a,b\\x.c, 29", path, n)); // blanks before the number are skipped
    EXPECT_EQ(path, "c:\\a,b\\x.c");
    EXPECT_EQ(n, 29u);
    EXPECT_FALSE(ParseSessionEntry("c:\\x.c", path, n));
    EXPECT_EQ(path, "c:\\x.c");
    EXPECT_FALSE(ParseSessionEntry(",5", path, n)); // a comma first carries no options
}

// Only session-section keys of "Edit" plus two digits, from 01 up to the count, are taken.
// "Edit1", "Edit001", "Edit00", the odd names and the Settings section's "Edit02" are never
// returned. With a count of 2147483647 the three real keys come back highest first (Edit10,
// Edit03, Edit01); with 3, only Edit03 and Edit01.
TEST(Session, RestoreWalksOnlyTheEntriesThatExist) {
    CFakeProfileFiles profile;
    CIniFile ini("Settings|Tools|Session|", profile);
    for (const char* key : {"Edit10", "Edit03", "Edit01", "Edit1", "Edit001", "Edit00", "Edit", "Editx1",
                            "Edit02x", "Edit99999999999999999999", "File 1"})
        ini.SetString(SECTION_SESSION, key, std::string(key) + ".c");
    ini.SetString(SECTION_SETTINGS, "Edit02", "other section.c");
    // Starts non-empty, so each call must replace the vector's content rather than append to it.
    std::vector<std::string> entries{"left over"};

    ini.SetString(SECTION_SESSION, "EditCount", "2147483647"); // would take minutes counted down one by one
    ASSERT_TRUE(SessionEntriesToRestore(ini, entries));
    EXPECT_EQ(entries, (std::vector<std::string>{"Edit10.c", "Edit03.c", "Edit01.c"})); // the topmost last

    ini.SetString(SECTION_SESSION, "EditCount", "3"); // the count still bounds what is read
    ASSERT_TRUE(SessionEntriesToRestore(ini, entries));
    EXPECT_EQ(entries, (std::vector<std::string>{"Edit03.c", "Edit01.c"}));

    // A count of zero, a negative count, a doubled sign or a non-number fails and leaves the list
    // empty.
    for (const char* count : {"0", "-5", "--3", "x"}) {
        ini.SetString(SECTION_SESSION, "EditCount", count);
        EXPECT_FALSE(SessionEntriesToRestore(ini, entries)) << count;
        EXPECT_TRUE(entries.empty()) << count;
    }
    ini.RemoveKey(SECTION_SESSION, "EditCount");
    EXPECT_FALSE(SessionEntriesToRestore(ini, entries));
}

} // namespace

// The command is written only when none is set or it runs another program. The program's own path,
// quoted or bare, with or without options after it, is kept. A path with an extra character after
// ".exe" counts as foreign, so the match must end at a quote, a blank or the end of the text.
TEST(LauncherCommand, OnlyAMissingOrForeignCommandIsWritten) {
    const std::string me = "c:\\program files\\orbeld\\orbeld.exe";
    struct Case {
        const char* current;
        bool bWrite;
    } cases[] = {
        {"", true},
        {"\"c:\\program files\\orbeld\\orbeld.exe\"", false},
        {"\"c:\\program files\\orbeld\\orbeld.exe\" -i c:\\my.ini \"%1\"", false}, // the user's own options stay
        {"c:\\program files\\orbeld\\orbeld.exe -s", false},
        {"\"c:\\old\\orbeld.exe\"", true},
        {"\"c:\\program files\\orbeld\\orbeld.exe2\"", true},
        {"c:\\program files\\orbeld\\orbeld.exed", true},
    };
    for (const Case& c : cases) EXPECT_EQ(MustRegisterCommand(c.current, me), c.bWrite) << c.current;
}
