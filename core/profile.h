// The tool-chain environments: the keys of a profile, their built-in defaults and the lines of
// the Configure dialog. Portable: texts come through a string lookup, the program's string table.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Keys of an environment profile: string ids IDS_ENV_FIRST_KEY to IDS_ENV_FIRST_KEY + ENV_KEY_COUNT - 1
// are the key names; the built-in defaults of environment e (0 to 3) follow 28 (e + 1) ids later.
enum : unsigned { ENV_KEY_COUNT = 28 };
enum : int { ENV_WITH_DEFAULTS = 4 }; // "Other", the fifth environment, has no defaults

using CStringLookup = std::function<std::string(unsigned)>;

// The built-in default of a key for an environment (its section index, 5 to 9); one blank in the
// table means empty.
std::string EnvDefault(const CStringLookup& lookup, unsigned nKeyId, int nEnvironment);

// The directories a compiler searches for "#include <...>", in order, from what it prints when
// asked with "-v" (the lines between "#include <...> search starts here:" and "End of search
// list."); empty when the text holds no such list.
std::vector<std::string> CompilerIncludeDirs(std::string_view output);

// A line of the Configure dialog's profile list, "key=value", and its parts (split at the first "=").
std::string ProfileLine(std::string_view key, std::string_view value);
void SplitProfileLine(std::string_view line, std::string& strKey, std::string& strValue);

// What the Select Project dialog enables while its path is edited, or a recent entry is chosen.
struct CSelectButtons {
    bool bChangeTo;
    bool bExitProject;
};
CSelectButtons SelectButtonsForText(const std::string& strText, const std::string& strProjectDir);
CSelectButtons SelectButtonsForEntry(int nIndex, int nCurrent);
