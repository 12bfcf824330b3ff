// Margin texts and the file filter list.
#include "core/settingstext.h"
#include "core/settings.h"
#include "resources/resource.h"

#include <algorithm>
#include <cstdio>

namespace {
const int CM_PER_100_INCHES = 254;
}

std::string FormatMargin(int nHundredthsCm, bool bInches, char chSeparator) {
    // A stored value the dialog could not take back is shown at the limit it keeps. Printing treats
    // both alike: below 0 or past a third of the page, a margin gives the printable area's edge.
    nHundredthsCm = std::clamp(nHundredthsCm, 0, MARGIN_MAX);
    // Rounding the whole value, not just its fraction, so 253 shows "1.00" and not "0.100".
    // 64 bits: a hand-edited margin times 100 passes a 32-bit long.
    long long v = bInches ? (nHundredthsCm * 100LL + CM_PER_100_INCHES / 2) / CM_PER_100_INCHES : nHundredthsCm;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld%c%02lld", v / 100, chSeparator, v % 100);
    return buf;
}

bool ParseMargin(std::string_view text, bool bInches, char chSeparator, int& nOut) {
    // Limits that keep every step inside a long, however long the text is.
    const long INTEGER_LIMIT = 1000;
    std::size_t i = 0;
    long whole = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > INTEGER_LIMIT) return false;
    }
    long hundredths = 0;
    if (i < text.size() && text[i] == chSeparator) {
        // Round half up to hundredths: only the first three fraction digits can change the result.
        long f = 0, scale = 1;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            if (scale < 1000) f = f * 10 + (text[i] - '0'), scale *= 10;
        hundredths = (scale / 2 + f * 100) / scale;
    }
    if (i != text.size()) return false;
    long v = whole * 100 + hundredths;
    if (bInches) v = v * CM_PER_100_INCHES / 100;
    if (v > MARGIN_MAX) return false;
    nOut = static_cast<int>(v);
    return true;
}

CFilterList CFilterList::Parse(std::string_view text) {
    CFilterList list;
    std::string_view fields[2];
    int nField = 0;
    for (std::size_t start = 0, bar; (bar = text.find('|', start)) != std::string_view::npos; start = bar + 1) {
        fields[nField++] = text.substr(start, bar - start);
        if (nField == 2) {
            if (list.m_filters.size() < MAX_FILTERS)
                list.m_filters.push_back({std::string(fields[0]), std::string(fields[1])});
            nField = 0;
        }
    }
    return list;
}

std::string CFilterList::Join() const {
    std::string text;
    for (const CFileFilter& f : m_filters) text += f.strDescription + "|" + f.strWildCards + "|";
    return text;
}

std::string ReadFilterList(const CQxSettings& settings, const std::string& strBuiltIn) {
    std::string list;
    if (!settings.m_strProjectDir.empty())
        list = settings.GetEnvSetting(IDS_ENV_FILE_FILTER);
    else if (settings.m_pIniFile)
        settings.m_pIniFile->GetString(SECTION_SETTINGS, "FileFilter", list);
    return list.empty() ? strBuiltIn : list;
}

void WriteFilterList(CQxSettings& settings, const std::string& strList) {
    if (!settings.m_strProjectDir.empty())
        settings.SetEnvSetting(IDS_ENV_FILE_FILTER, strList);
    else if (settings.m_pIniFile)
        settings.m_pIniFile->SetString(SECTION_SETTINGS, "FileFilter", strList);
}
