// The Global Settings command and the applying of its results to the frame.
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "core/settingstext.h"
#include "dialogs/globaldlg.h"
#include "project/keybind_win.h"
#include "resources/resource.h"

#include <cstdio>
#include <cstdlib>

namespace {
// Builds "face,height,weight,italic": face Mono, height 10, weight 400, not italic gives
// "Mono,10,400,0"; snprintf cuts a longer text at the buffer's end rather than writing past it.
std::string FontEntry(const LOGFONTA& lf, int nHeight) {
    char buf[LF_FACESIZE + 48];
    std::snprintf(buf, sizeof buf, "%s,%d,%d,%d", lf.lfFaceName, nHeight, static_cast<int>(lf.lfWeight),
                  static_cast<int>(lf.lfItalic));
    return buf;
}
} // namespace


// The old flags and tab size are taken before the dialog runs so ApplyGlobalSettings can tell what
// changed; Cancel leaves every setting as it was.
void CQxFrame::OnGlobalSettings(UINT) {
    CGlobalSettingsDialog dlg(*this, m_menuKeys.AccelTable());
    const unsigned long lOldFlags = m_settings.m_lFlags;
    const int nOldTabSize = m_settings.m_nTabSize;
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
    // XOR leaves one bit set for each flag that differs, so each block below acts only when its
    // own flag changed.
    const unsigned long lChanged = lOldFlags ^ lNew;
    CIniFile* pIni = m_settings.m_pIniFile.get();

    if (lChanged & FLAG_HIDE_TOOL_BAR) {
        // The bar is built with the project buttons as they were; the new choice follows below.
        m_settings.m_lFlags = (lNew & ~FLAG_NO_PROJECT) | (lOldFlags & FLAG_NO_PROJECT);
        ShowToolBar(!(lNew & FLAG_HIDE_TOOL_BAR));
        // The full new flags return once the bar is built.
        m_settings.m_lFlags = lNew;
    }
    if (lChanged & FLAG_HIDE_STATUS_BAR) {
        if (lNew & FLAG_HIDE_STATUS_BAR) {
            m_settings.m_lFlags &= ~FLAG_HIDE_STATUS_BAR; // as it still is
            m_status.Hide();
        } else {
            m_status.Create(m_hWnd); // with the clock as now chosen
        }
        LayoutClient();
    } else if (lChanged & FLAG_HIDE_CLOCK) {
        m_status.ShowClock(!(lNew & FLAG_HIDE_CLOCK));
    }
    // A changed FLAG_NO_PROJECT greys or enables the Project popup and shows or hides the tool
    // bar's project buttons.
    if (lChanged & FLAG_NO_PROJECT) {
        m_menuKeys.SetProjectPopupState();
        ShowProjectButtons(!(lNew & FLAG_NO_PROJECT));
    }
    SetStatusSwitch(SWITCH_AUTO_SAVE, (m_settings.m_lFlags & FLAG_AUTO_SAVE) != 0);

    // Page setup and fonts are written only when a settings store exists; with none, those choices
    // from the dialog are not kept.
    if (dlg.m_bPageChanged && pIni) {
        const CPageMargins& m = dlg.m_margins;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", m.nLeft, m.nTop, m.nRight, m.nBottom);
        pIni->SetString(SECTION_SETTINGS, "PageMargins", buf);
        pIni->SetString(SECTION_SETTINGS, "PageHeader", dlg.m_strHeader);
        pIni->SetString(SECTION_SETTINGS, "PageFooter", dlg.m_strFooter);
    }
    if (dlg.m_bScreenFontChanged && pIni) {
        CClientDC dc(nullptr);
        // The loader takes a size in points, so the character height is stored without its sign.
        int nPoints = std::abs(::MulDiv(dlg.m_lfScreen.lfHeight, 72, ::GetDeviceCaps(dc, LOGPIXELSY)));
        // At 96 pixels per inch a height of -16 gives MulDiv(-16, 72, 96) = -12, stored as 12
        // points.
        pIni->SetString(SECTION_SETTINGS, "ScreenFont", FontEntry(dlg.m_lfScreen, nPoints));
        CreateScreenFont();
    }
    if (dlg.m_bPrinterFontChanged && pIni)
        pIni->SetString(SECTION_SETTINGS, "PrinterFont", FontEntry(dlg.m_lfPrinter, dlg.m_lfPrinter.lfHeight));
    // One message per window: when both the font and the tab size changed, only UM_FONTCHANGED is
    // sent.
    if (dlg.m_bScreenFontChanged || m_settings.m_nTabSize != nOldTabSize) {
        CHostWait wait(*this);
        UINT nMsg = dlg.m_bScreenFontChanged ? UM_FONTCHANGED : UM_TABSCHANGED;
        for (HWND h : DocumentWindows()) ::SendMessageA(h, nMsg, 1, 0);
    }
    if (dlg.m_bToolsChanged) {
        m_settings.m_tools.CopyFrom(dlg.m_tools);
        // m_bToolsChanged makes RebuildTools rebuild the tool items the next time that popup
        // opens.
        m_settings.m_bToolsChanged = true;
    }
    if (dlg.m_bFiltersChanged) {
        WriteFilterList(m_settings, dlg.m_strFilters);
        m_settings.m_bToolsChanged = true;
    }
    if (dlg.m_bKeysChanged) m_menuKeys.CommitKeyBindings(dlg.m_keys);
    // New colours are applied only when the dialog reports a change and the scheme really differs;
    // then every document window is sent UM_COLOURSCHANGED.
    if (dlg.m_bSyntaxChanged && !(dlg.m_syntax == m_settings.m_syntax)) {
        m_settings.m_syntax = dlg.m_syntax;
        if (pIni) WriteSyntaxSettings(*pIni, SECTION_SETTINGS, m_settings.m_syntax);
        for (HWND h : DocumentWindows()) ::SendMessageA(h, UM_COLOURSCHANGED, 0, 0);
    }
}
