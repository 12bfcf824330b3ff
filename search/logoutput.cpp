// The results log as the file tools' output.
#include "search/logoutput.h"

namespace {
// Milliseconds between two moves of the collected lines into the log while a tool runs.
constexpr std::uint32_t FLUSH_INTERVAL = 300;
// Milliseconds at least between two file names on the status bar: each one repaints the bar, and
// thousands of small files a second would spend more time there than in searching.
constexpr std::uint32_t STATUS_INTERVAL = 300;
// Milliseconds at least between two pumps before a file or after a block: each asks the system for
// messages, and thousands of small files a second would spend more time there than in searching.
constexpr std::uint32_t FILE_PUMP_INTERVAL = GREP_PUMP_INTERVAL;
} // namespace

CLogOutput::CLogOutput(CWinHost& host, CQxLog& log, CProgressBox& box, CGrepClock* pClock)
    : m_host(host), m_log(log), m_hLog(log.m_hWnd), m_box(box), m_bAlive(LogAlive()),
      m_clock(pClock ? *pClock : m_tickClock),
      m_nFlushed(m_clock.Milliseconds()), m_nPumped(m_nFlushed - FILE_PUMP_INTERVAL) {}

bool CLogOutput::AppendLine(std::string_view line) {
    if (!m_bAlive) return false;
    m_line.assign(line);
    m_line += "\r\n";
    return m_log.Append(m_line);
}

bool CLogOutput::AppendUtf8Line(std::string_view line) {
    if (!m_bAlive) return false;
    m_line.assign(line);
    m_line += "\r\n";
    return m_log.AppendUtf8(m_line);
}

void CLogOutput::BeginFile(const std::string& strPath) {
    std::uint32_t nNow = m_clock.Milliseconds();
    if (!m_bNamed || nNow - m_nNamed >= STATUS_INTERVAL) {
        m_host.StatusText(strPath, 0);
        m_nNamed = nNow;
        m_bNamed = true;
    }
    if (nNow - m_nPumped >= FILE_PUMP_INTERVAL) Pump();
}

void CLogOutput::BlockSearched() {
    if (m_clock.Milliseconds() - m_nPumped >= FILE_PUMP_INTERVAL) Pump();
}

void CLogOutput::Pump() {
    std::uint32_t nNow = m_clock.Milliseconds();
    m_nPumped = nNow;
    if (nNow - m_nFlushed >= FLUSH_INTERVAL && m_bAlive) {
        m_log.Flush();
        m_nFlushed = nNow;
    }
    struct CAfterPump {
        CLogOutput& out;
        ~CAfterPump() { out.m_bAlive = out.m_bAlive && out.LogAlive(); } // also when the pump throws
    } after{*this};
    m_box.Pump();
}
