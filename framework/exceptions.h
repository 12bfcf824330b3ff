// Exceptions that carry an operation's failure to the handler that reports it.
// Portable: no Windows header, so core code can throw them too.
#pragma once

#include <exception>
#include <string>

// A file operation failed; the cause picks the reason text of the file error report.
class CFileException : public std::exception {
public:
    enum Cause {
        none,
        generic,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile,
    };

    explicit CFileException(Cause cause, long lOsError = -1, std::string strFileName = {})
        : m_cause(cause), m_lOsError(lOsError), m_strFileName(std::move(strFileName)) {}
    const char* what() const noexcept override { return "file error"; }

    // Maps a Win32 error code (GetLastError) to a cause.
    static Cause OsErrorToCause(long lOsError);

    Cause m_cause;             // what went wrong, in the program's own terms
    long m_lOsError;           // the system's error code, -1 when there is none
    std::string m_strFileName; // the file concerned, when known
};

// A long operation was cancelled by the user; it ends silently.
class CYieldException : public std::exception {
public:
    const char* what() const noexcept override { return "operation cancelled"; }
};
