// Global Settings driven from outside: a key binding, an option, the margins and a file filter set
// through the dialogs are still in effect after the program is started again.
#include "resources/resource.h"
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Lines of the Key Bindings dialog's lists, found by their texts (the lists grow as commands are
// added): "Search:Grep" among the commands, "F6" among the keys.
WPARAM GrepLine(HWND hKeys) {
    // LB_FINDSTRINGEXACT with a start of -1 searches the whole list. A miss gives LB_ERR, which is
    // negative, so callers cast the WPARAM back to LRESULT before they test it.
    return static_cast<WPARAM>(::SendDlgItemMessageA(hKeys, IDC_KEY_COMMANDS, LB_FINDSTRINGEXACT,
                                                     static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("Search:Grep")));
}
LRESULT F6Key(HWND hKeys) {
    return ::SendDlgItemMessageA(hKeys, IDC_KEY_KEY, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                 reinterpret_cast<LPARAM>("F6"));
}

// Polls with WaitFor until a visible top-level window of the given process has exactly this title.
// The result stays nullptr if no window matched by the time the wait ends.
HWND FindDialog(DWORD dwProcessId, const char* pszTitle) {
    struct Find {
        DWORD dwPid;
        const char* pszTitle;
        HWND hFound;
    } d{dwProcessId, pszTitle, nullptr};
    WaitFor([&] {
        ::EnumWindows(
            [](HWND h, LPARAM l) -> BOOL {
                // The LPARAM carries the address of d, so the lambda can report back without
                // captures, which a plain callback cannot have.
                auto* p = reinterpret_cast<Find*>(l);
                DWORD pid = 0;
                ::GetWindowThreadProcessId(h, &pid);
                // Longer titles are cut to 63 characters, so a title of 64 or more characters
                // would never compare equal.
                char text[64] = {};
                ::GetWindowTextA(h, text, sizeof text);
                if (pid != p->dwPid || !::IsWindowVisible(h) || std::string(text) != p->pszTitle) return TRUE;
                p->hFound = h;
                // FALSE stops EnumWindows at the first match; TRUE above keeps it going past other
                // processes' windows.
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&d));
        // hFound is written only on a match, so once set it stays set across later polls.
        return d.hFound != nullptr;
    });
    return d.hFound;
}

// Opens a sub-dialog from Global Settings, or Global Settings itself from the frame.
HWND Open(const COrbeldProcess& orbeld, HWND hFrom, int nCommand, const char* pszTitle) {
    ::PostMessageA(hFrom, WM_COMMAND, static_cast<WPARAM>(nCommand), 0);
    // The command is posted, not sent, because the frame's handler runs the modal dialog and a
    // SendMessage would not return until the dialog closed; the dialog is therefore found by
    // polling.
    return FindDialog(orbeld.ProcessId(), pszTitle);
}
// Waits until the dialog is destroyed, so a following Open cannot find the old window under the
// same title.
void Close(HWND hDlg, int nButton) {
    ::PostMessageA(hDlg, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
    WaitFor([&] { return !::IsWindow(hDlg); });
}
std::string Text(HWND hDlg, int nId) {
    char text[256] = {};
    ::GetDlgItemTextA(hDlg, nId, text, sizeof text);
    return text;
}
// Sends the notification a control raises on a user's change, because setting a selection by
// message raises none and the dialog would not react.
void Notify(HWND hDlg, int nId, int nCode) {
    ::SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(nId, nCode), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, nId)));
}
// Presses the keys in order and lets them go in reverse order.
void PressKeys(std::initializer_list<WORD> keys) {
    // For {Ctrl, Shift, F6} this builds six events: Ctrl, Shift and F6 down, then F6, Shift and
    // Ctrl up.
    std::vector<INPUT> input;
    for (WORD k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = k;
        input.push_back(i);
    }
    // The loop walks backwards with a pre-decrement, because the loop starts at end(), which must
    // not be dereferenced.
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = *--it;
        i.ki.dwFlags = KEYEVENTF_KEYUP;
        input.push_back(i);
    }
    ::SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}
bool Checked(HWND hDlg, int nId) { return ::SendDlgItemMessageA(hDlg, nId, BM_GETCHECK, 0, 0) == BST_CHECKED; }

TEST(GlobalSettings, BindingFlagMarginsAndFilterLastAcrossARestart) {
    // A fresh directory means the ini starts missing, so every setting begins at its default.
    CTempDir dir;
    const std::string ini = dir.Path("orbeld.ini");
    // Declared outside the block so the expected margin can be chosen after the first process is
    // gone.
    bool bInches = false;
    {
        // Scoped so this process has exited before the ini is read below.
        COrbeldProcess orbeld;
        ASSERT_TRUE(orbeld.Start("-i " + ini));
        HWND hGlobal = Open(orbeld, orbeld.Frame(), ID_OPT_GLOBAL_SETTINGS, "Global Settings");
        ASSERT_NE(hGlobal, nullptr);
        ASSERT_TRUE(Checked(hGlobal, IDC_GS_CLOCK));
        ::SendDlgItemMessageA(hGlobal, IDC_GS_CLOCK, BM_CLICK, 0, 0);

        HWND hKeys = Open(orbeld, hGlobal, IDC_GS_KEY_BINDINGS, "Key Bindings");
        ASSERT_NE(hKeys, nullptr);
        ASSERT_GE(static_cast<LRESULT>(GrepLine(hKeys)), 0);
        ASSERT_GE(F6Key(hKeys), 0);
        ::SendDlgItemMessageA(hKeys, IDC_KEY_COMMANDS, LB_SETCURSEL, GrepLine(hKeys), 0);
        Notify(hKeys, IDC_KEY_COMMANDS, LBN_SELCHANGE);
        ::SendDlgItemMessageA(hKeys, IDC_KEY_KEY, CB_SETCURSEL, static_cast<WPARAM>(F6Key(hKeys)), 0);
        Notify(hKeys, IDC_KEY_KEY, CBN_SELCHANGE); // Ctrl and Shift stay checked from Ctrl+Shift+F5
        ::SendMessageA(hKeys, WM_COMMAND, IDC_KEY_SET, 0);
        Close(hKeys, IDOK);

        HWND hPage = Open(orbeld, hGlobal, IDC_GS_PAGE_SETUP, "Page Setup");
        ASSERT_NE(hPage, nullptr);
        bInches = Text(hPage, IDC_PS_MARGINS) == "Margins (inches)";
        ::SetDlgItemTextA(hPage, IDC_PS_LEFT, "1");
        Close(hPage, IDOK);

        HWND hFilters = Open(orbeld, hGlobal, IDC_GS_FILE_FILTERS, "File Open Filters");
        ASSERT_NE(hFilters, nullptr);
        ::SendMessageA(hFilters, WM_COMMAND, IDC_FF_NEW, 0);
        ::SetDlgItemTextA(hFilters, IDC_FF_DESCRIPTION, "Mine (*.mn)");
        ::SetDlgItemTextA(hFilters, IDC_FF_WILDCARDS, "*.mn");
        Close(hFilters, IDOK);

        Close(hGlobal, IDOK);
        ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
        // The ini is read only after the process has exited with code 0.
        ASSERT_EQ(orbeld.WaitForExit(), 0u);
    }
    const std::string text = ReadFileText(ini);
    EXPECT_NE(text.find("Search:Grep=117,13"), std::string::npos) << text;
    EXPECT_NE(text.find(bInches ? "PageMargins=254," : "PageMargins=100,"), std::string::npos) << text;
    EXPECT_NE(text.find("Mine (*.mn)|*.mn|"), std::string::npos) << text;

    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-i " + ini));
    HWND hGlobal = Open(orbeld, orbeld.Frame(), ID_OPT_GLOBAL_SETTINGS, "Global Settings");
    ASSERT_NE(hGlobal, nullptr);
    EXPECT_FALSE(Checked(hGlobal, IDC_GS_CLOCK));

    HWND hKeys = Open(orbeld, hGlobal, IDC_GS_KEY_BINDINGS, "Key Bindings");
    ASSERT_NE(hKeys, nullptr);
    ::SendDlgItemMessageA(hKeys, IDC_KEY_COMMANDS, LB_SETCURSEL, GrepLine(hKeys), 0);
    Notify(hKeys, IDC_KEY_COMMANDS, LBN_SELCHANGE);
    EXPECT_EQ(::SendDlgItemMessageA(hKeys, IDC_KEY_KEY, CB_GETCURSEL, 0, 0), F6Key(hKeys));
    EXPECT_TRUE(Checked(hKeys, IDC_KEY_CONTROL));
    EXPECT_TRUE(Checked(hKeys, IDC_KEY_SHIFT));
    EXPECT_FALSE(Checked(hKeys, IDC_KEY_ALT));
    // Cancel leaves the second run from writing anything back.
    Close(hKeys, IDCANCEL);

    HWND hPage = Open(orbeld, hGlobal, IDC_GS_PAGE_SETUP, "Page Setup");
    ASSERT_NE(hPage, nullptr);
    // The stored margin comes back with two decimals.
    EXPECT_EQ(Text(hPage, IDC_PS_LEFT), "1.00");
    Close(hPage, IDCANCEL);

    HWND hFilters = Open(orbeld, hGlobal, IDC_GS_FILE_FILTERS, "File Open Filters");
    ASSERT_NE(hFilters, nullptr);
    // The new filter is the fourth entry, after three others, so index 3 selects it.
    EXPECT_EQ(::SendDlgItemMessageA(hFilters, IDC_FF_LIST, LB_GETCOUNT, 0, 0), 4);
    ::SendDlgItemMessageA(hFilters, IDC_FF_LIST, LB_SETCURSEL, 3, 0);
    Notify(hFilters, IDC_FF_LIST, LBN_SELCHANGE);
    EXPECT_EQ(Text(hFilters, IDC_FF_DESCRIPTION), "Mine (*.mn)");
    Close(hFilters, IDCANCEL);
    Close(hGlobal, IDCANCEL);

    // The new key reaches Global Search as a typed key would.
    ::SetForegroundWindow(orbeld.Frame());
    // SendInput goes to the foreground window, so the frame must be in front before the keys are
    // pressed.
    WaitFor([&] { return ::GetForegroundWindow() == orbeld.Frame(); }, 3000);
    PressKeys({VK_CONTROL, VK_SHIFT, VK_F6});
    // This appears only if Ctrl+Shift+F6 ran the command bound in the first run.
    HWND hGrep = FindDialog(orbeld.ProcessId(), "Global Search");
    ASSERT_NE(hGrep, nullptr);
    Close(hGrep, IDCANCEL);
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(), 0u);
}

} // namespace
