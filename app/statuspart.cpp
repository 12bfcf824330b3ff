// The frame's status bar.
#include "app/statuspart.h"
#include "framework/winapp.h"
#include "resources/resource.h"

void CFrameStatus::Create(HWND hFrame) {
    // Hidden until every field exists, so nothing talks to a half-built bar.
    m_settings.m_lFlags |= FLAG_HIDE_STATUS_BAR;
    // Each c_str stays valid until the end of the full expression, which covers the Create call
    // that uses it.
    auto text = [](UINT nId) { return LoadResString(nId); };
    bool ok = m_bar.Create(hFrame) != 0;
    if (ok) {
        // Field indexes are kept for the setters below; fields are added left to right.
        m_nFieldPos = m_bar.CreateCurPos();
        m_bar.LeaveGap(2);
        m_nFieldOvr = m_bar.CreateSwitch(text(IDS_SWITCH_INS).c_str(), text(IDS_SWITCH_OVR).c_str());
        m_bar.CreateCapsLock(text(IDS_KEY_CAPS).c_str());
        m_bar.CreateNumLock(text(IDS_KEY_NUM).c_str());
        m_nFieldIndent = m_bar.CreateSelection(text(IDS_SELECT_INDENT).c_str());
        m_bar.LeaveGap(2);
        m_nFieldRead = m_bar.CreateSwitch(text(IDS_SWITCH_EDIT).c_str(), text(IDS_SWITCH_READ).c_str());
        m_nFieldModified = m_bar.CreateSwitch(text(IDS_SWITCH_CLEAN).c_str(), text(IDS_SWITCH_MODIFIED).c_str());
        m_nFieldAutoSave = m_bar.CreateSwitch(text(IDS_SWITCH_NOAUTOSAVE).c_str(), text(IDS_SWITCH_AUTOSAVE).c_str());
        m_nFieldEncoding = m_bar.CreateSelection(text(IDS_ENCODING_ITEMS).c_str());
        // Success is judged from the last switch and the last selection created.
        ok = m_nFieldAutoSave != ZENDL_NO_FIELD && m_nFieldEncoding != ZENDL_NO_FIELD;
        if (ok && !(m_settings.m_lFlags & FLAG_HIDE_CLOCK)) m_bar.CreateClock();
    }
    // On failure the hide flag set above stays set, and the half-built bar is destroyed before the
    // warning.
    if (!ok) {
        m_bar.Destroy();
        m_host.Ask(MB_OK | MB_ICONEXCLAMATION, IDS_STATUSBAR_FAILED);
        return;
    }
    m_settings.m_lFlags &= ~FLAG_HIDE_STATUS_BAR;
    // The auto-save switch can only be set once its field exists, so it is set here from the saved
    // setting.
    m_bar.SetFieldSwitch(m_nFieldAutoSave, (m_settings.m_lFlags & FLAG_AUTO_SAVE) != 0);
}

void CFrameStatus::Hide() {
    if (!Shown()) return;
    // The flag is raised first, so the bar is marked hidden before it is torn down.
    m_settings.m_lFlags |= FLAG_HIDE_STATUS_BAR;
    m_bar.Destroy();
}

void CFrameStatus::ShowClock(bool bShow) {
    if (!Shown()) return;
    if (bShow)
        m_bar.CreateClock();
    else
        m_bar.DeleteClock();
}

void CFrameStatus::OnMessage(UINT nMsg, WPARAM wParam) {
    if (!Shown()) return;
    switch (nMsg) {
    case WM_ACTIVATEAPP:
        // A nonzero wParam means the program is being activated. Caps Lock and Num Lock may have
        // changed while another program had the focus.
        if (wParam) m_bar.UpdateKeyLocks();
        break;
    case WM_SYSCOLORCHANGE:
        m_bar.UpdateColours();
        break;
    case WM_TIMECHANGE:
        // After a system time change the clock is rebuilt, unless the setting hides it.
        if (!(m_settings.m_lFlags & FLAG_HIDE_CLOCK)) {
            m_bar.DeleteClock();
            m_bar.CreateClock();
        }
        break;
    }
}

void CFrameStatus::Message(unsigned nId, int nSeconds) {
    if (!Shown()) return;
    // Id 0 clears the message; this is how ClearStatusMessage reaches the bar.
    if (nId)
        m_bar.DisplayMessage(nId, static_cast<UINT>(nSeconds));
    else
        m_bar.ClearMessage();
}

void CFrameStatus::Text(const std::string& strText, int nSeconds) {
    if (Shown()) m_bar.DisplayMessage(strText.c_str(), static_cast<UINT>(nSeconds));
}

void CFrameStatus::Switch(CWinHost::Switch which, bool bOn) {
    if (!Shown()) return;
    // Indexed by which, so the order of this array pairs each Switch value with its field.
    const UINT fields[] = {m_nFieldOvr, m_nFieldRead, m_nFieldModified, m_nFieldAutoSave};
    m_bar.SetFieldSwitch(fields[which], bOn);
}

void CFrameStatus::Indent(int nState) {
    if (Shown()) m_bar.SetFieldSelection(m_nFieldIndent, nState);
}

void CFrameStatus::Encoding(int nItem) {
    if (Shown()) m_bar.SetFieldSelection(m_nFieldEncoding, nItem);
}

void CFrameStatus::Caret(std::int64_t llLine, int nColumn) {
    // The line is passed as 64 bits. The column is converted to UINT.
    if (Shown()) m_bar.SetFieldCurPos64(m_nFieldPos, llLine, static_cast<UINT>(nColumn));
}
