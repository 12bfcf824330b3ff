// Session recording and restoring. The text forms are portable; the walk over the windows is not.
#include "core/session.h"
#include "core/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

// The options go after the last comma, so a path that itself holds commas still parses back:
// "c:\a,b.c,3" splits into "c:\a,b.c" and 3.
std::string FormatSessionEntry(std::string_view path, unsigned nOptions) {
    return std::string(path) + "," + std::to_string(nOptions);
}

// A comma at position 0 leaves no path, so the entry is taken whole and false is returned with
// nOptions untouched. Text after the comma goes through strtoul, so "x.c,abc" gives 0 and still
// returns true.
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
    // %.2d pads to at least two digits: 1 gives "Edit01", 123 gives "Edit123".
    std::snprintf(key, sizeof key, "Edit%.2d", nIndex);
    return key;
}

bool SessionEntriesToRestore(CIniFile& ini, std::vector<std::string>& entries) {
    entries.clear();
    long lCount = 0;
    if (!ini.GetInt(SECTION_SESSION, "EditCount", lCount, 10) || lCount <= 0) return false;
    std::vector<std::pair<long, std::string>> found;
    ini.BeginSection(SECTION_SESSION);
    for (std::string key, value; ini.GetNextEntry(key, value);) {
        static constexpr std::string_view prefix = "Edit";
        // At most ten digits follow the prefix, so n cannot overflow a long long while it is
        // built.
        if (key.size() <= prefix.size() || key.size() > prefix.size() + 10 ||
            key.compare(0, prefix.size(), prefix) != 0)
            continue;
        long long n = 0;
        std::size_t i = prefix.size();
        for (; i < key.size() && key[i] >= '0' && key[i] <= '9'; ++i)
            n = n * 10 + (key[i] - '0');
        // Only the key the count's own numbering gives: "Edit1" or "Edit001" is no session entry.
        if (i < key.size() || n < 1 || n > lCount || SessionKey(static_cast<int>(n)) != key) continue;
        found.emplace_back(static_cast<long>(n), std::move(value));
    }
    // Highest index first, so Edit01 is opened last and ends on top; true is returned even when no
    // key matched.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& entry : found)
        entries.push_back(std::move(entry.second));
    return true;
}
