// Benchmark of our edit control beside the system EDIT under Wine: taking a text, a key, a Replace All, memory,
// and orbeld.exe from start to its first screen. Run by hand; see bench/README.md.
#include "app/docfactory.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "core/messages.h"
#include "edit/editctrl.h"
#include "edit/fileedit.h"
#include "resources/resource.h"
#include "tests/win32/test_util.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using CClock = std::chrono::steady_clock;
constexpr std::size_t MB = 1000 * 1000, MIB = 1024 * 1024;

double Seconds(CClock::time_point t0) { return std::chrono::duration<double>(CClock::now() - t0).count(); }

// The median of n timings of act, each after prepare, in milliseconds.
double MedianMs(int n, const std::function<void()>& prepare, const std::function<void()>& act) {
    std::vector<double> v;
    for (int i = 0; i < n; ++i) {
        prepare();
        auto t = CClock::now();
        act();
        v.push_back(Seconds(t));
    }
    std::sort(v.begin(), v.end());
    return v[v.size() / 2] * 1000;
}

// Lines of 60 to 80 characters, every tenth holding the word Replace All looks for.
std::string MakeText(std::size_t nSize) {
    std::string s;
    s.reserve(nSize + 100);
    for (unsigned i = 0; s.size() < nSize; ++i) {
        s += i % 10 == 0 ? "    needle = compute(value, " : "    result = compute(value, ";
        s.append(30 + i % 20, 'a' + static_cast<char>(i % 26));
        s += ");\r\n";
    }
    s.resize(nSize);
    return s;
}

std::size_t PrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    ::GetProcessMemoryInfo(::GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof pmc);
    return pmc.PagefileUsage; // Wine leaves PrivateUsage at 0
}

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
}

HWND MakeControl(const char* pszClass, HWND hParent, DWORD dwExtraStyle = 0) {
    DWORD dwStyle = WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | WS_VSCROLL | dwExtraStyle;
    HWND h = ::CreateWindowExA(0, pszClass, "", dwStyle, 0, 0, 780, 580, hParent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(ANSI_FIXED_FONT)), FALSE);
    ::SendMessageA(h, EM_SETLIMITTEXT, 0, 0);
    ::SetFocus(h);
    return h;
}

struct Figures {
    double dLoad = -1, dKey = -1, dReplace = -1, dPerByte = -1;
};

// Text in and painted; a key at the start; Replace All done as edit windows do it (one replacement).
Figures Measure(const char* pszClass, HWND hParent, const std::string& text, bool bAll) {
    Figures f;
    HWND h = MakeControl(pszClass, hParent);
    Pump();
    std::size_t nBefore = PrivateBytes();
    auto t0 = CClock::now();
    ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::UpdateWindow(h);
    f.dLoad = Seconds(t0);
    f.dPerByte = static_cast<double>(PrivateBytes() - nBefore) / static_cast<double>(text.size());
    if (bAll) {
        std::vector<double> keys;
        ::SendMessageA(h, EM_SETSEL, 0, 0);
        for (int i = 0; i < 21; ++i) {
            t0 = CClock::now();
            ::SendMessageA(h, WM_CHAR, 'x', 0);
            ::UpdateWindow(h);
            keys.push_back(Seconds(t0));
        }
        std::sort(keys.begin(), keys.end());
        f.dKey = keys[keys.size() / 2];
        t0 = CClock::now();
        int n = ::GetWindowTextLengthA(h);
        std::string all(static_cast<std::size_t>(n) + 1, '\0');
        ::GetWindowTextA(h, all.data(), n + 1);
        all.resize(static_cast<std::size_t>(n));
        std::string out;
        out.reserve(all.size());
        std::size_t nCount = 0, p = 0;
        for (std::size_t q; (q = all.find("needle", p)) != std::string::npos; p = q + 6, ++nCount) out.append(all, p, q - p) += "pin";
        out.append(all, p);
        ::SendMessageA(h, EM_SETSEL, 0, -1);
        ::SendMessageA(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(out.c_str()));
        ::UpdateWindow(h);
        f.dReplace = Seconds(t0);
        std::printf("    (%zu matches replaced)\n", nCount);
    }
    ::DestroyWindow(h);
    return f;
}

void Print(const char* pszWhat, const Figures& ours, const Figures& theirs) {
    auto cell = [](double d, const char* unit, double scale) {
        static char buf[8][32];
        static int i = 0;
        char* p = buf[i++ % 8];
        if (d < 0) std::snprintf(p, 32, "%10s", "-");
        else std::snprintf(p, 32, "%8.3f%s", d * scale, unit);
        return p;
    };
    std::printf("%-22s load %s / %s   key %s / %s   replace all %s / %s   bytes per byte %s / %s\n", pszWhat,
                cell(ours.dLoad, " s", 1), cell(theirs.dLoad, " s", 1), cell(ours.dKey, "ms", 1000),
                cell(theirs.dKey, "ms", 1000), cell(ours.dReplace, " s", 1), cell(theirs.dReplace, " s", 1),
                cell(ours.dPerByte, "  ", 1), cell(theirs.dPerByte, "  ", 1));
}

// orbeld.exe started with a file, until its edit control holds the text and the program is idle.
double ProgramFirstScreen(const char* pszExe, const std::string& path) {
    std::string cmd = "\"" + std::string(pszExe) + "\" \"" + path + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    auto t0 = CClock::now();
    if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    ::WaitForInputIdle(pi.hProcess, 120000);
    double d = Seconds(t0);
    ::TerminateProcess(pi.hProcess, 0);
    ::WaitForSingleObject(pi.hProcess, 10000);
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return d;
}

// Colouring on against off on the 100 MB text and on a 50,000-line one: load and first paint, a key at
// the end of the text (painted), and a full-window paint; medians of 21 where they repeat.
void MeasureColouring(HWND hParent) {
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("%-22s      colouring off / on\n", "");
    std::string big = MakeText(100 * MB), lines;
    for (int i = 0; i < 50000; ++i) lines += i % 10 == 0 ? "    /* a comment */ int n = compute(x, \"s\");\r\n" : "    result = compute(value, 42);\r\n";
    double d[2][3] = {};
    for (int nRun = 0; nRun < 4; ++nRun) { // off, on, on, off: the second of each counts
        int on = nRun == 1 || nRun == 2;
        ELanguage nLang = on ? LANG_C : LANG_NONE;
        HWND h = MakeControl(EDIT_WINDOW_CLASS, hParent);
        SetEditColouring(h, nLang, CSyntaxSettings{});
        Pump();
        auto t0 = CClock::now();
        ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(big.c_str()));
        ::UpdateWindow(h);
        d[on][0] = Seconds(t0);
        ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lines.c_str()));
        ::SendMessageA(h, EM_SETSEL, static_cast<WPARAM>(-1), -1);
        ::SendMessageA(h, EM_SCROLLCARET, 0, 0);
        ::UpdateWindow(h);
        std::vector<double> keys, paints;
        for (int i = 0; i < 21; ++i) {
            t0 = CClock::now();
            ::SendMessageA(h, WM_CHAR, 'x', 0);
            ::UpdateWindow(h);
            keys.push_back(Seconds(t0));
            t0 = CClock::now();
            ::InvalidateRect(h, nullptr, TRUE);
            ::UpdateWindow(h);
            paints.push_back(Seconds(t0));
        }
        d[on][1] = median(keys);
        d[on][2] = median(paints);
        ::DestroyWindow(h);
    }
    std::printf("%-22s %8.3f s / %8.3f s\n", "load 100 MB", d[0][0], d[1][0]);
    std::printf("%-22s %8.3f ms / %8.3f ms\n", "key, 50,000 lines", d[0][1] * 1000, d[1][1] * 1000);
    std::printf("%-22s %8.3f ms / %8.3f ms\n", "full-window paint", d[0][2] * 1000, d[1][2] * 1000);
}

} // namespace

// One line of 10 MB (code with tabs), in a control with both scroll bars: load and first paint, then the median of n keys typed at its end and in
// its middle, Home, End and Shift+End, and a repaint of the window scrolled to the line's end, each painted.
void MeasureLongLine(const char* pszClass, HWND hParent, int n, std::size_t nBytes) {
    std::string text;
    text.reserve(nBytes + 100);
    for (unsigned i = 0; text.size() < nBytes; ++i) {
        text += "\tresult = compute(value, ";
        text.append(10 + i % 20, 'a' + static_cast<char>(i % 26));
        text += ");";
    }
    text.resize(nBytes);
    // With the horizontal bar, as edit windows have it: its range follows the widest line after each change.
    HWND h = MakeControl(pszClass, hParent, WS_HSCROLL);
    Pump();
    auto t0 = CClock::now();
    ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    ::UpdateWindow(h);
    double dLoad = Seconds(t0);
    auto length = [h] { return static_cast<WPARAM>(::GetWindowTextLengthA(h)); };
    auto caretAt = [h](WPARAM p) {
        ::SendMessageA(h, EM_SETSEL, p, static_cast<LPARAM>(p));
        ::SendMessageA(h, EM_SCROLLCARET, 0, 0);
        ::UpdateWindow(h);
    };
    auto shift = [](bool bDown) {
        BYTE keys[256];
        ::GetKeyboardState(keys);
        keys[VK_SHIFT] = bDown ? 0x80 : 0;
        ::SetKeyboardState(keys);
    };
    auto median = [n](const std::function<void()>& prepare, const std::function<void()>& act) {
        return MedianMs(n, prepare, act);
    };
    auto key = [h](WPARAM vk) {
        return [h, vk] {
            ::SendMessageA(h, WM_KEYDOWN, vk, 0);
            ::UpdateWindow(h);
        };
    };
    auto type = [h] {
        ::SendMessageA(h, WM_CHAR, 'x', 0);
        ::UpdateWindow(h);
    };
    double dEnd = median([&] { caretAt(length()); }, type);
    double dMiddle = median([&] { caretAt(length() / 2); }, type);
    double dHome = median([&] { caretAt(length()); }, key(VK_HOME));
    double dEndKey = median([&] { caretAt(0); }, key(VK_END));
    double dShiftEnd = median([&] { caretAt(length() / 2), shift(true); }, key(VK_END));
    shift(false);
    double dPaint = median([&] { caretAt(length()); }, [h] {
        ::InvalidateRect(h, nullptr, FALSE);
        ::UpdateWindow(h);
    });
    std::printf("%-12s %zu-byte line: load %.3f s   key at the end %.3f ms   in the middle %.3f ms   Home %.3f ms   "
                "End %.3f ms   Shift+End %.3f ms   paint %.3f ms\n",
                pszClass == std::string(EDIT_WINDOW_CLASS) ? "ours" : "system EDIT", nBytes, dLoad, dEnd, dMiddle, dHome, dEndKey,
                dShiftEnd, dPaint);
    std::fflush(stdout);
    ::DestroyWindow(h);
}

// The same characters as code-page text in a code-page control and as UTF-8 in a UTF-8 control: load and
// first paint, and the medians of 21 keys at the start of the text, an ASCII letter and an e acute (the
// code-page keyboard message both get), each painted. Best of four rounds, each side first in two.
void MeasureEncodings(HWND hParent, std::size_t nSize) {
    std::string ansi;
    ansi.reserve(nSize + 100);
    for (unsigned i = 0; ansi.size() < nSize; ++i) {
        ansi += i % 10 == 0 ? "    r\xE9sultat = calcul(valeur, " : "    donn\xE9" "e = calcul(\xE9l\xE9ment, ";
        ansi.append(30 + i % 20, 'a' + static_cast<char>(i % 26));
        ansi += ");\r\n";
    }
    ansi.resize(nSize);
    std::string utf8;
    utf8.reserve(nSize + nSize / 8);
    for (char c : ansi) c == '\xE9' ? utf8 += "\xC3\xA9" : utf8 += c;
    struct Side {
        const char* name;
        const std::string& text;
        bool bUtf8;
        double dLoad = 1e9, dKey = 1e9, dAccent = 1e9;
    } sides[] = {{"code page", ansi, false}, {"UTF-8", utf8, true}};
    for (int round = 0; round < 4; ++round) {
        for (int k = 0; k < 2; ++k) {
            Side& side = sides[(k + round) % 2]; // each side first every other round
            HWND h = MakeControl(EDIT_WINDOW_CLASS, hParent);
            ::SendMessageA(h, EM_SETUTF8, side.bUtf8, 0);
            Pump();
            auto t0 = CClock::now();
            ::SendMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(side.text.c_str()));
            ::UpdateWindow(h);
            side.dLoad = std::min(side.dLoad, Seconds(t0));
            auto median = [h](WPARAM c) {
                std::vector<double> keys;
                ::SendMessageA(h, EM_SETSEL, 0, 0);
                for (int i = 0; i < 21; ++i) {
                    auto t = CClock::now();
                    ::SendMessageA(h, WM_CHAR, c, 0);
                    ::UpdateWindow(h);
                    keys.push_back(Seconds(t));
                }
                std::sort(keys.begin(), keys.end());
                return keys[keys.size() / 2];
            };
            side.dKey = std::min(side.dKey, median('x'));
            side.dAccent = std::min(side.dAccent, median(0xE9));
            ::DestroyWindow(h);
        }
    }
    std::printf("%zu bytes (code page)   load %.3f s / %.3f s   key x %.3f ms / %.3f ms   key e acute %.3f ms / %.3f ms   "
                "(code page / UTF-8; load ratio UTF-8 : code page %.2f)\n",
                nSize, sides[0].dLoad, sides[1].dLoad, sides[0].dKey * 1000, sides[1].dKey * 1000, sides[0].dAccent * 1000,
                sides[1].dAccent * 1000, sides[1].dLoad / sides[0].dLoad);
    std::fflush(stdout);
}

// Home and Enter on a long line in an edit window of the program, its typing rules on (Maintain and Block
// Indentation): each key reads the part of the line it looks at.
void MeasureTypingRules(std::size_t nBytes) {
    CRegisteredCommand registration; // the program registers itself for the launcher at start-up
    static CQxApp app;
    char dir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, dir);
    app.m_hInstance = ::GetModuleHandleA(nullptr);
    app.m_strCmdLine = std::string("-s -i ") + dir + "edit_bench.ini";
    app.m_nCmdShow = SW_SHOWNORMAL;
    if (!app.InitInstance()) return;
    auto* pWnd = dynamic_cast<CQxFileEdit*>(app.Frame()->Documents().NewUntitled());
    if (!pWnd) return;
    pWnd->m_nFlags |= CHILD_MAINTAIN_INDENT | CHILD_BLOCK_INDENT;
    HWND h = pWnd->m_edit.m_hWnd;
    std::string line = "\t  ";
    line.reserve(nBytes + 100);
    for (unsigned i = 0; line.size() < nBytes; ++i) {
        line += "result = compute(value, ";
        line.append(10 + i % 20, 'a' + static_cast<char>(i % 26));
        line += "); ";
    }
    line.resize(nBytes - 1);
    line += '{';
    ::SendMessageA(h, EM_SETLIMITTEXT, 0, 0);
    ::SetWindowTextA(h, line.c_str());
    Pump();
    auto median = [](const std::function<void()>& prepare, const std::function<void()>& act) {
        return MedianMs(21, prepare, act);
    };
    // The caret at the end of the long line, which every Enter leaves as long as it was.
    auto atEnd = [h, nBytes] {
        Pump();
        ::SendMessageA(h, EM_SETSEL, nBytes, static_cast<LPARAM>(nBytes));
        ::UpdateWindow(h);
    };
    double dHome = median(atEnd, [h] {
        ::SendMessageA(h, WM_KEYDOWN, VK_HOME, 0);
        ::UpdateWindow(h);
    });
    double dEnter = median(atEnd, [h] {
        ::SendMessageA(h, WM_CHAR, '\r', 0);
        ::UpdateWindow(h);
    });
    std::printf("%-12s %zu-byte line: Home %.3f ms   Enter %.3f ms (in an edit window, Block Indentation on)\n",
                "typing rules", nBytes, dHome, dEnter);
    std::fflush(stdout);
    ::SendMessageA(pWnd->m_hWnd, UM_MARKCLEAN, 0, 0);
    app.Frame()->RouteCommand(ID_WINDOW_CLOSE_ALL);
    Pump();
}

int main(int argc, char** argv) {
    RegisterEditWindowClass();
    WNDCLASSA wc{};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "OrbeldEditBench";
    ::RegisterClassA(&wc);
    HWND hParent = ::CreateWindowExA(0, "OrbeldEditBench", "edit bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600,
                                     nullptr, nullptr, wc.hInstance, nullptr);
    if (argc > 1 && std::string(argv[1]) == "--long-line") {
        // Another length may follow, to show which figures grow with it.
        std::size_t nBytes = argc > 3 ? static_cast<std::size_t>(std::atoll(argv[3])) : 10 * MB;
        MeasureLongLine(EDIT_WINDOW_CLASS, hParent, 21, nBytes);
        MeasureTypingRules(nBytes);
        int nSystemRuns = argc > 2 ? std::atoi(argv[2]) : 3; // 0 leaves the system control out
        if (nSystemRuns > 0) MeasureLongLine("EDIT", hParent, nSystemRuns, nBytes);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--encodings") {
        for (std::size_t nSize : {10 * MB, 100 * MB}) MeasureEncodings(hParent, nSize);
        return 0;
    }
    // --first-screen and the programs: only the 100 MB file from process start to the first screen,
    // each program in turn, best of three.
    if (argc > 2 && std::string(argv[1]) == "--first-screen") {
        const std::string path = "c:\\edit_bench_first_screen.txt";
        std::string text = MakeText(100 * MB);
        HANDLE hFile = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD nWritten = 0;
        ::WriteFile(hFile, text.data(), static_cast<DWORD>(text.size()), &nWritten, nullptr);
        ::CloseHandle(hFile);
        std::vector<double> best(static_cast<std::size_t>(argc), 1e9);
        for (int nRound = 0; nRound < 3; ++nRound)
            for (int i = 2; i < argc; ++i) best[static_cast<std::size_t>(i)] = std::min(best[static_cast<std::size_t>(i)], ProgramFirstScreen(argv[i], path));
        for (int i = 2; i < argc; ++i) std::printf("%s: 100 MB to first screen %.3f s\n", argv[i], best[static_cast<std::size_t>(i)]);
        ::DeleteFileA(path.c_str());
        return 0;
    }
    MeasureColouring(hParent);
    if (argc > 1 && std::string(argv[1]) == "--colouring") return 0;
    std::printf("%-22s      ours / system EDIT\n", "");
    for (std::size_t nSize : {4 * MIB, 10 * MB, 100 * MB}) {
        std::string text = MakeText(nSize);
        char what[64];
        std::snprintf(what, sizeof what, "%zu bytes", nSize);
        Figures ours = Measure(EDIT_WINDOW_CLASS, hParent, text, nSize != 4 * MIB);
        // The system control takes minutes for 100 MB; it is measured up to 10 MB.
        Figures theirs = nSize <= 10 * MB ? Measure("EDIT", hParent, text, nSize != 4 * MIB) : Figures{};
        Print(what, ours, theirs);
    }
    // argv: our orbeld.exe, then optionally one built with the system EDIT; each opens the files.
    for (std::size_t nSize : {std::size_t{1024}, 4 * MIB - 4096, 100 * MB}) { // the first: starting alone
        char path[MAX_PATH];
        std::snprintf(path, sizeof path, "c:\\edit_bench_%zu.txt", nSize);
        std::string text = MakeText(nSize);
        HANDLE hFile = ::CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD nWritten = 0;
        ::WriteFile(hFile, text.data(), static_cast<DWORD>(text.size()), &nWritten, nullptr);
        ::CloseHandle(hFile);
        for (int i = 1; i < argc; ++i)
            std::printf("orbeld.exe %-26s %zu bytes to first screen: %.3f s\n", i == 1 ? "(ours)" : "(system EDIT)", nSize,
                        ProgramFirstScreen(argv[i], path));
        ::DeleteFileA(path);
    }
    ::DestroyWindow(hParent);
    return 0;
}
