// Benchmark of the regular expression engine against GNU grep over a large C-like corpus, searched the way
// the multi-file search does: line by line, and a block of lines at a time. Run by hand; see bench/README.md.
#include "search/linesearch.h"
#include "text/regex.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using CClock = std::chrono::steady_clock;

// Deterministic 64-bit generator: each Next adds a fixed odd constant to the state and mixes the
// sum with xor-shifts and multiplies, so the fixed seed in MakeCorpus yields the same corpus on
// every run.
class CRandom {
public:
    explicit CRandom(uint64_t seed) : m_state(seed) {}
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // N is deduced from the array, so callers pass only the array; the index is Next() % N.
    template <size_t N> const char* Pick(const char* const (&words)[N]) { return words[Next() % N]; }
    // True when Next() % 100 falls below nPercent: Chance(60) is true for 0 to 59.
    bool Chance(int nPercent) { return static_cast<int>(Next() % 100) < nPercent; }

private:
    uint64_t m_state;
};

const char* const LOWER[] = {"dev",   "priv",  "buf",    "len",   "count", "flags", "state", "reg",  "irq",
                             "ctx",   "node",  "list",   "entry", "data",  "size",  "index", "ret",  "err",
                             "queue", "timer", "handle", "desc",  "page",  "addr",  "value", "mask", "port"};
const char* const VERBS[] = {"init", "read",   "write", "probe", "remove", "get",   "put",   "alloc",
                             "free", "update", "reset", "start", "stop",   "check", "setup", "release"};
const char* const UPPER[] = {"MAX", "MIN",  "DEV",  "PM",    "REG",    "CTRL", "STATUS", "IRQ",  "DMA",
                             "BUF", "SIZE", "FLAG", "MODE",  "STATE",  "HW",   "SW",     "TX",   "RX",
                             "PCI", "USB",  "NET",  "POWER", "THREAD", "TASK", "CPU",    "WAKE", "CLK"};
// _SUSPENDED is here beside _SUSPEND, so the word pattern must reject names where SUSPEND runs on
// into more word characters.
const char* const SUFFIX[] = {"_SUSPEND", "_SUSPENDED", "_RESUME", "_ENABLE", "_DISABLE", "_MASK", "_SHIFT",
                              "_COUNT",   "_MAX",       "_MIN",    "_OFFSET", "_ERROR",   "_BUSY", "_IDLE"};
const char* const TYPES[] = {"int", "unsigned int", "u32", "u64", "size_t", "long", "bool", "void *"};

// Yields names such as PM_CTRL_SUSPEND: one word, a second one 60% of the time, a suffix half the
// time. A name ending in _SUSPENDED does not match the word pattern, because \> needs a non-word
// character after SUSPEND.
std::string UpperName(CRandom& rng) {
    std::string s = rng.Pick(UPPER);
    if (rng.Chance(60)) s += std::string("_") + rng.Pick(UPPER);
    if (rng.Chance(50)) s += rng.Pick(SUFFIX);
    return s;
}

std::string LowerName(CRandom& rng) {
    std::string s = rng.Pick(LOWER);
    if (rng.Chance(50)) s += std::string("_") + rng.Pick(VERBS);
    return s;
}

// Writes one random line: 70% are indented, split evenly between one and two tabs. Next() % 12
// gives 0 to 11, so only 11 reaches default and leaves an empty line, which neither count matches.
void AppendLine(CRandom& rng, std::string& out) {
    const char* indent = rng.Chance(70) ? (rng.Chance(50) ? "\t" : "\t\t") : "";
    out += indent;
    switch (rng.Next() % 12) {
    case 0:
        out += "static " + std::string(rng.Pick(TYPES)) + " " + LowerName(rng) + "_" + rng.Pick(VERBS) +
               "(struct " + rng.Pick(LOWER) + " *" + rng.Pick(LOWER) + ", " + rng.Pick(TYPES) + " " +
               rng.Pick(LOWER) + ")";
        break;
    case 1:
        out += "if (" + LowerName(rng) + "->" + rng.Pick(LOWER) + " & " + UpperName(rng) + ") {";
        break;
    case 2:
        out += "return " +
               (rng.Chance(50) ? "-E" + UpperName(rng) : LowerName(rng) + "(" + rng.Pick(LOWER) + ")") + ";";
        break;
    case 3:
        // mutex_lock comes only from this case, on about one lock line in five, which gives the
        // literal pattern its matches.
        out += rng.Chance(20) ? "mutex_lock(&" + LowerName(rng) + "->lock);"
                              : "spin_lock(&" + LowerName(rng) + "->lock);";
        break;
    case 4:
        out += "#define " + UpperName(rng) + " " + std::to_string(rng.Next() % 4096);
        break;
    case 5:
        out += "/* " + LowerName(rng) + " " + rng.Pick(VERBS) + " the " + rng.Pick(LOWER) + " before " +
               rng.Pick(VERBS) + " */";
        break;
    case 6:
        out += LowerName(rng) + " = " + LowerName(rng) + "(" + UpperName(rng) + ", " + rng.Pick(LOWER) + ");";
        break;
    case 7:
        out += "}";
        break;
    case 8:
        out += "case " + UpperName(rng) + ":";
        break;
    case 9:
        out += std::string(rng.Pick(TYPES)) + " " + LowerName(rng) + ";";
        break;
    case 10:
        out += "#include <linux/" + std::string(rng.Pick(LOWER)) + ".h>";
        break;
    default:
        out += "";
        break;
    }
    out += '\n';
}

// Appends lines until the text reaches nBytes, so the file runs slightly past it; the extra 256
// bytes reserved cover that last line. Returns false if the open, the write or the close fails.
bool MakeCorpus(const std::string& path, size_t nBytes) {
    std::string text;
    text.reserve(nBytes + 256);
    CRandom rng(20240601);
    while (text.size() < nBytes)
        AppendLine(rng, text);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool bOk = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && bOk;
}

double Seconds(CClock::time_point since) {
    return std::chrono::duration<double>(CClock::now() - since).count();
}

// Reads the file in blocks and counts the lines with a match, as a multi-file search does; with no pattern
// it only reads and splits, the floor under any per-line search.
long CountOurs(const std::string& path, const std::string* pattern, double& seconds) {
    const auto t0 = CClock::now();
    PatternBuffer buffer(40);
    if (pattern && CompilePattern(pattern->data(), static_cast<int32_t>(pattern->size()), buffer) != REGEX_OK)
        return -1;
    BuildFirstCharMap(buffer);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    long nLines = 0;
    // The line arrives without its LF; a non-negative SearchPattern result counts the line as a
    // match.
    auto onLine = [&](const char* line, int32_t n) {
        if (n > 0 &&
            (!pattern || SearchPattern(buffer, line, n, 0, n, nullptr) >= 0)) // empty lines are skipped
            ++nLines;
    };
    const size_t nBlock = 1 << 20;
    std::vector<char> block(nBlock);
    size_t nKept = 0; // an unfinished line carried to the next block
    for (;;) {
        // If one unfinished line fills the whole block, the block doubles (1 MiB to 2 MiB) so the
        // next fread still has room.
        if (nKept == block.size()) block.resize(block.size() * 2);
        const size_t nRead = std::fread(block.data() + nKept, 1, block.size() - nKept, f);
        const char* end = block.data() + nKept + nRead;
        // At end of file the kept bytes are a last line without LF; when nKept is 0, onLine skips
        // it through its n > 0 test.
        if (nRead == 0) {
            onLine(block.data(), static_cast<int32_t>(nKept)); // a last line without LF
            break;
        }
        const char* line = block.data();
        // memchr is bounded by end, so it never looks past the bytes read this time.
        while (const char* eol = static_cast<const char*>(std::memchr(line, '\n', end - line))) {
            onLine(line, static_cast<int32_t>(eol - line));
            line = eol + 1;
        }
        nKept = static_cast<size_t>(end - line);
        // Moves the unfinished line to the front; memmove because the two ranges may overlap.
        std::memmove(block.data(), line, nKept);
    }
    std::fclose(f);
    seconds = Seconds(t0);
    return nLines;
}

// The same count with the block search: each block read is cut after its last LF and searched whole, the
// unfinished line carried to the next block. With no pattern it only reads and cuts the blocks.
long CountBlocks(const std::string& path, const std::string* pattern, bool bNumberLines, double& seconds) {
    const auto t0 = CClock::now();
    PatternBuffer buffer(40);
    if (pattern && CompilePattern(pattern->data(), static_cast<int32_t>(pattern->size()), buffer) != REGEX_OK)
        return -1;
    BuildFirstCharMap(buffer);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    long nLines = 0;
    std::vector<CLineMatch> matches;
    auto onBlock = [&](const char* text, size_t n) {
        // With no pattern nothing is searched, so the run measures reading and cutting alone.
        if (!pattern) return;
        SearchLines(buffer, text, static_cast<int32_t>(n), LINE_PIECE_LIMIT, bNumberLines, matches);
        // Counts the entries whose m_nMatch is non-negative.
        for (const CLineMatch& m : matches)
            nLines += m.m_nMatch >= 0;
    };
    const size_t nBlock = 1 << 20;
    std::vector<char> block(nBlock);
    size_t nKept = 0;
    for (;;) {
        if (nKept == block.size()) block.resize(block.size() * 2);
        const size_t nRead = std::fread(block.data() + nKept, 1, block.size() - nKept, f);
        if (nRead == 0) {
            onBlock(block.data(), nKept); // a last line without LF
            break;
        }
        size_t nWhole = nKept + nRead;
        // Backs up to just past the last LF: for the 10 bytes "ab\ncd\nefgh", nWhole becomes 6 and
        // the 4 bytes "efgh" are kept. With no LF at all nWhole is 0, everything is kept, and the
        // block doubles on the next pass.
        while (nWhole > 0 && block[nWhole - 1] != '\n')
            --nWhole;
        onBlock(block.data(), nWhole);
        nKept = nKept + nRead - nWhole;
        std::memmove(block.data(), block.data() + nWhole, nKept);
    }
    std::fclose(f);
    seconds = Seconds(t0);
    return nLines;
}

// Runs the command through the shell and reads the first integer it prints as the count; -1 if the
// pipe fails or nothing can be parsed. The time includes starting the process.
long CountGrep(const std::string& command, double& seconds) {
    const auto t0 = CClock::now();
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    long n = -1;
    if (std::fscanf(pipe, "%ld", &n) != 1) n = -1;
    pclose(pipe);
    seconds = Seconds(t0);
    return n;
}

// Wraps s in single quotes for the shell; each quote inside becomes '\'' (close, escaped quote,
// reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "/tmp/orbeld_regex_corpus.txt";
    const size_t nMegabytes = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 200;
    const int nRounds = 3;

    // Any file that opens is reused as it stands, whatever its size; only a missing or unreadable
    // one is generated.
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
    } else {
        std::printf("generating %zu MB corpus in %s\n", nMegabytes, path.c_str());
        if (!MakeCorpus(path, nMegabytes << 20)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
    }

    struct CPair {
        const char* name;
        std::string ours;
        std::string grep;
    };
    // Each pair is one search written for our engine and for grep -c; grep's -w stands where the
    // ours pattern has \< and \>.
    const CPair pairs[] = {
        {"literal", "mutex_lock", "grep -c mutex_lock"},
        {"word", "\\<[A-Z][A-Z_]*_SUSPEND\\>", "grep -cw '[A-Z][A-Z_]*_SUSPEND'"},
    };
    std::printf("%-8s %9s %9s %9s %9s %9s %9s %8s %8s %8s\n", "pattern", "lines", "grep", "line s", "block s",
                "number s", "grep s", "line/g", "block/g", "number/g");
    int nStatus = 0;
    for (const CPair& pair : pairs) {
        // Times keep the best of the rounds, while counts keep the last round's value.
        double bestLine = 1e9, bestBlock = 1e9, bestNumbered = 1e9, bestGrep = 1e9;
        long nLine = 0, nBlock = 0, nNumbered = 0, nGrep = 0;
        for (int i = 0; i < nRounds; ++i) {
            double s = 0;
            nLine = CountOurs(path, &pair.ours, s);
            bestLine = std::min(bestLine, s);
            nBlock = CountBlocks(path, &pair.ours, false, s);
            bestBlock = std::min(bestBlock, s);
            nNumbered = CountBlocks(path, &pair.ours, true, s);
            bestNumbered = std::min(bestNumbered, s);
            // LC_ALL=C makes grep work on bytes rather than locale characters, matching a
            // byte-wise engine.
            nGrep = CountGrep("LC_ALL=C " + pair.grep + " " + Quote(path), s);
            bestGrep = std::min(bestGrep, s);
        }
        // The "lines" column prints the block count, which the check below compares against grep.
        std::printf("%-8s %9ld %9ld %9.3f %9.3f %9.3f %9.3f %8.2f %8.2f %8.2f\n", pair.name, nBlock, nGrep,
                    bestLine, bestBlock, bestNumbered, bestGrep, bestLine / bestGrep, bestBlock / bestGrep,
                    bestNumbered / bestGrep);
        // Any of the three counts differing from grep's sets exit status 1.
        if (nLine != nGrep || nBlock != nGrep || nNumbered != nGrep) {
            std::printf("  counts differ for %s: per line %ld, block %ld, numbered %ld\n", pair.ours.c_str(),
                        nLine, nBlock, nNumbered);
            nStatus = 1;
        }
    }
    // Floors with no pattern: the cost of reading alone, which no search can go below.
    double floorLines = 1e9, floorBlocks = 1e9;
    for (int i = 0; i < nRounds; ++i) {
        double s = 0;
        CountOurs(path, nullptr, s);
        floorLines = std::min(floorLines, s);
        CountBlocks(path, nullptr, false, s);
        floorBlocks = std::min(floorBlocks, s);
    }
    std::printf("reading and splitting the lines alone: %.3f s; reading the blocks alone: %.3f s\n",
                floorLines, floorBlocks);

    // Backtracking that would try every way of splitting the text among the passes: the memo of failed
    // branch points answers in time linear in the text.
    const std::string as(100000, 'a');
    // A repeated group of a* followed by b; the text holds no b, so the search must fail.
    const std::string runaway = "\\(a*\\)*b";
    double bestRunaway = 1e9;
    int32_t nRunaway = 0;
    for (int i = 0; i < nRounds; ++i) {
        const auto t0 = CClock::now();
        PatternBuffer buffer(40);
        // Compiling sits inside the timed region, so the time covers compile and search together.
        CompilePattern(runaway.data(), static_cast<int32_t>(runaway.size()), buffer);
        nRunaway = SearchPattern(buffer, as.data(), static_cast<int32_t>(as.size()), 0,
                                 static_cast<int32_t>(as.size()), nullptr);
        bestRunaway = std::min(bestRunaway, Seconds(t0));
    }
    std::printf("%s over %zu a's: %d in %.4f s\n", runaway.c_str(), as.size(), nRunaway, bestRunaway);
    // Any result other than REGEX_NO_MATCH sets exit status 1.
    if (nRunaway != REGEX_NO_MATCH) nStatus = 1;
    return nStatus;
}
