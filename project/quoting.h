// Quoting file names for command lines and batch files, so that no character of a name can change
// what runs. Portable.
#pragma once

#include <string>
#include <string_view>

// Whether a text must be quoted to stay one argument that the command processor leaves alone.
bool NeedsQuotes(std::string_view text);

// The name in double quotes as a program's argument parser reads it back (trailing backslashes
// doubled); for a batch file also every "%" doubled. False when the name holds a double quote.
bool QuoteName(std::string_view name, bool bBatch, std::string& strOut);

// A text as one word of the host's POSIX shell: in single quotes, a ' inside written '\''. Nothing
// in it is then read by the shell.
std::string ShellQuote(std::string_view text);
