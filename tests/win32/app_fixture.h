// The application object of the Windows-bound tests, started once in the test's own process
// as the program would start (with -s, so no settings are written), and its helpers.
#pragma once

#include "app/docfactory.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "edit/fileedit.h"
#include "resources/resource.h"
#include "tests/win32/temp_dir.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <fstream>
#include <string>

inline CQxApp& TheApp() {
    static CQxApp app;
    return app;
}

// Runs what is queued for this thread, and what the handlers queue in turn, until nothing is left.
inline void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

inline std::string MenuText(HMENU hMenu, UINT nId) {
    char buf[128] = {};
    ::GetMenuStringA(hMenu, nId, buf, sizeof buf, MF_BYCOMMAND);
    return buf;
}

inline int Documents() {
    int n = 0;
    for (HWND h = ::GetWindow(TheApp().Frame()->m_hWndMDIClient, GW_CHILD); h;
         h = ::GetWindow(h, GW_HWNDNEXT))
        ++n;
    return n;
}

class AppTest : public ::testing::Test {
protected:
    static inline CTempDir* s_pDir = nullptr;
    // One start for the whole run; the program's windows go with the process.
    static void SetUpTestSuite() {
        CQxApp& app = TheApp();
        if (app.Frame()) return;
        // The program registers itself for the launcher at start-up; put back at the end of the run.
        static CRegisteredCommand s_registration;
        s_pDir = new CTempDir;
        app.m_hInstance = ::GetModuleHandleA(nullptr);
        app.m_strCmdLine = "-s -i " + s_pDir->Path("orbeld.ini");
        app.m_nCmdShow = SW_SHOWNORMAL;
        ASSERT_TRUE(app.InitInstance());
    }
    void TearDown() override {
        // Changes made by a test are dropped, not offered for saving.
        for (HWND h = ::GetWindow(Frame().m_hWndMDIClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            ::SendMessageA(h, UM_MARKCLEAN, 0, 0);
        TheApp().Frame()->RouteCommand(ID_WINDOW_CLOSE_ALL);
        Pump();
    }
    std::string MakeFile(const std::string& name, const std::string& text = "x\r\n") {
        std::string path = s_pDir->Path(name);
        std::ofstream(path, std::ios::binary) << text;
        return TheApp().m_winSystem.LowerCase(path);
    }
    CQxFrame& Frame() { return *TheApp().Frame(); }
    // A plain open request with the window options of its own, as a session entry makes it.
    CQxChild* OpenWithOptions(const std::string& strName, unsigned nOptions) {
        COpenRequest req = COpenRequest::File(strName);
        req.m_nOptions = nOptions;
        return Frame().OpenFile(req);
    }

    // What a test may change, as it was before it.
    CRestoreCurrentDirectory m_savedDirectory;
    CRestore<decltype(CQxSettings::m_lFlags)> m_savedFlags{TheApp().m_settings.m_lFlags};
    CRestore<decltype(CQxSettings::m_nTabSize)> m_savedTabSize{TheApp().m_settings.m_nTabSize};
    CRestore<decltype(CQxSettings::m_nShiftWidth)> m_savedShiftWidth{TheApp().m_settings.m_nShiftWidth};
};

// A test on one untitled edit window holding a given text.
class EditWindowFixture : public AppTest {
protected:
    CQxFileEdit* m_pWnd = nullptr;

    void Open(const std::string& text) {
        m_pWnd = dynamic_cast<CQxFileEdit*>(Frame().Documents().NewUntitled());
        ASSERT_NE(m_pWnd, nullptr);
        ::SetWindowTextA(m_pWnd->m_edit.m_hWnd, text.c_str());
        m_pWnd->m_edit.SendMessage(EM_EMPTYUNDOBUFFER);
        Pump();
    }
    void Select(std::int32_t s, std::int32_t e) { m_pWnd->m_edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(s), e); }
    std::string Text() { return m_pWnd->m_edit.GetText(); }
    std::pair<std::int32_t, std::int32_t> Sel() {
        std::int32_t s, e;
        m_pWnd->m_edit.GetSel(s, e);
        return {s, e};
    }
};
