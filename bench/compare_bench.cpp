// Benchmark of File Compare against diff on pairs of 50,000 and 500,000 header-like lines with 1% of
// the lines edited, held whole and streamed, and of Extract Strings against strings -a -n 4 on 100 MB
// of generated binaries, in the same run. Run by hand; see bench/README.md.
#include "search/compare.h"
#include "search/strings.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>

namespace {

class CFdSource : public CByteSource {
public:
    explicit CFdSource(const std::string& path) : m_fd(::open(path.c_str(), O_RDONLY)) {
        if (m_fd < 0) std::exit(2);
    }
    ~CFdSource() override { ::close(m_fd); }
    std::size_t Read(char* p, std::size_t n) override {
        ssize_t r = ::read(m_fd, p, n);
        if (r < 0) throw CFileException(CFileException::hardIO);
        return static_cast<std::size_t>(r);
    }

private:
    int m_fd;
};

// The log as text, as the results window would get it.
class CTextLog : public CGrepOutput {
public:
    std::string m_strText;
    long m_lLines = 0;
    bool AppendLine(std::string_view line) override {
        m_strText.append(line);
        m_strText += "\r\n";
        ++m_lLines;
        return true;
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void WriteFile(const std::string& path, const std::string& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data.data(), 1, data.size(), f) != data.size()) std::exit(2);
    std::fclose(f);
}

// Best of some runs of a command; its output lines.
double RunCommand(const std::string& cmd, long& lLines, int nRuns = 3) {
    double best = 1e9;
    for (int i = 0; i < nRuns; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) std::exit(2);
        long n = 0;
        char buf[1 << 16];
        for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;)
            n += std::count(buf, buf + got, '\n');
        ::pclose(p);
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
        lLines = n;
    }
    return best;
}

// Header-like lines: declarations of varied length among blank lines, braces, "#endif" and others
// that repeat everywhere; 1% of them changed, deleted, or preceded by an inserted line (new or one of
// the repeated ones) in the second file.
void MakePair(const std::string& a, const std::string& b, int nLines) {
    std::mt19937 rng(42);
    std::string da, db;
    const char* words[] = {"int",   "return", "if",    "else",  "for",
                           "while", "struct", "value", "count", "buffer"};
    const char* repeated[] = {"", "", "", "}", "#endif", "{", "    return 0;", "#else", "};", "/*", " */"};
    for (int i = 0; i < nLines; ++i) {
        std::string line;
        if (rng() % 3 == 0) {
            line = repeated[rng() % 11];
        } else {
            line.assign(rng() % 8 * 4, ' ');
            for (int w = 1 + static_cast<int>(rng() % 8); w > 0; --w)
                line += std::string(words[rng() % 10]) + (w > 1 ? " " : ";");
            line += " // " + std::to_string(i);
        }
        da += line + "\n";
        switch (rng() % 400) {
        case 0:
            db += line + " changed\n";
            break;
        case 1:
            break;
        case 2:
            db += "inserted " + std::to_string(i) + "\n" + line + "\n";
            break;
        case 3:
            db += std::string(repeated[rng() % 11]) + "\n" + line + "\n";
            break;
        default:
            db += line + "\n";
        }
    }
    WriteFile(a, da);
    WriteFile(b, db);
}

long DiffChanged(const std::string& a, const std::string& b) {
    long lDiffChanged = 0;
    FILE* p = ::popen(("LC_ALL=C diff " + a + " " + b + " | grep -c '^[<>]'").c_str(), "r");
    if (p && std::fscanf(p, "%ld", &lDiffChanged) != 1) lDiffChanged = 0;
    if (p) ::pclose(p);
    return lDiffChanged;
}

// Ours held whole and streamed against diff on one pair, in turns so all meet the same load.
void ComparePair(int nLines, int nRuns) {
    const std::string a = "/tmp/orbeld_compare_a.txt", b = "/tmp/orbeld_compare_b.txt";
    MakePair(a, b, nLines);
    const char* ways[] = {"held whole", "streamed"};
    double dOurs[2] = {1e9, 1e9}, dDiff = 1e9;
    CCompareResult r[2];
    for (int i = 0; i < nRuns; ++i) {
        for (int w = 0; w < 2; ++w) {
            auto t0 = std::chrono::steady_clock::now();
            CFdSource sa(a), sb(b);
            CTextLog log;
            r[w] = CFileCompare(log, "\\ No newline at end of file", {}, COMPARE_STORE_LIMIT,
                                w == 0 ? COMPARE_MEMORY_LIMIT : 0)
                       .Compare(a, sa, b, sb);
            dOurs[w] = std::min(dOurs[w], Seconds(std::chrono::steady_clock::now() - t0));
        }
        long lDiffLines = 0;
        dDiff = std::min(dDiff, RunCommand("LC_ALL=C diff " + a + " " + b, lDiffLines, 1));
    }
    const long lDiffChanged = DiffChanged(a, b);
    std::printf("compare, %d lines, 1%% edited\n", nLines);
    std::printf("  diff  %.4f s  changed lines %ld\n", dDiff, lDiffChanged);
    for (int w = 0; w < 2; ++w)
        std::printf("  ours %-10s  %.4f s  blocks %ld, changed lines %ld  time/diff %.2f  lines/diff %.3f\n",
                    ways[w], dOurs[w], r[w].m_lBlocks, r[w].m_lDeleted + r[w].m_lInserted, dOurs[w] / dDiff,
                    static_cast<double>(r[w].m_lDeleted + r[w].m_lInserted) / static_cast<double>(lDiffChanged));
}

// Executable-like bytes: headers and tables of small numbers, zero padding, code-like random bytes,
// and strings of 2 to 60 characters between them.
void MakeBinary(const std::string& path, std::size_t nBytes) {
    std::mt19937 rng(7);
    std::string data;
    data.reserve(nBytes + 4096);
    while (data.size() < nBytes) {
        switch (rng() % 4) {
        case 0:
            data.append(rng() % 512, '\0');
            break;
        case 1:
            for (int n = static_cast<int>(rng() % 2048); n > 0; --n)
                data += static_cast<char>(rng());
            break;
        case 2:
            for (int n = static_cast<int>(rng() % 256); n > 0; --n)
                data += static_cast<char>(rng() % 8);
            break;
        default:
            for (int s = static_cast<int>(rng() % 20); s > 0; --s) {
                for (int n = 2 + static_cast<int>(rng() % 59); n > 0; --n)
                    data += static_cast<char>(' ' + rng() % 95);
                data += '\0';
            }
        }
    }
    WriteFile(path, data);
}

} // namespace

int main(int argc, char** argv) {
    const int nLines = argc > 1 ? std::atoi(argv[1]) : 0;
    const std::size_t nMegabytes = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 100;
    const std::string bin = "/tmp/orbeld_strings.bin";

    // ---- compare: without a count of lines, 50,000 and 500,000
    if (nLines > 0) {
        ComparePair(nLines, 5);
    } else {
        ComparePair(50000, 10);
        ComparePair(500000, 3);
    }
    if (nMegabytes == 0) return 0;
    // A third argument names a file to scan (real binaries) instead of the generated bytes.
    const std::string scanned = argc > 3 ? argv[3] : bin;
    if (argc <= 3) MakeBinary(bin, nMegabytes << 20);

    // ---- strings: each pattern ours (with the table scan or passing over bytes that cannot begin a
    // match, then the matcher at every position) and its reference, all taking turns
    struct StringsPattern {
        const char* pszLabel;
        const char* pszPattern;
        std::string reference;
    } patterns[] = {
        {"default pattern", STRINGS_DEFAULT_PATTERN, "LC_ALL=C strings -a -n 4 " + scanned},
        {"identifiers", "[A-Za-z_][A-Za-z_0-9][A-Za-z_0-9][A-Za-z_0-9]+",
         "LC_ALL=C grep -aob '[A-Za-z_][A-Za-z_0-9]\\{3,\\}' " + scanned},
        {"GLIBC_[0-9.]+", "GLIBC_[0-9.]+", "LC_ALL=C grep -aob 'GLIBC_[0-9.]\\+' " + scanned},
    };
    const char* modes[] = {"skipping", "matcher at each position"};
    const int nRuns = 3;
    for (const StringsPattern& sp : patterns) {
        double dScan[2] = {1e9, 1e9}, dRef = 1e9;
        long lLines[2] = {0, 0}, lRef = 0;
        const auto nLength = static_cast<int32_t>(std::strlen(sp.pszPattern));
        for (int i = 0; i < nRuns; ++i) {
            for (int m = 0; m < 2; ++m) {
                PatternBuffer buffer(40);
                if (CompilePattern(sp.pszPattern, nLength, buffer) != REGEX_OK) return 2;
                auto t0 = std::chrono::steady_clock::now();
                CFdSource source(scanned);
                CTextLog log;
                CStringScanner scanner(buffer, sp.pszPattern, log, "%s(0x%.4llx): gave up", m == 0);
                scanner.ScanFile("strings.bin", source);
                dScan[m] = std::min(dScan[m], Seconds(std::chrono::steady_clock::now() - t0));
                lLines[m] = log.m_lLines;
            }
            dRef = std::min(dRef, RunCommand(sp.reference, lRef, 1));
        }
        std::printf("strings, %s, %s, best of %d\n", sp.pszLabel, scanned.c_str(), nRuns);
        for (int m = 0; m < 2; ++m)
            std::printf("  ours (%s)  %.3f s  lines %ld  ours/reference %.2f\n", modes[m], dScan[m], lLines[m],
                        dScan[m] / dRef);
        std::printf("  %s  %.3f s  lines %ld\n", sp.reference.c_str(), dRef, lRef);
    }
    return 0;
}
