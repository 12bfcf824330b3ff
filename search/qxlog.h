// The results log: a read-only edit window without a file, filled by Global Search (and by other
// programs), whose lines lead back to the places they name.
#pragma once

#include "edit/fileedit.h"

#include <string>
#include <string_view>

class CQxLog : public CQxFileEdit {
public:
    // Text collected before it goes into the control in one piece: the control grows slowly a
    // line at a time.
    static constexpr std::size_t APPEND_BATCH = 256 * 1024;

    // Creates and shows a log titled strTitle; null when no window could be made.
    static CQxLog* Create(CWinHost& host, const std::string& strTitle, bool bNavigable);

    // Appends text at the end of the log, collected until Flush or a full batch; false, without
    // taking it, once the log is out of space (it holds EDIT_LIMIT, or the control said so).
    bool Append(std::string_view text);
    // printf-style; the whole text, however long. The length written, or -1 when out of space.
    int AppendFormat(const char* pszFormat, ...);
    // Puts the collected text into the control, at its end.
    void Flush();
    // Flushes and marks the log clean.
    void Finish();
    bool IsOutOfSpace() const { return m_bOutOfSpace; }
    // Opens the file the caret's line names at the position it names; false, with a beep, when the
    // line names none.
    bool GotoSource();

    bool SaveModified(UINT) override { return true; } // a log is never saved unasked
    bool OnReadOnlyEnter() override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

    const bool m_bNavigable; // its lines may name source positions

protected:
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    CQxLog(CWinHost& host, unsigned nOptions, bool bNavigable);
    void OnGotoSource(UINT);
    void OnRefused(UINT);
    void OnHelp(UINT);
    // Raw text from another program or our own: at most nBytes, up to a NUL. The count taken, or -1.
    LRESULT AppendRaw(const char* pText, std::size_t nBytes);

    std::string m_strPending;  // appended, not yet in the control
    std::size_t m_nLength = 0; // the control's text and the pending text
    bool m_bOutOfSpace = false;
};
