// The texts the launcher builds: the file name from its command line, the DDE execute command
// and the command line that starts Orbeld. Portable: no Windows header.
#pragma once

#include <functional>
#include <string>
#include <string_view>

// The whole command line is one file name; a name given in double quotes loses them.
std::string FileNameFromCommandLine(std::string_view cmdLine);

// Orbeld runs in a directory of its own, so a relative name is made full where the launcher was
// started. A trailing file reference, as in main.c(12), main.c(12,5) or dump.bin(0x1f0), stays as
// it is after the full name. fullPath answers the full form of a name, or "" when it has none;
// such a name, like an empty one, goes unchanged. Blanks around the name go.
using FullPathFn = std::function<std::string(const std::string&)>;
std::string MakeNameFull(std::string_view fileName, const FullPathFn& fullPath);

// [open("name")]
std::string BuildOpenCommand(std::string_view fileName);

// The registered command with its "%1" replaced by the file name in double quotes (a "%1" that
// is quoted already keeps its one pair); without a file name the placeholder goes away.
std::string ExpandRegisteredCommand(std::string_view command, std::string_view fileName);
