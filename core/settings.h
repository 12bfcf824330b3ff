// The global settings the application keeps, and the rules for finding, loading and saving
// the INI files. Portable: the system is reached through CSettingsSystem and CProfileFiles.
#pragma once

#include "core/filesystem.h"
#include "core/inifile.h"
#include "core/syntaxsettings.h"
#include "core/tools.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Bits of m_lFlags; bits 14 to 31 carry no meaning and are written back as read.
enum : unsigned long {
    FLAG_HIDE_STATUS_BAR = 0x0001,
    FLAG_HIDE_CLOCK = 0x0002,
    FLAG_HIDE_TOOL_BAR = 0x0004,
    FLAG_HIDE_HSCROLL = 0x0008,
    FLAG_HIDE_VSCROLL = 0x0010,
    FLAG_AUTO_SAVE = 0x0020,
    FLAG_MAKE_BAK = 0x0040,
    FLAG_SPACE_DELIMITS_WORDS = 0x0080,
    FLAG_VISIBLE_ALERTS = 0x0100,
    FLAG_NO_PROJECT = 0x0200,
    FLAG_MAINTAIN_INDENT = 0x0400,
    FLAG_BLOCK_INDENT = 0x0800,
    FLAG_REPORT_MODIFIED = 0x1000,
    FLAG_COUNT_VISIBLE_COLUMNS = 0x2000,
};

// Values of m_nArrange ("Arrange"): how document windows are laid out.
enum : int { ARRANGE_TILE_ACROSS = 0, ARRANGE_CASCADE = 1, ARRANGE_MAXIMIZED = 2, ARRANGE_TILE_DOWN = 3 };

// Sections of the store, by index.
enum {
    SECTION_SETTINGS = 0,
    SECTION_TOOLS = 1,
    SECTION_SESSION = 2,
    SECTION_PROJECT = 3,
    SECTION_KEY_BINDINGS = 4,
    SECTION_FIRST_ENVIRONMENT = 5, // up to 9
    SECTION_HOST_ENVIRONMENT = 10, // the host's own tool chain, only where it can be reached (Wine)
};

// What locating and loading the settings need from the system; tests give a fake.
class CSettingsSystem : public CFileSystem {
public:
    virtual std::string ResString(unsigned nId) = 0;
};

// The frame's placement, as saved in "Window".
struct CFramePlacement {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    bool bMaximized = false;
    bool bMinimized = false;
};

class CQxSettings {
public:
    static constexpr int MRU_SIZE = 6;
    static constexpr int ENVIRONMENTS = 5; // the designed ones; the host's chain may follow

    CQxSettings(CSettingsSystem& sys, CProfileFiles& profile) : m_sys(sys), m_profile(profile) {}
    virtual ~CQxSettings() = default;

    // Program directory from the module's path, with the "win3\" rule; also sets the help path.
    void SetProgramDir(const std::string& strModulePath);
    // Chooses the global INI file; strIniOption is the -i text or empty.
    void LocateIniFile(const std::string& strIniOption);
    // Creates the store and reads the global file, then the project's file over it.
    void LoadSettings(bool bRestoreProject);
    // Writes the store back (at exit or before another project is selected) and deletes it.
    void SaveSettings(const CFramePlacement& frame);

    // Shorthands of other subsystems, by string identifier of the key name.
    std::string GetProjectKey(unsigned nKeyId);
    void SetProjectKey(unsigned nKeyId, const std::string& strValue);
    void DeleteProjectKey(unsigned nKeyId, const std::string& strPath);
    std::string GetEnvSetting(unsigned nKeyId) const;
    void SetEnvSetting(unsigned nKeyId, const std::string& strValue);
    void SetEnvSetting(const std::string& strKey, const std::string& strValue); // by the key's name

    // Puts a path at the head of a recently-used list: a listed path trades places with the head.
    static void AddToRecentList(std::array<std::string, MRU_SIZE>& list, const std::string& strPath);

    std::string m_strProgramDir; // lower case, ending in a backslash
    std::string m_strIniPath;    // the global INI file
    std::string m_strProjectDir; // empty while no project is open
    std::string m_strProjectIni;
    std::string m_strHelpPath;
    std::unique_ptr<CIniFile> m_pIniFile; // exists from loading to the final save

    bool m_bSaveSettings = true;
    bool m_bSaveWindows = true;
    bool m_bDebugBuild = false;
    bool m_bNoSession = false; // started with -s
    int m_nArrange = 2;
    int m_nTabSize = 8;
    int m_nShiftWidth = 4;
    // The bound of an edit window's undo history, in MiB ("UndoLimit"; read, never written).
    static constexpr int UNDO_LIMIT_MIN_MIB = 1, UNDO_LIMIT_MAX_MIB = 1024;
    int m_nUndoLimitMiB = 64;
    unsigned long m_lFlags = 0x1408;

    bool m_bMruChanged = true;
    std::array<std::string, MRU_SIZE> m_mruFiles;
    std::array<std::string, MRU_SIZE> m_mruProjects;

    int m_nEnvironment = SECTION_FIRST_ENVIRONMENT;
    bool m_bHostTools = false; // the host's tool chain can be run: set before loading
    // The host compiler's include directories as names this program can open, ";"-separated: the
    // host profile's built-in "Include". Asked when first wanted; set with m_bHostTools.
    std::function<std::string()> m_hostIncludePath;
    std::vector<std::string> m_envNames; // section m_nEnvironment is entry m_nEnvironment - 5

    bool m_bToolsChanged = true;
    CToolList m_tools;

    CSyntaxSettings m_syntax; // colouring: read with the other settings, written when changed

protected:
    CSettingsSystem& m_sys;
    CProfileFiles& m_profile;

private:
    void ReadGlobalSettings();
    void ReadTools();
    void WriteTools();
    void ReadRecentList(int nSection, const char* pszPrefix, std::array<std::string, MRU_SIZE>& list);
    void WriteRecentList(int nSection, const char* pszPrefix, std::array<std::string, MRU_SIZE>& list);
    bool ReadInt(int nSection, const char* pszKey, long& lValue, int nRadix) const;
};
