// libFuzzer target for Extract Strings with the default pattern, held against the runs of printable
// bytes found plainly: every run of four or more is listed whole, in pieces of at most 128, at its
// offsets, wherever the scan buffer is refilled; nothing else is listed; the table scan and the
// matcher agree.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        search/strings.cpp text/regex.cpp core/host.cpp tests/fuzz/strings_fuzz.cpp -o /tmp/strings_fuzz
// Input: steps of three bytes, a byte and a count (16 bits): the byte repeated, so that files reach
// past the scan buffer's refills.
#include "search/strings.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool b) {
    if (!b) std::abort();
}

class CSource : public CByteSource {
public:
    CSource(const std::string& data, std::size_t nChunk) : m_data(data), m_nChunk(nChunk) {}
    std::size_t Read(char* pBuffer, std::size_t nMax) override {
        const std::size_t n = std::min({nMax, m_nChunk, m_data.size() - m_nPos});
        std::memcpy(pBuffer, m_data.data() + m_nPos, n);
        m_nPos += n;
        return n;
    }

private:
    const std::string& m_data;
    std::size_t m_nChunk, m_nPos = 0;
};

class CLines : public CGrepOutput {
public:
    std::vector<std::string> m_lines;
    bool AppendLine(std::string_view line) override {
        m_lines.emplace_back(line);
        return true;
    }
};

std::vector<std::string> Scan(const std::string& data, bool bRunScan, std::size_t nChunk) {
    PatternBuffer buffer(40);
    const std::string pattern = STRINGS_DEFAULT_PATTERN;
    Check(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer) == REGEX_OK);
    CLines out;
    CStringScanner scanner(buffer, pattern, out, "%s(0x%.4llx): gave up", bRunScan);
    CSource source(data, nChunk);
    Check(scanner.ScanFile("f", source));
    Check(scanner.Result().m_lGaveUp == 0);
    return out.m_lines;
}

bool Printable(char c) {
    return c >= ' ' && c <= '~';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string file;
    for (std::size_t i = 0; i + 3 <= size && file.size() < 300000; i += 3) {
        // Mostly printable or not, a few other bytes.
        const char c = data[i] % 4 == 0 ? '\x01' : data[i] % 4 == 1 ? static_cast<char>(data[i]) : 'q';
        file.append(static_cast<std::size_t>(data[i + 1] | data[i + 2] << 8) % 40000, c);
    }
    const std::vector<std::string> lines = Scan(file, true, file.size() + 1);
    Check(Scan(file, false, 4093) == lines);

    // Each line "f(0x...): text": the text is the file's bytes there, a piece of a run of four or
    // more printable bytes; the pieces cover every such run, in order, without gaps or overlaps.
    std::size_t nAt = 0; // the file is accounted for up to here
    for (const std::string& line : lines) {
        Check(line.rfind("f(0x", 0) == 0);
        const std::size_t close = line.find("): ");
        Check(close != std::string::npos);
        const std::size_t lOffset = std::stoull(line.substr(4, close - 4), nullptr, 16);
        const std::string text = line.substr(close + 3);
        Check(!text.empty() && text.size() <= STRINGS_PIECE);
        Check(lOffset >= nAt && lOffset + text.size() <= file.size());
        Check(file.compare(lOffset, text.size(), text) == 0);
        // What was skipped holds no run of four; a piece starts at its run's start or goes on
        // from the piece before.
        if (lOffset > nAt && nAt > 0) Check(!(Printable(file[nAt - 1]) && Printable(file[nAt]))); // cut short
        std::size_t nRun = 0;
        for (std::size_t p = nAt; p < lOffset; ++p) {
            nRun = Printable(file[p]) ? nRun + 1 : 0;
            Check(nRun < 4);
        }
        if (lOffset > nAt) Check(!Printable(file[lOffset - 1]));
        if (lOffset == nAt && lOffset > 0 && Printable(file[lOffset - 1])) {
            // A continued run; fine whatever its length.
        } else {
            std::size_t nEnd = lOffset;
            while (nEnd < file.size() && Printable(file[nEnd]))
                ++nEnd;
            Check(nEnd - lOffset >= 4);
        }
        nAt = lOffset + text.size();
    }
    if (nAt > 0 && nAt < file.size()) Check(!(Printable(file[nAt - 1]) && Printable(file[nAt]))); // cut short
    std::size_t nRun = 0;
    for (std::size_t p = nAt; p < file.size(); ++p) {
        nRun = Printable(file[p]) ? nRun + 1 : 0;
        Check(nRun < 4);
    }
    return 0;
}
