// libFuzzer target for the block line search: it must answer what SearchPattern answers line by line.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        text/regex.cpp search/linesearch.cpp tests/fuzz/linesearch_fuzz.cpp -o /tmp/linesearch_fuzz
// Input: a flag byte, a pattern length byte, a piece limit byte, the pattern, then the text.
#include "search/linesearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The file read the way the multi-file search reads it, as plainly as possible: in text mode (CR LF
// becomes LF), pieces of up to nPieceLimit characters counting the LF, each piece without its LF searched
// alone unless empty.
std::vector<CLineMatch> LineByLine(PatternBuffer& buffer, std::string_view text, int32_t nPieceLimit,
                                   bool bNumber, int32_t& nLines) {
    std::string read;
    std::vector<int32_t> origin; // where each character read lies in text
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        read += text[i];
        origin.push_back(static_cast<int32_t>(i));
    }
    std::vector<CLineMatch> matches;
    nLines = 0;
    for (std::size_t pos = 0; pos < read.size(); ++nLines) {
        std::size_t n = 0;
        bool bLineEnd = false;
        while (pos + n < read.size() && (nPieceLimit == 0 || n < static_cast<std::size_t>(nPieceLimit)))
            if (read[pos + n++] == '\n') {
                bLineEnd = true;
                break;
            }
        const int32_t length = static_cast<int32_t>(n - bLineEnd);
        if (length > 0) {
            // Exactly sized, as the line a text-mode read gives.
            std::unique_ptr<char[]> line(new char[length]);
            std::memcpy(line.get(), read.data() + pos, length);
            const int32_t r = SearchPattern(buffer, line.get(), length, 0, length, nullptr);
            if (r != REGEX_NO_MATCH) matches.push_back({origin[pos], length, bNumber ? nLines : -1, r});
        }
        pos += n;
    }
    if (!bNumber) nLines = -1;
    return matches;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const size_t nPattern = data[1] < size - 3 ? data[1] : size - 3;
    // Small limits cut many lines into pieces; 0 is no limit, and now and then the search's own limit.
    const int32_t nPieceLimit = data[2] == 255 ? LINE_PIECE_LIMIT : data[2] % 24;
    const char* pattern = reinterpret_cast<const char*>(data + 3);
    const int32_t nText = static_cast<int32_t>(size - 3 - nPattern);

    // Exactly sized, so any read past the block trips the address sanitizer.
    std::unique_ptr<char[]> text(new char[nText]);
    if (nText > 0) std::memcpy(text.get(), data + 3 + nPattern, nText);

    PatternBuffer block(40), lines(40);
    block.m_bFoldCase = lines.m_bFoldCase = flags & 1;
    // Instrumented code runs many times slower; a small budget exercises the give-up answers too.
    block.m_nStepBudget = lines.m_nStepBudget = flags & 2 ? 2'000 : 200'000;
    if (CompilePattern(pattern, static_cast<int32_t>(nPattern), block) != REGEX_OK) return 0;
    if (CompilePattern(pattern, static_cast<int32_t>(nPattern), lines) != REGEX_OK) std::abort();

    const bool bNumber = flags & 4;
    std::vector<CLineMatch> found{{1, 2, 3, 4}}; // left over from an earlier block
    const int32_t nLines = SearchLines(block, text.get(), nText, nPieceLimit, bNumber, found);
    int32_t nExpectedLines = 0;
    const std::vector<CLineMatch> expected =
        LineByLine(lines, std::string_view(text.get(), nText), nPieceLimit, bNumber, nExpectedLines);
    if (nLines != nExpectedLines || found != expected) std::abort();
    return 0;
}
