// The windows open at exit, recorded in section "Session" and reopened at the next start.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// "path,options" as recorded for one window.
std::string FormatSessionEntry(std::string_view path, unsigned nOptions);
// Splits a recorded entry at its last comma; false when it carries no options (then the
// whole text is the path).
bool ParseSessionEntry(std::string_view entry, std::string& strPath, unsigned& nOptions);
// "Edit01", "Edit02", ...
std::string SessionKey(int nIndex);

class CIniFile;
// The recorded entries to reopen, in opening order, so Edit01 (the topmost) comes last: those up to
// "EditCount" that exist, found among the section's keys, so a huge count costs nothing. False, and
// the section is to be left alone, when "EditCount" is missing or not positive.
bool SessionEntriesToRestore(CIniFile& ini, std::vector<std::string>& entries);
