// libFuzzer target for File compare: the listing, applied line by line to the first file, gives the
// second; identical files list nothing; equal last lines are never listed; the "no newline" marker
// only in the last block.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        search/compare.cpp tests/fuzz/compare_fuzz.cpp -o /tmp/compare_fuzz
// Input: a byte choosing the way (0: held whole for the fewest differences, 1: streamed through the
// default line store, else through a tiny one), then the first file, a 0xFF byte, the second file;
// each byte one character of a few, so that lines repeat.
#include "search/compare.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char NO_NEWLINE[] = "\\ No newline at end of file";

void Check(bool b) {
    if (!b) std::abort();
}

struct CLineOf {
    std::string strText;
    bool bEnd;
    bool operator==(const CLineOf&) const = default;
};

// The lines as the editor has them: LF ends a line, a CR before it is no part of it.
std::vector<CLineOf> SplitLines(const std::string& s) {
    std::vector<CLineOf> lines;
    std::size_t p = 0;
    while (p < s.size()) {
        std::size_t lf = s.find('\n', p);
        if (lf == std::string::npos) {
            lines.push_back({s.substr(p), false});
            break;
        }
        std::string text = s.substr(p, lf - p);
        if (!text.empty() && text.back() == '\r') text.pop_back();
        lines.push_back({text, true});
        p = lf + 1;
    }
    return lines;
}

class CListing : public CGrepOutput {
public:
    std::vector<std::string> m_lines;
    bool AppendLine(std::string_view line) override {
        m_lines.emplace_back(line);
        return true;
    }
};

long ReadNumber(const std::string& s, std::size_t& p) {
    Check(p < s.size() && s[p] >= '0' && s[p] <= '9');
    long n = 0;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9')
        n = n * 10 + (s[p++] - '0');
    return n;
}

// Applies a normal listing to a, checking every number and every listed line against the files.
std::vector<CLineOf> Apply(const std::vector<CLineOf>& a, const std::vector<std::string>& listing,
                           long& lLastA, long& lLastB) {
    std::vector<CLineOf> out;
    std::size_t nCopied = 0, i = 0;
    bool bMarkerSeen = false;
    while (i < listing.size()) {
        Check(!bMarkerSeen); // the marker ends the listing's last block
        const std::string& h = listing[i++];
        std::size_t p = 0;
        long a1 = ReadNumber(h, p), a2 = a1;
        if (h[p] == ',') ++p, a2 = ReadNumber(h, p);
        Check(p < h.size());
        char op = h[p++];
        Check(op == 'a' || op == 'd' || op == 'c');
        long b1 = ReadNumber(h, p), b2 = b1;
        if (p < h.size() && h[p] == ',') ++p, b2 = ReadNumber(h, p);
        Check(p == h.size() && a2 >= a1 && b2 >= b1);
        const long lFrom = op == 'a' ? a1 + 1 : a1;
        Check(lFrom >= 1 && static_cast<std::size_t>(lFrom - 1) >= nCopied &&
              static_cast<std::size_t>(lFrom - 1) <= a.size());
        while (nCopied < static_cast<std::size_t>(lFrom - 1))
            out.push_back(a[nCopied++]);
        if (op != 'a') {
            for (long l = a1; l <= a2; ++l) {
                Check(i < listing.size() && listing[i].rfind("< ", 0) == 0);
                Check(nCopied < a.size() && listing[i].substr(2) == a[nCopied].strText);
                ++i;
                const bool bMarker = i < listing.size() && listing[i] == NO_NEWLINE;
                Check(bMarker == !a[nCopied].bEnd);
                if (bMarker) ++i, bMarkerSeen = true;
                ++nCopied;
            }
            lLastA = a2;
        }
        if (op == 'c') Check(i < listing.size() && listing[i++] == "---");
        Check(static_cast<long>(out.size()) == (op == 'd' ? b1 : b1 - 1));
        if (op != 'd') {
            for (long l = b1; l <= b2; ++l) {
                Check(i < listing.size() && listing[i].rfind("> ", 0) == 0);
                CLineOf line{listing[i++].substr(2), true};
                if (i < listing.size() && listing[i] == NO_NEWLINE)
                    ++i, line.bEnd = false, bMarkerSeen = true;
                out.push_back(line);
            }
            lLastB = b2;
        }
    }
    while (nCopied < a.size())
        out.push_back(a[nCopied++]);
    return out;
}

// Lines in no longest common subsequence of the two files: what the fewest differences list.
long FewestChanged(const std::vector<CLineOf>& a, const std::vector<CLineOf>& b) {
    std::vector<std::vector<long>> lcs(a.size() + 1, std::vector<long>(b.size() + 1, 0));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            lcs[i][j] = a[i] == b[j] ? lcs[i + 1][j + 1] + 1 : std::max(lcs[i + 1][j], lcs[i][j + 1]);
    return static_cast<long>(a.size() + b.size()) - 2 * lcs[0][0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t nLimit = data[0] <= 1 ? COMPARE_STORE_LIMIT : 48 + data[0];
    const std::size_t nMemory = data[0] == 0 ? COMPARE_MEMORY_LIMIT : 0;
    std::string files[2];
    int f = 0;
    for (std::size_t i = 1; i < size; ++i) {
        const std::uint8_t b = data[i];
        if (b == 0xFF) {
            f = 1;
            continue;
        }
        files[f] += b % 7 == 0 ? '\n' : b == 0x0D ? '\r' : static_cast<char>('a' + b % 3);
    }
    CListing out;
    CMemorySource first(files[0]), second(files[1]);
    CCompareResult r = CFileCompare(out, NO_NEWLINE, {}, nLimit, nMemory).Compare("a", first, "b", second);
    Check(!r.m_bCancelled && !r.m_bLogFull);

    const std::vector<CLineOf> a = SplitLines(files[0]), b = SplitLines(files[1]);
    long lLastA = 0, lLastB = 0;
    Check(Apply(a, out.m_lines, lLastA, lLastB) == b);
    // A tiny store forces lines out before they could be matched; the default one holds these files.
    if (nLimit != COMPARE_STORE_LIMIT) return 0;
    if (nMemory != 0) Check(r.m_lDeleted + r.m_lInserted == FewestChanged(a, b));
    if (a == b) Check(out.m_lines.empty() && r.m_lBlocks == 0);
    // The last lines of both files, when equal, are no difference: a listing may not end with them.
    if (!a.empty() && !b.empty() && a.back() == b.back())
        Check(lLastA < static_cast<long>(a.size()) || lLastB < static_cast<long>(b.size()));
    return 0;
}
