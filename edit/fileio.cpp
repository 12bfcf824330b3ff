// Opening files into document windows, reading and writing text, and shared file services.
#include "edit/fileio.h"
#include "app/qxapp.h"
#include "app/qxframe.h"
#include "app/services.h"
#include "edit/fileedit.h"
#include "framework/handles.h"
#include "resources/resource.h"

namespace {

// The cause is read from the system's last error, so this must be called before any other system
// call can overwrite it.
CFileException::Cause LastCause() { return CFileException::OsErrorToCause(static_cast<long>(::GetLastError())); }

// The system's last error as the file exception of this path.
[[noreturn]] void ThrowLastError(const std::string& strPath) {
    long lError = static_cast<long>(::GetLastError());
    throw CFileException(CFileException::OsErrorToCause(lError), lError, strPath);
}

// The whole file, read with other writers kept out.
void ReadWholeFile(const std::string& strPath, std::string& data) {
    // FILE_SHARE_READ lets other readers in but makes the open fail while a writer holds the file,
    // and no writer can open it while this handle lives.
    CFileHandle h(::CreateFileA(strPath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) ThrowLastError(strPath);
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(h, &size)) ThrowLastError(strPath);
    // Never more than the edit limit and a little: a larger file is refused before it is read.
    if (size.QuadPart > static_cast<LONGLONG>(EDIT_LIMIT) + 1) {
        // An oversized file is never read; the buffer becomes EDIT_LIMIT + 1 zero bytes, so its
        // size alone tells LoadText's size check that it is too large whenever nLimit is at most
        // EDIT_LIMIT.
        data.assign(static_cast<std::size_t>(EDIT_LIMIT) + 1, '\0');
        return;
    }
    data.resize(static_cast<std::size_t>(size.QuadPart));
    DWORD nRead = 0;
    // An empty file skips ReadFile. A short read counts as a hard I/O error, so a partial buffer
    // is never returned.
    if (!data.empty() && (!::ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &nRead, nullptr) ||
                          nRead != data.size()))
        throw CFileException(CFileException::hardIO, static_cast<long>(::GetLastError()), strPath);
}

bool Exists(const std::string& strPath) { return ::GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace

// Maps the exception cause to a reason string, beeps, and shows the file error message with the
// path and that reason. Any cause not listed falls to the unspecified reason. The caller gets the
// button pressed, which matters when nType asks a question.
int ReportFileError(const std::string& strPath, CFileException::Cause cause, UINT nType) {
    UINT nReason;
    switch (cause) {
    case CFileException::fileNotFound: nReason = IDS_FE_NOT_FOUND; break;
    case CFileException::badPath: nReason = IDS_FE_BAD_PATH; break;
    case CFileException::tooManyOpenFiles: nReason = IDS_FE_TOO_MANY_FILES; break;
    case CFileException::accessDenied: nReason = IDS_FE_ACCESS_DENIED; break;
    case CFileException::invalidFile: nReason = IDS_FE_INVALID_FILE; break;
    case CFileException::directoryFull: nReason = IDS_FE_DIR_FULL; break;
    case CFileException::badSeek: nReason = IDS_FE_BAD_SEEK; break;
    case CFileException::hardIO: nReason = IDS_FE_HARD_IO; break;
    case CFileException::sharingViolation: nReason = IDS_FE_SHARING; break;
    case CFileException::lockViolation: nReason = IDS_FE_LOCK; break;
    case CFileException::diskFull: nReason = IDS_FE_DISK_FULL; break;
    case CFileException::endOfFile: nReason = IDS_FE_END_OF_FILE; break;
    default: nReason = IDS_FE_UNSPECIFIED; break;
    }
    ::MessageBeep(MB_ICONHAND);
    return ShowMessage(nullptr, nType, IDS_FILE_ERROR, strPath.c_str(), LoadResString(nReason).c_str());
}

// ---- windows ----

CQxChild* FindFileWindow(const std::string& strFullPath) {
    // Titles of edit windows hold the lower-case full path, so strFullPath must come from FullPath
    // for the exact comparison to match.
    for (HWND h : App().Frame()->DocumentWindows()) {
        CQxChild* pChild = ChildFromHandle(h);
        if (pChild && pChild->GetTitle() == strFullPath) return pChild;
    }
    return nullptr;
}

CQxChild* OpenDocument(const std::string& strName, bool bReadOnly, bool bHex) {
    return OpenFileWindow(strName, CQxChild::DefaultOptions(bReadOnly, bHex));
}

CQxChild* OpenFileWindow(const std::string& strName, unsigned nOptions) {
    bool bReadOnly = (nOptions & CHILD_READ_ONLY) != 0;
    bool bHex = (nOptions & CHILD_HEX_VIEW) != 0;
    std::string path;
    // The existing-window check runs only for a name without wildcards that resolves to a path and
    // exists. Every other name, including one with "?" or "*", takes the create-new branch below.
    if (strName.find_first_of("?*") == std::string::npos && FullPath(strName, path) && Exists(path)) {
        if (CQxChild* pChild = FindFileWindow(path)) {
            bool bHexWindow = (pChild->m_nFlags & CHILD_HEX_VIEW) != 0;
            bool bReadOnlyWindow = (pChild->m_nFlags & CHILD_READ_ONLY) != 0;
            // An open window is reused when its hex mode matches and it is not read-only while an
            // editable one is asked for. An editable window serves a read-only request, but a
            // read-only window asked for as editable is closed and reopened.
            if (bHexWindow == bHex && !(bReadOnlyWindow && !bReadOnly)) {
                pChild->MDIActivate();
                ::BringWindowToTop(pChild->m_hWnd);
                return pChild;
            }
            // WM_QUERYENDSESSION gives the window its chance to refuse closing (for example over
            // unsaved changes); a refusal abandons the whole open.
            if (!pChild->SendMessage(WM_QUERYENDSESSION)) return nullptr;
            pChild->MDIDestroy();
        }
    } else {
        // A file that cannot be found can only be created for editing, so a read-only request
        // stops with "not found".
        if (bReadOnly) {
            ReportFileError(strName, CFileException::fileNotFound);
            return nullptr;
        }
        if (ShowMessage(nullptr, MB_YESNO | MB_ICONQUESTION, IDS_CREATE_NEW, strName.c_str()) != IDYES) return nullptr;
        // CREATE_NEW fails if the file appeared meanwhile, so an existing file is never truncated
        // here; the handle only creates the empty file.
        CFileHandle h(::CreateFileA(strName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        if (!h) {
            ReportFileError(strName, LastCause());
            return nullptr;
        }
        // The handle is closed at once, so the new empty file is not held open while the window
        // loads it.
        h.Reset();
        if (!FullPath(strName, path)) return nullptr;
    }
    // A read-only file is never opened in an edit window.
    if (bReadOnly) return OpenTextView(path, nOptions);
    return CQxFileEdit::Open(path, nOptions);
}

CQxChild* NewUntitledWindow() { return CQxFileEdit::NewUntitled(); }

CQxChild* OpenTextView(const std::string&, unsigned) {
    return nullptr; // the read-only text view arrives with the large-file viewers
}

// ---- reading and writing ----

bool LoadText(const std::string& strPath, std::size_t nLimit, std::string& strText, LineEndFormat& nFormat) {
    std::string data;
    try {
        ReadWholeFile(strPath, data);
    } catch (const CFileException& e) {
        ReportFileError(strPath, e.m_cause);
        return false;
    } catch (const std::bad_alloc&) {
        // Running out of memory while reading is treated like an oversized file: nLimit + 1 bytes
        // force the too-large path below.
        data.assign(nLimit + 1, '\0'); // too large for memory: the read-only offer
    }
    // Offers the read-only view for a file too big to edit. It returns false whatever the answer,
    // because the text is never loaded for editing.
    auto tooLarge = [&] {
        if (ShowMessage(nullptr, MB_OKCANCEL | MB_ICONQUESTION, IDS_TOO_LARGE, strPath.c_str()) == IDOK)
            OpenTextView(strPath, CQxChild::DefaultOptions(true, false));
        return false;
    };
    if (data.size() > nLimit) return tooLarge();
    // A negative result means no control character was found; otherwise it is the index of the
    // first one.
    long nBad = FindControlChar(data);
    // The edit control ends its text at a NUL; saving would cut the file there.
    if (nBad < 0 && HasNulByte(data)) nBad = static_cast<long>(data.find('\0'));
    if (nBad >= 0) {
        // The offending byte is passed as 0 to 255, so a byte above 127 is not shown as a negative
        // value.
        int answer = ShowMessage(nullptr, MB_YESNO | MB_ICONQUESTION, IDS_NON_ANSI,
                                 static_cast<unsigned>(static_cast<unsigned char>(data[static_cast<std::size_t>(nBad)])),
                                 strPath.c_str());
        if (answer != IDYES) return false;
        // Even after the user agrees, a NUL byte still rules out editing, so only the read-only
        // view is offered.
        if (HasNulByte(data)) { // the edit control would cut the text at the NUL: read-only only
            OpenTextView(strPath, CQxChild::DefaultOptions(true, false));
            return false;
        }
    }
    CLineEndScan scan = ScanLineEnds(data);
    // With line ends that cannot be classified, the bytes are kept exactly as read and the window
    // saves with DOS line ends.
    if (!scan.bValid) {
        if (ShowMessage(nullptr, MB_YESNO | MB_ICONQUESTION, IDS_BAD_LINE_ENDS, strPath.c_str()) != IDYES)
            return false;
        nFormat = LINEEND_DOS;
        strText = std::move(data);
        return true;
    }
    // The bound is one larger for DOS line ends. With nLimit 100 and a converted length of 100, a
    // DOS file passes (100 >= 101 is false) while any other format is refused.
    if (ConvertedLength(data.size(), scan) >= nLimit + (scan.format == LINEEND_DOS ? 1 : 0)) return tooLarge();
    nFormat = scan.format;
    try {
        // Conversion can still run out of memory after the size check passes, and that too ends in
        // the read-only offer.
        strText = ToControlText(data, scan.format);
    } catch (const std::bad_alloc&) {
        return tooLarge();
    }
    return true;
}

void AddRecentFile(const std::string& strPath) {
    // Flags the recent-file list as changed before the path is added to it.
    App().m_bMruChanged = true;
    CQxSettings::AddToRecentList(App().m_mruFiles, strPath);
}

// ---- file services ----

bool FullPath(const std::string& strName, std::string& strPath) {
    // An empty result means the name could not be resolved. The caller then gets the name
    // unchanged and false; otherwise it gets the lower-cased full path.
    std::string full = App().m_winSystem.FullPath(strName);
    if (full.empty()) {
        strPath = strName;
        return false;
    }
    strPath = App().m_winSystem.LowerCase(full);
    return true;
}

bool DirectoryOf(const std::string& strPath, std::string& strDir) {
    // Only a backslash separates directories here. "c:\work\a.txt" gives "c:\work\", keeping the
    // trailing separator, and "d:a.txt" gives just "d:".
    std::size_t slash = strPath.find_last_of('\\');
    if (slash != std::string::npos) {
        strDir = App().m_winSystem.LowerCase(strPath.substr(0, slash + 1));
        return true;
    }
    if (strPath.size() >= 2 && strPath[1] == ':') {
        strDir = App().m_winSystem.LowerCase(strPath.substr(0, 2));
        return true;
    }
    strDir.clear();
    return false;
}

std::string CurrentDirectory() { return App().m_winSystem.LowerCase(App().m_winSystem.CurrentDirectory()); }

bool ChangeDirectory(const std::string& strPath) { return ::SetCurrentDirectoryA(strPath.c_str()) != 0; }

unsigned long long GetFileTime(const std::string& strPath) {
    WIN32_FILE_ATTRIBUTE_DATA fad;
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &fad)) return 0;
    // The two 32-bit halves of the last write time are joined into one 64-bit value. A real time
    // is never 0, so 0 can stand for failure.
    return (static_cast<unsigned long long>(fad.ftLastWriteTime.dwHighDateTime) << 32) |
           fad.ftLastWriteTime.dwLowDateTime;
}

int IsNewerThan(const std::string& strPath, unsigned long long recorded) {
    unsigned long long now = GetFileTime(strPath);
    // A file whose time cannot be read reports 0, the same as unchanged.
    if (now == 0) return 0;
    return now > recorded ? 1 : now < recorded ? -1 : 0;
}

std::string TempFileName(const char* pszExtension) {
    char dir[MAX_PATH], name[MAX_PATH];
    DWORD n = ::GetTempPathA(MAX_PATH, dir);
    // A result of MAX_PATH or more means the temporary directory did not fit the buffer.
    // GetTempFileNameA with 0 creates the file itself, so the name is reserved on disk.
    if (n == 0 || n >= MAX_PATH || !::GetTempFileNameA(dir, "QXT", 0, name)) return {};
    std::string path = App().m_winSystem.LowerCase(name);
    if (pszExtension && path.size() > 3) {
        // The last three characters (the "tmp" of the generated name) are replaced by the
        // extension. If the rename fails, the .tmp name that exists on disk is returned instead.
        std::string renamed = path.substr(0, path.size() - 3) + pszExtension;
        if (::MoveFileA(path.c_str(), renamed.c_str())) path = renamed;
    }
    return path;
}

bool WriteTextFile(const std::string& strPath, std::string_view text) {
    try {
        // No backup is made, and any failure is reported here, so callers only see false.
        WriteFileSafely(strPath, text, false);
        return true;
    } catch (const CFileException& e) {
        ReportFileError(strPath, e.m_cause);
        return false;
    }
}

namespace qx {

bool DeleteFile(const std::string& strPath) {
    if (::DeleteFileA(strPath.c_str())) return true;
    ReportFileError(strPath, LastCause());
    return false;
}

bool CopyFile(const std::string& strSource, const std::string& strDest) {
    std::string src, dst;
    FullPath(strSource, src);
    FullPath(strDest, dst);
    // Full paths are compared, so two spellings of one file are caught; a name that cannot be
    // resolved is compared as given.
    if (src == dst) { // copying a file onto itself would truncate it
        ReportFileError(strDest, CFileException::accessDenied);
        return false;
    }
    CFileHandle in(::CreateFileA(strSource.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in) {
        ReportFileError(strSource, LastCause());
        return false;
    }
    // CREATE_ALWAYS truncates an existing destination, and the zero share mode keeps others out
    // while it is written.
    CFileHandle out(::CreateFileA(strDest.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr));
    if (!out) {
        ReportFileError(strDest, LastCause());
        return false;
    }
    std::string buf(65535, '\0');
    for (;;) {
        DWORD n = 0, written = 0;
        if (!::ReadFile(in, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr)) {
            // The cause is taken before Reset and DeleteFileA, which could replace the last error.
            // The handle must be closed before the destination can be deleted.
            CFileException::Cause cause = LastCause();
            out.Reset();
            ::DeleteFileA(strDest.c_str()); // no half copy is left behind
            ReportFileError(strSource, cause);
            return false;
        }
        // A successful read of zero bytes marks the end of the source.
        if (n == 0) break;
        if (!::WriteFile(out, buf.data(), n, &written, nullptr) || written != n) {
            CFileException::Cause cause = LastCause();
            out.Reset();
            ::DeleteFileA(strDest.c_str());
            ReportFileError(strDest, cause);
            return false;
        }
    }
    return true;
}

} // namespace qx
