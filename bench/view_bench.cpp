// Benchmark of the line file behind the text views on a 1 GiB log beside wc -l. Run by hand; see bench/README.md.
#include "view/recordfile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using CClock = std::chrono::steady_clock;
// A file generated here ends every one of its lines, empty ones included, with '\n', so it holds
// exactly this many newlines and wc -l should report this count.
constexpr std::uint64_t LINES = 14'000'000;
constexpr int SCREEN_LINES = 60;
// Each timing below keeps the fastest of this many runs.
constexpr int RUNS = 3;

// Measures on the steady clock, so changes to the wall clock during a run do not distort the
// result.
double Seconds(CClock::time_point t0) { return std::chrono::duration<double>(CClock::now() - t0).count(); }

// Deterministic generator: the same seed always yields the same sequence, and so the same file.
class CRandom {
public:
    explicit CRandom(std::uint64_t seed) : m_state(seed) {}
    // Adds a fixed increment to the state, then scrambles the sum with xor-shifts and
    // multiplications.
    std::uint64_t Next() {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Reduces by modulo, so n must be nonzero.
    unsigned Below(unsigned n) { return static_cast<unsigned>(Next() % n); }

private:
    std::uint64_t m_state;
};

// Repeated entries weight the draw of Below(7): INFO comes 3 times in 7, DEBUG 2 in 7. Each level
// is five characters wide, so the columns after it line up.
const char* const LEVELS[] = {"INFO ", "INFO ", "INFO ", "DEBUG", "DEBUG", "WARN ", "ERROR"};
const char* const WORDS[] = {"request", "served",  "in",     "ms",     "user",    "session", "opened",
                             "closed",  "cache",   "miss",   "hit",    "timeout", "retry",   "queue",
                             "depth",   "worker",  "started", "stopped", "bytes",  "from",    "to",
                             "connection", "reset", "by",   "peer",   "upstream", "status", "200",
                             "404",     "500",     "GET",    "POST",   "/api/v2/items", "id=",  "took"};

// A log of about 1 GiB: timestamps, levels, threads and messages of varied length, some very long
// lines, a few empty ones and tabs.
bool Generate(const std::string& strPath) {
    // Binary mode keeps '\n' untranslated, so the bytes written are the bytes counted.
    std::FILE* p = std::fopen(strPath.c_str(), "wb");
    if (!p) return false;
    CRandom rng(20261216);
    std::string out;
    // Output is flushed once past 7 MiB; reserving 8 MiB leaves room for that last line (at most
    // about 3.6 KB), so the buffer never reallocates.
    out.reserve(8 << 20);
    char prefix[64];
    for (std::uint64_t n = 0; n < LINES; ++n) {
        // r == 0 gives an empty line (1 in 1000), r of 1 or 2 a long line (2 in 1000), anything
        // else a short one.
        unsigned r = rng.Below(1000);
        if (r == 0) {
            out += '\n';
        } else {
            // The clock rises 7 ms a line; for example n = 1,000,000 gives 7,000,000 ms, printed
            // as 01:56:40.000.
            std::uint64_t ms = n * 7;
            // The prefix is at most 42 characters, so it fits in 64.
            std::snprintf(prefix, sizeof prefix, "2026-12-16 %02u:%02u:%02u.%03u %s [worker-%u] ",
                          static_cast<unsigned>(ms / 3600000 % 24), static_cast<unsigned>(ms / 60000 % 60),
                          static_cast<unsigned>(ms / 1000 % 60), static_cast<unsigned>(ms % 1000),
                          LEVELS[rng.Below(7)], rng.Below(32));
            out += prefix;
            // Long lines want 500 to 3499 message characters, others 0 to 65.
            std::size_t nWant = r < 3 ? 500 + rng.Below(3000) : rng.Below(66);
            std::size_t nStart = out.size();
            // Appends whole words, so the message may pass nWant by up to one word and its
            // separator.
            while (out.size() - nStart < nWant) {
                out += WORDS[rng.Below(sizeof WORDS / sizeof WORDS[0])];
                out += rng.Below(20) == 0 ? '\t' : ' ';
            }
            // Turns the last separator into the line end, so no line ends in a blank. When nWant
            // is 0 the loop never ran, and this replaces the space that ends the prefix.
            out.back() = '\n';
        }
        if (out.size() > (7 << 20)) {
            std::fwrite(out.data(), 1, out.size(), p);
            out.clear();
        }
    }
    std::fwrite(out.data(), 1, out.size(), p);
    return std::fclose(p) == 0;
}

// Runs wc through the shell, so the time includes starting the process. LC_ALL=C keeps the count
// byte-based. nCount becomes 0 when the command cannot start or prints no number.
double TimeWc(const std::string& strPath, unsigned long long& nCount) {
    std::string cmd = "LC_ALL=C wc -l < '" + strPath + "'";
    auto t0 = CClock::now();
    std::FILE* p = popen(cmd.c_str(), "r");
    if (!p || std::fscanf(p, "%llu", &nCount) != 1) nCount = 0;
    if (p) pclose(p);
    return Seconds(t0);
}

// Reads one screen of display text from a line on, as the text view paints it.
void ReadScreen(CLineFile& file, std::int64_t nTop, std::uint64_t& nChecksum) {
    char buf[256];
    // Returns without reading when the seek does not land on nTop.
    if (file.SeekRecord(nTop) != nTop) return;
    for (int i = 0; i < SCREEN_LINES; ++i) {
        std::int32_t n = file.ReadExpandedRecord(buf, sizeof buf);
        if (n < 0) break;
        // Length and first byte are summed into a checksum that main prints, so every read has a
        // visible result.
        nChecksum += static_cast<std::uint64_t>(n) + static_cast<unsigned char>(buf[0]);
    }
}

} // namespace

int main(int argc, char** argv) {
    std::string strPath = argc > 1 ? argv[1] : "/tmp/orbeld_view_bench.log";
    struct stat st {};
    // Generates only when stat fails: an existing file is reused whatever it holds, then stat is
    // called again for its size.
    if (stat(strPath.c_str(), &st) != 0) {
        std::printf("generating %s ...\n", strPath.c_str());
        auto t0 = CClock::now();
        if (!Generate(strPath)) {
            std::printf("cannot write %s\n", strPath.c_str());
            return 1;
        }
        std::printf("generated in %.1f s\n", Seconds(t0));
        stat(strPath.c_str(), &st);
    }
    double dGiB = static_cast<double>(st.st_size) / (1u << 30);

    unsigned long long nWcLines = 0;
    // This first run's time is discarded; it loads the file into the page cache, so all later
    // timings read cached data.
    TimeWc(strPath, nWcLines); // warms the page cache
    // Each time starts at 1e9 so that the first measurement always becomes the minimum.
    double tWc = 1e9;

    // The floor under any indexing through the reader: the same 1 MiB reads and nothing else.
    double tRead = 1e9;
    {
        std::unique_ptr<CFileReader> pReader = MakeStdFileReader();
        pReader->Open(strPath);
        std::vector<char> block(INDEX_READ_SIZE);
        for (int i = 0; i < RUNS; ++i) {
            auto t0 = CClock::now();
            std::uint64_t nAt = 0;
            // Reads block after block until ReadAt returns 0, doing nothing with the data.
            for (std::size_t n; (n = pReader->ReadAt(nAt, block.data(), block.size())) > 0;) nAt += n;
            tRead = std::min(tRead, Seconds(t0));
        }
    }

    double tOpen = 1e9, tOneThread = 1e9, tFirst = 1e9, tEnd = 1e9;
    std::int64_t nLines = 0, nOneThreadLines = 0;
    std::size_t nIndexBytes = 0;
    std::uint64_t nChecksum = 0;
    for (int i = 0; i < RUNS; ++i) {
        // wc -l and the one-thread index take their turns beside the two-thread one, under the same load.
        tWc = std::min(tWc, TimeWc(strPath, nWcLines));
        CLineFile single(8);
        // Set to the largest value the type holds, for the run reported as the one-thread index.
        single.m_nSplitMinimum = UINT64_MAX;
        auto t0 = CClock::now();
        if (!single.Open(strPath)) {
            std::printf("cannot open %s\n", strPath.c_str());
            return 1;
        }
        tOneThread = std::min(tOneThread, Seconds(t0));
        nOneThreadLines = single.m_nRecordCount;
        // Closed before the next open, so the two indexes are never held at once.
        single.Close();

        CLineFile file(8);
        t0 = CClock::now();
        if (!file.Open(strPath)) {
            std::printf("cannot open %s\n", strPath.c_str());
            return 1;
        }
        tOpen = std::min(tOpen, Seconds(t0));
        nLines = file.m_nRecordCount;
        nIndexBytes = file.IndexBytes();
        t0 = CClock::now();
        // Top of the last screen: for 14,000,000 lines this is 13,999,941; with fewer than 60
        // lines it is 0.
        ReadScreen(file, std::max<std::int64_t>(file.m_nRecordCount - SCREEN_LINES + 1, 0), nChecksum);
        tEnd = std::min(tEnd, Seconds(t0));

        CLineFile first(8);
        // 1 << 20 matches the "open indexing 1 MiB" label printed for this timing.
        first.SetOpenIndexLimit(1 << 20);
        t0 = CClock::now();
        if (first.Open(strPath)) ReadScreen(first, 0, nChecksum);
        // This time covers the open and the first screen together.
        tFirst = std::min(tFirst, Seconds(t0));
    }

    std::printf("file: %s, %.3f GiB, %lld lines (wc -l: %llu)\n", strPath.c_str(), dGiB,
                static_cast<long long>(nLines), nWcLines);
    std::printf("wc -l:            %8.3f s  %6.2f GiB/s\n", tWc, dGiB / tWc);
    std::printf("reading alone:    %8.3f s  %6.2f GiB/s  (1 MiB reads, the floor)\n", tRead, dGiB / tRead);
    std::printf("index, one thread:%8.3f s  %6.2f GiB/s  ratio to wc -l %.2f\n", tOneThread, dGiB / tOneThread,
                tOneThread / tWc);
    std::printf("index (open):     %8.3f s  %6.2f GiB/s  ratio to wc -l %.2f  (two threads)\n", tOpen, dGiB / tOpen,
                tOpen / tWc);
    std::printf("first screen:     %8.4f s  (open indexing 1 MiB, %d lines read)\n", tFirst, SCREEN_LINES);
    std::printf("jump to the end:  %8.6f s  (last %d lines, index complete)\n", tEnd, SCREEN_LINES);
    std::printf("index memory:     %zu bytes, %.3f bytes a line\n", nIndexBytes,
                nLines ? static_cast<double>(nIndexBytes) / static_cast<double>(nLines) : 0.0);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(nChecksum));
    // Exits with 0 only when both index counts agree with wc -l, 2 otherwise; I/O failures have
    // already returned 1.
    return static_cast<unsigned long long>(nLines) == nWcLines && nOneThreadLines == nLines ? 0 : 2;
}
