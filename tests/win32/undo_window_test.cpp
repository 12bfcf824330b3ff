// Undo and Redo in a file edit window through the menu and the keys: the history walked both ways,
// the window's Clean/Modified state and the status bar following it across a save.
#include "edit/editctrl.h"
#include "tests/win32/app_fixture.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

HWND StatusBarWindow() { return ::FindWindowExA(TheApp().Frame()->m_hWnd, nullptr, "CQxStatusBar", nullptr); }

std::string StatusText() {
    char text[256] = {};
    if (HWND hBar = StatusBarWindow()) ::GetWindowTextA(hBar, text, sizeof text);
    return text;
}

bool PutOnClipboard(const std::string& text) {
    if (!::OpenClipboard(nullptr)) return false;
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    if (h) {
        std::memcpy(::GlobalLock(h), text.c_str(), text.size() + 1);
        ::GlobalUnlock(h);
        if (!::SetClipboardData(CF_TEXT, h)) ::GlobalFree(h), h = nullptr;
    }
    ::CloseClipboard();
    return h != nullptr;
}

// What the bar's fields show, up to where its clock may start; a message over them is cleared first.
std::vector<COLORREF> BarPixels() {
    TheApp().Frame()->StatusMessage(0, 0);
    HWND hBar = StatusBarWindow();
    ::UpdateWindow(hBar);
    RECT rc{};
    ::GetClientRect(hBar, &rc);
    std::vector<COLORREF> pixels;
    HDC hDC = ::GetDC(hBar);
    for (int y = 0; y < rc.bottom; ++y)
        for (int x = 0; x < rc.right * 3 / 4; ++x) pixels.push_back(::GetPixel(hDC, x, y));
    ::ReleaseDC(hBar, hDC);
    return pixels;
}

// Sets the modifier states GetKeyState reports, and clears them again.
class CModifiers {
public:
    CModifiers(bool bCtrl, bool bShift, bool bAlt) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = bCtrl ? 0x80 : 0;
        keys[VK_SHIFT] = bShift ? 0x80 : 0;
        keys[VK_MENU] = bAlt ? 0x80 : 0;
        ::SetKeyboardState(keys);
    }
    ~CModifiers() {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
        ::SetKeyboardState(keys);
    }
    CModifiers(const CModifiers&) = delete;
    CModifiers& operator=(const CModifiers&) = delete;
};

class UndoWindowTest : public AppTest {
protected:
    void SetUp() override {
        m_pWnd = dynamic_cast<CQxFileEdit*>(Frame().OpenFile(COpenRequest::File(MakeFile("history.txt", "one\r\n"))));
        ASSERT_NE(m_pWnd, nullptr);
        m_pWnd->MDIActivate();
        ::SetFocus(m_pWnd->m_edit.m_hWnd);
        Pump();
    }
    // A key pressed in the edit control as the program's message loop takes it: the frame's keys
    // first, then the control.
    void Press(WPARAM vk, bool bCtrl, bool bShift = false, bool bAlt = false) {
        CModifiers keys(bCtrl, bShift, bAlt);
        LPARAM lParam = 1 | (static_cast<LPARAM>(::MapVirtualKeyA(static_cast<UINT>(vk), 0)) << 16) | (bAlt ? 1 << 29 : 0);
        MSG msg{m_pWnd->m_edit.m_hWnd, static_cast<UINT>(bAlt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, lParam, 0, {}};
        if (!Frame().PreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        Pump();
    }
    void Type(const char* psz) {
        for (; *psz; ++psz) m_pWnd->m_edit.SendMessage(WM_CHAR, static_cast<unsigned char>(*psz), 1);
        Pump();
    }
    std::string Text() { return m_pWnd->m_edit.GetText(); }
    bool Greyed(UINT nId) {
        HMENU hEdit = ::GetSubMenu(::GetMenu(Frame().m_hWnd), 1);
        if (::IsZoomed(m_pWnd->m_hWnd)) hEdit = ::GetSubMenu(::GetMenu(Frame().m_hWnd), 2); // the window's system menu first
        Frame().SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hEdit), 1);
        return (::GetMenuState(hEdit, nId, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    CQxFileEdit* m_pWnd = nullptr;
};

TEST_F(UndoWindowTest, MenuAndKeysWalkTheHistoryAndTheModifiedStateFollows) {
    ASSERT_NE(StatusBarWindow(), nullptr) << "the test needs the status bar shown";
    HMENU hMenu = ::GetMenu(Frame().m_hWnd);
    EXPECT_EQ(MenuText(hMenu, ID_EDIT_REDO), "Re&do\tCtrl+Y");
    EXPECT_TRUE(Greyed(ID_EDIT_UNDO));
    EXPECT_TRUE(Greyed(ID_EDIT_REDO));
    m_pWnd->m_edit.SetSel(0, 0);
    Type("x");
    ASSERT_EQ(Text(), "xone\r\n");
    EXPECT_TRUE(m_pWnd->IsModified());
    const std::vector<COLORREF> modified = BarPixels(); // the caret after the x
    Frame().RouteCommand(ID_FILE_SAVE); // the history outlives the save
    EXPECT_FALSE(m_pWnd->IsModified());
    const std::vector<COLORREF> saved = BarPixels(); // the caret there still: only the switch differs
    EXPECT_NE(saved, modified);
    m_pWnd->m_edit.SetSel(4, 4);
    Type("yz"); // the second step
    m_pWnd->m_edit.SetSel(0, 1);
    Frame().RouteCommand(ID_EDIT_UPPER); // the third, a command's
    ASSERT_EQ(Text(), "Xoneyz\r\n");
    EXPECT_FALSE(Greyed(ID_EDIT_UNDO));
    EXPECT_TRUE(Greyed(ID_EDIT_REDO));

    struct Step {
        const char* name;
        std::function<void()> act;
        const char* text;
        bool bModified;
    };
    const Step steps[] = {
        {"Undo from the menu", [&] { Frame().RouteCommand(ID_EDIT_UNDO); }, "xoneyz\r\n", true},
        {"Ctrl+Z", [&] { Press('Z', true); }, "xone\r\n", false}, // back at the saved text
        {"Alt+Backspace", [&] { Press(VK_BACK, false, false, true); }, "one\r\n", true},
        {"Redo from the menu", [&] { Frame().RouteCommand(ID_EDIT_REDO); }, "xone\r\n", false},
        {"Ctrl+Y", [&] { Press('Y', true); }, "xoneyz\r\n", true},
        {"Ctrl+Shift+Z", [&] { Press('Z', true, true); }, "Xoneyz\r\n", true},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        st.act();
        EXPECT_EQ(Text(), st.text);
        EXPECT_EQ(m_pWnd->IsModified(), st.bModified);
    }
    EXPECT_TRUE(Greyed(ID_EDIT_REDO));
    unsigned nAlerts = Frame().m_nAlertCount;
    Frame().RouteCommand(ID_EDIT_REDO); // nothing to redo: an alert, no change
    EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1);
    EXPECT_EQ(Text(), "Xoneyz\r\n");

    // The bar says Clean where the saved text is back and Modified away from it, as it said when typing
    // and saving, with the caret where it was then.
    Press('Z', true);
    Press('Z', true);
    ASSERT_EQ(Text(), "xone\r\n");
    m_pWnd->m_edit.SetSel(1, 1);
    Pump();
    EXPECT_EQ(BarPixels(), saved);
    Press(VK_BACK, false, false, true);
    Press('Y', true);
    Press('Y', true);
    ASSERT_EQ(Text(), "xoneyz\r\n");
    m_pWnd->m_edit.SetSel(1, 1);
    Pump();
    EXPECT_EQ(BarPixels(), modified);
}

TEST_F(UndoWindowTest, AChangePastTheLimitIsRefusedWholeWithAMessage) {
    ASSERT_NE(StatusBarWindow(), nullptr) << "the test needs the status bar shown";
    EXPECT_EQ(static_cast<std::size_t>(m_pWnd->m_edit.SendMessage(EM_GETLIMITTEXT)), EDIT_LIMIT);
    // A small limit stands in for the edit limit, which would take a quarter of a gigabyte to reach.
    m_pWnd->m_edit.SendMessage(EM_SETLIMITTEXT, 8);
    const std::string message = Frame().Format(IDS_EDIT_LIMIT_REACHED, 8LL);
    struct Case {
        const char* name;
        const char* typed; // the text before, typed at the start
        long s, e;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"a key at the limit", "abc\rdef", 7, 7, [&] { Type("x"); }},
        // CR LF would go in half with the system control.
        {"Enter one short of it", "abc\rde", 7, 7, [&] { Type("\r"); }},
        {"a paste over a shorter selection", "abc\rde", 0, 1, [&] {
             ASSERT_TRUE(PutOnClipboard("123"));
             Frame().RouteCommand(ID_EDIT_PASTE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_pWnd->m_edit.SetSel(0, -1);
        Type(c.typed);
        const std::string before = Text();
        Frame().StatusMessage(0, 0);
        unsigned nAlerts = Frame().m_nAlertCount;
        m_pWnd->m_edit.SetSel(c.s, c.e);
        c.act();
        EXPECT_EQ(Text(), before);
        EXPECT_EQ(Frame().m_nAlertCount, nAlerts + 1);
        EXPECT_EQ(StatusText(), message);
    }
}

} // namespace

namespace {

// The bound the settings give reaches each window made after, whose history then drops its oldest steps.
TEST_F(UndoWindowTest, TheUndoLimitSettingBoundsTheHistoryOfNewWindows) {
    CRestore<int> limit(TheApp().m_settings.m_nUndoLimitMiB);
    TheApp().m_settings.m_nUndoLimitMiB = 1;
    auto* pWnd = dynamic_cast<CQxFileEdit*>(Frame().Documents().NewUntitled());
    ASSERT_NE(pWnd, nullptr);
    CQxEdit& edit = pWnd->m_edit;
    EXPECT_EQ(edit.SendMessage(EM_QX_GETUNDOBOUND), LRESULT{1} << 20);
    EXPECT_EQ(m_pWnd->m_edit.SendMessage(EM_QX_GETUNDOBOUND), LRESULT{64} << 20); // made before: as it was
    for (char c : std::string("abcd")) { // four steps of 400 KB, more than 1 MiB together
        edit.SendMessage(EM_STOPGROUPTYPING);
        edit.ReplaceSel(std::string(400'000, c));
    }
    int nSteps = 0;
    while (edit.SendMessage(EM_CANUNDO) && nSteps < 10) {
        ASSERT_TRUE(edit.SendMessage(EM_UNDO));
        ++nSteps;
    }
    // The oldest steps were dropped: Undo stops before the empty text it started from.
    EXPECT_GE(nSteps, 1);
    EXPECT_LT(nSteps, 4);
    std::string text = edit.GetText();
    EXPECT_EQ(text.size(), static_cast<std::size_t>(4 - nSteps) * 400'000);
    EXPECT_TRUE(text.find_first_not_of('a') == 400'000 || text.find_first_not_of('a') == std::string::npos);
}

} // namespace
