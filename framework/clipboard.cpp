// Clipboard text.
#include "framework/clipboard.h"
#include "framework/handles.h"

#include <algorithm>
#include <cstring>

namespace {

// A global memory block holding the bytes and a terminating zero of nZero bytes.
CGlobalHandle ClipboardBlock(const void* pData, std::size_t nBytes, std::size_t nZero) {
    CGlobalHandle block(::GlobalAlloc(GMEM_MOVEABLE, nBytes + nZero));
    if (!block) return block;
    CGlobalLock<char> lock(block);
    if (!lock) return CGlobalHandle();
    std::memcpy(lock.Get(), pData, nBytes);
    std::memset(lock.Get() + nBytes, 0, nZero);
    return block;
}

// Unicode text in the code page. Without bExact the system's best-fit look-alikes stand in for the
// characters the code page lacks, as older programs reading CF_TEXT expect; with it each becomes "?"
// and sets *pLost.
std::string AnsiFromUnicode(std::u16string_view text, bool bExact, bool* pLost) {
    if (text.empty()) return std::string();
    auto pWide = reinterpret_cast<LPCWSTR>(text.data());
    int nWide = static_cast<int>(text.size());
    // A UTF-8 code page loses nothing and takes neither the flag nor a default character.
    bool bUtf8 = ::GetACP() == CP_UTF8;
    DWORD dwFlags = bExact && !bUtf8 ? WC_NO_BEST_FIT_CHARS : 0;
    int nBytes = ::WideCharToMultiByte(CP_ACP, dwFlags, pWide, nWide, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(0, nBytes)), '\0');
    BOOL bDefault = FALSE;
    ::WideCharToMultiByte(CP_ACP, dwFlags, pWide, nWide, out.data(), nBytes, bExact && !bUtf8 ? "?" : nullptr,
                          bExact && !bUtf8 ? &bDefault : nullptr);
    if (bDefault && pLost) *pLost = true;
    return out;
}

} // namespace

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

std::u16string OpenClipboardUnicode() {
    std::u16string text;
    if (HANDLE h = ::GetClipboardData(CF_UNICODETEXT)) {
        CGlobalLock<const char16_t> lock(h);
        if (lock) {
            std::size_t nMax = ::GlobalSize(h) / sizeof(char16_t), n = 0;
            while (n < nMax && lock.Get()[n]) ++n;
            text.assign(lock.Get(), n);
        }
    }
    return text;
}

std::string OpenClipboardAnsi(bool* pLost) {
    if (::IsClipboardFormatAvailable(CF_UNICODETEXT)) return AnsiFromUnicode(OpenClipboardUnicode(), true, pLost);
    return OpenClipboardText(true);
}

bool SetOpenClipboardUnicode(std::u16string_view text) {
    std::string ansi = AnsiFromUnicode(text, false, nullptr);
    CGlobalHandle hWide = ClipboardBlock(text.data(), text.size() * sizeof(char16_t), sizeof(char16_t));
    CGlobalHandle hAnsi = ClipboardBlock(ansi.data(), ansi.size(), 1);
    if (!hWide || !hAnsi) return false;
    ::EmptyClipboard();
    if (!::SetClipboardData(CF_UNICODETEXT, hWide)) return false;
    hWide.Detach(); // the clipboard owns it now
    if (::SetClipboardData(CF_TEXT, hAnsi)) hAnsi.Detach();
    return true;
}

std::u16string UnicodeFromAnsi(std::string_view text) {
    if (text.empty()) return std::u16string();
    int nWide = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::u16string out(static_cast<std::size_t>(std::max(0, nWide)), u'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), reinterpret_cast<LPWSTR>(out.data()),
                          nWide);
    return out;
}
