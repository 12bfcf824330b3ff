// A results log as the output of the long-running file tools (Global Search, File Compare, Extract
// Strings): lines collected in batches, the progress box pumped, a file's name on the status bar.
#pragma once

#include "search/grep.h"
#include "search/qxlog.h"
#include "ui/dlghelp.h"
#include "ui/winhost.h"

#include <string>

// The system's tick count, which costs next to nothing to read: Global Search reads it after
// every line it tries the pattern on.
class CTickClock : public CGrepClock {
public:
    std::uint32_t Milliseconds() override { return ::GetTickCount(); }
};

class CLogOutput : public CGrepOutput {
public:
    // Without a clock the output goes by the system's tick count.
    CLogOutput(CWinHost& host, CQxLog& log, CProgressBox& box, CGrepClock* pClock = nullptr);

    // The log window may be closed while the box is pumped; then it takes no more lines.
    bool LogAlive() const { return CWindow::FromHandle(m_hLog) == &m_log; }
    bool AppendLine(std::string_view line) override;
    bool AppendUtf8Line(std::string_view line) override;
    void BeginFile(const std::string& strPath) override;
    void Pump() override;
    void Waiting() override { Pump(); }
    void BlockSearched() override;

private:
    CWinHost& m_host;
    CQxLog& m_log;
    HWND m_hLog;
    CProgressBox& m_box;
    // Whether the log was alive after the last pump: only the pump lets the user close it, and asking
    // the window for each of hundreds of thousands of lines costs a call into the system each.
    bool m_bAlive;
    CTickClock m_tickClock;
    CGrepClock& m_clock;
    std::string m_line;
    std::uint32_t m_nFlushed;
    std::uint32_t m_nPumped; // when the box was last pumped
    // When the status bar last named a file; none yet while m_bNamed is false.
    std::uint32_t m_nNamed = 0;
    bool m_bNamed = false;
};
