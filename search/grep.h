// Global Search without windows: the file set, the search of one file and of all of them, and the
// lines of the results log they write. Portable: files are read through the host's file system.
#pragma once

#include "core/host.h"
#include "search/grepreader.h"
#include "search/linesearch.h"
#include "text/regex.h"
#include "text/utf8text.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Bytes read from a file at a time; a line longer than this is searched in its 512-character pieces
// as they come, so no line needs more memory.
inline constexpr std::size_t GREP_BLOCK_SIZE = 1 << 20;
// Milliseconds between two pumps while the lines of one block are searched: a block of lines the pattern
// takes long over must not leave Cancel unanswered until its end.
inline constexpr std::uint32_t GREP_PUMP_INTERVAL = 50;
// Directories below the search directory that the subdirectory walk goes into at most.
inline constexpr int GREP_DEPTH_LIMIT = 64;

// Compiles the search text as Global Search does: case folded unless bMatchCase, and wrapped as
// \< text \> for whole words. A REGEX_ code.
int CompileGrepPattern(std::string_view text, bool bMatchCase, bool bWholeWord, PatternBuffer& buffer);
// The pattern for files whose bytes are UTF-8: the code-page text in UTF-8 and, when case does not
// matter, folded as the search then folds those files' lines (the compiler folds bytes by the code
// page, which would split UTF-8 letters), with . and sets taking whole characters. The answer is
// CompileGrepPattern's.
int CompileGrepUtf8Pattern(std::string_view text, bool bMatchCase, bool bWholeWord, PatternBuffer& buffer);

// In a line of the log a search wrote, "name(line): text", sets the bytes of text the pattern matches
// to nClass (the log's match colour); other lines are left as they are. With bFoldUtf8 the line is
// UTF-8 folded as the search folds UTF-8 files, for a pattern from CompileGrepUtf8Pattern.
void MarkGrepMatches(PatternBuffer& buffer, std::string_view line, std::uint8_t* pClasses, std::uint8_t nClass,
                     bool bFoldUtf8 = false);

// The files a search goes through, in order: the In Files text expanded as a file set with the
// directory (when not empty) as the prefix of its words. A wildcard that matched nothing names no
// file and is dropped; a name typed exactly stays, so that a missing file is reported. With
// bSubdirectories the words that are bare names (no directory part) are also applied in every
// directory below, each directory's files after those above it, the directories in name order;
// hidden and system directories and paths past 259 characters are passed over.
// Throws std::bad_alloc.
std::vector<std::string> GrepFileSet(CFileSystem& fs, const std::string& strDir, const std::string& strFiles,
                                     bool bSubdirectories);
// The same, with the walk below the directory left to the caller: the names the file set gives,
// and in walk (empty without subdirectories or bare names) what finds the rest when run, using only
// the file system's ListDirectory and LowerCase, on any thread while fs lives.
std::vector<std::string> GrepFileSet(CFileSystem& fs, const std::string& strDir, const std::string& strFiles,
                                     bool bSubdirectories, GrepWalk& walk);

// The name a result line gives a file: relative to the log's directory when the file lies below it
// (the directory and a backslash, compared exactly), else the full name.
std::string GrepResultName(const std::string& strFullName, const std::string& strLogDir);

// The file dialog's text for a selection split into the In Directory and In Files texts: a multiple
// selection (the directory, then the names) at its first word, one full name at its last
// backslash; a root keeps its backslash ("c:\"). Names with blanks stay quoted.
void SplitSelectionText(const std::string& strText, std::string& strDir, std::string& strNames);

// Where the search writes its log lines and lets the program breathe.
class CGrepOutput {
public:
    virtual ~CGrepOutput() = default;
    // One line of the log, without its line end; false when the log can take no more.
    virtual bool AppendLine(std::string_view line) = 0;
    // A line in UTF-8 (found in a UTF-8 file); an output in the code page takes it converted there.
    virtual bool AppendUtf8Line(std::string_view line) { return AppendLine(AnsiFromUtf8(line)); }
    // Before each file, with its full name; may throw CYieldException to cancel.
    virtual void BeginFile(const std::string& strPath) { (void)strPath; }
    // Every GREP_PUMP_INTERVAL while a block is searched, with the lines found so far appended; may
    // throw CYieldException to cancel.
    virtual void Pump() {}
    // After each block is searched, its lines appended: a pump, unless the output's pump is dear
    // enough to go by its own clock between blocks. May throw CYieldException to cancel.
    virtual void BlockSearched() { Pump(); }
    // While the next bytes of a file are still being read, every GREP_PUMP_INTERVAL; may throw
    // CYieldException to cancel.
    virtual void Waiting() {}
};

// The time the search pumps by; a test gives a fake one.
class CGrepClock {
public:
    virtual ~CGrepClock() = default;
    // Milliseconds from any origin; may wrap.
    virtual std::uint32_t Milliseconds() = 0;
};

struct CGrepOptions {
    bool m_bListLines = true; // a line per matching line; else one line per file with its count
    std::string m_strLogDir;  // result names are relative to it
};

struct CGrepResult {
    std::int64_t m_lTotal = 0;    // matching lines in all files
    std::int64_t m_lProblems = 0; // files that could not be read, lines the search gave up on; each logged
    bool m_bCancelled = false; // the user cancelled: no total line
    bool m_bLogFull = false;   // the log took no more lines: the search stopped there
};

class CGrepSearch : private CLineSearchWatcher {
public:
    // The pattern must be compiled. Texts of the log come from the host's string table. Without a
    // clock the search goes by the system's steady clock.
    CGrepSearch(CHost& host, PatternBuffer& buffer, CGrepOptions options, CGrepOutput& out,
                CGrepClock* pClock = nullptr);

    // Searches every file in turn, then writes the total line, unless cancelled or the log is full.
    // The files are read ahead on a second thread, through the host's file system, while the search
    // goes through those before them. A memory failure passes on (std::bad_alloc); what was logged stays.
    // With a walk (GrepFileSet's), the files it finds follow the names, listed on the reading thread.
    CGrepResult SearchFiles(const std::vector<std::string>& names, GrepWalk walk = {});
    // Searches one file and logs what it finds: each matching line once, numbered as the editor
    // numbers lines (CR LF and LF end a line, the CR is no part of it; a Ctrl+Z is an ordinary
    // character), or its count line; a file that cannot be read and a line the pattern gave up on
    // are logged too. The file's count of matching lines. Passes on CYieldException.
    std::int64_t SearchFile(const std::string& strPath);

    const CGrepResult& Result() const { return m_result; }
    // Files found to be UTF-8 (by the loader's rule, on their first block) are searched with this
    // pattern from CompileGrepUtf8Pattern, folded when bFold, and their lines logged in UTF-8.
    void SetUtf8Pattern(PatternBuffer& buffer, bool bFold) { m_pUtf8Buffer = &buffer, m_bFoldUtf8 = bFold; }

private:
    std::int64_t SearchSource(const std::string& strPath, const std::function<std::unique_ptr<CByteSource>()>& open);
    void SearchBlock(const std::string& strName, int32_t nSize, bool bLast);
    // Logs the block's matches not logged yet.
    void LogMatches();
    // Where a block holding only part of a line ends: after a whole number of pieces, never inside a
    // character of a UTF-8 file, and short of the last byte read.
    std::size_t CutLongLine(const char* pBlock, std::size_t nHave) const;
    void LineSearched() override;
    void FlushGaveUp(const std::string& strName);
    void Log(const std::string& line);
    void LogFileError(const std::string& strName, CFileException::Cause cause);

    CHost& m_host;
    PatternBuffer& m_buffer;
    CGrepOptions m_options;
    CGrepOutput& m_out;
    CGrepClock& m_clock;
    CGrepResult m_result;
    std::unique_ptr<char[]> m_pBlock; // GREP_BLOCK_SIZE bytes, kept from file to file
    std::vector<CLineMatch> m_matches;
    // Per file: the line number of the block's first byte, the last line counted, a line on which
    // the pattern gave up (0: none) and the count.
    // Line numbers and counts of one file, past 2^31 in a file of a few gigabytes.
    std::int64_t m_lBlockLine = 1;
    std::int64_t m_lCounted = 0;
    std::int64_t m_lGaveUp = 0;
    std::int64_t m_lCount = 0;
    // The block being searched: its name in the log, its matches logged so far and the offset up to
    // which its line ends are counted.
    const std::string* m_pName = nullptr;
    std::size_t m_nLogged = 0;
    int32_t m_nCounted = 0;
    std::uint32_t m_nLastPump = 0;
    PatternBuffer* m_pUtf8Buffer = nullptr;
    bool m_bFoldUtf8 = false;
    bool m_bUtf8File = false; // the file being searched
    std::string m_strUtf8Name; // its name as the log gives it, in UTF-8
    std::string m_strLogName;  // its name as the log gives it, once asked for
    std::string m_strLine;     // the line being logged
    std::string m_strFolded;  // its block folded, when it is searched so
};
