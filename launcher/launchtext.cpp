// The texts the launcher builds from its command line and the registration database.
#include "launcher/launchtext.h"

namespace {
constexpr std::string_view PLACEHOLDER = "%1";
}

std::string FileNameFromCommandLine(std::string_view cmdLine) {
    std::string_view name = cmdLine;
    std::size_t first = name.find_first_not_of(" \t");
    std::size_t last = name.find_last_not_of(" \t");
    if (first != std::string_view::npos) {
        std::string_view trimmed = name.substr(first, last - first + 1);
        if (trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"')
            return std::string(trimmed.substr(1, trimmed.size() - 2));
    }
    return std::string(name);
}

std::string BuildOpenCommand(std::string_view fileName) {
    std::string text = "[open(\"";
    text += fileName;
    text += "\")]";
    return text;
}

std::string ExpandRegisteredCommand(std::string_view command, std::string_view fileName) {
    std::string result;
    std::size_t pos = 0;
    for (;;) {
        std::size_t found = command.find(PLACEHOLDER, pos);
        if (found == std::string_view::npos) break;
        bool bQuoted = found > pos && command[found - 1] == '"' &&
                       found + PLACEHOLDER.size() < command.size() &&
                       command[found + PLACEHOLDER.size()] == '"';
        std::size_t begin = bQuoted ? found - 1 : found;
        std::size_t end = found + PLACEHOLDER.size() + (bQuoted ? 1 : 0);
        result += command.substr(pos, begin - pos);
        if (!fileName.empty()) {
            result += '"';
            result += fileName;
            result += '"';
        }
        pos = end;
    }
    result += command.substr(pos);
    return result;
}
