// The settings store: sections, composite keys, radix encodings and walks.
#include "core/inifile.h"
#include "fake_settings_system.h"

#include <gtest/gtest.h>

namespace {

// Section names separated by bars, the last one closed by its own bar; a name's index in this list
// is the section number that the getters and setters take (0 is "Settings", 5 "Microsoft C", 6
// "Microsoft C++").
const char SECTIONS[] = "Settings|Tools|Session|Project|Key Bindings|Microsoft C|Microsoft C++|Zortech C|"
                        "Zortech C++|Other|";

TEST(IniFile, SectionBlockAcceptsBarsOrZeros) {
    CFakeProfileFiles profile;
    CIniFile bars(SECTIONS, profile);
    ASSERT_EQ(bars.SectionNames().size(), 10u);
    EXPECT_EQ(bars.SectionNames()[4], "Key Bindings");
    EXPECT_EQ(bars.SectionNames()[9], "Other");
    // With zero separators, an empty name ends the list, so "C" after the double zero is never
    // read; "sizeof zeros - 1" leaves the literal's own closing zero out of the view.
    const char zeros[] = "A\0B\0\0C\0";
    CIniFile z(std::string_view(zeros, sizeof zeros - 1), profile);
    EXPECT_EQ(z.SectionNames(), (std::vector<std::string>{"A", "B"})); // an empty name ends the list
}

TEST(IniFile, RadixEncodingsRoundTrip) {
    CFakeProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    // 0x1408 is 4096 + 1024 + 8, which sets bits 12, 10 and 3 and so gives the thirteen binary
    // digits below.
    ini.SetInt(0, "Flags", 0x1408, 2);
    std::string text;
    ASSERT_TRUE(ini.GetString(0, "Flags", text));
    EXPECT_EQ(text, "1010000001000");
    ini.SetInt(0, "All", 0xFFFFFFFFu, 2); // bit 31 survives
    unsigned long bits = 0;
    ASSERT_TRUE(ini.GetUnsigned(0, "All", bits, 2));
    EXPECT_EQ(bits, 0xFFFFFFFFu);
    ini.SetInt(0, "Hex", 0xBEEF, 16);
    ASSERT_TRUE(ini.GetString(0, "Hex", text));
    EXPECT_EQ(text, "beef");
    // A read that finds no value returns false and leaves the output as it was.
    long untouched = 42;
    EXPECT_FALSE(ini.GetInt(0, "Missing", untouched, 10));
    EXPECT_EQ(untouched, 42);
}

TEST(IniFile, NumbersReadAsStrtolReadsThem) {
    CFakeProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    struct Case {
        const char* text;
        int radix;
        // The reads are held to the 32-bit signed range whatever the width of long, so 2147483648
        // fails; 4294967300 less 2^32 is 4, which is the wrong result a truncating read would
        // give.
        bool ok; // false: no number, the value stays
        long expected;
    } cases[] = {
        {"  12xyz", 10, true, 12},
        {"-3", 10, true, -3},
        {"102", 2, true, 2},
        {"+7", 10, true, 7},
        {"\t\n 5", 10, true, 5},
        {"000000000000000000000000000042", 10, true, 42},
        {"2147483647", 10, true, 2147483647},
        {"-2147483648", 10, true, -2147483647 - 1},
        {"0x1F", 16, true, 31},
        {"0xg", 16, true, 0}, // strtol takes the 0 and stops at the x
        {"1f", 16, true, 31},
        {"", 10, false, 0},
        {"--4", 10, false, 0},
        {"+-4", 10, false, 0},
        {"-+4", 10, false, 0},
        {"- 4", 10, false, 0},
        {"x12", 10, false, 0},
        {"2", 2, false, 0},
        {"2147483648", 10, false, 0},
        {"-2147483649", 10, false, 0},
        {"4294967300", 10, false, 0}, // must not wrap round to 4
        {"18446744073709551620", 10, false, 0},
        {"100000000000000000000000000000100", 2, false, 0},
    };
    // Every case overwrites the same key, and the output starts at 99 so a failed read can be told
    // apart from a read that gives 0.
    for (const Case& c : cases) {
        ini.SetString(0, "K", c.text);
        long out = 99;
        EXPECT_EQ(ini.GetInt(0, "K", out, c.radix), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.expected : 99) << c.text;
    }

    // Through GetUnsigned in radix 2 all 32 bits are accepted, but a 33rd bit and any minus sign
    // fail; a plus sign after a blank is still allowed.
    struct UCase {
        const char* text;
        bool ok;
        unsigned long expected;
    } bitSets[] = {
        {"11111111111111111111111111111111", true, 0xFFFFFFFFu},
        {"10000000000000000000000000000000", true, 0x80000000u},
        {" +101", true, 5},
        {"100000000000000000000000000000000", false, 0}, // 33 bits
        {"-1", false, 0},
        {"--1", false, 0},
        {"", false, 0},
    };
    for (const UCase& c : bitSets) {
        ini.SetString(0, "K", c.text);
        unsigned long out = 99;
        EXPECT_EQ(ini.GetUnsigned(0, "K", out, 2), c.ok) << c.text;
        EXPECT_EQ(out, c.ok ? c.expected : 99u) << c.text;
    }
}

// Loads overlay in call order: p.ini's TabSize of 6 replaces g.ini's 4, while g.ini's Arrange
// stays. Save writes loaded entries together with set ones.
TEST(IniFile, LoadOverlaysAndSaveWritesEveryEntry) {
    CFakeProfileFiles profile;
    profile.WriteValue("Settings", "TabSize", "4", "g.ini");
    profile.WriteValue("Settings", "Arrange", "1", "g.ini");
    profile.WriteValue("Unknown", "X", "1", "g.ini");
    profile.WriteValue("Settings", "TabSize", "6", "p.ini");
    CIniFile ini(SECTIONS, profile);
    ini.Load("g.ini");
    ini.Load("p.ini");
    std::string v;
    EXPECT_TRUE(ini.GetString(0, "TabSize", v));
    EXPECT_EQ(v, "6");
    EXPECT_TRUE(ini.GetString(0, "Arrange", v));
    EXPECT_EQ(v, "1");
    EXPECT_EQ(ini.EntryCount(), 2u); // unknown sections are not read
    ini.SetString(3, "Project", "c:\\proj");
    ini.Save("out.ini");
    EXPECT_EQ(profile.Get("out.ini", "Project", "Project"), "c:\\proj");
    EXPECT_EQ(profile.Get("out.ini", "Settings", "TabSize"), "6");
}

// The profile functions trim a value and drop a pair of quotes around it as they read it back: what
// would lose anything so goes to the file quoted once more, and every value comes back whole.
TEST(IniFile, ValuesTheProfileFunctionsWouldChangeAreQuotedOnceMore) {
    // A value whose first and last characters are the same quote (a lone quote counts as both)
    // gets one more pair of that quote, and a value with a leading or trailing blank or tab gets
    // double quotes. Any other value is written as it stands.
    struct Case {
        const char* value;
        const char* file; // as the file holds it
    } cases[] = {
        {"\"C:\\Program Files\\GnuWin32\\bin\\make.exe\"", "\"\"C:\\Program Files\\GnuWin32\\bin\\make.exe\"\""},
        {"'single quoted'", "''single quoted''"},
        {"\"a\" -o \"b\"", "\"\"a\" -o \"b\"\""},
        {"\"\"", "\"\"\"\""},
        {"\"", "\"\"\""},
        {" two blanks ", "\" two blanks \""},
        {"\tindented", "\"\tindented\""},
        {" \"quoted after a blank\"", "\" \"quoted after a blank\"\""},
        {"\"lone leading quote", "\"lone leading quote"},
        {"lone trailing quote'", "lone trailing quote'"},
        {"'mixed\"", "'mixed\""},
        {"say \"hi\" there", "say \"hi\" there"},
        {"-f \"my file.mak\"", "-f \"my file.mak\""},
        {"", ""},
    };
    CFakeProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    for (const Case& c : cases) {
        ini.SetString(5, "Builder", c.value);
        ini.Save("g.ini");
        EXPECT_EQ(profile.Get("g.ini", "Microsoft C", "Builder"), c.file) << c.value;
        // Each round trip reads the file back through a fresh store, so the value comes only from
        // what Save wrote.
        CIniFile again(SECTIONS, profile);
        again.Load("g.ini");
        std::string v;
        EXPECT_TRUE(again.GetString(5, "Builder", v));
        EXPECT_EQ(v, c.value);
    }
}

TEST(IniFile, RemoveSectionAndWalkStayWithinTheSection) {
    CFakeProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    ini.SetString(2, "File 1", "a");
    ini.SetString(2, "File 2", "b");
    ini.SetString(3, "Project 1", "p");
    // Sections 5 and 6 differ only by the "++" suffix, so composite keys must not match one
    // section's name as a prefix of the other.
    ini.SetString(5, "Compiler", "cl"); // "Microsoft C" must not be taken for "Microsoft C++"
    ini.SetString(6, "Compiler", "cl++");
    std::map<std::string, std::string> seen;
    ini.BeginSection(2);
    for (std::string k, v; ini.GetNextEntry(k, v);) seen[k] = v;
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"File 1", "a"}, {"File 2", "b"}}));
    ini.RemoveSection(5);
    std::string v;
    EXPECT_FALSE(ini.GetString(5, "Compiler", v));
    EXPECT_TRUE(ini.GetString(6, "Compiler", v));
    ini.RemoveSection(2);
    // Only "Project 1" and the "Microsoft C++" compiler remain.
    EXPECT_EQ(ini.EntryCount(), 2u);
    ini.BeginSection(2);
    std::string k;
    EXPECT_FALSE(ini.GetNextEntry(k, v));
}

TEST(IniFile, WalkWhileWritingGivesEachEntryOnce) {
    CFakeProfileFiles profile;
    CIniFile ini(SECTIONS, profile);
    std::map<std::string, std::string> recorded;
    // Each step of the walk below removes "Gone" and makes 200 writes. Writes with an odd i go to
    // section 2 and the rest go to section 3, and the current key is rewritten each time.
    for (int i = 0; i < 20; ++i) {
        recorded["Edit" + std::to_string(i)] = std::to_string(i);
        ini.SetString(2, "Edit" + std::to_string(i), std::to_string(i));
    }
    ini.SetString(2, "Gone", "x");
    ini.BeginSection(2);
    std::map<std::string, std::string> seen;
    int nWrites = 0;
    for (std::string k, v; ini.GetNextEntry(k, v);) {
        EXPECT_TRUE(seen.emplace(k, v).second) << k << " given twice";
        ini.RemoveKey(2, "Gone");
        // Enough new entries, here and in other sections, to make the map grow and rehash.
        for (int i = 0; i < 200; ++i, ++nWrites) {
            ini.SetString(i % 2 ? 2 : 3, "New" + std::to_string(nWrites), "n");
            ini.SetString(2, k, v + "!"); // changing one already given
        }
    }
    // "Gone" is removed at the first step, so it is given only if the walk happened to reach it
    // first; erasing it lets both orders pass.
    seen.erase("Gone"); // given only when the walk reached it before its removal
    // Keys added during the walk are never given, and the size check shows that all 20 original
    // keys were given.
    for (auto& [k, v] : seen)
        EXPECT_TRUE(recorded.count(k)) << k << " was not there when the walk began";
    EXPECT_EQ(seen.size(), recorded.size());
    ini.BeginSection(2); // the next walk sees what was written
    int n = 0;
    for (std::string k, v; ini.GetNextEntry(k, v);)
        ++n;
    // There are 20 steps of 200 writes, so nWrites is 4000. Half of them are new keys in section
    // 2, which makes 20 + 2000 = 2020 entries.
    EXPECT_EQ(n, 20 + nWrites / 2);
}

} // namespace
