// The date and time texts of printed headers and footers.
#include "print/datetext.h"

#include <cstdio>
#include <string_view>

namespace {
// Values longer than the system's buffers for them are cut as the system cuts them.
std::string ReadCut(CIntlSettings& intl, const char* pszKey, const char* pszDefault, std::size_t nMax) {
    std::string value = intl.GetString(pszKey, pszDefault);
    if (value.size() > nMax) value.resize(nMax);
    return value;
}

// A two-digit value below 10 gets a leading zero (7 gives "07"). Longer values are never cut.
void AppendNumber(std::string& out, int nValue, bool bTwoDigits) {
    char buf[16];
    std::snprintf(buf, sizeof buf, bTwoDigits ? "%02d" : "%d", nValue);
    out += buf;
}

// The word number nIndex (from 0) of a text of words separated by blanks; empty when there is none.
std::string_view Word(std::string_view words, int nIndex) {
    // For "Sun Mon Tue" and nIndex 1, the blank at 3 moves pos to 4, and the next blank at 7 ends
    // the word "Mon". With nIndex 3 the blanks run out and the word is empty.
    std::size_t pos = 0;
    for (int i = 0; i < nIndex; ++i) {
        pos = words.find(' ', pos);
        if (pos == std::string_view::npos) return {};
        ++pos;
    }
    std::size_t end = words.find(' ', pos);
    return words.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
}

// The result is at least 1 for any pos inside the picture, so the callers' loops always advance.
// For "yyyy/M" at 0 it is 4.
std::size_t RunLength(std::string_view picture, std::size_t pos) {
    std::size_t end = pos;
    while (end < picture.size() && picture[end] == picture[pos])
        ++end;
    return end - pos;
}

void AppendYear(std::string& out, const CDateTime& time, std::size_t nRun) {
    // The added 100 keeps a negative nYear (a year before 1900) within 0-99: -1 gives "99" and 105
    // gives "05". A longer run prints the whole year, unpadded.
    if (nRun <= 2)
        AppendNumber(out, ((time.nYear % 100) + 100) % 100, true);
    else
        AppendNumber(out, time.nYear + 1900, false);
}

void AppendName(std::string& out, std::string_view name, std::size_t nRun) {
    // A run of three takes the first three bytes of the name. Any longer run takes the whole name.
    out += nRun == 3 ? name.substr(0, 3) : name;
}
} // namespace

void FormatTime(const CDateTime& time, CIntlSettings& intl, std::string& strText) {
    strText.clear();
    std::string sep = ReadCut(intl, "sTime", ":", 1);
    bool bLeadingZero = intl.GetInt("iTLzero", 0) != 0;
    // An iTime of 0, which is also the default, means the 12-hour clock. Hour 0 shows as 12 with
    // s1159, 12 shows as 12 with s2359, and 13 shows as 1. iTLzero pads only the hour, so the
    // defaults give "9:05 AM".
    bool b12Hour = intl.GetInt("iTime", 0) == 0;
    int nHour = time.nHour;
    std::string suffix;
    if (b12Hour) {
        if (nHour >= 12) {
            suffix = ReadCut(intl, "s2359", "PM", 7);
            if (nHour > 12) nHour -= 12;
        } else {
            suffix = ReadCut(intl, "s1159", "AM", 7);
            if (nHour == 0) nHour = 12;
        }
    }
    AppendNumber(strText, nHour, bLeadingZero);
    strText += sep;
    AppendNumber(strText, time.nMinute, true);
    if (b12Hour) strText += ' ' + suffix;
}

// Quotes are not special in this picture. With "M/d/yy", nMonth 2, nDay 7 and nYear 105, the text
// is "3/7/05"; "MM" would give "03".
void FormatShortDate(const CDateTime& time, CIntlSettings& intl, std::string& strText) {
    strText.clear();
    std::string picture = ReadCut(intl, "sShortDate", "M/d/yy", 79);
    for (std::size_t pos = 0; pos < picture.size();) {
        char c = picture[pos];
        std::size_t nRun = RunLength(picture, pos);
        switch (c) {
        case 'M':
            AppendNumber(strText, time.nMonth + 1, nRun > 1);
            break;
        case 'd':
            AppendNumber(strText, time.nDay, nRun > 1);
            break;
        case 'y':
            AppendYear(strText, time, nRun);
            break;
        default:
            strText += c;
            nRun = 1;
        }
        pos += nRun;
    }
}

void FormatLongDate(const CDateTime& time, CIntlSettings& intl, const CDateNames& names,
                    std::string& strText) {
    strText.clear();
    std::string_view day = Word(names.strDays, time.nWeekday);
    std::string_view month = Word(names.strMonths, time.nMonth);
    std::string picture = ReadCut(intl, "sLongDate", "dddd' 'MMMM' 'd' 'yyyy", 79);
    for (std::size_t pos = 0; pos < picture.size();) {
        char c = picture[pos];
        // Quoted text is copied without its quotes. A quote that is never closed copies the rest
        // of the picture and ends it.
        if (c == '\'') {
            std::size_t close = picture.find('\'', pos + 1);
            if (close == std::string::npos) {
                strText.append(picture, pos + 1);
                break;
            }
            strText.append(picture, pos + 1, close - pos - 1);
            pos = close + 1;
            continue;
        }
        std::size_t nRun = RunLength(picture, pos);
        switch (c) {
        case 'M':
            // One M gives the month number and two pad it to two digits. Three give the first
            // three bytes of the name, and more give the whole name. d works the same way with the
            // day names.
            if (nRun <= 2)
                AppendNumber(strText, time.nMonth + 1, nRun == 2);
            else
                AppendName(strText, month, nRun);
            break;
        case 'd':
            if (nRun <= 2)
                AppendNumber(strText, time.nDay, nRun == 2);
            else
                AppendName(strText, day, nRun);
            break;
        case 'y':
            AppendYear(strText, time, nRun);
            break;
        default:
            strText += c;
            nRun = 1;
        }
        pos += nRun;
    }
}
