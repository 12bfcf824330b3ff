// What the status bar fields show, worked out from plain values: the clock time in the user's
// international settings, the caret position, selection items, message timeouts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A snapshot of the time settings of WIN.INI [intl] that the clock uses.
struct CClockFormat {
    bool b24Hour = false;
    char cSeparator = ':';         // '\0' when the setting is present but empty
    std::string strMorning = "am"; // at most 4 characters, as are the afternoon ones
    std::string strAfternoon = "pm";
};

// From the raw profile values: "sTime" (only its first character counts), "iTime" (0 is the
// 12-hour clock), "s1159" and "s2359" (cut to 4 characters).
CClockFormat MakeClockFormat(std::string_view sTime, int iTime, std::string_view s1159,
                             std::string_view s2359);

// 14:05 or 2:05pm: no leading zero for the hour, 12 for the 12-hour clock's 0.
std::string FormatClockTime(int nHour, int nMinute, const CClockFormat& fmt);

// The texts a clock field may show at its widest, for measuring it.
std::vector<std::string> WidestClockTexts(const CClockFormat& fmt);

// "line : column"; the line is shown signed, so -1 blanks a position honestly. The line is a
// hex view's byte offset too, so it takes a file's whole 64-bit range.
std::string FormatCurPos(long long llLine, unsigned nColumn);

// The pieces between commas; an empty text has none.
std::vector<std::string> SplitSelectionItems(std::string_view items);

// Milliseconds for a message timeout, without wrapping for long ones.
unsigned MessageTimeoutMillis(unsigned nSeconds);
