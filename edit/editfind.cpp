// Replace in a file edit window: the portable search over the control's text, then one
// replacement in the control, so one Undo takes back even a Replace All.
#include "edit/fileedit.h"
#include "framework/clipboard.h"
#include "framework/handles.h"
#include "text/findtext.h"

#include <cstring>
#include <optional>

namespace {

// The clipboard's text, for \p in a replacement; empty when there is none.
std::string ClipboardText(HWND hOwner) {
    CClipboard clip(hOwner);
    return clip ? OpenClipboardText(false) : std::string();
}

} // namespace

void CQxFileEdit::ReplaceSelection(CSearchState& state) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    try {
        std::string clip = ReplacementUsesClipboard(state) ? ClipboardText(m_hWnd) : std::string();
        std::optional<CUtf8SearchTexts> utf8;
        if (IsUtf8Encoding(m_nEncoding)) utf8.emplace(state, false), clip = Utf8FromAnsi(clip);
        ApplyChange(ReplaceSelectionChange(state, m_edit.GetText(), s, e, clip));
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
}

void CQxFileEdit::ReplaceAll(CSearchState& state) {
    std::int32_t s, e;
    m_edit.GetSel(s, e);
    try {
        std::string clip = ReplacementUsesClipboard(state) ? ClipboardText(m_hWnd) : std::string();
        // Replace All searches the text as replaced so far: the engine's own folding, of ASCII, serves.
        std::optional<CUtf8SearchTexts> utf8;
        if (IsUtf8Encoding(m_nEncoding)) utf8.emplace(state, false), clip = Utf8FromAnsi(clip);
        CReplaceAllResult r = ReplaceAllChange(state, m_host, m_edit.GetText(), s, e, clip);
        if (r.nCount > 0) ApplyChange(r.change);
    } catch (const std::bad_alloc&) {
        m_host.MemoryAlert();
    }
}
