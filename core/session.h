// The windows open at exit, recorded in section "Session" and reopened at the next start.
#pragma once

#include <string>
#include <string_view>

// "path,options" as recorded for one window.
std::string FormatSessionEntry(std::string_view path, unsigned nOptions);
// Splits a recorded entry at its last comma; false when it carries no options (then the
// whole text is the path).
bool ParseSessionEntry(std::string_view entry, std::string& strPath, unsigned& nOptions);
// "Edit01", "Edit02", ...
std::string SessionKey(int nIndex);
