// Open requests and the file reference syntax shared by the command line, DDE and results
// windows: a file name followed by a line, a line and column, or an address in parentheses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Lines, columns and addresses are 32-bit positions: a reference with a larger number names no
// position at all.
inline constexpr long FILEREF_NUMBER_LIMIT = INT32_MAX;

struct COpenRequest {
    long m_lLine = 1;      // 1-based; with m_bAddress the address
    int m_nColumn = 1;     // 1-based; 0 means the start of the line
    bool m_bAddress = false; // a hex view at m_lLine is wanted
    std::string m_strFile;
};

// Parses the first reference in a text: the name is the word before "(", lower-cased.
// Returns the characters used up to and including ")", or 0 when the text is no reference
// (also when a number in it passes FILEREF_NUMBER_LIMIT).
std::size_t ParseFileReference(std::string_view text, COpenRequest& req);

// Longest file name an open request from a results line may carry.
inline constexpr std::size_t FILEREF_NAME_LIMIT = 259;

// The reference in a line of a results window: today's compilers' "name:line:" and
// "name:line:column:" (gcc, clang) at the start of the line, where the name has no blank or
// parenthesis and the colon of a drive ("c:\x.c:12:5:") is part of it; otherwise the reference of
// ParseFileReference, which also reads "name(line,column)". The characters used, or 0 when the line
// names no position, also when the name is longer than FILEREF_NAME_LIMIT.
std::size_t ParseLogReference(std::string_view text, COpenRequest& req);

// A name handed over whole (command line, DDE): a trailing reference gives line and column and
// the name is everything before it, blanks included; otherwise the text is the name, line 1.
COpenRequest ParseFileName(std::string_view text);

// The file name of a DDE execute command `[open("name")]`; false when the text does not parse.
bool ParseDdeOpenCommand(std::string_view command, std::string& strName);
