// What the program's windows and their portable decisions need from the program: the settings,
// questions and error reports, status texts, the wait cursor, the recent files and the file
// system. The frame implements it; native tests give a fake that answers questions by returning
// a value. Portable.
#pragma once

#include "core/filesystem.h"
#include "core/settings.h"
#include "framework/exceptions.h"

#include <string>

// Message box types and answers; the values are the system's own, so they pass through unchanged.
enum : unsigned {
    ASK_OK = 0x00,
    ASK_OKCANCEL = 0x01,
    ASK_YESNOCANCEL = 0x03,
    ASK_YESNO = 0x04,
    ASK_ICONHAND = 0x10,
    ASK_ICONQUESTION = 0x20,
    ASK_ICONEXCLAMATION = 0x30,
    ASK_ICONASTERISK = 0x40,
};
enum : int { ANSWER_OK = 1, ANSWER_CANCEL = 2, ANSWER_YES = 6, ANSWER_NO = 7 };

class CHost {
public:
    virtual ~CHost() = default;

    // ---- settings: read freely, changed only through the setters below
    virtual const CQxSettings& Settings() const = 0;
    // The arrangement the user chose by maximising or restoring a document window.
    virtual void SetArrange(int nArrange) = 0;
    // Puts a file at the head of the recent-files list.
    virtual void AddRecentFile(const std::string& strPath) = 0;
    // The recent-files menu must be rebuilt (it shows names relative to the current directory).
    virtual void RecentFilesChanged() = 0;

    // ---- texts, questions and alerts
    virtual std::string ResString(unsigned nId) = 0;
    // A message box captioned with the program's name; the answer.
    virtual int ShowMessage(unsigned nType, const std::string& strText) = 0;
    // A beep, and two flashes of the active window when visible alerts are on.
    virtual void Alert(unsigned nType) = 0;
    // A beep and "Out of memory on local heap" on the status bar.
    virtual void MemoryAlert() = 0;

    // ---- status bar and wait cursor
    virtual void StatusMessage(unsigned nId, int nSeconds) = 0; // 0: clears the notice
    virtual void StatusText(const std::string& strText, int nSeconds) = 0;
    virtual void BeginWait(bool bHide = false) = 0; // bHide also hides the document windows
    virtual void EndWait() = 0;

    // ---- files and help
    virtual CFileSystem& Files() = 0;
    // Opens a help page for a context number (0 the contents, -1 the index).
    virtual void ShowHelp(int nContext) = 0;

    // Formats string nId with printf-style arguments.
    std::string Format(unsigned nId, ...);
    // Formats string nId and asks it; the answer.
    int Ask(unsigned nType, unsigned nId, ...);
    // The file error report: string 160 with the cause's reason; the answer.
    int ReportFileError(const std::string& strPath, CFileException::Cause cause,
                        unsigned nType = ASK_ICONEXCLAMATION);
    // Full lower-case path; the name itself when none can be formed.
    bool FullPath(const std::string& strName, std::string& strPath) {
        return FullLowerPath(Files(), strName, strPath);
    }
    std::string CurrentDirectory() { return Files().LowerCase(Files().CurrentDirectory()); }
};

// The string that says what a file error's cause means ("Access denied to this file", ...).
unsigned FileErrorReasonId(CFileException::Cause cause);

// Holds the wait cursor for a scope.
class CHostWait {
public:
    explicit CHostWait(CHost& host, bool bHide = false) : m_host(host) { m_host.BeginWait(bHide); }
    ~CHostWait() { m_host.EndWait(); }
    CHostWait(const CHostWait&) = delete;
    CHostWait& operator=(const CHostWait&) = delete;

private:
    CHost& m_host;
};

// printf-style formatting of a string-table text into a string sized to the result. The format is a
// plain pointer: va_start on a reference parameter is undefined.
std::string FormatText(const char* pszFormat, ...);
