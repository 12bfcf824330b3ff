// libFuzzer target for stored key bindings: a value the loader takes is one the Key Bindings dialog
// could have made (a listed key with the virtual-key flag and modifiers only), its key text is the
// plain one, and the accelerator editor holds what a plain table of commands says.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        project/keybind.cpp tests/fuzz/keybind_fuzz.cpp -o /tmp/keybind_fuzz
// Input: lines "name=value" as section "Key Bindings" holds them.
#include "project/keybind.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void Check(bool b) {
    if (!b) std::abort();
}

// The dialog's own way to a binding: a listed key, the virtual-key flag and the checked boxes.
bool DialogCouldMake(unsigned nFlags, unsigned nKey) {
    if (nKey == 0) return true;
    bool bListed = false;
    for (std::size_t i = 1; i < KeyNames().size(); ++i)
        bListed = bListed || KeyNames()[i].nCode == nKey;
    const unsigned nModifiers = ACCEL_CONTROL | ACCEL_SHIFT | ACCEL_ALT | ACCEL_NOINVERT;
    return bListed && (nFlags & ACCEL_VIRTKEY) && (nFlags & ~(nModifiers | ACCEL_VIRTKEY)) == 0;
}

std::string PlainKeyText(unsigned nFlags, unsigned nKey) {
    if (nKey == 0 || !DialogCouldMake(nFlags, nKey)) return "";
    std::string s = "\t";
    if (nFlags & ACCEL_CONTROL) s += "Ctrl+";
    if (nFlags & ACCEL_ALT) s += "Alt+";
    if (nFlags & ACCEL_SHIFT) s += "Shift+";
    for (const CKeyName& k : KeyNames())
        if (k.nCode == nKey) return s + k.pszName;
    return "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    CAccelEditor editor;
    editor.Load({});
    std::map<unsigned, CAccelEntry> plain; // by command
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t nl = text.find('\n', p);
        if (nl == std::string::npos) nl = text.size();
        const std::string line = text.substr(p, nl - p);
        p = nl + 1;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const int nIndex = FindCommandByName(line.substr(0, eq));
        unsigned nKey = 0, nFlags = 0;
        if (!ParseBindingValue(line.substr(eq + 1), nKey, nFlags)) continue;
        Check(nKey <= 0xFFFF && nFlags <= 0xFF);
        const bool bAcceptable = BindingAcceptable(nFlags, nKey);
        Check(bAcceptable == DialogCouldMake(nFlags, nKey));
        Check(KeyText(nFlags, nKey) == PlainKeyText(nFlags, nKey));
        if (nIndex < 0 || !bAcceptable) continue;
        const unsigned short nCmd = BindableCommands()[static_cast<std::size_t>(nIndex)].nId;
        const CAccelEntry entry{static_cast<unsigned char>(nFlags), static_cast<unsigned short>(nKey), nCmd};
        Check(editor.Set(entry)); // 88 commands at most: the editor never fills
        if (nKey == 0)
            plain.erase(nCmd);
        else
            plain[nCmd] = entry;
    }
    Check(editor.Count() == plain.size());
    for (const auto& [nCmd, entry] : plain) {
        CAccelEntry found;
        Check(editor.Find(nCmd, found) && found == entry);
    }
    const std::vector<CAccelEntry> table = editor.Commit();
    for (std::size_t i = 0; i < table.size(); ++i)
        Check(((table[i].fVirt & ACCEL_LAST) != 0) == (i + 1 == table.size()) &&
              (table[i].fVirt & ACCEL_VIRTKEY));
    return 0;
}
