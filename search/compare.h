// File compare without windows: two files' line differences written as a "normal" difference
// listing. Files that fit in memory together get the fewest differences; larger ones are streamed
// once, side by side, through a store of limited size. Portable: two byte sources in, log lines out.
#pragma once

#include "core/filesystem.h"
#include "search/grep.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The files are back in step once this many consecutive lines agree.
inline constexpr int COMPARE_STEP_RUN = 3;
// Lines of the other file kept as possible partners of a line, oldest first.
inline constexpr int COMPARE_CANDIDATES = 5;
// Length classes of the line store: every length from the last one up shares it.
inline constexpr int COMPARE_LENGTH_CLASSES = 80;
// Lines of each file a full line store forces out as a changed block at a time.
inline constexpr int32_t COMPARE_FORCED_LINES = 11;
// Bytes the held lines may take (texts and records) before the oldest are forced out. A store this
// big holds changed regions of hundreds of thousands of lines; the listing of one would not fit a
// log anyway.
inline constexpr std::size_t COMPARE_STORE_LIMIT = 64u << 20;
// Bytes both files may take together to be compared in memory for the fewest differences. Held in
// memory with their line records, hash table and search fronts they take about three times this at
// the most (lines of 30 characters); past it the streamed comparison takes over.
inline constexpr std::size_t COMPARE_MEMORY_LIMIT = 128u << 20;
// Edit steps the search for the fewest differences spends on one split before it settles for the
// farthest point reached: bounds the time on files that have little in common, where the fewest
// differences would cost the square of their lengths.
inline constexpr int32_t COMPARE_COST_LIMIT = 4096;

// What two lines may differ in and still count as equal.
struct CCompareOptions {
    bool m_bIgnoreSpace = false; // runs of white space are equal however long; none at a line's end
    bool m_bIgnoreBlank = false; // blocks that insert or delete only blank lines are not listed
    bool m_bIgnoreCase = false;  // letters equal in either case
};

// A block of a normal listing as its change line names it ("12,14c12,15", "5a6,7", "7,8d6"): for each
// file the lines of the block, 1-based. The empty side of an insertion or deletion has m_lLast one
// less than m_lFirst: the block stands between those two lines of that file.
struct CCompareHunk {
    int32_t m_lFirst[2] = {};
    int32_t m_lLast[2] = {};
};

// Reads a change line; false for any other line of a listing (the "<" and ">" lines, "---", "\ No
// newline...") and for one whose numbers do not fit or do not agree with its letter.
bool ParseCompareHunk(std::string_view line, CCompareHunk& hunk);

// The 0-based numbers of the change lines in the text of a listing, in order.
std::vector<int32_t> ListingHunkLines(std::string_view text);

// Bytes in memory as a source: the text of an edit window, or a file already read and converted.
class CMemorySource : public CByteSource {
public:
    explicit CMemorySource(std::string data) : m_data(std::move(data)) {}
    std::size_t Read(char* pBuffer, std::size_t nMax) override;

private:
    std::string m_data;
    std::size_t m_nPos = 0;
};

// Reads a file as text: CR LF ends a line as LF does, the CR is no part of it. A Ctrl+Z is an
// ordinary character, as in the editor, so line numbers agree with it.
class CTextLineReader {
public:
    explicit CTextLineReader(CByteSource& source);
    // Appends the next line without its line end to strTexts, and says whether it had one (only
    // the last line may lack it). False, appending nothing, at the end of the file. Passes on
    // CFileException.
    bool Next(std::string& strTexts, bool& bLineEnd);
    // The file's encoding as its first block read shows it.
    bool IsUtf8() const { return m_bUtf8; }

private:
    CByteSource& m_source;
    std::unique_ptr<char[]> m_pBlock;
    std::size_t m_nPos = 0, m_nEnd = 0;
    bool m_bEnd = false;
    bool m_bFirstRead = true;
    bool m_bUtf8 = false;
};

struct CCompareResult {
    std::int64_t m_lBlocks = 0;        // difference blocks listed
    std::int64_t m_lDeleted = 0;       // lines listed with "<"
    std::int64_t m_lInserted = 0;      // lines listed with ">"
    bool m_bCancelled = false; // the user cancelled: the listing stops at a block's end or inside one
    bool m_bLogFull = false;   // the log took no more lines
};

// One comparison. Two lines are equal exactly when their texts (as the options see them) and line
// ends are; hashes only choose which lines are looked at. The listing is a valid difference in the
// normal format: applied to the first file it gives the second (without options). Line numbers are
// the editor's.
class CFileCompare {
public:
    // strNoNewline is the line that follows a listed line without a line end ("\ No newline...").
    CFileCompare(CGrepOutput& out, std::string strNoNewline, CCompareOptions options = {},
                 std::size_t nStoreLimit = COMPARE_STORE_LIMIT, std::size_t nMemoryLimit = COMPARE_MEMORY_LIMIT);

    // Lists the differences of the two files. A read error passes on as CFileException with the
    // failing file's name; a memory failure as std::bad_alloc; what was listed stays.
    CCompareResult Compare(const std::string& strFirst, CByteSource& first, const std::string& strSecond,
                           CByteSource& second);

    // A line as the options see it; the same text when no option changes texts.
    static std::string_view Normalized(std::string_view text, const CCompareOptions& options, std::string& strBuffer);

private:
    // A line of a file held whole.
    struct CWholeLine {
        const char* m_pText;
        uint32_t m_nLength;
        bool m_bLineEnd;
    };

    // Reads both files whole while they fit the memory limit together; false, with what was read,
    // once they do not.
    bool ReadWhole(CByteSource* sources[2], const std::string* names[2], std::string texts[2]);
    void CompareWhole(const std::string texts[2]);
    void ListWhole(const std::vector<CWholeLine> lines[2], int32_t a0, int32_t x, int32_t b0, int32_t y);
    bool Blank(std::string_view text);
    void CompareStreamed(const std::string& strFirst, CByteSource& first, const std::string& strSecond,
                         CByteSource& second);
    bool Equal(std::string_view x, std::string_view y);

    struct CLine {
        uint64_t m_nText;   // where its text starts in the side's stream of texts
        uint32_t m_nLength; // of the text
        uint32_t m_nKey;    // length class, hash and check together
        int32_t m_lNext;    // the next held line in its bucket, 0 at the chain's end
        bool m_bLineEnd;
    };
    struct CChain {
        int32_t m_lHead = 0; // the oldest held line of the bucket, 0 for none
        int32_t m_lTail = 0; // and the newest
    };
    struct CCandidate {
        int32_t m_lLine; // in the other file
        int32_t m_lRun;  // agreeing lines ending here
    };
    struct CSide {
        std::unique_ptr<CTextLineReader> m_pReader;
        std::string m_strName;
        std::deque<CLine> m_held; // lines m_lRead - held + 1 .. m_lRead, in reading order
        // The texts of the held lines one after another (with some already dropped before them):
        // lines come and go in reading order, so one string serves without an allocation a line.
        std::string m_texts;
        uint64_t m_nTextsStart = 0;   // the stream position of m_texts[0]
        std::vector<CChain> m_chains; // by bucket; a small table while few lines are held
        int m_nBits = 0;              // log2 of the buckets
        int32_t m_lRead = 0;
        std::vector<CCandidate> m_candidates, m_previous;
        bool m_bAtEnd = false;

        int32_t Held() const { return static_cast<int32_t>(m_held.size()); }
        int32_t Dropped() const { return m_lRead - Held(); } // lines dealt with before the held ones
        CLine& At(int32_t lLine) { return m_held[static_cast<std::size_t>(lLine - Dropped() - 1)]; }
        std::string_view Text(const CLine& line) const {
            return {m_texts.data() + (line.m_nText - m_nTextsStart), line.m_nLength};
        }
        // Forgets the texts of dropped lines once they are most of the string.
        void Compact();
        std::size_t Bucket(uint32_t nKey) const { return (nKey * 0x9E3779B1u) >> (32 - m_nBits); }
        // Links the newest held line into its chain.
        void Link(int32_t lLine);
        // A bigger table once the lines held outnumber the buckets, the chains made again.
        void Grow();
    };

    // Each file's encoding as its first block shows it: a UTF-8 file's lines go to the log as UTF-8.
    bool m_abUtf8[2] = {};
    void LogLine(int f, const std::string& line);

    void ReadLine(int f);
    // The last line a full store forces out of side s: at most COMPARE_FORCED_LINES of it, never
    // its last line when that has no line end.
    static int32_t ForcedLimit(CSide& s);
    // Held lines that agree at the ends of both files, counted from their last lines.
    int32_t EqualTail();
    void FindCandidates(CSide& s, CSide& g, const CLine& line);
    // Lists the held lines before a run of nRun agreeing lines ending at lines L1 and L2 (nRun 0:
    // every held line up to them), then drops them and the run.
    void Report(int32_t nRun, int32_t L1, int32_t L2);
    void ListLines(CSide& s, const char* pszMark, int32_t lFrom, int32_t lTo, int& nWritten);
    void Drop(CSide& s, int32_t lUpTo);
    void Log(const std::string& line);

    CGrepOutput& m_out;
    std::string m_strNoNewline;
    CCompareOptions m_options;
    std::size_t m_nStoreLimit;
    std::size_t m_nMemoryLimit;
    std::string m_normal[2]; // lines as the options see them, while two are compared
    std::size_t m_nStoreBytes = 0;
    CSide m_sides[2];
    CCompareResult m_result;
    std::string m_line; // the log line being built
};
