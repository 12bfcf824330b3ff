// The application object: start-up, shutdown and the program-wide state every window reads.
#pragma once

#include "app/cmdline.h"
#include "app/profile_win.h"
#include "app/settings.h"
#include "framework/handles.h"
#include "framework/winapp.h"

class CQxFrame;

class CQxApp : public CWinApp, public CQxSettings {
public:
    CQxApp();

    bool InitInstance() override;
    int ExitInstance() override;
    // The frame's close request: false when a window refused to close.
    bool Shutdown();

    CQxFrame* Frame() const { return m_pFrame; }

    CCommandLine m_cmdLine;    // what start-up was asked to do
    HFONT m_fontScreen = nullptr; // font of the edit windows
    bool m_bNetwork = false;

private:
    void CreateScreenFont();

    CWinProfileFiles m_winProfile;
    CWinSettingsSystem m_winSystem;
    CFontHandle m_ownedScreenFont; // null while the stock font is in use
    CQxFrame* m_pFrame = nullptr;
};

// The one application object.
CQxApp& App();
