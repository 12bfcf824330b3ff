// Global Search without windows: file sets, reading files in blocks, numbering and logging the hits.
#include "search/grep.h"
#include "core/fileref.h"
#include "framework/ansi.h"
#include "resources/resource.h"
#include "search/fileset.h"
#include "search/grepreader.h"
#include "text/utf8text.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>
#include <set>

namespace {

// The log took no more lines; SearchFiles stops there.
class CLogFull {};

bool HasWildcard(std::string_view s) {
    return s.find_first_of("?*") != std::string_view::npos;
}

std::string JoinPath(const std::string& strDir, const std::string& strName) {
    return !strDir.empty() && (strDir.back() == '\\' || strDir.back() == ':') ? strDir + strName
                                                                              : strDir + '\\' + strName;
}

// LFs among n bytes, eight at a time.
std::int64_t CountLineEnds(const char* p, std::size_t n) {
    std::int64_t lCount = 0;
    std::size_t i = 0;
    while (i + 8 <= n) {
        // Up to 31 words per round, so the byte lanes (at most 31 each, 248 together) cannot overflow.
        uint64_t sum = 0;
        for (int k = 0; k < 31 && i + 8 <= n; ++k, i += 8) {
            uint64_t w;
            std::memcpy(&w, p + i, sizeof w);
            const uint64_t x = w ^ 0x0A0A0A0A0A0A0A0Aull;
            constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
            sum += ~(((x & LOW7) + LOW7) | x | LOW7) >> 7; // one in the low bit of each LF byte
        }
        lCount += static_cast<std::int64_t>((sum * 0x0101010101010101ull) >> 56);
    }
    for (; i < n; ++i)
        lCount += p[i] == '\n';
    return lCount;
}

// The files of each directory below the search directory that the bare-name words match, then the
// directories below it, in name order. Each directory is listed once: its files and its subdirectories
// come from the same listing. A file the set or a directory before named already is not named again.
class CSubdirectoryWalk {
public:
    CSubdirectoryWalk(CFileSystem& fs, std::vector<std::string> patterns, const std::vector<std::string>& names)
        : m_fs(fs), m_patterns(std::move(patterns)), m_given(names.begin(), names.end()) {}

    // The search directory's own files came from the file set: only what lies below it is found.
    void WalkBelow(const std::string& strDir, const GrepFilesFound& found) {
        m_pFound = &found;
        m_bStopped = false;
        m_seen = m_given; // each walk finds the same files
        WalkBelow(strDir, m_fs.ListDirectory(JoinPath(strDir, "")), 0);
    }

private:
    void WalkBelow(const std::string& strDir, const std::vector<CDirEntry>& entries, int nDepth) {
        if (nDepth >= GREP_DEPTH_LIMIT || m_bStopped) return;
        std::vector<std::pair<std::string, std::string>> dirs; // lower-case name for the order, path
        for (const CDirEntry& entry : entries) {
            if (!(entry.m_nAttributes & DOSATTR_DIRECTORY) ||
                (entry.m_nAttributes & (DOSATTR_HIDDEN | DOSATTR_SYSTEM)))
                continue;
            std::string path = JoinPath(strDir, entry.m_strName);
            if (path.size() > 259) continue; // no file below it could be opened
            dirs.emplace_back(m_fs.LowerCase(entry.m_strName), std::move(path));
        }
        std::sort(dirs.begin(), dirs.end());
        for (const auto& [name, path] : dirs) {
            if (m_bStopped) return;
            std::vector<CDirEntry> below = m_fs.ListDirectory(JoinPath(path, ""));
            AddFilesOf(path, below);
            WalkBelow(path, below, nDepth + 1);
        }
    }

    void AddFilesOf(const std::string& strDir, const std::vector<CDirEntry>& entries) {
        std::vector<std::string> found;
        for (const CDirEntry& entry : entries) {
            if (entry.m_nAttributes & (DOSATTR_HIDDEN | DOSATTR_SYSTEM | DOSATTR_DIRECTORY)) continue;
            for (const std::string& pattern : m_patterns) {
                if (!MatchDosWildcard(pattern, entry.m_strName)) continue;
                std::string path = m_fs.LowerCase(JoinPath(strDir, entry.m_strName));
                if (m_seen.insert(path).second) found.push_back(std::move(path));
                break;
            }
        }
        if (found.empty() || m_bStopped) return;
        std::sort(found.begin(), found.end());
        if (!(*m_pFound)(std::move(found))) m_bStopped = true;
    }

    CFileSystem& m_fs;
    std::vector<std::string> m_patterns;
    std::set<std::string> m_given; // the file set's own names
    std::set<std::string> m_seen;
    const GrepFilesFound* m_pFound = nullptr;
    bool m_bStopped = false;
};

class CSteadyClock : public CGrepClock {
public:
    std::uint32_t Milliseconds() override {
        using namespace std::chrono;
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};

CGrepClock& SteadyClock() {
    static CSteadyClock s_clock; // holds nothing: one serves every search
    return s_clock;
}

} // namespace

int CompileGrepPattern(std::string_view text, bool bMatchCase, bool bWholeWord, PatternBuffer& buffer) {
    std::string pattern = bWholeWord ? "\\<" + std::string(text) + "\\>" : std::string(text);
    buffer.m_bFoldCase = !bMatchCase;
    return CompilePattern(pattern.c_str(), static_cast<int32_t>(pattern.size()), buffer);
}

int CompileGrepUtf8Pattern(std::string_view text, bool bMatchCase, bool bWholeWord, PatternBuffer& buffer) {
    std::string pattern = Utf8FromAnsi(text);
    if (!bMatchCase) pattern = Utf8FoldPattern(pattern);
    buffer.m_bUtf8 = true;
    return CompileGrepPattern(pattern, true, bWholeWord, buffer);
}

std::vector<std::string> GrepFileSet(CFileSystem& fs, const std::string& strDir, const std::string& strFiles,
                                     bool bSubdirectories) {
    GrepWalk walk;
    std::vector<std::string> names = GrepFileSet(fs, strDir, strFiles, bSubdirectories, walk);
    if (walk)
        walk([&names](std::vector<std::string> found) {
            names.insert(names.end(), std::make_move_iterator(found.begin()), std::make_move_iterator(found.end()));
            return true;
        });
    return names;
}

std::vector<std::string> GrepFileSet(CFileSystem& fs, const std::string& strDir, const std::string& strFiles,
                                     bool bSubdirectories, GrepWalk& walk) {
    walk = nullptr;
    CFileDir set(fs);
    // Quoted, so a directory with blanks in its name stays one word.
    const std::string dirWord = strDir.empty() ? std::string() : "\"" + strDir + "\"";
    set.Expand({dirWord, strFiles});
    std::vector<std::string> names;
    for (const std::string& name : set.GetNames())
        if (!HasWildcard(name)) names.push_back(name);
    if (!bSubdirectories) return names;

    std::string base = strDir.empty() ? fs.CurrentDirectory() : fs.FullPath(strDir);
    if (base.empty() || !set.IsDirectory(base)) return names;
    CWordList words;
    words.Split(strFiles);
    std::vector<std::string> patterns;
    for (const std::string& word : words.GetWords())
        if (word.find_first_of("\\/:") == std::string::npos) patterns.push_back(word);
    if (patterns.empty()) return names;
    auto pWalk = std::make_shared<CSubdirectoryWalk>(fs, std::move(patterns), names);
    walk = [pWalk, base](const GrepFilesFound& found) { pWalk->WalkBelow(base, found); };
    return names;
}

std::string GrepResultName(const std::string& strFullName, const std::string& strLogDir) {
    const std::size_t n = strLogDir.size();
    if (n == 0 || strFullName.size() <= n || strFullName.compare(0, n, strLogDir) != 0) return strFullName;
    if (strLogDir.back() == '\\') return strFullName.substr(n); // a root: "c:\"
    if (strFullName[n] == '\\') return strFullName.substr(n + 1);
    return strFullName;
}

void SplitSelectionText(const std::string& strText, std::string& strDir, std::string& strNames) {
    auto quoted = [](const std::string& s) { return s.find(' ') == std::string::npos ? s : "\"" + s + "\""; };
    CWordList words;
    words.Split(strText);
    const std::vector<std::string>& list = words.GetWords();
    strDir.clear();
    strNames.clear();
    if (list.size() >= 2) {
        strDir = list[0];
        for (std::size_t i = 1; i < list.size(); ++i)
            strNames += (i > 1 ? " " : "") + quoted(list[i]);
        return;
    }
    if (list.empty()) return;
    const std::string& name = list[0];
    std::size_t slash = name.find_last_of('\\');
    if (slash == std::string::npos) {
        strNames = quoted(name);
        return;
    }
    strDir = name.substr(0, slash == 2 && name[1] == ':' ? 3 : slash);
    strNames = quoted(name.substr(slash + 1));
}

void MarkGrepMatches(PatternBuffer& buffer, std::string_view line, std::uint8_t* pClasses, std::uint8_t nClass,
                     bool bFoldUtf8) {
    COpenRequest req;
    std::size_t nUsed = ParseLogReference(line, req);
    if (nUsed == 0 || line.substr(nUsed, 2) != ": ") return;
    // The listed line as it was searched, so anchors and word tests see its own ends.
    std::string_view text = line.substr(nUsed + 2);
    std::string folded;
    if (bFoldUtf8) text = folded = Utf8Fold(text); // every length kept: the classes stay in place
    auto nSize = static_cast<int32_t>(std::min<std::size_t>(text.size(), INT32_MAX));
    MatchRegisters regs{};
    for (int32_t nStart = 0; nStart <= nSize;) {
        int32_t p = SearchPattern(buffer, text.data(), nSize, nStart, nSize - nStart, &regs);
        if (p < 0) break;
        int32_t nEnd = std::max(regs.end[0], p);
        for (int32_t i = p; i < nEnd; ++i) pClasses[nUsed + 2 + static_cast<std::size_t>(i)] = nClass;
        nStart = nEnd > p ? nEnd : p + 1;
    }
}

// ---- CGrepSearch ----

CGrepSearch::CGrepSearch(CHost& host, PatternBuffer& buffer, CGrepOptions options, CGrepOutput& out,
                         CGrepClock* pClock)
    : m_host(host), m_buffer(buffer), m_options(std::move(options)), m_out(out),
      m_clock(pClock ? *pClock : SteadyClock()) {}

void CGrepSearch::Log(const std::string& line) {
    if (!m_out.AppendLine(line)) throw CLogFull();
}

void CGrepSearch::LogFileError(const std::string& strName, CFileException::Cause cause) {
    ++m_result.m_lProblems;
    Log(m_host.Format(IDS_GREP_CANNOT_READ, strName.c_str(),
                      m_host.ResString(FileErrorReasonId(cause)).c_str()));
}

void CGrepSearch::FlushGaveUp(const std::string& strName) {
    if (m_lGaveUp == 0) return;
    // A line that matched in another of its pieces was counted; only a line that never did is reported.
    if (m_lGaveUp != m_lCounted) {
        ++m_result.m_lProblems;
        Log(m_host.Format(IDS_GREP_GAVE_UP, QuoteReferenceName(strName).c_str(), static_cast<long long>(m_lGaveUp)));
    }
    m_lGaveUp = 0;
}

// The block holds whole lines, except at the end of the file or where a line too long for the block
// was cut after a whole number of its pieces (the rest comes in the next block as more pieces).
void CGrepSearch::SearchBlock(const std::string& strName, int32_t nSize, bool bLast) {
    m_pName = &strName;
    m_nLogged = 0;
    m_nCounted = 0;
    const char* pSearched = m_pBlock.get();
    if (m_bUtf8File && m_bFoldUtf8) {
        // Folding keeps every length, so the lines found there are the block's lines.
        m_strFolded = Utf8Fold(std::string_view(m_pBlock.get(), static_cast<std::size_t>(nSize)));
        pSearched = m_strFolded.data();
    }
    SearchLines(m_bUtf8File ? *m_pUtf8Buffer : m_buffer, pSearched, nSize, LINE_PIECE_LIMIT, false, m_matches, this,
                m_bUtf8File);
    LogMatches();
    const char* pText = m_pBlock.get();
    if (!bLast)
        m_lBlockLine += CountLineEnds(pText + m_nCounted, static_cast<std::size_t>(nSize - m_nCounted));
}

void CGrepSearch::LogMatches() {
    const char* pText = m_pBlock.get();
    const std::string& strName = *m_pName;
    while (m_nLogged < m_matches.size()) {
        const CLineMatch& m = m_matches[m_nLogged++];
        m_lBlockLine += CountLineEnds(pText + m_nCounted, static_cast<std::size_t>(m.m_nStart - m_nCounted));
        m_nCounted = m.m_nStart;
        const std::int64_t lLine = m_lBlockLine;
        if (lLine != m_lGaveUp) FlushGaveUp(strName);
        if (m.m_nMatch == REGEX_GAVE_UP) {
            if (lLine != m_lCounted) m_lGaveUp = lLine;
            continue;
        }
        if (lLine == m_lCounted) continue; // another piece of a line already counted
        m_lCounted = lLine;
        ++m_lCount;
        if (!m_options.m_bListLines) continue;
        // A UTF-8 file's line goes to the log as it is, behind its name in UTF-8. One string serves
        // every line: a common word lists hundreds of thousands.
        std::string& line = m_strLine;
        if (m_strLogName.empty()) m_strLogName = QuoteReferenceName(strName);
        line = m_bUtf8File ? m_strUtf8Name : m_strLogName;
        line += '(';
        line += std::to_string(lLine);
        line += "): ";
        const std::size_t nAt = line.size();
        line.append(pText + m.m_nStart, static_cast<std::size_t>(m.m_nLength));
        // The log is a text: a NUL would end it there.
        std::replace(line.begin() + static_cast<std::ptrdiff_t>(nAt), line.end(), '\0', ' ');
        if (!(m_bUtf8File ? m_out.AppendUtf8Line(line) : m_out.AppendLine(line))) throw CLogFull();
    }
}

std::size_t CGrepSearch::CutLongLine(const char* pBlock, std::size_t nHave) const {
    std::size_t nUse = (nHave - 1) / static_cast<std::size_t>(LINE_PIECE_LIMIT) * LINE_PIECE_LIMIT;
    if (!m_bUtf8File) return nUse;
    // Nor inside a character, which would then be searched and logged as two broken halves.
    std::size_t nStart = Utf8CharStart(std::string_view(pBlock, nHave), nUse);
    return nStart > 0 ? nStart : nUse;
}

void CGrepSearch::LineSearched() {
    if (m_clock.Milliseconds() - m_nLastPump < GREP_PUMP_INTERVAL) return;
    // What was found so far reaches the log before the user may cancel.
    LogMatches();
    m_out.Pump();
    m_nLastPump = m_clock.Milliseconds();
}

std::int64_t CGrepSearch::SearchFile(const std::string& strPath) {
    return SearchSource(strPath, [&] { return m_host.Files().OpenRead(strPath); });
}

std::int64_t CGrepSearch::SearchSource(const std::string& strPath,
                                       const std::function<std::unique_ptr<CByteSource>()>& open) {
    const std::string name = GrepResultName(strPath, m_options.m_strLogDir);
    std::unique_ptr<CByteSource> source;
    try {
        source = open();
    } catch (const CFileException& e) {
        LogFileError(name, e.m_cause);
        return 0;
    }
    if (!m_pBlock) m_pBlock = std::make_unique<char[]>(GREP_BLOCK_SIZE);
    m_lBlockLine = 1;
    m_lCounted = m_lGaveUp = m_lCount = 0;
    m_nLastPump = m_clock.Milliseconds(); // BeginFile has just pumped
    char* pBlock = m_pBlock.get();
    std::size_t nHave = 0; // bytes in the block: what the last search left, then what was read
    std::optional<CFileException::Cause> failure; // a read that failed, reported after the lines before it
    m_bUtf8File = false;
    m_strLogName.clear(); // made at the file's first hit
    bool bDetected = false;
    for (bool bEnd = false, bFailed = false; !bEnd;) {
        // A full block, or the end of the file: then the last line needs no LF.
        const std::size_t nOld = nHave;
        try {
            while (nHave < GREP_BLOCK_SIZE) {
                const std::size_t nRead = source->Read(pBlock + nHave, GREP_BLOCK_SIZE - nHave);
                if (nRead == 0) {
                    bEnd = true;
                    break;
                }
                nHave += nRead;
            }
        } catch (const CFileException& e) {
            // The whole lines read before the fault count; the rest of the file is not searched.
            failure = e.m_cause;
            bEnd = bFailed = true;
        }
        if (!bDetected && nHave > 0) {
            // The loader's rule, on the start of the file.
            bDetected = true;
            m_bUtf8File = m_pUtf8Buffer &&
                          IsUtf8Encoding(DetectEncoding(std::string_view(pBlock, nHave), ENCODING_ANSI, !bEnd));
            if (m_bUtf8File) m_strUtf8Name = Utf8FromAnsi(QuoteReferenceName(name));
        }
        std::size_t nUse = nHave;
        if (!bEnd || bFailed) {
            // Up to the last LF; only the new bytes can hold one, what was left holds none.
            const char* pLf = nullptr;
            for (std::size_t i = nHave; i > nOld && !pLf;)
                if (pBlock[--i] == '\n') pLf = pBlock + i;
            if (pLf)
                nUse = static_cast<std::size_t>(pLf - pBlock) + 1;
            else if (bFailed)
                nUse = 0;
            else // a line longer than the block: its whole pieces now, keeping the last byte back so a
                 // CR that a LF follows is never taken for part of the line
                nUse = CutLongLine(pBlock, nHave);
        }
        if (nUse > 0) SearchBlock(name, static_cast<int32_t>(nUse), bEnd);
        std::memmove(pBlock, pBlock + nUse, nHave - nUse);
        nHave -= nUse;
        m_out.BlockSearched();
        m_nLastPump = m_clock.Milliseconds();
    }
    FlushGaveUp(name);
    if (failure) LogFileError(name, *failure);
    if (!m_options.m_bListLines && m_lCount > 0) Log(strPath + ": " + std::to_string(m_lCount));
    return m_lCount;
}

CGrepResult CGrepSearch::SearchFiles(const std::vector<std::string>& names, GrepWalk walk) {
    m_result = {};
    try {
        CGrepReader reader(m_host.Files(), names, std::move(walk));
        const std::function<void()> waiting = [this] { m_out.Waiting(); };
        for (;;) {
            std::string path;
            std::unique_ptr<CByteSource> source;
            std::exception_ptr openFailed;
            try {
                source = reader.Next(path, waiting, GREP_PUMP_INTERVAL);
                if (!source) break;
            } catch (const CFileException&) {
                openFailed = std::current_exception(); // logged in the file's turn, after its name shows
            }
            // A cancel or a full log ends the reading before the file given up frees its block.
            struct CStopOnThrow {
                CGrepReader& reader;
                int nUncaught = std::uncaught_exceptions();
                ~CStopOnThrow() {
                    if (std::uncaught_exceptions() > nUncaught) reader.Stop();
                }
            } stopOnThrow{reader};
            m_out.BeginFile(path);
            m_result.m_lTotal += SearchSource(path, [&] {
                if (openFailed) std::rethrow_exception(openFailed);
                return std::move(source);
            });
        }
        Log("");
        Log(m_host.Format(IDS_GREP_TOTAL, static_cast<long long>(m_result.m_lTotal)));
    } catch (const CYieldException&) {
        m_result.m_bCancelled = true;
    } catch (const CLogFull&) {
        m_result.m_bLogFull = true;
    }
    return m_result;
}
