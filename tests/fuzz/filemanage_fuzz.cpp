// libFuzzer target for Manage Files' destination names and confirmation lists: a destination keeps
// the To text's directory and takes nothing of the source's, "*" and "*.*" keep the whole name,
// "*.ext" swaps only the extension, a To name without wildcards is taken as written; a list of
// names comes back from its confirmation text as the same names.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        search/filemanage.cpp search/fileset.cpp core/filesystem.cpp core/host.cpp core/fileref.cpp
//        framework/charclass.cpp framework/exceptions.cpp tests/fuzz/filemanage_fuzz.cpp -o /tmp/filemanage_fuzz
// Input: the To text, a newline, the source path; then names, one a line, for the list.
#include "search/filemanage.h"
#include "tests/unit/fake_host.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

const char* const SEPARATORS = "\\/:";

// The plain rules, stated once more on their own.
std::string_view DirPart(std::string_view s) {
    std::size_t n = s.find_last_of(SEPARATORS);
    return n == std::string_view::npos ? std::string_view() : s.substr(0, n + 1);
}

std::string_view NamePart(std::string_view s) {
    return s.substr(DirPart(s).size());
}

bool HasWildcard(std::string_view s) {
    return s.find_first_of("*?") != std::string_view::npos;
}

void Check(bool b) {
    if (!b) std::abort();
}

void CheckDestination(std::string_view to, std::string_view source) {
    const std::string out = ApplyWildcards(to, source);
    const std::string_view dir = DirPart(to), pattern = NamePart(to), name = NamePart(source);
    Check(out.compare(0, dir.size(), dir) == 0);
    // Whatever the pattern makes of the source's name, no separator of the source comes with it.
    Check(std::string_view(out).substr(dir.size()).find_first_of(SEPARATORS) == std::string_view::npos);
    if (pattern == "*" || pattern == "*.*") Check(out == std::string(dir).append(name));
    std::size_t point = pattern.rfind('.');
    // (A name that starts with its only point has no extension: ".profile" stays whole.)
    if (!HasWildcard(pattern) && pattern.find('.') == point && point != 0 && point + 1 != pattern.size())
        Check(out == to);
    if (pattern.size() > 2 && pattern.substr(0, 2) == "*." && !HasWildcard(pattern.substr(2)) &&
        pattern.find('.', 2) == std::string_view::npos) {
        std::size_t srcPoint = name.rfind('.');
        std::string_view base = srcPoint == std::string_view::npos || srcPoint == 0 ? name : name.substr(0, srcPoint);
        Check(out == std::string(dir).append(base).append(pattern.substr(1)));
    }
}

void CheckList(const std::vector<std::string>& names) {
    CFakeHost host;
    std::vector<std::string> back;
    Check(SplitFileList(host, FileListText(names), back));
    Check(back == names);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view in(reinterpret_cast<const char*>(data), size);
    std::size_t nl = in.find('\n');
    if (nl == std::string_view::npos) return 0;
    std::string_view to = in.substr(0, nl), rest = in.substr(nl + 1);
    nl = rest.find('\n');
    std::string_view source = rest.substr(0, nl);
    if (to.find('\0') != std::string_view::npos || source.find('\0') != std::string_view::npos) return 0;
    // The system strips points and blanks from the end of a file name: no source ends with one.
    if (!source.empty() && (source.back() == '.' || source.back() == ' ')) return 0;
    CheckDestination(to, source);

    // Names as a file set makes them: not empty, no quote, no line end, no blank at either end.
    std::vector<std::string> names;
    for (std::string_view list = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
         !list.empty();) {
        std::size_t end = list.find('\n');
        std::string_view n = list.substr(0, end);
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
        if (n.empty() || n.front() == ' ' || n.back() == ' ' || n.find_first_of("\"\r\t") != std::string_view::npos ||
            n.find('\0') != std::string_view::npos)
            return 0;
        names.emplace_back(n);
    }
    CheckList(names);
    return 0;
}
