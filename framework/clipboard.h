// The clipboard's text, read and written while the caller has it open.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// CF_TEXT, or with bOemToo CF_OEMTEXT when there is no CF_TEXT; empty when there is neither.
std::string OpenClipboardText(bool bOemToo);
// Empties the clipboard and puts text on it as CF_TEXT; false, with the clipboard as it was, when
// there is no memory for it.
bool SetOpenClipboardText(std::string_view text);
