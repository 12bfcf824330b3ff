// Open requests and the file reference syntax shared by the command line, DDE and results
// windows: a file name followed by a line, a line and column, or an address in parentheses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Lines and columns are 32-bit positions, addresses 64-bit byte offsets (binaries pass 4 GiB): a
// reference with a larger number names no position at all.
inline constexpr std::int64_t FILEREF_NUMBER_LIMIT = INT32_MAX;
inline constexpr std::int64_t FILEREF_ADDRESS_LIMIT = INT64_MAX;

// COpenRequest::m_nOptions when the window takes the options of the global settings.
inline constexpr unsigned OPEN_DEFAULT_OPTIONS = ~0u;

// How a window shows the file it opens.
enum class OpenMode {
    edit,     // an edit window
    readOnly, // the read-only text view
    hex,      // the hex view
    log,      // a results log over the file, which it deletes when it closes
};

// Everything that opens a file asks for it with one of these, whatever the source: a reference
// (command line, DDE, a results line) goes to its position and reuses a window showing the file
// whatever its read-only mode; a plain request (File Open, dropped files, recent files, session)
// opens the file in its mode with its options.
struct COpenRequest {
    std::int64_t m_lLine = 1; // 1-based; with m_bAddress the address
    int m_nColumn = 1;     // 1-based; 0 means the start of the line
    bool m_bAddress = false; // a hex view at m_lLine is wanted
    std::string m_strFile;

    bool m_bGoto = true;              // a reference: go to the position; false for a plain request
    OpenMode m_mode = OpenMode::edit; // of a plain request (a reference takes hex from m_bAddress)
    unsigned m_nOptions = OPEN_DEFAULT_OPTIONS; // the window's own options (a session entry's)
    std::string m_strDirectory;       // a relative name lies here (a results window's directory)
    std::string m_strTitle;           // a log's title; the file's name otherwise
    bool m_bBeside = false;           // a new window even where one shows the file already
    bool m_bWait = true;              // the wait cursor shows while the file opens

    // A plain request for a file in a mode.
    static COpenRequest File(std::string strName, OpenMode mode = OpenMode::edit) {
        COpenRequest req;
        req.m_strFile = std::move(strName);
        req.m_bGoto = false;
        req.m_mode = mode;
        return req;
    }
};

// Parses the first reference in a text: the name is the word before "(", lower-cased.
// Returns the characters used up to and including ")", or 0 when the text is no reference
// (also when a number in it passes FILEREF_NUMBER_LIMIT, an address FILEREF_ADDRESS_LIMIT).
std::size_t ParseFileReference(std::string_view text, COpenRequest& req);

// Longest file name an open request from a results line may carry.
inline constexpr std::size_t FILEREF_NAME_LIMIT = 259;

// The reference in a line of a results window, tried in this order:
// - a name in double quotes at the start of the line, then the position in parentheses: how the
//   program writes a name that holds a blank or a parenthesis (QuoteReferenceName);
// - today's compilers' "name:line:" and "name:line:column:" (gcc, clang) at the start of the line,
//   where the colon of a drive ("c:\x.c:12:5:") is part of the name; the name has no quote or
//   parenthesis, and a blank only when it holds a slash or the word after its last blank holds a
//   point ("inc dir/bad.h:2:11:"), so a sentence with a time in it is no reference. The include
//   chain "In file included from x.c:3:" and its continuation lines "   from y.h:4," lead to the
//   files named;
// - a line that begins with an absolute path ("c:\", "c:/", "\\"): the name is all before the
//   first "(", blanks included, when it holds no further colon ("c:\my dir\x.c(3): hit");
// - otherwise the reference of ParseFileReference, which also reads "name(line,column)".
// The characters used, or 0 when the line names no position, also when the name is longer than
// FILEREF_NAME_LIMIT or holds a double quote.
std::size_t ParseLogReference(std::string_view text, COpenRequest& req);

// A file name as a results line writes it before its position: as it is, or in double quotes
// when it holds a blank or a parenthesis, so that ParseLogReference takes it back whole.
std::string QuoteReferenceName(std::string_view name);

// A name handed over whole (command line, DDE): a trailing reference gives line and column and
// the name is everything before it, blanks included; otherwise the text is the name, line 1.
COpenRequest ParseFileName(std::string_view text);

// The file name of a DDE execute command `[open("name")]`; false when the text does not parse.
bool ParseDdeOpenCommand(std::string_view command, std::string& strName);
