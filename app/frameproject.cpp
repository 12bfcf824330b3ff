// The frame's project and tool commands: selecting and configuring projects, the batch task and
// its end, Debug and Test, the Run dialog and the user tools.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "edit/qxchild.h"
#include "project/projdlgs.h"
#include "resources/resource.h"

CMacroValues CQxFrame::MacroValues() {
    CMacroValues v;
    CQxChild* pChild = ChildFromHandle(GetActiveChildHandle());
    if (pChild && (pChild->m_nFlags & CHILD_FILE_WINDOW)) {
        v.m_bFileWindow = true;
        v.m_strFile = pChild->GetTitle();
        CCaretPos pos{0, 0};
        SendPrivateMessage(pChild->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
        v.m_lLine = pos.m_lLine;
        v.m_lColumn = pos.m_nColumn;
    }
    v.m_strTarget = m_settings.GetProjectKey(IDS_KEY_TARGET);
    v.m_strProjectDir = m_settings.m_strProjectDir;
    v.m_strCurrentDir = CurrentDirectory();
    return v;
}

bool CQxFrame::SaveAllModified() {
    for (HWND h : DocumentWindows())
        if (CQxChild* pChild = ChildFromHandle(h);
            pChild && !pChild->SaveModified(IDS_SAVE_BEFORE_CONTINUING))
            return false;
    return true;
}

// ---- selecting and configuring a project ----

void CQxFrame::OnUpdateProjectSelect(CCmdUI* pUI) {
    pUI->Enable(!m_pTask->Running());
}

void CQxFrame::OnUpdateProjectCommand(CCmdUI* pUI) {
    pUI->Enable(!m_settings.m_strProjectDir.empty() && !m_pTask->Running());
}

void CQxFrame::OnUpdateViewResults(CCmdUI* pUI) {
    pUI->Enable(!m_pTask->Running() && m_pTask->HasOutput());
}

void CQxFrame::OnProjectSelect(UINT) {
    CSelectProjectDialog dlg(*this, m_settings);
    if (dlg.DoModal() != IDOK) return;
    std::string path = dlg.m_strPath;
    if (!path.empty()) {
        FullPath(path, path);
        // A trailing backslash is dropped except at a drive root: "C:\" has size 3 and is kept,
        // while "C:\work\" becomes "C:\work".
        if (path.size() > 3 && path.back() == '\\') path.pop_back();
        // A directory is taken as it is; a missing path is offered for creation; any other kind of
        // path, or a directory that could not be created, is reported and the current project
        // stays selected.
        switch (Files().Probe(path)) {
        case CFileSystem::PathKind::directory:
            break;
        case CFileSystem::PathKind::none:
            if (Ask(MB_OKCANCEL | MB_ICONQUESTION, IDS_CREATE_NEW, path.c_str()) != IDOK) return;
            if (::CreateDirectoryA(path.c_str(), nullptr)) break;
            [[fallthrough]];
        default:
            ReportFileError(path, CFileException::badPath, MB_ICONHAND);
            return;
        }
    }
    // The children are asked before anything is written or recorded, so a refusal here leaves the
    // old project, its settings and its windows as they were.
    if (!QueryCloseChildren()) return;
    // The session is recorded while the old project's windows still exist and its settings store
    // is still the current one.
    if (m_settings.m_bSaveWindows && !m_settings.m_bNoSession) RecordSession(*this);
    if (!path.empty()) CQxSettings::AddToRecentList(m_settings.m_mruProjects, path);
    // Written into the old project's file; -s writes nothing, but the store is read anew all the same.
    if (m_settings.m_bNoSession)
        m_settings.m_pIniFile.reset();
    else
        m_settings.SaveSettings(Placement());
    // These windows are destroyed without further questions, because QueryCloseChildren has
    // already let every one of them go.
    for (HWND h : DocumentWindows())
        ::SendMessageA(m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(h), 0);
    m_settings.m_strProjectDir = path;
    // Posted, so OnProjectChanged runs from the message queue after this handler has returned,
    // with m_strProjectDir already holding the new path (empty for no project).
    PostMessage(UM_PROJECTCHANGED);
}

void CQxFrame::OnProjectChanged() {
    // The hidden bars under the old settings, taken before LoadSettings replaces m_lFlags, so the
    // bars can be compared afterwards.
    const unsigned long lHidden = m_settings.m_lFlags & (FLAG_HIDE_STATUS_BAR | FLAG_HIDE_TOOL_BAR);
    bool bProject = !m_settings.m_strProjectDir.empty();
    // Without a project the current directory moves to the folder of the settings file, and only
    // when DirectoryOf finds one.
    if (!bProject) {
        std::string dir;
        if (DirectoryOf(m_settings.m_strIniPath, dir)) m_files.ChangeDirectory(dir);
    }
    m_settings.LoadSettings(bProject);
    ApplyKeyBindings(true); // the new settings may bind other keys; menus start from their own texts
    // An open project clears FLAG_NO_PROJECT, whatever the loaded settings held.
    if (!m_settings.m_strProjectDir.empty()) m_settings.m_lFlags &= ~FLAG_NO_PROJECT;
    const unsigned long lNowHidden = m_settings.m_lFlags & FLAG_HIDE_STATUS_BAR;
    // The status bar is destroyed or created only when its hidden bit differs: old hidden and new
    // shown gives CreateStatusBar and a new layout of the client area.
    if ((lHidden & FLAG_HIDE_STATUS_BAR) != lNowHidden) {
        if (lNowHidden)
            m_statusBar.Destroy();
        else
            CreateStatusBar();
        LayoutClient();
    }
    // The tool bar is compared with whether it exists rather than with the old flags, so a bar
    // that failed to be created is tried again.
    if (!(m_settings.m_lFlags & FLAG_HIDE_TOOL_BAR) != m_toolBar.Exists()) {
        if (m_toolBar.Exists()) m_toolBar.Destroy();
        else CreateToolBar();
        LayoutClient();
    }
    ShowProjectButtons(!(m_settings.m_lFlags & FLAG_NO_PROJECT));
    m_nCurrentMenu = -1; // the menus are set again: the Project popup follows the new flags
    SetMenuBar(MENU_NOCHILD);
    CreateScreenFont();
    // With m_bNoSession no windows are reopened, just as OnProjectSelect recorded none.
    if (!m_settings.m_bNoSession) RestoreSession(*this);
}

void CQxFrame::OnProjectConfigure(UINT) {
    CConfigureProjectDialog dlg(*this, m_settings);
    dlg.DoModal();
}

// ---- the batch task ----

void CQxFrame::OnProjectTask(UINT nID) {
    // A task is refused with an alert while one is running, with no project selected, or for
    // Compile when the active window is not a file window.
    CQxChild* pChild = ChildFromHandle(GetActiveChildHandle());
    bool bFileWindow = pChild && (pChild->m_nFlags & CHILD_FILE_WINDOW);
    if (m_pTask->Running() || m_settings.m_strProjectDir.empty() ||
        (nID == ID_PROJECT_COMPILE && !bFileWindow)) {
        Alert(MB_ICONEXCLAMATION);
        return;
    }
    // bHost: the project's environment is SECTION_HOST_ENVIRONMENT, which also makes the task use
    // the host's shell below.
    const bool bHost = m_settings.m_nEnvironment == SECTION_HOST_ENVIRONMENT;
    if (bHost && nID == ID_PROJECT_LINK) {
        Alert(MB_ICONEXCLAMATION); // the host's chain links through its make file
        return;
    }
    // Every task but Link first saves the modified windows; a window that is not saved cancels the
    // task before anything starts.
    if (nID != ID_PROJECT_LINK && !SaveAllModified()) return;
    m_pTask->UseHostShell(bHost);
    // env reads m_settings each time the task asks for an environment setting by its id.
    auto env = [this](unsigned nId) { return m_settings.GetEnvSetting(nId); };
    const bool bDebug = m_settings.m_bDebugBuild;
    const std::string& dir = m_settings.m_strProjectDir;
    switch (nID) {
    case ID_PROJECT_COMPILE:
        m_pTask->Compile(env, bDebug, pChild->GetTitle(), dir);
        break;
    case ID_PROJECT_LINK:
        m_pTask->Link(env, bDebug, m_settings.GetProjectKey(IDS_KEY_TARGET), dir);
        break;
    case ID_PROJECT_BUILD:
        // A null target builds the default; Build Target passes the name chosen, kept in
        // m_strLastTarget and handed back to the dialog next time.
        m_pTask->Build(env, bDebug, nullptr, dir);
        break;
    case ID_PROJECT_BUILD_TARGET: {
        CBuildTargetDialog dlg(*this, m_strLastTarget);
        if (dlg.DoModal() != IDOK) return;
        m_strLastTarget = dlg.m_strTarget;
        m_pTask->Build(env, bDebug, &m_strLastTarget, dir);
        break;
    }
    default:
        break;
    }
}

// wParam and the exit code both go to OnTaskExit, whose verdict alone chooses what the frame does;
// ignored does nothing.
void CQxFrame::OnTaskDone(WPARAM wParam, LPARAM lParam) {
    // The exit code travels whole: any value but 0 is a failure.
    auto nExit = static_cast<unsigned long>(static_cast<DWORD>(lParam));
    switch (m_pTask->OnTaskExit(static_cast<unsigned long>(wParam), nExit)) {
    case CProjectTask::End::failed:
        // The output is opened before the alert, so the errors are on screen when the failure is
        // reported.
        ViewResults();
        Alert(MB_ICONHAND);
        StatusMessage(IDS_TASK_ERRORS, 5);
        break;
    case CProjectTask::End::succeeded:
        Alert(MB_OK);
        // Focus goes back to the active document window when there is one.
        if (HWND hChild = GetActiveChildHandle()) ::SetFocus(hChild);
        StatusMessage(IDS_TASK_SUCCESS, 5);
        break;
    case CProjectTask::End::ignored:
        break;
    }
}

// Nothing happens when TakeOutput gives no output file.
void CQxFrame::ViewResults() {
    std::string file, dir;
    if (!m_pTask->TakeOutput(file, dir)) return;
    // Relative names in the output are the project's.
    if (!dir.empty()) m_files.ChangeDirectory(dir);
    CHostWait wait(*this);
    OpenErrorLog(*this, file);
}

void CQxFrame::OnViewResults(UINT) {
    ViewResults();
}

// Debug starts the debugger from the environment settings with the target as its argument; any
// other id starts the target itself with the project's test arguments; both start in the project
// directory.
void CQxFrame::OnProjectRun(UINT nID) {
    CToolSpec tool;
    std::string target = m_settings.GetProjectKey(IDS_KEY_TARGET);
    if (nID == ID_PROJECT_DEBUG) {
        tool.m_strCommand = m_settings.GetEnvSetting(IDS_ENV_DEBUGGER);
        tool.m_strArguments = target;
    } else {
        tool.m_strCommand = target;
        tool.m_strArguments = m_settings.GetProjectKey(IDS_KEY_TEST_ARGS);
    }
    tool.m_strInitDir = m_settings.m_strProjectDir;
    RunTool(*this, tool, MacroValues());
}

// ---- Run and the user tools ----

void CQxFrame::OnToolsRun(UINT) {
    // The dialog comes back until it is cancelled or RunTool succeeds; m_runTool keeps what was
    // typed, so a failed run reopens with it.
    for (;;) {
        CRunDialog dlg(*this, m_runTool);
        if (dlg.DoModal() != IDOK || RunTool(*this, m_runTool, MacroValues())) return;
    }
}

void CQxFrame::OnUserTool(UINT nID) {
    int i = static_cast<int>(nID - ID_TOOLS_USER_FIRST);
    if (i >= m_settings.m_tools.Count()) return; // a key bound to a position that holds no tool
    // A copy, so arguments typed at the prompt serve this run only and the stored tool keeps its
    // own.
    CToolSpec tool = m_settings.m_tools.Tool(i);
    if (tool.m_nFlags & CToolSpec::TOOL_PROMPT) {
        CToolArgumentsDialog dlg(*this, tool.m_strCommand, tool.m_strArguments);
        if (dlg.DoModal() != IDOK) return;
        tool.m_strArguments = dlg.m_strArguments;
    }
    RunTool(*this, tool, MacroValues());
}
