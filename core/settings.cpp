// Finding, loading and saving the INI files, and the accepted ranges of the global settings.
#include "core/settings.h"
#include "core/cmdline.h"
#include "core/profile.h"
#include "resources/resource.h"

#include <algorithm>
#include <cstdio>

namespace {

// The one file name used for the global, the project's, the current directory's and the Windows
// directory's INI file.
const char INI_NAME[] = "orbeld.ini";

bool EndsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string WithBackslash(std::string s) {
    if (s.empty() || s.back() != '\\') s += '\\';
    return s;
}

// Only a letter, a colon and at most one backslash count: "c:\src" is no root.
bool IsDriveRoot(const std::string& s) { // "c:" or "c:\"
    return (s.size() == 2 || (s.size() == 3 && s[2] == '\\')) && s[1] == ':' &&
           ((s[0] >= 'a' && s[0] <= 'z') || (s[0] >= 'A' && s[0] <= 'Z'));
}

} // namespace

void CQxSettings::SetProgramDir(const std::string& strModulePath) {
    std::string dir = m_sys.LowerCase(strModulePath);
    // Keeps the text up to the last backslash; with none, npos + 1 wraps to 0 and the directory is
    // empty. "C:\ORB\WIN3\ORBELD.EXE" gives "c:\orb\win3\", then "c:\orb\".
    dir.erase(dir.find_last_of('\\') + 1);
    // A program kept in a "win3" subdirectory keeps its files in the directory above.
    if (EndsWith(dir, "win3\\")) dir.erase(dir.size() - 5);
    m_strProgramDir = dir;
    m_strHelpPath = dir + "orbeld.hlp";
}

// Tries in turn the -i text, a file "orbeld.ini" in the current directory, then the program
// directory's; a path on a drive that is not fixed moves to the Windows directory, and one that
// cannot be written moves to the user's path when the system gives one.
void CQxSettings::LocateIniFile(const std::string& strIniOption) {
    m_strIniPath.clear();
    // A text with wild cards is not taken as a name and falls through to the search.
    if (!strIniOption.empty() && strIniOption.find_first_of("?*") == std::string::npos) {
        std::string full = m_sys.FullPath(strIniOption);
        if (!full.empty()) {
            auto kind = CSettingsSystem::PathKind::none;
            // A root, or a text ending in a backslash, is judged by its drive type instead of
            // probed, and counts as a directory only on a drive whose type ranks above noRoot.
            bool bRootLike = IsDriveRoot(strIniOption) || strIniOption.back() == '\\' || IsDriveRoot(full);
            if (bRootLike && m_sys.DriveType(full[0]) > CSettingsSystem::DriveKind::noRoot)
                kind = CSettingsSystem::PathKind::directory;
            else
                kind = m_sys.Probe(full);
            if (kind == CSettingsSystem::PathKind::file) {
                m_strIniPath = m_sys.LowerCase(full);
            } else if (kind == CSettingsSystem::PathKind::directory) {
                m_strIniPath = WithBackslash(m_sys.LowerCase(full)) + INI_NAME;
            } else {
                // A file that does not exist yet in an existing directory: that file is the INI file.
                std::size_t slash = full.find_last_of('\\');
                // Needs a name after the last backslash.
                if (slash != std::string::npos && slash + 1 < full.size()) {
                    std::string dir = full.substr(0, slash + 1);
                    // A root parent keeps its backslash and is judged by drive type; any other is
                    // probed without it: for "c:\work\my.ini" that is "c:\work".
                    bool bDir = IsDriveRoot(dir) ? m_sys.DriveType(dir[0]) > CSettingsSystem::DriveKind::noRoot
                                                 : m_sys.Probe(full.substr(0, slash)) ==
                                                       CSettingsSystem::PathKind::directory;
                    if (bDir) m_strIniPath = m_sys.LowerCase(full);
                }
            }
        }
        // An accepted -i path also skips the write check below.
        if (!m_strIniPath.empty()) return; // used as given, whatever the drive
    }

    bool bPlain = false;
    std::string local = m_sys.FullPath(WithBackslash(m_sys.CurrentDirectory()) + INI_NAME);
    // The current directory's file is taken only when Probe reports a file and sets bPlain;
    // otherwise the program directory's file is used.
    if (!local.empty() && m_sys.Probe(local, &bPlain) == CSettingsSystem::PathKind::file && bPlain)
        m_strIniPath = m_sys.LowerCase(local);
    else
        m_strIniPath = m_strProgramDir + INI_NAME;
    if (m_strIniPath.empty() || m_sys.DriveType(m_strIniPath[0]) != CSettingsSystem::DriveKind::fixed)
        m_strIniPath = WithBackslash(m_sys.LowerCase(m_sys.WindowsDirectory())) + INI_NAME;
    // Program Files and the Windows directory are not writable on current systems.
    if (!m_sys.CanWrite(m_strIniPath)) {
        std::string user = m_sys.UserIniPath();
        if (!user.empty()) m_strIniPath = m_sys.LowerCase(user);
    }
}

bool CQxSettings::ReadInt(int nSection, const char* pszKey, long& lValue, int nRadix) const {
    // Dereferences the store, so it is for use only while m_pIniFile exists.
    return m_pIniFile->GetInt(nSection, pszKey, lValue, nRadix);
}

void CQxSettings::LoadSettings(bool bRestoreProject) {
    // Section indexes follow the order of names in this block; the host's name, appended last with
    // its closing bar, follows the designed ones.
    std::string block = m_sys.ResString(IDS_SECTIONS) + m_sys.ResString(IDS_ENVIRONMENTS);
    if (m_bHostTools) block += m_sys.ResString(IDS_HOST_ENVIRONMENT) + "|";
    m_pIniFile = std::make_unique<CIniFile>(block, m_profile);
    const auto& names = m_pIniFile->SectionNames();
    const int nEnvironments = ENVIRONMENTS + (m_bHostTools ? 1 : 0);
    m_envNames.assign(static_cast<std::size_t>(nEnvironments), std::string());
    for (int e = 0; e < nEnvironments; ++e) {
        std::size_t i = static_cast<std::size_t>(SECTION_FIRST_ENVIRONMENT + e);
        if (i < names.size()) m_envNames[static_cast<std::size_t>(e)] = names[i];
    }

    CIniFile& ini = *m_pIniFile;
    ini.Load(m_strIniPath);
    // A directory given with -d is kept; the recorded one is read only when none was given and
    // restoring is asked.
    if (m_strProjectDir.empty() && bRestoreProject) ini.GetString(SECTION_PROJECT, "Project", m_strProjectDir);
    if (!m_strProjectDir.empty()) {
        // Made a full lower-case path before the directory is entered: -d may name it relative to
        // the current directory, and it is saved and reopened at the next start from anywhere.
        std::string full = m_sys.FullPath(m_strProjectDir);
        // Drops a trailing backslash except on a root: "c:\proj\" becomes "c:\proj", "c:\" stays.
        if (full.size() > 3 && full.back() == '\\') full.pop_back();
        m_strProjectDir = m_sys.LowerCase(full);
        // A directory that cannot be entered leaves no project open; the global file alone then
        // applies.
        if (m_strProjectDir.empty() || !m_sys.ChangeDirectory(m_strProjectDir)) {
            m_strProjectDir.clear();
        } else {
            m_strProjectIni = WithBackslash(m_strProjectDir) + INI_NAME;
            // These entries are cleared before the project's file is loaded over the store, so
            // only that file supplies them; Project is also deleted from that file, then set again
            // in the store to the resolved directory.
            ini.RemoveKey(SECTION_SETTINGS, "FileFilter");
            ini.RemoveSection(SECTION_SESSION);
            ini.RemoveKey(SECTION_PROJECT, "Project");
            ini.DeleteKeyFromFile(SECTION_PROJECT, "Project", m_strProjectIni);
            ini.Load(m_strProjectIni);
            ini.SetString(SECTION_PROJECT, "Project", m_strProjectDir);
        }
    }

    // Read after both files are loaded, so a project's values override the global ones.
    ReadGlobalSettings();
    ReadTools();
    ReadRecentList(SECTION_SESSION, "File ", m_mruFiles);
    ReadRecentList(SECTION_PROJECT, "Project ", m_mruProjects);
    m_bMruChanged = true;

    std::string value;
    // Only the text "1" turns the debug build on; absent or anything else is off.
    m_bDebugBuild = ini.GetString(SECTION_PROJECT, "DebugBuild", value) && value == "1";
    m_nEnvironment = SECTION_FIRST_ENVIRONMENT;
    // Matched against the section names ignoring ASCII case, so "dos" finds "DOS"; an unknown or
    // absent name leaves the first environment.
    if (ini.GetString(SECTION_PROJECT, "Environment", value)) {
        for (int e = 0; e < static_cast<int>(m_envNames.size()); ++e) {
            const std::string& name = m_envNames[static_cast<std::size_t>(e)];
            if (name.size() == value.size() &&
                std::equal(name.begin(), name.end(), value.begin(), [](char a, char b) {
                    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
                    return lower(a) == lower(b);
                })) {
                m_nEnvironment = SECTION_FIRST_ENVIRONMENT + e;
                break;
            }
        }
    }
}

// Absent keys keep the members' current values.
void CQxSettings::ReadGlobalSettings() {
    long v = 0;
    std::string text;
    // Present, the switches are on for 1 and off for anything else, a text that is no number too.
    if (m_pIniFile->GetString(SECTION_SETTINGS, "SaveSettings", text))
        m_bSaveSettings = ReadInt(SECTION_SETTINGS, "SaveSettings", v, 2) && v == 1;
    if (m_pIniFile->GetString(SECTION_SETTINGS, "SaveWindows", text))
        m_bSaveWindows = ReadInt(SECTION_SETTINGS, "SaveWindows", v, 2) && v == 1;
    unsigned long lFlags = 0;
    if (m_pIniFile->GetUnsigned(SECTION_SETTINGS, "Flags", lFlags, 2)) { // all 32 bits are kept
        m_lFlags = lFlags;
        if (m_lFlags & FLAG_BLOCK_INDENT) m_lFlags |= FLAG_MAINTAIN_INDENT; // block indent implies indenting
    }
    // Arrange, TabSize and ShiftWidth out of range are ignored, unlike UndoLimit below: a TabSize
    // of 9 leaves the current value.
    if (ReadInt(SECTION_SETTINGS, "Arrange", v, 10) && v >= 0 && v <= 3) m_nArrange = static_cast<int>(v);
    if (ReadInt(SECTION_SETTINGS, "TabSize", v, 10) && v >= 2 && v <= 8) m_nTabSize = static_cast<int>(v);
    if (ReadInt(SECTION_SETTINGS, "ShiftWidth", v, 10) && v >= 1 && v <= 8) m_nShiftWidth = static_cast<int>(v);
    // A number out of range takes the nearest bound: whoever wrote it wanted a little or a lot.
    if (ReadInt(SECTION_SETTINGS, "UndoLimit", v, 10))
        m_nUndoLimitMiB = static_cast<int>(std::clamp<decltype(v)>(v, UNDO_LIMIT_MIN_MIB, UNDO_LIMIT_MAX_MIB));
    ReadSyntaxSettings(*m_pIniFile, SECTION_SETTINGS, m_syntax);
}

void CQxSettings::ReadTools() {
    CIniFile& ini = *m_pIniFile;
    m_tools.Clear();
    // Three tools when ToolCount is absent; any count is clamped to 0 to MAX_TOOLS.
    long lCount = 3;
    ReadInt(SECTION_TOOLS, "ToolCount", lCount, 10);
    lCount = std::clamp(lCount, 0L, static_cast<long>(CToolList::MAX_TOOLS));
    for (int i = 0; i < lCount; ++i) {
        // The key suffix is one character, '0' plus the index: tool 2 reads "ToolCommand2".
        const std::string digit(1, static_cast<char>('0' + i));
        CToolSpec tool;
        if (ini.GetString(SECTION_TOOLS, "ToolCommand" + digit, tool.m_strCommand)) {
            ini.GetString(SECTION_TOOLS, "ToolMenuText" + digit, tool.m_strMenuText);
            ini.GetString(SECTION_TOOLS, "ToolArguments" + digit, tool.m_strArguments);
            ini.GetString(SECTION_TOOLS, "ToolInitDir" + digit, tool.m_strInitDir);
            unsigned long lFlags = 0;
            ini.GetUnsigned(SECTION_TOOLS, "ToolFlags" + digit, lFlags, 2);
            // Only the low three flag bits are kept: 13 gives 5.
            tool.m_nFlags = static_cast<unsigned>(lFlags) & 0x7;
        } else if (i < 3) {
            // Built-in tool: five strings, one blank meaning empty, flags as digits from the left.
            auto builtin = [&](int n) {
                // Tool i's field n is string IDS_BUILTIN_TOOLS + 5i + n: tool 1's arguments are at
                // + 7.
                std::string s = m_sys.ResString(static_cast<unsigned>(IDS_BUILTIN_TOOLS + 5 * i + n));
                return s == " " ? std::string() : s;
            };
            tool.m_strCommand = builtin(0);
            tool.m_strMenuText = builtin(1);
            tool.m_strArguments = builtin(2);
            tool.m_strInitDir = builtin(3);
            std::string flags = builtin(4);
            // Character b sets bit b: "101" gives 5.
            for (std::size_t b = 0; b < flags.size() && b < 3; ++b)
                if (flags[b] == '1') tool.m_nFlags |= 1u << b;
        } else {
            // Past the third tool, a missing command ends the list; later entries are not read.
            break;
        }
        m_tools.Add(tool);
    }
    // The section is dropped once read, so WriteTools rewrites it whole and no ToolCommand keys
    // beyond the new count remain.
    ini.RemoveSection(SECTION_TOOLS);
    m_bToolsChanged = true;
}

// Empties m_tools once written, so a second call writes a count of 0.
void CQxSettings::WriteTools() {
    CIniFile& ini = *m_pIniFile;
    ini.SetInt(SECTION_TOOLS, "ToolCount", static_cast<unsigned long>(m_tools.Count()), 10);
    for (int i = 0; i < m_tools.Count(); ++i) {
        const std::string digit(1, static_cast<char>('0' + i));
        const CToolSpec& tool = m_tools.Tool(i);
        ini.SetString(SECTION_TOOLS, "ToolCommand" + digit, tool.m_strCommand);
        ini.SetString(SECTION_TOOLS, "ToolMenuText" + digit, tool.m_strMenuText);
        ini.SetString(SECTION_TOOLS, "ToolArguments" + digit, tool.m_strArguments);
        ini.SetString(SECTION_TOOLS, "ToolInitDir" + digit, tool.m_strInitDir);
        ini.SetInt(SECTION_TOOLS, "ToolFlags" + digit, tool.m_nFlags, 2);
    }
    m_tools.Clear();
}

void CQxSettings::ReadRecentList(int nSection, const char* pszPrefix, std::array<std::string, MRU_SIZE>& list) {
    // Reads "File 1" upward and stops at the first missing key, leaving later entries empty; each
    // key read is removed so WriteRecentList's output replaces it.
    for (auto& s : list) s.clear();
    for (int i = 0; i < MRU_SIZE; ++i) {
        std::string key = pszPrefix + std::to_string(i + 1);
        if (!m_pIniFile->GetString(nSection, key, list[static_cast<std::size_t>(i)])) break;
        m_pIniFile->RemoveKey(nSection, key);
    }
}

void CQxSettings::WriteRecentList(int nSection, const char* pszPrefix, std::array<std::string, MRU_SIZE>& list) {
    // Stops at the first empty entry and clears each entry written.
    for (int i = 0; i < MRU_SIZE && !list[static_cast<std::size_t>(i)].empty(); ++i) {
        m_pIniFile->SetString(nSection, pszPrefix + std::to_string(i + 1), list[static_cast<std::size_t>(i)]);
        list[static_cast<std::size_t>(i)].clear();
    }
}

void CQxSettings::SaveSettings(const CFramePlacement& frame) {
    // Without a store, as after an earlier save, nothing is written.
    if (!m_pIniFile) return;
    CIniFile& ini = *m_pIniFile;
    ini.SetInt(SECTION_SETTINGS, "SaveSettings", m_bSaveSettings ? 1 : 0, 2);
    if (m_bSaveSettings) {
        int l = frame.nLeft, t = frame.nTop, r = frame.nRight, b = frame.nBottom;
        std::string old;
        // Maximized or minimized, the frame's rectangle is not the one to restore, so the previous
        // Window's four numbers are kept when all four parse.
        if ((frame.bMaximized || frame.bMinimized) && ini.GetString(SECTION_SETTINGS, "Window", old)) {
            // Keep the restored rectangle of the last normal placement.
            int v[4];
            if (ScanInts(old, v, 4) == 4) l = v[0], t = v[1], r = v[2], b = v[3];
        }
        char buf[96];
        // Left, top, right, bottom and the maximized switch, as in "10,20,800,600,1".
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%d,%d", l, t, r, b, frame.bMaximized ? 1 : 0);
        ini.SetString(SECTION_SETTINGS, "Window", buf);
        ini.SetInt(SECTION_SETTINGS, "SaveWindows", m_bSaveWindows ? 1 : 0, 2);
        ini.SetInt(SECTION_SETTINGS, "Flags", m_lFlags, 2);
        ini.SetInt(SECTION_SETTINGS, "Arrange", static_cast<unsigned long>(m_nArrange), 10);
        ini.SetInt(SECTION_SETTINGS, "TabSize", static_cast<unsigned long>(m_nTabSize), 10);
        ini.SetInt(SECTION_SETTINGS, "ShiftWidth", static_cast<unsigned long>(m_nShiftWidth), 10);
    }
    // Recent files go into the store's Session section before the project split, so with a project
    // open they are saved to the project's file.
    WriteRecentList(SECTION_SESSION, "File ", m_mruFiles);

    bool bProject = !m_strProjectDir.empty();
    if (bProject) {
        ini.RemoveKey(SECTION_PROJECT, "Project");
        ini.DeleteKeyFromFile(SECTION_PROJECT, "Project", m_strProjectIni);
        ini.SetString(SECTION_PROJECT, "DebugBuild", m_bDebugBuild ? "1" : "0");
        ini.SetString(SECTION_PROJECT, "Environment",
                      m_envNames[static_cast<std::size_t>(m_nEnvironment - SECTION_FIRST_ENVIRONMENT)]);
        ini.DeleteSectionFromFile(SECTION_SESSION, m_strProjectIni);
        WriteTools();
        ini.Save(m_strProjectIni);
        // After the project's save the store is emptied, so only the project's path and the
        // recent-project list go to the global file.
        ini.RemoveAll();
        ini.SetString(SECTION_PROJECT, "Project", m_strProjectDir);
    } else {
        ini.RemoveKey(SECTION_PROJECT, "Project");
        ini.DeleteKeyFromFile(SECTION_PROJECT, "Project", m_strIniPath);
        // Without a project the tools are the global file's: changes made meanwhile are kept there.
        WriteTools();
    }
    WriteRecentList(SECTION_PROJECT, "Project ", m_mruProjects);
    // With a project the Session section is dropped from the store; without one, the global file's
    // old Session section is deleted before the store is saved.
    if (bProject)
        ini.RemoveSection(SECTION_SESSION);
    else
        ini.DeleteSectionFromFile(SECTION_SESSION, m_strIniPath);
    ini.Save(m_strIniPath);
    // Once deleted, the project and environment accessors below do nothing and GetEnvSetting
    // returns defaults until LoadSettings runs again.
    m_pIniFile.reset();
}

void CQxSettings::AddToRecentList(std::array<std::string, MRU_SIZE>& list, const std::string& strPath) {
    // A path already listed trades places with the head; a new one pushes the others down.
    auto it = std::find(list.begin(), list.end(), strPath);
    if (it != list.end()) {
        std::iter_swap(list.begin(), it);
        return;
    }
    std::rotate(list.begin(), list.end() - 1, list.end());
    list.front() = strPath;
}

std::string CQxSettings::GetProjectKey(unsigned nKeyId) {
    std::string value;
    // Key names come from the string table; empty when there is no store or no such key.
    if (m_pIniFile) m_pIniFile->GetString(SECTION_PROJECT, m_sys.ResString(nKeyId), value);
    return value;
}

void CQxSettings::SetProjectKey(unsigned nKeyId, const std::string& strValue) {
    if (m_pIniFile) m_pIniFile->SetString(SECTION_PROJECT, m_sys.ResString(nKeyId), strValue);
}

void CQxSettings::DeleteProjectKey(unsigned nKeyId, const std::string& strPath) {
    if (!m_pIniFile) return;
    std::string key = m_sys.ResString(nKeyId);
    m_pIniFile->RemoveKey(SECTION_PROJECT, key);
    m_pIniFile->DeleteKeyFromFile(SECTION_PROJECT, key, strPath);
}

std::string CQxSettings::GetEnvSetting(unsigned nKeyId) const {
    std::string value;
    // Present, even empty, the entry wins; absent, the environment's built-in default.
    if (m_pIniFile && m_pIniFile->GetString(m_nEnvironment, m_sys.ResString(nKeyId), value)) return value;
    // With the host's environment, an absent Include asks m_hostIncludePath, if set, each time
    // instead of the table default.
    if (m_nEnvironment == SECTION_HOST_ENVIRONMENT && nKeyId == IDS_ENV_INCLUDE && m_hostIncludePath)
        return m_hostIncludePath();
    // Otherwise the built-in default from the string table for this environment's section index.
    return EnvDefault([this](unsigned nId) { return m_sys.ResString(nId); }, nKeyId, m_nEnvironment);
}

void CQxSettings::SetEnvSetting(unsigned nKeyId, const std::string& strValue) {
    SetEnvSetting(m_sys.ResString(nKeyId), strValue);
}

void CQxSettings::SetEnvSetting(const std::string& strKey, const std::string& strValue) {
    if (m_pIniFile) m_pIniFile->SetString(m_nEnvironment, strKey, strValue);
}
