// The command line, the stored frame placement and screen font, and the launcher's registration.
#include "core/cmdline.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, Table) {
    // An option after the first file name is listed as a file, so -s here leaves m_bNoSession
    // false.
    CCommandLine cl = ParseCommandLine("file.c -s");
    EXPECT_EQ(cl.m_files, (std::vector<std::string>{"file.c", "-s"}));
    EXPECT_FALSE(cl.m_bNoSession);

    cl = ParseCommandLine("-ah file.c");
    EXPECT_EQ(cl.ArrangeSetting(), 3);
    EXPECT_EQ(cl.m_files, (std::vector<std::string>{"file.c"}));

    // Options start with / or - in either case, and a value option takes the next argument; quotes
    // group text with spaces and are dropped, runs of blanks only separate, and a trailing (3)
    // stays in the file name.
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
    // An empty command line gives ArrangeSetting -1 and no files.
    cl = ParseCommandLine("");
    EXPECT_EQ(cl.ArrangeSetting(), -1);
    EXPECT_TRUE(cl.m_files.empty());
}

TEST(WindowPlacement, ClampsToTheScreen) {
    CWindowPlacement p{};
    // The frame is clamped into the 1024 by 768 screen: -20 becomes 0, 5000 becomes 1024 and 4000
    // becomes 768; the fifth number, 1, sets bMaximized.
    ASSERT_TRUE(ParseWindowPlacement("-20,10,5000,4000,1", 1024, 768, p));
    EXPECT_EQ(p.nLeft, 0);
    EXPECT_EQ(p.nTop, 10);
    EXPECT_EQ(p.nRight, 1024);
    EXPECT_EQ(p.nBottom, 768);
    EXPECT_TRUE(p.bMaximized);
    // Leading blanks, a plus sign, a tab and text after the fifth number are all accepted, and the
    // smallest 32-bit value still parses before it is clamped to 0.
    ASSERT_TRUE(ParseWindowPlacement(" -2147483648, +5,100,\t200,0 trailing", 1024, 768, p));
    EXPECT_EQ(p.nLeft, 0);
    EXPECT_EQ(p.nTop, 5);
    EXPECT_EQ(p.nBottom, 200);
    EXPECT_FALSE(p.bMaximized);

    // A number that does not fit, a missing one, or a frame off the screen: the entry is ignored.
    for (const char* bad : {"99999999999,0,100,100,0", "0,0,4294967396,100,0", "0,-2147483649,100,100,0",
                            "0,0,100,100,99999999999", "1,2,3", "1,2,3,4,", "1,2,3 ,4,0", "2000,0,3000,500,0",
                            "0,800,100,900,0", "50,0,50,100,0", ""}) {
        // q starts filled with known values so that a rejected entry can be seen to leave it
        // untouched.
        CWindowPlacement q{1, 2, 3, 4, true};
        EXPECT_FALSE(ParseWindowPlacement(bad, 1024, 768, q)) << bad;
        EXPECT_EQ(q.nLeft, 1) << bad;
    }
}

TEST(ScreenFont, Table) {
    const std::string face31(31, 'f');
    // A missing weight reads as 400 and a missing italic flag as false; the size must be positive
    // and the weight lie from 0 to 1000.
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
        // A rejected entry's fields are not checked.
        if (!c.ok) continue;
        EXPECT_EQ(f.strFace, c.face) << c.entry;
        EXPECT_EQ(f.nSize, c.size) << c.entry;
        EXPECT_EQ(f.nWeight, c.weight) << c.entry;
        EXPECT_EQ(f.bItalic, c.italic) << c.entry;
    }
}

TEST(LauncherCommand, OnlyAMissingOrForeignCommandIsWritten) {
    // me is the program's own path, held against the command already registered.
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
    // A command naming this program, quoted or not and with any options after it, is kept; an
    // empty one is written, and so is one naming another path, including a path that only starts
    // with this one.
    for (const Case& c : cases) EXPECT_EQ(MustRegisterCommand(c.current, me), c.bWrite) << c.current;
}

} // namespace
