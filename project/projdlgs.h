// The dialogs of projects and tools, the tool runner and the error log of project commands.
#pragma once

#include "core/profile.h"
#include "core/settings.h"
#include "core/tools.h"
#include "framework/dialog.h"
#include "project/macros.h"
#include "ui/dlghelp.h"
#include "ui/winhost.h"

#include <string>

// Starts a tool: its arguments and directory expanded, its program started as the system would open
// it; the failure said naming the program. True on success.
bool RunTool(CWinHost& host, const CToolSpec& tool, const CMacroValues& values);

// Shows a project command's output in a read-only window titled "Project Command Error Log".
void OpenErrorLog(CWinHost& host, const std::string& strPath);

// Build Target (360): the target to build.
class CBuildTargetDialog : public CDialog {
public:
    CBuildTargetDialog(CWinHost& host, std::string strTarget);
    std::string m_strTarget;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    CWinHost& m_host;
};

// Tool Arguments (492): the arguments of a tool that asks for them.
class CToolArgumentsDialog : public CDialog {
public:
    CToolArgumentsDialog(CWinHost& host, std::string strCaption, std::string strArguments);
    std::string m_strArguments;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    CWinHost& m_host;
    std::string m_strCaption;
};

// Run (350): a program and its arguments in one line.
class CRunDialog : public CDialog {
public:
    CRunDialog(CWinHost& host, CToolSpec& tool);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    CWinHost& m_host;
    CToolSpec& m_tool;
};

// Select Project Directory (440): the new project's path, empty for Exit Project.
class CSelectProjectDialog : public CDialog {
public:
    CSelectProjectDialog(CWinHost& host, const CQxSettings& settings);
    std::string m_strPath;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    void Enable(CSelectButtons buttons);
    CWinHost& m_host;
    const CQxSettings& m_settings;
    int m_nCurrent = -1; // the open project's entry
};

// Configure Project (450): target, test arguments, debug builds and the environment's profile.
class CConfigureProjectDialog : public CDialog {
public:
    CConfigureProjectDialog(CWinHost& host, CQxSettings& settings);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    void FillProfile();
    void ShowSelectedLine();
    void EnableSet(bool bDefault);
    CWinHost& m_host;
    CQxSettings& m_settings;
    bool m_bFilling = false; // the boxes are being filled: their change notices are not the user's
};

// Tools (490): edits a working copy of the tool list; the caller copies it back after IDOK.
class CToolsDialog : public CDialog, private CListItems {
public:
    CToolsDialog(CWinHost& host, const CToolList& tools, HWND hParent = nullptr);
    CToolList m_tools;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    void ReadCurrent(CToolSpec& tool);
    bool Validate(const CToolSpec& tool);
    // The list of tools; a tool that is not valid is refused with its message.
    int ItemCount() const override;
    std::string ItemText(int i) const override;
    bool StoreCurrent() override;
    void ShowItem(int i) override;
    void EraseItem(int i) override;
    void MoveItem(int i, int j) override;
    void EnableControls();
    void OnNew();
    CWinHost& m_host;
};
