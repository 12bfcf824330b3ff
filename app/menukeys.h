// The frame's menus and keys: the two menu bars and the editing popup, preparing popups (recent
// files, user tools), menu help on the status bar, the accelerator table and the key texts in menus.
#pragma once

#include "core/messages.h"
#include "core/settings.h"
#include "framework/handles.h"
#include "project/keybind.h"
#include "ui/winhost.h"

#include <functional>
#include <string>

class CMenuKeys {
public:
    // barChanged: the menu bar in use was set again (the tool bar follows it).
    CMenuKeys(CWinHost& host, CQxSettings& settings, std::function<void()> barChanged)
        : m_host(host), m_settings(settings), m_barChanged(std::move(barChanged)) {}
    CMenuKeys(const CMenuKeys&) = delete;
    CMenuKeys& operator=(const CMenuKeys&) = delete;

    // Before the frame's window: the bar it is made with (menu 3) and the built-in accelerators.
    HMENU LoadMenus();
    // As the frame's window is made: menu 4 and the popup that carries the window list of menu 3.
    HMENU OnCreate();
    // As the frame's window goes: the bar not attached to it (the other goes with the window).
    void OnDestroy();
    // Menu bar 3 (no document window) or 4; bForce sets it even when it is in use already.
    void SetMenuBar(int nMenu, bool bForce = false);
    int CurrentMenu() const { return m_nCurrentMenu; }
    // Greys the Project popup while project features are off.
    void SetProjectPopupState();
    void OnInitMenuPopup(HMENU hPopup, int nIndex, bool bSystem);
    void OnMenuSelect(UINT nItem, UINT nFlags, HMENU hMenu);
    void TrackEditPopup(POINT ptScreen);

    // The frame's table from the built-in one and section "Key Bindings", which is emptied;
    // bReloadMenus first puts the built-in menus back, as after a change of project.
    void ApplyKeyBindings(bool bReloadMenus);
    // Installs the editor's table and records its changes in the menus and the settings store.
    void CommitKeyBindings(CAccelEditor& editor);
    HACCEL AccelTable() const { return m_accel.Get(); }

private:
    void RebuildRecentFiles(HMENU hPopup);
    void RebuildTools(HMENU hPopup);
    bool InstallAccelTable(const CAccelEditor& editor);
    void SetCommandKeyText(unsigned nCmd, const std::string& strKeyText);

    CWinHost& m_host;
    CQxSettings& m_settings;
    std::function<void()> m_barChanged;
    int m_nCurrentMenu = MENU_NOCHILD; // menu bar in use
    HMENU m_hMenuNoChild = nullptr;    // menu 3; the one not attached is destroyed with the frame
    HMENU m_hMenuChild = nullptr;      // menu 4
    CMenuHandle m_menuPopup;           // menu 5, loaded on first use
    CAccelHandle m_accel;              // accelerator table 2 as the key bindings left it
};
