// Manage Files' decisions and file work, over the file-operation seam.
#include "search/filemanage.h"
#include "search/fileset.h"
#include "resources/resource.h"

#include <new>
#include <vector>

namespace {

// Attribute bits that no file operation of Manage Files accepts: all but read-only and archive.
constexpr unsigned REFUSED_ATTRIBUTES = 0xDE;
constexpr unsigned ASK_FILE_ERROR = ASK_OKCANCEL | ASK_ICONEXCLAMATION;

std::string_view FileNamePart(std::string_view path) {
    std::size_t cut = path.find_last_of("\\:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// A temporary file that goes unless the copy reached its place. A read-only copy is made
// writable first, since the attributes are given before the last step.
void DiscardTemp(CManageFileOps& ops, const std::string& strTemp, const CManageStatus& source) {
    try {
        ops.Remove(strTemp);
        return;
    } catch (const CFileException&) {
    }
    try {
        CManageStatus plain = source;
        plain.m_nAttributes = 0;
        ops.SetTimesAndAttributes(strTemp, plain);
        ops.Remove(strTemp);
    } catch (const CFileException&) {
    }
}

} // namespace

std::string ApplyWildcards(std::string_view to, std::string_view source) {
    std::string out;
    std::string_view pattern = to;
    if (std::size_t slash = to.find_last_of('\\'); slash != std::string_view::npos) {
        out.assign(to.substr(0, slash + 1));
        pattern = to.substr(slash + 1);
    }
    std::size_t cut = source.find_last_of('\\');
    std::string_view name = cut == std::string_view::npos ? source : source.substr(cut + 1);
    std::size_t p = 0;
    auto inPart = [&] { return p < name.size() && name[p] != '.'; };
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '*') {
            while (inPart()) out += name[p++];
            while (i + 1 < pattern.size() && pattern[i + 1] != '.') ++i;
        } else if (c == '?') {
            if (inPart()) out += name[p++];
        } else if (c == '.') {
            out += '.';
            while (inPart()) ++p;
            if (p < name.size()) ++p;
        } else {
            out += c;
            if (inPart()) ++p;
        }
    }
    return out;
}

int BuildFileList(CHost& host, std::string_view files, std::string& strList) {
    strList.clear();
    try {
        CFileDir set(host.Files());
        set.Expand(files);
        std::string cur = host.CurrentDirectory();
        if (cur.empty() || cur.back() != '\\') cur += '\\';
        for (const std::string& name : set.GetNames()) {
            if (!strList.empty()) strList += ' ';
            bool bHere = name.size() > cur.size() && name.compare(0, cur.size(), cur) == 0;
            strList += bHere ? name.substr(cur.size()) : name;
        }
        return set.GetCount();
    } catch (const std::bad_alloc&) {
        strList.clear();
        host.MemoryAlert();
        return 0;
    }
}

CDestination DestinationName(CHost& host, CManageFileOps& ops, const std::string& strTo,
                             const CManageStatus& source) {
    CDestination d;
    auto answer = [&](int nAnswer, int nOk) { d.m_nResult = nAnswer == nOk ? 1 : 2; return d; };
    CManageStatus to;
    std::string name;
    if (ops.GetStatus(strTo, to)) {
        if (to.m_nAttributes & DOSATTR_DIRECTORY)
            name = strTo + (strTo.back() == '\\' ? "" : "\\") + std::string(FileNamePart(source.m_strFullPath));
        else if (to.m_nAttributes & REFUSED_ATTRIBUTES)
            return answer(host.Ask(ASK_FILE_ERROR, IDS_MANAGE_INVALID_PATH, strTo.c_str()), ANSWER_OK);
        else
            name = strTo;
    } else {
        name = ApplyWildcards(strTo, source.m_strFullPath);
    }
    // A name the system cannot take is refused before anything is made of it.
    std::string full;
    if (!host.FullPath(name, full) || full.size() > MANAGE_MAX_PATH)
        return answer(host.ReportFileError(name, CFileException::badPath, ASK_FILE_ERROR), ANSWER_OK);
    d.m_strName = full;
    CManageStatus dest;
    if (!ops.GetStatus(full, dest)) return d;
    d.m_strName = host.Files().LowerCase(dest.m_strFullPath);
    const char* pszName = d.m_strName.c_str();
    if (host.Files().LowerCase(source.m_strFullPath) == d.m_strName || ops.SameFile(source.m_strFullPath, d.m_strName))
        return answer(host.Ask(ASK_FILE_ERROR, IDS_MANAGE_TO_ITSELF, pszName), ANSWER_OK);
    if (dest.m_nAttributes & REFUSED_ATTRIBUTES)
        return answer(host.Ask(ASK_FILE_ERROR, IDS_MANAGE_INVALID_PATH, pszName), ANSWER_OK);
    switch (host.Ask(ASK_YESNOCANCEL | ASK_ICONQUESTION, IDS_MANAGE_REPLACE, pszName)) {
    case ANSWER_YES: d.m_bReplace = true; return d;
    case ANSWER_NO: d.m_nResult = 1; return d;
    default: d.m_nResult = 2; return d;
    }
}

void CopyFileSafely(CManageFileOps& ops, const CManageStatus& source, const std::string& strDest, bool bReplace) {
    std::unique_ptr<CByteSource> in;
    try {
        in = ops.OpenRead(source.m_strFullPath);
    } catch (CFileException& e) {
        e.m_strFileName = source.m_strFullPath;
        throw;
    }
    std::string dir;
    DirectoryOf(strDest, dir);
    std::string temp;
    try {
        std::unique_ptr<CByteSink> out = ops.CreateTemp(dir, temp);
        try {
            std::vector<char> block(MANAGE_COPY_BLOCK);
            while (std::size_t n = in->Read(block.data(), block.size())) out->Write(block.data(), n);
            out->Close();
            out.reset();
            in.reset();
            ops.SetTimesAndAttributes(temp, source);
            ops.Rename(temp, strDest, bReplace);
        } catch (...) {
            out.reset();
            DiscardTemp(ops, temp, source);
            throw;
        }
    } catch (CFileException& e) {
        e.m_strFileName = strDest;
        throw;
    }
}

bool ManageOneFile(CHost& host, CManageFileOps& ops, EManageOp op, const CManageStatus& source,
                   const std::string& strTo) {
    std::string blame = source.m_strFullPath;
    try {
        switch (op) {
        case EManageOp::remove: ops.Remove(source.m_strFullPath); return true;
        case EManageOp::touch: ops.Touch(source.m_strFullPath); return true;
        case EManageOp::copy:
        case EManageOp::rename: {
            CDestination d = DestinationName(host, ops, strTo, source);
            if (d.m_nResult) return d.m_nResult == 1;
            blame = d.m_strName;
            if (op == EManageOp::copy)
                CopyFileSafely(ops, source, d.m_strName, d.m_bReplace);
            else
                ops.Rename(source.m_strFullPath, d.m_strName, d.m_bReplace);
            return true;
        }
        }
    } catch (const CFileException& e) {
        const std::string& name = e.m_strFileName.empty() ? blame : e.m_strFileName;
        return host.ReportFileError(name, e.m_cause, ASK_FILE_ERROR) == ANSWER_OK;
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        return false;
    }
    return true;
}

void RunFileOperation(CHost& host, CManageFileOps& ops, EManageOp op, std::string_view list,
                      const std::string& strTo) {
    CWordList words;
    try {
        words.Split(list);
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        return;
    }
    CHostWait wait(host);
    for (const std::string& word : words.GetWords()) {
        CManageStatus status;
        if (!ops.GetStatus(word, status)) {
            if (host.ReportFileError(word, CFileException::fileNotFound, ASK_FILE_ERROR) != ANSWER_OK) return;
            continue;
        }
        if (status.m_nAttributes & REFUSED_ATTRIBUTES) {
            host.Ask(ASK_FILE_ERROR, IDS_MANAGE_INVALID_PATH, status.m_strFullPath.c_str());
            return;
        }
        status.m_strFullPath = host.Files().LowerCase(status.m_strFullPath);
        if (!ManageOneFile(host, ops, op, status, strTo)) return;
    }
}

bool CheckMultipleDestination(CHost& host, CManageFileOps& ops, std::string_view fromList, const std::string& strTo) {
    std::size_t end = fromList.find_last_not_of(' ');
    if (end == std::string_view::npos || fromList.substr(0, end).find(' ') == std::string_view::npos) return true;
    CManageStatus to;
    if (ops.GetStatus(strTo, to)) {
        if (to.m_nAttributes & DOSATTR_DIRECTORY) return true;
        host.Ask(ASK_OK | ASK_ICONHAND, IDS_MANAGE_MULTIPLE, strTo.c_str());
        return false;
    }
    if (strTo.find_first_of("?*") != std::string::npos) return true;
    host.ReportFileError(strTo, CFileException::badPath, ASK_ICONHAND);
    return false;
}
