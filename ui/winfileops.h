// The file operations of a safe copy and of Manage Files on the real file system.
#pragma once

#include "core/filecopy.h"

// The CManageFileOps interface on the Win32 API; every operation throws CFileException on failure
// except GetStatus and SameFile, which answer false.
class CWinManageOps : public CManageFileOps {
public:
    explicit CWinManageOps(CFileSystem& fs) : m_fs(fs) {}
    bool GetStatus(const std::string& strName, CManageStatus& status) override;
    bool SameFile(const std::string& strA, const std::string& strB) override;
    std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) override;
    std::unique_ptr<CByteSink> CreateTemp(const std::string& strDir, std::string& strPath) override;
    void SetTimesAndAttributes(const std::string& strPath, const CManageStatus& status) override;
    void Remove(const std::string& strPath) override;
    void Rename(const std::string& strFrom, const std::string& strTo, bool bReplace) override;
    void Touch(const std::string& strPath) override;

private:
    // Makes names whole for GetStatus; held by reference, so it must outlive this object.
    CFileSystem& m_fs;
};
