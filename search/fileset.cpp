// Word lists and wildcard file sets: splitting, DOS wildcard matching, expansion. Portable.
#include "search/fileset.h"

#include "core/filesystem.h"
#include "framework/ansi.h"

#include <algorithm>
#include <utility>

namespace {

// Windows takes either slash between path elements; the open dialog writes backslashes.
bool IsSlash(char c) {
    return c == '\\' || c == '/';
}


// One part (name or extension) against its pattern part. "?" may also match nothing once the
// name is used up, as a DOS "?" matched the blank padding of an 8.3 field.
bool MatchPart(std::string_view pattern, std::string_view name) {
    std::size_t i = 0, j = 0;
    std::size_t nStar = std::string_view::npos, nMark = 0; // last "*" seen and where its run ends
    while (j < name.size()) {
        if (i < pattern.size() && pattern[i] == '*') {
            nStar = i++;
            nMark = j;
        } else if (i < pattern.size() &&
                   (pattern[i] == '?' || AnsiToLower(pattern[i]) == AnsiToLower(name[j]))) {
            ++i;
            ++j;
        } else if (nStar != std::string_view::npos) {
            i = nStar + 1; // let the "*" take one more character and try again
            j = ++nMark;
        } else {
            return false;
        }
    }
    while (i < pattern.size() && (pattern[i] == '*' || pattern[i] == '?'))
        ++i;
    return i == pattern.size();
}

// Name and extension, split at the last point; no point, no extension.
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view s) {
    std::size_t nDot = s.rfind('.');
    if (nDot == std::string_view::npos) return {s, {}};
    return {s.substr(0, nDot), s.substr(nDot + 1)};
}

// The words of one selection share their directory, so one listing serves them all.
struct CListingCache {
    bool bValid = false;
    std::string strDir;
    std::vector<CDirEntry> aEntries;

    const std::vector<CDirEntry>& Get(CFileSetSystem& sys, const std::string& strWanted) {
        if (!bValid || strDir != strWanted) {
            aEntries = sys.ListDirectory(strWanted);
            strDir = strWanted;
            bValid = true;
        }
        return aEntries;
    }
};

} // namespace

bool MatchDosWildcard(std::string_view pattern, std::string_view name) {
    auto [patName, patExt] = SplitExtension(pattern);
    auto [strName, strExt] = SplitExtension(name);
    return MatchPart(patName, strName) && MatchPart(patExt, strExt);
}

// ---- CWordList ----

int CWordList::Split(std::initializer_list<std::string_view> texts) {
    Clear();
    try {
        for (std::string_view text : texts) {
            std::size_t i = 0;
            while (i < text.size()) {
                if (text[i] == ' ') {
                    ++i;
                    continue;
                }
                std::string strWord;
                while (i < text.size() && text[i] != ' ') {
                    if (text[i] == '"') {
                        std::size_t nEnd = std::min(text.find('"', i + 1), text.size());
                        strWord.append(text.substr(i + 1, nEnd - i - 1));
                        i = std::min(nEnd + 1, text.size());
                    } else {
                        strWord += text[i++];
                    }
                }
                if (!strWord.empty()) m_aWords.push_back(std::move(strWord));
            }
        }
    } catch (...) {
        Clear();
        throw;
    }
    return GetCount();
}

const std::string* CWordList::NextWord() {
    if (m_nCursor >= m_aWords.size()) {
        m_nCursor = 0;
        return nullptr;
    }
    return &m_aWords[m_nCursor++];
}

void CWordList::Clear() {
    m_aWords.clear();
    m_aWords.shrink_to_fit();
    m_nCursor = 0;
}

// ---- CFileDir ----

int CFileDir::Expand(std::initializer_list<std::string_view> texts) {
    Clear();
    try {
        CWordList words;
        if (words.Split(texts) == 0) return 0;
        const std::vector<std::string>& aWords = words.GetWords();

        // One word is never a prefix: "c:\src" alone names the directory itself.
        std::string strPrefix;
        std::size_t nFirst = 0;
        if (aWords.size() >= 2) {
            std::string strDir = aWords[0];
            while (strDir.size() > 1 && IsSlash(strDir.back()) && strDir[strDir.size() - 2] != ':')
                strDir.pop_back();
            if (IsDirectory(strDir)) {
                strPrefix = strDir;
                if (!IsSlash(strPrefix.back()) && strPrefix.back() != ':') strPrefix += '\\';
                nFirst = 1;
            }
        }

        CListingCache listing;
        for (std::size_t n = nFirst; n < aWords.size(); ++n) {
            const std::string& strWord = aWords[n];
            const std::string strPattern = IsRootedPath(strWord) ? strWord : strPrefix + strWord;

            std::size_t nSplit = strPattern.find_last_of("\\/");
            if (nSplit == std::string::npos) nSplit = strPattern.rfind(':');
            const std::string strDirPart =
                nSplit == std::string::npos ? std::string() : strPattern.substr(0, nSplit + 1);
            const std::string_view namePattern = std::string_view(strPattern).substr(strDirPart.size());

            // Like a DOS search for read-only files: hidden, system and directory entries never
            // match, so such a file named exactly stays as the word typed.
            bool bFound = false;
            for (const CDirEntry& entry : listing.Get(m_sys, strDirPart)) {
                if (entry.m_nAttributes & DOSATTR_MASK &
                    (DOSATTR_HIDDEN | DOSATTR_SYSTEM | DOSATTR_DIRECTORY))
                    continue;
                if (!MatchDosWildcard(namePattern, entry.m_strName)) continue;
                bFound = true;
                std::string strJoined = strDirPart + entry.m_strName;
                std::string strFull = m_sys.FullPath(strJoined);
                AddSorted(AnsiLower(strFull.empty() ? strJoined : strFull));
            }
            if (!bFound) AddSorted(AnsiLower(strPattern));
        }
        m_nCursor = 0;
        return GetCount();
    } catch (...) {
        Clear();
        throw;
    }
}

const std::string* CFileDir::NextFile() {
    if (m_nCursor >= m_aNames.size()) {
        m_nCursor = 0;
        return nullptr;
    }
    return &m_aNames[m_nCursor++];
}

bool CFileDir::IsDirectory(const std::string& strPath) {
    if (strPath.empty() || strPath.find_first_of("?*") != std::string::npos) return false;
    if (strPath.size() >= 2 && strPath[1] == ':') {
        if (!m_sys.IsKnownDrive(strPath[0])) return false;
        if (strPath.size() == 2) return true;
        if (strPath.size() == 3 && (IsSlash(strPath[2]) || strPath[2] == '.')) return true;
    }
    return m_sys.IsExistingDirectory(strPath);
}

void CFileDir::AddSorted(const std::string& strName) {
    // std::string compares as unsigned bytes: the same order on every system and in every locale.
    auto it = std::lower_bound(m_aNames.begin(), m_aNames.end(), strName);
    if (it != m_aNames.end() && *it == strName) return;
    m_aNames.insert(it, strName);
}

void CFileDir::Clear() {
    m_aNames.clear();
    m_aNames.shrink_to_fit();
    m_nCursor = 0;
}
