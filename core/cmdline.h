// The program's command line and the frame placement read at start-up. Portable.
#pragma once

#include <cstddef>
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

// Up to nMax decimal numbers separated by commas, read as sscanf("%d,%d,...") reads them: blanks
// may lead each number, reading stops at the first text that does not fit the form. Answers how
// many were read, or -1 when a number does not fit in an int.
int ScanInts(std::string_view text, int* pValues, int nMax);

// "Window" placement: left, top, right, bottom, maximised; clamped to the screen. False, the
// entry ignored, when a number is missing or does not fit, or nothing of the frame would show.
struct CWindowPlacement {
    int nLeft, nTop, nRight, nBottom;
    bool bMaximized;
};
bool ParseWindowPlacement(std::string_view text, int cxScreen, int cyScreen, CWindowPlacement& out);

// Whether the launcher's open command in the registry must be written: when it is missing or runs
// another program. A command that runs this program, quoted or not and with whatever options and
// "%1" the user added, is kept. Both texts in the same case (lower).
bool MustRegisterCommand(std::string_view current, std::string_view modulePath);

// "ScreenFont": the face name (the text before the first comma), the size in points, then the
// weight and the italic flag when present. False, the entry ignored, without a face or a positive
// size, or when a number does not fit.
inline constexpr std::size_t FONT_FACE_LIMIT = 32; // a face name is shorter: the system's buffer
struct CScreenFontEntry {
    std::string strFace;
    int nSize = 0;     // points
    int nWeight = 400; // 0 to 1000
    bool bItalic = false;
};
bool ParseScreenFont(std::string_view entry, CScreenFontEntry& out);
