// ORBELDX started as other programs start it, talking to a stand-in for Orbeld's DDE server.
#include "tests/e2e/e2e_util.h"
#include "tests/win32/temp_dir.h"
#include "tests/win32/test_util.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr char SERVER_CLASS[] = "OrbeldFakeDdeServer";

// Keeps a path with spaces as one argument; quotes inside s are not escaped.
std::string Quote(const std::string& s) {
    return "\"" + s + "\"";
}
std::string BinFile(const char* pszName) {
    return BinDir() + "\\" + pszName;
}

std::string WindowTitle(HWND hWnd) {
    char text[1024] = {};
    ::GetWindowTextA(hWnd, text, sizeof text);
    return text;
}

// Appends the text of every Static child, where a message box holds its message; returning TRUE
// visits all children, and the texts are joined with nothing between them.
BOOL CALLBACK CollectStaticText(HWND hWnd, LPARAM lParam) {
    char cls[32] = {};
    ::GetClassNameA(hWnd, cls, sizeof cls);
    if (lstrcmpiA(cls, "Static") == 0) {
        char text[1024] = {};
        ::GetWindowTextA(hWnd, text, sizeof text);
        *reinterpret_cast<std::string*>(lParam) += text;
    }
    return TRUE;
}

// Stand-in servers left over from a failed test would answer the next one.
void EndStrayServers() {
    // Each server is waited for after being killed, so its window is gone before the next
    // FindWindowA; when a process cannot be opened the loop breaks, since it would otherwise find
    // the same window again.
    while (HWND hWnd = ::FindWindowA(SERVER_CLASS, nullptr)) {
        DWORD dwPid = 0;
        ::GetWindowThreadProcessId(hWnd, &dwPid);
        HANDLE hProcess = ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, dwPid);
        if (!hProcess) break;
        ::TerminateProcess(hProcess, 99);
        ::WaitForSingleObject(hProcess, 5000);
        ::CloseHandle(hProcess);
    }
}

class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { EndStrayServers(); }
    void TearDown() override { EndStrayServers(); }

    std::string Output() const { return m_dir.Path("received.txt"); }
    std::string ServerCommand(const std::string& extra = {}) const {
        return Quote(BinFile("fake_dde_server.exe")) + " " + Quote(Output()) +
               (extra.empty() ? "" : " " + extra);
    }
    // Starts the stand-in server and waits until it answers.
    void StartServer(CProcess& server) const {
        ASSERT_TRUE(server.Start(ServerCommand()));
        ASSERT_EQ(::WaitForInputIdle(server.Handle(), 15000), 0u);
    }
    // Runs the launcher with that command line to its end; its exit code.
    static DWORD RunLauncher(const std::string& args, const std::string& workDir = {}) {
        CProcess launcher;
        // An empty args adds no trailing space to the command line.
        if (!launcher.Start(Quote(BinFile("orbeldx.exe")) + (args.empty() ? "" : " " + args), workDir))
            return 1000;
        return launcher.WaitForExit();
    }
    // The text of the one error box the launcher shows, which is then closed; the launcher's exit code.
    static DWORD RunLauncherToError(const std::string& args, std::string& strCaption, std::string& strText) {
        CProcess launcher;
        if (!launcher.Start(Quote(BinFile("orbeldx.exe")) + " " + args)) return 1000;
        // #32770 is the dialog class a message box uses; 1001 reports that no box appeared within
        // 20 seconds.
        HWND hBox = FindProcessWindow(launcher.Id(), "#32770", 20000);
        if (!hBox) return 1001;
        char caption[128] = {};
        ::GetWindowTextA(hBox, caption, sizeof caption);
        strCaption = caption;
        ::EnumChildWindows(hBox, CollectStaticText, reinterpret_cast<LPARAM>(&strText));
        ::PostMessageA(hBox, WM_COMMAND, IDOK, 0);
        return launcher.WaitForExit();
    }
    std::string Received() const { return ReadFileText(Output()); }

    CTempDir m_dir;
};

TEST_F(LauncherTest, SendsItsCommandLineAsOneOpenCommandWithTheNameMadeFull) {
    // The launcher runs in a directory of its own; Orbeld would take a relative name against its own.
    const std::string work = m_dir.Path("work");
    ASSERT_TRUE(::CreateDirectoryA(work.c_str(), nullptr));
    // The expected text equals the name, so a name longer than MAX_PATH has to pass through
    // unchanged.
    const std::string longName = "c:\\" + std::string(600, 'n') + ".c";
    struct Case {
        std::string args;
        std::string expected;
    } cases[] = {
        {"c:\\src\\main.c", "c:\\src\\main.c"},
        {"my file.c", work + "\\my file.c"},
        {"\"c:\\my dir\\my file.c\"", "c:\\my dir\\my file.c"}, // as Explorer passes "%1"
        {"\"sub dir\\x.c\"", work + "\\sub dir\\x.c"},
        {"main.c(12)", work + "\\main.c(12)"}, // the reference is kept
        {"..\\up.c(3,4)", m_dir.Path("up.c") + "(3,4)"},
        {"", ""},
        {longName, longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        ::DeleteFileA(Output().c_str());
        CProcess server;
        StartServer(server);
        EXPECT_EQ(RunLauncher(c.args, work), 0u) << "the launcher did not end by itself";
        EXPECT_EQ(server.WaitForExit(), 0u) << "the conversation was not ended";
        EXPECT_EQ(Received(), "[open(\"" + c.expected + "\")]\n");
    }
}

// Stops at the first child whose title equals the wanted one ignoring case, storing that window in
// second.
BOOL CALLBACK FindTitle(HWND hWnd, LPARAM lParam) {
    auto* pTitle = reinterpret_cast<std::pair<std::string, HWND>*>(lParam);
    if (WindowTitle(hWnd).size() == pTitle->first.size() &&
        lstrcmpiA(WindowTitle(hWnd).c_str(), pTitle->first.c_str()) == 0) {
        pTitle->second = hWnd;
        return FALSE;
    }
    return TRUE;
}

TEST_F(LauncherTest, HandsTheFileToARunningOrbeld) {
    if (::GetFileAttributesA(BinFile("orbeld.exe").c_str()) == INVALID_FILE_ATTRIBUTES)
        GTEST_SKIP() << "orbeld.exe is not built";
    const std::string ini = m_dir.Path("orbeld.ini");
    const std::string file = m_dir.Path("main.c");
    WriteFileText(ini, "[Settings]\r\n");
    WriteFileText(file, "int main;\r\n");
    COrbeldProcess orbeld;
    ASSERT_TRUE(orbeld.Start("-s -i " + ini));
    // A name relative to the launcher's directory, not to Orbeld's.
    EXPECT_EQ(RunLauncher("main.c", m_dir.Path("")), 0u);
    // The document window is titled with the file's full path.
    std::pair<std::string, HWND> title{file, nullptr};
    // Enumerates all descendants of the frame again on each try, so a document window nested below
    // it is found once it exists.
    auto shown = [&] {
        ::EnumChildWindows(orbeld.Frame(), FindTitle, reinterpret_cast<LPARAM>(&title));
        return title.second != nullptr;
    };
    EXPECT_TRUE(WaitFor(shown)) << "no window shows " << file;
    ::PostMessageA(orbeld.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(orbeld.WaitForExit(), 0u);
}

TEST_F(LauncherTest, StartsTheRegisteredServerAndWaitsUntilItAnswers) {
    // No server is running after SetUp, so the launcher has to start the registered command, whose
    // window only answers after a second and a half.
    CRegisteredCommand reg;
    // The stand-in takes a second and a half after start-up to answer, as a cold Orbeld may.
    ASSERT_TRUE(reg.Set(ServerCommand("-delay 1500")));
    EXPECT_EQ(RunLauncher("c:\\src\\cold.c"), 0u);
    EXPECT_EQ(Received(), "[open(\"c:\\src\\cold.c\")]\n");
}

TEST_F(LauncherTest, GivesTheFileToAPlaceholderInTheRegisteredCommand) {
    CRegisteredCommand reg;
    ASSERT_TRUE(reg.Set(ServerCommand("%1")));
    EXPECT_EQ(RunLauncher("\"c:\\my dir\\x.c\""), 0u);
    std::string args = ReadFileText(Output() + ".args");
    EXPECT_NE(args.find(" \"c:\\my dir\\x.c\""), std::string::npos) << args;
    EXPECT_EQ(args.find("%1"), std::string::npos) << args;
    EXPECT_EQ(Received(), "[open(\"c:\\my dir\\x.c\")]\n");
}

TEST_F(LauncherTest, ReportsWhyItCouldNotReachOrbeld) {
    const std::string missing = "c:\\nowhere\\orbeld.exe";
    struct Case {
        const char* what;
        std::optional<std::string> command; // none: no registered command at all
        std::string expectedStart;
    } cases[] = {
        {"no key", std::nullopt, "Cannot find key 'Orbeld\\shell\\open\\command'\n(error "},
        {"no program", missing, "WinExec error "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRegisteredCommand reg;
        if (c.command) {
            ASSERT_TRUE(reg.Set(*c.command));
        } else {
            // Remove leaves no registered command, which gives the "no key" message.
            reg.Remove();
        }
        std::string caption, text;
        EXPECT_EQ(RunLauncherToError("x.c", caption, text), 0u);
        EXPECT_EQ(caption, "Orbeldx Error");
        // rfind at position 0 can only match at the start, so this checks that the text begins
        // with expectedStart.
        EXPECT_EQ(text.rfind(c.expectedStart, 0), 0u) << text;
        if (c.command) {
            EXPECT_NE(text.find(" on:\n" + missing), std::string::npos) << text;
        }
        EXPECT_FALSE(std::ifstream(Output()).good()) << "nothing may be sent after a failure";
    }
}

} // namespace
