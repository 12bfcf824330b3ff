// Replace in a file edit window: the portable search over the control's text, then one
// replacement in the control, so one Undo takes back even a Replace All.
#include "edit/fileedit.h"
#include "framework/clipboard.h"
#include "framework/handles.h"
#include "text/findtext.h"

#include <cstring>
#include <optional>

namespace {

// The clipboard's text, for \p in a replacement, in the window's encoding; empty when there is none. Read
// from its Unicode text, as Paste reads it: a code-page window gets "?" where its page lacks a character,
// never the look-alike the system's code-page text would give.
std::string ClipboardText(HWND hOwner, bool bUtf8) {
    CClipboard clip(hOwner);
    if (!clip) return std::string();
    return bUtf8 ? Utf8FromUtf16(OpenClipboardUnicode()) : OpenClipboardAnsi(nullptr);
}

} // namespace

void CQxFileEdit::ReplaceSelection(CSearchState& state) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    try {
        const bool bUtf8 = IsUtf8Encoding(m_nEncoding);
        std::string clip = ReplacementUsesClipboard(state) ? ClipboardText(m_hWnd, bUtf8) : std::string();
        std::optional<CUtf8SearchTexts> utf8;
        if (bUtf8) utf8.emplace(state, false);
        ApplyChange(ReplaceSelectionChange(state, m_edit.GetText(), s, e, clip));
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
}

void CQxFileEdit::ReplaceAll(CSearchState& state) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    try {
        const bool bUtf8 = IsUtf8Encoding(m_nEncoding);
        std::string clip = ReplacementUsesClipboard(state) ? ClipboardText(m_hWnd, bUtf8) : std::string();
        // Replace All searches the text as replaced so far: the engine's own folding, of ASCII, serves.
        std::optional<CUtf8SearchTexts> utf8;
        if (bUtf8) utf8.emplace(state, false);
        CReplaceAllResult r = ReplaceAllChange(state, m_host, m_edit.GetText(), s, e, clip);
        if (r.nCount > 0) ApplyChange(r.change);
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
}
