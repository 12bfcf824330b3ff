// The application object: start-up and shutdown. It owns the settings and hands them to the frame,
// which serves the windows as their host.
#pragma once

#include "app/profile_win.h"
#include "core/cmdline.h"
#include "core/settings.h"
#include "framework/handles.h"
#include "framework/winapp.h"

class CQxFrame;

// The mail library, loaded only when a network is present.
class CMapiLibrary {
public:
    bool Load();
    bool Loaded() const { return m_pfnSendDocuments != nullptr; }
    // MAPISendDocuments' result; 2 (failure) without the library.
    unsigned long SendDocuments(HWND hOwner, const std::string& strPaths, const std::string& strTitles);

private:
    using PFN_SENDDOCUMENTS = unsigned long(WINAPI*)(ULONG_PTR, LPSTR, LPSTR, LPSTR, ULONG);
    CLibraryHandle m_lib;
    PFN_SENDDOCUMENTS m_pfnSendDocuments = nullptr;
};

class CQxApp : public CWinApp {
public:
    CQxApp();

    bool InitInstance() override;
    int ExitInstance() override;
    // The frame's close request: false when a window refused to close.
    bool Shutdown();

    CQxFrame* Frame() const { return m_pFrame; }

    CWinSettingsSystem m_winSystem; // the file system and the string table, for settings and windows
    CWinProfileFiles m_winProfile;
    CQxSettings m_settings{m_winSystem, m_winProfile};
    CCommandLine m_cmdLine;       // what start-up was asked to do
    bool m_bNetwork = false;
    CMapiLibrary m_mapi;

private:
    void OpenCommandLineFiles();

    CQxFrame* m_pFrame = nullptr;
};

// The one application object.
CQxApp& App();
