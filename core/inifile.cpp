// The settings store.
#include "core/inifile.h"

// Holds the entries of every known section in one map keyed "Section\Key". Load fills it from a
// profile file and Save writes it back, and callers address sections by their index in the name
// list the constructor splits out. Values pass through FileForm on the way out, so the profile
// functions' trimming gives them back unchanged. Numbers are read as strtol reads them and written
// as unsigned text in a radix. A section walk first copies the matching keys, so entries may
// change while it runs.
CIniFile::CIniFile(std::string_view sectionBlock, CProfileFiles& profile) : m_profile(profile) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= sectionBlock.size(); ++i) {
        if (i < sectionBlock.size() && sectionBlock[i] != '|' && sectionBlock[i] != '\0') continue;
        // The end of the text counts as a separator too, so "Edit|Search" and "Edit|Search|" both
        // give two names: after the last '|', start reaches the end and the empty name stops the
        // loop.
        if (i == start) break; // an empty name ends the list
        m_sectionNames.emplace_back(sectionBlock.substr(start, i - start));
        start = i + 1;
    }
}

std::string CIniFile::CompositeKey(int nSection, std::string_view key) const {
    // at throws std::out_of_range for a section index outside the list.
    std::string str = m_sectionNames.at(static_cast<std::size_t>(nSection));
    str += '\\';
    str += key;
    return str;
}

void CIniFile::Load(const std::string& strPath) {
    for (const std::string& section : m_sectionNames) {
        // A key read from the file replaces the held value; held entries the file lacks keep
        // theirs.
        for (const std::string& key : m_profile.ReadKeyNames(section, strPath))
            m_entries[section + '\\' + key] = m_profile.ReadValue(section, key, strPath);
    }
    // Dropping the cached copy after reading lets the next read see the file as it is.
    m_profile.Flush(strPath);
}

namespace {

// Trimmed from the ends of a value when a profile file is read: the blanks and control characters,
// and the no-break space the system's wide conversion counts as a blank.
bool IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == '\xA0';
}

} // namespace

std::string CIniFile::FileForm(std::string_view value) {
    if (value.empty()) return {};
    char cFirst = value.front(), cLast = value.back();
    // A value with the same quote at both ends would lose that pair on reading, so it gets
    // another: 'a' is written as ''a''. A lone quote has the same first and last character, so it
    // is wrapped as well.
    bool bQuoted = (cFirst == '"' || cFirst == '\'') && cLast == cFirst;
    if (!bQuoted && !IsTrimmed(cFirst) && !IsTrimmed(cLast)) return std::string(value);
    // A value with blanks only at its ends goes in double quotes: " x" is written as "" x"".
    char cQuote = bQuoted ? cFirst : '"';
    std::string str;
    str.reserve(value.size() + 2);
    str += cQuote;
    str += value;
    str += cQuote;
    return str;
}

void CIniFile::Save(const std::string& strPath) {
    for (const auto& [composite, value] : m_entries) {
        // The section name runs up to the first backslash and the key is the rest.
        std::size_t slash = composite.find('\\');
        m_profile.WriteValue(composite.substr(0, slash), composite.substr(slash + 1), FileForm(value), strPath);
    }
    m_profile.Flush(strPath);
}

void CIniFile::RemoveAll() {
    m_entries.clear();
    // This also ends a walk in progress: m_nEnumNext is left as it is, but GetNextEntry stops when
    // it is not below the emptied list's size.
    m_enumKeys.clear();
}

bool CIniFile::GetString(int nSection, std::string_view key, std::string& strOut) const {
    // Cleared first, so an absent key leaves strOut empty.
    strOut.clear();
    auto it = m_entries.find(CompositeKey(nSection, key));
    if (it == m_entries.end()) return false;
    strOut = it->second;
    return true;
}

void CIniFile::SetString(int nSection, std::string_view key, std::string_view value) {
    m_entries[CompositeKey(nSection, key)] = std::string(value);
}

namespace {

bool IsSpace(char c) {
    // The blanks isspace accepts in the C locale: space, tab, newline, vertical tab, form feed and
    // carriage return.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    // 36 is above every radix accepted, so any other character ends the digits.
    return 36;
}

// The number a value starts with, read as strtol reads it. False without a digit, or when the
// magnitude passes 32 bits (nothing that large fits any caller).
bool ReadNumber(std::string_view text, int nRadix, bool& bNegative, unsigned long long& nMagnitude) {
    if (nRadix < 2 || nRadix > 36) return false;
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bNegative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // The prefix is skipped only when a hex digit follows it, so "0x" alone reads as 0 with "x"
    // left over, as strtol reads it.
    if (nRadix == 16 && i + 2 < text.size() && text[i] == '0' && (text[i + 1] | 0x20) == 'x' &&
        DigitValue(text[i + 2]) < 16)
        i += 2;
    std::size_t first = i;
    nMagnitude = 0;
    for (int d; i < text.size() && (d = DigitValue(text[i])) < nRadix; ++i) {
        nMagnitude = nMagnitude * static_cast<unsigned>(nRadix) + static_cast<unsigned>(d);
        // Stopping just past 32 bits keeps the 64-bit magnitude from overflowing on a long run of
        // digits.
        if (nMagnitude > 0xFFFFFFFFull) return false;
    }
    // True only when at least one digit was read; any text after the digits is ignored.
    return i > first;
}

} // namespace

bool CIniFile::GetInt(int nSection, std::string_view key, long& lOut, int nRadix) const {
    auto it = m_entries.find(CompositeKey(nSection, key));
    if (it == m_entries.end()) return false;
    bool bNegative = false;
    unsigned long long n = 0;
    // A negative magnitude may reach 0x80000000, so "-2147483648" is read while "2147483648"
    // fails.
    if (!ReadNumber(it->second, nRadix, bNegative, n) || n > (bNegative ? 0x80000000ull : 0x7FFFFFFFull))
        return false;
    lOut = static_cast<long>(bNegative ? -static_cast<long long>(n) : static_cast<long long>(n));
    return true;
}

bool CIniFile::GetUnsigned(int nSection, std::string_view key, unsigned long& lOut, int nRadix) const {
    auto it = m_entries.find(CompositeKey(nSection, key));
    if (it == m_entries.end()) return false;
    bool bNegative = false;
    unsigned long long n = 0;
    // A minus sign fails even with a zero after it: "-0" is refused.
    if (!ReadNumber(it->second, nRadix, bNegative, n) || bNegative) return false;
    lOut = static_cast<unsigned long>(n);
    return true;
}

std::string CIniFile::FormatUnsigned(unsigned long lValue, int nRadix) {
    // Only the low 32 bits are written where long is wider.
    unsigned long v = lValue & 0xFFFFFFFFu;
    std::string str;
    do {
        unsigned long d = v % static_cast<unsigned long>(nRadix);
        // Digits are inserted at the front, lowest first: 255 in radix 16 gives "f", then "ff".
        // The do-while writes "0" for zero.
        str.insert(str.begin(), static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10));
        v /= static_cast<unsigned long>(nRadix);
    } while (v);
    return str;
}

void CIniFile::SetInt(int nSection, std::string_view key, unsigned long lValue, int nRadix) {
    SetString(nSection, key, FormatUnsigned(lValue, nRadix));
}

void CIniFile::RemoveKey(int nSection, std::string_view key) {
    m_entries.erase(CompositeKey(nSection, key));
}

void CIniFile::RemoveSection(int nSection) {
    const std::string& name = m_sectionNames.at(static_cast<std::size_t>(nSection));
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // The whole part before the backslash must equal the name, so section "Edit" does not take
        // the entries of "Editor".
        if (it->first.compare(0, it->first.find('\\'), name) == 0)
            it = m_entries.erase(it);
        else
            ++it;
    }
}

void CIniFile::DeleteKeyFromFile(int nSection, std::string_view key, const std::string& strPath) {
    // Only the file changes; the held entries stay, and Save writes any that are still held back
    // to the file.
    m_profile.DeleteKey(m_sectionNames.at(static_cast<std::size_t>(nSection)), std::string(key), strPath);
}

void CIniFile::DeleteSectionFromFile(int nSection, const std::string& strPath) {
    m_profile.DeleteSection(m_sectionNames.at(static_cast<std::size_t>(nSection)), strPath);
}

void CIniFile::BeginSection(int nSection) {
    // The prefix "Section\" selects only this section's entries.
    std::string prefix = CompositeKey(nSection, "");
    m_enumKeys.clear();
    m_nEnumNext = 0;
    // The walk follows the unordered map's order, which is unspecified.
    for (const auto& entry : m_entries)
        if (entry.first.compare(0, prefix.size(), prefix) == 0) m_enumKeys.push_back(entry.first);
}

bool CIniFile::GetNextEntry(std::string& strKey, std::string& strValue) {
    while (m_nEnumNext < m_enumKeys.size()) {
        const std::string& composite = m_enumKeys[m_nEnumNext++];
        auto it = m_entries.find(composite);
        if (it == m_entries.end()) continue; // removed since the walk began
        strKey = composite.substr(composite.find('\\') + 1);
        strValue = it->second;
        return true;
    }
    // The copied keys are dropped at the end, so another walk needs another BeginSection.
    m_enumKeys.clear();
    return false;
}
