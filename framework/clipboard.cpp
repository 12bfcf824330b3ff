// Clipboard text.
#include "framework/clipboard.h"
#include "framework/handles.h"

#include <cstring>

std::string OpenClipboardText(bool bOemToo) {
    std::string text;
    for (UINT fmt : {static_cast<UINT>(CF_TEXT), static_cast<UINT>(CF_OEMTEXT)}) {
        if (fmt == CF_OEMTEXT && !bOemToo) break;
        if (HANDLE h = ::GetClipboardData(fmt)) {
            CGlobalLock<const char> lock(h);
            if (lock) text.assign(lock.Get(), strnlen(lock.Get(), ::GlobalSize(h)));
            break;
        }
    }
    return text;
}

bool SetOpenClipboardText(std::string_view text) {
    CGlobalHandle block(::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1));
    if (!block) return false;
    {
        CGlobalLock<char> lock(block);
        if (!lock) return false;
        std::memcpy(lock.Get(), text.data(), text.size());
        lock.Get()[text.size()] = '\0';
    }
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_TEXT, block)) return false;
    block.Detach(); // the clipboard owns it now
    return true;
}
