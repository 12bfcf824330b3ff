// The menu texts: recent files relative to the current directory, and the help line of a menu item.
#include "app/menutext.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuTexts, RecentFilesAndHelp) {
    // The index counts from 0 and the accelerator from 1. The current directory is stripped only
    // where it ends at a path separator, so c:\work does not cut c:\workshop.
    EXPECT_EQ(RecentFileMenuText(0, "c:\\work\\x.c", "c:\\work"), "&1 x.c");
    EXPECT_EQ(RecentFileMenuText(1, "c:\\work\\x.c", "c:\\"), "&2 work\\x.c");
    EXPECT_EQ(RecentFileMenuText(5, "c:\\workshop\\x.c", "c:\\work"), "&6 c:\\workshop\\x.c");

    auto item = [](unsigned id) { return CMenuSelection{id, false, false, false, false}; };
    EXPECT_EQ(MenuHelpStringId(item(ID_FILE_OPEN)), static_cast<unsigned>(ID_FILE_OPEN));
    EXPECT_EQ(MenuHelpStringId(item(1023)), static_cast<unsigned>(IDS_HELP_RECENTFILE));
    EXPECT_EQ(MenuHelpStringId(item(6004)), 6004u);
    // Id 6009 gets the same help string as 6004.
    EXPECT_EQ(MenuHelpStringId(item(6009)), 6004u);
    EXPECT_EQ(MenuHelpStringId(item(0xFF02)), static_cast<unsigned>(IDS_HELP_WINDOWLIST));
    // With id 0 and the third and fourth flags set, the system menu's help is expected. The other
    // flag rows expect 0, which means no help line.
    EXPECT_EQ(MenuHelpStringId({0, false, true, true, false}), static_cast<unsigned>(IDS_HELP_SYSMENU));
    EXPECT_EQ(MenuHelpStringId({2, false, true, false, false}), 0u);
    EXPECT_EQ(MenuHelpStringId({0, true, false, false, false}), 0u);
    EXPECT_EQ(MenuHelpStringId({0, false, false, false, true}), 0u);
}

} // namespace
