// Help at a text window's caret: the word goes to the help the profile names, an include line
// opens the file it names.
#pragma once

#include "ui/winhost.h"

#include <cstdint>
#include <string>
#include <string_view>

// F1 in a text window of directory strDir: the page on projects while project features are off,
// the included file on an include line (an alert when it names none), else help on the word at
// byte nCaret.
void ContextHelpOnLine(CWinHost& host, const std::string& strDir, std::string_view line, std::int32_t nCaret);
// Help on the word at byte nCaret of a line from a source (HELP_SOURCE_...).
void HelpOnCaretWord(CWinHost& host, int nSource, std::string_view line, std::int32_t nCaret);
// Help on a word: a help file searched by keyword or a help program started with the word.
void HelpOnWord(CWinHost& host, int nSource, const std::string& strWord);
// Opens an included file read-only from strDir or the include path; the file error box when
// there is none.
void OpenIncludedFile(CWinHost& host, const std::string& strDir, const std::string& strName, bool bQuoted);
