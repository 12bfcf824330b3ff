// The system behind the settings store and the file-system seam: private profile files, paths,
// directories and whole-file reads.
#pragma once

#include "core/settings.h"

// Maps each call onto the Win32 private profile functions; it holds no state, and every call names
// the file by strPath.
class CWinProfileFiles : public CProfileFiles {
public:
    // Empty when the section or the file is missing.
    std::vector<std::string> ReadKeyNames(const std::string& strSection, const std::string& strPath) override;
    std::string ReadValue(const std::string& strSection, const std::string& strKey,
                          const std::string& strPath) override;
    void WriteValue(const std::string& strSection, const std::string& strKey, const std::string& strValue,
                    const std::string& strPath) override;
    void DeleteKey(const std::string& strSection, const std::string& strKey, const std::string& strPath) override;
    void DeleteSection(const std::string& strSection, const std::string& strPath) override;
    void Flush(const std::string& strPath) override;
};

// Answers each query with a direct ANSI Win32 call; it has no fields, so nothing is kept between
// calls.
class CWinSettingsSystem : public CSettingsSystem {
public:
    std::string ResString(unsigned nId) override;
    std::string LowerCase(const std::string& str) override;
    std::string FullPath(const std::string& strPath) override;
    // pbPlain may be null; it is set true only for a file that has no DOS attribute bits other
    // than archive.
    PathKind Probe(const std::string& strFullPath, bool* pbPlain) override;
    DriveKind DriveType(char cDrive) override;
    std::string CurrentDirectory() override;
    std::string WindowsDirectory() override;
    bool ChangeDirectory(const std::string& strDir) override;
    bool CanWrite(const std::string& strIniPath) override;
    std::string UserIniPath() override;
    bool IsKnownDrive(char cDrive) override;
    bool IsExistingDirectory(const std::string& strPath) override;
    // strDir must end in a separator; the . and .. entries are left out.
    std::vector<CDirEntry> ListDirectory(const std::string& strDir) override;
    // A file larger than nMax comes back as nMax + 1 NULs without being read; open and read
    // failures throw CFileException.
    void ReadFile(const std::string& strPath, std::size_t nMax, std::string& data) override;
    void CreateNewFile(const std::string& strPath) override;
    std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) override;
};
