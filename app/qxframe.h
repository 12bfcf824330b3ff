// The main frame: MDI client, menus, program-wide commands and the private messages.
#pragma once

#include "app/cmdline.h"
#include "app/settings.h"
#include "framework/handles.h"
#include "framework/mdi.h"

#include <string>

class CQxFrame : public CMdiFrame {
public:
    bool Create(const std::string& strTitle, DWORD dwStyle, const CWindowPlacement* pPlace);
    // Asks every document window whether it may close; false at the first refusal.
    bool QueryCloseChildren();
    CFramePlacement Placement() const;

    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;

private:
    void OnAppExit(UINT);
    void LayoutClient();

    CMenuHandle m_menuNoChild; // menu 3 while it is not attached to the window
};
