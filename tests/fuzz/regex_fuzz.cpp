// libFuzzer target for the regular expression engine: random patterns searched over random texts.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. search/regex.cpp
//        tests/fuzz/regex_fuzz.cpp -o /tmp/regex_fuzz
// Input: a flag byte, a pattern length byte, the pattern, then the text.
#include "search/regex.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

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
    const size_t nPattern = data[1] < size - 2 ? data[1] : size - 2;
    const char* pattern = reinterpret_cast<const char*>(data + 2);
    const int32_t nText = static_cast<int32_t>(size - 2 - nPattern);

    // Exactly sized, so any read past the text trips the address sanitizer.
    std::unique_ptr<char[]> text(new char[nText]);
    if (nText > 0) std::memcpy(text.get(), data + 2 + nPattern, nText);

    PatternBuffer fast(flags & 0x40 ? 40 : 0);
    PatternBuffer plain;
    fast.m_bFoldCase = plain.m_bFoldCase = flags & 1;
    plain.m_bFastScan = false;
    // Instrumented code runs many times slower; a smaller budget exercises the same give-up path quickly.
    fast.m_nStepBudget = plain.m_nStepBudget = 1'000'000;
    const int nCode = CompilePattern(pattern, static_cast<int32_t>(nPattern), fast);
    if (CompilePattern(pattern, static_cast<int32_t>(nPattern), plain) != nCode || nCode < 0 || nCode > 5)
        std::abort();
    if (nCode != REGEX_OK) return 0;
    if (fast.m_nUsed > REGEX_PROGRAM_LIMIT || fast.m_nUsed > fast.m_nAllocated) std::abort();

    // Forward over the whole text, as the multi-file search does, then a partial range either way.
    const int32_t start = nText > 0 ? (flags >> 1) % (nText + 1) : 0;
    const struct {
        int32_t start, range;
    } searches[] = {
        {0, nText}, {start, (flags & 0x80) ? -start : nText - start}, {start, (flags & 0x80) ? 1 : -1}};
    for (const auto& s : searches) {
        MatchRegisters a{}, b{};
        const int32_t ra = SearchPattern(fast, text.get(), nText, s.start, s.range, &a);
        const int32_t rb = SearchPattern(plain, text.get(), nText, s.start, s.range, &b);
        if (ra != rb || ra < REGEX_GAVE_UP || ra > nText) std::abort();
        if (ra >= 0 &&
            (std::memcmp(&a, &b, sizeof a) != 0 || !RegistersSound(a, ra, a.end[0] - a.start[0], nText)))
            std::abort();
    }

    // Anchored, consuming only below a stop short of the end.
    MatchRegisters regs{};
    const int32_t stop = nText - nText / 4;
    const int32_t length = MatchPattern(fast, text.get(), nText, start, stop, &regs);
    if (length < REGEX_GAVE_UP || (length > 0 && start + length > stop) ||
        (length >= 0 && !RegistersSound(regs, start, length, nText)))
        std::abort();
    return 0;
}
