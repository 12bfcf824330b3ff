// What the status bar fields show. Portable: no Windows header here.
#include "statusbar/fieldtext.h"

#include <cstdio>

namespace {
constexpr std::size_t SUFFIX_MAX = 4;
constexpr unsigned TIMER_MAX_MILLIS = 0x7FFFFFFF; // the longest timer the system accepts
} // namespace

CClockFormat MakeClockFormat(std::string_view sTime, int iTime, std::string_view s1159,
                             std::string_view s2359) {
    CClockFormat fmt;
    fmt.b24Hour = iTime != 0;
    fmt.cSeparator = sTime.empty() ? '\0' : sTime.front();
    fmt.strMorning = std::string(s1159.substr(0, SUFFIX_MAX));
    fmt.strAfternoon = std::string(s2359.substr(0, SUFFIX_MAX));
    return fmt;
}

std::string FormatClockTime(int nHour, int nMinute, const CClockFormat& fmt) {
    int nShown = nHour;
    const std::string* pSuffix = nullptr;
    if (!fmt.b24Hour) {
        nShown = nHour % 12 == 0 ? 12 : nHour % 12;
        pSuffix = nHour < 12 ? &fmt.strMorning : &fmt.strAfternoon;
    }
    // The separator is a plain character, never part of a format, so '%' shows as itself.
    std::string text = std::to_string(nShown);
    if (fmt.cSeparator) text += fmt.cSeparator;
    char minute[16];
    std::snprintf(minute, sizeof minute, "%02d", nMinute);
    text += minute;
    if (pSuffix) text += *pSuffix;
    return text;
}

std::vector<std::string> WidestClockTexts(const CClockFormat& fmt) {
    // A two-digit hour with either suffix; in the 24-hour clock both are two-digit times.
    return {FormatClockTime(10, 40, fmt), FormatClockTime(22, 40, fmt)};
}

std::string FormatCurPos(long long llLine, unsigned nColumn) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld : %u", llLine, nColumn);
    return buf;
}

std::vector<std::string> SplitSelectionItems(std::string_view items) {
    std::vector<std::string> result;
    if (items.empty()) return result;
    for (;;) {
        std::size_t comma = items.find(',');
        result.emplace_back(items.substr(0, comma));
        if (comma == std::string_view::npos) break;
        items.remove_prefix(comma + 1);
    }
    return result;
}

unsigned MessageTimeoutMillis(unsigned nSeconds) {
    unsigned long long ms = static_cast<unsigned long long>(nSeconds) * 1000u;
    return ms > TIMER_MAX_MILLIS ? TIMER_MAX_MILLIS : static_cast<unsigned>(ms);
}
