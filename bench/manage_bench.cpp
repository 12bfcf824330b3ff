// Benchmark of Manage Files' copy (through a temporary file beside the destination, times and
// attributes carried over) against cp -p, on 2,000 small files and one 200 MB file, in the same run.
// Run by hand; see bench/README.md.
#include "search/filemanage.h"

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The program's paths use backslashes; the bench runs them on this system's file names.
std::string Native(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}
// Inverse of Native, so paths handed back to the copy code, such as the temporary name from
// CreateTemp, are in its backslash form.
std::string Ours(std::string path) {
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// Every failure here becomes a hard I/O CFileException carrying the current errno, so it must be
// called before anything else can change errno.
[[noreturn]] void Fail(const std::string& path) { throw CFileException(CFileException::hardIO, errno, path); }

constexpr std::uint64_t UNIX_EPOCH_TICKS = 116444736000000000ULL; // 1970 in 100 ns ticks since 1601
// Worked example: tv_sec 1 and tv_nsec 500 give UNIX_EPOCH_TICKS + 10000000 + 5; any part below
// 100 ns is dropped.
std::uint64_t Ticks(const timespec& t) {
    return UNIX_EPOCH_TICKS + static_cast<std::uint64_t>(t.tv_sec) * 10000000ULL +
           static_cast<std::uint64_t>(t.tv_nsec) / 100;
}
// Inverse of Ticks; n is unsigned, so it expects a value at or after UNIX_EPOCH_TICKS, which Ticks
// always gives for non-negative seconds.
timespec TimeOf(std::uint64_t n) {
    n -= UNIX_EPOCH_TICKS;
    return {static_cast<time_t>(n / 10000000ULL), static_cast<long>(n % 10000000ULL) * 100};
}

// Owns a read-only descriptor from construction to destruction; a failed open throws, so a
// constructed object always holds an open descriptor.
class CFdSource : public CByteSource {
public:
    explicit CFdSource(const std::string& path) : m_fd(::open(Native(path).c_str(), O_RDONLY)) {
        if (m_fd < 0) Fail(path);
    }
    ~CFdSource() override { ::close(m_fd); }
    int Fd() const { return m_fd; }
    // Returns 0 at end of file; a short count is normal and not an error.
    std::size_t Read(char* p, std::size_t n) override {
        ssize_t r = ::read(m_fd, p, n);
        if (r < 0) Fail("read");
        return static_cast<std::size_t>(r);
    }

private:
    int m_fd;
};

// Takes over the given descriptor; Close sets it to -1 so the destructor does not close it a
// second time.
class CFdSink : public CByteSink {
public:
    explicit CFdSink(int fd) : m_fd(fd) {}
    ~CFdSink() override {
        if (m_fd >= 0) ::close(m_fd);
    }
    void Write(const char* p, std::size_t n) override {
        // write may take fewer bytes than asked, so it loops until all are written; a zero return
        // is treated as failure so the loop cannot spin forever.
        while (n) {
            ssize_t w = ::write(m_fd, p, n);
            if (w <= 0) Fail("write");
            p += w;
            n -= static_cast<std::size_t>(w);
        }
    }
    void Close() override {
        if (::close(m_fd) != 0) Fail("close");
        m_fd = -1;
    }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// The copy's file operations on this system; status and removal as the copy needs them.
class CPosixOps : public CManageFileOps {
public:
    bool GetStatus(const std::string&, CManageStatus&) override { return false; }
    bool SameFile(const std::string&, const std::string&) override { return false; }
    std::unique_ptr<CByteSource> OpenRead(const std::string& path) override {
        return std::make_unique<CFdSource>(path);
    }
    std::unique_ptr<CByteSink> CreateTemp(const std::string& dir, std::string& path) override {
        // mkstemp replaces the six trailing X's and creates the file exclusively; the name is
        // appended to dir with no separator, so dir must already end in one.
        std::string name = Native(dir) + "QXTXXXXXX";
        int fd = ::mkstemp(name.data());
        if (fd < 0) Fail(dir);
        path = Ours(name);
        return std::make_unique<CFdSink>(fd);
    }
    // In the kernel, as cp does; where the file systems cannot (nothing copied yet), through the buffer.
    bool CopyContents(CByteSource& in, CByteSink& out) override {
        auto* pIn = dynamic_cast<CFdSource*>(&in);
        auto* pOut = dynamic_cast<CFdSink*>(&out);
        if (!pIn || !pOut) return false;
        // Null offsets make copy_file_range advance both descriptors' positions; each call asks
        // for up to 1 GiB, and a return of 0 marks the end of the input.
        for (bool bAny = false;; bAny = true) {
            const ssize_t n = ::copy_file_range(pIn->Fd(), nullptr, pOut->Fd(), nullptr, std::size_t{1} << 30, 0);
            if (n == 0) return true;
            if (n < 0) {
                if (!bAny && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
                    return false;
                Fail("copy");
            }
        }
    }
    void SetTimesAndAttributes(const std::string& path, const CManageStatus& st) override {
        // utimensat takes the access time first and the modification time second.
        timespec times[2] = {TimeOf(st.m_nAccessTime), TimeOf(st.m_nWriteTime)};
        if (::utimensat(AT_FDCWD, Native(path).c_str(), times, 0) != 0) Fail(path);
        // Only the lowest attribute bit counts: set gives 0444, clear gives 0644, so the source's
        // other permission bits are not carried over.
        if (::chmod(Native(path).c_str(), (st.m_nAttributes & 1) ? 0444 : 0644) != 0) Fail(path);
    }
    // Any error from unlink is ignored.
    void Remove(const std::string& path) override { ::unlink(Native(path).c_str()); }
    void Rename(const std::string& from, const std::string& to, bool) override {
        // rename replaces an existing destination in one step, which holds only within one file
        // system.
        if (::rename(Native(from).c_str(), Native(to).c_str()) != 0) Fail(to);
    }
    void Touch(const std::string&) override {}
};

// Builds the status the copy takes from stat, exiting with 2 on failure. The create time is set to
// the modification time, and the low attribute bit is set when the owner write bit is clear,
// matching the read-only test in SetTimesAndAttributes.
CManageStatus StatusOf(const std::string& path) {
    struct stat sb {};
    if (::stat(path.c_str(), &sb) != 0) std::exit(2);
    CManageStatus st;
    st.m_strFullPath = Ours(path);
    st.m_nSize = static_cast<std::uint64_t>(sb.st_size);
    st.m_nAccessTime = Ticks(sb.st_atim);
    st.m_nWriteTime = st.m_nCreateTime = Ticks(sb.st_mtim);
    st.m_nAttributes = (sb.st_mode & 0200) ? 0x20 : 0x21;
    return st;
}

void WriteFile(const std::string& path, std::size_t n, unsigned seed) {
    std::string data(n, '\0');
    // Each file's letters depend on the seed: for i = 0 and seed 3, (0*7+3)%26 = 3 gives 'd'.
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<char>('a' + (i * 7 + seed) % 26);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f || std::fwrite(data.data(), 1, n, f) != n) std::exit(2);
    std::fclose(f);
}

double Seconds(const std::function<void()>& run) {
    auto t0 = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Sh(const std::string& cmd) {
    if (std::system(cmd.c_str()) != 0) std::exit(3);
}

} // namespace

int main(int argc, char** argv) {
    const int nSmall = argc > 1 ? std::atoi(argv[1]) : 2000;
    const std::size_t nBigMb = argc > 2 ? static_cast<std::size_t>(std::atoi(argv[2])) : 200;
    const std::string root = "/tmp/orbeld_manage_bench";
    // Starts from an empty tree each run, so no output left from an earlier run can pass the
    // checks at the end.
    Sh("rm -rf " + root + " && mkdir -p " + root + "/src " + root + "/ours " + root + "/cp");
    std::vector<std::string> names;
    for (int i = 0; i < nSmall; ++i) {
        names.push_back("f" + std::to_string(i) + ".txt");
        // Sizes cycle through 50 steps from 200 to 2160 bytes (200 + 49*40).
        WriteFile(root + "/src/" + names.back(), 200 + static_cast<std::size_t>(i % 50) * 40, static_cast<unsigned>(i));
    }
    // Megabytes to bytes: 200 << 20 = 209715200.
    WriteFile(root + "/src/big.bin", nBigMb << 20, 1);
    CPosixOps ops;

    // The stat of each source happens inside the timed region, so our time includes building the
    // status as well as the copy.
    auto ours = [&](const std::vector<std::string>& files) {
        return Seconds([&] {
            for (const std::string& name : files)
                CopyFileSafely(ops, StatusOf(root + "/src/" + name), Ours(root + "/ours/" + name), true);
        });
    };
    // Times one cp -p run through the shell, including the shell's start-up; the shell expands the
    // f*.txt glob.
    auto cp = [&](const std::string& what) {
        return Seconds([&] { Sh("cp -p " + what + " " + root + "/cp/"); });
    };
    // Taking turns, best of three each, so both meet the same load and page cache.
    double bestOursSmall = 1e9, bestCpSmall = 1e9, bestOursBig = 1e9, bestCpBig = 1e9;
    for (int round = 0; round < 3; ++round) {
        bestOursSmall = std::min(bestOursSmall, ours(names));
        bestCpSmall = std::min(bestCpSmall, cp(root + "/src/f*.txt"));
        bestOursBig = std::min(bestOursBig, ours({"big.bin"}));
        bestCpBig = std::min(bestCpBig, cp(root + "/src/big.bin"));
    }
    // Checks that the big file was copied byte for byte; a mismatch makes Sh exit with 3.
    Sh("cmp -s " + root + "/src/big.bin " + root + "/ours/big.bin");
    // f1999.txt exists only when nSmall is at least 2000, so the test after || lets smaller runs
    // pass this check.
    Sh("cmp -s " + root + "/src/f1999.txt " + root + "/ours/f1999.txt || test " + std::to_string(nSmall) + " -lt 2000");
    std::printf("%-24s %10s %10s %8s\n", "set", "ours s", "cp -p s", "ratio");
    std::printf("%-24s %10.3f %10.3f %8.2f\n", (std::to_string(nSmall) + " small files").c_str(), bestOursSmall,
                bestCpSmall, bestOursSmall / bestCpSmall);
    std::printf("%-24s %10.3f %10.3f %8.2f\n", (std::to_string(nBigMb) + " MB file").c_str(), bestOursBig, bestCpBig,
                bestOursBig / bestCpBig);
    // Reached only when both checks passed, so a failed run leaves its files behind to look at.
    Sh("rm -rf " + root);
    return 0;
}
