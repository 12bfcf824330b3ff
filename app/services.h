// Program-wide services: message boxes from the string table, alerts, the wait cursor and
// status-bar notices.
#pragma once

#include <windows.h>
#include <string>

// Formats string nId with printf-style arguments and shows it captioned with the program's name.
int ShowMessage(HWND hOwner, UINT nType, UINT nId, ...);
// Formats string nId with printf-style arguments.
std::string FormatResString(UINT nId, ...);
// A beep and "Out of memory on local heap" on the status bar for five seconds.
void MemoryAlert();
// A beep, and two flashes of the window when visible alerts are on.
void Alert(UINT nType, HWND hWnd);
// The hour-glass cursor; with bHide the MDI client is hidden until EndWait.
void BeginWait(bool bHide = false);
void EndWait();
// A notice on the status bar (string nId), cleared after nSeconds (0: until replaced).
void StatusMessage(UINT nId, int nSeconds);
void ClearStatusMessage();

// Holds the wait cursor for a scope.
class CWaitCursor {
public:
    explicit CWaitCursor(bool bHide = false) { BeginWait(bHide); }
    ~CWaitCursor() { EndWait(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
