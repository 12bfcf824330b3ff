// The Project and Tools commands: selecting and configuring projects, the batch task and its end,
// Debug and Test, the Run dialog, the user tools, and comparing files and extracting strings.
#pragma once

#include "core/settings.h"
#include "project/macros.h"
#include "project/projcmds.h"
#include "project/taskwin.h"
#include "ui/winhost.h"

#include <functional>
#include <memory>
#include <string>

class CProjectCommands {
public:
    // changeProject closes the project's windows and switches to another directory ("" for none);
    // it is handed a path that exists.
    CProjectCommands(CWinHost& host, CQxSettings& settings, std::function<void(const std::string&)> changeProject)
        : m_host(host), m_settings(settings), m_changeProject(std::move(changeProject)) {}
    CProjectCommands(const CProjectCommands&) = delete;
    CProjectCommands& operator=(const CProjectCommands&) = delete;

    // With the frame's window, which the task notifies with UM_TASKDONE.
    void Create(HWND hFrame);
    // No task outlives the frame it reports to, nor its files.
    void Shutdown();
    bool OnCmdMsg(UINT nID, CCmdUI* pUI);
    // UM_TASKDONE: wParam the task, lParam its exit code.
    void OnTaskDone(WPARAM wParam, LPARAM lParam);

    CProjectTask& Task() { return *m_pTask; }
    CWinTaskSystem& TaskSystem() { return *m_pTaskSystem; }
    CToolSpec& RunSpec() { return m_runTool; }

private:
    CMacroValues MacroValues();
    bool SaveAllModified();
    void ViewResults();
    void OnProjectSelect(UINT);
    void OnProjectConfigure(UINT);
    void OnProjectTask(UINT nID);
    void OnProjectRun(UINT nID);
    void OnViewResults(UINT);
    void OnUpdateProjectSelect(CCmdUI* pUI);
    void OnUpdateProjectCommand(CCmdUI* pUI);
    void OnUpdateViewResults(CCmdUI* pUI);
    void OnToolsRun(UINT);
    void OnUserTool(UINT nID);
    void OnCompareFiles(UINT);
    void OnCompareSaved(UINT);
    void OnUpdateCompareSaved(CCmdUI* pUI);
    void OnExtractStrings(UINT);

    CWinHost& m_host;
    CQxSettings& m_settings;
    std::function<void(const std::string&)> m_changeProject;
    std::unique_ptr<CWinTaskSystem> m_pTaskSystem; // made with the frame's window, which it notifies
    std::unique_ptr<CProjectTask> m_pTask;
    std::string m_strLastTarget; // last text of the Build Target dialog, for this run
    CToolSpec m_runTool;         // the Run dialog's program, for this run
};
