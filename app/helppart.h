// The program's help: pages beside the program shown in the user's browser; a page no program
// shows is offered as text. A viewer that ends with a failure soon after it started showed nothing
// either: it is watched for a while.
#pragma once

#include "core/settings.h"
#include "framework/handles.h"
#include "ui/winhost.h"

#include <functional>
#include <string>

class CHelpPages {
public:
    // bSelectorFocused: whether the focus is in the window selector, whose page F1 shows there.
    CHelpPages(CWinHost& host, const CQxSettings& settings, std::function<bool()> bSelectorFocused)
        : m_host(host), m_settings(settings), m_selectorFocused(std::move(bSelectorFocused)) {}
    CHelpPages(const CHelpPages&) = delete;
    CHelpPages& operator=(const CHelpPages&) = delete;

    // The page for a help context number.
    void Show(int nContext);
    // The watching timer, which the frame's window receives; false for any other message.
    bool OnMessage(UINT nMsg, WPARAM wParam);
    // The Help menu: contents, search, help in context, About and System Metrics.
    bool OnCmdMsg(UINT nID, CCmdUI* pUI);

private:
    void OnHelp(UINT nID);
    void OnInfoDialog(UINT nID);
    void OfferAsText(const std::string& strPage);
    void OnViewerTimer();

    CWinHost& m_host;
    const CQxSettings& m_settings;
    std::function<bool()> m_selectorFocused;
    CKernelHandle m_viewer;   // the viewer's process while it is watched
    std::string m_strPage;    // the page it was given
    DWORD m_dwStart = 0;      // when it started
};
