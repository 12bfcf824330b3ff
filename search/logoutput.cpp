// The results log as the file tools' output.
#include "search/logoutput.h"

namespace {
// Milliseconds between two moves of the collected lines into the log while a tool runs.
constexpr DWORD FLUSH_INTERVAL = 300;
} // namespace

CLogOutput::CLogOutput(CWinHost& host, CQxLog& log, CProgressBox& box)
    : m_host(host), m_log(log), m_hLog(log.m_hWnd), m_box(box), m_dwFlushed(::GetTickCount()) {}

bool CLogOutput::AppendLine(std::string_view line) {
    if (!LogAlive()) return false;
    m_line.assign(line);
    m_line += "\r\n";
    return m_log.Append(m_line);
}

void CLogOutput::BeginFile(const std::string& strPath) {
    m_host.StatusText(strPath, 0);
    Pump();
}

void CLogOutput::Pump() {
    DWORD dwNow = ::GetTickCount();
    if (dwNow - m_dwFlushed >= FLUSH_INTERVAL && LogAlive()) {
        m_log.Flush();
        m_dwFlushed = dwNow;
    }
    m_box.Pump();
}
