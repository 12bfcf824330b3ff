// The opening rules and the reading questions.
#include "ui/document.h"
#include "resources/resource.h"

#include <optional>

// Each scroll bar is on unless its hide flag is set. The indent flags are copied across, and
// read-only and hex come from the arguments.
unsigned DefaultOptions(const CQxSettings& settings, bool bReadOnly, bool bHex) {
    unsigned long f = settings.m_lFlags;
    unsigned n = 0;
    if (!(f & FLAG_HIDE_HSCROLL)) n |= CHILD_HSCROLL;
    if (!(f & FLAG_HIDE_VSCROLL)) n |= CHILD_VSCROLL;
    if (f & FLAG_MAINTAIN_INDENT) n |= CHILD_MAINTAIN_INDENT;
    if (f & FLAG_BLOCK_INDENT) n |= CHILD_BLOCK_INDENT;
    if (bReadOnly) n |= CHILD_READ_ONLY;
    if (bHex) n |= CHILD_HEX_VIEW;
    return n;
}

CDocument* FindFileWindow(CDocumentList& docs, const std::string& strFullPath) {
    // The title must equal the full path exactly, and the first window that matches is returned.
    for (CDocument* pDoc : docs.Documents())
        if (pDoc->GetTitle() == strFullPath) return pDoc;
    return nullptr;
}

CDocument* OpenFileWindow(CHost& host, CDocumentList& docs, const std::string& strName, unsigned nOptions) {
    bool bReadOnly = (nOptions & CHILD_READ_ONLY) != 0;
    bool bHex = (nOptions & CHILD_HEX_VIEW) != 0;
    CFileSystem& fs = host.Files();
    std::string path;
    // A name with "?" or "*", one that FullPath cannot resolve, or one that Probe does not find,
    // counts as not existing.
    bool bExists = strName.find_first_of("?*") == std::string::npos && host.FullPath(strName, path) &&
                   fs.Probe(path) != CFileSystem::PathKind::none;
    if (bExists) {
        if (CDocument* pDoc = FindFileWindow(docs, path)) {
            unsigned nFlags = pDoc->DocumentFlags();
            bool bHexWindow = (nFlags & CHILD_HEX_VIEW) != 0;
            bool bReadOnlyWindow = (nFlags & CHILD_READ_ONLY) != 0;
            // An open window is reused when its hex mode matches and it is not read-only for a
            // request that wants to edit. An editable window also serves a read-only request. Any
            // other open window is closed and reopened with the new options, and nothing opens if
            // Close declines.
            if (bHexWindow == bHex && !(bReadOnlyWindow && !bReadOnly)) {
                docs.Activate(*pDoc);
                return pDoc;
            }
            if (!docs.Close(*pDoc)) return nullptr;
        }
    } else {
        // A missing file cannot be opened read-only. Otherwise the user is asked whether to create
        // it, and its path is resolved only after it has been made.
        if (bReadOnly) {
            host.ReportFileError(strName, CFileException::fileNotFound);
            return nullptr;
        }
        if (host.Ask(ASK_YESNO | ASK_ICONQUESTION, IDS_CREATE_NEW, strName.c_str()) != ANSWER_YES) return nullptr;
        try {
            fs.CreateNewFile(strName);
        } catch (const CFileException& e) {
            host.ReportFileError(strName, e.m_cause);
            return nullptr;
        }
        if (!host.FullPath(strName, path)) return nullptr;
    }
    return docs.Create(path, nOptions);
}

CDocument* OpenAtPosition(CHost& host, CDocumentList& docs, const COpenRequest& req, bool bWait) {
    std::string path;
    if (!host.FullPath(req.m_strFile, path)) return nullptr;
    CDocument* pDoc = FindFileWindow(docs, path);
    // Here only the hex mode has to match, whatever the read-only state. A mismatch goes through
    // OpenFileWindow, which may close that window.
    if (pDoc && ((pDoc->DocumentFlags() & CHILD_HEX_VIEW) != 0) == req.m_bAddress) {
        docs.Activate(*pDoc);
    } else {
        std::optional<CHostWait> wait;
        // The wait lasts only while the file opens, because the optional is destroyed at the end
        // of this block.
        if (bWait) wait.emplace(host);
        pDoc = OpenFileWindow(host, docs, path, DefaultOptions(host.Settings(), false, req.m_bAddress));
    }
    // Reused and new windows alike are moved to the requested line and column.
    if (pDoc) docs.GotoPosition(*pDoc, req.m_lLine, req.m_nColumn);
    return pDoc;
}

CDocument* OpenRequested(CHost& host, CDocumentList& docs, const COpenRequest& req) {
    // Names in a results window are relative to its directory, whatever the current one is now.
    std::string name = req.m_strDirectory.empty() ? req.m_strFile : PathInDirectory(req.m_strDirectory, req.m_strFile);
    if (req.m_bGoto) {
        COpenRequest at = req;
        at.m_strFile = std::move(name);
        return OpenAtPosition(host, docs, at, req.m_bWait);
    }
    bool bLog = req.m_mode == OpenMode::log;
    // Explicit options win over the mode, but a log still gets log view and read-only on top of
    // them.
    unsigned nOptions = req.m_nOptions != OPEN_DEFAULT_OPTIONS ? req.m_nOptions
                                       : DefaultOptions(host.Settings(), bLog || req.m_mode == OpenMode::readOnly,
                                                        req.m_mode == OpenMode::hex);
    if (bLog) nOptions |= CHILD_LOG_VIEW | CHILD_READ_ONLY;
    // A log owns its file: no other window shows it.
    if (!req.m_bBeside && !bLog) return OpenFileWindow(host, docs, name, nOptions);
    std::string path;
    return host.FullPath(name, path) ? docs.Create(path, nOptions) : nullptr;
}

LoadOutcome LoadText(CHost& host, const std::string& strPath, std::size_t nLimit, std::string& strText,
                     LineEndFormat& nFormat) {
    std::string data;
    try {
        host.Files().ReadFile(strPath, nLimit, data);
    } catch (const CFileException& e) {
        host.ReportFileError(strPath, e.m_cause);
        return LoadOutcome::refused;
    } catch (const std::bad_alloc&) {
        data.clear();
        // The nLimit + 1 bytes make the size test below take the too-large path.
        data.resize(nLimit + 1); // too large for memory: the read-only offer
    }
    // The data is freed before the question is asked. OK leads to the view outcome and Cancel
    // refuses.
    auto tooLarge = [&] {
        data.clear();
        int answer = host.Ask(ASK_OKCANCEL | ASK_ICONQUESTION, IDS_TOO_LARGE, strPath.c_str());
        return answer == ANSWER_OK ? LoadOutcome::view : LoadOutcome::refused;
    };
    if (data.size() > nLimit) return tooLarge();
    std::int64_t nBad = FindControlChar(data);
    // The edit control ends its text at a NUL; saving would cut the file there.
    bool bNul = HasNulByte(data);
    // A NUL counts as the offending byte only when no other control character was found. Its value
    // is shown in the question.
    if (nBad < 0 && bNul) nBad = static_cast<std::int64_t>(data.find('\0'));
    if (nBad >= 0) {
        unsigned nByte = static_cast<unsigned char>(data[static_cast<std::size_t>(nBad)]);
        if (host.Ask(ASK_YESNO | ASK_ICONQUESTION, IDS_NON_ANSI, nByte, strPath.c_str()) != ANSWER_YES)
            return LoadOutcome::refused;
        if (bNul) return LoadOutcome::view; // the edit control would cut the text at the NUL
    }
    CLineEndScan scan = ScanLineEnds(data);
    // An empty file has no line ends and nothing wrong with them.
    if (!scan.bValid && !data.empty()) {
        if (host.Ask(ASK_YESNO | ASK_ICONQUESTION, IDS_BAD_LINE_ENDS, strPath.c_str()) != ANSWER_YES)
            return LoadOutcome::refused;
        // Text with bad line ends is kept exactly as read, and it is marked as DOS.
        nFormat = LINEEND_DOS;
        strText = std::move(data);
        return LoadOutcome::edit;
    }
    // CR LF text may be one byte longer. With nLimit 1000, DOS text of 1000 bytes passes, while
    // other formats must convert to at most 999.
    if (ConvertedLength(data.size(), scan) >= nLimit + (scan.format == LINEEND_DOS ? 1 : 0)) return tooLarge();
    nFormat = scan.format;
    try {
        // A file with CR LF is the control's text as it is: no copy of it (100 MB cost a third of a second).
        strText = scan.format == LINEEND_DOS ? std::move(data) : ToControlText(data, scan.format);
    } catch (const std::bad_alloc&) {
        // nFormat is already set at this point, but strText is left untouched.
        return tooLarge();
    }
    return LoadOutcome::edit;
}
