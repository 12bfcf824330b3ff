// Include lookup over a long search path: ours against a shell loop testing each directory.
// Build and run: see bench/README.md.
#include "ui/helplookup.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The real file system with the program's backslashes read as slashes.
class CPosixFiles : public CFileSystem {
public:
    std::string FullPath(const std::string& p) override { return p; }
    // Sets *pbPlain to false whenever it is given, and sorts what stat finds into directory or
    // file only; a failed stat, whatever the errno, reads as no path at all.
    PathKind Probe(const std::string& p, bool* pbPlain) override {
        if (pbPlain) *pbPlain = false;
        std::string path = p;
        for (char& c : path)
            if (c == '\\') c = '/';
        struct stat st {};
        if (stat(path.c_str(), &st) != 0) return PathKind::none;
        return S_ISDIR(st.st_mode) ? PathKind::directory : PathKind::file;
    }
};

// Elapsed time on the monotonic clock, so a change to the system clock during the run cannot skew
// a measurement.
double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double ShellSeconds(const std::string& script) {
    auto start = std::chrono::steady_clock::now();
    // The script sits inside single quotes, so it must contain none itself; the loop below uses
    // only double quotes. A failing shell is reported, but its time is still returned.
    if (std::system(("bash -c '" + script + "'").c_str()) != 0) std::fprintf(stderr, "shell failed\n");
    return Seconds(start);
}

} // namespace

int main(int argc, char** argv) {
    const int nDirs = 200;
    const int nRounds = argc > 1 ? std::atoi(argv[1]) : 200;
    const std::string root = "/tmp/orbeld_include_bench";
    std::string list, dirs;
    for (int i = 0; i < nDirs; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "/d%03d", i);
        std::string dir = root + name;
        std::system(("mkdir -p " + dir).c_str());
        list += (i ? ";" : "") + dir;
        dirs += " " + dir;
    }
    // Only the last directory holds the header, so each lookup, ours and the shell's alike, has to
    // pass all 200 entries before it finds it.
    std::ofstream(root + "/d199/probe.h") << "int probe;\n";

    CPosixFiles fs;
    // The directories go in as one ';'-separated string, e.g.
    // "/tmp/orbeld_include_bench/d000;/tmp/orbeld_include_bench/d001;...".
    std::vector<std::string> path = IncludeSearchPath({list});
    auto start = std::chrono::steady_clock::now();
    std::size_t nFound = 0;
    for (int r = 0; r < nRounds; ++r)
        nFound += !FindIncludedFile(fs, "", "probe.h", false, path).empty();
    double ours = Seconds(start);

    // The cost of starting bash with nothing to do, taken off the loop's time so the comparison is
    // of the lookups alone.
    double empty = ShellSeconds("true");
    double shell = ShellSeconds("for r in $(seq " + std::to_string(nRounds) + "); do for d in" + dirs +
                                "; do test -f \"$d/probe.h\" && break; done; done") -
                   empty;
    std::printf("%d lookups over %d directories (found %zu)\n", nRounds, nDirs, nFound);
    std::printf("ours  %.4f s (%.1f us a lookup)\n", ours, ours * 1e6 / nRounds);
    std::printf("shell %.4f s (%.1f us a lookup, bash start-up of %.4f s taken off)\n", shell,
                shell * 1e6 / nRounds, empty);
    std::printf("ours/shell %.3f\n", ours / shell);
    // Exit status 1 if any round's lookup came back empty.
    return nFound == static_cast<std::size_t>(nRounds) ? 0 : 1;
}
