// Session recording and restoring. The text forms are portable; the walk over the windows is not.
#include "core/session.h"

#include <cstdio>
#include <cstdlib>

std::string FormatSessionEntry(std::string_view path, unsigned nOptions) {
    return std::string(path) + "," + std::to_string(nOptions);
}

bool ParseSessionEntry(std::string_view entry, std::string& strPath, unsigned& nOptions) {
    std::size_t comma = entry.rfind(',');
    if (comma == std::string_view::npos || comma == 0) {
        strPath = std::string(entry);
        return false;
    }
    strPath = std::string(entry.substr(0, comma));
    std::string rest(entry.substr(comma + 1));
    nOptions = static_cast<unsigned>(std::strtoul(rest.c_str(), nullptr, 10));
    return true;
}

std::string SessionKey(int nIndex) {
    char key[16];
    std::snprintf(key, sizeof key, "Edit%.2d", nIndex);
    return key;
}
