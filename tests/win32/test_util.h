// Helpers shared by the Windows tests: waiting for a condition with this thread's messages
// running, and holders that put back what a test changes outside itself.
#pragma once

#include <windows.h>

#include "framework/handles.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The directory of the running test program, with its trailing backslash: the helper programs
// the tests start are built beside it.
inline std::string ProgramDir() {
    char path[MAX_PATH];
    DWORD n = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string dir(path, n);
    return dir.substr(0, dir.rfind('\\') + 1);
}

// Runs this thread's messages (if it has windows, they keep working) until done() is true or
// the time is up; whether done() came true.
inline bool WaitFor(const std::function<bool()>& done, DWORD dwMillis = 10000) {
    const DWORD dwStart = ::GetTickCount();
    for (;;) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        if (done()) return true;
        DWORD dwElapsed = ::GetTickCount() - dwStart;
        if (dwElapsed >= dwMillis) return false;
        // Wakes for a message at once; otherwise looks again soon, for changes in other processes.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, std::min<DWORD>(20, dwMillis - dwElapsed),
                                    QS_ALLINPUT);
    }
}

// Puts a variable back as it was when the holder was made.
template <class T> class CRestore {
public:
    explicit CRestore(T& value) : m_value(value), m_saved(value) {}
    ~CRestore() { m_value = m_saved; }
    CRestore(const CRestore&) = delete;
    CRestore& operator=(const CRestore&) = delete;

private:
    T& m_value;
    T m_saved;
};

// Puts back this process's current directory, which opening files and some tests change.
class CRestoreCurrentDirectory {
public:
    CRestoreCurrentDirectory() {
        DWORD n = ::GetCurrentDirectoryA(0, nullptr);
        m_strDir.resize(n);
        m_strDir.resize(::GetCurrentDirectoryA(n, m_strDir.data()));
    }
    ~CRestoreCurrentDirectory() { ::SetCurrentDirectoryA(m_strDir.c_str()); }
    CRestoreCurrentDirectory(const CRestoreCurrentDirectory&) = delete;
    CRestoreCurrentDirectory& operator=(const CRestoreCurrentDirectory&) = delete;

private:
    std::string m_strDir;
};

// The command registered for the launcher under HKEY_CLASSES_ROOT, put back as it was: Orbeld
// registers itself at start-up, and some tests register commands of their own.
class CRegisteredCommand {
public:
    static constexpr const char* ROOT_KEY = "Orbeld";
    static constexpr const char* COMMAND_KEY = "Orbeld\\shell\\open\\command";

    CRegisteredCommand() {
        HKEY hKey;
        m_bHadRoot = ::RegOpenKeyExA(HKEY_CLASSES_ROOT, ROOT_KEY, 0, KEY_READ, &hKey) == ERROR_SUCCESS;
        if (m_bHadRoot) ::RegCloseKey(hKey);
        m_old = Get();
    }
    ~CRegisteredCommand() {
        if (m_old) {
            Set(*m_old);
        } else {
            Remove();
            if (!m_bHadRoot) ::RegDeleteTreeA(HKEY_CLASSES_ROOT, ROOT_KEY);
        }
    }
    CRegisteredCommand(const CRegisteredCommand&) = delete;
    CRegisteredCommand& operator=(const CRegisteredCommand&) = delete;

    // The registered command, or none when there is no key.
    static std::optional<std::string> Get() {
        LONG cb = 0;
        if (::RegQueryValueA(HKEY_CLASSES_ROOT, COMMAND_KEY, nullptr, &cb) != ERROR_SUCCESS)
            return std::nullopt;
        std::string value(static_cast<std::size_t>(cb) + 1, '\0');
        cb = static_cast<LONG>(value.size());
        if (::RegQueryValueA(HKEY_CLASSES_ROOT, COMMAND_KEY, value.data(), &cb) != ERROR_SUCCESS)
            return std::nullopt;
        value.resize(value.find('\0'));
        return value;
    }
    static bool Set(const std::string& command) {
        return ::RegSetValueA(HKEY_CLASSES_ROOT, COMMAND_KEY, REG_SZ, command.c_str(),
                              static_cast<DWORD>(command.size())) == ERROR_SUCCESS;
    }
    static void Remove() { ::RegDeleteKeyA(HKEY_CLASSES_ROOT, COMMAND_KEY); }

private:
    bool m_bHadRoot = false;
    std::optional<std::string> m_old;
};

// Sets a key of the system profile for a test and puts back what was there.
class CProfileValue {
public:
    CProfileValue(const char* pszSection, const char* pszKey, const char* pszValue)
        : m_section(pszSection), m_key(pszKey) {
        char buf[256] = {};
        m_bHad =
            ::GetProfileStringA(pszSection, pszKey, "\x01", buf, sizeof buf) && std::string(buf) != "\x01";
        m_old = buf;
        ::WriteProfileStringA(pszSection, pszKey, pszValue);
    }
    ~CProfileValue() {
        ::WriteProfileStringA(m_section.c_str(), m_key.c_str(), m_bHad ? m_old.c_str() : nullptr);
    }
    CProfileValue(const CProfileValue&) = delete;
    CProfileValue& operator=(const CProfileValue&) = delete;

private:
    std::string m_section, m_key, m_old;
    bool m_bHad = false;
};

// A control's whole text, however long.
inline std::string ControlText(HWND h) {
    std::string s(static_cast<std::size_t>(::GetWindowTextLengthA(h)) + 1, '\0');
    s.resize(static_cast<std::size_t>(::GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

// The end of an edit control's selection, where the caret stands after typing.
inline DWORD SelectionEnd(HWND h) {
    DWORD s = 0, e = 0;
    ::SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
    return e;
}

// The client area as it is on the screen, row by row from the top, to tell whether painting changed it.
inline std::vector<DWORD> ClientPixels(HWND hWnd) {
    RECT rc;
    ::GetClientRect(hWnd, &rc);
    std::vector<DWORD> pixels(static_cast<std::size_t>(rc.right) * static_cast<std::size_t>(rc.bottom));
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = rc.right;
    bmi.bmiHeader.biHeight = -rc.bottom;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    CClientDC dc(hWnd);
    CDCHandle mem(::CreateCompatibleDC(dc));
    void* pBits = nullptr;
    CBitmapHandle bitmap(::CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0));
    if (!mem || !bitmap || pixels.empty()) return pixels;
    CSelectObject select(mem, bitmap);
    ::BitBlt(mem, 0, 0, rc.right, rc.bottom, dc, 0, 0, SRCCOPY);
    ::GdiFlush();
    std::copy_n(static_cast<const DWORD*>(pBits), pixels.size(), pixels.data());
    return pixels;
}
