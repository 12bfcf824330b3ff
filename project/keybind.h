// Key bindings, portable: the command and key names, key texts, the stored values of section
// "Key Bindings" and the working copy of the accelerator table that the Key Bindings dialog edits.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Flag bits of an accelerator entry, as the system's table has them.
enum : unsigned char {
    ACCEL_VIRTKEY = 0x01,
    ACCEL_NOINVERT = 0x02,
    ACCEL_SHIFT = 0x04,
    ACCEL_CONTROL = 0x08,
    ACCEL_ALT = 0x10,
    ACCEL_LAST = 0x80, // ends a table resource
};

struct CAccelEntry {
    unsigned char fVirt = 0;
    unsigned short nKey = 0;
    unsigned short nCmd = 0;
    bool operator==(const CAccelEntry&) const = default;
};

struct CCommandName {
    unsigned short nId;
    const char* pszName;
};
struct CKeyName {
    const char* pszName;
    unsigned short nCode;
};

// The commands the user may rebind, in the order the dialog lists them.
std::span<const CCommandName> BindableCommands();
// The keys the dialog offers; index 0 is "Unassigned" (code 0).
std::span<const CKeyName> KeyNames();
// Index into BindableCommands by name, ignoring case; -1 when unknown.
int FindCommandByName(std::string_view name);
// Index into BindableCommands by id; -1 when the command cannot be rebound.
int FindCommandById(unsigned nId);
// Index into KeyNames by virtual-key code; -1 when the key is not listed.
int FindKeyByCode(unsigned nCode);

// "\tCtrl+Alt+Shift+name"; empty for key 0 and for a key that has no text (unlisted, flags without
// ACCEL_VIRTKEY, or with a bit an entry does not know).
std::string KeyText(unsigned nFlags, unsigned nKey);
// Whether a stored binding can be applied: a removal (key 0), or a listed key with flags the Key
// Bindings dialog could have made (ACCEL_VIRTKEY, and nothing but the modifiers and ACCEL_NOINVERT).
bool BindingAcceptable(unsigned nFlags, unsigned nKey);
// A stored value "key,flags": decimal numbers, blanks and commas between them. False when either
// number is missing or out of range (key 16 bits, flags 8 bits).
bool ParseBindingValue(std::string_view value, unsigned& nKey, unsigned& nFlags);
std::string FormatBindingValue(unsigned nKey, unsigned nFlags);

// The working copy of the frame's accelerator table while bindings are edited: at most one entry
// per command, never more entries than CAPACITY, and the list of changes in the order made.
class CAccelEditor {
public:
    static constexpr std::size_t CAPACITY = 88;

    // Replaces the contents by a table's entries up to the one marked last (the mark cleared).
    // False, with the first CAPACITY entries kept, when the table is larger than that.
    bool Load(std::span<const CAccelEntry> table);
    bool Loaded() const { return m_bLoaded; }
    bool Find(unsigned nCmd, CAccelEntry& entry) const;
    // Key 0 removes the command's entry; otherwise its entry is replaced or appended. False only
    // when an entry would have to be appended to a full editor.
    bool Set(const CAccelEntry& entry);
    // The table to install: the entries with the last one marked.
    std::vector<CAccelEntry> Commit() const;
    // Takes the oldest change; false when none is left.
    bool NextChange(CAccelEntry& change);
    bool HasChanges() const { return m_nNextChange < m_changes.size(); }
    void Reset();

    std::size_t Count() const { return m_entries.size(); }
    const std::vector<CAccelEntry>& Entries() const { return m_entries; }

private:
    std::vector<CAccelEntry> m_entries;
    std::vector<CAccelEntry> m_changes;
    std::size_t m_nNextChange = 0;
    bool m_bLoaded = false;
};
