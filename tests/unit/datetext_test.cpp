// The date and time texts of printed pages against the international settings.
#include "print/datetext.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
// Answers each setting from m_values when the key is present and otherwise returns the caller's
// default, so an empty map yields every default; each read of either kind adds one to m_nReads.
class CFakeIntl : public CIntlSettings {
public:
    std::map<std::string, std::string> m_values;
    int m_nReads = 0;
    std::string GetString(const char* pszKey, const char* pszDefault) override {
        ++m_nReads;
        auto it = m_values.find(pszKey);
        return it == m_values.end() ? pszDefault : it->second;
    }
    int GetInt(const char* pszKey, int nDefault) override {
        ++m_nReads;
        auto it = m_values.find(pszKey);
        // std::stoi parses the stored text, so a numeric setting stored as a word would throw
        // std::invalid_argument rather than fall back on the default.
        return it == m_values.end() ? nDefault : std::stoi(it->second);
    }
};

// Names are space-separated, days from Sunday and months from January, so weekday 5 picks "Friday"
// and month 2 picks "March", as the long-date cases expect.
const CDateNames NAMES{
    "Sunday Monday Tuesday Wednesday Thursday Friday Saturday",
    "January February March April May June July August September October November December"};

// Friday 5 March 1993.
CDateTime At(int nHour, int nMinute, int nYear = 93) {
    // The month is counted from zero and the year from 1900: nMonth 2 prints as 3 and nYear 93 as
    // 1993, while the 2005 cases pass 105.
    CDateTime t;
    t.nHour = nHour;
    t.nMinute = nMinute;
    t.nDay = 5;
    t.nMonth = 2;
    t.nYear = nYear;
    t.nWeekday = 5;
    return t;
}

enum Kind { TIME, SHORT_DATE, LONG_DATE };
struct Case {
    const char* pszName;
    Kind kind;
    std::map<std::string, std::string> settings;
    CDateTime time;
    const char* pszExpected;
};

TEST(DateText, FollowsTheInternationalSettings) {
    // Each case's settings replace the whole fake, so every key it leaves out takes the
    // formatter's default: a 12-hour clock with AM/PM, month/day/two-digit-year short dates and
    // "Friday March 5 1993" long dates. The cut suffix keeps seven characters ("afternoon!"
    // becomes "afterno"), and "dddddd" still gives the full name.
    const Case cases[] = {
        {"defaults time", TIME, {}, At(14, 5), "2:05 PM"},
        {"defaults short", SHORT_DATE, {}, At(14, 5), "3/5/93"},
        {"defaults long", LONG_DATE, {}, At(14, 5), "Friday March 5 1993"},
        {"24h leading zero", TIME, {{"iTime", "1"}, {"iTLzero", "1"}}, At(9, 5), "09:05"},
        {"24h no zero", TIME, {{"iTime", "1"}, {"iTLzero", "0"}}, At(9, 5), "9:05"},
        {"after midnight", TIME, {}, At(0, 30), "12:30 AM"},
        {"noon", TIME, {}, At(12, 0), "12:00 PM"},
        {"last minute", TIME, {}, At(23, 59), "11:59 PM"},
        {"full stop separator", TIME, {{"sTime", "."}}, At(14, 5), "2.05 PM"},
        {"only the first separator character", TIME, {{"sTime", "::"}}, At(14, 5), "2:05 PM"},
        {"suffixes cut to seven", TIME, {{"s2359", "afternoon!"}}, At(14, 5), "2:05 afterno"},
        {"own suffixes", TIME, {{"s1159", "vorm"}}, At(9, 5), "9:05 vorm"},
        {"dotted short", SHORT_DATE, {{"sShortDate", "dd.MM.yyyy"}}, At(1, 0), "05.03.1993"},
        {"two-digit year 2005", SHORT_DATE, {{"sShortDate", "yy"}}, At(1, 0, 105), "05"},
        {"full year 2005", SHORT_DATE, {{"sShortDate", "yyyy"}}, At(1, 0, 105), "2005"},
        {"quote plain in short", SHORT_DATE, {{"sShortDate", "d'M"}}, At(1, 0), "5'3"},
        {"empty short", SHORT_DATE, {{"sShortDate", ""}}, At(1, 0), ""},
        {"abbreviated long", LONG_DATE, {{"sLongDate", "ddd', 'd' 'MMM' 'yy"}}, At(1, 0), "Fri, 5 Mar 93"},
        {"unclosed quote", LONG_DATE, {{"sLongDate", "d 'of MMMM"}}, At(1, 0), "5 of MMMM"},
        {"numbers in long", LONG_DATE, {{"sLongDate", "dd/MM/yyyy"}}, At(1, 0), "05/03/1993"},
        {"empty long", LONG_DATE, {{"sLongDate", ""}}, At(1, 0), ""},
        {"long names past four", LONG_DATE, {{"sLongDate", "dddddd MMMMMM"}}, At(1, 0), "Friday March"},
    };
    for (const Case& c : cases) {
        CFakeIntl intl;
        intl.m_values = c.settings;
        // Starting from "old" shows that an empty picture leaves an empty result, so the text is
        // replaced rather than appended to.
        std::string text = "old";
        switch (c.kind) {
        case TIME:
            FormatTime(c.time, intl, text);
            break;
        case SHORT_DATE:
            FormatShortDate(c.time, intl, text);
            break;
        case LONG_DATE:
            FormatLongDate(c.time, intl, NAMES, text);
            break;
        }
        EXPECT_EQ(text, c.pszExpected) << c.pszName;
    }
}

TEST(DateText, ReadsTheSettingsAtEveryCall) {
    CFakeIntl intl;
    std::string text;
    FormatShortDate(At(1, 0), intl, text);
    EXPECT_EQ(text, "3/5/93");
    // A changed setting takes effect at the next call, so nothing from the first call is kept.
    intl.m_values["sShortDate"] = "yyyy-MM-dd";
    FormatShortDate(At(1, 0), intl, text);
    EXPECT_EQ(text, "1993-03-05");
}

TEST(DateText, LongPicturesAreCutAtTheSystemBuffer) {
    CFakeIntl intl;
    // The 79 dashes fill the picture before "yyyy" is reached, so the year is dropped and only the
    // dashes come back.
    intl.m_values["sLongDate"] = std::string(79, '-') + "yyyy";
    std::string text;
    FormatLongDate(At(1, 0), intl, NAMES, text);
    EXPECT_EQ(text, std::string(79, '-'));
}
} // namespace
