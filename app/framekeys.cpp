// The frame's key bindings and the Global Settings command with the applying of its results.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "dialogs/globaldlg.h"
#include "dialogs/settingstext.h"
#include "project/keybind_win.h"
#include "resources/resource.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Gives face, height, weight and italic separated by commas, for example "Courier New,10,400,0".
std::string FontEntry(const LOGFONTA& lf, int nHeight) {
    char buf[LF_FACESIZE + 48];
    std::snprintf(buf, sizeof buf, "%s,%d,%d,%d", lf.lfFaceName, nHeight, static_cast<int>(lf.lfWeight),
                  static_cast<int>(lf.lfItalic));
    return buf;
}
} // namespace


bool CQxFrame::InstallAccelTable(const CAccelEditor& editor) {
    // A table that cannot be built gives a beep and the memory alert, and reports false.
    HACCEL hTable = CreateAccelTable(editor.Commit());
    if (!hTable) {
        ::MessageBeep(static_cast<UINT>(-1));
        MemoryAlert();
        return false; // the old table stays
    }
    // m_accel owns the table; m_hAccelTable is the handle the frame translates keys with.
    m_accel.Reset(hTable);
    m_hAccelTable = m_accel.Get();
    return true;
}

void CQxFrame::SetCommandKeyText(unsigned nCmd, const std::string& strKeyText) {
    // Keys for user tools are kept as text in the tool list, not in the menus. An index past the
    // tool count is ignored.
    if (nCmd >= ID_TOOLS_USER_FIRST && nCmd <= ID_TOOLS_USER_LAST) {
        int i = static_cast<int>(nCmd - ID_TOOLS_USER_FIRST);
        if (i < m_settings.m_tools.Count()) {
            m_settings.m_tools.SetAccelText(i, strKeyText);
            m_settings.m_bToolsChanged = true;
        }
        return;
    }
    // Both menu bars carry the key text, so it shows whichever bar is current.
    for (HMENU hMenu : {m_hMenuNoChild, m_hMenuChild})
        if (hMenu) SetMenuKeyText(hMenu, nCmd, strKeyText);
}

void CQxFrame::ApplyKeyBindings(bool bReloadMenus) {
    HINSTANCE hInst = ::GetModuleHandleA(nullptr);
    if (bReloadMenus) {
        HMENU hNoChild = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_MENU_NOCHILD));
        HMENU hChild = ::LoadMenuA(hInst, MAKEINTRESOURCEA(IDR_MENU_CHILD));
        if (hNoChild && hChild) {
            HMENU hOldNoChild = m_hMenuNoChild, hOldChild = m_hMenuChild;
            m_hMenuNoChild = hNoChild;
            m_hMenuChild = hChild;
            // Setting m_nCurrentMenu to -1 makes SetMenuBar install the new bar even when it has
            // the same id as the old one.
            int nMenu = m_nCurrentMenu == MENU_CHILD ? MENU_CHILD : MENU_NOCHILD;
            m_nCurrentMenu = -1;
            SetMenuBar(nMenu); // detaches the old bar before it is destroyed
            if (hOldNoChild) ::DestroyMenu(hOldNoChild);
            if (hOldChild) ::DestroyMenu(hOldChild);
            m_settings.m_bMruChanged = true;
        } else {
            // If either menu fails to load, the one that did load is destroyed and the old menus
            // stay.
            if (hNoChild) ::DestroyMenu(hNoChild);
            if (hChild) ::DestroyMenu(hChild);
            MemoryAlert();
        }
    }
    // The built-in entries are copied before the frame's table is replaced: the system may hand
    // out the same handle for the same resource.
    CAccelEditor editor;
    editor.Load(AccelTableEntries(::LoadAcceleratorsA(hInst, MAKEINTRESOURCEA(IDR_ACCEL_MAIN))));
    // The built-in table is installed first, so the ini bindings are applied on top of it.
    InstallAccelTable(editor);
    // Tool key texts are cleared, since the bindings are built again from the built-in table.
    for (int i = 0; i < m_settings.m_tools.Count(); ++i) m_settings.m_tools.SetAccelText(i, "");
    CIniFile* pIni = m_settings.m_pIniFile.get();
    if (!pIni) return;
    bool bApplied = false;
    pIni->BeginSection(SECTION_KEY_BINDINGS);
    for (std::string strName, strValue; pIni->GetNextEntry(strName, strValue);) {
        int nIndex = FindCommandByName(strName);
        unsigned nKey = 0, nFlags = 0;
        // An entry is skipped when its name is unknown, its value does not parse, or the binding
        // is not acceptable.
        if (nIndex < 0 || !ParseBindingValue(strValue, nKey, nFlags) || !BindingAcceptable(nFlags, nKey)) continue;
        unsigned short nCmd = BindableCommands()[static_cast<std::size_t>(nIndex)].nId;
        if (!editor.Set({static_cast<unsigned char>(nFlags), static_cast<unsigned short>(nKey), nCmd})) continue;
        SetCommandKeyText(nCmd, KeyText(nFlags, nKey));
        bApplied = true;
    }
    // The table is installed a second time only when an entry was applied.
    if (bApplied) InstallAccelTable(editor);
    // The section is removed once read, whether or not any entry was applied.
    pIni->RemoveSection(SECTION_KEY_BINDINGS);
}

void CQxFrame::CommitKeyBindings(CAccelEditor& editor) {
    // An editor that was never loaded holds no changes.
    if (!editor.Loaded()) return;
    if (InstallAccelTable(editor)) {
        // Changes are walked only when the new table was installed. Each known command gets its
        // key text and an ini entry.
        for (CAccelEntry c; editor.NextChange(c);) {
            int nIndex = FindCommandById(c.nCmd);
            if (nIndex < 0) continue;
            SetCommandKeyText(c.nCmd, KeyText(c.fVirt, c.nKey));
            if (m_settings.m_pIniFile)
                m_settings.m_pIniFile->SetString(SECTION_KEY_BINDINGS,
                                                 BindableCommands()[static_cast<std::size_t>(nIndex)].pszName,
                                                 FormatBindingValue(c.nKey, c.fVirt));
        }
    }
    // The editor is reset whether or not the table was installed.
    editor.Reset();
}

void CQxFrame::OnGlobalSettings(UINT) {
    CGlobalSettingsDialog dlg(*this, m_accel.Get());
    // The old flags and tab size are kept so that ApplyGlobalSettings can see what changed.
    const unsigned long lOldFlags = m_settings.m_lFlags;
    const int nOldTabSize = m_settings.m_nTabSize;
    // Cancel leaves every setting as it was.
    if (dlg.DoModal() != IDOK) return;
    m_settings.m_nTabSize = dlg.m_nTabSize;
    m_settings.m_nShiftWidth = dlg.m_nShiftWidth;
    m_settings.m_bSaveSettings = dlg.m_bSaveSettings;
    m_settings.m_bSaveWindows = dlg.m_bSaveWindows;
    m_settings.m_lFlags = dlg.m_lFlags;
    ApplyGlobalSettings(dlg, lOldFlags, nOldTabSize);
}

void CQxFrame::ApplyGlobalSettings(CGlobalSettingsDialog& dlg, unsigned long lOldFlags, int nOldTabSize) {
    const unsigned long lNew = m_settings.m_lFlags;
    // XOR gives the bits that changed: old 0101 and new 0110 give 0011.
    const unsigned long lChanged = lOldFlags ^ lNew;
    CIniFile* pIni = m_settings.m_pIniFile.get();

    if (lChanged & FLAG_HIDE_TOOL_BAR) {
        // The bar is built with the project buttons as they were; the new choice follows below.
        m_settings.m_lFlags = (lNew & ~FLAG_NO_PROJECT) | (lOldFlags & FLAG_NO_PROJECT);
        ShowToolBar(!(lNew & FLAG_HIDE_TOOL_BAR));
        m_settings.m_lFlags = lNew;
    }
    if (lChanged & FLAG_HIDE_STATUS_BAR) {
        if (lNew & FLAG_HIDE_STATUS_BAR) {
            m_settings.m_lFlags &= ~FLAG_HIDE_STATUS_BAR; // as it still is
            DestroyStatusBar();
        } else {
            CreateStatusBar(); // with the clock as now chosen
        }
        LayoutClient();
    } else if ((lChanged & FLAG_HIDE_CLOCK) && StatusBarShown()) {
        if (lNew & FLAG_HIDE_CLOCK)
            m_statusBar.DeleteClock();
        else
            m_statusBar.CreateClock();
    }
    if (lChanged & FLAG_NO_PROJECT) {
        SetProjectPopupState();
        ShowProjectButtons(!(lNew & FLAG_NO_PROJECT));
    }
    // The status switch follows the auto-save flag after every OK.
    SetStatusSwitch(SWITCH_AUTO_SAVE, (m_settings.m_lFlags & FLAG_AUTO_SAVE) != 0);

    if (dlg.m_bPageChanged && pIni) {
        const CPageMargins& m = dlg.m_margins;
        char buf[64];
        // Margins are stored as left, top, right, bottom.
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", m.nLeft, m.nTop, m.nRight, m.nBottom);
        pIni->SetString(SECTION_SETTINGS, "PageMargins", buf);
        pIni->SetString(SECTION_SETTINGS, "PageHeader", dlg.m_strHeader);
        pIni->SetString(SECTION_SETTINGS, "PageFooter", dlg.m_strFooter);
    }
    if (dlg.m_bScreenFontChanged && pIni) {
        CClientDC dc(nullptr);
        // The loader takes a size in points, so the character height is stored without its sign.
        int nPoints = std::abs(::MulDiv(dlg.m_lfScreen.lfHeight, 72, ::GetDeviceCaps(dc, LOGPIXELSY)));
        pIni->SetString(SECTION_SETTINGS, "ScreenFont", FontEntry(dlg.m_lfScreen, nPoints));
        CreateScreenFont();
    }
    if (dlg.m_bPrinterFontChanged && pIni)
        pIni->SetString(SECTION_SETTINGS, "PrinterFont", FontEntry(dlg.m_lfPrinter, dlg.m_lfPrinter.lfHeight));
    if (dlg.m_bScreenFontChanged || m_settings.m_nTabSize != nOldTabSize) {
        CHostWait wait(*this);
        // Only one message goes out: when both the font and the tab size changed, UM_FONTCHANGED
        // is sent and UM_TABSCHANGED is not.
        UINT nMsg = dlg.m_bScreenFontChanged ? UM_FONTCHANGED : UM_TABSCHANGED;
        for (HWND h : DocumentWindows()) ::SendMessageA(h, nMsg, 1, 0);
    }
    if (dlg.m_bToolsChanged) {
        m_settings.m_tools.CopyFrom(dlg.m_tools);
        m_settings.m_bToolsChanged = true;
    }
    if (dlg.m_bFiltersChanged) {
        WriteFilterList(m_settings, dlg.m_strFilters);
        m_settings.m_bToolsChanged = true;
    }
    // Key bindings are committed last, after the tools and filters are applied.
    if (dlg.m_bKeysChanged) CommitKeyBindings(dlg.m_keys);
}
