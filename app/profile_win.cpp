// Private profile files and file system probes for the settings store.
#include "app/profile_win.h"
#include "framework/ansi.h"
#include "framework/handles.h"
#include "framework/winapp.h"

#include <windows.h>
#include <shlobj.h>

namespace {

// GetPrivateProfileStringA cannot say how long a value is: grow until the copy is not cut.
std::string ReadProfile(const char* pszSection, const char* pszKey, const std::string& strPath) {
    std::string buf(1024, '\0');
    for (;;) {
        DWORD n = ::GetPrivateProfileStringA(pszSection, pszKey, "", buf.data(), static_cast<DWORD>(buf.size()),
                                             strPath.c_str());
        // A cut copy returns size-1 (one value) or size-2 (a list of names).
        if (n + 2 < buf.size() || buf.size() >= (1u << 26)) {
            buf.resize(n);
            return buf;
        }
        buf.resize(buf.size() * 4);
    }
}

} // namespace

std::vector<std::string> CWinProfileFiles::ReadKeyNames(const std::string& strSection, const std::string& strPath) {
    std::string list = ReadProfile(strSection.c_str(), nullptr, strPath);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < list.size();) {
        std::size_t end = list.find('\0', i);
        if (end == std::string::npos) end = list.size();
        if (end > i) names.push_back(list.substr(i, end - i));
        i = end + 1;
    }
    return names;
}

std::string CWinProfileFiles::ReadValue(const std::string& strSection, const std::string& strKey,
                                        const std::string& strPath) {
    return ReadProfile(strSection.c_str(), strKey.c_str(), strPath);
}

void CWinProfileFiles::WriteValue(const std::string& strSection, const std::string& strKey,
                                  const std::string& strValue, const std::string& strPath) {
    ::WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), strValue.c_str(), strPath.c_str());
}

void CWinProfileFiles::DeleteKey(const std::string& strSection, const std::string& strKey,
                                 const std::string& strPath) {
    ::WritePrivateProfileStringA(strSection.c_str(), strKey.c_str(), nullptr, strPath.c_str());
}

void CWinProfileFiles::DeleteSection(const std::string& strSection, const std::string& strPath) {
    ::WritePrivateProfileStringA(strSection.c_str(), nullptr, nullptr, strPath.c_str());
}

void CWinProfileFiles::Flush(const std::string& strPath) {
    ::WritePrivateProfileStringA(nullptr, nullptr, nullptr, strPath.c_str());
}

std::string CWinSettingsSystem::ResString(unsigned nId) { return LoadResString(nId); }

// The one lower-casing of paths: the code page's table, as the portable code has it (the system
// headers take the name AnsiLower for a macro).
std::string CWinSettingsSystem::LowerCase(const std::string& str) {
    std::string r = str;
    for (char& c : r)
        c = AnsiToLower(c);
    return r;
}

std::string CWinSettingsSystem::FullPath(const std::string& strPath) {
    char buf[MAX_PATH];
    DWORD n = ::GetFullPathNameA(strPath.c_str(), MAX_PATH, buf, nullptr);
    if (n == 0 || n >= MAX_PATH) return {};
    return std::string(buf, n);
}

CSettingsSystem::PathKind CWinSettingsSystem::Probe(const std::string& strFullPath, bool* pbPlain) {
    if (pbPlain) *pbPlain = false;
    DWORD attr = ::GetFileAttributesA(strFullPath.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return PathKind::none;
    if (attr & FILE_ATTRIBUTE_DIRECTORY) return PathKind::directory;
    // Only the DOS attribute bits count; FILE_ATTRIBUTE_NORMAL and newer bits would trip the test.
    if (pbPlain) *pbPlain = (attr & 0x37 & ~FILE_ATTRIBUTE_ARCHIVE) == 0;
    return PathKind::file;
}

CSettingsSystem::DriveKind CWinSettingsSystem::DriveType(char cDrive) {
    char root[] = {cDrive, ':', '\\', '\0'};
    switch (::GetDriveTypeA(root)) {
    case DRIVE_NO_ROOT_DIR: return DriveKind::noRoot;
    case DRIVE_REMOVABLE: return DriveKind::removable;
    case DRIVE_FIXED: return DriveKind::fixed;
    case DRIVE_REMOTE: return DriveKind::remote;
    case DRIVE_CDROM: return DriveKind::cdrom;
    case DRIVE_RAMDISK: return DriveKind::ramdisk;
    default: return DriveKind::unknown;
    }
}

std::string CWinSettingsSystem::CurrentDirectory() {
    char buf[MAX_PATH];
    DWORD n = ::GetCurrentDirectoryA(MAX_PATH, buf);
    return n && n < MAX_PATH ? std::string(buf, n) : std::string();
}

std::string CWinSettingsSystem::WindowsDirectory() {
    char buf[MAX_PATH];
    UINT n = ::GetWindowsDirectoryA(buf, MAX_PATH);
    return n && n < MAX_PATH ? std::string(buf, n) : std::string("c:\\windows");
}

bool CWinSettingsSystem::ChangeDirectory(const std::string& strDir) {
    return ::SetCurrentDirectoryA(strDir.c_str()) != 0;
}

bool CWinSettingsSystem::CanWrite(const std::string& strIniPath) {
    // Open for writing without changing anything; a file made only for the test is removed again.
    DWORD attr = ::GetFileAttributesA(strIniPath.c_str());
    bool bExisted = attr != INVALID_FILE_ATTRIBUTES;
    CFileHandle h(::CreateFileA(strIniPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    h.Reset();
    if (!bExisted) ::DeleteFileA(strIniPath.c_str());
    return true;
}

std::string CWinSettingsSystem::UserIniPath() {
    char buf[MAX_PATH];
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buf))) return {};
    std::string dir = std::string(buf) + "\\Orbeld";
    ::CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\orbeld.ini";
}
