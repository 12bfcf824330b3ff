// The program's command line and the frame placement read at start-up. Portable.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct CCommandLine {
    int m_nArrange = 0; // 0 none, 1 "v", 2 "h", 3 "c", 4 "m"
    bool m_bNoProject = false; // -e
    bool m_bPrint = false;     // -p
    bool m_bNoSession = false; // -s
    std::string m_strProjectDir; // -d
    std::string m_strIniPath;    // -i
    std::vector<std::string> m_files;

    // The m_nArrange value for the arrangement option, or -1 when none was given.
    int ArrangeSetting() const;
};

// Options first ("-" or "/", any case), then from the first other character the file list,
// split at blanks; a name in double quotes may hold blanks.
CCommandLine ParseCommandLine(std::string_view text);

// Splits at blanks, keeping a double-quoted name whole (without its quotes).
std::vector<std::string> SplitNames(std::string_view text);

// "Window" placement: left, top, right, bottom, maximised; clamped to the screen.
struct CWindowPlacement {
    int nLeft, nTop, nRight, nBottom;
    bool bMaximized;
};
bool ParseWindowPlacement(std::string_view text, int cxScreen, int cyScreen, CWindowPlacement& out);

// Whether the launcher's open command in the registry must be written: when it is missing or runs
// another program. A command that runs this program, quoted or not and with whatever options and
// "%1" the user added, is kept. Both texts in the same case (lower).
bool MustRegisterCommand(std::string_view current, std::string_view modulePath);
