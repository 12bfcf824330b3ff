// Key bindings: names, key texts, stored values and the accelerator editor's bounds.
#include "project/keybind.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

TEST(KeyNames, CommandsAndKeysInDialogOrder) {
    auto cmds = BindableCommands();
    ASSERT_EQ(cmds.size(), 91u);
    auto keys = KeyNames();
    ASSERT_EQ(keys.size(), 105u);
    struct CmdCase {
        std::size_t nIndex;
        unsigned nId;
        const char* pszName;
    };
    // The seams between groups, where an order slip would show.
    const CmdCase cmdCases[] = {
        {0, 1001, "File:New"},          {8, 1010, "File:Mail"},        {9, 1009, "File:Exit"},
        {10, 2002, "Edit:Redo"},        {11, 2003, "Edit:Cut"},        {12, 2005, "Edit:CutAppend"},
        {32, 2024, "Edit:SelFwdStart"}, {43, 3011, "Search:Grep"},     {44, 3012, "Search:NextDiff"},
        {45, 3013, "Search:PrevDiff"},  {54, 4008, "Set:Global"},      {55, 5002, "Project:Compile"},
        {62, 5000, "Project:Select"},   {63, 5001, "Project:Configure"}, {68, 6004, "Tool:0"},
        {77, 6013, "Tool:9"},           {78, 7000, "Window:TileVert"}, {84, 8001, "Help:Contents"},
        {90, 8007, "Help:About"},
    };
    for (const CmdCase& c : cmdCases) {
        EXPECT_EQ(cmds[c.nIndex].nId, c.nId) << c.nIndex;
        EXPECT_STREQ(cmds[c.nIndex].pszName, c.pszName) << c.nIndex;
    }
    struct KeyCase {
        std::size_t nIndex;
        const char* pszName;
        unsigned nCode;
    };
    const KeyCase keyCases[] = {
        {0, "Unassigned", 0},      {1, "A", 0x41},          {26, "Z", 0x5A},        {27, "0", 0x30},
        {36, "9", 0x39},           {37, "Num 0", 0x60},     {46, "Num 9", 0x69},    {47, "F1", 0x70},
        {70, "F24", 0x87},         {71, "Backspace", 0x08}, {81, "Space", 0x20},    {94, "Insert", 0x2D},
        {97, "Multiply", 0x6A},    {103, "Num Lock", 0x90}, {104, "Scroll Lock", 0x91},
    };
    for (const KeyCase& c : keyCases) {
        EXPECT_STREQ(keys[c.nIndex].pszName, c.pszName) << c.nIndex;
        EXPECT_EQ(keys[c.nIndex].nCode, c.nCode) << c.nIndex;
    }
    // Names and codes are unique, or a lookup would find the wrong one.
    std::set<std::string> names;
    std::set<unsigned> ids, codes;
    for (const auto& c : cmds) names.insert(c.pszName), ids.insert(c.nId);
    for (const auto& k : keys) codes.insert(k.nCode);
    EXPECT_EQ(names.size(), cmds.size());
    EXPECT_EQ(ids.size(), cmds.size());
    EXPECT_EQ(codes.size(), keys.size());
}

TEST(KeyNames, LookupsIgnoreCaseAndRefuseStrangers) {
    EXPECT_EQ(FindCommandByName("file:new"), 0);
    EXPECT_EQ(FindCommandByName("SEARCH:GREP"), 43);
    EXPECT_EQ(FindCommandByName("Search:Grep "), -1);
    EXPECT_EQ(FindCommandByName("Edit:Undo"), -1);
    EXPECT_EQ(FindCommandByName(""), -1);
    EXPECT_EQ(FindCommandById(2001), -1); // Undo keeps its built-in key
    EXPECT_EQ(FindCommandById(8007), 90);
    EXPECT_EQ(FindKeyByCode(0x2F), 96);
    EXPECT_EQ(FindKeyByCode(0xBA), -1);
}

TEST(KeyText, FlagsInFixedOrderAndUntextableKeys) {
    struct Case {
        unsigned nFlags, nKey;
        const char* pszText;
    };
    const Case cases[] = {
        {ACCEL_VIRTKEY | ACCEL_CONTROL | ACCEL_SHIFT, 0x74, "\tCtrl+Shift+F5"},
        {ACCEL_VIRTKEY | ACCEL_CONTROL | ACCEL_ALT, 0x31, "\tCtrl+Alt+1"},
        {ACCEL_VIRTKEY | ACCEL_SHIFT | ACCEL_ALT | ACCEL_CONTROL, 0x22, "\tCtrl+Alt+Shift+Page Down"},
        {ACCEL_VIRTKEY, 0x2D, "\tInsert"},
        {ACCEL_VIRTKEY | ACCEL_NOINVERT, 0x6E, "\tDecimal"},
        {0, 0, ""},                            // no key
        {ACCEL_VIRTKEY | ACCEL_CONTROL, 0, ""}, // no key, whatever the flags
        {0, 0x41, ""},                         // a key without flags
        {ACCEL_VIRTKEY, 0xBA, ""},             // a key not in the list
        // Hand-edited flags the dialog never makes: a character code, not a key; the end mark.
        {ACCEL_CONTROL, 0x41, ""},
        {ACCEL_CONTROL | ACCEL_SHIFT | ACCEL_ALT, 0x74, ""},
        {ACCEL_VIRTKEY | ACCEL_CONTROL | ACCEL_LAST, 0x41, ""},
        {ACCEL_VIRTKEY | 0x20, 0x41, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyText(c.nFlags, c.nKey), c.pszText) << c.nFlags << "," << c.nKey;
        EXPECT_EQ(BindingAcceptable(c.nFlags, c.nKey), c.nKey == 0 || *c.pszText) << c.nFlags << "," << c.nKey;
    }
}

TEST(KeyBindingValue, ParsedAndRefused) {
    struct Case {
        const char* pszValue;
        bool bOk;
        unsigned nKey, nFlags;
    };
    const Case cases[] = {
        {"116,13", true, 116, 13},
        {"65 , 9", true, 65, 9},
        {"0,0", true, 0, 0},
        {"49,,, 25", true, 49, 25},
        {"78 9", true, 78, 9},
        {"65,9junk", true, 65, 9}, // the numbers are read from the start, as the loader does
        {"65", false, 0, 0},
        {"65,", false, 0, 0},
        {",9", false, 0, 0},
        {" 65,9", false, 0, 0},
        {"-1,9", false, 0, 0},
        {"65,-9", false, 0, 0},
        {"65536,9", false, 0, 0},
        {"65,256", false, 0, 0},
        {"99999999999999999999999,9", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        unsigned nKey = 7, nFlags = 7;
        EXPECT_EQ(ParseBindingValue(c.pszValue, nKey, nFlags), c.bOk) << c.pszValue;
        EXPECT_EQ(nKey, c.bOk ? c.nKey : 7u) << c.pszValue;
        EXPECT_EQ(nFlags, c.bOk ? c.nFlags : 7u) << c.pszValue;
    }
    EXPECT_EQ(FormatBindingValue(116, 13), "116,13");
}

const unsigned char V = ACCEL_VIRTKEY, C = ACCEL_CONTROL, S = ACCEL_SHIFT;

TEST(AccelEditor, LoadStopsAtTheMarkAndClearsIt) {
    const std::vector<CAccelEntry> table = {
        {V | C, 'S', 1004}, {V, 0x71, 5005}, {V | C | ACCEL_LAST, 'Z', 2001}, {V, 0x72, 9999}};
    CAccelEditor ed;
    ASSERT_TRUE(ed.Load(table));
    EXPECT_EQ(ed.Count(), 3u);
    EXPECT_EQ(ed.Entries().back(), (CAccelEntry{V | C, 'Z', 2001}));
    CAccelEntry e;
    EXPECT_FALSE(ed.Find(9999, e));
    ASSERT_TRUE(ed.Find(5005, e));
    EXPECT_EQ(e, (CAccelEntry{V, 0x71, 5005}));
    EXPECT_FALSE(ed.HasChanges());
}

TEST(AccelEditor, SetReplacesRemovesAppendsAndRecordsInOrder) {
    const std::vector<CAccelEntry> table = {
        {V | C, 'S', 1004}, {V | C, 'X', 2003}, {V, 0x71, 5005}, {V | C | ACCEL_LAST, 'Z', 2001}};
    struct Step {
        CAccelEntry set;
        std::vector<CAccelEntry> after;
    };
    const Step steps[] = {
        // F2 given to Save replaces its Ctrl+S in place; Build keeps F2 too, later in the table.
        {{V, 0x71, 1004}, {{V, 0x71, 1004}, {V | C, 'X', 2003}, {V, 0x71, 5005}, {V | C, 'Z', 2001}}},
        // A removal closes the gap.
        {{0, 0, 2003}, {{V, 0x71, 1004}, {V, 0x71, 5005}, {V | C, 'Z', 2001}}},
        // Removing what has no key changes nothing and records nothing.
        {{0, 0, 2003}, {{V, 0x71, 1004}, {V, 0x71, 5005}, {V | C, 'Z', 2001}}},
        // A new command goes to the end.
        {{V | C | S, 0x74, 3011}, {{V, 0x71, 1004}, {V, 0x71, 5005}, {V | C, 'Z', 2001}, {V | C | S, 0x74, 3011}}},
    };
    CAccelEditor ed;
    ASSERT_TRUE(ed.Load(table));
    for (const Step& s : steps) {
        EXPECT_TRUE(ed.Set(s.set));
        EXPECT_EQ(ed.Entries(), s.after) << s.set.nCmd;
    }
    std::vector<CAccelEntry> committed = ed.Commit();
    ASSERT_EQ(committed.size(), 4u);
    EXPECT_EQ(committed.back().fVirt, V | C | S | ACCEL_LAST);
    EXPECT_EQ(committed[2].fVirt, V | C);
    const std::vector<CAccelEntry> changes = {{V, 0x71, 1004}, {0, 0, 2003}, {V | C | S, 0x74, 3011}};
    std::vector<CAccelEntry> taken;
    for (CAccelEntry c; ed.NextChange(c);) taken.push_back(c);
    EXPECT_EQ(taken, changes);
    EXPECT_FALSE(ed.HasChanges());
    ed.Reset();
    EXPECT_EQ(ed.Count(), 0u);
    EXPECT_FALSE(ed.Loaded());
}

TEST(AccelEditor, NeverHoldsMoreThanItsCapacity) {
    // The built-in table plus a key for every command is more than the editor may hold.
    std::vector<CAccelEntry> table = {{V | C, 'Z', 2001}, {V | C | ACCEL_LAST, 'S', 1004}};
    CAccelEditor ed;
    ASSERT_TRUE(ed.Load(table));
    std::size_t nSet = 0;
    for (const CCommandName& c : BindableCommands())
        if (ed.Set({V | C | S, 0x70, c.nId})) ++nSet;
    EXPECT_EQ(ed.Count(), CAccelEditor::CAPACITY);
    EXPECT_EQ(nSet, CAccelEditor::CAPACITY - 1); // Save's was replaced; Help:About found it full
    // Replacing and removing still work when full; a removal makes room again.
    EXPECT_TRUE(ed.Set({V, 0x71, 1001}));
    EXPECT_TRUE(ed.Set({0, 0, 1001}));
    EXPECT_TRUE(ed.Set({V, 0x71, 8007}));
    EXPECT_FALSE(ed.Set({V, 0x72, 1001}));

    // Loading again, as a second opening of the dialog would, starts over instead of adding up.
    std::vector<CAccelEntry> full = ed.Commit();
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(ed.Load(full));
        EXPECT_EQ(ed.Count(), CAccelEditor::CAPACITY);
    }
    // A table larger than the editor is cut at its capacity and reported.
    std::vector<CAccelEntry> huge(CAccelEditor::CAPACITY + 5, CAccelEntry{V, 'A', 1001});
    huge.back().fVirt |= ACCEL_LAST;
    EXPECT_FALSE(ed.Load(huge));
    EXPECT_EQ(ed.Count(), CAccelEditor::CAPACITY);
}

} // namespace
