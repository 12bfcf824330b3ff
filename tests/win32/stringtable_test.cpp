// Every string the program names exists in its string table, and every menu item has its
// status-line help.
#include "framework/winapp.h"
#include "resources/resource.h"

#include <gtest/gtest.h>
#include <fstream>
#include <regex>
#include <string>

namespace {

bool HasString(UINT nId) { return LoadResString(nId) != "*" + std::to_string(nId) + "*"; }

TEST(StringTable, EveryNamedStringExists) {
    // The resource header is the one home of the identifiers; read it as the compiler did.
    std::ifstream header(std::string("Z:") + ORBELD_SOURCE_DIR + "/resources/resource.h");
    ASSERT_TRUE(header.is_open());
    std::regex define(R"(#define\s+(IDS_\w+)\s+(\d+))");
    int nChecked = 0;
    for (std::string line; std::getline(header, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, define)) continue;
        ++nChecked;
        EXPECT_TRUE(HasString(static_cast<UINT>(std::stoul(m[2])))) << m[1];
    }
    EXPECT_GT(nChecked, 0);
}

void CheckMenu(HMENU hMenu, const std::string& path) {
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i) {
        char text[128] = {};
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            CheckMenu(hSub, path + "/" + text);
            continue;
        }
        UINT nId = ::GetMenuItemID(hMenu, i);
        if (nId == 0 || nId == static_cast<UINT>(-1)) continue; // separators
        EXPECT_TRUE(HasString(nId)) << path << "/" << text << " (" << nId << ")";
    }
}

TEST(StringTable, EveryMenuItemHasItsHelp) {
    for (UINT nMenu : {IDR_MENU_NOCHILD, IDR_MENU_CHILD, IDR_MENU_POPUP}) {
        HMENU hMenu = ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nMenu));
        ASSERT_NE(hMenu, nullptr) << nMenu;
        CheckMenu(hMenu, "menu " + std::to_string(nMenu));
        ::DestroyMenu(hMenu);
    }
}

} // namespace
