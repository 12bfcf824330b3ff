// The texts the launcher builds: the file name from its command line, the DDE execute command
// and the command line that starts Orbeld. Portable: no Windows header.
#pragma once

#include <string>
#include <string_view>

// The whole command line is one file name; a name given in double quotes loses them.
std::string FileNameFromCommandLine(std::string_view cmdLine);

// [open("name")]
std::string BuildOpenCommand(std::string_view fileName);

// The registered command with its "%1" replaced by the file name in double quotes (a "%1" that
// is quoted already keeps its one pair); without a file name the placeholder goes away.
std::string ExpandRegisteredCommand(std::string_view command, std::string_view fileName);
