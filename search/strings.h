// Extract Strings without windows: the runs of a file's bytes that a pattern matches, listed with
// their offsets as lines a log can lead back from. Portable: a byte source in, log lines out.
#pragma once

#include "core/filesystem.h"
#include "search/grep.h"
#include "text/regex.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Four or more printable ASCII characters.
inline constexpr char STRINGS_DEFAULT_PATTERN[] = "[ -~][ -~][ -~][ -~]+";
// The scan buffer, and what stays of it when it is refilled: a match never reaches past the bytes in
// the buffer, so a run longer than what is left there is listed as two strings.
inline constexpr std::size_t STRINGS_BLOCK = 0x8400;
inline constexpr std::size_t STRINGS_KEEP = 0x400;
// The longest text of one log line; a longer string goes on in the next line, at its own offset.
inline constexpr std::size_t STRINGS_PIECE = 128;

struct CStringsResult {
    std::int64_t m_lLines = 0;  // string lines written
    std::int64_t m_lGaveUp = 0; // places where the pattern was too complex to decide, each logged
    bool m_bLogFull = false; // the log took no more lines: the scan stopped there
};

class CStringScanner {
public:
    // The pattern must be compiled from strPattern (case-sensitive). strGaveUp is the printf format
    // of the line that reports a place where the match gave up: name, then offset (unsigned long
    // long). Without bRunScan every position goes to the matcher, as tests compare; with it the table
    // scans runs of a set, and bytes that cannot begin a match are passed over without the matcher.
    CStringScanner(PatternBuffer& buffer, const std::string& strPattern, CGrepOutput& out,
                   std::string strGaveUp, bool bRunScan = true);

    // Lists the strings of one file as "name(0x01f4): text", the text at most STRINGS_PIECE bytes,
    // bytes below 0x20 shown as '.' so each stays one line. False once the log is full. A read error
    // passes on as CFileException, cancel as CYieldException.
    bool ScanFile(const std::string& strName, CByteSource& source);

    const CStringsResult& Result() const { return m_result; }
    // Whether the pattern was recognised as a run of one byte set, scanned by a table.
    bool UsesRunScan() const { return m_nRunMin > 0; }

private:
    int32_t Match(const char* p, int32_t n, int32_t& nSkip);
    // How many of the n bytes from p on cannot begin a string, counted up to the first that can.
    int32_t SkipNoStart(const char* p, int32_t n) const;
    // For a run pattern: bit i tells whether q[i] is in the set, for the 64 bytes from q on.
    uint64_t RunMask(const unsigned char* q) const;
    // For a run pattern: how many of the n bytes from q on are in the set, counted up to the first not.
    int32_t RunLength(const unsigned char* q, int32_t n) const;
    void LogString(const std::string& strQuoted, uint64_t lOffset, const char* p, std::size_t n);

    PatternBuffer& m_buffer;
    CGrepOutput& m_out;
    std::string m_strGaveUp;
    CStringsResult m_result;
    std::unique_ptr<char[]> m_pBlock;
    // A pattern that is one bracket set repeated (the default is) matches the longest run of its
    // bytes of at least m_nRunMin: scanned through this table instead of the matcher. 0: not such.
    int32_t m_nRunMin = 0;
    bool m_abRun[256] = {};
    // The set as one range of bytes, from m_nRunLow to m_nRunLow + m_nRunSpan, so that 16 bytes are
    // tested at once by comparing; -1 when the set is not one range.
    int m_nRunLow = -1;
    int m_nRunSpan = 0;
    // The run of set bytes the passing over looks for: a byte that begins no run this long begins no
    // string (m_nRunMin, as long as one 64-byte window can show it).
    int m_nRunProbe = 0;
    // Whether bytes that cannot begin a match are passed over in a tight loop (m_nFirstOnly: the one
    // byte every match begins with, found by memchr; -1 when there are more, or none is known).
    bool m_bSkip = false;
    int m_nFirstOnly = -1;
    // A pattern of bracket sets one after another, the last repeated (an identifier, say), answered
    // by these tables: the sets in order; the last may be missing when it carried a star.
    std::vector<std::array<bool, 256>> m_sequence;
    bool m_bLastOptional = false;
    std::string m_line;
};

// For a pattern written as one bracket set n times, the last one with + or * (n > 0), the set and the
// least run it matches; false for any other pattern. The set is taken from the engine itself.
bool FindRunPattern(const std::string& strPattern, bool abSet[256], int32_t& nMin);
// For a pattern written as two or more bracket sets one after another, the last with + or *, the sets
// in order and whether the last may be missing; false for any other pattern. Each set is taken from
// the engine itself. Being longest-first, the match is then the sets before the last, one byte each,
// and the longest run of the last.
bool FindSetSequence(const std::string& strPattern, std::vector<std::array<bool, 256>>& sets, bool& bLastOptional);
