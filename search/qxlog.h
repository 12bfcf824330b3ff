// The results log: a window of text without a file that the user reads but never changes, filled
// by Global Search, File Compare, Extract Strings (and by other programs), whose lines lead back
// to the places they name. It offers what reading takes - find, copy, print, Save As - and no
// editing command reaches it.
#pragma once

#include "edit/textwnd.h"
#include "ui/resultsnav.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class CQxLog : public CQxTextWindow, private CResultsNavigator::CLines {
public:
    // Text collected before it goes into the control in one piece: the control grows slowly a
    // line at a time, and each piece moves its scroll bars and caret, which costs milliseconds.
    static constexpr std::size_t APPEND_BATCH = 4 * 1024 * 1024;

    // Creates and shows a log titled strTitle; null when no window could be made.
    static CQxLog* Create(CWinHost& host, const std::string& strTitle, bool bNavigable);

    // Appends text at the end of the log, collected until Flush or a full batch; false, without
    // taking it, once the log is out of space (it holds EDIT_LIMIT, or the control said so). The log
    // holds UTF-8, so that lines of UTF-8 files show as characters: Append takes code-page text (the
    // program's own, a tool's, another program's) and converts it, AppendUtf8 takes UTF-8 as it is.
    bool Append(std::string_view text);
    bool AppendUtf8(std::string_view text);
    // printf-style; the whole text, however long. The length written, or -1 when out of space.
    int AppendFormat(const char* pszFormat, ...);
    // Puts the collected text into the control, at its end.
    void Flush();
    // Flushes and marks the log clean.
    void Finish();
    bool IsOutOfSpace() const { return m_bOutOfSpace; }
    // Marks more of each painted line than the colouring does: a search's matches.
    void SetHighlight(std::function<void(std::string_view, std::uint8_t*)> highlight);
    // Follows the log's lines to the places they name, when they name any.
    CResultsNavigator& Navigator() { return m_nav; }

    bool SaveModified(UINT) override { return true; } // a log is never saved unasked
    bool OnReadOnlyEnter() override;
    bool OnCmdMsg(UINT nID, CCmdUI* pUI) override;

protected:
    CQxLog(CWinHost& host, unsigned nOptions, bool bNavigable);
    // The options a new log takes from the settings.
    static unsigned NewLogOptions(CWinHost& host);
    // Makes and shows the window of a new log object; false, the object gone, when it cannot.
    static bool Show(CQxLog* pLog, const std::string& strTitle);
    LRESULT WindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

private:
    std::string CaretLineText() override;
    bool LinesAreUtf8() override { return IsUtf8Encoding(m_nEncoding); }
    void SelectReference(std::size_t nChars) override;
    void CaretToPoint(LPARAM lParam) override;
    void ApplyColouring(); // references, verdicts and compare sides in their colours
    void OnRefused(UINT);
    void OnHelp(UINT);
    // Writes the log's text to a file the user names, in the code page or UTF-8 as chosen there (the
    // code page proposed while every character has a place in it); the log stays a log.
    void OnSaveAs(UINT);
    // Raw text from another program or our own: at most nBytes, up to a NUL. The count taken, or -1.
    LRESULT AppendRaw(const char* pText, std::size_t nBytes);

    CResultsNavigator m_nav;
    std::string m_strPending;  // appended, not yet in the control
    std::size_t m_nLength = 0; // the control's text and the pending text
    bool m_bOutOfSpace = false;
};
