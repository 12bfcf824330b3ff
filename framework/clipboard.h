// The clipboard: opened for a scope, and its text read and written while it is open.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Opens the clipboard for the window and closes it on scope exit, however the scope ends.
class CClipboard {
public:
    explicit CClipboard(HWND hWnd) : m_bOpen(::OpenClipboard(hWnd) != FALSE) {}
    ~CClipboard() {
        if (m_bOpen) ::CloseClipboard();
    }
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;
    explicit operator bool() const { return m_bOpen; } // false: another program holds it

private:
    bool m_bOpen;
};

// CF_TEXT, or with bOemToo CF_OEMTEXT when there is no CF_TEXT; empty when there is neither.
std::string OpenClipboardText(bool bOemToo);
// Empties the clipboard and puts text on it as CF_TEXT; false, with the clipboard as it was, when
// there is no memory for it.
bool SetOpenClipboardText(std::string_view text);
