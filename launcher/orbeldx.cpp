// ORBELDX: hands the file named on its command line to a running Orbeld over DDE, starting
// Orbeld through its registered command when no server answers. It shows nothing unless it fails.
#include "launcher/launchtext.h"
#include "launcher/orbeldx_res.h"

#include <windows.h>
#include <ddeml.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr char CLASS_NAME[] = "OrbeldxWClass";
constexpr char MENU_NAME[] = "OrbeldxMenu";
constexpr char ABOUT_DIALOG[] = "AboutBox";
constexpr char WINDOW_TITLE[] = "Orbeld DDE Interface";
constexpr char SERVICE[] = "Orbeld";
constexpr char TOPIC[] = "System";
constexpr char COMMAND_KEY[] = "Orbeld\\shell\\open\\command";
// Posted once by WinMain; its handler performs the single DDE request after the message loop is
// running.
constexpr UINT UM_REQUEST = WM_USER + 1;
// Milliseconds DdeClientTransaction waits for the execute to complete.
constexpr DWORD EXECUTE_TIMEOUT = 15000;
// A cold-started Orbeld answers DDE only once its frame is up: ask again for a while.
constexpr DWORD START_WAIT = 10000;
// Milliseconds between connection attempts while Orbeld starts; with START_WAIT that comes to
// roughly 50 attempts.
constexpr DWORD START_POLL = 200;

// Shared state: WinMain fills it, and PerformRequest and the other helpers read it.
struct CLauncher {
    DWORD idInst = 0; // DDEML instance
    HINSTANCE hInstance = nullptr;
    std::string strFileName; // made full; empty when the command line was
};
CLauncher s_app;

class CDdeString {
public:
    // The handle is freed with the instance that made it; a null handle from a failed creation is
    // not freed.
    CDdeString(DWORD idInst, const char* psz)
        : m_idInst(idInst), m_hsz(::DdeCreateStringHandleA(idInst, psz, CP_WINANSI)) {}
    ~CDdeString() {
        if (m_hsz) ::DdeFreeStringHandle(m_idInst, m_hsz);
    }
    CDdeString(const CDdeString&) = delete;
    CDdeString& operator=(const CDdeString&) = delete;
    operator HSZ() const { return m_hsz; }

private:
    DWORD m_idInst;
    HSZ m_hsz;
};

// A missing string gives an empty text rather than an error.
std::string LoadText(UINT nId) {
    char buf[256];
    int n = ::LoadStringA(s_app.hInstance, nId, buf, sizeof buf);
    return std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
}

// One failure, one box; the request ends after it.
void Report(UINT nId, ...) {
    std::string format = LoadText(nId);
    va_list args;
    va_start(args, nId);
    va_list measure;
    va_copy(measure, args);
    // The measuring pass uses a copy of the argument list because vsnprintf uses up the va_list it
    // reads. The second pass then formats into n + 1 bytes.
    int n = std::vsnprintf(nullptr, 0, format.c_str(), measure);
    va_end(measure);
    std::vector<char> text(n > 0 ? static_cast<std::size_t>(n) + 1 : 1);
    std::vsnprintf(text.data(), text.size(), format.c_str(), args);
    va_end(args);
    ::MessageBeep(MB_ICONHAND);
    ::MessageBoxA(nullptr, text.data(), LoadText(IDS_ERROR_CAPTION).c_str(), MB_TASKMODAL | MB_OK);
}

// Waits with the messages running, so no other program's message to us has to wait as well.
void WaitPumping(DWORD dwMillis) {
    DWORD dwStart = ::GetTickCount();
    // Unsigned subtraction keeps the elapsed time right even when GetTickCount wraps around.
    for (DWORD dwElapsed = 0; dwElapsed < dwMillis; dwElapsed = ::GetTickCount() - dwStart) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, dwMillis - dwElapsed, QS_ALLINPUT);
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // A WM_QUIT taken here is posted again, so that the loop in WinMain still sees it and
            // ends.
            if (msg.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                return;
            }
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
}

HCONV ConnectWhenReady(HSZ hszService, HSZ hszTopic) {
    DWORD dwStart = ::GetTickCount();
    for (;;) {
        HCONV hConv = ::DdeConnect(s_app.idInst, hszService, hszTopic, nullptr);
        // The first attempt comes before any wait. A null handle after START_WAIT means no server
        // answered in time.
        if (hConv || ::GetTickCount() - dwStart >= START_WAIT) return hConv;
        WaitPumping(START_POLL);
    }
}

// The name made full against this program's current directory, or "" when the system cannot.
std::string FullPath(const std::string& strName) {
    // The first call asks for the size including the terminator. A second result at or above the
    // buffer size means the name did not fit, which gives "".
    DWORD n = ::GetFullPathNameA(strName.c_str(), 0, nullptr, nullptr);
    if (n == 0) return {};
    std::vector<char> buf(n);
    n = ::GetFullPathNameA(strName.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    return n > 0 && n < buf.size() ? std::string(buf.data(), n) : std::string();
}

// The default value of the registered command key, however long it is.
LONG ReadRegisteredCommand(std::string& strCommand) {
    LONG cb = 0;
    // The first query only asks for the size in bytes. The buffer gets one spare zero byte, so
    // buf.data() is terminated whatever the second query stores.
    LONG lError = ::RegQueryValueA(HKEY_CLASSES_ROOT, COMMAND_KEY, nullptr, &cb);
    if (lError != ERROR_SUCCESS) return lError;
    std::vector<char> buf(static_cast<std::size_t>(cb) + 1, '\0');
    cb = static_cast<LONG>(buf.size());
    lError = ::RegQueryValueA(HKEY_CLASSES_ROOT, COMMAND_KEY, buf.data(), &cb);
    if (lError == ERROR_SUCCESS) strCommand = buf.data();
    return lError;
}

void PerformRequest() {
    CDdeString service(s_app.idInst, SERVICE);
    CDdeString topic(s_app.idInst, TOPIC);
    // The first attempt does not wait. Only the plain no-conversation error leads to starting
    // Orbeld; any other DDEML error is reported.
    HCONV hConv = ::DdeConnect(s_app.idInst, service, topic, nullptr);
    if (!hConv) {
        UINT nError = ::DdeGetLastError(s_app.idInst);
        if (nError != DMLERR_NO_CONV_ESTABLISHED) {
            Report(IDS_CONNECT, nError, SERVICE);
            return;
        }
        std::string strCommand;
        LONG lError = ReadRegisteredCommand(strCommand);
        if (lError != ERROR_SUCCESS) {
            Report(IDS_NO_KEY, COMMAND_KEY, static_cast<long>(lError));
            return;
        }
        std::string strStart = ExpandRegisteredCommand(strCommand, s_app.strFileName);
        // WinExec returns 31 or less when it fails, hence the test below.
        UINT nResult = ::WinExec(strStart.c_str(), SW_SHOWNORMAL);
        if (nResult <= 31) {
            Report(IDS_WINEXEC, nResult, strStart.c_str());
            return;
        }
        hConv = ConnectWhenReady(service, topic);
        if (!hConv) {
            Report(IDS_UNAVAILABLE, SERVICE);
            return;
        }
    }
    // Without a file name this sends [open("")].
    std::string strExecute = BuildOpenCommand(s_app.strFileName);
    // Orbeld acknowledges every execute, understood or not: there is nothing to learn from the result.
    ::DdeClientTransaction(reinterpret_cast<LPBYTE>(strExecute.data()), static_cast<DWORD>(strExecute.size()),
                           hConv, nullptr, CF_TEXT, XTYP_EXECUTE, EXECUTE_TIMEOUT, nullptr);
    ::DdeDisconnect(hConv);
}

} // namespace

HDDEDATA CALLBACK DDECALLBACK(UINT nType, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    // Advise data is acknowledged; every other transaction type gets a null result.
    return nType == XTYP_ADVDATA ? reinterpret_cast<HDDEDATA>(DDE_FACK) : nullptr;
}

INT_PTR CALLBACK ABOUT(HWND hDlg, UINT nMsg, WPARAM wParam, LPARAM) {
    switch (nMsg) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(hDlg, TRUE);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return FALSE;
}

LRESULT CALLBACK MAINWNDPROC(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    switch (nMsg) {
    // The request runs once, then the window is destroyed, and its WM_DESTROY posts the quit that
    // ends the loop.
    case UM_REQUEST:
        PerformRequest();
        ::DestroyWindow(hWnd);
        return 0;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDM_ABOUT) {
            ::DialogBoxA(s_app.hInstance, ABOUT_DIALOG, hWnd, ABOUT);
            return 0;
        }
        break;
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR pszCmdLine, int) {
    s_app.hInstance = hInstance;
    // An empty command line leaves strFileName empty, so the placeholder drops out of the start
    // command and the execute names no file.
    if (pszCmdLine && *pszCmdLine)
        s_app.strFileName = MakeNameFull(FileNameFromCommandLine(pszCmdLine), FullPath);

    WNDCLASSA wc{};
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = hInstance;
    wc.hIcon = ::LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH));
    wc.lpszMenuName = MENU_NAME;
    wc.lpszClassName = CLASS_NAME;
    if (!::RegisterClassA(&wc)) return 0;

    // DDEML must be ready before the window exists, since the request posted to that window uses
    // it.
    if (::DdeInitializeA(&s_app.idInst, DDECALLBACK, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) return 0;
    // Never shown: it only carries the request through the message loop.
    HWND hWnd = ::CreateWindowExA(0, CLASS_NAME, WINDOW_TITLE, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 300, 200, nullptr, nullptr, hInstance, nullptr);
    if (!hWnd) {
        ::DdeUninitialize(s_app.idInst);
        return 0;
    }
    ::PostMessageA(hWnd, UM_REQUEST, 0, 0);
    MSG msg{};
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::DdeUninitialize(s_app.idInst);
    // After WM_QUIT its exit code is returned; when GetMessage fails, 0 is returned.
    return msg.message == WM_QUIT ? static_cast<int>(msg.wParam) : 0;
}
