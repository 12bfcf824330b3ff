// Key bindings on the system's side: accelerator tables as entry lists, the key texts of menu
// items, and the Key Bindings dialog.
#pragma once

#include "framework/dialog.h"
#include "project/keybind.h"
#include "ui/winhost.h"

#include <string>
#include <vector>

// The entries of a table; empty when it has none or cannot be read.
std::vector<CAccelEntry> AccelTableEntries(HACCEL hTable);
// A new table of the entries; null when the system refuses it.
HACCEL CreateAccelTable(const std::vector<CAccelEntry>& entries);
// Puts a key text after the tab of every item of the command in a menu and its popups (appended
// where there is no tab); false when the command is not in the menu.
bool SetMenuKeyText(HMENU hMenu, unsigned nCmd, const std::string& strKeyText);

// Key Bindings (480): gives the commands of the list keys in a working copy of the frame's table.
class CKeyBindingsDialog : public CDialog {
public:
    // hFrameTable fills an editor that holds nothing yet; one that does is edited on.
    CKeyBindingsDialog(CWinHost& host, CAccelEditor& editor, HACCEL hFrameTable, HWND hParent);

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;

private:
    int SelectedCommand() const;
    unsigned SelectedKey() const;
    unsigned CheckedFlags() const;
    void ShowCommand();
    void EnableChecks();
    void ShowClash();
    void OnSet();

    CWinHost& m_host;
    CAccelEditor& m_editor;
    HACCEL m_hFrameTable;
};
