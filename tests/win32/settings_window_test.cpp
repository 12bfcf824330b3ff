// Key bindings in the frame, and the dialogs of Global Settings driven as a user would: Key
// Bindings, Global Settings itself, Page Setup and File Open Filters.
#include "dialogs/globaldlg.h"
#include "dialogs/otherdlgs.h"
#include "project/keybind_win.h"
#include "tests/win32/app_fixture.h"
#include "tests/win32/dialog_answerer.h"

#include <thread>
#include <vector>

namespace {

// ---- driving a dialog from a second thread; the test thread runs its modal loop ----

std::string ItemText(HWND hDlg, int nId) {
    // Zero-filled so a failed read returns ""; text longer than 255 characters comes back cut off.
    char text[256] = {};
    ::GetDlgItemTextA(hDlg, nId, text, sizeof text);
    return text;
}
bool Enabled(HWND hDlg, int nId) { return ::IsWindowEnabled(::GetDlgItem(hDlg, nId)) != 0; }
bool Checked(HWND hDlg, int nId) { return ::IsDlgButtonChecked(hDlg, nId) == BST_CHECKED; }
// Sent from the driver thread, the click is handled on the dialog's own thread, and the call
// returns only after that, so reads that follow see the dialog's reaction.
void Click(HWND hDlg, int nId) { ::SendMessageA(::GetDlgItem(hDlg, nId), BM_CLICK, 0, 0); }
// LB_SETCURSEL moves the selection without telling the owner, so the LBN_SELCHANGE a user's click
// would bring is sent by hand; without it the dialog would not update the controls that follow the
// selected line.
void SelectLine(HWND hDlg, int nId, int nIndex) {
    HWND hList = ::GetDlgItem(hDlg, nId);
    ::SendMessageA(hList, LB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}
// The same for the key combo box, which also changes its selection silently; the tests use index 0
// as the "Unassigned" entry.
void SelectKey(HWND hDlg, int nIndex) {
    HWND hBox = ::GetDlgItem(hDlg, IDC_KEY_KEY);
    ::SendMessageA(hBox, CB_SETCURSEL, static_cast<WPARAM>(nIndex), 0);
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDC_KEY_KEY, CBN_SELCHANGE), reinterpret_cast<LPARAM>(hBox));
}
int ComboIndex(HWND hDlg, int nId) {
    return static_cast<int>(::SendMessageA(::GetDlgItem(hDlg, nId), CB_GETCURSEL, 0, 0));
}
int ListCount(HWND hDlg, int nId) {
    return static_cast<int>(::SendMessageA(::GetDlgItem(hDlg, nId), LB_GETCOUNT, 0, 0));
}
// Presses a button that may answer with a message box; the box's text ("" when none came and the
// dialog is still open), the box closed with OK.
std::string PressExpectingBox(HWND hDlg, int nId) {
    ::PostMessageA(hDlg, WM_COMMAND, static_cast<WPARAM>(nId), 0);
    // The command is posted, not sent, because the button may open a modal message box: a send
    // would block this thread until the box closed, and only this thread closes it.
    HWND hBox = nullptr;
    WaitFor(
        [&] {
            // A box counts only if it is not the dialog itself and carries the application's
            // title, which the message boxes use.
            hBox = FindOwnDialogBox([&](HWND h) {
                char text[64] = {};
                ::GetWindowTextA(h, text, sizeof text);
                return h != hDlg && text == LoadResString(IDS_APP_TITLE);
            });
            // Waiting stops when a box appears or the dialog has closed after an accepted press;
            // after 3000 ms with neither, "" comes back with the dialog still open.
            return hBox != nullptr || !::IsWindow(hDlg);
        },
        3000);
    if (!hBox) return "";
    // The box is closed with OK, and its disappearance awaited, so the next press cannot find this
    // box again.
    std::string text = ItemText(hBox, 0xFFFF);
    ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
    WaitFor([&] { return !::IsWindow(hBox); });
    return text;
}
// Positions in the dialog's command list and key combo, as SelectLine and SelectKey expect them.
int IndexOfCommand(const char* pszName) { return FindCommandByName(pszName); }
int IndexOfKey(unsigned nCode) { return FindKeyByCode(nCode); }

// Runs a dialog modally here while fn drives it from another thread.
template <class Dlg, class Fn> INT_PTR DriveDialog(Dlg& dlg, const char* pszTitle, Fn fn) {
    // The driver starts before DoModal so it is already waiting when the dialog appears; fn then
    // runs there while DoModal's message loop runs on this thread. fn must end the dialog, or
    // DoModal never returns and join is never reached.
    std::thread driver([&] {
        if (HWND hDlg = WaitForDialog(pszTitle)) fn(hDlg);
    });
    INT_PTR nResult = dlg.DoModal();
    // Joining only after DoModal returns keeps the dialog and everything the lambda captured alive
    // while fn still uses them.
    driver.join();
    return nResult;
}

// Short names for building the expected flag combinations below.
const unsigned char V = ACCEL_VIRTKEY, C = ACCEL_CONTROL, S = ACCEL_SHIFT, A = ACCEL_ALT;

// The frame's bindings and menus as the built-in ones, whatever a test applied.
struct CRestoreBindings {
    // Removing the section and applying with true rebuilds the table and menus from the built-in
    // bindings alone; as a fixture member this runs when the fixture is destroyed, after TearDown.
    ~CRestoreBindings() {
        CQxSettings& s = TheApp().m_settings;
        s.m_pIniFile->RemoveSection(SECTION_KEY_BINDINGS);
        TheApp().Frame()->Menus().ApplyKeyBindings(true);
    }
};

class KeyBindingsTest : public AppTest {
protected:
    CRestoreBindings m_restore;
    // The tests replace the tool list, so it is saved in SetUp and copied back in TearDown before
    // AppTest's own teardown.
    CToolList m_savedTools;
    void SetUp() override { m_savedTools.CopyFrom(TheApp().m_settings.m_tools); }
    void TearDown() override {
        TheApp().m_settings.m_tools.CopyFrom(m_savedTools);
        AppTest::TearDown();
    }
    std::vector<CAccelEntry> Table() { return AccelTableEntries(Frame().Menus().AccelTable()); }
    // Returns the first entry for the command, or -1; the order matters because an earlier entry
    // wins when two share a key.
    static int Position(const std::vector<CAccelEntry>& t, unsigned nCmd) {
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].nCmd == nCmd) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(KeyBindingsTest, StoredBindingsApplyToTableMenusAndTools) {
    CQxSettings& s = TheApp().m_settings;
    // Two tools, so that both Tool:0 and Tool:1 exist to be bound.
    CToolList tools;
    for (const char* text : {"&A", "&B"}) {
        CToolSpec t;
        t.m_strCommand = "cmd.exe";
        t.m_strMenuText = text;
        tools.Add(t);
    }
    s.m_tools.CopyFrom(tools);
    struct Entry {
        const char* pszName;
        const char* pszValue;
    };
    // Each value is "key code,flags", and "0,0" removes a binding. A refused entry (no flags, a
    // key outside the list, an unknown name, a command that cannot be rebound) leaves the built-in
    // binding in place, which the expectations check.
    const Entry entries[] = {
        {"Search:Grep", "117,13"}, // Ctrl+Shift+F6
        {"file:new", "114,9"},     // names compare without case
        {"Edit:Cut", "0,0"},       // removed
        {"Tool:1", "49,25"},
        {"File:Save", "113,1"},    // F2, which Build keeps too
        {"Edit:Copy", "65,0"},     // a key without flags: refused
        {"Edit:Paste", "186,9"},   // a key not in the list: refused
        {"No:Such", "65,9"},
        {"Edit:Undo", "65,9"},     // not one of the rebindable commands
    };
    for (const Entry& e : entries) s.m_pIniFile->SetString(SECTION_KEY_BINDINGS, e.pszName, e.pszValue);
    Frame().Menus().ApplyKeyBindings(true);

    std::vector<CAccelEntry> t = Table();
    struct Expect {
        unsigned nCmd;
        CAccelEntry entry; // nCmd 0: no entry
    };
    // Keyed by command id; an expected entry with nCmd 0 means the command must have no entry at
    // all.
    const Expect expected[] = {
        {3011, {V | C | S, VK_F6, 3011}}, {1001, {V | C, VK_F3, 1001}}, {2003, {0, 0, 0}},
        {6005, {V | C | A, '1', 6005}},   {1004, {V, VK_F2, 1004}},     {2004, {V | C, 'C', 2004}},
        {2007, {V | C, 'V', 2007}},       {2001, {V | C, 'Z', 2001}},
    };
    for (const Expect& x : expected) {
        int i = Position(t, x.nCmd);
        if (x.entry.nCmd == 0) {
            EXPECT_EQ(i, -1) << x.nCmd;
            continue;
        }
        ASSERT_GE(i, 0) << x.nCmd;
        // ACCEL_LAST is masked off so that only the modifier and virtual-key flags listed in the
        // expectation are compared.
        EXPECT_EQ(t[static_cast<std::size_t>(i)].fVirt & ~ACCEL_LAST, x.entry.fVirt) << x.nCmd;
        EXPECT_EQ(t[static_cast<std::size_t>(i)].nKey, x.entry.nKey) << x.nCmd;
    }
    // F2 answers Save first: its entry took Ctrl+S's place, ahead of Build's.
    ASSERT_GE(Position(t, 5005), 0);
    EXPECT_LT(Position(t, 1004), Position(t, 5005));
    // The section is consumed: only later changes are written back.
    std::string value;
    // Applying removed the stored section, so a later commit writes only what changes after it.
    EXPECT_FALSE(s.m_pIniFile->GetString(SECTION_KEY_BINDINGS, "Search:Grep", value));
    // Tool 1's new key shows after a tab in its menu text; tool 0 has no key, so its text is
    // empty.
    EXPECT_EQ(s.m_tools.AccelText(1), "\tCtrl+Alt+1");
    EXPECT_EQ(s.m_tools.AccelText(0), "");

    // The menus of document windows show the new keys.
    ASSERT_NE(Frame().Documents().NewUntitled(), nullptr);
    Pump();
    HMENU hMenu = ::GetMenu(Frame().m_hWnd);
    EXPECT_EQ(MenuText(hMenu, ID_SEARCH_GLOBAL), "&Global Search...\tCtrl+Shift+F6");
    // Cut lost its key, so its text must have no tab at all.
    EXPECT_EQ(MenuText(hMenu, ID_EDIT_CUT).find('\t'), std::string::npos) << MenuText(hMenu, ID_EDIT_CUT);
    EXPECT_NE(MenuText(hMenu, ID_FILE_NEW).find("\tCtrl+F3"), std::string::npos);
    EXPECT_NE(MenuText(hMenu, ID_EDIT_COPY).find("\tCtrl+C"), std::string::npos);
}

TEST_F(KeyBindingsTest, DialogEnablesShowsClashesAndSets) {
    // The dialog's changes go into editor, which is read back with Find and then committed.
    CAccelEditor editor;
    // Every field starts at the opposite of its expected value, so a driver that never ran fails
    // each check.
    struct Seen {
        int nKeyOnOpen = -1;
        bool bCtrlOnOpen = false, bSetOnOpen = true;
        int nKeyUnbound = -1;
        bool bChecksUnbound = true;
        bool bSetAfterKey = false, bChecksAfterKey = false;
        std::vector<std::string> clashes;
        bool bSetAfterSet = true;
        bool bChecksUnassigned = true, bSetUnassigned = false;
    } seen;
    const int nGrep = IndexOfCommand("Search:Grep"), nTool = IndexOfCommand("Tool:0"),
              nF5 = IndexOfKey(VK_F5);
    CKeyBindingsDialog dlg(Frame(), editor, Frame().Menus().AccelTable(), Frame().m_hWnd);
    INT_PTR nResult = DriveDialog(dlg, "Key Bindings", [&](HWND h) {
        seen.nKeyOnOpen = ComboIndex(h, IDC_KEY_KEY); // File:New shows Ctrl+N
        seen.bCtrlOnOpen = Checked(h, IDC_KEY_CONTROL);
        seen.bSetOnOpen = Enabled(h, IDC_KEY_SET);
        // Tool:0 has no key: the combo shows index 0 and all three modifiers are disabled.
        SelectLine(h, IDC_KEY_COMMANDS, nTool);
        seen.nKeyUnbound = ComboIndex(h, IDC_KEY_KEY);
        seen.bChecksUnbound = Enabled(h, IDC_KEY_CONTROL) || Enabled(h, IDC_KEY_SHIFT) || Enabled(h, IDC_KEY_ALT);
        // Choosing F5 enables Set and all three modifier boxes.
        SelectKey(h, nF5);
        seen.bSetAfterKey = Enabled(h, IDC_KEY_SET);
        seen.bChecksAfterKey = Enabled(h, IDC_KEY_CONTROL) && Enabled(h, IDC_KEY_SHIFT) && Enabled(h, IDC_KEY_ALT);
        // The modifiers add up click by click: F5 alone, Ctrl+F5, Ctrl+Shift+F5, then
        // Ctrl+Shift+Alt+F5, which is the only free one, so its clash text is "".
        seen.clashes.push_back(ItemText(h, IDC_KEY_CLASH));
        Click(h, IDC_KEY_CONTROL);
        seen.clashes.push_back(ItemText(h, IDC_KEY_CLASH));
        Click(h, IDC_KEY_SHIFT);
        seen.clashes.push_back(ItemText(h, IDC_KEY_CLASH));
        Click(h, IDC_KEY_ALT);
        seen.clashes.push_back(ItemText(h, IDC_KEY_CLASH));
        Click(h, IDC_KEY_SET);
        // Once set, the shown key equals the command's binding, so Set goes disabled again.
        seen.bSetAfterSet = Enabled(h, IDC_KEY_SET);
        // Global Search loses its key: "Unassigned" disables the modifiers and Set removes it.
        SelectLine(h, IDC_KEY_COMMANDS, nGrep);
        SelectKey(h, 0);
        seen.bChecksUnassigned = Enabled(h, IDC_KEY_CONTROL);
        seen.bSetUnassigned = Enabled(h, IDC_KEY_SET);
        Click(h, IDC_KEY_SET);
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(nResult, IDOK);
    EXPECT_EQ(seen.nKeyOnOpen, IndexOfKey('N'));
    EXPECT_TRUE(seen.bCtrlOnOpen);
    EXPECT_FALSE(seen.bSetOnOpen);
    EXPECT_EQ(seen.nKeyUnbound, 0);
    EXPECT_FALSE(seen.bChecksUnbound);
    EXPECT_TRUE(seen.bSetAfterKey);
    EXPECT_TRUE(seen.bChecksAfterKey);
    const std::vector<std::string> clashes = {"This key is already bound to Search:Find",
                                              "This key is already bound to Search:FindNext",
                                              "This key is already bound to Search:Grep",
                                              ""}; // Ctrl+Alt+Shift+F5 is free
    EXPECT_EQ(seen.clashes, clashes);
    EXPECT_FALSE(seen.bSetAfterSet);
    EXPECT_FALSE(seen.bChecksUnassigned);
    EXPECT_TRUE(seen.bSetUnassigned);

    CAccelEntry e;
    // Tool:0 (6004) now has all four flags on F5, and Global Search (3011) has no entry left in
    // the editor.
    ASSERT_TRUE(editor.Find(6004, e));
    EXPECT_EQ(e, (CAccelEntry{V | C | S | A, VK_F5, 6004}));
    EXPECT_FALSE(editor.Find(3011, e));
    // The frame takes the changes and stores them as the section's values.
    Frame().Menus().CommitKeyBindings(editor);
    std::string value;
    ASSERT_TRUE(TheApp().m_settings.m_pIniFile->GetString(SECTION_KEY_BINDINGS, "Tool:0", value));
    // The value is "key code,flags"; a removal is stored as "0,0" rather than by deleting the key,
    // so it still overrides the built-in binding on the next apply.
    EXPECT_EQ(value, "116,29");
    ASSERT_TRUE(TheApp().m_settings.m_pIniFile->GetString(SECTION_KEY_BINDINGS, "Search:Grep", value));
    EXPECT_EQ(value, "0,0");
    EXPECT_EQ(Position(Table(), 3011), -1);
}

TEST_F(KeyBindingsTest, ReopeningAfterOkContinuesWithinCapacity) {
    // Two openings under one Global Settings: the second starts from the first one's keys.
    CAccelEditor editor;
    // One editor serves both openings, so the second dialog starts from the key the first one set.
    for (int round = 0; round < 2; ++round) {
        CKeyBindingsDialog dlg(Frame(), editor, Frame().Menus().AccelTable(), Frame().m_hWnd);
        INT_PTR nResult = DriveDialog(dlg, "Key Bindings", [&](HWND h) {
            SelectLine(h, IDC_KEY_COMMANDS, IndexOfCommand(round == 0 ? "Tool:0" : "Tool:1"));
            SelectKey(h, IndexOfKey(round == 0 ? VK_F6 : VK_F7));
            Click(h, IDC_KEY_SET);
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        });
        ASSERT_EQ(nResult, IDOK);
        // Checked in each round: reopening must not grow the editor past its fixed capacity.
        EXPECT_LE(editor.Count(), CAccelEditor::CAPACITY);
    }
    CAccelEntry e;
    EXPECT_TRUE(editor.Find(6004, e));
    EXPECT_TRUE(editor.Find(6005, e));
    // Neither tool had a key before, so each round adds one entry: the table's entries plus two.
    // Table() still reads the frame's table, as nothing was committed.
    EXPECT_EQ(editor.Count(), Table().size() + 2);
}

// ---- Global Settings ----

TEST_F(AppTest, GlobalSettingsIndentBoxesFollowEachOtherAndCountColumnsIsHidden) {
    CGlobalSettingsDialog dlg(Frame(), Frame().Menus().AccelTable());
    struct Seen {
        bool bHidden = false, bBlockAfterUncheck = true, bMaintainAfterBlock = false;
    } seen;
    DriveDialog(dlg, "Global Settings", [&](HWND h) {
        seen.bHidden = !::IsWindowVisible(::GetDlgItem(h, IDC_GS_COUNT_COLUMNS));
        // Both boxes are forced on first, whatever the stored settings, so the two clicks below
        // start from a known state.
        if (!Checked(h, IDC_GS_MAINTAIN_INDENT)) Click(h, IDC_GS_MAINTAIN_INDENT);
        if (!Checked(h, IDC_GS_BLOCK_INDENT)) Click(h, IDC_GS_BLOCK_INDENT);
        Click(h, IDC_GS_MAINTAIN_INDENT); // off: Block goes off too
        seen.bBlockAfterUncheck = Checked(h, IDC_GS_BLOCK_INDENT);
        Click(h, IDC_GS_BLOCK_INDENT); // on: Maintain comes on too
        seen.bMaintainAfterBlock = Checked(h, IDC_GS_MAINTAIN_INDENT);
        ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_TRUE(seen.bHidden);
    EXPECT_FALSE(seen.bBlockAfterUncheck);
    EXPECT_TRUE(seen.bMaintainAfterBlock);
}

TEST_F(AppTest, GlobalSettingsApplyTakesOnlyWidthsTheLoaderKeeps) {
    struct Case {
        const char* pszTab;
        const char* pszIndent;
        const char* pszMessage; // "" when accepted
    };
    // Tab size must be 2 to 8 and indent 1 to 8; an empty or two-digit field is refused like any
    // value out of range. Each refused press leaves the dialog open for the next case; the last
    // case sits on both limits (8 and 1) and closes it.
    const Case cases[] = {
        {"", "4", "Tab size must be from 2 to 8"},    {"1", "4", "Tab size must be from 2 to 8"},
        {"9", "4", "Tab size must be from 2 to 8"},   {"12", "4", "Tab size must be from 2 to 8"},
        {"4", "0", "Indent size must be from 1 to 8"}, {"4", "9", "Indent size must be from 1 to 8"},
        {"8", "1", ""},
    };
    CGlobalSettingsDialog dlg(Frame(), Frame().Menus().AccelTable());
    std::vector<std::string> messages;
    INT_PTR nResult = DriveDialog(dlg, "Global Settings", [&](HWND h) {
        for (const Case& c : cases) {
            ::SetDlgItemTextA(h, IDC_GS_TAB, c.pszTab);
            ::SetDlgItemTextA(h, IDC_GS_INDENT, c.pszIndent);
            messages.push_back(PressExpectingBox(h, IDOK));
        }
    });
    ASSERT_EQ(nResult, IDOK);
    ASSERT_EQ(messages.size(), std::size(cases));
    for (std::size_t i = 0; i < messages.size(); ++i)
        EXPECT_EQ(messages[i], cases[i].pszMessage) << cases[i].pszTab << " " << cases[i].pszIndent;
    // The accepted values are kept in the dialog's members after it closes.
    EXPECT_EQ(dlg.m_nTabSize, 8);
    EXPECT_EQ(dlg.m_nShiftWidth, 1);
}

// Global Settings through the frame's command, with these boxes clicked before Apply.
void ApplyThroughDialog(std::vector<int> clicks) {
    // The lambda holds clicks by reference; joining before returning keeps the vector alive while
    // the driver reads it.
    std::thread driver([&] {
        if (HWND h = WaitForDialog("Global Settings")) {
            for (int id : clicks) Click(h, id);
            ::PostMessageA(h, WM_COMMAND, IDOK, 0);
        }
    });
    // The command runs the dialog modally on this thread while the driver clicks and confirms.
    TheApp().Frame()->RouteCommand(ID_OPT_GLOBAL_SETTINGS);
    driver.join();
}

TEST_F(AppTest, GlobalSettingsApplyHidesStatusBarAndGraysProjectPopup) {
    CQxSettings& s = TheApp().m_settings;
    ASSERT_FALSE(s.m_lFlags & FLAG_HIDE_STATUS_BAR);
    ASSERT_FALSE(s.m_lFlags & FLAG_NO_PROJECT);
    // The bar and the popup come back the way they went.
    struct CRestoreBars {
        ~CRestoreBars() {
            // Clicking the same two boxes again turns both options back; this is done only when
            // the project flag shows that the first apply took effect.
            if (TheApp().m_settings.m_lFlags & FLAG_NO_PROJECT) ApplyThroughDialog({IDC_GS_STATUS_BAR, IDC_GS_PROJECT});
        }
    } restore;
    ApplyThroughDialog({IDC_GS_STATUS_BAR, IDC_GS_PROJECT});
    EXPECT_TRUE(s.m_lFlags & FLAG_NO_PROJECT);
    EXPECT_TRUE(s.m_lFlags & FLAG_HIDE_STATUS_BAR);
    EXPECT_EQ(::FindWindowExA(Frame().m_hWnd, nullptr, "CQxStatusBar", nullptr), nullptr);
    // The popup checked is the third top-level menu, counted by position.
    UINT nState = ::GetMenuState(::GetMenu(Frame().m_hWnd), 2, MF_BYPOSITION);
    EXPECT_TRUE(nState & MF_GRAYED);
}

// ---- Page Setup ----

// The measurement system and decimal separator of the system's settings, put back afterwards.
class CRestoreIntl {
public:
    // The system's current values are read before any case changes them, and the destructor writes
    // them back.
    CRestoreIntl() {
        m_strMeasure = Read("iMeasure");
        m_strDecimal = Read("sDecimal");
    }
    ~CRestoreIntl() {
        Write("iMeasure", m_strMeasure);
        Write("sDecimal", m_strDecimal);
    }
    void Set(bool bInches, const char* pszDecimal) {
        ::WriteProfileStringA("intl", "iMeasure", bInches ? "1" : "0");
        ::WriteProfileStringA("intl", "sDecimal", pszDecimal);
    }

private:
    static std::string Read(const char* pszKey) {
        // The same default string sits in the buffer and is passed as the default, so an absent
        // key reads back as that marker.
        char buf[32] = "\x01";
        ::GetProfileStringA("intl", pszKey, "\x01", buf, sizeof buf);
        return buf;
    }
    // A key that was absent is deleted again by writing nullptr, instead of being left with a
    // value it never had.
    static void Write(const char* pszKey, const std::string& value) {
        ::WriteProfileStringA("intl", pszKey, value == "\x01" ? nullptr : value.c_str());
    }
    std::string m_strMeasure, m_strDecimal;
};

TEST_F(AppTest, PageSetupShowsAndReadsMarginsInTheSystemsUnit) {
    CRestoreIntl intl;
    struct Case {
        bool bInches;
        const char* pszDecimal;
        CPageMargins in;
        const char* pszGroup;
        std::vector<std::string> shown; // left, right, top, bottom
        const char* pszLeftTyped;
        bool bRefused;
        int nLeftStored;
    };
    // Margins are stored in hundredths of a centimetre: 250 shows "2.50" cm, 254 shows "1.00"
    // inch, and 1.5 typed in inches is stored as 381. The input runs left, top, right, bottom
    // while shown runs left, right, top, bottom, so a top of 200 shows 0.79 inches (200/254). With
    // a comma as separator, "2.5" is refused.
    const Case cases[] = {
        {false, ".", {250, 200, 250, 200}, "Margins (cm)", {"2.50", "2.50", "2.00", "2.00"}, "2.5", false, 250},
        {true, ".", {254, 200, 250, 200}, "Margins (inches)", {"1.00", "0.98", "0.79", "0.79"}, "1.5", false, 381},
        {false, ",", {250, 200, 250, 200}, "Margins (cm)", {"2,50", "2,50", "2,00", "2,00"}, "2,5", false, 250},
        {false, ",", {250, 200, 250, 200}, "Margins (cm)", {"2,50", "2,50", "2,00", "2,00"}, "2.5", true, 0},
        // A stored value the fields cannot hold shows at their limit, which OK then takes as shown.
        {false, ".", {250, 200, 99999, -5}, "Margins (cm)", {"2.50", "327.67", "2.00", "0.00"}, "2.5", false, 250},
    };
    for (const Case& c : cases) {
        intl.Set(c.bInches, c.pszDecimal);
        CPageSetupDialog dlg(Frame(), Frame().m_hWnd);
        dlg.m_strHeader = "&f";
        dlg.m_strFooter = "Page &p";
        dlg.m_margins = c.in;
        std::string group, message;
        std::vector<std::string> shown;
        INT_PTR nResult = DriveDialog(dlg, "Page Setup", [&](HWND h) {
            group = ItemText(h, IDC_PS_MARGINS);
            for (int id : {IDC_PS_LEFT, IDC_PS_RIGHT, IDC_PS_TOP, IDC_PS_BOTTOM}) shown.push_back(ItemText(h, id));
            ::SetDlgItemTextA(h, IDC_PS_LEFT, c.pszLeftTyped);
            message = PressExpectingBox(h, IDOK);
            // A refused press leaves the dialog open with its box closed, so it is cancelled here;
            // after an accepted press h is no longer a window.
            if (::IsWindow(h)) ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
        });
        EXPECT_EQ(group, c.pszGroup) << c.pszLeftTyped;
        EXPECT_EQ(shown, c.shown) << c.pszLeftTyped;
        if (c.bRefused) {
            EXPECT_EQ(message, "Invalid setting for margin");
            EXPECT_EQ(nResult, IDCANCEL);
        } else {
            EXPECT_EQ(message, "");
            ASSERT_EQ(nResult, IDOK) << c.pszLeftTyped;
            EXPECT_EQ(dlg.m_margins.nLeft, c.nLeftStored);
            EXPECT_EQ(dlg.m_margins.nTop, c.in.nTop); // what was not touched comes back as it went in
        }
    }
}

// ---- File Open Filters ----

TEST_F(AppTest, FileFiltersEnablingFollowsTheList) {
    struct Seen {
        bool bOkEmpty = true, bDeleteEmpty = true, bNewEmpty = false, bEditEmpty = true;
        bool bOkAfterNew = false;
        std::string descAfterNew;
        bool bStillOpenWithoutWildCards = false;
        bool bOkWithoutDescription = true;
        bool bUpOnFirst = true, bDownOnFirst = false;
    } seen;
    // An empty filter string, so the dialog opens with no lines.
    CFileFiltersDialog dlg(Frame(), Frame().m_hWnd, "");
    INT_PTR nResult = DriveDialog(dlg, "File Open Filters", [&](HWND h) {
        seen.bOkEmpty = Enabled(h, IDOK);
        seen.bDeleteEmpty = Enabled(h, IDC_FF_DELETE);
        seen.bNewEmpty = Enabled(h, IDC_FF_NEW);
        seen.bEditEmpty = Enabled(h, IDC_FF_DESCRIPTION);
        ::SendMessageA(h, WM_COMMAND, IDC_FF_NEW, 0);
        seen.bOkAfterNew = Enabled(h, IDOK);
        seen.descAfterNew = ItemText(h, IDC_FF_DESCRIPTION);
        ::SendMessageA(h, WM_COMMAND, IDOK, 0); // no wild cards yet: refused
        // The refused OK leaves the dialog open; because the send is synchronous, this check runs
        // after the refusal.
        seen.bStillOpenWithoutWildCards = ::IsWindow(h) != 0;
        ::SetDlgItemTextA(h, IDC_FF_WILDCARDS, "*.a");
        ::SendMessageA(h, WM_COMMAND, IDC_FF_NEW, 0);
        ::SetDlgItemTextA(h, IDC_FF_DESCRIPTION, "");
        // An empty description disables OK, and a description with a bar is refused the same way.
        seen.bOkWithoutDescription = Enabled(h, IDOK);
        ::SetDlgItemTextA(h, IDC_FF_DESCRIPTION, "B|b"); // a bar is refused like an empty field
        ::SetDlgItemTextA(h, IDC_FF_WILDCARDS, "*.b");
        ::SendMessageA(h, WM_COMMAND, IDOK, 0);
        ::SetDlgItemTextA(h, IDC_FF_DESCRIPTION, "B");
        // The first of the two lines; on it Up is disabled and Down enabled.
        SelectLine(h, IDC_FF_LIST, 0);
        seen.bUpOnFirst = Enabled(h, IDC_FF_UP);
        seen.bDownOnFirst = Enabled(h, IDC_FF_DOWN);
        ::SetDlgItemTextA(h, IDC_FF_DESCRIPTION, "A");
        ::PostMessageA(h, WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(nResult, IDOK);
    EXPECT_FALSE(seen.bOkEmpty);
    EXPECT_FALSE(seen.bDeleteEmpty);
    EXPECT_TRUE(seen.bNewEmpty);
    EXPECT_FALSE(seen.bEditEmpty);
    EXPECT_TRUE(seen.bOkAfterNew);
    EXPECT_EQ(seen.descAfterNew, "New");
    EXPECT_TRUE(seen.bStillOpenWithoutWildCards);
    EXPECT_FALSE(seen.bOkWithoutDescription);
    EXPECT_FALSE(seen.bUpOnFirst);
    EXPECT_TRUE(seen.bDownOnFirst);
    // Each filter is stored as its description and then its wild cards, each followed by a bar;
    // the rename to "A" went to the selected first line.
    EXPECT_EQ(dlg.m_strList, "A|*.a|B|*.b|");
}

TEST_F(AppTest, FileFiltersShowTheFirstTenAndOfferNoMore) {
    std::string twelve;
    // Twelve pairs such as "D0|*.0|" for i = 0, two more than the dialog shows.
    for (int i = 0; i < 12; ++i) twelve += "D" + std::to_string(i) + "|*." + std::to_string(i) + "|";
    CFileFiltersDialog dlg(Frame(), Frame().m_hWnd, twelve);
    int nLines = 0;
    bool bNew = true, bDownOnLast = true, bUpOnLast = false;
    DriveDialog(dlg, "File Open Filters", [&](HWND h) {
        // Only the first ten lines are shown, New is disabled with the list full, and index 9 is
        // the last line, so Down is disabled there.
        nLines = ListCount(h, IDC_FF_LIST);
        bNew = Enabled(h, IDC_FF_NEW);
        SelectLine(h, IDC_FF_LIST, 9);
        bDownOnLast = Enabled(h, IDC_FF_DOWN);
        bUpOnLast = Enabled(h, IDC_FF_UP);
        ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(nLines, 10);
    EXPECT_FALSE(bNew);
    EXPECT_FALSE(bDownOnLast);
    EXPECT_TRUE(bUpOnLast);
}

} // namespace
