// Window System Metrics and About.
#include "dialogs/infodlgs.h"
#include "core/host.h"
#include "framework/winapp.h"
#include "ui/dlghelp.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <iterator>

namespace {

struct CMetric {
    const char* pszName;
    int nIndex; // for GetSystemMetrics, and the description's string
};
// In the list's order.
constexpr CMetric METRICS[] = {
    {"SM_CXBORDER", 5},       {"SM_CYBORDER", 6},     {"SM_CYCAPTION", 4},      {"SM_CXCURSOR", 13},
    {"SM_CYCURSOR", 14},      {"SM_CXDLGFRAME", 7},   {"SM_CYDLGFRAME", 8},     {"SM_CXDOUBLECLK", 36},
    {"SM_CYDOUBLECLK", 37},   {"SM_CXFRAME", 32},     {"SM_CYFRAME", 33},       {"SM_CXFULLSCREEN", 16},
    {"SM_CYFULLSCREEN", 17},  {"SM_CXHSCROLL", 21},   {"SM_CYHSCROLL", 3},      {"SM_CXHTHUMB", 10},
    {"SM_CXICON", 11},        {"SM_CYICON", 12},      {"SM_CXICONSPACING", 38}, {"SM_CYICONSPACING", 39},
    {"SM_CYKANJIWINDOW", 18}, {"SM_CYMENU", 15},      {"SM_CXMIN", 28},         {"SM_CYMIN", 29},
    {"SM_CXMINTRACK", 34},    {"SM_CYMINTRACK", 35},  {"SM_CXSCREEN", 0},       {"SM_CYSCREEN", 1},
    {"SM_CXSIZE", 30},        {"SM_CYSIZE", 31},      {"SM_CXVSCROLL", 2},      {"SM_CYVSCROLL", 20},
    {"SM_CYVTHUMB", 9},       {"SM_DBCSENABLED", 42}, {"SM_DEBUG", 22},         {"SM_MENUDROPALIGNMENT", 40},
    {"SM_MOUSEPRESENT", 19},  {"SM_PENWINDOWS", 41},  {"SM_SWAPBUTTON", 23},
};
// The header's METRIC_COUNT must equal the number of rows here, so a row added without changing
// the count stops the build.
static_assert(std::size(METRICS) == CSysMetricsDialog::METRIC_COUNT);

// The per-process limits of USER and GDI objects a default system sets; the share left of each
// stands for the system's free resources.
constexpr unsigned OBJECT_QUOTA = 10000;

// The share of the quota still unused, with the used percentage rounded down: 2550 used gives 100
// - 255000 / 10000 = 100 - 25 = 75. At or past the quota it is 0 rather than wrapping below zero.
unsigned PercentLeft(DWORD nUsed) {
    return nUsed >= OBJECT_QUOTA ? 0 : 100 - static_cast<unsigned>(nUsed * 100 / OBJECT_QUOTA);
}

// The free blocks of the process heap, where local allocations come from.
std::uint64_t FreeHeapBytes() {
    HANDLE hHeap = ::GetProcessHeap();
    std::uint64_t nFree = 0;
    // The lock keeps other threads from changing the heap during the walk; if it cannot be taken,
    // nothing is counted.
    if (!::HeapLock(hHeap)) return 0;
    PROCESS_HEAP_ENTRY entry{};
    // A zeroed entry starts the walk at the heap's first entry, and each call fills in the next
    // until HeapWalk returns false at the end. Only blocks with none of the busy, region or
    // uncommitted flags are free, so only their sizes are summed.
    while (::HeapWalk(hHeap, &entry))
        if ((entry.wFlags &
             (PROCESS_HEAP_ENTRY_BUSY | PROCESS_HEAP_REGION | PROCESS_HEAP_UNCOMMITTED_RANGE)) == 0)
            nFree += entry.cbData;
    ::HeapUnlock(hHeap);
    return nFree;
}

} // namespace

// ---- CSysMetricsDialog ----

BOOL CSysMetricsDialog::OnInitDialog() {
    // The brush is made before the list is filled, so WindowProc can paint the description and
    // value fields in the window colour from the first paint.
    m_brush.Reset(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
    HWND hList = GetItem(IDC_SM_LIST);
    for (const CMetric& metric : METRICS) {
        // Each name goes in at the next position, so a list position doubles as an index into
        // METRICS. ShowMetric relies on the list keeping this insertion order.
        LRESULT r = ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(metric.pszName));
        // If the list cannot take a name, the box closes with IDCANCEL rather than showing a
        // partial list.
        if (r == LB_ERR || r == LB_ERRSPACE) {
            ::MessageBeep(MB_ICONEXCLAMATION);
            EndDialog(IDCANCEL);
            return FALSE;
        }
    }
    ::SendMessageA(hList, LB_SETCURSEL, 0, 0);
    // Fills the description and value for the selection set just before.
    ShowMetric(0);
    return TRUE;
}

void CSysMetricsDialog::ShowMetric(int nPosition) {
    // LB_GETCURSEL gives LB_ERR (-1) when nothing is selected, and this check turns that into no
    // change.
    if (nPosition < 0 || nPosition >= METRIC_COUNT) return;
    const CMetric& metric = METRICS[nPosition];
    ::SetDlgItemTextA(m_hWnd, IDC_SM_DESCRIPTION, LoadResString(IDS_SYSMETRIC_FIRST + metric.nIndex).c_str());
    char value[16];
    // The value is read each time a metric is shown, so it follows the current settings. Sixteen
    // bytes hold any int in decimal with its sign.
    std::snprintf(value, sizeof value, "%d", ::GetSystemMetrics(metric.nIndex));
    ::SetDlgItemTextA(m_hWnd, IDC_SM_VALUE, value);
}

bool CSysMetricsDialog::OnCommand(UINT nId, UINT nCode, HWND hCtl) {
    if (nId == IDC_SM_LIST && nCode == LBN_SELCHANGE) {
        ShowMetric(static_cast<int>(::SendMessageA(hCtl, LB_GETCURSEL, 0, 0)));
        return true;
    }
    return CDialog::OnCommand(nId, nCode, hCtl);
}

LRESULT CSysMetricsDialog::WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) {
    // The brush is null if CreateSolidBrush failed, and then the fields keep the default dialog
    // colouring.
    if (nMsg == WM_CTLCOLORSTATIC && m_brush) {
        int nId = ::GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        // SetBkColor gives the text's own background the same colour as the brush returned for the
        // rest of the field.
        if (nId == IDC_SM_DESCRIPTION || nId == IDC_SM_VALUE) {
            ::SetBkColor(reinterpret_cast<HDC>(wParam), ::GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(m_brush.Get());
        }
    }
    return CDialog::WindowProc(nMsg, wParam, lParam);
}

// ---- CAboutDialog ----

std::string CAboutDialog::ResourcesText() {
    MEMORYSTATUSEX memory{};
    // GlobalMemoryStatusEx needs dwLength set to the structure's size before the call.
    memory.dwLength = sizeof memory;
    ::GlobalMemoryStatusEx(&memory);
    unsigned long long nGlobalKb = memory.ullAvailPhys / 1024;
    // FormatText is given an unsigned, so a free heap larger than UINT_MAX is shown as UINT_MAX.
    unsigned nLocal = static_cast<unsigned>(std::min<std::uint64_t>(FreeHeapBytes(), UINT_MAX));
    HANDLE hProcess = ::GetCurrentProcess();
    return FormatText(LoadResString(IDS_ABOUT_RESOURCES).c_str(), nGlobalKb, nLocal,
                      PercentLeft(::GetGuiResources(hProcess, GR_USEROBJECTS)),
                      PercentLeft(::GetGuiResources(hProcess, GR_GDIOBJECTS)));
}

BOOL CAboutDialog::OnInitDialog() {
    ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_TITLE, LoadResString(m_nTitleId).c_str());
    // The release line also says which build this is.
    std::string version = FormatText(LoadResString(IDS_ABOUT_BUILD).c_str(), LoadResString(m_nVersionId).c_str(),
                                     __DATE__, __VERSION__);
    ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_VERSION, version.c_str());
    ::SetDlgItemTextA(m_hWnd, IDC_ABOUT_RESOURCES, ResourcesText().c_str());
    // Centred on the parent window passed to the constructor.
    CenterDialog(m_hWnd, m_hParent);
    return TRUE;
}
