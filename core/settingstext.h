// Portable texts of the settings dialogs: page margins as the user types them, and the list of
// file-dialog filters in its stored form.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CQxSettings;

// The largest margin kept, in hundredths of a centimetre: the stored values are 16-bit numbers.
constexpr int MARGIN_MAX = 32767;

// A margin (hundredths of a centimetre) as whole units, the separator and two digits, in
// centimetres or inches; inches are rounded to the nearest hundredth. A value outside 0 to
// MARGIN_MAX is shown at the nearer limit, so whatever is shown ParseMargin takes back.
std::string FormatMargin(int nHundredthsCm, bool bInches, char chSeparator);
// Digits, optionally the separator and more digits; empty is 0. The fraction is rounded to
// hundredths of the unit, then inches are converted. False for any other text and for a value
// above MARGIN_MAX; nOut is left alone then.
bool ParseMargin(std::string_view text, bool bInches, char chSeparator, int& nOut);

struct CFileFilter {
    std::string strDescription;
    std::string strWildCards;
    bool operator==(const CFileFilter&) const = default;
};

// The filters of the file dialogs, as "description|wild cards|" pairs one after another.
class CFilterList {
public:
    static constexpr std::size_t MAX_FILTERS = 10;

    // Fields between bars are taken alternately as description and wild cards; each completed
    // pair is added, pairs past the tenth are dropped.
    static CFilterList Parse(std::string_view text);
    std::string Join() const;
    // A field that can be stored: the bar separates fields, so it cannot be part of one.
    static bool FieldAllowed(std::string_view field) { return field.find('|') == std::string_view::npos; }

    std::vector<CFileFilter> m_filters;
};

// The filter list the file dialogs use: the current environment's while a project is open, the
// global one otherwise; strBuiltIn where that is empty.
std::string ReadFilterList(const CQxSettings& settings, const std::string& strBuiltIn);
// Stores the list where ReadFilterList finds it.
void WriteFilterList(CQxSettings& settings, const std::string& strList);
