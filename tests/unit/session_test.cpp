// The session: its entries and what a restore walks.
#include "core/session.h"
#include "fake_settings_system.h"

#include <gtest/gtest.h>

namespace {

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

TEST(Session, RestoreWalksOnlyTheEntriesThatExist) {
    CFakeProfileFiles profile;
    CIniFile ini("Settings|Tools|Session|", profile);
    for (const char* key : {"Edit10", "Edit03", "Edit01", "Edit1", "Edit001", "Edit00", "Edit", "Editx1",
                            "Edit02x", "Edit99999999999999999999", "File 1"})
        ini.SetString(SECTION_SESSION, key, std::string(key) + ".c");
    ini.SetString(SECTION_SETTINGS, "Edit02", "other section.c");
    std::vector<std::string> entries{"left over"};

    ini.SetString(SECTION_SESSION, "EditCount", "2147483647"); // would take minutes counted down one by one
    ASSERT_TRUE(SessionEntriesToRestore(ini, entries));
    EXPECT_EQ(entries, (std::vector<std::string>{"Edit10.c", "Edit03.c", "Edit01.c"})); // the topmost last

    ini.SetString(SECTION_SESSION, "EditCount", "3"); // the count still bounds what is read
    ASSERT_TRUE(SessionEntriesToRestore(ini, entries));
    EXPECT_EQ(entries, (std::vector<std::string>{"Edit03.c", "Edit01.c"}));

    for (const char* count : {"0", "-5", "--3", "x"}) {
        ini.SetString(SECTION_SESSION, "EditCount", count);
        EXPECT_FALSE(SessionEntriesToRestore(ini, entries)) << count;
        EXPECT_TRUE(entries.empty()) << count;
    }
    ini.RemoveKey(SECTION_SESSION, "EditCount");
    EXPECT_FALSE(SessionEntriesToRestore(ini, entries));
}

} // namespace
