// Benchmark of Global Search (file set with subdirectories, block search, log lines) against
// grep -rn over the same directory tree in the same run. Run by hand; see bench/README.md.
#include "search/grep.h"
#include "framework/ansi.h"
#include "resources/resource.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The POSIX file system seen as drive c: of the program: "c:\usr\include" is /usr/include. The file
// set lower-cases names, so each listed entry remembers its real path under its lower-case name.
class CPosixFiles : public CFileSystem {
public:
    std::string LowerCase(const std::string& s) override { return AnsiLower(s); }
    std::string FullPath(const std::string& s) override {
        std::string full = s.size() >= 2 && s[1] == ':' ? s : "c:\\" + s;
        if (full.size() > 3 && full.back() == '\\') full.pop_back();
        return full.size() > 259 ? std::string() : full;
    }
    // Every path is reported as plain. stat follows links, so a link to a directory probes as a
    // directory.
    PathKind Probe(const std::string& s, bool* pbPlain) override {
        if (pbPlain) *pbPlain = true;
        struct stat st;
        if (::stat(Real(s).c_str(), &st) != 0) return PathKind::none;
        return S_ISDIR(st.st_mode) ? PathKind::directory : PathKind::file;
    }
    bool IsKnownDrive(char c) override { return c == 'c' || c == 'C'; }
    std::string CurrentDirectory() override { return "c:\\"; }
    // Directories get 0x10 and files get 0x20. Entries that fail lstat and entries of any other
    // type are left out.
    std::vector<CDirEntry> ListDirectory(const std::string& strDir) override {
        std::vector<CDirEntry> list;
        std::string real = Real(strDir);
        DIR* d = ::opendir(real.c_str());
        if (!d) return list;
        if (real.back() != '/') real += '/';
        std::string win = strDir.empty() || strDir.back() == '\\' ? strDir : strDir + '\\';
        while (dirent* e = ::readdir(d)) {
            if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
            unsigned char type = e->d_type;
            // Some file systems leave d_type unknown. lstat rather than stat keeps a link classed
            // as a link, so the check below skips it.
            if (type == DT_UNKNOWN) {
                struct stat st;
                if (::lstat((real + e->d_name).c_str(), &st) != 0) continue;
                type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_LNK;
            }
            if (type != DT_DIR && type != DT_REG) continue; // grep -r follows no links either
            list.push_back({e->d_name, type == DT_DIR ? 0x10u : 0x20u, 0, 0});
            m_real[AnsiLower(win + e->d_name)] = real + e->d_name;
        }
        ::closedir(d);
        return list;
    }
    // ENOENT becomes fileNotFound, and every other open failure becomes accessDenied.
    std::unique_ptr<CByteSource> OpenRead(const std::string& strPath) override {
        int fd = ::open(Real(strPath).c_str(), O_RDONLY);
        if (fd < 0)
            throw CFileException(errno == ENOENT ? CFileException::fileNotFound
                                                 : CFileException::accessDenied);
        return std::make_unique<CSource>(fd);
    }

private:
    // The source owns the descriptor and closes it when destroyed.
    class CSource : public CByteSource {
    public:
        explicit CSource(int fd) : m_fd(fd) {}
        ~CSource() override { ::close(m_fd); }
        // A return of 0 means end of file. A failed read throws hardIO instead of returning a
        // count.
        std::size_t Read(char* p, std::size_t n) override {
            ssize_t r = ::read(m_fd, p, n);
            if (r < 0) throw CFileException(CFileException::hardIO);
            return static_cast<std::size_t>(r);
        }

    private:
        int m_fd;
    };

    std::string Real(std::string s) {
        if (s.size() > 3 && s.back() == '\\') s.pop_back();
        auto it = m_real.find(AnsiLower(s));
        if (it != m_real.end()) return it->second;
        std::string r = s.size() >= 2 && s[1] == ':' ? s.substr(2) : s;
        std::replace(r.begin(), r.end(), '\\', '/');
        return r.empty() ? "/" : r;
    }
    std::map<std::string, std::string> m_real; // lower-case program path -> real path
};

class CBenchHost : public CHost {
public:
    CFileSystem& Files() override { return m_files; }
    // Only the three search messages have text. Any other id comes back as "*id*", so its use
    // shows up in the log.
    std::string ResString(unsigned nId) override {
        switch (nId) {
        case IDS_GREP_TOTAL:
            return "Total found = %lld";
        case IDS_GREP_GAVE_UP:
            return "%s(%lld): the pattern is too complex to search this line";
        case IDS_GREP_CANNOT_READ:
            return "Error accessing '%s': %s";
        default:
            return "*" + std::to_string(nId) + "*";
        }
    }
    // A call to Settings ends the process, so a run that reaches it stops instead of being timed.
    const CQxSettings& Settings() const override { std::abort(); }
    void SetArrange(int) override {}
    void AddRecentFile(const std::string&) override {}
    void RecentFilesChanged() override {}
    // Every question is answered with cancel, so nothing waits for a user.
    int ShowMessage(unsigned, const std::string&) override { return ANSWER_CANCEL; }
    void Alert(unsigned) override {}
    void MemoryAlert() override {}
    void StatusMessage(unsigned, int) override {}
    void StatusText(const std::string&, int) override {}
    void BeginWait(bool) override {}
    void EndWait() override {}
    void ShowHelp(int) override {}

    CPosixFiles m_files;
};

// The log as text, as the results window would get it.
class CTextLog : public CGrepOutput {
public:
    std::string m_strText;
    // Each line is stored with CR LF, as in the results window. Returning true lets the search go
    // on.
    bool AppendLine(std::string_view line) override {
        m_strText.append(line);
        m_strText += "\r\n";
        return true;
    }
};

double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

struct CRun {
    // Starting at 1e9 makes the first measured run replace it when the fastest run is kept.
    double dSeconds = 1e9;
    long lHits = 0;
    std::size_t nFiles = 0;
};

// Each of the three runs uses a fresh host, so the path map starts empty. Collecting the file set,
// compiling the pattern and searching are all timed together. A pattern that fails to compile
// exits with 2.
CRun RunOurs(const std::string& dir, const std::string& files, const std::string& pattern, bool bWord) {
    CRun best;
    for (int i = 0; i < 3; ++i) {
        CBenchHost host;
        auto t0 = std::chrono::steady_clock::now();
        std::vector<std::string> names = GrepFileSet(host.m_files, dir, files, true);
        PatternBuffer buffer(40);
        if (CompileGrepPattern(pattern, true, bWord, buffer) != REGEX_OK) std::exit(2);
        CTextLog log;
        CGrepSearch search(host, buffer, CGrepOptions{true, "c:\\"}, log);
        CGrepResult r = search.SearchFiles(names);
        double d = Seconds(std::chrono::steady_clock::now() - t0);
        if (d < best.dSeconds) best = {d, r.m_lTotal, names.size()};
    }
    return best;
}

// LC_ALL=C and -w match the program's byte-wise, whole-word search. With -n each match is one
// output line, so counting newlines counts the matching lines. Shell start-up is inside the
// timing, and no file count is available.
CRun RunGrep(const std::string& dir, const std::string& include, const std::string& pattern, bool bWord) {
    std::string cmd = "LC_ALL=C grep -rn" + std::string(bWord ? "w" : "") + " --include='" + include +
                      "' -e '" + pattern + "' " + dir;
    CRun best;
    for (int i = 0; i < 3; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        FILE* p = ::popen(cmd.c_str(), "r");
        if (!p) std::exit(2);
        long lLines = 0;
        char buf[1 << 16];
        // The output is read to the end before pclose, so grep is never cut short.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
            lLines += std::count(buf, buf + n, '\n');
        ::pclose(p);
        double d = Seconds(std::chrono::steady_clock::now() - t0);
        if (d < best.dSeconds) best = {d, lLines, 0};
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = argc > 1 ? argv[1] : "/usr/include";
    const std::string include = argc > 2 ? argv[2] : "*.h";
    std::string winDir = "c:" + dir;
    std::replace(winDir.begin(), winDir.end(), '/', '\\');
    struct {
        const char* name;
        const char* ours; // our syntax (\< \> are added for words)
        const char* grep; // grep's basic syntax (-w for words)
        bool bWord;
    } patterns[] = {
        {"rare literal", "mutex_lock", "mutex_lock", false},
        {"word pattern", "[A-Z][A-Z_]*_MAX", "[A-Z][A-Z_]*_MAX", true},
        {"common word", "struct", "struct", false},
    };
    // This warm-up result is thrown away. It reads the tree once so the first timed runs do not
    // pay for cold reads.
    RunGrep(dir, include, "warm the page cache", false);
    std::printf("%s, %s, subdirectories; best of three, seconds\n", dir.c_str(), include.c_str());
    std::printf("%-14s %10s %10s %8s %8s %7s %7s\n", "pattern", "hits", "grep hits", "files", "ours", "grep",
                "ratio");
    for (const auto& p : patterns) {
        CRun ours = RunOurs(winDir, include, p.ours, p.bWord);
        CRun grep = RunGrep(dir, include, p.grep, p.bWord);
        // The ratio is the program's time divided by grep's, so a ratio above 1 means the program
        // was slower.
        std::printf("%-14s %10ld %10ld %8zu %8.3f %7.3f %7.2f\n", p.name, ours.lHits, grep.lHits, ours.nFiles,
                    ours.dSeconds, grep.dSeconds, ours.dSeconds / grep.dSeconds);
    }
    return 0;
}
