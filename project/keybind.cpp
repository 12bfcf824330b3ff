// Key bindings: names, texts, stored values and the accelerator editor.
#include "project/keybind.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace {
// Listed in dialog order, not by id (1010 precedes 1009, 5000 follows 5009), so the Find functions
// scan linearly, and the index they return points into this order.
const CCommandName COMMANDS[] = {
    {1001, "File:New"}, {1002, "File:Open"}, {1003, "File:Manage"}, {1004, "File:Save"}, {1005, "File:SaveAs"},
    {1006, "File:SaveAll"}, {1007, "File:Print"}, {1008, "File:PrintSetup"}, {1010, "File:Mail"},
    {1009, "File:Exit"},
    {2002, "Edit:Redo"}, {2003, "Edit:Cut"}, {2005, "Edit:CutAppend"}, {2004, "Edit:Copy"}, {2006, "Edit:CopyAppend"},
    {2007, "Edit:Paste"}, {2008, "Edit:PasteFile"}, {2009, "Edit:UpperCase"}, {2010, "Edit:LowerCase"},
    {2011, "Edit:ToggleCase"}, {2012, "Edit:Capitalize"}, {2013, "Edit:ShiftLeft"}, {2014, "Edit:ShiftRight"},
    {2015, "Edit:Transpose"}, {2016, "Edit:JoinLines"}, {2017, "Edit:MoveBackEnd"}, {2018, "Edit:SelBackEnd"},
    {2019, "Edit:MoveBackStart"}, {2020, "Edit:SelBackStart"}, {2021, "Edit:MoveFwdEnd"},
    {2022, "Edit:SelFwdEnd"}, {2023, "Edit:MoveFwdStart"}, {2024, "Edit:SelFwdStart"},
    {3001, "Search:Find"}, {3002, "Search:FindNext"}, {3003, "Search:FindPrev"}, {3004, "Search:Replace"},
    {3005, "Search:ReplaceNext"}, {3006, "Search:Mark"}, {3007, "Search:GotoMark"}, {3008, "Search:GotoLine"},
    {3009, "Search:MatchBrace"}, {3010, "Search:SelMatchBrace"}, {3011, "Search:Grep"},
    {3012, "Search:NextDiff"}, {3013, "Search:PrevDiff"},
    {4000, "Set:Insert"}, {4001, "Set:Align"}, {4002, "Set:Indent"}, {4003, "Set:ReadOnly"}, {4004, "Set:Clean"},
    {4005, "Set:ShowHScroll"}, {4006, "Set:ShowVScroll"}, {4007, "Set:Font"}, {4008, "Set:Global"},
    {5002, "Project:Compile"}, {5004, "Project:Link"}, {5005, "Project:Build"}, {5006, "Project:BuildTarget"},
    {5007, "Project:Debug"}, {5008, "Project:Test"}, {5009, "Project:ViewLog"}, {5000, "Project:Select"},
    {5001, "Project:Configure"},
    {6000, "Tool:Compare"}, {6001, "Tool:ExtractStrings"}, {6002, "Tool:SysMetrics"}, {6003, "Tool:Run"},
    {6004, "Tool:0"}, {6005, "Tool:1"}, {6006, "Tool:2"}, {6007, "Tool:3"}, {6008, "Tool:4"}, {6009, "Tool:5"},
    {6010, "Tool:6"}, {6011, "Tool:7"}, {6012, "Tool:8"}, {6013, "Tool:9"},
    {7000, "Window:TileVert"}, {7001, "Window:TileHorz"}, {7002, "Window:Cascade"}, {7003, "Window:Arrange"},
    {7004, "Window:CloseAll"}, {7005, "Window:Selector"},
    {8001, "Help:Contents"}, {8002, "Help:Search"}, {8003, "Help:Context"}, {8004, "Help:SDK"},
    {8005, "Help:Environment"}, {8006, "Help:FileStats"}, {8007, "Help:About"},
};

// Builds the dialog's key list in order: Unassigned, letters, digits, keypad digits, F1 to F24,
// then the others. The size 105 must equal 1 + 26 + 10 + 10 + 24 + 34. A longer list would write
// past the array. A shorter one would leave entries at the end with a null name and code 0.
std::array<CKeyName, 105> MakeKeyNames() {
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                          "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* const digits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    static const char* const numpad[] = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                         "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
    static const char* const fkeys[] = {"F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                        "F9",  "F10", "F11", "F12", "F13", "F14", "F15", "F16",
                                        "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
    static const CKeyName others[] = {
        {"Backspace", 0x08}, {"Tab", 0x09}, {"Clear", 0x0C}, {"Enter", 0x0D}, {"Shift", 0x10},
        {"Control", 0x11}, {"Menu", 0x12}, {"Pause", 0x13}, {"Capital", 0x14}, {"Escape", 0x1B},
        {"Space", 0x20}, {"Page Up", 0x21}, {"Page Down", 0x22}, {"End", 0x23}, {"Home", 0x24},
        {"Left Arrow", 0x25}, {"Up Arrow", 0x26}, {"Right Arrow", 0x27}, {"Down Arrow", 0x28},
        {"Select", 0x29}, {"Print", 0x2A}, {"Execute", 0x2B}, {"Print Screen", 0x2C}, {"Insert", 0x2D},
        {"Delete", 0x2E}, {"Help", 0x2F}, {"Multiply", 0x6A}, {"Add", 0x6B}, {"Separator", 0x6C},
        {"Subtract", 0x6D}, {"Decimal", 0x6E}, {"Divide", 0x6F}, {"Num Lock", 0x90}, {"Scroll Lock", 0x91},
    };
    std::array<CKeyName, 105> keys{};
    std::size_t n = 0;
    keys[n++] = {"Unassigned", 0};
    // The codes run consecutively. A is 0x41, so Z is 0x41 + 25 = 0x5A. The digit 0 is 0x30, and
    // keypad 0 is 0x60.
    for (unsigned short i = 0; i < 26; ++i) keys[n++] = {letters[i], static_cast<unsigned short>(0x41 + i)};
    for (unsigned short i = 0; i < 10; ++i) keys[n++] = {digits[i], static_cast<unsigned short>(0x30 + i)};
    for (unsigned short i = 0; i < 10; ++i) keys[n++] = {numpad[i], static_cast<unsigned short>(0x60 + i)};
    // F1 is 0x70, so F24 is 0x70 + 23 = 0x87.
    for (unsigned short i = 0; i < 24; ++i) keys[n++] = {fkeys[i], static_cast<unsigned short>(0x70 + i)};
    for (const CKeyName& k : others) keys[n++] = k;
    return keys;
}

const std::array<CKeyName, 105>& KeyTable() {
    // Built once, on the first call, and kept for the program's life, so the spans KeyNames hands
    // out stay valid.
    static const std::array<CKeyName, 105> keys = MakeKeyNames();
    return keys;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The lengths are compared first because std::equal with three iterators reads as many
    // characters of b as a has. The casts keep bytes above 127 from reaching tolower as negative
    // values, which is undefined.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Reads a decimal number; false when no digit stands at pos or it exceeds nMax.
bool ReadNumber(std::string_view text, std::size_t& pos, unsigned nMax, unsigned& nOut) {
    // Only the byte at pos is tested, so a leading sign or blank fails.
    if (pos >= text.size() || !std::isdigit(static_cast<unsigned char>(text[pos]))) return false;
    unsigned long v = 0;
    for (; pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos])); ++pos) {
        // With nMax 0xFF, "300" fails at the third digit: 3, then 30, then 300 > 255. pos is left
        // past the digits already read.
        v = v * 10 + static_cast<unsigned>(text[pos] - '0');
        if (v > nMax) return false; // stops long numbers before they can wrap
    }
    nOut = static_cast<unsigned>(v);
    return true;
}
} // namespace

// Spans the static table, so the span stays valid for the program's life.
std::span<const CCommandName> BindableCommands() { return COMMANDS; }

std::span<const CKeyName> KeyNames() { return KeyTable(); }

int FindCommandByName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(COMMANDS); ++i)
        if (SameIgnoringCase(COMMANDS[i].pszName, name)) return static_cast<int>(i);
    return -1;
}

int FindCommandById(unsigned nId) {
    for (std::size_t i = 0; i < std::size(COMMANDS); ++i)
        if (COMMANDS[i].nId == nId) return static_cast<int>(i);
    return -1;
}

int FindKeyByCode(unsigned nCode) {
    const auto& keys = KeyTable();
    // Code 0 matches index 0, "Unassigned", so FindKeyByCode(0) returns 0, not -1.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i].nCode == nCode) return static_cast<int>(i);
    return -1;
}

namespace {
// The flags an accelerator entry knows. Without the virtual-key flag the system reads the key as a
// character code (65 as "A", not the A key): the Key Bindings dialog never makes such an entry.
constexpr unsigned ACCEL_KNOWN = ACCEL_VIRTKEY | ACCEL_NOINVERT | ACCEL_SHIFT | ACCEL_CONTROL | ACCEL_ALT;

bool FlagsUsable(unsigned nFlags) {
    // For example, 0x09 (virtual key plus Ctrl) is usable. 0x08 lacks the virtual-key bit and 0x89
    // carries ACCEL_LAST, so both fail.
    return (nFlags & ACCEL_VIRTKEY) && (nFlags & ~ACCEL_KNOWN) == 0;
}
} // namespace

std::string KeyText(unsigned nFlags, unsigned nKey) {
    if (nKey == 0 || !FlagsUsable(nFlags)) return {};
    int nIndex = FindKeyByCode(nKey);
    if (nIndex < 0) return {};
    // The modifiers always appear as Ctrl, Alt, Shift, whatever their bits. Flags 0x0D with key
    // 0x41 give "\tCtrl+Shift+A".
    std::string text = "\t";
    if (nFlags & ACCEL_CONTROL) text += "Ctrl+";
    if (nFlags & ACCEL_ALT) text += "Alt+";
    if (nFlags & ACCEL_SHIFT) text += "Shift+";
    return text + KeyTable()[static_cast<std::size_t>(nIndex)].pszName;
}

bool BindingAcceptable(unsigned nFlags, unsigned nKey) {
    // A nonzero key must be listed. Index 0 is reached only by code 0, which the first test
    // already takes, so > 0 here only rejects -1.
    return nKey == 0 || (FlagsUsable(nFlags) && FindKeyByCode(nKey) > 0);
}

bool ParseBindingValue(std::string_view value, unsigned& nKey, unsigned& nFlags) {
    std::size_t pos = 0;
    unsigned key = 0, flags = 0;
    // The limits match the entry's fields: a key fits in unsigned short and flags fit in unsigned
    // char.
    if (!ReadNumber(value, pos, 0xFFFF, key)) return false;
    while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t' || value[pos] == ',')) ++pos;
    // Blanks, tabs and commas in any mix separate the numbers, so "65, 9" gives key 65 and flags
    // 9. With no separator, the first read takes every digit and the second finds none.
    if (!ReadNumber(value, pos, 0xFF, flags)) return false;
    // The outputs are written only after both numbers have been read, so a failed parse leaves
    // them unchanged.
    nKey = key;
    nFlags = flags;
    return true;
}

std::string FormatBindingValue(unsigned nKey, unsigned nFlags) {
    // This is the form ParseBindingValue reads back: (65, 9) becomes "65,9".
    return std::to_string(nKey) + "," + std::to_string(nFlags);
}

bool CAccelEditor::Load(std::span<const CAccelEntry> table) {
    // A second load starts over: appending to what an earlier one left could pass the capacity.
    m_entries.clear();
    // Set even when the table overflows, so an overfull load counts as loaded, with its first
    // CAPACITY entries. Pending changes are kept across a load.
    m_bLoaded = true;
    for (const CAccelEntry& e : table) {
        // Tested before each push, so a table is refused only when one more entry would exceed the
        // capacity. A table of exactly 88 entries, with the mark on the last, loads fully.
        if (m_entries.size() == CAPACITY) return false;
        // The mark is dropped so that Commit can put it on whichever entry ends the edited list.
        m_entries.push_back({static_cast<unsigned char>(e.fVirt & ~ACCEL_LAST), e.nKey, e.nCmd});
        if (e.fVirt & ACCEL_LAST) break;
    }
    return true;
}

bool CAccelEditor::Find(unsigned nCmd, CAccelEntry& entry) const {
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const CAccelEntry& e) { return e.nCmd == nCmd; });
    if (it == m_entries.end()) return false;
    entry = *it;
    return true;
}

bool CAccelEditor::Set(const CAccelEntry& entry) {
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const CAccelEntry& e) { return e.nCmd == entry.nCmd; });
    // Removing a command that has no entry records no change.
    if (entry.nKey == 0) {
        if (it == m_entries.end()) return true;
        m_entries.erase(it);
        // A removal is recorded as key 0 and flags 0, with the command's id.
        m_changes.push_back({0, 0, entry.nCmd});
        return true;
    }
    // Capacity matters only when appending, so a replacement succeeds in a full editor. A
    // replacement records a change even when the entry is identical.
    if (it != m_entries.end())
        *it = entry;
    else if (m_entries.size() >= CAPACITY)
        return false;
    else
        m_entries.push_back(entry);
    m_changes.push_back(entry);
    return true;
}

std::vector<CAccelEntry> CAccelEditor::Commit() const {
    std::vector<CAccelEntry> table = m_entries;
    // An empty table gets no mark and comes back empty.
    if (!table.empty()) table.back().fVirt |= ACCEL_LAST;
    return table;
}

bool CAccelEditor::NextChange(CAccelEntry& change) {
    if (m_nNextChange >= m_changes.size()) return false;
    change = m_changes[m_nNextChange++];
    // Once the last change is taken the list is emptied. Changes made later then start a fresh
    // list instead of growing the old one.
    if (m_nNextChange == m_changes.size()) {
        m_changes.clear();
        m_nNextChange = 0;
    }
    return true;
}

// Unlike Load, this also drops pending changes and clears the loaded flag.
void CAccelEditor::Reset() {
    m_entries.clear();
    m_changes.clear();
    m_nNextChange = 0;
    m_bLoaded = false;
}
