// The macros of tool arguments and directories ("$File", "$ProjDir", ...). Portable: the caller
// gathers the facts about the active window and the project first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CMacroValues {
    bool m_bFileWindow = false; // the active document window is a file edit window
    std::string m_strFile;      // its full path
    std::int32_t m_lLine = 0;           // its caret, 1-based
    std::int32_t m_lColumn = 0;
    std::string m_strTarget;     // the project's "Target"
    std::string m_strProjectDir; // empty while no project is open
    std::string m_strCurrentDir; // lower case
};

// False when the name ("$" and the letters after it) is no macro; otherwise its value, possibly empty.
bool ExpandMacro(std::string_view name, const CMacroValues& values, std::string& strOut);

// Every macro of the text replaced by its value; a "$" that starts no macro stays as it is.
std::string ExpandMacros(std::string_view source, const CMacroValues& values);

// The same expansion for a program's command line: a blank-separated word of the source that holds a
// macro whose value needs quotes (a blank, or a character the command processor reads) is quoted
// as a whole, so a path with blanks stays one argument. Blanks inside the user's own quotes do not
// separate words; in such a word a macro inside the user's quotes goes in as it is, one outside them
// is quoted on its own, so the word stays the argument the user wrote.
// False, with the value in strBad, when a value holds a double quote, which no quoting can carry.
bool ExpandArguments(std::string_view source, const CMacroValues& values, std::string& strOut,
                     std::string& strBad);
