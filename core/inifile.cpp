// The settings store.
#include "core/inifile.h"

#include <cerrno>
#include <cstdlib>

CIniFile::CIniFile(std::string_view sectionBlock, CProfileFiles& profile) : m_profile(profile) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= sectionBlock.size(); ++i) {
        if (i < sectionBlock.size() && sectionBlock[i] != '|' && sectionBlock[i] != '\0') continue;
        if (i == start) break; // an empty name ends the list
        m_sectionNames.emplace_back(sectionBlock.substr(start, i - start));
        start = i + 1;
    }
}

std::string CIniFile::CompositeKey(int nSection, std::string_view key) const {
    std::string str = m_sectionNames.at(static_cast<std::size_t>(nSection));
    str += '\\';
    str += key;
    return str;
}

void CIniFile::Load(const std::string& strPath) {
    for (const std::string& section : m_sectionNames) {
        for (const std::string& key : m_profile.ReadKeyNames(section, strPath))
            m_entries[section + '\\' + key] = m_profile.ReadValue(section, key, strPath);
    }
    m_profile.Flush(strPath);
}

void CIniFile::Save(const std::string& strPath) {
    for (const auto& [composite, value] : m_entries) {
        std::size_t slash = composite.find('\\');
        m_profile.WriteValue(composite.substr(0, slash), composite.substr(slash + 1), value, strPath);
    }
    m_profile.Flush(strPath);
}

void CIniFile::RemoveAll() {
    m_entries.clear();
    m_bEnumActive = false;
}

bool CIniFile::GetString(int nSection, std::string_view key, std::string& strOut) const {
    strOut.clear();
    auto it = m_entries.find(CompositeKey(nSection, key));
    if (it == m_entries.end()) return false;
    strOut = it->second;
    return true;
}

void CIniFile::SetString(int nSection, std::string_view key, std::string_view value) {
    m_entries[CompositeKey(nSection, key)] = std::string(value);
}

bool CIniFile::GetInt(int nSection, std::string_view key, long& lOut, int nRadix) const {
    auto it = m_entries.find(CompositeKey(nSection, key));
    if (it == m_entries.end()) return false;
    // strtoul rather than strtol: "Flags" may use all 32 bits and must not saturate at LONG_MAX.
    const char* psz = it->second.c_str();
    while (*psz == ' ' || *psz == '\t') ++psz;
    bool bNegative = *psz == '-';
    if (*psz == '-' || *psz == '+') ++psz;
    unsigned long long v = std::strtoull(psz, nullptr, nRadix);
    auto u = static_cast<unsigned long>(v & 0xFFFFFFFFu);
    lOut = static_cast<long>(static_cast<int>(bNegative ? 0u - u : u));
    return true;
}

std::string CIniFile::FormatUnsigned(unsigned long lValue, int nRadix) {
    unsigned long v = lValue & 0xFFFFFFFFu;
    std::string str;
    do {
        unsigned long d = v % static_cast<unsigned long>(nRadix);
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
    m_bEnumActive = false;
}

void CIniFile::RemoveSection(int nSection) {
    const std::string& name = m_sectionNames.at(static_cast<std::size_t>(nSection));
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->first.compare(0, it->first.find('\\'), name) == 0)
            it = m_entries.erase(it);
        else
            ++it;
    }
    m_bEnumActive = false;
}

void CIniFile::DeleteKeyFromFile(int nSection, std::string_view key, const std::string& strPath) {
    m_profile.DeleteKey(m_sectionNames.at(static_cast<std::size_t>(nSection)), std::string(key), strPath);
}

void CIniFile::DeleteSectionFromFile(int nSection, const std::string& strPath) {
    m_profile.DeleteSection(m_sectionNames.at(static_cast<std::size_t>(nSection)), strPath);
}

void CIniFile::BeginSection(int nSection) {
    m_nEnumSection = nSection;
    m_enumPos = m_entries.begin();
    m_bEnumActive = true;
}

bool CIniFile::GetNextEntry(std::string& strKey, std::string& strValue) {
    if (!m_bEnumActive) return false;
    const std::string& name = m_sectionNames.at(static_cast<std::size_t>(m_nEnumSection));
    while (m_enumPos != m_entries.end()) {
        const auto& [composite, value] = *m_enumPos++;
        std::size_t slash = composite.find('\\');
        if (slash == name.size() && composite.compare(0, slash, name) == 0) {
            strKey = composite.substr(slash + 1);
            strValue = value;
            return true;
        }
    }
    m_bEnumActive = false;
    return false;
}
