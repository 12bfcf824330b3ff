// A stand-in for Orbeld's DDE server in the launcher tests. It answers service "Orbeld", topic
// "System", appends every execute text and a line end to the file named first on its command
// line, and writes its whole command line to that name plus ".args".
//   fake_dde_server <output file> [-delay <ms>] [anything else]
// -delay holds the server window back while the program already waits for input, as a slow
// cold start does. It ends after its first conversation, or after half a minute.
#include <windows.h>
#include <dde.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char SERVER_CLASS[] = "OrbeldFakeDdeServer";
constexpr UINT LIFETIME = 30000;

std::string s_strOutput;
HINSTANCE s_hInstance = nullptr;

void AppendToFile(const std::string& path, const std::string& text) {
    if (FILE* f = std::fopen(path.c_str(), "ab")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

bool AtomNames(ATOM atom, const char* pszName) {
    char buf[64] = {};
    return atom && ::GlobalGetAtomNameA(atom, buf, sizeof buf) && lstrcmpiA(buf, pszName) == 0;
}

LRESULT CALLBACK ServerProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    case WM_DDE_INITIATE:
        if (AtomNames(LOWORD(lParam), "Orbeld") && AtomNames(HIWORD(lParam), "System")) {
            // The client deletes the atoms of the answer, so they are our own references.
            ATOM aApp = ::GlobalAddAtomA("Orbeld");
            ATOM aTopic = ::GlobalAddAtomA("System");
            ::SendMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(hWnd),
                           MAKELPARAM(aApp, aTopic));
        }
        return 0;
    case WM_DDE_EXECUTE: {
        auto hCommand = reinterpret_cast<HGLOBAL>(lParam);
        std::string text;
        if (auto* p = static_cast<const char*>(::GlobalLock(hCommand))) {
            text.assign(p, strnlen(p, ::GlobalSize(hCommand)));
            ::GlobalUnlock(hCommand);
        }
        AppendToFile(s_strOutput, text + "\n");
        ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_ACK, reinterpret_cast<WPARAM>(hWnd),
                       ::PackDDElParam(WM_DDE_ACK, 0x8000, reinterpret_cast<UINT_PTR>(hCommand)));
        return 0;
    }
    case WM_DDE_TERMINATE:
        ::PostMessageA(reinterpret_cast<HWND>(wParam), WM_DDE_TERMINATE, reinterpret_cast<WPARAM>(hWnd), 0);
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

void CreateServerWindow() {
    // Hidden but top-level: DDE initiates are broadcast to top-level windows only.
    ::CreateWindowExA(0, SERVER_CLASS, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, s_hInstance,
                      nullptr);
}

void CALLBACK DelayOver(HWND, UINT, UINT_PTR nId, DWORD) {
    ::KillTimer(nullptr, nId);
    CreateServerWindow();
}

void CALLBACK LifetimeOver(HWND, UINT, UINT_PTR, DWORD) {
    ::PostQuitMessage(1);
}

} // namespace

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR, int) {
    if (__argc < 2) return 2;
    s_hInstance = hInstance;
    s_strOutput = __argv[1];
    AppendToFile(s_strOutput + ".args", ::GetCommandLineA());
    UINT nDelay = 0;
    for (int i = 2; i + 1 < __argc; ++i)
        if (std::strcmp(__argv[i], "-delay") == 0) nDelay = static_cast<UINT>(std::atoi(__argv[i + 1]));

    WNDCLASSA wc{};
    wc.lpfnWndProc = ServerProc;
    wc.hInstance = hInstance;
    wc.lpszClassName = SERVER_CLASS;
    if (!::RegisterClassA(&wc)) return 3;
    if (nDelay)
        ::SetTimer(nullptr, 0, nDelay, DelayOver);
    else
        CreateServerWindow();
    ::SetTimer(nullptr, 0, LIFETIME, LifetimeOver);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0)
        ::DispatchMessageA(&msg);
    return static_cast<int>(msg.wParam);
}
