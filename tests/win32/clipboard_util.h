// The clipboard in the Windows tests: Unicode text put there as another program would, read back, and
// the clipboard emptied when a test ends.
#pragma once

#include "framework/clipboard.h"
#include "framework/handles.h"

#include <windows.h>
#include <string>

// Empties the clipboard when the test ends, so no other test pastes what this one copied.
class CClipboardCleaner {
public:
    CClipboardCleaner() = default;
    ~CClipboardCleaner() {
        CClipboard clip(nullptr);
        if (clip) ::EmptyClipboard();
    }
    CClipboardCleaner(const CClipboardCleaner&) = delete;
    CClipboardCleaner& operator=(const CClipboardCleaner&) = delete;
};

// Puts text on the clipboard as CF_UNICODETEXT alone (empty: nothing at all), as a Unicode program does.
inline bool PutUnicodeOnClipboard(const std::wstring& text) {
    CClipboard clip(nullptr);
    if (!clip) return false;
    ::EmptyClipboard();
    if (text.empty()) return true;
    CGlobalHandle hMem(::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
    if (!hMem) return false;
    {
        CGlobalLock<wchar_t> lock(hMem);
        if (!lock) return false;
        text.copy(lock.Get(), text.size());
        lock.Get()[text.size()] = L'\0';
    }
    if (!::SetClipboardData(CF_UNICODETEXT, hMem)) return false;
    hMem.Detach();
    return true;
}

// The clipboard's CF_UNICODETEXT, and CF_TEXT, empty when there is none.
inline std::wstring ClipboardUnicode() {
    CClipboard clip(nullptr);
    if (!clip) return L"";
    CGlobalLock<const wchar_t> lock(::GetClipboardData(CF_UNICODETEXT));
    return lock ? std::wstring(lock.Get()) : std::wstring();
}
inline std::string ClipboardAnsi() {
    CClipboard clip(nullptr);
    if (!clip) return "";
    CGlobalLock<const char> lock(::GetClipboardData(CF_TEXT));
    return lock ? std::string(lock.Get()) : std::string();
}
