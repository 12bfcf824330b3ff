// Help on a word and the include-file lookup: which help a word goes to, what a profile's help
// value asks for, and where an included file is found. Portable: the Windows side starts what
// these functions decide.
#pragma once

#include "core/filesystem.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Where help on a word comes from; "choose" picks by the environment keywords.
enum : int { HELP_SOURCE_CHOOSE = 0, HELP_SOURCE_SDK = 1, HELP_SOURCE_ENV = 2 };
inline constexpr std::size_t HELP_PARAM_WORD_MAX = 48; // a longer word starts the program bare

// The compiler's own words (preprocessor, keywords, predefined names), matched case-sensitively.
bool IsEnvironmentKeyword(std::string_view word);
int ChooseHelpSource(int nSource, std::string_view word);

// The word looked up from byte nChar of a line, cut to HELP_WORD_LIMIT bytes.
std::string HelpWordAt(std::string_view line, std::int32_t nChar);

// What a help value of the profile asks for: "$name" is a help file searched by keyword, anything
// else a program (a leading quoted path may hold blanks) with the text after it as parameters.
struct CHelpRequest {
    bool bHelpFile = false;
    std::string strTarget;     // the help file or the program
    std::string strParameters; // for a program; empty when it takes none
};
CHelpRequest HelpRequestFor(std::string_view value, std::string_view word);
// The word put in place of the first "%s", every other character kept as it is: the text is the
// user's, never a format.
std::string PutWordInFormat(std::string_view format, std::string_view word);

// What a line says about an included file: none for a line that is no "#include" (or "!include")
// line, named with the file's name (a doubled backslash read as one), malformed otherwise.
enum class IncludeLine { none, named, malformed };
IncludeLine IncludedFileName(std::string_view line, std::string& strName, bool* pbQuoted = nullptr);
// A name that starts at a root: its first backslash is its first character or follows a ":".
bool IsAbsoluteIncludeName(std::string_view name);
// The directories of ";"-separated lists, in order, empty entries skipped.
std::vector<std::string> IncludeSearchPath(const std::vector<std::string_view>& lists);
// The full path of an included file: a quoted or absolute name in strDir (the including window's
// directory; the current one when empty) first, then (unless absolute) each directory of the
// path. Empty when none exists.
std::string FindIncludedFile(CFileSystem& fs, const std::string& strDir, const std::string& strName,
                             bool bQuoted, const std::vector<std::string>& dirs);
