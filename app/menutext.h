// Texts of the frame's menus: recently used file items and the status-line help for an item.
// Portable.
#pragma once

#include <string>
#include <string_view>

// "&1 x.c" for c:\work\x.c when c:\work is the current directory; other paths stay whole.
std::string RecentFileMenuText(int nIndex, std::string_view path, std::string_view currentDir);

// The string shown as help for a selected menu item, or 0 for none.
struct CMenuSelection {
    unsigned nItem;      // item id, or popup position
    bool bClosed;        // the menu closed
    bool bPopup;
    bool bSystemMenu;
    bool bSeparator;
};
unsigned MenuHelpStringId(const CMenuSelection& sel);
