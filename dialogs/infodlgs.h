// The information dialogs: Window System Metrics and About.
#pragma once

#include "framework/dialog.h"
#include "framework/handles.h"
#include "resources/resource.h"

#include <string>

// The system's metrics by name, each with its description and its value read when it is shown.
class CSysMetricsDialog : public CDialog {
public:
    explicit CSysMetricsDialog(HWND hParent) : CDialog(IDD_SYSMETRICS, hParent) {}
    static constexpr int METRIC_COUNT = 39;

protected:
    BOOL OnInitDialog() override;
    bool OnCommand(UINT nId, UINT nCode, HWND hCtl) override;
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowMetric(int nPosition);
    CBrushHandle m_brush; // the window colour behind the description and the value
};

// The program's title and release line over the memory and resources left.
class CAboutDialog : public CDialog {
public:
    CAboutDialog(HWND hParent, UINT nTitleId, UINT nVersionId)
        : CDialog(IDD_ABOUT, hParent), m_nTitleId(nTitleId), m_nVersionId(nVersionId) {}
    // The memory figures as the box shows them.
    static std::string ResourcesText();

protected:
    BOOL OnInitDialog() override;

private:
    UINT m_nTitleId;
    UINT m_nVersionId;
};
