// Mapping of system error codes to file exception causes.
#include "framework/exceptions.h"

// The numbers are the Win32 error codes; they are listed here so the mapping stays portable.
CFileException::Cause CFileException::OsErrorToCause(long lOsError) {
    switch (lOsError) {
    case 0: return none;
    case 2: return fileNotFound;     // ERROR_FILE_NOT_FOUND
    case 3: return badPath;          // ERROR_PATH_NOT_FOUND
    case 123: return badPath;        // ERROR_INVALID_NAME
    case 161: return badPath;        // ERROR_BAD_PATHNAME
    case 15: return badPath;         // ERROR_INVALID_DRIVE
    case 267: return badPath;        // ERROR_DIRECTORY
    case 4: return tooManyOpenFiles; // ERROR_TOO_MANY_OPEN_FILES
    case 5: return accessDenied;     // ERROR_ACCESS_DENIED
    case 19: return accessDenied;    // ERROR_WRITE_PROTECT
    case 6: return invalidFile;      // ERROR_INVALID_HANDLE
    case 16: return removeCurrentDir; // ERROR_CURRENT_DIRECTORY
    case 18: return directoryFull;   // ERROR_NO_MORE_FILES
    case 25: return badSeek;         // ERROR_SEEK
    case 131: return badSeek;        // ERROR_NEGATIVE_SEEK
    case 23: return hardIO;          // ERROR_CRC
    case 29: return hardIO;          // ERROR_WRITE_FAULT
    case 30: return hardIO;          // ERROR_READ_FAULT
    case 31: return hardIO;          // ERROR_GEN_FAILURE
    case 32: return sharingViolation; // ERROR_SHARING_VIOLATION
    case 33: return lockViolation;   // ERROR_LOCK_VIOLATION
    case 39: return diskFull;        // ERROR_HANDLE_DISK_FULL
    case 112: return diskFull;       // ERROR_DISK_FULL
    case 38: return endOfFile;       // ERROR_HANDLE_EOF
    default: return generic;
    }
}
