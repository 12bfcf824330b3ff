// The date and time texts of printed headers and footers, in the user's international settings.
// Portable: the settings are read through CIntlSettings at every call.
#pragma once

#include <string>

// One moment of local time, broken down as the C library does.
struct CDateTime {
    int nMinute = 0;
    int nHour = 0;    // 0-23
    int nDay = 1;     // day of month, 1-31
    int nMonth = 0;   // 0-11
    int nYear = 0;    // years since 1900
    int nWeekday = 0; // 0 = Sunday
};

// Section "intl" of the system profile; the program reads it over the system, tests fake it.
class CIntlSettings {
public:
    virtual ~CIntlSettings() = default;
    // The value, or strDefault when the key is absent (an empty value stays empty).
    virtual std::string GetString(const char* pszKey, const char* pszDefault) = 0;
    virtual int GetInt(const char* pszKey, int nDefault) = 0;
};

// The names a long date may use: each text holds the names separated by one blank (strings 210, 211).
struct CDateNames {
    std::string strDays;   // Sunday first
    std::string strMonths; // January first
};

void FormatTime(const CDateTime& time, CIntlSettings& intl, std::string& strText);
void FormatShortDate(const CDateTime& time, CIntlSettings& intl, std::string& strText);
void FormatLongDate(const CDateTime& time, CIntlSettings& intl, const CDateNames& names,
                    std::string& strText);
