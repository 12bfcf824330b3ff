// A frame with the status bar laid out as Orbeld lays it out, to look at by hand:
// statusbar_demo [seconds to stay up, default 30] [a message to show over the fields]
#include "statusbar/qxstatus.h"

#include <cstdlib>
#include <string>

namespace {

// The bar's fields are created in WinMain and laid out by FrameProc on every WM_SIZE, so both
// share this object.
CQxStatusBar s_bar;
// Stays null until the edit window exists, so a WM_SIZE that arrives earlier skips moving the
// client.
HWND s_hClient = nullptr;

LRESULT CALLBACK FrameProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_SIZE: {
        // Size returns the bar's height, and the client gets what is left. For example, a
        // 240-pixel client with a 22-pixel bar leaves 218.
        int h = s_bar.Size(LOWORD(lParam), HIWORD(lParam));
        if (s_hClient) ::MoveWindow(s_hClient, 0, 0, LOWORD(lParam), HIWORD(lParam) - h, TRUE);
        return 0;
    }
    case WM_ACTIVATEAPP:
        // A nonzero wParam means the program is becoming active, and Caps Lock or Num Lock may
        // have changed while it was not.
        if (wParam) s_bar.UpdateKeyLocks();
        break;
    // Only the timer set after showing the frame fires here, so the demo ends after the given
    // seconds.
    case WM_TIMER:
        ::DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    // An argument of "5" gives a 5000 ms timer below. Text that is not a number gives 0.
    int nSeconds = __argc > 1 ? std::atoi(__argv[1]) : 30;
    WNDCLASSA wc{};
    wc.lpfnWndProc = FrameProc;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "ZendlDemoFrame";
    ::RegisterClassA(&wc);
    HWND hFrame = ::CreateWindowExA(0, wc.lpszClassName, "Status bar", WS_OVERLAPPEDWINDOW, 20, 20, 720, 240,
                                    nullptr, nullptr, hInstance, nullptr);
    s_hClient = ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "int main() { return 0; }",
                                  WS_CHILD | WS_VISIBLE | ES_MULTILINE, 0, 0, 0, 0, hFrame, nullptr,
                                  hInstance, nullptr);
    // Without a bar window every field creation below is refused, so the demo stops.
    if (!s_bar.Create(hFrame)) return 1;
    s_bar.CreateCurPos();
    s_bar.LeaveGap(2);
    UINT nIns = s_bar.CreateSwitch("Ins", "Ovr");
    s_bar.CreateCapsLock("Caps");
    s_bar.CreateNumLock("Num");
    // The three comma-separated items are numbered 0 to 2, and item 1 is selected below.
    UINT nIndent = s_bar.CreateSelection(" ,Align,Indent");
    s_bar.LeaveGap(2);
    s_bar.CreateSwitch("Edit", "Read");
    UINT nModified = s_bar.CreateSwitch("Clean", "Modified");
    s_bar.CreateSwitch(" ", "Auto-save");
    s_bar.CreateClock();
    s_bar.SetFieldCurPos(0, 120, 17);
    s_bar.SetFieldSwitch(nIns, 0);
    s_bar.SetFieldSelection(nIndent, 1);
    s_bar.SetFieldSwitch(nModified, 1);
    if (__argc > 2) s_bar.DisplayMessage(__argv[2], 0);
    ::ShowWindow(hFrame, SW_SHOWNORMAL);
    ::SetTimer(hFrame, 1, static_cast<UINT>(nSeconds) * 1000u, nullptr);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    // By now the frame window has gone and taken the bar window with it.
    s_bar.Destroy();
    return 0;
}
