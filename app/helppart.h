// The program's help: pages beside the program shown in the user's browser; a page no program
// shows is offered as text. A viewer that ends with a failure soon after it started showed nothing
// either: it is watched for a while.
#pragma once

#include "core/settings.h"
#include "framework/handles.h"
#include "ui/winhost.h"

#include <string>

class CHelpPages {
public:
    CHelpPages(CWinHost& host, const CQxSettings& settings) : m_host(host), m_settings(settings) {}
    CHelpPages(const CHelpPages&) = delete;
    CHelpPages& operator=(const CHelpPages&) = delete;

    // The page for a help context number.
    void Show(int nContext);
    // The watching timer, which the frame's window receives; false for any other message.
    bool OnMessage(UINT nMsg, WPARAM wParam);

private:
    void OfferAsText(const std::string& strPage);
    void OnViewerTimer();

    CWinHost& m_host;
    const CQxSettings& m_settings;
    CKernelHandle m_viewer;   // the viewer's process while it is watched
    std::string m_strPage;    // the page it was given
    DWORD m_dwStart = 0;      // when it started
};
