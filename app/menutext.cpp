// Texts of the frame's menus.
#include "app/menutext.h"
#include "resources/resource.h"

std::string RecentFileMenuText(int nIndex, std::string_view path, std::string_view currentDir) {
    std::string prefix(currentDir);
    if (prefix.empty() || prefix.back() != '\\') prefix += '\\';
    if (path.size() > prefix.size() && path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
    return "&" + std::to_string(nIndex + 1) + " " + std::string(path);
}

unsigned MenuHelpStringId(const CMenuSelection& sel) {
    if (sel.bClosed || sel.bSeparator) return 0;
    if (sel.bPopup) return sel.bSystemMenu ? IDS_HELP_SYSMENU : 0;
    if (sel.nItem >= 0xFF00) return IDS_HELP_WINDOWLIST;
    if (sel.nItem >= ID_FILE_MRU_FIRST && sel.nItem <= ID_FILE_MRU_LAST) return IDS_HELP_RECENTFILE;
    // Every user tool after the first shares the first tool's help string.
    if (sel.nItem > ID_TOOLS_USER_FIRST && sel.nItem <= ID_TOOLS_USER_LAST) return ID_TOOLS_USER_FIRST;
    return sel.nItem;
}
