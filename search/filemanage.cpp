// Manage Files' decisions and file work, over the file-operation seam.
#include "search/filemanage.h"
#include "resources/resource.h"
#include "search/fileset.h"

#include <algorithm>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace {

// Attribute bits that no file operation of Manage Files accepts: all but read-only and archive.
constexpr unsigned REFUSED_ATTRIBUTES = 0xDE;
constexpr unsigned ASK_FILE_ERROR = ASK_OKCANCEL | ASK_ICONEXCLAMATION;

std::string_view FileNamePart(std::string_view path) {
    std::size_t cut = path.find_last_of("\\/:");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

// Where a file goes in a directory named by the To text.
std::string InDirectory(const std::string& strDir, std::string_view source) {
    bool bSlash = strDir.back() == '\\' || strDir.back() == '/';
    return strDir + (bSlash ? "" : "\\") + std::string(FileNamePart(source));
}

// Name and extension at the last point; without one (or with only a leading one, ".profile") the
// extension is null, which differs from the empty extension of "name.".
std::pair<std::string_view, std::string_view> SplitAtExtension(std::string_view name) {
    std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {name, {}};
    return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part (name or extension) of a destination from its pattern part and the source's part. A
// point inside a pattern part moves on past the source part's next point; while the pattern part
// has a point still to come, "*", "?" and plain characters stop at the source part's next point.
std::string BuildPart(std::string_view pattern, std::string_view part) {
    std::string out;
    std::size_t p = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        std::size_t nextDot = pattern.find('.', i + 1);
        std::size_t stop = nextDot == std::string_view::npos ? part.size() : std::min(part.find('.', p), part.size());
        char c = pattern[i];
        if (c == '*') {
            out.append(part.substr(p, stop - p));
            p = stop;
            i = (nextDot == std::string_view::npos ? pattern.size() : nextDot) - 1;
        } else if (c == '?') {
            if (p < stop) out += part[p++];
        } else if (c == '.') {
            out += '.';
            p = std::min(part.find('.', p), part.size());
            if (p < part.size()) ++p;
        } else {
            out += c;
            if (p < stop) ++p;
        }
    }
    return out;
}

} // namespace

std::string ApplyWildcards(std::string_view to, std::string_view source) {
    std::string out;
    std::string_view pattern = to;
    if (std::size_t slash = to.find_last_of("\\/:"); slash != std::string_view::npos) {
        out.assign(to.substr(0, slash + 1));
        pattern = to.substr(slash + 1);
    }
    std::string_view name = FileNamePart(source);
    if (pattern == "*") return out.append(name);
    auto [patName, patExt] = SplitAtExtension(pattern);
    auto [srcName, srcExt] = SplitAtExtension(name);
    out += BuildPart(patName, srcName);
    if (patExt.data()) {
        std::string ext = BuildPart(patExt, srcExt);
        if (!ext.empty()) out.append(".").append(ext);
    }
    return out;
}

int BuildFileList(CHost& host, std::string_view files, std::vector<std::string>& names) {
    names.clear();
    try {
        CFileDir set(host.Files());
        set.Expand(files);
        std::string cur = host.CurrentDirectory();
        if (cur.empty() || cur.back() != '\\') cur += '\\';
        for (const std::string& name : set.GetNames()) {
            bool bHere = name.size() > cur.size() && name.compare(0, cur.size(), cur) == 0;
            names.push_back(bHere ? name.substr(cur.size()) : name);
        }
        return static_cast<int>(names.size());
    } catch (const std::bad_alloc&) {
        names.clear();
        host.MemoryAlert();
        return 0;
    }
}

std::string FileListText(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) {
        if (!text.empty()) text += ' ';
        bool bQuote = name.find(' ') != std::string::npos;
        if (bQuote) text += '"';
        text += name;
        if (bQuote) text += '"';
    }
    return text;
}

bool SplitFileList(CHost& host, std::string_view text, std::vector<std::string>& names) {
    try {
        CWordList words;
        words.Split(text);
        names = words.GetWords();
        return true;
    } catch (const std::bad_alloc&) {
        names.clear();
        host.MemoryAlert();
        return false;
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
            name = InDirectory(strTo, source.m_strFullPath);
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

namespace {

// Two files of one run must not reach one name: the second would silently replace the first (or
// its rename would be asked to). Destinations are built as DestinationName builds them; files that
// the run will refuse or not find are left to its own reports.
bool CheckDistinctDestinations(CHost& host, CManageFileOps& ops, const std::vector<std::string>& names,
                               const std::string& strTo) {
    try {
        CManageStatus to;
        bool bExists = ops.GetStatus(strTo, to);
        bool bDir = bExists && (to.m_nAttributes & DOSATTR_DIRECTORY);
        if (bExists && !bDir) return true; // one existing file: asked about per file
        std::map<std::string, std::string> taken; // destination -> its source, both lower-case full paths
        for (const std::string& name : names) {
            CManageStatus source;
            if (!ops.GetStatus(name, source) || (source.m_nAttributes & REFUSED_ATTRIBUTES)) continue;
            std::string from = host.Files().LowerCase(source.m_strFullPath);
            std::string dest = bDir ? InDirectory(strTo, from) : ApplyWildcards(strTo, from);
            std::string full;
            if (!host.FullPath(dest, full)) continue;
            auto [it, bNew] = taken.emplace(host.Files().LowerCase(full), from);
            if (!bNew && it->second != from) {
                host.Ask(ASK_OK | ASK_ICONHAND, IDS_MANAGE_SAME_DESTINATION, it->second.c_str(), from.c_str(),
                         it->first.c_str());
                return false;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        host.MemoryAlert();
        return false;
    }
}

} // namespace

void RunFileOperation(CHost& host, CManageFileOps& ops, EManageOp op, const std::vector<std::string>& names,
                      const std::string& strTo) {
    if ((op == EManageOp::copy || op == EManageOp::rename) && !CheckDistinctDestinations(host, ops, names, strTo))
        return;
    CHostWait wait(host);
    for (const std::string& word : names) {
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

bool CheckMultipleDestination(CHost& host, CManageFileOps& ops, const std::vector<std::string>& from,
                              const std::string& strTo) {
    if (from.size() < 2) return true;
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
