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

// CF_UNICODETEXT, which the system also makes from CF_TEXT or CF_OEMTEXT; empty when there is none.
std::u16string OpenClipboardUnicode();
// The clipboard's text in the code page, read from its Unicode text so that a character the code page
// lacks becomes "?" (and sets *pLost) rather than the look-alike the system's CF_TEXT would give.
std::string OpenClipboardAnsi(bool* pLost);
// Empties the clipboard and puts text on it as CF_UNICODETEXT, and as CF_TEXT for programs that read
// only that; false, with the clipboard as it was, when there is no memory for it.
bool SetOpenClipboardUnicode(std::u16string_view text);
// Code-page text as Unicode, by the system's table.
std::u16string UnicodeFromAnsi(std::string_view text);
