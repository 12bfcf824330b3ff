// Manage Files: the modeless dialog, its two confirmation dialogs and the system's file operations.
#pragma once

#include "edit/winhost.h"
#include "framework/dialog.h"
#include "framework/modeless.h"
#include "search/filemanage.h"

// The file operations of Manage Files on the real file system.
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
    CFileSystem& m_fs;
};

class CManageFilesDialog : public CDialog {
public:
    // Opens the dialog: the new dialog, shown, or null.
    static CManageFilesDialog* Open(CWinHost& host);
    CModelessLink& Link() { return m_link; }

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;
    void OnCancel() override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; }

private:
    explicit CManageFilesDialog(CWinHost& host);
    void RunAction(UINT nButton);
    void Browse();

    CWinHost& m_host;
    CWinManageOps m_ops;
    CModelessLink m_link;
};
