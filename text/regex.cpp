// The regular expression engine: pattern compiler, first-character map, backtracking matcher, searcher.
#include "text/regex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

enum : unsigned char {
    OP_LITERAL = 1, // count n, n bytes
    OP_LINE_START = 2,
    OP_LINE_END = 3,
    OP_JUMP = 4,         // offset
    OP_PUSH_FAILURE = 5, // offset
    OP_POP_AND_JUMP = 6, // offset
    OP_LOOP_BACK = 7,    // offset; becomes OP_POP_AND_JUMP or OP_JUMP the first time it runs
    OP_PUSH_DUMMY = 8,   // offset
    OP_ANY = 9,
    OP_SET = 10,         // map length L, L bytes
    OP_NOT_SET = 11,     // map length L, L bytes
    OP_GROUP_START = 12, // register
    OP_GROUP_END = 13,   // register
    OP_BACK_REF = 14,    // register
    OP_WORD_START = 18,
    OP_WORD_END = 19,
    // Whole UTF-8 characters, compiled in place of OP_ANY, OP_SET and OP_NOT_SET for UTF-8 text.
    OP_ANY_CHAR = 20,
    OP_CHAR_SET = 21,     // length L (2 bytes), L bytes: the ASCII map (16), then ranges (3 + 3 bytes each)
    OP_NOT_CHAR_SET = 22, // the same
};

constexpr int RUN_LIMIT = 127;          // bytes in one literal run
constexpr int32_t DEFAULT_PROGRAM = 28; // first block when the owner gave none
constexpr int32_t ROOM_ELEMENT = 10;    // free bytes needed before compiling any pattern element...
constexpr int32_t ROOM_SET = 35;        // ...and before a set
constexpr int32_t LOCAL_FAILURES = 128; // failure points (and group positions to restore) on the frame
// The plain backtracker keeps a search until its attempts have run this many steps per text position the
// search may reach, plus the base; then the memo, cheaper from there on, takes over.
constexpr uint64_t MEMO_STEPS_PER_POSITION = 32;
constexpr uint64_t MEMO_STEPS_BASE = 1 << 16;

constexpr std::array<unsigned char, 256> MakeFoldTable() {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(i >= 'a' && i <= 'z' ? i - 'a' + 'A' : i);
    return table;
}
constexpr std::array<unsigned char, 256> FOLD_TABLE = MakeFoldTable();

// Independent of the editor's word-delimiter setting: only ASCII letters, digits and '_'.
constexpr std::array<bool, 256> MakeWordTable() {
    std::array<bool, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = (i >= 'A' && i <= 'Z') || (i >= 'a' && i <= 'z') || (i >= '0' && i <= '9') || i == '_';
    return table;
}
constexpr std::array<bool, 256> WORD_TABLE = MakeWordTable();

// Bytes of source text from the most to the least common; the fast scan looks for the rarest byte of a
// literal run so that it stops at few false candidates.
constexpr std::array<unsigned char, 256> MakeByteRanks() {
    const char order[] = " e\tt\nrnisaoclpd_u(m);f,h.=g*\"b-/>x0yv1w{}kST2#EA:RIN'LC[]DO3P<M&F4+U5!H8%B6G9X7"
                         "jqzVYKW|Q\\JZ?~^@`$";
    std::array<unsigned char, 256> rank{}; // 0 for everything not listed: the rarest
    const int n = static_cast<int>(sizeof order) - 1;
    for (int i = 0; i < n; ++i)
        rank[static_cast<unsigned char>(order[i])] = static_cast<unsigned char>(n - i);
    return rank;
}
constexpr std::array<unsigned char, 256> BYTE_RANKS = MakeByteRanks();

inline int ReadOffset(const unsigned char* p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
}

inline void WriteJump(unsigned char* at, unsigned char op, int32_t from, int32_t target) {
    const int32_t offset = target - (from + 3);
    at[0] = op;
    at[1] = static_cast<unsigned char>(offset & 0xFF);
    at[2] = static_cast<unsigned char>((offset >> 8) & 0xFF);
}

inline bool InSet(const unsigned char* instr, unsigned x) {
    return x < 8u * instr[1] && (instr[2 + x / 8] >> (x % 8)) & 1;
}

// ---------------------------------------------------------------------------------------------------------
// UTF-8 characters

constexpr int CHAR_MAP = 16;            // bytes of a character set's ASCII map
constexpr int CHAR_RANGE = 6;           // bytes of one of its ranges
constexpr char32_t ILL_FORMED = 0xDC00; // plus the byte: a value no well-formed sequence decodes to

// Bytes of the well-formed sequence at t[d] (1 to 4), or 0 where none starts there: a stray continuation
// byte, an overlong form, a surrogate, a value past U+10FFFF, or a sequence cut short by the end.
inline int Utf8Length(const unsigned char* t, int32_t d, int32_t size) {
    const unsigned b = t[d];
    if (b < 0x80) return 1;
    int n = 0;
    unsigned lo = 0x80, hi = 0xBF; // the second byte's range keeps out overlong forms and surrogates
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        lo = b == 0xE0 ? 0xA0 : lo;
        hi = b == 0xED ? 0x9F : hi;
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        lo = b == 0xF0 ? 0x90 : lo;
        hi = b == 0xF4 ? 0x8F : hi;
    } else {
        return 0;
    }
    if (size - d < n || t[d + 1] < lo || t[d + 1] > hi) return 0;
    for (int i = 2; i < n; ++i)
        if ((t[d + i] & 0xC0) != 0x80) return 0;
    return n;
}

// The character at t[d], setting n to its bytes; an ill-formed byte is a character of one byte, as the
// editor shows it as one mark.
inline char32_t DecodeChar(const unsigned char* t, int32_t d, int32_t size, int& n) {
    n = Utf8Length(t, d, size);
    const char32_t b = t[d];
    switch (n) {
    case 0:
        n = 1;
        return ILL_FORMED + b;
    case 1:
        return b;
    case 2:
        return (b & 0x1F) << 6 | (t[d + 1] & 0x3F);
    case 3:
        return (b & 0x0F) << 12 | (t[d + 1] & 0x3F) << 6 | (t[d + 2] & 0x3F);
    default:
        return (b & 0x07) << 18 | (t[d + 1] & 0x3F) << 12 | (t[d + 2] & 0x3F) << 6 | (t[d + 3] & 0x3F);
    }
}

// Does pos fall past the first byte of a well-formed character? No match may begin or end there.
inline bool InsideChar(const unsigned char* t, int32_t pos, int32_t size) {
    if (pos >= size || (t[pos] & 0xC0) != 0x80) return false;
    for (int32_t k = 1; k <= 3 && k <= pos; ++k)
        if ((t[pos - k] & 0xC0) != 0x80) return Utf8Length(t, pos - k, size) > k;
    return false;
}

inline int32_t CharSetLength(const unsigned char* instr) {
    return instr[1] | instr[2] << 8;
}

inline char32_t ReadChar(const unsigned char* p) {
    return p[0] | p[1] << 8 | p[2] << 16;
}

// c is translated already when it is ASCII; the ranges, sorted and apart, hold only characters past it.
inline bool InCharSet(const unsigned char* instr, char32_t c) {
    if (c < 0x80) return (instr[3 + c / 8] >> (c % 8)) & 1;
    const unsigned char* range = instr + 3 + CHAR_MAP;
    const unsigned char* end = instr + 3 + CharSetLength(instr);
    for (; range < end; range += CHAR_RANGE) {
        if (c < ReadChar(range)) return false;
        if (c <= ReadChar(range + 3)) return true;
    }
    return false;
}

// The first byte of a well-formed character; it grows with the character.
inline unsigned LeadByte(char32_t c) {
    if (c < 0x80) return c;
    if (c < 0x800) return 0xC0 | c >> 6;
    if (c < 0x10000) return 0xE0 | c >> 12;
    return 0xF0 | c >> 18;
}

// ---------------------------------------------------------------------------------------------------------
// Compiler

class CPatternCompiler {
public:
    CPatternCompiler(const unsigned char* pattern, int32_t length, PatternBuffer& buffer)
        : m_pPattern(pattern), m_nLength(length), m_buffer(buffer),
          m_pTranslate(buffer.m_bFoldCase ? FOLD_TABLE.data() : nullptr) {}

    int Compile();

private:
    unsigned char Fold(unsigned char c) const { return m_pTranslate ? m_pTranslate[c] : c; }
    int Reserve(int32_t nFree);
    void Emit(unsigned char c) { m_buffer.m_pProgram[m_nEnd++] = c; }
    unsigned char* Code() { return m_buffer.m_pProgram.get(); }
    void EmitLiteral(unsigned char c) { EmitChar(&c, 1); }
    void EmitChar(const unsigned char* bytes, int n);
    int CharBytes(int32_t at) const;
    int EmitRepetition(bool bZero, bool bMany);
    int CompileSet();
    int CompileCharSet(int32_t nStart, bool bNegated);
    bool IsOpenGroup(int nGroup) const;

    struct COpenGroup {
        int32_t m_nStart; // program offset of the group's first instruction
        int m_nGroup;
    };

    const unsigned char* m_pPattern;
    int32_t m_nLength;
    int32_t m_nPos = 0; // next pattern character
    PatternBuffer& m_buffer;
    const unsigned char* m_pTranslate;
    int32_t m_nEnd = 0;        // program bytes so far
    int32_t m_nItemStart = -1; // the last item's code, for a following repetition; -1: none in this group
    int32_t m_nItemEnd = -1;   // word anchors written after the item lie beyond this
    bool m_bItemInRun = false; // the item is the last character of a longer literal run
    int m_nItemBytes = 1;      // the bytes of that character
    int32_t m_nRunStart = -1;  // the literal run that further literal characters may join
    int m_nNextGroup = 1;
    COpenGroup m_open[REGEX_NESTING_LIMIT] = {};
    int m_nOpen = 0;
};

int CPatternCompiler::Reserve(int32_t nFree) {
    while (m_nEnd > m_buffer.m_nAllocated - nFree) {
        if (m_buffer.m_nAllocated >= REGEX_PROGRAM_LIMIT) return REGEX_ERR_TOO_COMPLEX;
        const int32_t nSize = std::min(m_buffer.m_nAllocated * 2, REGEX_PROGRAM_LIMIT);
        std::unique_ptr<unsigned char[]> block(new (std::nothrow) unsigned char[nSize]);
        if (!block) return REGEX_ERR_MEMORY;
        if (m_nEnd > 0) std::memcpy(block.get(), m_buffer.m_pProgram.get(), m_nEnd);
        m_buffer.m_pProgram = std::move(block);
        m_buffer.m_nAllocated = nSize;
    }
    return REGEX_OK;
}

void CPatternCompiler::EmitChar(const unsigned char* bytes, int n) {
    // A character that an operator follows gets a run of its own, so the operator applies to it alone.
    const bool bOperatorNext =
        m_nPos < m_nLength && (m_pPattern[m_nPos] == '*' || m_pPattern[m_nPos] == '^' ||
                               m_pPattern[m_nPos] == '+' || m_pPattern[m_nPos] == '?');
    const bool bJoin = m_nRunStart >= 0 && m_nRunStart + 2 + Code()[m_nRunStart + 1] == m_nEnd &&
                       Code()[m_nRunStart + 1] + n <= RUN_LIMIT && !bOperatorNext;
    if (bJoin) {
        m_bItemInRun = true;
    } else {
        m_nRunStart = m_nEnd;
        m_nItemStart = m_nEnd;
        m_bItemInRun = false;
        Emit(OP_LITERAL);
        Emit(0);
    }
    for (int i = 0; i < n; ++i)
        Emit(bytes[i]);
    Code()[m_nRunStart + 1] = static_cast<unsigned char>(Code()[m_nRunStart + 1] + n);
    m_nItemBytes = n;
    m_nItemEnd = m_nEnd;
}

// Bytes of the pattern character at at: in UTF-8 a well-formed sequence is one character, whose bytes an
// operator repeats together.
int CPatternCompiler::CharBytes(int32_t at) const {
    return m_buffer.m_bUtf8 ? std::max(Utf8Length(m_pPattern, at, m_nLength), 1) : 1;
}

int CPatternCompiler::EmitRepetition(bool bZero, bool bMany) {
    // Splitting a run below costs two bytes more than an element may use.
    if (m_bItemInRun) {
        if (int code = Reserve(ROOM_ELEMENT + 2); code != REGEX_OK) return code;
    }
    // Word anchors between the item and the operator stay behind the loop.
    const std::string tail(reinterpret_cast<const char*>(Code()) + m_nItemEnd, m_nEnd - m_nItemEnd);
    m_nEnd = m_nItemEnd;
    if (m_bItemInRun) {
        // Only reachable with anchors in between: the operator takes the run's last character alone.
        const int n = m_nItemBytes;
        unsigned char c[4];
        m_nEnd -= n;
        std::memcpy(c, Code() + m_nEnd, n);
        Code()[m_nRunStart + 1] = static_cast<unsigned char>(Code()[m_nRunStart + 1] - n);
        m_nItemStart = m_nEnd;
        Emit(OP_LITERAL);
        Emit(static_cast<unsigned char>(n));
        for (int i = 0; i < n; ++i)
            Emit(c[i]);
        m_bItemInRun = false;
    }
    const int32_t s = m_nItemStart;
    const int32_t nItem = m_nEnd - s;
    const int32_t nHead = bZero ? 3 : 6;
    unsigned char* code = Code();
    std::memmove(code + s + nHead, code + s, nItem);
    const int32_t x = s + nHead; // the item, moved
    const int32_t push = x - 3;  // its failure point
    const int32_t end = x + nItem + (bMany ? 3 : 0);
    if (!bZero)
        WriteJump(code + s, OP_PUSH_DUMMY, s, x); // the dummy makes the first pass through the item mandatory
    WriteJump(code + push, OP_PUSH_FAILURE, push, end);
    if (bMany) WriteJump(code + x + nItem, OP_LOOP_BACK, x + nItem, push);
    m_nEnd = end;
    std::memcpy(code + m_nEnd, tail.data(), tail.size());
    m_nEnd += static_cast<int32_t>(tail.size());
    m_nItemEnd = end;
    m_nRunStart = -1;
    return REGEX_OK;
}

int CPatternCompiler::CompileSet() {
    if (int code = Reserve(ROOM_SET); code != REGEX_OK) return code;
    const int32_t nStart = m_nEnd;
    bool bNegated = false;
    if (m_nPos < m_nLength && m_pPattern[m_nPos] == '^') {
        bNegated = true;
        ++m_nPos;
    }
    if (m_buffer.m_bUtf8) return CompileCharSet(nStart, bNegated);
    unsigned char map[32] = {};
    auto member = [&]() {
        unsigned char c = m_pPattern[m_nPos++];
        if (c == '\\' && m_nPos < m_nLength && m_pPattern[m_nPos] == 't') {
            ++m_nPos;
            return static_cast<unsigned char>('\t');
        }
        return Fold(c);
    };
    for (bool bFirst = true;; bFirst = false) {
        if (m_nPos >= m_nLength) return REGEX_ERR_INVALID;
        const unsigned char c = member();
        if (c == ']' && !bFirst) break;
        if (m_nPos < m_nLength && m_pPattern[m_nPos] == '-' &&
            !(m_nPos + 1 < m_nLength && m_pPattern[m_nPos + 1] == ']')) {
            ++m_nPos;
            if (m_nPos >= m_nLength) return REGEX_ERR_INVALID;
            const unsigned char last = member();
            for (unsigned x = c; x <= last; ++x)
                map[x / 8] |= static_cast<unsigned char>(1u << (x % 8));
        } else {
            map[c / 8] |= static_cast<unsigned char>(1u << (c % 8));
        }
    }
    int nMap = 32;
    while (nMap > 0 && map[nMap - 1] == 0)
        --nMap;
    Emit(bNegated ? OP_NOT_SET : OP_SET);
    Emit(static_cast<unsigned char>(nMap));
    for (int i = 0; i < nMap; ++i)
        Emit(map[i]);
    m_nItemStart = nStart;
    m_nItemEnd = m_nEnd;
    m_bItemInRun = false;
    return REGEX_OK;
}

// The set in UTF-8: members and range ends are whole characters, and one past ASCII is kept in a range.
int CPatternCompiler::CompileCharSet(int32_t nStart, bool bNegated) {
    unsigned char map[CHAR_MAP] = {};
    std::vector<std::pair<char32_t, char32_t>> ranges;
    auto member = [&]() -> char32_t {
        if (m_pPattern[m_nPos] == '\\' && m_nPos + 1 < m_nLength && m_pPattern[m_nPos + 1] == 't') {
            m_nPos += 2;
            return '\t';
        }
        int n = 1;
        const char32_t c = DecodeChar(m_pPattern, m_nPos, m_nLength, n);
        m_nPos += n;
        return c < 0x80 ? Fold(static_cast<unsigned char>(c)) : c;
    };
    for (bool bFirst = true;; bFirst = false) {
        if (m_nPos >= m_nLength) return REGEX_ERR_INVALID;
        const char32_t c = member();
        if (c == ']' && !bFirst) break;
        char32_t last = c;
        if (m_nPos < m_nLength && m_pPattern[m_nPos] == '-' &&
            !(m_nPos + 1 < m_nLength && m_pPattern[m_nPos + 1] == ']')) {
            ++m_nPos;
            if (m_nPos >= m_nLength) return REGEX_ERR_INVALID;
            last = member();
        }
        for (char32_t x = c; x <= last && x < 0x80; ++x)
            map[x / 8] |= static_cast<unsigned char>(1u << (x % 8));
        if (last >= 0x80 && c <= last) ranges.emplace_back(std::max<char32_t>(c, 0x80), last);
    }
    std::sort(ranges.begin(), ranges.end());
    std::vector<std::pair<char32_t, char32_t>> merged;
    for (const auto& range : ranges) {
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    const int32_t nLength = CHAR_MAP + CHAR_RANGE * static_cast<int32_t>(merged.size());
    if (nLength > REGEX_PROGRAM_LIMIT) return REGEX_ERR_TOO_COMPLEX;
    if (int code = Reserve(3 + nLength + 1); code != REGEX_OK) return code;
    Emit(bNegated ? OP_NOT_CHAR_SET : OP_CHAR_SET);
    Emit(static_cast<unsigned char>(nLength & 0xFF));
    Emit(static_cast<unsigned char>(nLength >> 8));
    for (unsigned char b : map)
        Emit(b);
    for (const auto& range : merged) {
        for (char32_t x : {range.first, range.second}) {
            Emit(static_cast<unsigned char>(x & 0xFF));
            Emit(static_cast<unsigned char>((x >> 8) & 0xFF));
            Emit(static_cast<unsigned char>(x >> 16));
        }
    }
    m_nItemStart = nStart;
    m_nItemEnd = m_nEnd;
    m_bItemInRun = false;
    return REGEX_OK;
}

bool CPatternCompiler::IsOpenGroup(int nGroup) const {
    for (int i = 0; i < m_nOpen; ++i)
        if (m_open[i].m_nGroup == nGroup) return true;
    return false;
}

int CPatternCompiler::Compile() {
    if (!m_buffer.m_pProgram || m_buffer.m_nAllocated <= 0) {
        m_buffer.m_pProgram.reset(new (std::nothrow) unsigned char[DEFAULT_PROGRAM]);
        if (!m_buffer.m_pProgram) {
            m_buffer.m_nAllocated = 0;
            return REGEX_ERR_MEMORY;
        }
        m_buffer.m_nAllocated = DEFAULT_PROGRAM;
    }
    while (m_nPos < m_nLength) {
        if (int code = Reserve(ROOM_ELEMENT); code != REGEX_OK) return code;
        const unsigned char c = Fold(m_pPattern[m_nPos++]);
        switch (c) {
        case '$':
            if (m_nPos == m_nLength || m_pPattern[m_nPos] == '\n' ||
                (m_pPattern[m_nPos] == '\\' && m_nPos + 1 < m_nLength && m_pPattern[m_nPos + 1] == ')')) {
                Emit(OP_LINE_END);
                m_buffer.m_bUsesLineEnd = true;
            } else {
                EmitLiteral(c);
            }
            break;
        case '^':
            if (m_nItemStart < 0 || (m_nPos >= 2 && m_pPattern[m_nPos - 2] == '\n')) {
                Emit(OP_LINE_START);
                m_buffer.m_bUsesLineStart = true;
            } else {
                EmitLiteral(c);
            }
            break;
        case '*':
        case '+':
        case '?': {
            if (m_nItemStart < 0) {
                EmitLiteral(c);
                break;
            }
            // A run of operators acts as one.
            bool bZero = false, bMany = false;
            for (unsigned char op = c;;) {
                bZero |= op != '+';
                bMany |= op != '?';
                if (m_nPos == m_nLength ||
                    (m_pPattern[m_nPos] != '*' && m_pPattern[m_nPos] != '+' && m_pPattern[m_nPos] != '?'))
                    break;
                op = m_pPattern[m_nPos++];
            }
            if (int code = EmitRepetition(bZero, bMany); code != REGEX_OK) return code;
            break;
        }
        case '.':
            m_nItemStart = m_nEnd;
            Emit(m_buffer.m_bUtf8 ? OP_ANY_CHAR : OP_ANY);
            m_nItemEnd = m_nEnd;
            m_bItemInRun = false;
            break;
        case '[':
            if (int code = CompileSet(); code != REGEX_OK) return code;
            break;
        case '\\': {
            if (m_nPos == m_nLength) return REGEX_ERR_INVALID;
            const unsigned char e = m_pPattern[m_nPos++];
            if (e == '(') {
                if (m_nOpen == REGEX_NESTING_LIMIT) return REGEX_ERR_TOO_COMPLEX;
                m_open[m_nOpen++] = {m_nEnd, m_nNextGroup};
                if (m_nNextGroup < REGEX_REGISTERS) {
                    Emit(OP_GROUP_START);
                    Emit(static_cast<unsigned char>(m_nNextGroup));
                }
                ++m_nNextGroup;
                m_nItemStart = -1;
                m_nRunStart = -1; // a group's text never joins a run from outside it
            } else if (e == ')') {
                if (m_nOpen == 0) return REGEX_ERR_UNMATCHED_CLOSE;
                const COpenGroup group = m_open[--m_nOpen];
                if (group.m_nGroup < REGEX_REGISTERS) {
                    Emit(OP_GROUP_END);
                    Emit(static_cast<unsigned char>(group.m_nGroup));
                }
                m_nItemStart = group.m_nStart;
                m_nItemEnd = m_nEnd;
                m_bItemInRun = false;
                m_nRunStart = -1;
            } else if (e >= '1' && e <= '9' && e - '0' < m_nNextGroup && !IsOpenGroup(e - '0')) {
                m_nItemStart = m_nEnd;
                Emit(OP_BACK_REF);
                Emit(static_cast<unsigned char>(e - '0'));
                m_nItemEnd = m_nEnd;
                m_bItemInRun = false;
            } else if (e == '<') {
                Emit(OP_WORD_START);
            } else if (e == '>') {
                Emit(OP_WORD_END);
            } else if (e == 't') {
                EmitLiteral('\t');
            } else if (e >= '0' && e <= '9') {
                EmitLiteral(e); // a reference to a group not closed yet is the digit itself
            } else if (const int n = CharBytes(m_nPos - 1); n > 1) {
                m_nPos += n - 1;
                EmitChar(m_pPattern + m_nPos - n, n);
            } else {
                EmitLiteral(Fold(e));
            }
            break;
        }
        default:
            if (const int n = CharBytes(m_nPos - 1); n > 1) {
                m_nPos += n - 1;
                EmitChar(m_pPattern + m_nPos - n, n);
            } else {
                EmitLiteral(c);
            }
            break;
        }
    }
    if (m_nOpen > 0) return REGEX_ERR_UNMATCHED_OPEN;
    m_buffer.m_nUsed = m_nEnd;
    return REGEX_OK;
}

// ---------------------------------------------------------------------------------------------------------
// Fast scan for a leading literal run

inline bool RunAt(const unsigned char* q, const unsigned char* run, int32_t n,
                  const unsigned char* translate) {
    if (!translate) return std::memcmp(q, run, n) == 0;
    for (int32_t i = 0; i < n; ++i)
        if (translate[q[i]] != run[i]) return false;
    return true;
}

// FindRun for a folded letter, which occurs in two cases: keeps the next hit of each and takes the nearer.
int32_t FindRunFolded(const unsigned char* text, const unsigned char* scan, const unsigned char* limit,
                      const unsigned char* run, int32_t n, int32_t probe, const unsigned char* translate) {
    const unsigned char b = run[probe];
    const unsigned char* upper = nullptr;
    const unsigned char* lower = nullptr;
    while (scan < limit) {
        if (!upper || upper < scan)
            upper = static_cast<const unsigned char*>(std::memchr(scan, b, limit - scan));
        if (!lower || lower < scan)
            lower = static_cast<const unsigned char*>(std::memchr(scan, b | 0x20, limit - scan));
        if (!upper) upper = limit; // none left: never search again
        if (!lower) lower = limit;
        const unsigned char* hit = std::min(upper, lower);
        if (hit >= limit) return -1;
        if (RunAt(hit - probe, run, n, translate)) return static_cast<int32_t>(hit - probe - text);
        scan = hit + 1;
    }
    return -1;
}

// First q in [from, to) where the run occurs in full, or -1. probe indexes the run byte least likely in
// text. Most searched texts are single lines, so the common case stays small enough to inline.
inline int32_t FindRun(const unsigned char* text, int32_t size, int32_t from, int32_t to,
                       const unsigned char* run, int32_t n, int32_t probe, const unsigned char* translate) {
    to = std::min(to, size - n + 1);
    if (from >= to) return -1;
    const unsigned char b = run[probe];
    const unsigned char* scan = text + from + probe;
    const unsigned char* limit = text + to + probe;
    if (translate && b >= 'A' && b <= 'Z') return FindRunFolded(text, scan, limit, run, n, probe, translate);
    while (const void* found = std::memchr(scan, b, limit - scan)) {
        const unsigned char* q = static_cast<const unsigned char*>(found) - probe;
        const bool bEnds = translate || (q[0] == run[0] && q[n - 1] == run[n - 1]); // cheap test first
        if (bEnds && RunAt(q, run, n, translate)) return static_cast<int32_t>(q - text);
        if ((scan = q + probe + 1) >= limit) break;
    }
    return -1;
}

// ---------------------------------------------------------------------------------------------------------
// Search hints

int32_t InstructionLength(const unsigned char* code, int32_t p) {
    switch (code[p]) {
    case OP_LITERAL:
    case OP_SET:
    case OP_NOT_SET:
        return 2 + code[p + 1];
    case OP_CHAR_SET:
    case OP_NOT_CHAR_SET:
        return 3 + CharSetLength(code + p);
    case OP_JUMP:
    case OP_PUSH_FAILURE:
    case OP_POP_AND_JUMP:
    case OP_LOOP_BACK:
    case OP_PUSH_DUMMY:
        return 3;
    case OP_GROUP_START:
    case OP_GROUP_END:
    case OP_BACK_REF:
        return 2;
    default:
        return 1;
    }
}

bool IsJumpBack(unsigned char op) {
    return op == OP_LOOP_BACK || op == OP_JUMP || op == OP_POP_AND_JUMP;
}

// Index of the run byte least likely in text; a folded letter is scanned for in both cases.
int32_t RarestByte(const unsigned char* run, int32_t n, const unsigned char* translate) {
    auto rank = [&](unsigned char b) {
        return translate && b >= 'A' && b <= 'Z' ? BYTE_RANKS[b] + BYTE_RANKS[b | 0x20] : int{BYTE_RANKS[b]};
    };
    int32_t nBest = 0;
    for (int32_t i = 1; i < n; ++i)
        if (rank(run[i]) < rank(run[nBest])) nBest = i;
    return nBest;
}

// The longest literal run outside every loop and optional part: each match holds it. -1 when none.
int32_t FindRequiredRun(const unsigned char* code, int32_t nUsed) {
    int32_t best = -1;
    for (int32_t p = 0; p < nUsed;) {
        if (code[p] == OP_PUSH_FAILURE) {
            p += 3 + ReadOffset(code + p + 1);
        } else if (code[p] == OP_PUSH_DUMMY) {
            p += 6 + ReadOffset(code + p + 4); // past the loop whose head follows
        } else {
            if (code[p] == OP_LITERAL && (best < 0 || code[p + 1] > code[best + 1])) best = p;
            p += InstructionLength(code, p);
        }
    }
    return best;
}

// Largest text on which no attempt of this program can run out of failure points or steps, so that the
// absence of the required run proves there is no match rather than a give-up; -1 when unbounded. Holds
// for programs whose loops repeat one single-character instruction and whose optional parts hold no
// further loops or options: every failure point then stands for a character consumed or for one of
// those constructs, and the attempt explores at most (size + 1)^loops * 2^options paths.
int32_t RequiredRunLimit(const unsigned char* code, int32_t nUsed, uint32_t nBudget) {
    int nLoops = 0, nOptions = 0, nInstructions = 0;
    for (int32_t p = 0; p < nUsed; p += InstructionLength(code, p)) {
        ++nInstructions;
        if (code[p] == OP_PUSH_DUMMY) {
            ++nOptions;
        } else if (code[p] == OP_PUSH_FAILURE) {
            const int32_t target = p + 3 + ReadOffset(code + p + 1);
            const int32_t back = target - 3;
            const int32_t body = p + 3;
            if (back > body && IsJumpBack(code[back]) && back + 3 + ReadOffset(code + back + 1) == p) {
                const unsigned char op = code[body];
                // A UTF-8 character takes a byte or more: counting bytes still bounds the work.
                const bool bSingle = (op == OP_LITERAL && code[body + 1] == 1) || op == OP_SET ||
                                     op == OP_NOT_SET || op == OP_ANY || op == OP_ANY_CHAR ||
                                     op == OP_CHAR_SET || op == OP_NOT_CHAR_SET;
                if (!bSingle || body + InstructionLength(code, body) != back) return -1;
                ++nLoops;
            } else {
                for (int32_t q = body; q < target; q += InstructionLength(code, q))
                    if (code[q] == OP_PUSH_FAILURE || code[q] == OP_PUSH_DUMMY || IsJumpBack(code[q]))
                        return -1;
                ++nOptions;
            }
        }
    }
    auto fits = [&](int32_t size) {
        if (size + nLoops + nOptions > REGEX_FAILURE_LIMIT) return false;
        double steps = std::ldexp(nInstructions + 3.0 * (size + nLoops) + 1.0, nOptions);
        for (int i = 0; i < nLoops; ++i)
            steps *= size + 1.0;
        return steps <= nBudget;
    };
    int32_t lo = -1, hi = REGEX_FAILURE_LIMIT; // fits(lo) holds or lo is -1; fits(hi) fails
    while (hi - lo > 1) {
        const int32_t mid = lo + (hi - lo) / 2;
        (mid >= 0 && fits(mid) ? lo : hi) = mid;
    }
    return lo;
}

void BuildSearchHints(PatternBuffer& buffer) {
    const unsigned char* code = buffer.m_pProgram.get();
    const int32_t nUsed = buffer.m_nUsed;
    buffer.m_nPrefixAt = -1;
    buffer.m_nPrefixProbe = 0;
    buffer.m_nRequiredAt = -1;
    buffer.m_nRequiredProbe = 0;
    buffer.m_nRequiredLimit = -1;

    // A run that every match begins with; zero-width instructions may come first.
    int32_t q = 0;
    while (q < nUsed && (code[q] == OP_LINE_START || code[q] == OP_WORD_START || code[q] == OP_WORD_END ||
                         code[q] == OP_GROUP_START || code[q] == OP_GROUP_END))
        q += InstructionLength(code, q);
    if (q < nUsed && code[q] == OP_LITERAL) {
        buffer.m_nPrefixAt = q;
        buffer.m_nPrefixProbe = RarestByte(code + q + 2, code[q + 1], buffer.m_pTranslate);
        return;
    }

    const int32_t required = FindRequiredRun(code, nUsed);
    if (required >= 0) {
        buffer.m_nRequiredLimit = RequiredRunLimit(code, nUsed, buffer.m_nStepBudget);
        if (buffer.m_nRequiredLimit >= 0) {
            buffer.m_nRequiredAt = required;
            buffer.m_nRequiredProbe =
                RarestByte(code + required + 2, code[required + 1], buffer.m_pTranslate);
        }
    }
}
// ---------------------------------------------------------------------------------------------------------
// Matcher

// Decides once what a loop-back jump at offset at becomes. When the loop's next character can never
// start another pass through the body, giving characters back cannot help, and each pass may drop the
// failure point of the one before. A body with failure points of its own keeps them all: dropping the
// newest would cut one of those instead.
unsigned char ResolveLoopBack(const unsigned char* code, int32_t nUsed, int32_t at) {
    const int32_t push = at + 3 + ReadOffset(code + at + 1);
    for (int32_t q = push + 3; q < at; q += InstructionLength(code, q))
        if (code[q] == OP_PUSH_FAILURE || code[q] == OP_PUSH_DUMMY) return OP_JUMP;
    int32_t next = at + 3;
    while (next < nUsed && (code[next] == OP_GROUP_START || code[next] == OP_GROUP_END))
        next += 2;
    if (next == nUsed) return OP_POP_AND_JUMP;
    int x = -1;
    char32_t c = 0; // the next character, for a body that takes whole UTF-8 characters
    if (code[next] == OP_LITERAL) {
        x = code[next + 2];
        int n = 1;
        c = DecodeChar(code, next + 2, next + 2 + code[next + 1], n);
    } else if (code[next] == OP_LINE_END) {
        x = c = '\r';
    }
    if (x < 0) return OP_JUMP;
    const unsigned char* body = code + push + 3;
    if (body[0] == OP_LITERAL && body[2] != x) return OP_POP_AND_JUMP;
    if ((body[0] == OP_SET && !InSet(body, x)) || (body[0] == OP_NOT_SET && InSet(body, x)))
        return OP_POP_AND_JUMP;
    if ((body[0] == OP_CHAR_SET && !InCharSet(body, c)) || (body[0] == OP_NOT_CHAR_SET && InCharSet(body, c)))
        return OP_POP_AND_JUMP;
    return OP_JUMP;
}

// Where the memo keeps each failure-point push; see PatternBuffer. A back-reference makes failure depend
// on the groups' positions, which the memo does not hold: such a program gets no slots.
void BuildMemoPlan(PatternBuffer& buffer) {
    buffer.m_anMemoSlot.clear();
    buffer.m_anLoopExits.clear();
    buffer.m_nMemoSlots = 0;
    const unsigned char* code = buffer.m_pProgram.get();
    const int32_t nUsed = buffer.m_nUsed;
    struct COpenLoop {
        int32_t m_nBack; // its loop-back jump: the body ends there
        int32_t m_nExit;
    };
    std::vector<COpenLoop> open;
    std::vector<int32_t> slots;
    std::vector<int32_t> exits;
    for (int32_t p = 0; p < nUsed; p += InstructionLength(code, p)) {
        while (!open.empty() && p >= open.back().m_nBack)
            open.pop_back();
        if (code[p] == OP_BACK_REF) return;
        if (code[p] != OP_PUSH_FAILURE) continue;
        if (slots.empty()) slots.assign(nUsed, -1);
        slots[p] = static_cast<int32_t>(exits.size());
        for (auto it = open.rbegin(); it != open.rend(); ++it)
            exits.push_back(it->m_nExit);
        exits.push_back(-1);
        const int32_t target = p + 3 + ReadOffset(code + p + 1);
        const int32_t back = target - 3;
        if (back >= p + 3 && IsJumpBack(code[back]) && back + 3 + ReadOffset(code + back + 1) == p)
            open.push_back({back, target});
    }
    buffer.m_nMemoSlots = static_cast<int32_t>(exits.size());
    buffer.m_anMemoSlot = std::move(slots);
    buffer.m_anLoopExits = std::move(exits);
}

struct CFailurePoint {
    int32_t m_nProgram; // below 0: a dummy, discarded when popped, holding -1 - the exit of its loop
    int32_t m_nText;
    int32_t m_nUndo; // group positions recorded before it was pushed; the later ones are restored on a pop
};

struct CUndo {
    int32_t m_nRegister; // 0-9 group starts, 10-19 group ends
    int32_t m_nValue;
};

// Starts on the matcher's frame and moves to the heap, doubling, up to a limit.
template <typename T, int32_t LOCAL> class CGrowingStack {
public:
    explicit CGrowingStack(int32_t nLimit) : m_nLimit(nLimit) {}
    CGrowingStack(const CGrowingStack&) = delete;
    CGrowingStack& operator=(const CGrowingStack&) = delete;

    bool Push(const T& value) {
        if (m_nCount == m_nCapacity && !Grow()) return false;
        m_pBase[m_nCount++] = value;
        return true;
    }
    bool Empty() const { return m_nCount == 0; }
    int32_t Count() const { return m_nCount; }
    const T& operator[](int32_t i) const { return m_pBase[i]; }
    const T& Top() const { return m_pBase[m_nCount - 1]; }
    T Pop() { return m_pBase[--m_nCount]; }
    void Clear() { m_nCount = 0; }
    void SetLimit(int32_t nLimit) { m_nLimit = nLimit; }

private:
    bool Grow() {
        if (m_nCapacity >= m_nLimit) return false;
        const int32_t nCapacity = static_cast<int32_t>(std::min<int64_t>(int64_t{m_nCapacity} * 2, m_nLimit));
        std::unique_ptr<T[]> block(new (std::nothrow) T[nCapacity]);
        if (!block) return false;
        std::memcpy(block.get(), m_pBase, sizeof(T) * m_nCount);
        m_heap = std::move(block);
        m_pBase = m_heap.get();
        m_nCapacity = nCapacity;
        return true;
    }

    T m_local[LOCAL];
    std::unique_ptr<T[]> m_heap;
    T* m_pBase = m_local;
    int32_t m_nCapacity = LOCAL;
    int32_t m_nCount = 0;
    int32_t m_nLimit;
};

struct CFreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Runs the match attempts of one search over one text, keeping what an attempt learns for the next: the
// memo is valid for any start, since a branch point's failure depends only on where it stands.
//
// Why the memo gives exactly the plain backtracker's answers: without back-references the path from a
// failure-point push depends on its program offset, its text position and, where loops around it may end,
// on which of them began their pass at that same position (a pass that consumed nothing ends its loop) -
// and those loops are always the innermost ones, so their count is the whole key. The remaining stack
// effects only drop failure points that could lead nowhere new. A push reached again with the same key
// would fail again; it cannot be reached again while its first visit is still being explored, since
// every loop-back needs a pass that consumed something.
class CMatcher {
public:
    // Attempts start at low or above and consume below stop.
    CMatcher(PatternBuffer& buffer, const char* text, int32_t size, int32_t low, int32_t stop);
    CMatcher(const CMatcher&) = delete;
    CMatcher& operator=(const CMatcher&) = delete;

    // Length of the match anchored at position, REGEX_NO_MATCH or REGEX_GAVE_UP.
    int32_t Match(int32_t position, MatchRegisters* registers) {
        if (!m_pMemo) {
            const int32_t r = Run<false>(position, registers);
            if (r != RUN_OVER) return r;
            if (!m_bCanMemo || !StartMemo()) return REGEX_GAVE_UP;
        }
        return Run<true>(position, registers);
    }

private:
    static constexpr int32_t RUN_OVER = -3; // a plain run out of steps or failure points

    bool StartMemo();
    template <bool bMemo> int32_t Run(int32_t position, MatchRegisters* registers);
    bool Visited(int32_t p, int32_t d);
    bool PassBeganAt(int32_t exit, int32_t d) const;

    PatternBuffer& m_buffer;
    const unsigned char* m_t;
    int32_t m_nSize;
    int32_t m_nLow;
    int32_t m_nStop;
    CGrowingStack<CFailurePoint, LOCAL_FAILURES> m_failures{REGEX_FAILURE_LIMIT};
    CGrowingStack<CUndo, LOCAL_FAILURES> m_undo{2 * REGEX_REGISTERS * REGEX_FAILURE_LIMIT};
    bool m_bCanMemo = false;
    std::unique_ptr<uint64_t, CFreeDeleter> m_pMemo; // set while memoising
    uint64_t m_nAllowance = 0; // steps the plain attempts may still run before the memo takes over
};

CMatcher::CMatcher(PatternBuffer& buffer, const char* text, int32_t size, int32_t low, int32_t stop)
    : m_buffer(buffer), m_t(reinterpret_cast<const unsigned char*>(text)), m_nSize(size), m_nLow(low),
      m_nStop(std::max(std::min(stop, size), low)) {
    const uint64_t nPositions = uint64_t(m_nStop - m_nLow) + 1;
    m_bCanMemo = buffer.m_nMemo != REGEX_MEMO_OFF && buffer.m_nMemoSlots > 0 &&
                 nPositions * uint64_t(buffer.m_nMemoSlots) <= uint64_t{REGEX_MEMO_LIMIT} * 8;
    m_nAllowance = m_bCanMemo ? MEMO_STEPS_PER_POSITION * nPositions + MEMO_STEPS_BASE : UINT64_MAX;
    if (m_bCanMemo && buffer.m_nMemo == REGEX_MEMO_ALWAYS) StartMemo();
}

bool CMatcher::StartMemo() {
    const uint64_t nBits = (uint64_t(m_nStop - m_nLow) + 1) * uint64_t(m_buffer.m_nMemoSlots);
    // Zeroed pages come from the system as they are touched: a large memo costs only what a search uses.
    m_pMemo.reset(static_cast<uint64_t*>(std::calloc(nBits / 64 + 1, sizeof(uint64_t))));
    if (!m_pMemo) return false;
    m_failures.SetLimit(REGEX_MEMO_FAILURE_LIMIT);
    m_undo.SetLimit(2 * REGEX_MEMO_FAILURE_LIMIT);
    return true;
}

// Did the pass of the loop with this exit begin at d? The failure points pushed at d are the newest; the
// loop's own (or the dummy that began its first pass) is the newest one naming its exit.
bool CMatcher::PassBeganAt(int32_t exit, int32_t d) const {
    for (int32_t i = m_failures.Count() - 1; i >= 0 && m_failures[i].m_nText == d; --i)
        if (m_failures[i].m_nProgram == exit || m_failures[i].m_nProgram == -1 - exit) return true;
    return false;
}

// Tests and sets the memo bit of the push at p, at d, keyed by how many loops around it began their pass
// at d: those are the innermost ones, and their own failure points the newest at d, in the same order.
bool CMatcher::Visited(int32_t p, int32_t d) {
    int32_t slot = m_buffer.m_anMemoSlot[p];
    const int32_t* exits = m_buffer.m_anLoopExits.data() + slot;
    if (exits[0] >= 0) {
        int32_t m = 0;
        for (int32_t i = m_failures.Count() - 1; i >= 0 && m_failures[i].m_nText == d && exits[m] >= 0; --i)
            if (m_failures[i].m_nProgram == exits[m] || m_failures[i].m_nProgram == -1 - exits[m]) ++m;
        slot += m;
    }
    const uint64_t bit = uint64_t(d - m_nLow) * uint64_t(m_buffer.m_nMemoSlots) + uint64_t(slot);
    uint64_t& word = m_pMemo.get()[bit / 64];
    const uint64_t mask = uint64_t{1} << (bit % 64);
    if (word & mask) return true;
    word |= mask;
    return false;
}

template <bool bMemo> int32_t CMatcher::Run(int32_t position, MatchRegisters* registers) {
    const unsigned char* t = m_t;
    const int32_t size = m_nSize;
    const int32_t stop = m_nStop;
    unsigned char* code = m_buffer.m_pProgram.get();
    const int32_t nUsed = m_buffer.m_nUsed;
    const unsigned char* tr = m_buffer.m_pTranslate;
    const bool bUtf8 = m_buffer.m_bUtf8;
    // Group starts, then group ends.
    int32_t group[2 * REGEX_REGISTERS];
    std::fill(group, group + 2 * REGEX_REGISTERS, -1);
    m_failures.Clear();
    m_undo.Clear();
    uint32_t nSteps = 0;
    const uint32_t nBudget = static_cast<uint32_t>(std::min<uint64_t>(m_buffer.m_nStepBudget, m_nAllowance));
    int32_t p = 0;
    int32_t d = position;
    // Plain runs out of points go to the memo where they may; a memoised one has nowhere to go.
    const int32_t nOver = bMemo ? REGEX_GAVE_UP : RUN_OVER;

    for (;;) {
        if (p == nUsed) {
            if (registers) {
                registers->start[0] = position;
                registers->end[0] = d;
                for (int i = 1; i < REGEX_REGISTERS; ++i) {
                    registers->start[i] = group[i];
                    registers->end[i] = group[REGEX_REGISTERS + i];
                }
            }
            if (!bMemo) m_nAllowance -= nSteps;
            return d - position;
        }
        if constexpr (!bMemo) {
            if (++nSteps > nBudget) return RUN_OVER;
        }

        bool bOk = true;
        switch (code[p]) {
        case OP_LITERAL: {
            const int32_t n = code[p + 1];
            const unsigned char* run = code + p + 2;
            if (stop - d < n) {
                bOk = false;
            } else if (!tr) {
                bOk = std::memcmp(t + d, run, n) == 0;
            } else {
                for (int32_t i = 0; i < n && bOk; ++i)
                    bOk = tr[t[d + i]] == run[i];
            }
            if (bOk) {
                d += n;
                p += 2 + n;
                // An ill-formed byte of the pattern is a character of its own, never part of one.
                bOk = !bUtf8 || !InsideChar(t, d, size);
            }
            break;
        }
        case OP_LINE_START:
            bOk = d == 0 || t[d - 1] == '\n';
            p += 1;
            break;
        case OP_LINE_END:
            bOk = d == size || t[d] == '\r';
            p += 1;
            break;
        case OP_LOOP_BACK:
            code[p] = ResolveLoopBack(code, nUsed, p);
            [[fallthrough]];
        case OP_JUMP:
        case OP_POP_AND_JUMP: {
            // Only loop ends jump. A pass through the body that consumed nothing would repeat itself
            // without end: it ends the loop instead, its groups kept, and the loop's failure point, which
            // would only lead here again, goes when it is the newest.
            const int32_t exit = p + 3;
            if (!m_failures.Empty() && m_failures.Top().m_nText == d) {
                if (m_failures.Top().m_nProgram == exit) {
                    m_failures.Pop();
                    p = exit;
                    break;
                }
                if (PassBeganAt(exit, d)) {
                    p = exit;
                    break;
                }
            }
            if (code[p] == OP_POP_AND_JUMP && !m_failures.Empty()) m_failures.Pop();
            p = exit + ReadOffset(code + p + 1);
            break;
        }
        case OP_PUSH_FAILURE:
            if constexpr (bMemo) {
                if (Visited(p, d)) {
                    bOk = false;
                    break;
                }
            }
            if (!m_failures.Push({p + 3 + ReadOffset(code + p + 1), d, m_undo.Count()})) return nOver;
            p += 3;
            break;
        case OP_PUSH_DUMMY: {
            // The dummy names the loop's exit, read from the push before the body it jumps to.
            const int32_t body = p + 3 + ReadOffset(code + p + 1);
            const int32_t exit = body + ReadOffset(code + body - 2);
            if (!m_failures.Push({-1 - exit, d, m_undo.Count()})) return nOver;
            p = body;
            break;
        }
        case OP_ANY:
            bOk = d < stop && t[d] != '\r' && t[d] != '\n';
            ++d;
            p += 1;
            break;
        case OP_SET:
        case OP_NOT_SET:
            if (d >= stop) {
                bOk = false;
            } else {
                const unsigned x = tr ? tr[t[d]] : t[d];
                bOk = InSet(code + p, x) == (code[p] == OP_SET);
                ++d;
                p += 2 + code[p + 1];
            }
            break;
        case OP_ANY_CHAR:
            if (d >= stop || t[d] == '\r' || t[d] == '\n') {
                bOk = false;
            } else {
                // A character that the stop cuts is not taken in part.
                d += std::max(Utf8Length(t, d, size), 1);
                bOk = d <= stop;
                p += 1;
            }
            break;
        case OP_CHAR_SET:
        case OP_NOT_CHAR_SET:
            if (d >= stop) {
                bOk = false;
            } else {
                int n = 1;
                char32_t c = DecodeChar(t, d, size, n);
                if (tr && c < 0x80) c = tr[c];
                d += n;
                bOk = d <= stop && InCharSet(code + p, c) == (code[p] == OP_CHAR_SET);
                p += 3 + CharSetLength(code + p);
            }
            break;
        case OP_GROUP_START:
        case OP_GROUP_END: {
            const int r = code[p + 1] + (code[p] == OP_GROUP_END ? REGEX_REGISTERS : 0);
            if (!m_failures.Empty() && !m_undo.Push({r, group[r]})) return nOver;
            group[r] = d;
            p += 2;
            break;
        }
        case OP_BACK_REF: {
            const int nGroup = code[p + 1];
            const int32_t s = group[nGroup];
            const int32_t e = group[REGEX_REGISTERS + nGroup];
            if (s >= 0 && e > s) {
                const int32_t n = e - s;
                if (stop - d < n) {
                    bOk = false;
                } else if (!tr) {
                    bOk = std::memcmp(t + s, t + d, n) == 0;
                } else {
                    for (int32_t i = 0; i < n && bOk; ++i)
                        bOk = tr[t[s + i]] == tr[t[d + i]];
                }
                d += n;
                // The group's last character may be ill-formed only for the bytes that followed it.
                bOk = bOk && (!bUtf8 || !InsideChar(t, d, size));
            }
            p += 2;
            break;
        }
        case OP_WORD_START:
            bOk = d < size && WORD_TABLE[t[d]] && (d == 0 || !WORD_TABLE[t[d - 1]]);
            p += 1;
            break;
        case OP_WORD_END:
            bOk = d > 0 && WORD_TABLE[t[d - 1]] && (d == size || !WORD_TABLE[t[d]]);
            p += 1;
            break;
        default:
            bOk = false;
            break;
        }
        if (bOk) continue;

        for (;;) {
            if (m_failures.Empty()) {
                if (!bMemo) m_nAllowance -= nSteps;
                return REGEX_NO_MATCH;
            }
            const CFailurePoint f = m_failures.Pop();
            if (f.m_nProgram >= 0) {
                while (m_undo.Count() > f.m_nUndo) {
                    const CUndo u = m_undo.Pop();
                    group[u.m_nRegister] = u.m_nValue;
                }
                p = f.m_nProgram;
                d = f.m_nText;
                break;
            }
        }
    }
}

} // namespace

PatternBuffer::PatternBuffer(int32_t nPreallocate) {
    if (nPreallocate > 0) {
        m_pProgram.reset(new (std::nothrow) unsigned char[nPreallocate]);
        m_nAllocated = m_pProgram ? nPreallocate : 0;
    }
}

int CompilePattern(const char* pattern, int32_t length, PatternBuffer& buffer) {
    buffer.m_pTranslate = buffer.m_bFoldCase ? FOLD_TABLE.data() : nullptr;
    buffer.m_bUsesLineStart = false;
    buffer.m_bUsesLineEnd = false;
    buffer.m_bMapValid = false;
    buffer.m_nUsed = 0;
    CPatternCompiler compiler(reinterpret_cast<const unsigned char*>(pattern), std::max(length, 0), buffer);
    const int nCode = compiler.Compile();
    buffer.m_nMemoSlots = 0;
    if (nCode == REGEX_OK) {
        try {
            BuildMemoPlan(buffer);
        } catch (const std::bad_alloc&) {
            buffer.m_nMemoSlots = 0; // searches backtrack plainly, as they did before the memo
        }
    }
    return nCode;
}

namespace {

// The bytes a character of the set may begin with: its ASCII members, the lead bytes of its ranges and the
// ill-formed bytes among them.
template <typename Mark> void MarkCharSet(const unsigned char* instr, Mark mark) {
    for (unsigned x = 0; x < 0x80; ++x)
        if (InCharSet(instr, x)) mark(x);
    const unsigned char* end = instr + 3 + CharSetLength(instr);
    for (const unsigned char* range = instr + 3 + CHAR_MAP; range < end; range += CHAR_RANGE) {
        const char32_t lo = ReadChar(range), hi = ReadChar(range + 3);
        if (lo <= 0x10FFFF)
            for (unsigned x = LeadByte(lo); x <= LeadByte(std::min<char32_t>(hi, 0x10FFFF)); ++x)
                mark(x);
        for (char32_t c = std::max<char32_t>(lo, ILL_FORMED + 0x80);
             c <= std::min<char32_t>(hi, ILL_FORMED + 0xFF); ++c)
            mark(c - ILL_FORMED);
    }
}

} // namespace

void BuildFirstCharMap(PatternBuffer& buffer) {
    unsigned char* map = buffer.m_abFirstChar;
    std::memset(map, 0, sizeof buffer.m_abFirstChar);
    buffer.m_nCanMatchEmpty = 0;
    const unsigned char* code = buffer.m_pProgram.get();
    const int32_t nUsed = buffer.m_nUsed;
    const unsigned char* tr = buffer.m_pTranslate;
    auto mark = [&](unsigned x) { map[tr ? tr[x] : x] = 1; };

    // A branch that reaches an instruction walked before can add nothing new; stopping there keeps runs
    // of optional empty groups from being walked once per path.
    std::vector<bool> visited(nUsed + 1, false);
    std::vector<int32_t> pending;
    int32_t p = 0;
    for (;;) {
        for (bool bBranch = true; bBranch;) {
            if (p == nUsed) {
                buffer.m_nCanMatchEmpty = 1;
                break;
            }
            if (visited[p]) break;
            visited[p] = true;
            switch (code[p]) {
            case OP_LITERAL:
                mark(code[p + 2]);
                bBranch = false;
                break;
            case OP_LINE_START:
            case OP_WORD_START:
            case OP_WORD_END:
                p += 1;
                break;
            case OP_GROUP_START:
            case OP_GROUP_END:
                p += 2;
                break;
            case OP_LINE_END:
                mark('\r');
                if (buffer.m_nCanMatchEmpty != 1) buffer.m_nCanMatchEmpty = 2;
                bBranch = false;
                break;
            case OP_ANY:
                for (unsigned x = 0; x < 256; ++x)
                    if (x != '\r' && x != '\n') mark(x);
                bBranch = false;
                break;
            case OP_SET:
                for (unsigned x = 0; x < 8u * code[p + 1]; ++x)
                    if (InSet(code + p, x)) mark(x);
                bBranch = false;
                break;
            case OP_NOT_SET:
                for (unsigned x = 0; x < 256; ++x)
                    if (!InSet(code + p, x)) mark(x);
                bBranch = false;
                break;
            case OP_ANY_CHAR:
                for (unsigned x = 0; x < 256; ++x)
                    if (x != '\r' && x != '\n') mark(x);
                bBranch = false;
                break;
            case OP_CHAR_SET:
                MarkCharSet(code + p, mark);
                bBranch = false;
                break;
            case OP_NOT_CHAR_SET:
                // Any character past ASCII may lie outside the ranges.
                for (unsigned x = 0; x < 256; ++x)
                    if (x >= 0x80 || !InCharSet(code + p, x)) mark(x);
                bBranch = false;
                break;
            case OP_BACK_REF:
                buffer.m_nCanMatchEmpty = 1;
                bBranch = false;
                break;
            case OP_JUMP:
            case OP_POP_AND_JUMP:
            case OP_LOOP_BACK:
            case OP_PUSH_DUMMY: {
                buffer.m_nCanMatchEmpty = 1;
                const int offset = ReadOffset(code + p + 1);
                p += 3 + offset;
                if (offset < 0 && code[p] == OP_PUSH_FAILURE) {
                    // Back at a loop head whose body was walked already: go on behind the loop.
                    p += 3 + ReadOffset(code + p + 1);
                    if (!pending.empty() && pending.back() == p) pending.pop_back();
                }
                break;
            }
            case OP_PUSH_FAILURE:
                pending.push_back(p + 3 + ReadOffset(code + p + 1));
                p += 3;
                break;
            default:
                bBranch = false;
                break;
            }
        }
        if (pending.empty()) break;
        p = pending.back();
        pending.pop_back();
    }

    BuildSearchHints(buffer);
    buffer.m_bMapValid = true;
}

int32_t MatchPattern(PatternBuffer& buffer, const char* text, int32_t size, int32_t position, int32_t stop,
                     MatchRegisters* registers) {
    if (size < 0 || position < 0 || position > size) return REGEX_NO_MATCH;
    CMatcher matcher(buffer, text, size, position, stop);
    return matcher.Match(position, registers);
}

namespace {

inline bool Marked(const PatternBuffer& buffer, const unsigned char* t, int32_t pos) {
    const unsigned char c = t[pos];
    return buffer.m_abFirstChar[buffer.m_pTranslate ? buffer.m_pTranslate[c] : c] != 0;
}

// The matcher of a search, made at its first attempt: most searches of a line end before any.
class CAttempts {
public:
    CAttempts(PatternBuffer& buffer, const char* text, int32_t size, int32_t low)
        : m_buffer(buffer), m_pText(text), m_nSize(size), m_nLow(low) {}

    // The attempt's start position when it matched, else its failure code.
    int32_t At(int32_t pos, MatchRegisters* registers) {
        if (m_buffer.m_bUtf8 && InsideChar(reinterpret_cast<const unsigned char*>(m_pText), pos, m_nSize))
            return REGEX_NO_MATCH;
        if (!m_matcher) m_matcher.emplace(m_buffer, m_pText, m_nSize, m_nLow, m_nSize);
        const int32_t r = m_matcher->Match(pos, registers);
        return r >= 0 ? pos : r;
    }

private:
    PatternBuffer& m_buffer;
    const char* m_pText;
    int32_t m_nSize;
    int32_t m_nLow;
    std::optional<CMatcher> m_matcher;
};

// Candidates start down to start - |range| + 1, and position 0 as well when the walk reaches it exactly as
// the range runs out.
int32_t SearchBackward(PatternBuffer& buffer, const char* text, int32_t size, int32_t start, int32_t range,
                       MatchRegisters* registers) {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const bool bUseMap = buffer.m_nCanMatchEmpty != 1;
    int64_t low = int64_t{start} + range + 1;
    if (low == 1) low = 0;
    low = std::max<int64_t>(low, 0);
    if (low > std::min(start, size)) return REGEX_NO_MATCH;
    CAttempts attempts(buffer, text, size, static_cast<int32_t>(low));
    for (int64_t pos = std::min(start, size); pos >= low; --pos) {
        if (bUseMap && pos < size && !Marked(buffer, t, static_cast<int32_t>(pos))) continue;
        const int32_t r = attempts.At(static_cast<int32_t>(pos), registers);
        if (r != REGEX_NO_MATCH) return r;
    }
    return REGEX_NO_MATCH;
}

// Candidates pos to end - 1; when the map lets the walk skip past the last of them, one more attempt is
// made at end.
int32_t SearchForwardByMap(PatternBuffer& buffer, const char* text, int32_t size, int32_t pos, int64_t end,
                           MatchRegisters* registers) {
    CAttempts attempts(buffer, text, size, pos);
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* map = buffer.m_abFirstChar;
    const unsigned char* tr = buffer.m_pTranslate;
    const bool bUseMap = buffer.m_nCanMatchEmpty != 1;
    const int32_t lim = static_cast<int32_t>(std::min<int64_t>(end, size));
    for (;;) {
        if (bUseMap && pos < size) {
            if (tr) {
                while (pos < lim && !map[tr[t[pos]]])
                    ++pos;
            } else {
                while (pos < lim && !map[t[pos]])
                    ++pos;
            }
            if (pos == end) {
                if (pos == size && buffer.m_nCanMatchEmpty == 0) return REGEX_NO_MATCH;
                return attempts.At(pos, registers);
            }
        }
        const int32_t r = attempts.At(pos, registers);
        if (r != REGEX_NO_MATCH) return r;
        ++pos;
        if (pos >= end || pos > size) return REGEX_NO_MATCH;
    }
}

// The attempts of SearchForwardByScan from the first place q where the run occurs, or with q < 0 the
// extra attempt alone.
int32_t ScanAttempts(PatternBuffer& buffer, const char* text, int32_t size, int32_t pos, int64_t end,
                     int32_t q, MatchRegisters* registers) {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* run = buffer.m_pProgram.get() + buffer.m_nPrefixAt + 2;
    const int32_t lim = static_cast<int32_t>(std::min<int64_t>(end, size));
    CAttempts attempts(buffer, text, size, pos);
    for (;;) {
        if (q < 0) {
            if (end >= size || Marked(buffer, t, static_cast<int32_t>(end - 1))) return REGEX_NO_MATCH;
            return attempts.At(static_cast<int32_t>(end), registers);
        }
        const int32_t r = attempts.At(q, registers);
        if (r != REGEX_NO_MATCH) return r;
        pos = q + 1;
        if (pos >= end) return REGEX_NO_MATCH;
        q = FindRun(t, size, pos, lim, run, run[-1], buffer.m_nPrefixProbe, buffer.m_pTranslate);
    }
}

// The same candidates for a pattern that begins with a literal run: only the places where the run occurs
// need an attempt, the others would fail at once. The final extra attempt follows the map walk exactly.
// Most lines searched hold no run and need no extra attempt: they are done here.
inline int32_t SearchForwardByScan(PatternBuffer& buffer, const char* text, int32_t size, int32_t pos,
                                   int64_t end, MatchRegisters* registers) {
    const unsigned char* t = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* run = buffer.m_pProgram.get() + buffer.m_nPrefixAt + 2;
    const int32_t lim = static_cast<int32_t>(std::min<int64_t>(end, size));
    const int32_t q = FindRun(t, size, pos, lim, run, run[-1], buffer.m_nPrefixProbe, buffer.m_pTranslate);
    if (q < 0 && (end >= size || Marked(buffer, t, static_cast<int32_t>(end - 1)))) return REGEX_NO_MATCH;
    return ScanAttempts(buffer, text, size, pos, end, q, registers);
}

} // namespace

int32_t PatternLiteralLimit(PatternBuffer& buffer) {
    if (!buffer.m_bMapValid) BuildFirstCharMap(buffer);
    if (!buffer.m_bFastScan) return -1;
    // Without the leading run the scan finds nothing and, searching the whole text, makes no last attempt.
    if (buffer.m_nPrefixAt >= 0) return INT32_MAX;
    return buffer.m_nRequiredAt >= 0 ? buffer.m_nRequiredLimit : -1;
}

int32_t FindPatternLiteral(const PatternBuffer& buffer, const char* text, int32_t size, int32_t from,
                           int32_t to) {
    const bool bPrefix = buffer.m_nPrefixAt >= 0;
    const unsigned char* run =
        buffer.m_pProgram.get() + (bPrefix ? buffer.m_nPrefixAt : buffer.m_nRequiredAt) + 2;
    return FindRun(reinterpret_cast<const unsigned char*>(text), size, std::max(from, 0), to, run, run[-1],
                   bPrefix ? buffer.m_nPrefixProbe : buffer.m_nRequiredProbe, buffer.m_pTranslate);
}

int32_t SearchPattern(PatternBuffer& buffer, const char* text, int32_t size, int32_t start, int32_t range,
                      MatchRegisters* registers) {
    if (!buffer.m_bMapValid) BuildFirstCharMap(buffer);
    if (range == 0 || size < 0) return REGEX_NO_MATCH;
    if (range < 0) return SearchBackward(buffer, text, size, start, range, registers);
    const int64_t end = int64_t{start} + range;
    const int32_t pos = std::max(start, 0);
    if (pos >= end || pos > size) return REGEX_NO_MATCH;
    if (buffer.m_bFastScan) {
        if (buffer.m_nPrefixAt >= 0) return SearchForwardByScan(buffer, text, size, pos, end, registers);
        if (buffer.m_nRequiredAt >= 0 && size <= buffer.m_nRequiredLimit) {
            // Every match holds the run; where the text lacks it, every attempt would fail.
            const unsigned char* run = buffer.m_pProgram.get() + buffer.m_nRequiredAt + 2;
            if (FindRun(reinterpret_cast<const unsigned char*>(text), size, pos, size, run, run[-1],
                        buffer.m_nRequiredProbe, buffer.m_pTranslate) < 0)
                return REGEX_NO_MATCH;
        }
    }
    return SearchForwardByMap(buffer, text, size, pos, end, registers);
}
