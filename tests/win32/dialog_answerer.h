// Answers the message boxes a test provokes: a watcher thread finds each dialog box of this
// process, records its text and presses the chosen button.
#pragma once

#include <windows.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The dialog box this process shows at the moment (a message box, a file dialog), or null.
inline HWND FindOwnDialogBox() {
    HWND hFound = nullptr;
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            DWORD pid = 0;
            ::GetWindowThreadProcessId(hWnd, &pid);
            char cls[32] = {};
            ::GetClassNameA(hWnd, cls, sizeof cls);
            if (pid != ::GetCurrentProcessId() || lstrcmpA(cls, "#32770") != 0 || !::IsWindowVisible(hWnd))
                return TRUE;
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&hFound));
    return hFound;
}

class CDialogAnswerer {
public:
    explicit CDialogAnswerer(int nButton) : m_nButton(nButton), m_thread([this] { Watch(); }) {}
    ~CDialogAnswerer() {
        m_bStop = true;
        m_thread.join();
    }
    CDialogAnswerer(const CDialogAnswerer&) = delete;
    CDialogAnswerer& operator=(const CDialogAnswerer&) = delete;

    void SetButton(int nButton) { m_nButton = nButton; }
    // Types a text into a control of the dialog before the button is pressed.
    void SetItemText(int nId, std::string strText) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nItem = nId;
        m_strItemText = std::move(strText);
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    void Watch() {
        while (!m_bStop) {
            if (HWND hBox = FindOwnDialogBox()) {
                char text[1024] = {};
                ::GetDlgItemTextA(hBox, 0xFFFF, text, sizeof text); // the message box's static text
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_texts.push_back(text);
                    if (m_nItem) ::SetDlgItemTextA(hBox, m_nItem, m_strItemText.c_str());
                }
                ::PostMessageA(hBox, WM_COMMAND, static_cast<WPARAM>(m_nButton.load()), 0);
                ::Sleep(200);
            }
            ::Sleep(20);
        }
    }

    std::atomic<int> m_nButton;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    int m_nItem = 0;
    std::string m_strItemText;
    std::thread m_thread;
};
