// The frame's status bar: its fields as the library numbered them, shown while the settings say so.
#pragma once

#include "core/settings.h"
#include "statusbar/qxstatus.h"
#include "ui/winhost.h"

#include <cstdint>
#include <string>

class CFrameStatus {
public:
    CFrameStatus(CQxSettings& settings, CHost& host) : m_settings(settings), m_host(host) {}
    CFrameStatus(const CFrameStatus&) = delete;
    CFrameStatus& operator=(const CFrameStatus&) = delete;

    bool Shown() const { return !(m_settings.m_lFlags & FLAG_HIDE_STATUS_BAR); }
    // Makes the bar and its fields in the frame; a bar that cannot be made is reported and stays hidden.
    void Create(HWND hFrame);
    // Hides the bar for good: the settings say so from here on.
    void Hide();
    // Takes the window down where the settings hide the bar already.
    void DestroyWindow() { m_bar.Destroy(); }
    // Places the bar at the bottom of a client area; the height it takes.
    int Layout(int cx, int cy) { return Shown() ? m_bar.Size(cx, cy) : 0; }
    void ShowClock(bool bShow);
    // The system changes the bar follows: key locks, colours, the time.
    void OnMessage(UINT nMsg, WPARAM wParam);

    // What the host shows there; each does nothing while the bar is hidden.
    void Message(unsigned nId, int nSeconds);
    void Text(const std::string& strText, int nSeconds);
    void Switch(CWinHost::Switch which, bool bOn);
    void Indent(int nState);
    void Caret(std::int64_t llLine, int nColumn);
    void Encoding(int nItem);

private:
    CQxSettings& m_settings;
    CHost& m_host;
    CQxStatusBar m_bar;
    UINT m_nFieldPos = 0, m_nFieldOvr = 0, m_nFieldIndent = 0, m_nFieldRead = 0, m_nFieldModified = 0,
         m_nFieldAutoSave = 0, m_nFieldEncoding = 0;
};
