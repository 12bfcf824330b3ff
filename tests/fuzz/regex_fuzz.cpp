// libFuzzer target for the regular expression engine: random patterns searched over random texts, with and
// without the literal scans and the memo of failed branch points, which must all agree; in UTF-8 mode too,
// where matches must begin on a character and, in ASCII, answer as in byte mode.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. text/regex.cpp
//        tests/fuzz/regex_fuzz.cpp -o /tmp/regex_fuzz
// Run:   nice -n 19 /tmp/regex_fuzz -dict=tests/fuzz/regex.dict -max_total_time=180 <corpus directory>
// Input: a flag byte, a byte with the pattern length (low 7 bits) and UTF-8 mode (top bit), the pattern, then
// the text.
#include "text/regex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bytes of the well-formed UTF-8 sequence at p, 0 where none starts; written apart from the engine's.
size_t SequenceAt(const unsigned char* p, size_t n) {
    static const struct {
        unsigned char lead0, lead1, second0, second1;
        size_t length;
    } forms[] = {{0x00, 0x7F, 0, 0, 1},       {0xC2, 0xDF, 0x80, 0xBF, 2}, {0xE0, 0xE0, 0xA0, 0xBF, 3},
                 {0xE1, 0xEC, 0x80, 0xBF, 3}, {0xED, 0xED, 0x80, 0x9F, 3}, {0xEE, 0xEF, 0x80, 0xBF, 3},
                 {0xF0, 0xF0, 0x90, 0xBF, 4}, {0xF1, 0xF3, 0x80, 0xBF, 4}, {0xF4, 0xF4, 0x80, 0x8F, 4}};
    for (const auto& f : forms) {
        if (p[0] < f.lead0 || p[0] > f.lead1) continue;
        if (f.length == 1) return 1;
        if (n < f.length || p[1] < f.second0 || p[1] > f.second1) return 0;
        for (size_t i = 2; i < f.length; ++i)
            if ((p[i] & 0xC0) != 0x80) return 0;
        return f.length;
    }
    return 0;
}

// Where each character of a UTF-8 text begins (an ill-formed byte is one), and the end.
std::vector<bool> CharStarts(const unsigned char* p, size_t n) {
    std::vector<bool> starts(n + 1, false);
    for (size_t i = 0; i < n;) {
        starts[i] = true;
        const size_t k = SequenceAt(p + i, n - i);
        i += k ? k : 1;
    }
    starts[n] = true;
    return starts;
}

bool RegistersSound(const MatchRegisters& regs, int32_t at, int32_t length, int32_t size) {
    if (regs.start[0] != at || regs.end[0] != at + length || regs.end[0] > size) return false;
    for (int i = 1; i < REGEX_REGISTERS; ++i) {
        const bool bUnset = regs.start[i] == -1 && regs.end[i] == -1;
        if (!bUnset && (regs.start[i] < 0 || regs.end[i] < regs.start[i] || regs.end[i] > size)) return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    const bool bUtf8 = data[1] & 0x80;
    const size_t nPattern = (data[1] & 0x7F) < size - 2 ? (data[1] & 0x7F) : size - 2;
    const char* pattern = reinterpret_cast<const char*>(data + 2);
    const int32_t nText = static_cast<int32_t>(size - 2 - nPattern);

    // Exactly sized, so any read past the text trips the address sanitizer.
    std::unique_ptr<char[]> text(new char[nText]);
    if (nText > 0) std::memcpy(text.get(), data + 2 + nPattern, nText);

    // fast: as the program searches. plain: without the literal scans. off: without the memo. memo: with
    // the memo from the first attempt.
    PatternBuffer fast(flags & 0x40 ? 40 : 0);
    PatternBuffer plain, off, memo;
    PatternBuffer* const buffers[] = {&fast, &plain, &off, &memo};
    for (PatternBuffer* buffer : buffers) {
        buffer->m_bFoldCase = flags & 1;
        buffer->m_bUtf8 = bUtf8;
        // Instrumented code runs many times slower; a smaller budget exercises the same give-up path quickly.
        buffer->m_nStepBudget = 1'000'000;
    }
    plain.m_bFastScan = false;
    off.m_nMemo = REGEX_MEMO_OFF;
    off.m_nStepBudget = 200'000; // the runs it gives up are not compared: let them end soon
    memo.m_nMemo = REGEX_MEMO_ALWAYS;
    const int nCode = CompilePattern(pattern, static_cast<int32_t>(nPattern), fast);
    if (nCode < 0 || nCode > 5) std::abort();
    for (PatternBuffer* buffer : buffers)
        if (CompilePattern(pattern, static_cast<int32_t>(nPattern), *buffer) != nCode) std::abort();
    if (nCode != REGEX_OK) return 0;
    if (fast.m_nUsed > REGEX_PROGRAM_LIMIT || fast.m_nUsed > fast.m_nAllocated) std::abort();
    // Only a back-reference may make a search give up on a text this short.
    const bool bMemoised = fast.m_nMemoSlots > 0;

    // In UTF-8, matches and their groups begin and end on characters. In ASCII the modes are one.
    const std::vector<bool> starts = CharStarts(data + 2 + nPattern, static_cast<size_t>(nText));
    auto onCharacters = [&](const MatchRegisters& regs) {
        for (int i = 0; i < REGEX_REGISTERS; ++i)
            if (regs.start[i] >= 0 && (!starts[regs.start[i]] || !starts[regs.end[i]])) return false;
        return true;
    };
    const bool bAscii = std::all_of(data + 2, data + size, [](uint8_t b) { return b < 0x80; });
    PatternBuffer bytes;
    bytes.m_bFoldCase = flags & 1;
    bytes.m_nStepBudget = fast.m_nStepBudget;
    if (bUtf8 && bAscii && CompilePattern(pattern, static_cast<int32_t>(nPattern), bytes) != REGEX_OK)
        std::abort();

    // Forward over the whole text, as the multi-file search does, then a partial range either way.
    const int32_t start = nText > 0 ? (flags >> 1) % (nText + 1) : 0;
    const struct {
        int32_t start, range;
    } searches[] = {
        {0, nText}, {start, (flags & 0x80) ? -start : nText - start}, {start, (flags & 0x80) ? 1 : -1}};
    for (const auto& s : searches) {
        MatchRegisters a{}, b{}, c{}, m{};
        const int32_t ra = SearchPattern(fast, text.get(), nText, s.start, s.range, &a);
        const int32_t rb = SearchPattern(plain, text.get(), nText, s.start, s.range, &b);
        const int32_t rc = SearchPattern(off, text.get(), nText, s.start, s.range, &c);
        const int32_t rm = SearchPattern(memo, text.get(), nText, s.start, s.range, &m);
        if (ra != rb || ra != rm || ra < REGEX_GAVE_UP || ra > nText) std::abort();
        if (bMemoised && ra == REGEX_GAVE_UP) std::abort();
        // The plain backtracker, where it does not give up, finds exactly what the memo finds.
        if (rc != REGEX_GAVE_UP && rc != ra) std::abort();
        if (ra >= 0 && (std::memcmp(&a, &b, sizeof a) != 0 || std::memcmp(&a, &m, sizeof a) != 0 ||
                        (rc >= 0 && std::memcmp(&a, &c, sizeof a) != 0) ||
                        !RegistersSound(a, ra, a.end[0] - a.start[0], nText)))
            std::abort();
        if (bUtf8 && ra >= 0 && !onCharacters(a)) std::abort();
        if (bUtf8 && bAscii) {
            MatchRegisters y{};
            if (SearchPattern(bytes, text.get(), nText, s.start, s.range, &y) != ra ||
                (ra >= 0 && std::memcmp(&a, &y, sizeof a) != 0))
                std::abort();
        }
    }

    // Anchored, consuming only below a stop short of the end.
    MatchRegisters regs{}, offRegs{}, memoRegs{};
    const int32_t stop = nText - nText / 4;
    const int32_t length = MatchPattern(fast, text.get(), nText, start, stop, &regs);
    const int32_t offLength = MatchPattern(off, text.get(), nText, start, stop, &offRegs);
    const int32_t memoLength = MatchPattern(memo, text.get(), nText, start, stop, &memoRegs);
    if (length < REGEX_GAVE_UP || (length > 0 && start + length > stop) ||
        (length >= 0 && !RegistersSound(regs, start, length, nText)))
        std::abort();
    if (memoLength != length || (bMemoised && length == REGEX_GAVE_UP) ||
        (offLength != REGEX_GAVE_UP && offLength != length))
        std::abort();
    if (length >= 0 && (std::memcmp(&regs, &memoRegs, sizeof regs) != 0 ||
                        (offLength >= 0 && std::memcmp(&regs, &offRegs, sizeof regs) != 0)))
        std::abort();
    return 0;
}
