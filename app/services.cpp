// Program-wide services.
#include "app/services.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "resources/resource.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::string VFormat(const std::string& format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // The size is measured on a copy, because vsnprintf uses up a va_list. The original is still
    // needed for the second call.
    int n = std::vsnprintf(nullptr, 0, format.c_str(), copy);
    va_end(copy);
    // On an encoding error the unformatted string is returned.
    if (n < 0) return format;
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), format.c_str(), args);
    // n excludes the terminating null, so the string gets exactly the formatted characters.
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

// Nesting depth of BeginWait calls.
int g_nWaitDepth = 0;
// Only the outermost BeginWait saves its cursor, so nested waits restore the pre-wait cursor and
// not the hour-glass.
HCURSOR g_hSavedCursor = nullptr;

} // namespace

std::string FormatResString(UINT nId, ...) {
    va_list args;
    va_start(args, nId);
    std::string text = VFormat(LoadResString(nId), args);
    va_end(args);
    return text;
}

int ShowMessage(HWND hOwner, UINT nType, UINT nId, ...) {
    std::string text;
    // An allocation failure while formatting ends in the memory alert, and IDCANCEL is returned as
    // if the user had cancelled.
    try {
        va_list args;
        va_start(args, nId);
        text = VFormat(LoadResString(nId), args);
        va_end(args);
    } catch (const std::bad_alloc&) {
        MemoryAlert();
        return IDCANCEL;
    }
    // With no owner, the frame owns the box when it exists.
    if (!hOwner && App().Frame()) hOwner = App().Frame()->m_hWnd;
    return ::MessageBoxA(hOwner, text.c_str(), App().m_pszAppName, nType);
}

void MemoryAlert() {
    ::MessageBeep(MB_ICONEXCLAMATION);
    StatusMessage(IDS_OUT_OF_MEMORY, 5);
}

void Alert(UINT nType, HWND hWnd) {
    ::MessageBeep(nType);
    if (!(App().m_lFlags & FLAG_VISIBLE_ALERTS) || !hWnd) return;
    // Two flashes of about 400 ms in all, during which the thread is blocked.
    for (int i = 0; i < 2; ++i) {
        ::FlashWindow(hWnd, TRUE);
        ::Sleep(100);
        ::FlashWindow(hWnd, FALSE);
        ::Sleep(100);
    }
}

void BeginWait(bool bHide) {
    HCURSOR hOld = ::SetCursor(::LoadCursorA(nullptr, IDC_WAIT));
    if (g_nWaitDepth++ == 0) g_hSavedCursor = hOld;
    CQxFrame* pFrame = App().Frame();
    if (bHide && pFrame) pFrame->HideClient(true);
}

void EndWait() {
    // An EndWait with no matching BeginWait is ignored.
    if (g_nWaitDepth == 0) return;
    if (--g_nWaitDepth == 0) ::SetCursor(g_hSavedCursor ? g_hSavedCursor : ::LoadCursorA(nullptr, IDC_ARROW));
    // The client is shown again on every EndWait, nested or not.
    if (CQxFrame* pFrame = App().Frame()) pFrame->HideClient(false);
}

void StatusMessage(UINT nId, int nSeconds) {
    if (CQxFrame* pFrame = App().Frame()) pFrame->ShowStatusMessage(nId, nSeconds);
}

void ClearStatusMessage() {
    // Id 0 makes the frame clear the notice.
    if (CQxFrame* pFrame = App().Frame()) pFrame->ShowStatusMessage(0, 0);
}
