// Orbeld's DDE server and command line, driven by another process.
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"

#include <gtest/gtest.h>
#include <dde.h>
#include <ddeml.h>

namespace {

std::string ManyLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i) s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// Sends one execute command through DDEML; true when the server acknowledged it positively.
bool DdeExecute(const std::string& command) {
    DWORD inst = 0;
    if (::DdeInitializeA(&inst, [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) -> HDDEDATA {
            return nullptr;
        }, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    HSZ service = ::DdeCreateStringHandleA(inst, "Orbeld", CP_WINANSI);
    HSZ topic = ::DdeCreateStringHandleA(inst, "System", CP_WINANSI);
    HCONV conv = ::DdeConnect(inst, service, topic, nullptr);
    bool ok = false;
    if (conv) {
        std::string data = command;
        ok = ::DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()), static_cast<DWORD>(data.size() + 1), conv,
                                    nullptr, CF_TEXT, XTYP_EXECUTE, 15000, nullptr) != nullptr;
        ::DdeDisconnect(conv);
    }
    ::DdeFreeStringHandle(inst, service);
    ::DdeFreeStringHandle(inst, topic);
    ::DdeUninitialize(inst);
    return ok;
}

struct EditWindow {
    HWND hChild = nullptr;
    HWND hEdit = nullptr;
};

// The document window of the frame whose title is the path.
EditWindow FindDocument(HWND hFrame, const std::string& path, DWORD dwMillis = 10000) {
    DWORD start = ::GetTickCount();
    do {
        HWND hClient = ::FindWindowExA(hFrame, nullptr, "MDICLIENT", nullptr);
        for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
            char title[MAX_PATH] = {};
            ::GetWindowTextA(h, title, sizeof title);
            if (lstrcmpiA(title, path.c_str()) == 0) return {h, ::GetDlgItem(h, 3244)};
        }
        ::Sleep(50);
    } while (::GetTickCount() - start < dwMillis);
    return {};
}

int CountDocuments(HWND hFrame) {
    HWND hClient = ::FindWindowExA(hFrame, nullptr, "MDICLIENT", nullptr);
    int n = 0;
    for (HWND h = ::GetWindow(hClient, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ++n;
    return n;
}

struct DdeTest : ::testing::Test {
    CTempDir dir;
    COrbeldProcess orbeld;
    void SetUp() override { ASSERT_TRUE(orbeld.Start("-s -i " + dir.Path("orbeld.ini"))); }
    void TearDown() override {
        ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
        orbeld.WaitForExit();
    }
};

TEST_F(DdeTest, ExecuteOpensTheFileAtTheLine) {
    std::string file = dir.Path("a.c");
    WriteFileText(file, ManyLines(30));
    ASSERT_TRUE(DdeExecute("[open(\"" + file + "(12)\")]"));
    EditWindow w = FindDocument(orbeld.Frame(), file);
    ASSERT_NE(w.hEdit, nullptr);
    ::Sleep(300); // the go-to-position is posted after the window opens
    EXPECT_EQ(::SendMessageA(w.hEdit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 11);

    // Asking again brings the same window back instead of opening a second one.
    ASSERT_TRUE(DdeExecute("[open(\"" + file + "\")]"));
    ::Sleep(300);
    EXPECT_EQ(CountDocuments(orbeld.Frame()), 1);
}

TEST_F(DdeTest, CommandsThatDoNotParseAreRefusedAndIgnored) {
    std::string file = dir.Path("b.c");
    WriteFileText(file, "x\r\n");
    EXPECT_FALSE(DdeExecute("[OPEN(\"" + file + "\")]"));
    EXPECT_FALSE(DdeExecute("[open(\"" + file));
    ::Sleep(300);
    EXPECT_EQ(CountDocuments(orbeld.Frame()), 0);
}

LRESULT CALLBACK AckRecorder(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_DDE_ACK) {
        ::SetPropA(hWnd, "acked", reinterpret_cast<HANDLE>(1));
        ::GlobalDeleteAtom(LOWORD(lParam));
        ::GlobalDeleteAtom(HIWORD(lParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

TEST_F(DdeTest, InitiateIsAnsweredForTheSystemTopicOnly) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = AckRecorder;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "DdeTestClient";
    ::RegisterClassA(&wc);
    struct Case {
        const char* app;
        const char* topic;
        bool answered;
    } cases[] = {{"Orbeld", "SYSTEM", true}, {"orbeld", "System", true}, {"Orbeld", "", false},
                 {"", "System", false}, {"Other", "System", false}};
    for (const Case& c : cases) {
        HWND hClient = ::CreateWindowA("DdeTestClient", "", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
        ATOM aApp = *c.app ? ::GlobalAddAtomA(c.app) : 0;
        ATOM aTopic = *c.topic ? ::GlobalAddAtomA(c.topic) : 0;
        ::SendMessageA(orbeld.Frame(), WM_DDE_INITIATE, reinterpret_cast<WPARAM>(hClient), MAKELPARAM(aApp, aTopic));
        EXPECT_EQ(::GetPropA(hClient, "acked") != nullptr, c.answered) << c.app << "|" << c.topic;
        if (aApp) ::GlobalDeleteAtom(aApp);
        if (aTopic) ::GlobalDeleteAtom(aTopic);
        ::RemovePropA(hClient, "acked");
        ::DestroyWindow(hClient);
    }
}

TEST(CommandLine, FilesOpenAndTheArrangementIsSaved) {
    CTempDir dir;
    std::string ini = dir.Path("orbeld.ini"), a = dir.Path("a.c"), b = dir.Path("my b.c");
    WriteFileText(a, ManyLines(200));
    WriteFileText(b, "b\r\n");
    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-ah -i " + ini + " \"" + a + "(120)\" \"" + b + "\""));
    EditWindow wa = FindDocument(orbeld.Frame(), a);
    ASSERT_NE(wa.hEdit, nullptr);
    ASSERT_NE(FindDocument(orbeld.Frame(), b).hEdit, nullptr);
    ::Sleep(300);
    EXPECT_EQ(::SendMessageA(wa.hEdit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 119);
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(), 0u);
    EXPECT_NE(ReadFileText(ini).find("Arrange=3"), std::string::npos);
}

} // namespace

namespace {

std::string RegisteredCommand() {
    char value[1024] = {};
    LONG cb = sizeof value;
    if (::RegQueryValueA(HKEY_CLASSES_ROOT, "Orbeld\\shell\\open\\command", value, &cb) != ERROR_SUCCESS) return {};
    return value;
}

void Register(const std::string& command) {
    ::RegSetValueA(HKEY_CLASSES_ROOT, "Orbeld\\shell\\open\\command", REG_SZ, command.c_str(),
                   static_cast<DWORD>(command.size()));
}

HWND FindAnyFrame(DWORD dwMillis) {
    DWORD start = ::GetTickCount();
    do {
        if (HWND h = ::FindWindowA("OrbeldFrame", nullptr)) return h;
        ::Sleep(100);
    } while (::GetTickCount() - start < dwMillis);
    return nullptr;
}

TEST(Launcher, OrbeldRegistersItselfAndStartsColdForTheLauncher) {
    CTempDir dir;
    std::string saved = RegisteredCommand();
    Register("\"c:\\somewhere\\else.exe\"");
    {
        COrbeldProcess orbeld; // a key naming another program is put right at start-up
        ASSERT_TRUE(orbeld.Start("-s -i " + dir.Path("orbeld.ini")));
        EXPECT_EQ(RegisteredCommand(), "\"" + BinDir() + "\\orbeld.exe\"");
        ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
        orbeld.WaitForExit();
    }

    // No Orbeld running: the launcher starts the registered command and still hands over the file.
    Register("\"" + BinDir() + "\\orbeld.exe\" -s -i " + dir.Path("cold.ini"));
    std::string file = dir.Path("cold.c");
    WriteFileText(file, ManyLines(5));
    std::string cmd = "\"" + BinDir() + "\\orbeldx.exe\" " + file;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    ::WaitForSingleObject(pi.hProcess, 40000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    HWND hFrame = FindAnyFrame(10000);
    ASSERT_NE(hFrame, nullptr);
    EXPECT_NE(FindDocument(hFrame, file).hEdit, nullptr);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hFrame, &pid);
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    if (HANDLE h = ::OpenProcess(SYNCHRONIZE, FALSE, pid)) {
        ::WaitForSingleObject(h, 15000);
        ::CloseHandle(h);
    }
    if (saved.empty())
        ::RegDeleteKeyA(HKEY_CLASSES_ROOT, "Orbeld\\shell\\open\\command");
    else
        Register(saved);
}

} // namespace
