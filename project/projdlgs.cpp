// Dialogs of projects and tools, the tool runner and the project commands' error log.
#include "project/projdlgs.h"
#include "core/fileref.h"
#include "core/messages.h"
#include "framework/ansi.h"
#include "project/projcmds.h"
#include "resources/resource.h"
#include "ui/dlghelp.h"
#include "ui/qxchild.h"

#include <commdlg.h>
#include <shellapi.h>

namespace {

// Reads line i of a list box, or of a combo box's list when bCombo is set. It asks for the length
// first, then fetches the text into a buffer of that size.
std::string ListText(HWND hList, int i, bool bCombo = false) {
    LRESULT n = ::SendMessageA(hList, bCombo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_ERR and CB_ERR are negative, so an index with no line gives an empty string.
    if (n < 0) return {};
    // The extra character holds the terminating null that the control writes after the text.
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    ::SendMessageA(hList, bCombo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(i),
                   reinterpret_cast<LPARAM>(text.data()));
    // Drops the null again, so the string's length is the text's length.
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The open dialog for programs; the chosen path, or empty.
std::string BrowseProgram(CWinHost& host, HWND hOwner) {
    // The filter resource separates its parts with '|'; the common dialog wants them separated by
    // nulls, so each '|' is replaced in place.
    std::string filter = host.ResString(IDS_PROGRAM_FILTER);
    for (char& c : filter)
        if (c == '|') c = '\0';
    // Starts zeroed so the dialog opens with no file name filled in; nMaxFile counts chars, and
    // for a char array that equals sizeof.
    char file[MAX_PATH * 4] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hOwner;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // Appended when the user types a name without an extension.
    ofn.lpstrDefExt = "EXE";
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
    // GetOpenFileNameA returns zero on cancel as well as on error; both give an empty string.
    return ::GetOpenFileNameA(&ofn) ? std::string(file) : std::string();
}

} // namespace

// Expands the arguments first, because a failed expansion must stop the tool before anything
// starts.
bool RunTool(CWinHost& host, const CToolSpec& tool, const CMacroValues& values) {
    std::string args, bad;
    // On failure, bad holds the text that could not be used, and the message shows it.
    if (!ExpandArguments(tool.m_strArguments, values, args, bad)) {
        host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_QUOTE_IN_NAME, bad.c_str());
        return false;
    }
    // Empty arguments and an empty directory are passed as null, so ShellExecute uses no
    // parameters and the current directory.
    std::string dir = ExpandMacros(tool.m_strInitDir, values);
    // ShellExecute's return value is not a usable handle; only its number matters, as a success or
    // error code.
    auto nResult = reinterpret_cast<INT_PTR>(
        ::ShellExecuteA(host.Frame().m_hWnd, nullptr, tool.m_strCommand.c_str(),
                        args.empty() ? nullptr : args.c_str(), dir.empty() ? nullptr : dir.c_str(),
                        (tool.m_nFlags & CToolSpec::TOOL_MINIMIZED) ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL));
    // A result of 32 or more counts as success; a smaller one is an error code, e.g. 2 for a file
    // not found.
    if (nResult >= 32) return true;
    // StartErrorId maps the code to a message; only the load-module message also shows the raw
    // code next to the command.
    unsigned nId = StartErrorId(static_cast<unsigned long>(nResult));
    if (nId == IDS_LOADMODULE_FAILURE)
        host.Ask(MB_OK | MB_ICONEXCLAMATION, nId, static_cast<int>(nResult), tool.m_strCommand.c_str());
    else
        host.Ask(MB_OK | MB_ICONEXCLAMATION, nId, tool.m_strCommand.c_str());
    return false;
}

void OpenErrorLog(CWinHost& host, const std::string& strPath) {
    // A failed task that printed nothing has no log to show: the status bar says it failed.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    // Both halves of the 64-bit size must be zero. If the attributes can't be read, the file is
    // not deleted and the open is still attempted.
    if (::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow == 0 &&
        data.nFileSizeHigh == 0) {
        ::DeleteFileA(strPath.c_str());
        return;
    }
    // The log view owns the output from here on and deletes it when it closes.
    COpenRequest req = COpenRequest::File(strPath, OpenMode::log);
    // The title comes from the resource table rather than from the file's name.
    req.m_strTitle = host.ResString(IDS_PROJECT_LOG_TITLE);
    host.OpenFile(req);
}

// ---- Build Target ----

CBuildTargetDialog::CBuildTargetDialog(CWinHost& host, std::string strTarget)
    : CDialog(IDD_BUILD_TARGET, host.Frame().m_hWnd), m_strTarget(std::move(strTarget)), m_host(host) {}

// Shows the current directory as context and limits the target edit to 80 characters.
BOOL CBuildTargetDialog::OnInitDialog() {
    ::SetDlgItemTextA(m_hWnd, IDC_TARGET_DIR, m_host.CurrentDirectory().c_str());
    ::SendMessageA(GetItem(IDC_TARGET_TEXT), EM_LIMITTEXT, 80, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_TARGET_TEXT, m_strTarget.c_str());
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    // Returning TRUE lets the dialog manager put focus on the first control.
    return TRUE;
}

void CBuildTargetDialog::OnOK() {
    // EM_LIMITTEXT only limits typing, not SetDlgItemText, so a longer initial target could still
    // be in the edit; substr enforces the same 80 limit.
    m_strTarget = DialogItemText(m_hWnd, IDC_TARGET_TEXT).substr(0, 80);
    EndDialog(IDOK);
}

// ---- Tool Arguments ----

CToolArgumentsDialog::CToolArgumentsDialog(CWinHost& host, std::string strCaption, std::string strArguments)
    : CDialog(IDD_TOOL_ARGUMENTS, host.Frame().m_hWnd), m_strArguments(std::move(strArguments)), m_host(host),
      m_strCaption(std::move(strCaption)) {}

// The caption comes from the caller, so one dialog template serves any tool that asks for
// arguments.
BOOL CToolArgumentsDialog::OnInitDialog() {
    ::SetWindowTextA(m_hWnd, m_strCaption.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_TOOLARGS_TEXT, m_strArguments.c_str());
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    return TRUE;
}

void CToolArgumentsDialog::OnOK() {
    // The edited text replaces m_strArguments only on OK; after Cancel the caller still has the
    // original string.
    m_strArguments = DialogItemText(m_hWnd, IDC_TOOLARGS_TEXT);
    EndDialog(IDOK);
}

// The help button is handled here; everything else, including OK and Cancel, goes to CDialog.
bool CToolArgumentsDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    if (nId == IDC_HELP_BUTTON) {
        // Opens help topic 62 and leaves the dialog open.
        m_host.ShowHelp(62);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// ---- Run ----

CRunDialog::CRunDialog(CWinHost& host, CToolSpec& tool)
    : CDialog(IDD_RUN, host.Frame().m_hWnd), m_host(host), m_tool(tool) {}

// The capture box is set from the tool's flags and then hidden. OnOK reads it back, so the capture
// bit passes through unchanged without the user seeing it.
BOOL CRunDialog::OnInitDialog() {
    ::SetDlgItemTextA(m_hWnd, IDC_RUN_DIR, m_host.CurrentDirectory().c_str());
    ::SendMessageA(GetItem(IDC_RUN_COMMAND), EM_LIMITTEXT, 128, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_RUN_COMMAND, RunDialogText(m_tool).c_str());
    ::CheckDlgButton(m_hWnd, IDC_RUN_MINIMIZED,
                     (m_tool.m_nFlags & CToolSpec::TOOL_MINIMIZED) ? BST_CHECKED : 0);
    ::CheckDlgButton(m_hWnd, IDC_RUN_CAPTURE, (m_tool.m_nFlags & CToolSpec::TOOL_CAPTURE) ? BST_CHECKED : 0);
    ::ShowWindow(GetItem(IDC_RUN_CAPTURE), SW_HIDE);
    ::EnableWindow(GetItem(IDOK), GetItemTextLength(IDC_RUN_COMMAND) > 0);
    // OK starts disabled when the command line is empty; OnCommand keeps it in step as the text
    // changes.
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    return TRUE;
}

// The text is cut to the edit's 128 limit; an empty line returns without ending the dialog.
void CRunDialog::OnOK() {
    std::string text = DialogItemText(m_hWnd, IDC_RUN_COMMAND).substr(0, 128);
    if (text.empty()) return;
    // SplitRunText writes the one-line text into m_tool.
    SplitRunText(text, m_tool);
    // Flags are rebuilt from the two boxes alone, so any other bit, such as TOOL_PROMPT, is
    // cleared.
    m_tool.m_nFlags = (::IsDlgButtonChecked(m_hWnd, IDC_RUN_MINIMIZED) ? CToolSpec::TOOL_MINIMIZED : 0u) |
                      (::IsDlgButtonChecked(m_hWnd, IDC_RUN_CAPTURE) ? CToolSpec::TOOL_CAPTURE : 0u);
    EndDialog(IDOK);
}

bool CRunDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    // Enables OK only while the command edit holds text.
    if (nId == IDC_RUN_COMMAND && nCode == EN_CHANGE) {
        ::EnableWindow(GetItem(IDOK), GetItemTextLength(IDC_RUN_COMMAND) > 0);
        return true;
    }
    // A browsed path replaces the whole line, so any arguments already typed are lost.
    if (nId == IDC_RUN_BROWSE) {
        std::string path = BrowseProgram(m_host, m_hWnd);
        if (!path.empty()) {
            // Wrapped in quotes so a path with spaces stays one program, e.g. c:\my tools\x.exe
            // becomes "c:\my tools\x.exe".
            if (path.find(' ') != std::string::npos) path = "\"" + path + "\"";
            ::SetDlgItemTextA(m_hWnd, IDC_RUN_COMMAND, path.c_str());
        }
        ::SetFocus(GetItem(IDC_RUN_COMMAND));
        // Focus goes back to the edit whether or not a file was picked.
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// ---- Select Project ----

CSelectProjectDialog::CSelectProjectDialog(CWinHost& host, const CQxSettings& settings)
    : CDialog(IDD_SELECT_PROJECT, host.Frame().m_hWnd), m_host(host), m_settings(settings) {}

// The combo is limited to 260 characters, the usual path limit.
BOOL CSelectProjectDialog::OnInitDialog() {
    HWND hCombo = GetItem(IDC_PRJ_PATH);
    ::SendMessageA(hCombo, CB_LIMITTEXT, 260, 0);
    for (const std::string& path : m_settings.m_mruProjects) {
        // An empty entry ends the recently used list, so nothing after it is added.
        if (path.empty()) break;
        ::SendMessageA(hCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(path.c_str()));
    }
    // CB_SELECTSTRING does a case-insensitive prefix match and returns CB_ERR (-1) when nothing
    // matches, so -1 also means the open project is not listed.
    m_nCurrent = -1;
    if (!m_settings.m_strProjectDir.empty())
        m_nCurrent =
            static_cast<int>(::SendMessageA(hCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(m_settings.m_strProjectDir.c_str())));
    ::EnableWindow(GetItem(IDOK), FALSE);
    ::EnableWindow(GetItem(IDC_PRJ_EXIT), m_nCurrent >= 0 || !m_settings.m_strProjectDir.empty());
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    return TRUE;
}

// SelectButtonsForText and SelectButtonsForEntry decide which buttons are enabled; Enable applies
// their result.
void CSelectProjectDialog::Enable(CSelectButtons buttons) {
    ::EnableWindow(GetItem(IDOK), buttons.bChangeTo);
    ::EnableWindow(GetItem(IDC_PRJ_EXIT), buttons.bExitProject);
}

void CSelectProjectDialog::OnOK() {
    // The path is lowercased before the comparison below, so only a lowercase current directory
    // matches.
    m_strPath = AnsiLower(DialogItemText(m_hWnd, IDC_PRJ_PATH));
    if (m_strPath.empty()) return;
    // Choosing the project that is already open returns IDCANCEL, so the caller treats it like
    // Cancel.
    EndDialog(m_strPath == m_settings.m_strProjectDir ? IDCANCEL : IDOK);
}

bool CSelectProjectDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_PRJ_PATH:
        // Typed text is judged against the open project's path, and a picked entry by its index
        // against m_nCurrent.
        if (nCode == CBN_EDITCHANGE)
            Enable(SelectButtonsForText(DialogItemText(m_hWnd, IDC_PRJ_PATH), m_settings.m_strProjectDir));
        if (nCode == CBN_SELCHANGE)
            Enable(SelectButtonsForEntry(static_cast<int>(::SendMessageA(hCtl, CB_GETCURSEL, 0, 0)),
                                         m_nCurrent));
        return true;
    // Exit returns IDOK with an empty path; the caller tells it apart from a change of project by
    // the empty m_strPath.
    case IDC_PRJ_EXIT:
        m_strPath.clear();
        EndDialog(IDOK);
        return true;
    case IDC_HELP_BUTTON:
        // Opens help topic 39 and leaves the dialog open.
        m_host.ShowHelp(39);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// ---- Configure Project ----

CConfigureProjectDialog::CConfigureProjectDialog(CWinHost& host, CQxSettings& settings)
    : CDialog(IDD_CONFIGURE_PROJECT, host.Frame().m_hWnd), m_host(host), m_settings(settings) {}

// m_bFilling is set while the controls are filled, so the change notices this causes are not taken
// as edits.
BOOL CConfigureProjectDialog::OnInitDialog() {
    m_bFilling = true;
    ::SetDlgItemTextA(m_hWnd, IDC_CFG_DIR, m_settings.m_strProjectDir.c_str());
    ::SendMessageA(GetItem(IDC_CFG_TARGET), EM_LIMITTEXT, 20, 0);
    ::SetDlgItemTextA(m_hWnd, IDC_CFG_TARGET, m_settings.GetProjectKey(IDS_KEY_TARGET).c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_CFG_ARGS, m_settings.GetProjectKey(IDS_KEY_TEST_ARGS).c_str());
    ::CheckDlgButton(m_hWnd, IDC_CFG_DEBUG, m_settings.m_bDebugBuild ? BST_CHECKED : BST_UNCHECKED);
    // The combo index is m_nEnvironment minus SECTION_FIRST_ENVIRONMENT; e.g.
    // SECTION_FIRST_ENVIRONMENT + 2 selects the third name.
    HWND hEnv = GetItem(IDC_CFG_ENVIRONMENT);
    for (const std::string& name : m_settings.m_envNames)
        ::SendMessageA(hEnv, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    ::SendMessageA(hEnv, CB_SETCURSEL,
                   static_cast<WPARAM>(m_settings.m_nEnvironment - SECTION_FIRST_ENVIRONMENT), 0);
    ::SendMessageA(GetItem(IDC_CFG_OPTION), EM_SETREADONLY, TRUE, 0);
    m_bFilling = false;
    // FillProfile runs after the flag is cleared; ShowSelectedLine sets and clears the flag itself
    // around its own edits.
    FillProfile();
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    return TRUE;
}

// Rebuilds the list with one line for each of the ENV_KEY_COUNT keys, taken in order from
// IDS_ENV_FIRST_KEY. Each line pairs the key's name from the resources with its setting, then the
// first line is selected and shown.
void CConfigureProjectDialog::FillProfile() {
    HWND hList = GetItem(IDC_CFG_LIST);
    ::SendMessageA(hList, LB_RESETCONTENT, 0, 0);
    for (unsigned k = 0; k < ENV_KEY_COUNT; ++k) {
        std::string line = ProfileLine(m_host.ResString(IDS_ENV_FIRST_KEY + k),
                                       m_settings.GetEnvSetting(IDS_ENV_FIRST_KEY + k));
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
    ShowSelectedLine();
}

// Copies the selected line's key and value into the two edits; with no selection both edits are
// cleared.
void CConfigureProjectDialog::ShowSelectedLine() {
    HWND hList = GetItem(IDC_CFG_LIST);
    int i = static_cast<int>(::SendMessageA(hList, LB_GETCURSEL, 0, 0));
    std::string key, value;
    if (i >= 0) SplitProfileLine(ListText(hList, i), key, value);
    // Keeps the EN_CHANGE notices from these SetDlgItemTextA calls from enabling Set.
    m_bFilling = true;
    ::SetDlgItemTextA(m_hWnd, IDC_CFG_OPTION, key.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_CFG_SETTING, value.c_str());
    // The edits now match the list, so Set is disabled and OK becomes the default button again.
    m_bFilling = false;
    ::EnableWindow(GetItem(IDC_CFG_SET), FALSE);
    ::SendMessageA(m_hWnd, DM_SETDEFID, IDOK, 0);
}

// Set needs a key. bDefault, true only after the value changes, also makes Set the default button,
// so Enter applies the value.
void CConfigureProjectDialog::EnableSet(bool bDefault) {
    bool bOn = GetItemTextLength(IDC_CFG_OPTION) > 0;
    ::EnableWindow(GetItem(IDC_CFG_SET), bOn);
    if (bOn && bDefault) ::SendMessageA(m_hWnd, DM_SETDEFID, IDC_CFG_SET, 0);
}

// Only the target, the test arguments and the debug flag are written here. The environment choice
// and each Set were stored into m_settings when made, so Cancel does not undo them.
void CConfigureProjectDialog::OnOK() {
    m_settings.SetProjectKey(IDS_KEY_TARGET, DialogItemText(m_hWnd, IDC_CFG_TARGET));
    m_settings.SetProjectKey(IDS_KEY_TEST_ARGS, DialogItemText(m_hWnd, IDC_CFG_ARGS));
    m_settings.m_bDebugBuild = ::IsDlgButtonChecked(m_hWnd, IDC_CFG_DEBUG) == BST_CHECKED;
    EndDialog(IDOK);
}

bool CConfigureProjectDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_CFG_ENVIRONMENT:
        // Ignored while filling. A real choice switches the environment and reloads its profile.
        if (nCode == CBN_SELCHANGE && !m_bFilling) {
            int i = static_cast<int>(::SendMessageA(hCtl, CB_GETCURSEL, 0, 0));
            if (i >= 0) m_settings.m_nEnvironment = SECTION_FIRST_ENVIRONMENT + i;
            FillProfile();
        }
        return true;
    case IDC_CFG_LIST:
        if (nCode == LBN_SELCHANGE) ShowSelectedLine();
        return true;
    case IDC_CFG_OPTION:
        // Selects the line that starts with the key followed by '='; LB_SELECTSTRING matches
        // prefixes without regard to case, so a key typed as path selects a line starting PATH=.
        if (nCode == EN_CHANGE && !m_bFilling) {
            std::string key = DialogItemText(m_hWnd, IDC_CFG_OPTION);
            HWND hList = GetItem(IDC_CFG_LIST);
            int i = key.empty()
                        ? -1
                        : static_cast<int>(::SendMessageA(hList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                                                          reinterpret_cast<LPARAM>((key + "=").c_str())));
            // With no match, the selection is cleared so the list does not point at another key.
            if (i < 0) ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
            EnableSet(false);
        }
        return true;
    case IDC_CFG_SETTING:
        if (nCode == EN_CHANGE && !m_bFilling) EnableSet(true);
        return true;
    case IDC_CFG_SET: {
        // Stores the pair, then changes the list to match without reloading it.
        std::string key = DialogItemText(m_hWnd, IDC_CFG_OPTION), value = DialogItemText(m_hWnd, IDC_CFG_SETTING);
        if (key.empty()) return true;
        m_settings.SetEnvSetting(key, value);
        HWND hList = GetItem(IDC_CFG_LIST);
        std::string line = ProfileLine(key, value);
        // Finds the key's line by the same key-plus-'=' prefix; it is replaced at the same index,
        // or added as a new line when not found.
        int i = static_cast<int>(::SendMessageA(hList, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                reinterpret_cast<LPARAM>((key + "=").c_str())));
        if (i >= 0) {
            ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
            ::SendMessageA(hList, LB_INSERTSTRING, static_cast<WPARAM>(i),
                           reinterpret_cast<LPARAM>(line.c_str()));
        } else {
            // LB_ADDSTRING returns the index where the line went, which is then selected.
            i = static_cast<int>(
                ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str())));
        }
        ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        // Showing the stored line also disables Set again.
        ShowSelectedLine();
        return true;
    }
    case IDC_HELP_BUTTON:
        // Opens help topic 40 and leaves the dialog open.
        m_host.ShowHelp(40);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

// ---- Tools ----

CToolsDialog::CToolsDialog(CWinHost& host, const CToolList& tools, HWND hParent)
    : CDialog(IDD_TOOLS, hParent ? hParent : host.Frame().m_hWnd), m_host(host) {
    // The dialog works on a copy, so Cancel leaves the caller's list untouched.
    m_tools.CopyFrom(tools);
}

BOOL CToolsDialog::OnInitDialog() {
    HWND hList = GetItem(IDC_TOOL_LIST);
    for (int i = 0; i < m_tools.Count(); ++i)
        ::SendMessageA(hList, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(m_tools.Tool(i).m_strMenuText.c_str()));
    ::ShowWindow(GetItem(IDC_TOOL_CAPTURE), SW_HIDE);
    // Shows the first tool, or with no tools -1, which clears and disables the fields.
    ShowItem(m_tools.Count() > 0 ? 0 : -1);
    CenterDialog(m_hWnd, m_host.Frame().m_hWnd);
    return TRUE;
}

// Records i as the selection and fills the fields from it; -1 uses a default CToolSpec, so every
// field is emptied.
void CToolsDialog::ShowItem(int i) {
    m_tools.m_nSelection = i;
    ::SendMessageA(GetItem(IDC_TOOL_LIST), LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    CToolSpec none;
    const CToolSpec& t = i >= 0 ? m_tools.Tool(i) : none;
    ::SetDlgItemTextA(m_hWnd, IDC_TOOL_COMMAND, t.m_strCommand.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_TOOL_MENU_TEXT, t.m_strMenuText.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_TOOL_ARGUMENTS, t.m_strArguments.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_TOOL_INIT_DIR, t.m_strInitDir.c_str());
    ::CheckDlgButton(m_hWnd, IDC_TOOL_PROMPT, (t.m_nFlags & CToolSpec::TOOL_PROMPT) ? BST_CHECKED : 0);
    ::CheckDlgButton(m_hWnd, IDC_TOOL_MINIMIZED, (t.m_nFlags & CToolSpec::TOOL_MINIMIZED) ? BST_CHECKED : 0);
    ::CheckDlgButton(m_hWnd, IDC_TOOL_CAPTURE, (t.m_nFlags & CToolSpec::TOOL_CAPTURE) ? BST_CHECKED : 0);
    EnableControls();
}

// New stays enabled only below MAX_TOOLS. Up needs a tool above, Down a tool below; e.g. with 3
// tools and i = 2, Up is on and Down off.
void CToolsDialog::EnableControls() {
    bool bAny = m_tools.Count() > 0;
    int i = m_tools.m_nSelection;
    ::EnableWindow(GetItem(IDC_TOOL_NEW), m_tools.Count() < CToolList::MAX_TOOLS);
    for (int id : {IDC_TOOL_COMMAND, IDC_TOOL_MENU_TEXT, IDC_TOOL_ARGUMENTS, IDC_TOOL_INIT_DIR,
                   IDC_TOOL_PROMPT, IDC_TOOL_MINIMIZED, IDC_TOOL_DELETE})
        ::EnableWindow(GetItem(id), bAny);
    ::EnableWindow(GetItem(IDC_TOOL_UP), i > 0);
    ::EnableWindow(GetItem(IDC_TOOL_DOWN), i >= 0 && i + 1 < m_tools.Count());
}

// The capture bit has no visible control here, so it is kept from the tool; prompt and minimized
// come from the boxes, and any other bit is dropped.
void CToolsDialog::ReadCurrent(CToolSpec& tool) {
    tool.m_strCommand = DialogItemText(m_hWnd, IDC_TOOL_COMMAND);
    tool.m_strMenuText = DialogItemText(m_hWnd, IDC_TOOL_MENU_TEXT);
    tool.m_strArguments = DialogItemText(m_hWnd, IDC_TOOL_ARGUMENTS);
    tool.m_strInitDir = DialogItemText(m_hWnd, IDC_TOOL_INIT_DIR);
    tool.m_nFlags = (tool.m_nFlags & CToolSpec::TOOL_CAPTURE) |
                    (::IsDlgButtonChecked(m_hWnd, IDC_TOOL_PROMPT) ? CToolSpec::TOOL_PROMPT : 0u) |
                    (::IsDlgButtonChecked(m_hWnd, IDC_TOOL_MINIMIZED) ? CToolSpec::TOOL_MINIMIZED : 0u);
}

// SearchPathA looks the command up along the system search path.
bool CToolsDialog::Validate(const CToolSpec& tool) {
    char found[MAX_PATH];
    bool bExists = !tool.m_strCommand.empty() &&
                   ::SearchPathA(nullptr, tool.m_strCommand.c_str(), nullptr, MAX_PATH, found, nullptr) > 0;
    // A command not found, or an empty one, is kept only if the user answers Yes; otherwise focus
    // goes to the command edit.
    if (!bExists) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        if (m_host.Ask(MB_YESNO | MB_ICONQUESTION, IDS_FILE_ERROR, tool.m_strCommand.c_str(),
                       m_host.ResString(IDS_TOOL_IGNORE).c_str()) != IDYES) {
            ::SetFocus(GetItem(IDC_TOOL_COMMAND));
            return false;
        }
    }
    // A tool without menu text is always refused.
    if (tool.m_strMenuText.empty()) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        ::SetFocus(GetItem(IDC_TOOL_MENU_TEXT));
        return false;
    }
    return true;
}

// With no selection there is nothing to store, which counts as success.
bool CToolsDialog::StoreCurrent() {
    int i = m_tools.m_nSelection;
    if (i < 0) return true;
    CToolSpec tool = m_tools.Tool(i);
    ReadCurrent(tool);
    // Validation runs before Replace, so a refused edit never reaches the list; a false result
    // stops the caller's action.
    if (!Validate(tool)) return false;
    m_tools.Replace(i, tool);
    return true;
}

// The current tool must be stored first; if it is refused, no new tool is added.
void CToolsDialog::OnNew() {
    if (m_tools.Count() > 0 && !StoreCurrent()) return;
    std::string path = BrowseProgram(m_host, m_hWnd);
    if (path.empty()) return;
    CToolSpec tool;
    // The path is lowercased, and the menu text is derived from it.
    tool.m_strCommand = AnsiLower(path);
    tool.m_strMenuText = MenuTextForCommand(tool.m_strCommand);
    int i = m_tools.Add(tool);
    // Add returns a negative index when it does not take the tool; nothing else changes then.
    if (i < 0) return;
    ::SendMessageA(GetItem(IDC_TOOL_LIST), LB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(tool.m_strMenuText.c_str()));
    ShowItem(i);
    ::SetFocus(GetItem(IDC_TOOL_MENU_TEXT));
}

void CToolsDialog::OnOK() {
    // An invalid current tool keeps the dialog open.
    if (m_tools.Count() > 0 && !StoreCurrent()) return;
    EndDialog(IDOK);
}

// ItemCount, ItemText, EraseItem and MoveItem are the CListItems hooks that EditListItems works
// through.
int CToolsDialog::ItemCount() const { return m_tools.Count(); }

std::string CToolsDialog::ItemText(int i) const { return m_tools.Tool(i).m_strMenuText; }

void CToolsDialog::EraseItem(int i) { m_tools.Delete(i); }

// Only the direction counts: j < i moves the tool up one place, anything else moves it down one
// place.
void CToolsDialog::MoveItem(int i, int j) {
    if (j < i)
        m_tools.MoveUp(i);
    else
        m_tools.MoveDown(i);
}

bool CToolsDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    HWND hList = GetItem(IDC_TOOL_LIST);
    // The selection is read before the switch; the handlers below work on that index.
    int i = m_tools.m_nSelection;
    switch (nId) {
    case IDC_TOOL_LIST:
        // Selection, deletion and moving all go through EditListItems with this dialog as its
        // CListItems.
        if (nCode == LBN_SELCHANGE) EditListItems(*this, hList, i, ListAction::select);
        return true;
    case IDC_TOOL_MENU_TEXT:
        // On leaving the menu text, the whole tool is read back without validation, so the list
        // line shows the new name at once; line i is then selected again.
        if (nCode == EN_KILLFOCUS && i >= 0) {
            CToolSpec tool = m_tools.Tool(i);
            ReadCurrent(tool);
            m_tools.Replace(i, tool);
            SetListLine(hList, i, tool.m_strMenuText);
            ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        return true;
    case IDC_TOOL_NEW:
        OnNew();
        return true;
    case IDC_TOOL_DELETE:
        EditListItems(*this, hList, i, ListAction::erase);
        return true;
    case IDC_TOOL_UP:
    case IDC_TOOL_DOWN:
        EditListItems(*this, hList, i, nId == IDC_TOOL_UP ? ListAction::up : ListAction::down);
        return true;
    case IDC_HELP_BUTTON:
        // Opens help topic 61 and leaves the dialog open.
        m_host.ShowHelp(61);
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}
