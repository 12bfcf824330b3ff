// MDI frame and MDI child bases: the frame hosts the MDI client, routes commands to the
// active child first, greys menu items nobody handles, and translates accelerators.
#pragma once

#include "framework/window.h"

#include <vector>

class CMdiChild;

class CMdiFrame : public CWindow {
public:
    HWND m_hWndMDIClient = nullptr;
    HACCEL m_hAccelTable = nullptr; // owned by whoever loaded or built it
    // A key is being translated: the system prepares the menus first and drops the command of a
    // greyed item, so the items whose handlers alert stay enabled meanwhile.
    bool m_bInAccelerator = false;

    // The active MDI child if it is one of ours.
    CMdiChild* GetActiveChild(BOOL* pbMaximized = nullptr) const;
    HWND GetActiveChildHandle(BOOL* pbMaximized = nullptr) const;

    // The document windows, topmost first; icon titles are left out. A copy, so callers may
    // destroy windows while they walk it.
    std::vector<HWND> DocumentWindows() const;

    // Runs a command the way a menu would: active child first, then the frame; false if nobody ran it.
    bool RouteCommand(UINT nID);
    // Asks the same targets for the state of command nID; false when nobody handles it.
    bool RouteCommandUI(CCmdUI* pUI);

    bool PreTranslateMessage(MSG* pMsg) override;
    // Greys or enables every command item of a popup that is about to open.
    void UpdateMenuItems(HMENU hPopup);

protected:
    // Creates the MDI client; the window list is appended to hWindowMenu.
    bool CreateClient(HMENU hWindowMenu);
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
};

class CMdiChild : public CWindow {
public:
    // Creates the child inside the frame's MDI client. The object must live on the heap;
    // when creation fails it is deleted, so the caller must not touch it again.
    bool Create(CMdiFrame* pFrame, const char* pszClass, const char* pszTitle, DWORD dwStyle = 0,
                int x = CW_USEDEFAULT, int y = CW_USEDEFAULT, int cx = CW_USEDEFAULT, int cy = CW_USEDEFAULT);
    CMdiFrame* GetFrame() const { return m_pFrame; }
    void MDIActivate();
    void MDIDestroy();

protected:
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override { delete this; } // children live on the heap and own themselves

    CMdiFrame* m_pFrame = nullptr;
};
