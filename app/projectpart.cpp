// The Project and Tools commands: selecting and configuring projects, the batch task and its end,
// Debug and Test, the Run dialog, the user tools, and comparing files and extracting strings.
#include "app/projectpart.h"
#include "core/messages.h"
#include "edit/fileedit.h"
#include "framework/exceptions.h"
#include "project/projdlgs.h"
#include "resources/resource.h"
#include "search/comparedlg.h"
#include "search/extractdlg.h"
#include "ui/qxchild.h"

void CProjectCommands::Create(HWND hFrame) {
    // The task needs the task system, so it is built second; the update handlers use m_pTask, so
    // this must run before any command is routed here.
    m_pTaskSystem = std::make_unique<CWinTaskSystem>(hFrame);
    m_pTask = std::make_unique<CProjectTask>(m_host, *m_pTaskSystem);
}

void CProjectCommands::Shutdown() {
    // Does nothing when Create never ran.
    if (m_pTask) m_pTask->Shutdown();
}

bool CProjectCommands::OnCmdMsg(UINT nID, CCmdUI* pUI) {
    using P = CProjectCommands;
    // Each row gives a first and a last id, the handler and an optional update handler; one
    // handler serves a span such as Compile through Build Target and tells the commands apart by
    // nID.
    static const CCommandEntry<P> commands[] = {
        {ID_PROJECT_SELECT, ID_PROJECT_SELECT, &P::OnProjectSelect, &P::OnUpdateProjectSelect},
        {ID_PROJECT_CONFIGURE, ID_PROJECT_CONFIGURE, &P::OnProjectConfigure, &P::OnUpdateProjectCommand},
        {ID_PROJECT_COMPILE, ID_PROJECT_BUILD_TARGET, &P::OnProjectTask, &P::OnUpdateProjectCommand,
         true}, // a key still reaches them while a task runs: they alert
        {ID_PROJECT_DEBUG, ID_PROJECT_TEST, &P::OnProjectRun, &P::OnUpdateProjectCommand},
        {ID_PROJECT_VIEW_RESULTS, ID_PROJECT_VIEW_RESULTS, &P::OnViewResults, &P::OnUpdateViewResults},
        {ID_TOOLS_RUN, ID_TOOLS_RUN, &P::OnToolsRun, nullptr},
        {ID_TOOLS_USER_FIRST, ID_TOOLS_USER_LAST, &P::OnUserTool, nullptr},
        {ID_TOOLS_COMPARE, ID_TOOLS_COMPARE, &P::OnCompareFiles, nullptr},
        {ID_TOOLS_COMPARE_SAVED, ID_TOOLS_COMPARE_SAVED, &P::OnCompareSaved, &P::OnUpdateCompareSaved},
        {ID_TOOLS_EXTRACT, ID_TOOLS_EXTRACT, &P::OnExtractStrings, nullptr},
    };
    return DispatchCommand(this, commands, nID, pUI);
}

CMacroValues CProjectCommands::MacroValues() {
    CMacroValues v;
    // Only a file window fills in the file, line and column; otherwise they keep the defaults of
    // CMacroValues.
    CQxChild* pChild = ChildFromHandle(m_host.Frame().GetActiveChildHandle());
    if (pChild && (pChild->m_nFlags & CHILD_FILE_WINDOW)) {
        v.m_bFileWindow = true;
        v.m_strFile = pChild->GetTitle();
        // Starts at 0,0, so a child that does not answer the message leaves the line and column at
        // zero.
        CCaretPos pos{0, 0};
        SendPrivateMessage(pChild->m_hWnd, UM_GETCARETPOS, 0, reinterpret_cast<LPARAM>(&pos));
        v.m_lLine = pos.m_lLine;
        v.m_lColumn = pos.m_nColumn;
    }
    v.m_strTarget = m_settings.GetProjectKey(IDS_KEY_TARGET);
    v.m_strProjectDir = m_settings.m_strProjectDir;
    v.m_strCurrentDir = m_host.CurrentDirectory();
    return v;
}

bool CProjectCommands::SaveAllModified() {
    // Stops at the first window whose save is refused, so later windows are not asked; earlier
    // ones stay saved.
    for (HWND h : m_host.Frame().DocumentWindows())
        if (CQxChild* pChild = ChildFromHandle(h);
            pChild && !pChild->SaveModified(IDS_SAVE_BEFORE_CONTINUING))
            return false;
    return true;
}

// ---- selecting and configuring a project ----

void CProjectCommands::OnUpdateProjectSelect(CCmdUI* pUI) {
    pUI->Enable(!m_pTask->Running());
}

void CProjectCommands::OnUpdateProjectCommand(CCmdUI* pUI) {
    // Needs a project directory and no running task.
    pUI->Enable(!m_settings.m_strProjectDir.empty() && !m_pTask->Running());
}

void CProjectCommands::OnUpdateViewResults(CCmdUI* pUI) {
    pUI->Enable(!m_pTask->Running() && m_pTask->HasOutput());
}

void CProjectCommands::OnProjectSelect(UINT) {
    CSelectProjectDialog dlg(m_host, m_settings);
    if (dlg.DoModal() != IDOK) return;
    std::string path = dlg.m_strPath;
    // An empty path skips the checks and goes to m_changeProject as it is.
    if (!path.empty()) {
        m_host.FullPath(path, path);
        if (path.size() > 3 && path.back() == '\\') path.pop_back();
        switch (m_host.Files().Probe(path)) {
        case CFileSystem::PathKind::directory:
            break;
        case CFileSystem::PathKind::none:
            if (m_host.Ask(MB_OKCANCEL | MB_ICONQUESTION, IDS_CREATE_NEW, path.c_str()) != IDOK) return;
            // A directory that cannot be made falls through to the bad-path report, as does a path
            // that names a file.
            if (::CreateDirectoryA(path.c_str(), nullptr)) break;
            [[fallthrough]];
        default:
            m_host.ReportFileError(path, CFileException::badPath, MB_ICONHAND);
            return;
        }
    }
    m_changeProject(path);
}

void CProjectCommands::OnProjectConfigure(UINT) {
    CConfigureProjectDialog dlg(m_host, m_settings);
    dlg.DoModal();
}

// ---- the batch task ----

void CProjectCommands::OnProjectTask(UINT nID) {
    CQxChild* pChild = ChildFromHandle(m_host.Frame().GetActiveChildHandle());
    // Compile needs a file window; the check below also makes pChild non-null wherever the Compile
    // case uses it.
    bool bFileWindow = pChild && (pChild->m_nFlags & CHILD_FILE_WINDOW);
    if (m_pTask->Running() || m_settings.m_strProjectDir.empty() ||
        (nID == ID_PROJECT_COMPILE && !bFileWindow)) {
        m_host.Alert(MB_ICONEXCLAMATION);
        return;
    }
    const bool bHost = m_settings.m_nEnvironment == SECTION_HOST_ENVIRONMENT;
    if (bHost && nID == ID_PROJECT_LINK) {
        m_host.Alert(MB_ICONEXCLAMATION); // the host's chain links through its make file
        return;
    }
    // Every command but Link first saves the modified documents, and stops if one is refused.
    if (nID != ID_PROJECT_LINK && !SaveAllModified()) return;
    m_pTask->UseHostShell(bHost);
    // Each environment setting is read when the task calls for it, not ahead of time.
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
        m_pTask->Build(env, bDebug, nullptr, dir);
        break;
    case ID_PROJECT_BUILD_TARGET: {
        // The dialog starts from the last target given; a new one is kept only when the dialog is
        // confirmed.
        CBuildTargetDialog dlg(m_host, m_strLastTarget);
        if (dlg.DoModal() != IDOK) return;
        m_strLastTarget = dlg.m_strTarget;
        m_pTask->Build(env, bDebug, &m_strLastTarget, dir);
        break;
    }
    default:
        break;
    }
}

void CProjectCommands::OnTaskDone(WPARAM wParam, LPARAM lParam) {
    // The exit code travels whole: any value but 0 is a failure.
    auto nExit = static_cast<unsigned long>(static_cast<DWORD>(lParam));
    switch (m_pTask->OnTaskExit(static_cast<unsigned long>(wParam), nExit)) {
    case CProjectTask::End::failed:
        // On failure the output is opened first, so the alert and the status text come after the
        // log is in view.
        ViewResults();
        m_host.Alert(MB_ICONHAND);
        m_host.StatusMessage(IDS_TASK_ERRORS, 5);
        break;
    case CProjectTask::End::succeeded:
        m_host.Alert(MB_OK);
        // Focus goes back to the active document, if there is one.
        if (HWND hChild = m_host.Frame().GetActiveChildHandle()) ::SetFocus(hChild);
        m_host.StatusMessage(IDS_TASK_SUCCESS, 5);
        break;
    case CProjectTask::End::ignored:
        // An ignored end changes nothing on screen.
        break;
    }
}

void CProjectCommands::ViewResults() {
    std::string file, dir;
    // Nothing happens when the task has no output to hand over.
    if (!m_pTask->TakeOutput(file, dir)) return;
    // Relative names in the output are the project's.
    if (!dir.empty()) m_host.Files().ChangeDirectory(dir);
    CHostWait wait(m_host);
    OpenErrorLog(m_host, file);
}

void CProjectCommands::OnViewResults(UINT) {
    ViewResults();
}

void CProjectCommands::OnProjectRun(UINT nID) {
    CToolSpec tool;
    std::string target = m_settings.GetProjectKey(IDS_KEY_TARGET);
    // Debug starts the environment's debugger with the target as its argument; Test runs the
    // target itself with the project's test arguments; both start in the project directory.
    if (nID == ID_PROJECT_DEBUG) {
        tool.m_strCommand = m_settings.GetEnvSetting(IDS_ENV_DEBUGGER);
        tool.m_strArguments = target;
    } else {
        tool.m_strCommand = target;
        tool.m_strArguments = m_settings.GetProjectKey(IDS_KEY_TEST_ARGS);
    }
    tool.m_strInitDir = m_settings.m_strProjectDir;
    RunTool(m_host, tool, MacroValues());
}

// ---- Run and the user tools ----

void CProjectCommands::OnToolsRun(UINT) {
    for (;;) {
        CRunDialog dlg(m_host, m_runTool);
        // The dialog reopens with the last entries kept in m_runTool for as long as RunTool
        // returns false; Cancel ends the loop.
        if (dlg.DoModal() != IDOK || RunTool(m_host, m_runTool, MacroValues())) return;
    }
}

void CProjectCommands::OnUserTool(UINT nID) {
    // The id's offset picks the tool, so ID_TOOLS_USER_FIRST + 2 runs the third tool.
    int i = static_cast<int>(nID - ID_TOOLS_USER_FIRST);
    if (i >= m_settings.m_tools.Count()) return; // a key bound to a position that holds no tool
    // A copy, so prompted arguments apply to this run only and the stored tool keeps its own.
    CToolSpec tool = m_settings.m_tools.Tool(i);
    if (tool.m_nFlags & CToolSpec::TOOL_PROMPT) {
        CToolArgumentsDialog dlg(m_host, tool.m_strCommand, tool.m_strArguments);
        if (dlg.DoModal() != IDOK) return;
        tool.m_strArguments = dlg.m_strArguments;
    }
    RunTool(m_host, tool, MacroValues());
}

// ---- file compare and Extract Strings ----

void CProjectCommands::OnCompareFiles(UINT) { CompareFiles(m_host); }

void CProjectCommands::OnCompareSaved(UINT) {
    CQxChild* pChild = ChildFromHandle(m_host.Frame().GetActiveChildHandle());
    // dynamic_cast yields null for a child that is not a file editor, and then nothing happens.
    if (auto* pEdit = dynamic_cast<CQxFileEdit*>(pChild); pEdit && CanCompareWithSaved(pEdit))
        CompareWithSaved(m_host, *pEdit);
}

void CProjectCommands::OnUpdateCompareSaved(CCmdUI* pUI) {
    pUI->Enable(CanCompareWithSaved(ChildFromHandle(m_host.Frame().GetActiveChildHandle())));
}

void CProjectCommands::OnExtractStrings(UINT) { ExtractStrings(m_host); }
