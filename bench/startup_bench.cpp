// Start-up time under Wine: from starting orbeld.exe until its frame window is visible, with an
// INI file that binds all 88 rebindable commands and with one that binds none, beside the same
// measurement for Wine's own notepad.exe in the same run. A Windows program: run it under Wine.
#include "project/keybind.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

struct FindData {
    DWORD dwPid;
    const char* pszClass;
    HWND hFound;
};

BOOL CALLBACK FindProc(HWND h, LPARAM l) {
    auto* d = reinterpret_cast<FindData*>(l);
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char cls[64] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    if (pid != d->dwPid || !::IsWindowVisible(h) || lstrcmpiA(cls, d->pszClass) != 0) return TRUE;
    d->hFound = h;
    return FALSE;
}

// Seconds from CreateProcess until a visible top-level window of the class; -1 on failure.
double TimeToWindow(std::string cmdLine, const char* pszClass) {
    LARGE_INTEGER freq, t0, t1;
    ::QueryPerformanceFrequency(&freq);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ::QueryPerformanceCounter(&t0);
    if (!::CreateProcessA(nullptr, cmdLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    FindData d{pi.dwProcessId, pszClass, nullptr};
    for (int i = 0; i < 60000 && !d.hFound; ++i) {
        ::EnumWindows(FindProc, reinterpret_cast<LPARAM>(&d));
        if (!d.hFound) ::Sleep(1);
    }
    ::QueryPerformanceCounter(&t1);
    if (d.hFound) ::PostMessageA(d.hFound, WM_CLOSE, 0, 0);
    if (::WaitForSingleObject(pi.hProcess, 10000) != WAIT_OBJECT_0) ::TerminateProcess(pi.hProcess, 1);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return d.hFound ? static_cast<double>(t1.QuadPart - t0.QuadPart) / static_cast<double>(freq.QuadPart) : -1;
}

void WriteIni(const std::string& path, bool bBindings) {
    std::string text = "[Settings]\r\nSaveSettings=0\r\n";
    if (bBindings) {
        text += "[Key Bindings]\r\n";
        int i = 0;
        for (const CCommandName& c : BindableCommands()) {
            unsigned nKey = 0x70 + static_cast<unsigned>(i % 24); // F1 to F24
            unsigned nFlags = ACCEL_VIRTKEY | ((i / 24) & 1 ? ACCEL_CONTROL : ACCEL_ALT) | ((i / 48) ? ACCEL_SHIFT : 0);
            text += std::string(c.pszName) + "=" + FormatBindingValue(nKey, nFlags) + "\r\n";
            ++i;
        }
    }
    HANDLE h = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &n, nullptr);
    ::CloseHandle(h);
}

double Best(const std::string& cmdLine, const char* pszClass, int nRuns) {
    double best = 1e9;
    for (int i = 0; i < nRuns; ++i) {
        double t = TimeToWindow(cmdLine, pszClass);
        if (t < 0) return -1;
        best = std::min(best, t);
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    std::string orbeld = argc > 1 ? argv[1] : "orbeld.exe";
    int nRuns = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string withIni = std::string(temp) + "orbeld_bench_keys.ini", withoutIni = std::string(temp) + "orbeld_bench_none.ini";
    WriteIni(withIni, true);
    WriteIni(withoutIni, false);
    // -s: no session is restored or written, so every run starts alike.
    double tKeys = Best("\"" + orbeld + "\" -s -i " + withIni, "OrbeldFrame", nRuns);
    double tNone = Best("\"" + orbeld + "\" -s -i " + withoutIni, "OrbeldFrame", nRuns);
    double tNotepad = Best("notepad.exe", "Notepad", nRuns);
    std::printf("best of %d runs, seconds until the frame is visible\n", nRuns);
    std::printf("orbeld, 88 bindings  %.3f\n", tKeys);
    std::printf("orbeld, no bindings  %.3f\n", tNone);
    std::printf("notepad              %.3f\n", tNotepad);
    if (tKeys > 0 && tNone > 0 && tNotepad > 0) {
        std::printf("88 bindings / none   %.2f\n", tKeys / tNone);
        std::printf("88 bindings / notepad %.2f\n", tKeys / tNotepad);
        std::printf("none / notepad       %.2f\n", tNone / tNotepad);
    }
    ::DeleteFileA(withIni.c_str());
    ::DeleteFileA(withoutIni.c_str());
    return 0;
}
