// Global Search in the real program under Wine: each orbeld.exe given is started in a tree of real files,
// its Global Search dialog filled in and OK pressed, and the time taken until the dialog comes back,
// beside `grep -Rn` over the same tree and the floor under any search here (listing the directories and
// reading every file with the system's calls, nothing else), all in one run, taking turns, best of N.
// A Windows program: run it under Wine.
#include "resources/resource.h"
#include "tests/win32/wine_unix.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Waits for a condition, checking every millisecond; false after the timeout.
template <class F> bool WaitFor(F done, double dSeconds) {
    double end = Now() + dSeconds;
    while (!done()) {
        if (Now() > end) return false;
        ::Sleep(1);
    }
    return true;
}

struct FindData {
    DWORD dwPid;
    const char* pszClass;
    const char* pszTitle;
    HWND hFound;
};

BOOL CALLBACK FindProc(HWND h, LPARAM l) {
    auto* d = static_cast<FindData*>(reinterpret_cast<void*>(l));
    DWORD pid = 0;
    ::GetWindowThreadProcessId(h, &pid);
    char cls[64] = {}, title[256] = {};
    ::GetClassNameA(h, cls, sizeof cls);
    ::GetWindowTextA(h, title, sizeof title);
    if (pid != d->dwPid || lstrcmpiA(cls, d->pszClass) != 0) return TRUE;
    if (d->pszTitle && lstrcmpA(title, d->pszTitle) != 0) return TRUE;
    d->hFound = h;
    return FALSE;
}

HWND FindTopWindow(DWORD dwPid, const char* pszClass, const char* pszTitle) {
    FindData d{dwPid, pszClass, pszTitle, nullptr};
    ::EnumWindows(FindProc, reinterpret_cast<LPARAM>(&d));
    return d.hFound;
}

// One search as the benchmark runs it, with the reference's arguments beside ours.
struct Pattern {
    const char* pszLabel;
    const char* pszText; // typed into the dialog
    bool bWholeWord;
    const char* pszGrep; // grep's options and pattern, quoted for the shell
};

const Pattern ALL_PATTERNS[] = {
    {"rare literal", "mutex_lock", false, "mutex_lock"},
    {"word pattern", "[A-Z][A-Z_]*_MAX", true, "-w '[A-Z][A-Z_]*_MAX'"},
    {"common word", "int", false, "int"},
};

// An orbeld.exe running for the whole benchmark.
class CProgram {
public:
    CProgram(std::string exe, const std::string& ini, const std::string& dir) : m_strExe(std::move(exe)) {
        std::string cmd = "\"" + m_strExe + "\" -s -i \"" + ini + "\"";
        STARTUPINFOA si{};
        si.cb = sizeof si;
        if (!::CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &m_pi))
            return;
        WaitFor([&] { return (m_hFrame = FindTopWindow(m_pi.dwProcessId, "OrbeldFrame", nullptr)) != nullptr; },
                30);
        ::WaitForInputIdle(m_pi.hProcess, 10000);
    }
    ~CProgram() {
        if (m_hFrame) ::PostMessageA(m_hFrame, WM_CLOSE, 0, 0);
        if (m_pi.hProcess) {
            if (::WaitForSingleObject(m_pi.hProcess, 20000) != WAIT_OBJECT_0) ::TerminateProcess(m_pi.hProcess, 1);
            ::CloseHandle(m_pi.hThread);
            ::CloseHandle(m_pi.hProcess);
        }
    }
    CProgram(const CProgram&) = delete;
    CProgram& operator=(const CProgram&) = delete;

    bool Running() const { return m_hFrame != nullptr; }
    const std::string& Exe() const { return m_strExe; }

    // Seconds from pressing OK until the dialog is back, and the total the log ends with (-1 on failure).
    double Search(const Pattern& p, const std::string& dir, const std::string& files, long& lTotal) {
        lTotal = -1;
        ::PostMessageA(m_hFrame, WM_COMMAND, ID_SEARCH_GLOBAL, 0);
        HWND hDlg = nullptr;
        if (!WaitFor([&] { return (hDlg = FindTopWindow(m_pi.dwProcessId, "#32770", "Global Search")) != nullptr &&
                                  ::IsWindowVisible(hDlg); },
                     10))
            return -1;
        ::SetDlgItemTextA(hDlg, IDC_GREP_TEXT, p.pszText);
        ::SetDlgItemTextA(hDlg, IDC_GREP_FILES, files.c_str());
        ::SetDlgItemTextA(hDlg, IDC_GREP_DIR, dir.c_str());
        ::CheckDlgButton(hDlg, IDC_GREP_MATCH_CASE, BST_CHECKED);
        ::CheckDlgButton(hDlg, IDC_GREP_WHOLE_WORD, p.bWholeWord ? BST_CHECKED : BST_UNCHECKED);
        ::CheckDlgButton(hDlg, IDC_GREP_LIST_LINES, BST_CHECKED);
        ::CheckDlgButton(hDlg, IDC_GREP_SUBDIRS, BST_CHECKED);
        HWND hClient = ::FindWindowExA(m_hFrame, nullptr, "MDIClient", nullptr);
        const std::string title = std::string("GREP ") + p.pszText;
        HWND hLog = nullptr;
        double t0 = Now();
        ::PostMessageA(hDlg, WM_COMMAND, IDOK, 0);
        // The log appears once the search has begun and the dialog shows again once it has ended.
        if (!WaitFor([&] { return (hLog = ::FindWindowExA(hClient, nullptr, nullptr, title.c_str())) != nullptr &&
                                  ::IsWindowVisible(hDlg); },
                     600))
            return -1;
        double t = Now() - t0;
        HWND hEdit = ::GetDlgItem(hLog, IDC_EDIT_CONTROL);
        long nLines = static_cast<long>(::SendMessageA(hEdit, EM_GETLINECOUNT, 0, 0));
        char line[256] = {};
        *reinterpret_cast<WORD*>(line) = sizeof line - 1;
        LRESULT n = ::SendMessageA(hEdit, EM_GETLINE, static_cast<WPARAM>(nLines - 2), reinterpret_cast<LPARAM>(line));
        line[std::clamp<LRESULT>(n, 0, sizeof line - 1)] = '\0';
        if (std::sscanf(line, "Total found = %ld", &lTotal) != 1) {
            lTotal = -1;
            std::fprintf(stderr, "%s, %s: the log's line %ld of %ld is \"%s\"\n", m_strExe.c_str(), p.pszText,
                         nLines - 1, nLines, line);
        }
        ::SendMessageA(hLog, WM_CLOSE, 0, 0);
        ::SendMessageA(hDlg, WM_CLOSE, 0, 0);
        WaitFor([&] { return !::IsWindow(hLog) && !::IsWindow(hDlg); }, 10);
        return t;
    }

private:
    std::string m_strExe;
    PROCESS_INFORMATION m_pi{};
    HWND m_hFrame = nullptr;
};

bool EndsWithNoCase(const char* pszName, const char* pszSuffix) {
    std::size_t n = std::strlen(pszName), m = std::strlen(pszSuffix);
    return n >= m && lstrcmpiA(pszName + n - m, pszSuffix) == 0;
}

// The floor: every directory listed, every file with the suffix read whole, nothing searched. With
// bLower each file is opened by its lower-case path, as the file set names them.
void ListAndRead(const std::string& dir, const char* pszSuffix, std::vector<char>& block, long& lFiles,
                 unsigned long long& nBytes, bool bLower) {
    WIN32_FIND_DATAA fd;
    HANDLE hFind = ::FindFirstFileExA((dir + "\\*").c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr,
                                      FIND_FIRST_EX_LARGE_FETCH);
    if (hFind == INVALID_HANDLE_VALUE) return;
    do {
        if (fd.cFileName[0] == '.') continue;
        std::string path = dir + "\\" + fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            ListAndRead(path, pszSuffix, block, lFiles, nBytes, bLower);
            continue;
        }
        if (!EndsWithNoCase(fd.cFileName, pszSuffix)) continue;
        if (bLower) ::CharLowerBuffA(path.data(), static_cast<DWORD>(path.size()));
        HANDLE h = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) continue;
        DWORD got = 0;
        while (::ReadFile(h, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0)
            nBytes += got;
        ::CloseHandle(h);
        ++lFiles;
    } while (::FindNextFileA(hFind, &fd));
    ::FindClose(hFind);
}

// grep on the Unix side, timed there (so the start of the shell under Wine is not counted): seconds
// and the matching lines, or -1.
double RunGrep(const std::string& unixDir, const Pattern& p, long& lHits) {
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    std::string out = std::string(temp) + "orbeld_grep_e2e.txt";
    ::DeleteFileA(out.c_str());
    std::string script = "s=$(date +%s%N); n=$(LC_ALL=C grep -Rn --include='*.h' " + std::string(p.pszGrep) + " " +
                         Quoted(unixDir) + " | wc -l); e=$(date +%s%N); echo $((e - s)) $n > " +
                         Quoted(UnixPath(out));
    lHits = -1;
    if (RunShell(script) != 0) return -1;
    long long ns = -1;
    std::ifstream(out) >> ns >> lHits;
    ::DeleteFileA(out.c_str());
    return ns < 0 ? -1 : static_cast<double>(ns) / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: grep_e2e_bench <tree> <runs> [-p<digits>] <orbeld.exe> [<orbeld.exe>...]\n");
        return 2;
    }
    std::string dir = argv[1];
    int nRuns = std::max(1, std::atoi(argv[2]));
    char full[MAX_PATH];
    ::GetFullPathNameA(dir.c_str(), MAX_PATH, full, nullptr);
    dir = full;
    std::string unixDir = UnixPath(dir);
    char temp[MAX_PATH];
    ::GetTempPathA(MAX_PATH, temp);
    const std::string ini = std::string(temp) + "orbeld_grep_e2e.ini";
    std::ofstream(ini, std::ios::binary) << "[Settings]\r\nSaveSettings=0\r\n";

    // -p and the numbers of the patterns to run (-p02: the first and the last); all by default.
    int nFirstExe = 3;
    std::vector<Pattern> PATTERNS;
    if (argc > 3 && std::strncmp(argv[3], "-p", 2) == 0) {
        for (const char* q = argv[3] + 2; *q; ++q)
            if (*q >= '0' && *q < '0' + static_cast<int>(std::size(ALL_PATTERNS))) PATTERNS.push_back(ALL_PATTERNS[*q - '0']);
        nFirstExe = 4;
    } else {
        PATTERNS.assign(std::begin(ALL_PATTERNS), std::end(ALL_PATTERNS));
    }
    // Each search gets a program of its own, started before the clock runs and ended after it: two
    // programs alive at once under Wine here lost their connection to the server after a large log.
    std::vector<std::string> programs(argv + nFirstExe, argv + argc);
    const std::size_t nPatterns = PATTERNS.size();
    std::vector<double> bestGrep(nPatterns, 1e9);
    std::vector<long> grepHits(nPatterns, -1);
    std::vector<std::vector<double>> best(programs.size(), std::vector<double>(nPatterns, 1e9));
    std::vector<std::vector<long>> totals(programs.size(), std::vector<long>(nPatterns, -1));
    double bestFloor = 1e9, bestLower = 1e9;
    long lFiles = 0;
    unsigned long long nBytes = 0;
    std::vector<char> block(1 << 20);
    for (int r = 0; r < nRuns; ++r) {
        lFiles = 0, nBytes = 0;
        double t0 = Now();
        ListAndRead(dir, ".h", block, lFiles, nBytes, false);
        bestFloor = std::min(bestFloor, Now() - t0);
        long lLowerFiles = 0;
        unsigned long long nLowerBytes = 0;
        t0 = Now();
        ListAndRead(dir, ".h", block, lLowerFiles, nLowerBytes, true);
        bestLower = std::min(bestLower, Now() - t0);
        for (std::size_t p = 0; p < nPatterns; ++p) {
            double t = RunGrep(unixDir, PATTERNS[p], grepHits[p]);
            if (t >= 0) bestGrep[p] = std::min(bestGrep[p], t);
            for (std::size_t i = 0; i < programs.size(); ++i) {
                CProgram program(programs[i], ini, dir);
                if (!program.Running()) {
                    std::fprintf(stderr, "%s did not start\n", programs[i].c_str());
                    return 1;
                }
                t = program.Search(PATTERNS[p], dir, "*.h", totals[i][p]);
                if (t < 0) {
                    std::fprintf(stderr, "%s: the search for %s did not end\n", programs[i].c_str(),
                                 PATTERNS[p].pszText);
                    return 1;
                }
                best[i][p] = std::min(best[i][p], t);
            }
        }
    }
    std::printf("%s: %ld files, %.1f MB; best of %d, seconds\n", dir.c_str(), lFiles,
                static_cast<double>(nBytes) / 1e6, nRuns);
    std::printf("floor (listing and reading alone under Wine): %.3f\n", bestFloor);
    std::printf("the same, each file opened by its lower-case path: %.3f\n", bestLower);
    for (std::size_t p = 0; p < nPatterns; ++p) {
        std::printf("%-13s grep -Rn %.3f (%ld lines)", PATTERNS[p].pszLabel, bestGrep[p], grepHits[p]);
        for (std::size_t i = 0; i < programs.size(); ++i)
            std::printf(" | #%zu %.3f (%ld) %.1fx grep %.2fx floor", i + 1, best[i][p], totals[i][p],
                        best[i][p] / bestGrep[p], best[i][p] / bestFloor);
        std::printf("\n");
    }
    for (std::size_t i = 0; i < programs.size(); ++i) std::printf("#%zu %s\n", i + 1, programs[i].c_str());
    ::DeleteFileA(ini.c_str());
    return 0;
}
