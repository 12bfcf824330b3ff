// The regular expression engine behind every search: compiler, map, matcher, searcher. Portable.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int REGEX_REGISTERS = 10;            // register 0 is the whole match, 1-9 the groups
inline constexpr int32_t REGEX_PROGRAM_LIMIT = 16384; // bytes of compiled program
inline constexpr int REGEX_NESTING_LIMIT = 10;        // groups open at once
inline constexpr int32_t REGEX_FAILURE_LIMIT = 4096;  // failure points one plain match attempt may hold
// Steps one plain match attempt may run: a scan takes ~3 a byte (30 MB fit), runaway backtracking stops in
// <0.5 s.
inline constexpr uint32_t REGEX_STEP_BUDGET = 100'000'000;
// A pattern without back-references is matched with a memo of the branch points (failure-point pushes)
// that already failed at a text position, which bounds a search by the text's length times the program's
// instead of letting it backtrack without end. The memo is one bit per branch point, per loop around it
// that may have begun its pass there, and per position the search can reach; a search needing more bytes
// than this runs the plain backtracker with the limits above.
inline constexpr int64_t REGEX_MEMO_LIMIT = 32 << 20;
// Failure points a memoised attempt may hold (12 bytes each), and twice as many group positions to restore.
inline constexpr int32_t REGEX_MEMO_FAILURE_LIMIT = 1 << 21;

// CompilePattern results; every caller shows the same string for each (127, 143, 144, 145, 146).
enum : int {
    REGEX_OK = 0,
    REGEX_ERR_MEMORY = 1,          // no memory for the program block
    REGEX_ERR_INVALID = 2,         // pattern ends inside an escape, a set or a range
    REGEX_ERR_TOO_COMPLEX = 3,     // program over REGEX_PROGRAM_LIMIT or groups nested too deep
    REGEX_ERR_UNMATCHED_OPEN = 4,  // a \( is never closed
    REGEX_ERR_UNMATCHED_CLOSE = 5, // a \) has no \(
};

// SearchPattern and MatchPattern answers below zero.
inline constexpr int32_t REGEX_NO_MATCH = -1;
// Callers read it as no match. A pattern with back-references ran out of failure points or steps; one
// without ran out of memory, or of REGEX_MEMO_FAILURE_LIMIT, or searched a text too long for the memo and
// ran out of failure points or steps like the former.
inline constexpr int32_t REGEX_GAVE_UP = -2;

// PatternBuffer::m_nMemo.
enum : int {
    REGEX_MEMO_AUTO = 0,   // once plain backtracking costs more than the memo would or runs out of points
    REGEX_MEMO_OFF = 1,    // never: the plain backtracker alone, for tests to compare against
    REGEX_MEMO_ALWAYS = 2, // from a search's first attempt, for tests
};

// A group inside a loop reports its last completed pass: positions recorded on a path that was later
// abandoned are restored when backtracking leaves it.
struct MatchRegisters {
    int32_t start[REGEX_REGISTERS]; // -1 for a group that took no part in the match
    int32_t end[REGEX_REGISTERS];
};

// One compiled pattern and what the searcher learns about it.
struct PatternBuffer {
    // The owner may preallocate the program block; the compiler grows it as needed.
    explicit PatternBuffer(int32_t nPreallocate = 0);

    std::unique_ptr<unsigned char[]> m_pProgram;
    int32_t m_nAllocated = 0;
    int32_t m_nUsed = 0;
    bool m_bFoldCase = false;                    // input to the compiler
    // Input to the compiler and the searcher: the text is UTF-8, so . and sets take a whole character (an
    // ill-formed byte is one of its own) and matches begin only where a character does.
    bool m_bUtf8 = false;
    bool m_bUsesLineStart = false;               // the pattern holds a ^ anchor
    bool m_bUsesLineEnd = false;                 // the pattern holds a $ anchor
    const unsigned char* m_pTranslate = nullptr; // the fold table when folding, else null
    unsigned char m_abFirstChar[256] = {};       // by translated character: may a match begin with it?
    bool m_bMapValid = false;
    // 0 never matches empty; 1 may, anywhere (the map is not used); 2 only at a line end or before a
    // character in the map.
    unsigned char m_nCanMatchEmpty = 0;

    // Built with the map: the literal run every match begins with (program offset, -1 when none) and the
    // index in it of the byte least likely to occur in text, which the searcher scans for.
    int32_t m_nPrefixAt = -1;
    int32_t m_nPrefixProbe = 0;
    // Failing such a prefix, a literal run that every match holds, the same way, and the largest text on
    // which its absence proves there is no match (on longer ones an attempt might give up instead), for
    // the step budget in force when the map was built.
    int32_t m_nRequiredAt = -1;
    int32_t m_nRequiredProbe = 0;
    int32_t m_nRequiredLimit = -1;
    bool m_bFastScan = true; // tests turn it off to check the scan against the first-character map alone
    uint32_t m_nStepBudget = REGEX_STEP_BUDGET; // the fuzzer lowers it, before compiling, to keep runs short
    int m_nMemo = REGEX_MEMO_AUTO;              // a REGEX_MEMO_ value

    // Set by the compiler when the program has no back-reference: by program offset, the first memo slot
    // of each failure-point push (-1 at other offsets); by slot, the exits of the loops around that push,
    // innermost first, then -1. A push has one slot more than it has loops around it: its failure may
    // depend on how many of them began their pass at the same position. No slots: never memoised.
    std::vector<int32_t> m_anMemoSlot;
    std::vector<int32_t> m_anLoopExits;
    int32_t m_nMemoSlots = 0;
};

// Compiles length bytes of pattern into buffer honouring its fold flag. Returns a REGEX_ code.
int CompilePattern(const char* pattern, int32_t length, PatternBuffer& buffer);

// Fills the first-character map and the can-match-empty indicator; SearchPattern calls it when needed.
void BuildFirstCharMap(PatternBuffer& buffer);

// Tries candidate starts from start upward (range > 0) or downward (range < 0) and answers the first one
// where the pattern matches, REGEX_NO_MATCH or REGEX_GAVE_UP. registers may be null.
int32_t SearchPattern(PatternBuffer& buffer, const char* text, int32_t size, int32_t start, int32_t range,
                      MatchRegisters* registers);

// For a caller that searches many small texts (the lines of a file) and can look through all of them at
// once: the literal run every match holds. Answers the largest text on which the run's absence proves that
// SearchPattern over the whole text (start 0, range size) answers REGEX_NO_MATCH, INT32_MAX when that holds
// for any size, or -1 when the pattern offers no such run or the fast scan is off. Builds the map if needed.
int32_t PatternLiteralLimit(PatternBuffer& buffer);

// First q in [from, to) at which that run occurs whole inside text[0, size), or -1. Only after
// PatternLiteralLimit answered 0 or more.
int32_t FindPatternLiteral(const PatternBuffer& buffer, const char* text, int32_t size, int32_t from,
                           int32_t to);

// Length of the match anchored at position, REGEX_NO_MATCH or REGEX_GAVE_UP. Characters are consumed only
// below stop; anchors and word tests look at the real end, size. registers may be null. The match is the
// first that backtracking reaches, loops preferring one more pass; a pass that consumed nothing ends its
// loop, keeping the groups it recorded.
int32_t MatchPattern(PatternBuffer& buffer, const char* text, int32_t size, int32_t position, int32_t stop,
                     MatchRegisters* registers);
