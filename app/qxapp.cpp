// Application start-up and shutdown.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/fileref.h"
#include "core/session.h"
#include "framework/ansi.h"
#include "framework/charclass_win.h"
#include "resources/resource.h"
#include "ui/qxchild.h"

#include <commctrl.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <shellapi.h>

CQxApp& App() { return *static_cast<CQxApp*>(CWinApp::GetApp()); }

CQxApp::CQxApp() : CWinApp("Orbeld") {}

namespace {

// The launcher starts Orbeld with the command registered here; keep it pointing at us, but leave a
// command the user made that runs this program already.
void RegisterLauncherCommand() {
    char module[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    std::string path(module, n);
    const char key[] = "Orbeld\\shell\\open\\command";
    std::string current;
    LONG cb = 0;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, key, nullptr, &cb) == ERROR_SUCCESS && cb > 0) {
        current.assign(static_cast<std::size_t>(cb), '\0');
        if (::RegQueryValueA(HKEY_CLASSES_ROOT, key, current.data(), &cb) != ERROR_SUCCESS) cb = 0;
        current.resize(std::strlen(current.c_str()));
    }
    if (!MustRegisterCommand(AnsiLower(current), AnsiLower(path))) return;
    std::string command = "\"" + path + "\"";
    if (::RegSetValueA(HKEY_CLASSES_ROOT, key, REG_SZ, command.c_str(), static_cast<DWORD>(command.size())) ==
        ERROR_SUCCESS)
        return;
    // Without the right to write HKEY_CLASSES_ROOT: the per-user classes, which Windows merges in.
    std::string userKey = std::string("Software\\Classes\\") + key;
    ::RegSetValueA(HKEY_CURRENT_USER, userKey.c_str(), REG_SZ, command.c_str(), static_cast<DWORD>(command.size()));
}

} // namespace

bool CMapiLibrary::Load() {
    UINT nOld = ::SetErrorMode(SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);
    m_lib.Reset(::LoadLibraryA("MAPI32.DLL"));
    ::SetErrorMode(nOld);
    if (m_lib)
        m_pfnSendDocuments =
            reinterpret_cast<PFN_SENDDOCUMENTS>(reinterpret_cast<void*>(::GetProcAddress(m_lib, "MAPISendDocuments")));
    if (!m_pfnSendDocuments) m_lib.Reset();
    return Loaded();
}

unsigned long CMapiLibrary::SendDocuments(HWND hOwner, const std::string& strPaths, const std::string& strTitles) {
    if (!m_pfnSendDocuments) return 2;
    std::string delim = ";", paths = strPaths, titles = strTitles;
    return m_pfnSendDocuments(reinterpret_cast<ULONG_PTR>(hOwner), delim.data(), paths.data(), titles.data(), 0);
}

bool CQxApp::InitInstance() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);
    LoadSystemCharClasses(); // case and word characters of the active code page, before any text

    m_cmdLine = ParseCommandLine(m_strCmdLine);

    char module[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    CQxSettings& s = m_settings;
    s.SetProgramDir(std::string(module, n < MAX_PATH ? n : 0));
    s.LocateIniFile(m_cmdLine.m_strIniPath);

    s.m_strProjectDir = m_cmdLine.m_strProjectDir;
    s.m_bNoSession = m_cmdLine.m_bNoSession;
    // Under Wine the host's compiler and make can build too: their environment is offered.
    s.m_bHostTools = CWinTaskSystem::HostShellAvailable();
    if (s.m_bHostTools)
        // The host compiler's include directories, asked once for each compiler the profile names.
        s.m_hostIncludePath = [&s, asked = std::map<std::string, std::string>()]() mutable {
            std::string compiler = s.GetEnvSetting(IDS_ENV_COMPILER);
            auto it = asked.find(compiler);
            if (it == asked.end()) it = asked.emplace(compiler, CWinTaskSystem::HostIncludePath(compiler)).first;
            return it->second;
        };
    s.LoadSettings(!m_cmdLine.m_bNoSession);
    if (m_cmdLine.m_bNoProject) s.m_lFlags |= FLAG_NO_PROJECT;
    if (m_cmdLine.ArrangeSetting() >= 0) s.m_nArrange = m_cmdLine.ArrangeSetting();

    CWindowPlacement place{};
    std::string strWindow;
    bool bPlaced = s.m_pIniFile->GetString(SECTION_SETTINGS, "Window", strWindow) &&
                   ParseWindowPlacement(strWindow, ::GetSystemMetrics(SM_CXSCREEN),
                                        ::GetSystemMetrics(SM_CYSCREEN), place);

    m_bNetwork = (::GetSystemMetrics(SM_NETWORK) & 1) != 0;
    m_pFrame = new CQxFrame(m_settings, m_winSystem, m_mapi);
    DWORD dwStyle = WS_OVERLAPPEDWINDOW | (bPlaced && place.bMaximized ? WS_MAXIMIZE : 0);
    if (!m_pFrame->Create(LoadResString(IDS_APP_TITLE), dwStyle, bPlaced ? &place : nullptr)) {
        delete m_pFrame;
        m_pFrame = nullptr;
        return false;
    }
    m_pMainWnd = m_pFrame;
    int nShow = m_nCmdShow;
    if (bPlaced && place.bMaximized && nShow != SW_SHOWMINNOACTIVE) nShow = SW_SHOWMAXIMIZED;
    ::ShowWindow(m_pFrame->m_hWnd, nShow);
    ::UpdateWindow(m_pFrame->m_hWnd);

    m_pFrame->Menus().ApplyKeyBindings(false);
    OpenCommandLineFiles();
    if (m_cmdLine.m_bPrint) return false; // printing ends the program once the files went out

    if (!m_cmdLine.m_bNoSession) {
        if (m_cmdLine.m_files.empty())
            RestoreSession(*m_pFrame);
        else
            m_pFrame->ArrangeWindows(s.m_nArrange);
    }
    std::string strSelector;
    if (s.m_pIniFile->GetString(SECTION_SETTINGS, "Selector", strSelector) && !strSelector.empty())
        ::SendMessageA(m_pFrame->m_hWnd, WM_COMMAND, ID_WINDOW_SELECTOR, 0);
    ::DragAcceptFiles(m_pFrame->m_hWnd, TRUE);
    if (m_bNetwork) m_mapi.Load();
    RegisterLauncherCommand();
    return true;
}

void CQxApp::OpenCommandLineFiles() {
    // Printing from the command line runs unattended: the default printer, no print dialog.
    if (m_cmdLine.m_bPrint && !m_cmdLine.m_files.empty() && !m_pFrame->PrintSetup().UseDefaultPrinter()) return;
    for (const std::string& name : m_cmdLine.m_files) {
        HWND hBefore = m_pFrame->GetActiveChildHandle();
        m_pFrame->OpenFile(ParseFileName(name));
        if (!m_cmdLine.m_bPrint) continue;
        // Each file is printed from its own window, which goes again once the job is done.
        HWND hChild = m_pFrame->GetActiveChildHandle();
        if (!hChild || hChild == hBefore) continue; // not opened: the user was told why
        ::SendMessageA(m_pFrame->m_hWnd, WM_COMMAND, ID_FILE_PRINT, 0);
        if (::IsWindow(hChild)) ::SendMessageA(m_pFrame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hChild), 0);
    }
}

bool CQxApp::Shutdown() {
    if (!m_pFrame || !m_pFrame->QueryCloseChildren()) return false;
    CQxSettings& s = m_settings;
    m_pFrame->CloseSelector();
    if (!s.m_bNoSession) {
        if (s.m_bSaveWindows) RecordSession(*m_pFrame);
        s.SaveSettings(m_pFrame->Placement());
    }
    m_pFrame->Status().Hide(); // the flags were saved already
    m_pFrame->ToolBar().Destroy();
    m_pFrame->DestroyWindow(); // the frame deletes itself and ends the message loop
    m_pFrame = nullptr;
    m_pMainWnd = nullptr;
    return true;
}

int CQxApp::ExitInstance() {
    m_settings.m_pIniFile.reset();
    return CWinApp::ExitInstance();
}
