// Environment profiles and the Select Project and Configure decisions.
#include "core/profile.h"
#include "core/settings.h"
#include "framework/ansi.h"
#include "resources/resource.h"

#include <algorithm>

// Derives environment defaults from string resources, reads include directories out of a
// compiler's verbose output, turns profile lines into key=value form and back, and decides which
// Select Project buttons are enabled. EnvDefault reaches the strings only through the caller's
// CStringLookup, so a test can serve its own table.
std::string EnvDefault(const CStringLookup& lookup, unsigned nKeyId, int nEnvironment) {
    if (nEnvironment == SECTION_HOST_ENVIRONMENT) {
        // One string of "key=value" lines: the host's chain needs only a few keys.
        const std::string key = lookup(nKeyId) + "=", lines = lookup(IDS_HOST_DEFAULTS);
        // The first line that starts with "key=" wins; a key on no line gives an empty default.
        for (std::size_t at = 0; at < lines.size();) {
            std::size_t end = lines.find('\n', at);
            if (end == std::string::npos) end = lines.size();
            if (lines.compare(at, key.size(), key) == 0) return lines.substr(at + key.size(), end - at - key.size());
            at = end + 1;
        }
        return {};
    }
    int nEnv = nEnvironment - SECTION_FIRST_ENVIRONMENT;
    if (nEnv < 0 || nEnv >= ENV_WITH_DEFAULTS) return {};
    // Each environment with defaults has a block of ENV_KEY_COUNT strings after the key names:
    // environment 0 reads nKeyId + ENV_KEY_COUNT, environment 1 reads nKeyId + 2 * ENV_KEY_COUNT.
    std::string value = lookup(nKeyId + ENV_KEY_COUNT * static_cast<unsigned>(nEnv + 1));
    // A string of one blank comes back as an empty default.
    return value == " " ? std::string() : value;
}

std::vector<std::string> CompilerIncludeDirs(std::string_view output) {
    std::vector<std::string> dirs;
    bool bInList = false;
    for (std::size_t at = 0; at < output.size();) {
        // A find of npos is clamped to the size, so the last line needs no newline, and at then
        // passes the end and stops the loop.
        std::size_t end = std::min(output.find('\n', at), output.size());
        std::string_view line = output.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!bInList) {
            // Only the angle-bracket list is collected; every line before its heading is skipped.
            bInList = line.rfind("#include <...> search starts here:", 0) == 0;
            continue;
        }
        if (line.rfind("End of search list.", 0) == 0) break;
        // Each directory is indented by one blank; some compilers mark framework directories.
        std::size_t first = line.find_first_not_of(' ');
        if (first == std::string_view::npos) continue;
        line.remove_prefix(first);
        constexpr std::string_view framework = " (framework directory)";
        // The size check keeps a line that is nothing but the marker.
        if (line.size() > framework.size() && line.substr(line.size() - framework.size()) == framework)
            line.remove_suffix(framework.size());
        dirs.emplace_back(line);
    }
    return bInList ? dirs : std::vector<std::string>();
}

std::string ProfileLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

void SplitProfileLine(std::string_view line, std::string& strKey, std::string& strValue) {
    std::size_t eq = line.find('=');
    strKey.assign(line.substr(0, eq));
    // A line without '=' is all key with an empty value; only the first '=' splits, so "a=b=c"
    // gives key "a" and value "b=c".
    strValue.assign(eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1));
}

CSelectButtons SelectButtonsForText(const std::string& strText, const std::string& strProjectDir) {
    if (strText.empty()) return {false, false};
    // The first flag is set when the text differs from the project directory, compared by
    // AnsiLower; the second when a project directory is set. Empty text sets neither.
    return {AnsiLower(strText) != AnsiLower(strProjectDir), !strProjectDir.empty()};
}

CSelectButtons SelectButtonsForEntry(int nIndex, int nCurrent) {
    // The entry of the current project sets only the second flag; any other entry sets only the
    // first.
    return {nIndex != nCurrent, nIndex == nCurrent};
}
