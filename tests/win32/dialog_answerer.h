// Answers the message boxes a test provokes: a watcher thread finds each dialog box of this
// process, records its text and presses the chosen button.
#pragma once

#include "tests/win32/test_util.h"

#include <windows.h>
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// A dialog box this process shows at the moment (a message box, a file dialog), or null; with
// pick, the first one pick accepts.
inline HWND FindOwnDialogBox(const std::function<bool(HWND)>& pick = {}) {
    std::pair<const std::function<bool(HWND)>*, HWND> search{&pick, nullptr};
    ::EnumWindows(
        [](HWND hWnd, LPARAM lParam) -> BOOL {
            auto* p = reinterpret_cast<std::pair<const std::function<bool(HWND)>*, HWND>*>(lParam);
            DWORD pid = 0;
            ::GetWindowThreadProcessId(hWnd, &pid);
            char cls[32] = {};
            ::GetClassNameA(hWnd, cls, sizeof cls);
            if (pid != ::GetCurrentProcessId() || lstrcmpA(cls, "#32770") != 0 || !::IsWindowVisible(hWnd) ||
                (*p->first && !(*p->first)(hWnd)))
                return TRUE;
            p->second = hWnd;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.second;
}

// The dialog box of this process captioned pszTitle, once it shows; null when none came in the
// usual wait.
inline HWND WaitForDialog(const char* pszTitle) {
    HWND hDlg = nullptr;
    WaitFor([&] {
        hDlg = FindOwnDialogBox([&](HWND h) {
            char text[64] = {};
            ::GetWindowTextA(h, text, sizeof text);
            return std::string(text) == pszTitle;
        });
        return hDlg != nullptr;
    });
    return hDlg;
}

class CDialogAnswerer {
public:
    // With pick, only the boxes it accepts are answered.
    explicit CDialogAnswerer(int nButton, std::function<bool(HWND)> pick = {})
        : m_nButton(nButton), m_pick(std::move(pick)), m_thread([this] { Watch(); }) {}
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
    // For dialogs that take several steps: texts typed in this order, then buttons pressed in this
    // order, the last one expected to close the dialog. Replaces SetItemText and the button.
    void SetSteps(std::vector<std::pair<int, std::string>> texts, std::vector<int> buttons) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nItem = 0;
        m_steps = std::move(texts);
        m_buttons = std::move(buttons);
    }
    std::vector<std::string> Texts() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_texts;
    }

private:
    void Watch() {
        while (!m_bStop) {
            HWND hBox = nullptr;
            if (!WaitFor([&] { return m_bStop || (hBox = FindOwnDialogBox(m_pick)) != nullptr; }, 1000) || !hBox)
                continue;
            char text[1024] = {};
            ::GetDlgItemTextA(hBox, MESSAGE_BOX_TEXT, text, sizeof text);
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_texts.push_back(text);
                if (m_nItem) ::SetDlgItemTextA(hBox, m_nItem, m_strItemText.c_str());
                for (const auto& [nId, strText] : m_steps)
                    ::SetDlgItemTextA(hBox, nId, strText.c_str());
                for (int nButton : m_buttons)
                    ::PostMessageA(hBox, WM_COMMAND, static_cast<WPARAM>(nButton), 0);
                if (m_buttons.empty())
                    ::PostMessageA(hBox, WM_COMMAND, static_cast<WPARAM>(m_nButton.load()), 0);
            }
            // One answer per box: the next box is looked for once this one has gone.
            WaitFor([&] { return !::IsWindow(hBox) || !::IsWindowVisible(hBox); }, 5000);
        }
    }

    static constexpr int MESSAGE_BOX_TEXT = 0xFFFF; // the system's id of a message box's text

    std::atomic<int> m_nButton;
    const std::function<bool(HWND)> m_pick;
    std::atomic<bool> m_bStop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_texts;
    int m_nItem = 0;
    std::string m_strItemText;
    std::vector<std::pair<int, std::string>> m_steps;
    std::vector<int> m_buttons;
    std::thread m_thread;
};
