// Application start-up and shutdown.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "resources/resource.h"

#include <commctrl.h>
#include <cstdio>

CQxApp& App() { return *static_cast<CQxApp*>(CWinApp::GetApp()); }

CQxApp::CQxApp() : CWinApp("Orbeld"), CQxSettings(m_winSystem, m_winProfile) {}

bool CQxApp::InitInstance() {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&icc);

    m_cmdLine = ParseCommandLine(m_strCmdLine);

    char module[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, module, MAX_PATH);
    SetProgramDir(std::string(module, n < MAX_PATH ? n : 0));
    LocateIniFile(m_cmdLine.m_strIniPath);

    m_strProjectDir = m_cmdLine.m_strProjectDir;
    m_bNoSession = m_cmdLine.m_bNoSession;
    LoadSettings(!m_cmdLine.m_bNoSession);
    if (m_cmdLine.m_bNoProject) m_lFlags |= FLAG_NO_PROJECT;
    if (m_cmdLine.ArrangeSetting() >= 0) m_nArrange = m_cmdLine.ArrangeSetting();

    CreateScreenFont();

    CWindowPlacement place{};
    std::string strWindow;
    bool bPlaced = m_pIniFile->GetString(SECTION_SETTINGS, "Window", strWindow) &&
                   ParseWindowPlacement(strWindow, ::GetSystemMetrics(SM_CXSCREEN),
                                        ::GetSystemMetrics(SM_CYSCREEN), place);

    m_pFrame = new CQxFrame;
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
    return true;
}

void CQxApp::CreateScreenFont() {
    m_ownedScreenFont.Reset();
    m_fontScreen = static_cast<HFONT>(::GetStockObject(SYSTEM_FIXED_FONT));
    std::string spec;
    if (!m_pIniFile->GetString(SECTION_SETTINGS, "ScreenFont", spec)) return;
    std::size_t comma = spec.find(',');
    if (comma == std::string::npos || comma == 0 || comma >= LF_FACESIZE) return;
    int nSize = 0, nWeight = FW_NORMAL, nItalic = 0;
    if (std::sscanf(spec.c_str() + comma + 1, "%d,%d,%d", &nSize, &nWeight, &nItalic) < 1 || nSize <= 0) return;
    LOGFONTA lf{};
    CClientDC dc(nullptr);
    lf.lfHeight = ::MulDiv(nSize, ::GetDeviceCaps(dc, LOGPIXELSY), 72);
    lf.lfWeight = nWeight;
    lf.lfItalic = static_cast<BYTE>(nItalic != 0);
    lf.lfPitchAndFamily = FIXED_PITCH;
    spec.copy(lf.lfFaceName, comma);
    if (HFONT hFont = ::CreateFontIndirectA(&lf)) {
        m_ownedScreenFont.Reset(hFont);
        m_fontScreen = hFont;
    }
}

bool CQxApp::Shutdown() {
    if (!m_pFrame || !m_pFrame->QueryCloseChildren()) return false;
    if (m_pIniFile) m_pIniFile->SetString(SECTION_SETTINGS, "Selector", "");
    if (!m_bNoSession) SaveSettings(m_pFrame->Placement());
    m_pFrame->DestroyWindow(); // the frame deletes itself and ends the message loop
    m_pFrame = nullptr;
    m_pMainWnd = nullptr;
    return true;
}

int CQxApp::ExitInstance() {
    m_pIniFile.reset();
    m_ownedScreenFont.Reset();
    return CWinApp::ExitInstance();
}
