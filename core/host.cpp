// The host's formatting and report helpers.
#include "core/host.h"
#include "resources/resource.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

// Formats printf-style texts into strings sized to the result, and builds the host's questions and
// file error reports on that formatting. VFormat measures with a copy of the argument list and
// writes with the original, because one pass uses a va_list up. FormatText, Format and Ask each
// start their own list and hand it over. Ask turns an allocation failure while formatting into the
// memory alert and a Cancel answer. ReportFileError beeps before asking with the path and the
// cause's reason text.
std::string VFormat(const char* pszFormat, va_list args) {
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    // A bad format gives the format text itself, unformatted.
    if (n < 0) return pszFormat;
    // One more byte for the terminating zero that vsnprintf writes; the returned string takes only
    // the n text bytes.
    std::vector<char> buf(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), pszFormat, args);
    return std::string(buf.data(), static_cast<std::size_t>(n));
}

} // namespace

unsigned FileErrorReasonId(CFileException::Cause cause) {
    switch (cause) {
    case CFileException::fileNotFound: return IDS_FE_NOT_FOUND;
    case CFileException::badPath: return IDS_FE_BAD_PATH;
    case CFileException::tooManyOpenFiles: return IDS_FE_TOO_MANY_FILES;
    case CFileException::accessDenied: return IDS_FE_ACCESS_DENIED;
    case CFileException::invalidFile: return IDS_FE_INVALID_FILE;
    case CFileException::directoryFull: return IDS_FE_DIR_FULL;
    case CFileException::badSeek: return IDS_FE_BAD_SEEK;
    case CFileException::hardIO: return IDS_FE_HARD_IO;
    case CFileException::sharingViolation: return IDS_FE_SHARING;
    case CFileException::lockViolation: return IDS_FE_LOCK;
    case CFileException::diskFull: return IDS_FE_DISK_FULL;
    case CFileException::endOfFile: return IDS_FE_END_OF_FILE;
    // Any cause not listed gets the unspecified reason.
    default: return IDS_FE_UNSPECIFIED;
    }
}

std::string FormatText(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    std::string text = VFormat(pszFormat, args);
    va_end(args);
    return text;
}

std::string CHost::Format(unsigned nId, ...) {
    va_list args;
    va_start(args, nId);
    std::string text = VFormat(ResString(nId).c_str(), args);
    va_end(args);
    return text;
}

int CHost::Ask(unsigned nType, unsigned nId, ...) {
    std::string text;
    try {
        va_list args;
        va_start(args, nId);
        text = VFormat(ResString(nId).c_str(), args);
        va_end(args);
    } catch (const std::bad_alloc&) {
        MemoryAlert();
        return ANSWER_CANCEL;
    }
    return ShowMessage(nType, text);
}

int CHost::ReportFileError(const std::string& strPath, CFileException::Cause cause, unsigned nType) {
    // The beep uses the hand type whatever nType the question shows.
    Alert(ASK_ICONHAND);
    return Ask(nType, IDS_FILE_ERROR, strPath.c_str(), ResString(FileErrorReasonId(cause)).c_str());
}
