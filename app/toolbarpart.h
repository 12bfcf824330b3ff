// The frame's tool bar: its buttons, the project group that comes and goes with project features,
// and their enabling as their commands are enabled.
#pragma once

#include "app/qxtoolbar.h"
#include "core/settings.h"
#include "ui/winhost.h"

#include <functional>

class CFrameToolBar {
public:
    // layout lays the frame out again once the bar came or went; update enables the buttons anew.
    CFrameToolBar(CWinHost& host, CQxSettings& settings, std::function<void()> layout, std::function<void()> update)
        : m_host(host), m_settings(settings), m_layout(std::move(layout)), m_update(std::move(update)) {}
    CFrameToolBar(const CFrameToolBar&) = delete;
    CFrameToolBar& operator=(const CFrameToolBar&) = delete;

    bool Shown() const;
    // Makes the bar with its buttons, or says that it could not.
    void Create();
    // Creates or destroys the bar and lays the frame out again.
    void Show(bool bShow);
    // Puts the project buttons on the bar or takes them off, as project features come and go.
    void ShowProjectButtons(bool bShow);
    // Enables the buttons as their commands are enabled now; bDocument: a document window is active.
    void Update(bool bDocument);
    CQxToolBar& Bar() { return m_bar; }

private:
    CWinHost& m_host;
    CQxSettings& m_settings;
    std::function<void()> m_layout;
    std::function<void()> m_update;
    CQxToolBar m_bar;
};
