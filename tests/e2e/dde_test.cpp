// Orbeld's DDE server and command line, driven by another process.
#include "resources/resource.h"
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>
#include <dde.h>
#include <ddeml.h>

namespace {

std::string ManyLines(int n) {
    std::string s;
    for (int i = 1; i <= n; ++i)
        s += "line " + std::to_string(i) + "\r\n";
    return s;
}

// Sends one execute command through DDEML; true when the server acknowledged it positively.
bool DdeExecute(const std::string& command) {
    // DDEML needs the instance id to be zero on entry; a client-only instance is sent no server
    // transactions, so the callback can return null for all of them.
    DWORD inst = 0;
    if (::DdeInitializeA(
            &inst,
            [](UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) -> HDDEDATA { return nullptr; },
            APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return false;
    HSZ service = ::DdeCreateStringHandleA(inst, "Orbeld", CP_WINANSI);
    HSZ topic = ::DdeCreateStringHandleA(inst, "System", CP_WINANSI);
    // A null conversation means no server answered for this service and topic; the string handles
    // are still freed below before the instance ends.
    HCONV conv = ::DdeConnect(inst, service, topic, nullptr);
    bool ok = false;
    if (conv) {
        // The command is copied because the call takes a non-const byte pointer; size + 1 also
        // sends the terminating zero. A synchronous execute returns null on a negative
        // acknowledgement or after the 15000 ms timeout, so both count as failure.
        std::string data = command;
        ok =
            ::DdeClientTransaction(reinterpret_cast<LPBYTE>(data.data()), static_cast<DWORD>(data.size() + 1),
                                   conv, nullptr, CF_TEXT, XTYP_EXECUTE, 15000, nullptr) != nullptr;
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

HWND MdiClient(HWND hFrame) {
    return ::FindWindowExA(hFrame, nullptr, "MDICLIENT", nullptr);
}

// The document window of the frame whose title is the path, once it is there.
EditWindow FindDocument(HWND hFrame, const std::string& path, DWORD dwMillis = 10000) {
    // Each poll rescans all MDI children and compares titles case-insensitively with the full
    // path. A match without an IDC_EDIT_CONTROL child leaves hEdit null and the wait goes on; on
    // timeout that empty result is returned, so callers check hEdit.
    EditWindow found;
    WaitFor(
        [&] {
            for (HWND h = ::GetWindow(MdiClient(hFrame), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) {
                char title[MAX_PATH] = {};
                ::GetWindowTextA(h, title, sizeof title);
                if (lstrcmpiA(title, path.c_str()) == 0) found = {h, ::GetDlgItem(h, IDC_EDIT_CONTROL)};
            }
            return found.hEdit != nullptr;
        },
        dwMillis);
    return found;
}

int CountDocuments(HWND hFrame) {
    int n = 0;
    for (HWND h = ::GetWindow(MdiClient(hFrame), GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        ++n;
    return n;
}

HWND ActiveDocument(HWND hFrame) {
    return reinterpret_cast<HWND>(::SendMessageA(MdiClient(hFrame), WM_MDIGETACTIVE, 0, 0));
}

// A wParam of -1 asks for the caret's line; the result is zero-based, so "(12)" in a request shows
// up as 11.
long CaretLine(HWND hEdit) {
    return static_cast<long>(::SendMessageA(hEdit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
}

// Each test gets its own temporary folder and a fresh process started with -s and an ini file
// there; the startup test shows -s leaves that file as it was.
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
    // The go-to-position is posted after the window opens.
    EXPECT_TRUE(WaitFor([&] { return CaretLine(w.hEdit) == 11; })) << CaretLine(w.hEdit);

    // Asking again brings the same window back instead of opening a second one.
    std::string other = dir.Path("other.c");
    // Opening other.c makes it active, so the first window becoming active again is the repeated
    // request's doing; a count of 2 shows no third window appeared.
    WriteFileText(other, "x\r\n");
    ASSERT_TRUE(DdeExecute("[open(\"" + other + "\")]"));
    ASSERT_NE(FindDocument(orbeld.Frame(), other).hEdit, nullptr);
    ASSERT_TRUE(DdeExecute("[open(\"" + file + "\")]"));
    EXPECT_TRUE(WaitFor([&] { return ActiveDocument(orbeld.Frame()) == w.hChild; }));
    EXPECT_EQ(CountDocuments(orbeld.Frame()), 2);
}

TEST_F(DdeTest, CommandsThatDoNotParseAreRefusedAndIgnored) {
    std::string file = dir.Path("b.c");
    WriteFileText(file, "x\r\n");
    // The uppercase OPEN is refused, so the command name is matched case-sensitively, unlike the
    // names in the initiate test; the next command lacks its closing quote and brackets.
    EXPECT_FALSE(DdeExecute("[OPEN(\"" + file + "\")]"));
    EXPECT_FALSE(DdeExecute("[open(\"" + file));
    // Requests are served in order: once a good one has opened its file, the others were ignored.
    std::string good = dir.Path("good.c");
    WriteFileText(good, "x\r\n");
    ASSERT_TRUE(DdeExecute("[open(\"" + good + "\")]"));
    ASSERT_NE(FindDocument(orbeld.Frame(), good).hEdit, nullptr);
    EXPECT_EQ(CountDocuments(orbeld.Frame()), 1);
}

// For an answer to WM_DDE_INITIATE the two words of lParam are the server's application and topic
// atoms, which the receiver must delete.
LRESULT CALLBACK AckRecorder(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_DDE_ACK) {
        ::SetPropA(hWnd, "acked", reinterpret_cast<HANDLE>(1));
        ::GlobalDeleteAtom(LOWORD(lParam));
        ::GlobalDeleteAtom(HIWORD(lParam));
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

// The server answers an initiate by sending its acknowledgement before SendMessageA returns, so
// the property is read at once. The cases show names compared case-insensitively and an empty
// name, sent as atom 0, left unanswered.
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
    } cases[] = {{"Orbeld", "SYSTEM", true},
                 {"orbeld", "System", true},
                 {"Orbeld", "", false},
                 {"", "System", false},
                 {"Other", "System", false}};
    for (const Case& c : cases) {
        HWND hClient =
            ::CreateWindowA("DdeTestClient", "", 0, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
        ATOM aApp = *c.app ? ::GlobalAddAtomA(c.app) : 0;
        ATOM aTopic = *c.topic ? ::GlobalAddAtomA(c.topic) : 0;
        ::SendMessageA(orbeld.Frame(), WM_DDE_INITIATE, reinterpret_cast<WPARAM>(hClient),
                       MAKELPARAM(aApp, aTopic));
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
    EXPECT_TRUE(WaitFor([&] { return CaretLine(wa.hEdit) == 119; })) << CaretLine(wa.hEdit);
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(), 0u);
    EXPECT_NE(ReadFileText(ini).find("Arrange=3"), std::string::npos);
}

} // namespace

namespace {

HWND FindAnyFrame(DWORD dwMillis) {
    HWND hFrame = nullptr;
    WaitFor([&] { return (hFrame = ::FindWindowA("OrbeldFrame", nullptr)) != nullptr; }, dwMillis);
    return hFrame;
}

// The first run shows start-up replacing a registered command that names another program with this
// build's quoted path. The second half registers a command with its own ini file, so the launcher,
// with no instance running, must start it and still pass on the file, exiting with 0 within 40000
// ms.
TEST(Launcher, OrbeldRegistersItselfAndStartsColdForTheLauncher) {
    CTempDir dir;
    CRegisteredCommand registration;
    ASSERT_TRUE(CRegisteredCommand::Set("\"c:\\somewhere\\else.exe\""));
    {
        COrbeldProcess orbeld; // a key naming another program is put right at start-up
        ASSERT_TRUE(orbeld.Start("-s -i " + dir.Path("orbeld.ini")));
        EXPECT_EQ(CRegisteredCommand::Get(), "\"" + BinDir() + "\\orbeld.exe\"");
        ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
        orbeld.WaitForExit();
    }

    // No Orbeld running: the launcher starts the registered command and still hands over the file.
    ASSERT_TRUE(CRegisteredCommand::Set("\"" + BinDir() + "\\orbeld.exe\" -s -i " + dir.Path("cold.ini")));
    std::string file = dir.Path("cold.c");
    WriteFileText(file, ManyLines(5));
    CProcess launcher;
    ASSERT_TRUE(launcher.Start("\"" + BinDir() + "\\orbeldx.exe\" " + file));
    EXPECT_EQ(launcher.WaitForExit(40000), 0u);
    HWND hFrame = FindAnyFrame(10000);
    ASSERT_NE(hFrame, nullptr);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(hFrame, &pid);
    CProcess orbeld; // ended by the test at the latest
    ASSERT_TRUE(orbeld.Open(pid));
    EXPECT_NE(FindDocument(hFrame, file).hEdit, nullptr);
    ::PostMessageA(hFrame, WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(15000), 0u);
}

} // namespace
