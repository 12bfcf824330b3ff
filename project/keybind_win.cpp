// Accelerator tables, menu key texts and the Key Bindings dialog.
#include "project/keybind_win.h"
#include "resources/resource.h"

namespace {
// Menu texts are read back into a buffer one longer than this, for the terminating null; a longer
// text comes back cut to this length before the key text is added.
const int MENU_TEXT_MAX = 80;
// The help topic number that the dialog's Help button passes to ShowHelp.
const int HELP_KEY_BINDINGS = 50;
// These are the only bits compared when ShowClash looks for a clash, so ACCEL_VIRTKEY and
// ACCEL_LAST never decide whether two keys are the same.
const unsigned MODIFIERS = ACCEL_CONTROL | ACCEL_SHIFT | ACCEL_ALT;
} // namespace

// The first CopyAcceleratorTableA call has no buffer and only asks for the entry count. A null
// table, or a count of zero, returns the empty list without a second call.
std::vector<CAccelEntry> AccelTableEntries(HACCEL hTable) {
    std::vector<CAccelEntry> entries;
    int n = hTable ? ::CopyAcceleratorTableA(hTable, nullptr, 0) : 0;
    if (n <= 0) return entries;
    std::vector<ACCEL> raw(static_cast<std::size_t>(n));
    // The second call fills the buffer, and n becomes the number it actually copied, which then
    // bounds the loop.
    n = ::CopyAcceleratorTableA(hTable, raw.data(), n);
    for (int i = 0; i < n; ++i) {
        const ACCEL& a = raw[static_cast<std::size_t>(i)];
        entries.push_back({static_cast<unsigned char>(a.fVirt), a.key, a.cmd});
    }
    // Only the last entry of the list carries ACCEL_LAST. CreateAccelTable clears the bit on every
    // entry again, so a list that goes back and forth keeps it on its last entry only.
    if (!entries.empty()) entries.back().fVirt |= ACCEL_LAST;
    return entries;
}

HACCEL CreateAccelTable(const std::vector<CAccelEntry>& entries) {
    std::vector<ACCEL> raw;
    // ACCEL_LAST is stripped from each entry before the system sees it.
    for (const CAccelEntry& e : entries)
        raw.push_back({static_cast<BYTE>(e.fVirt & ~ACCEL_LAST), e.nKey, e.nCmd});
    // An empty list makes no table and returns null, just as a refused one does.
    if (raw.empty()) return nullptr;
    return ::CreateAcceleratorTableA(raw.data(), static_cast<int>(raw.size()));
}

// Walks the menu by position. An item with a popup is searched recursively and is never compared
// by id, so every occurrence of nCmd at any depth is changed, and the result is true if any one
// was.
bool SetMenuKeyText(HMENU hMenu, unsigned nCmd, const std::string& strKeyText) {
    bool bFound = false;
    for (int i = 0, n = ::GetMenuItemCount(hMenu); i < n; ++i) {
        if (HMENU hSub = ::GetSubMenu(hMenu, i)) {
            bFound |= SetMenuKeyText(hSub, nCmd, strKeyText);
            continue;
        }
        if (::GetMenuItemID(hMenu, i) != nCmd) continue;
        char buf[MENU_TEXT_MAX + 1] = "";
        ::GetMenuStringA(hMenu, static_cast<UINT>(i), buf, sizeof buf, MF_BYPOSITION);
        std::string text = buf;
        // Everything from the first tab onwards is dropped and strKeyText is appended as given.
        // For example, "Open\tCtrl+O" becomes "Open" followed by strKeyText, so any tab must come
        // within strKeyText.
        if (std::size_t tab = text.find('\t'); tab != std::string::npos) text.erase(tab);
        text += strKeyText;
        MENUITEMINFOA mii{};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_STRING;
        // dwTypeData points into text, which lives until after SetMenuItemInfoA. Only MIIM_STRING
        // is set, so the item's state and id are left alone.
        mii.dwTypeData = text.data();
        ::SetMenuItemInfoA(hMenu, static_cast<UINT>(i), TRUE, &mii);
        bFound = true;
    }
    return bFound;
}

// The host and the editor are held by reference and must outlive the dialog. hFrameTable is read
// only in OnInitDialog, and only while the editor has loaded nothing.
CKeyBindingsDialog::CKeyBindingsDialog(CWinHost& host, CAccelEditor& editor, HACCEL hFrameTable, HWND hParent)
    : CDialog(IDD_KEY_BINDINGS, hParent), m_host(host), m_editor(editor), m_hFrameTable(hFrameTable) {}

BOOL CKeyBindingsDialog::OnInitDialog() {
    bool bOk = true;
    // A second opening goes on from the first one's keys: loading again would drop them from the
    // editor while its change list still holds them.
    if (!m_editor.Loaded()) bOk = m_editor.Load(AccelTableEntries(m_hFrameTable));
    // The list and combo positions follow the order of BindableCommands and KeyNames.
    // SelectedCommand, SelectedKey and ShowCommand rely on this to map a position back to its
    // entry.
    HWND hList = GetItem(IDC_KEY_COMMANDS), hKeys = GetItem(IDC_KEY_KEY);
    for (const CCommandName& c : BindableCommands())
        if (::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.pszName)) < 0) bOk = false;
    for (const CKeyName& k : KeyNames())
        if (::SendMessageA(hKeys, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(k.pszName)) < 0) bOk = false;
    if (!bOk) m_host.MemoryAlert();
    ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
    ShowCommand();
    return TRUE;
}

int CKeyBindingsDialog::SelectedCommand() const {
    // LB_GETCURSEL gives -1 when nothing is selected, which every caller checks for before
    // indexing BindableCommands.
    return static_cast<int>(::SendMessageA(GetItem(IDC_KEY_COMMANDS), LB_GETCURSEL, 0, 0));
}

unsigned CKeyBindingsDialog::SelectedKey() const {
    LRESULT i = ::SendMessageA(GetItem(IDC_KEY_KEY), CB_GETCURSEL, 0, 0);
    auto keys = KeyNames();
    // Position 0, no selection (-1) and a position past KeyNames all give 0, which the rest of the
    // dialog reads as no key.
    return i > 0 && static_cast<std::size_t>(i) < keys.size() ? keys[static_cast<std::size_t>(i)].nCode : 0;
}

unsigned CKeyBindingsDialog::CheckedFlags() const {
    // Without a key no flags are given, so OnSet then stores flags 0. With a key, ACCEL_VIRTKEY is
    // always set and each checked box adds its bit; Ctrl and Shift checked give ACCEL_VIRTKEY |
    // ACCEL_CONTROL | ACCEL_SHIFT.
    if (SelectedKey() == 0) return 0;
    unsigned f = ACCEL_VIRTKEY;
    if (::IsDlgButtonChecked(m_hWnd, IDC_KEY_CONTROL)) f |= ACCEL_CONTROL;
    if (::IsDlgButtonChecked(m_hWnd, IDC_KEY_SHIFT)) f |= ACCEL_SHIFT;
    if (::IsDlgButtonChecked(m_hWnd, IDC_KEY_ALT)) f |= ACCEL_ALT;
    return f;
}

void CKeyBindingsDialog::ShowCommand() {
    int i = SelectedCommand();
    CAccelEntry e;
    // With no selection Find is never called, so BindableCommands is not indexed with -1. The
    // binding shown comes from the editor's working copy, not from the frame's table.
    bool bHas = i >= 0 && m_editor.Find(BindableCommands()[static_cast<std::size_t>(i)].nId, e);
    int nKey = bHas ? FindKeyByCode(e.nKey) : 0;
    // A bound key code that KeyNames lacks (a negative result) is shown at position 0, like an
    // unbound command.
    if (nKey < 0) nKey = 0;
    ::SendMessageA(GetItem(IDC_KEY_KEY), CB_SETCURSEL, static_cast<WPARAM>(nKey), 0);
    ::CheckDlgButton(m_hWnd, IDC_KEY_CONTROL, bHas && (e.fVirt & ACCEL_CONTROL) ? BST_CHECKED : 0);
    ::CheckDlgButton(m_hWnd, IDC_KEY_SHIFT, bHas && (e.fVirt & ACCEL_SHIFT) ? BST_CHECKED : 0);
    ::CheckDlgButton(m_hWnd, IDC_KEY_ALT, bHas && (e.fVirt & ACCEL_ALT) ? BST_CHECKED : 0);
    // Set stays disabled until the user changes the key or a modifier, so only showing a binding
    // never writes it back.
    EnableChecks();
    ::EnableWindow(GetItem(IDC_KEY_SET), FALSE);
    ShowClash();
}

// The modifier boxes keep their checks while disabled, but CheckedFlags ignores them when no key
// is chosen.
void CKeyBindingsDialog::EnableChecks() {
    BOOL bKey = SelectedKey() != 0;
    for (int id : {IDC_KEY_CONTROL, IDC_KEY_SHIFT, IDC_KEY_ALT}) ::EnableWindow(GetItem(id), bKey);
}

void CKeyBindingsDialog::ShowClash() {
    // Says which other command already answers the chosen key, before the user sets it.
    std::string text;
    int i = SelectedCommand();
    unsigned nKey = SelectedKey(), nFlags = CheckedFlags();
    // With no command or no key there is nothing to compare, and the empty text clears any earlier
    // warning.
    if (i >= 0 && nKey != 0) {
        unsigned nCmd = BindableCommands()[static_cast<std::size_t>(i)].nId;
        for (const CAccelEntry& e : m_editor.Entries()) {
            // An entry clashes only if it belongs to another command, has the same key code and
            // the same three modifier bits, and is a virt-key entry. With Ctrl+F chosen, another
            // command's Ctrl+Shift+F does not clash.
            if (e.nCmd == nCmd || e.nKey != nKey || (e.fVirt & MODIFIERS) != (nFlags & MODIFIERS) ||
                !(e.fVirt & ACCEL_VIRTKEY))
                continue;
            // A command that is not among the bindable ones is named by its numeric id instead.
            int nOther = FindCommandById(e.nCmd);
            text = nOther >= 0
                       ? m_host.Format(IDS_KEY_CLASH, BindableCommands()[static_cast<std::size_t>(nOther)].pszName)
                       : m_host.Format(IDS_KEY_CLASH_ID, static_cast<unsigned>(e.nCmd));
            // Only the first clash found in the editor's entries is reported.
            break;
        }
    }
    ::SetDlgItemTextA(m_hWnd, IDC_KEY_CLASH, text.c_str());
}

void CKeyBindingsDialog::OnSet() {
    int i = SelectedCommand();
    if (i < 0) return;
    unsigned nKey = SelectedKey();
    // At key position 0 the entry carries key 0 and flags 0; this is how the user clears a
    // command's key.
    CAccelEntry e{static_cast<unsigned char>(CheckedFlags()), static_cast<unsigned short>(nKey),
                  BindableCommands()[static_cast<std::size_t>(i)].nId};
    // A failed Set is reported as lack of memory. Set is disabled either way, and the clash text
    // is checked again against the editor's new entries.
    if (!m_editor.Set(e)) m_host.MemoryAlert();
    ::EnableWindow(GetItem(IDC_KEY_SET), FALSE);
    ShowClash();
}

bool CKeyBindingsDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    switch (nId) {
    case IDC_KEY_COMMANDS:
        if (nCode == LBN_SELCHANGE) ShowCommand();
        return true;
    case IDC_KEY_KEY:
        if (nCode == CBN_SELCHANGE) {
            // Any new key enables Set, position 0 included, so that a binding can be cleared.
            EnableChecks();
            ::EnableWindow(GetItem(IDC_KEY_SET), TRUE);
            ShowClash();
        }
        return true;
    case IDC_KEY_CONTROL:
    case IDC_KEY_SHIFT:
    case IDC_KEY_ALT:
        if (nCode == BN_CLICKED) {
            // A modifier alone enables Set only when a key is chosen, since CheckedFlags ignores
            // modifiers without one.
            if (SelectedKey() != 0) ::EnableWindow(GetItem(IDC_KEY_SET), TRUE);
            ShowClash();
        }
        return true;
    case IDC_KEY_SET:
        OnSet();
        return true;
    case IDC_HELP_BUTTON:
        m_host.ShowHelp(HELP_KEY_BINDINGS);
        return true;
    }
    // Ids this dialog does not handle go to CDialog.
    return CDialog::OnCommand(nId, nCode, hCtl);
}
