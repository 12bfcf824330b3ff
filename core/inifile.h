// The settings store: every section of the INI files the program knows, held in memory
// between loading at start-up and saving at exit. Portable: the profile calls go through
// CProfileFiles, which the program implements over the system and tests fake.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The system's private profile functions, narrowed to what the store uses.
class CProfileFiles {
public:
    virtual ~CProfileFiles() = default;
    // Every key name of a section, whole, however long the list is.
    virtual std::vector<std::string> ReadKeyNames(const std::string& strSection, const std::string& strPath) = 0;
    // A key's value, whole, as the system reads it: without the blanks at its ends and one pair of
    // matching quotes around it; empty when absent.
    virtual std::string ReadValue(const std::string& strSection, const std::string& strKey,
                                  const std::string& strPath) = 0;
    virtual void WriteValue(const std::string& strSection, const std::string& strKey, const std::string& strValue,
                            const std::string& strPath) = 0;
    virtual void DeleteKey(const std::string& strSection, const std::string& strKey, const std::string& strPath) = 0;
    virtual void DeleteSection(const std::string& strSection, const std::string& strPath) = 0;
    // Drops any cached copy so the next read sees the file.
    virtual void Flush(const std::string& strPath) = 0;
};

class CIniFile {
public:
    // Section names come as one text, each name ended by '|' or a zero byte; an empty name ends the list.
    CIniFile(std::string_view sectionBlock, CProfileFiles& profile);
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    void Load(const std::string& strPath);
    void Save(const std::string& strPath);
    void RemoveAll();

    bool GetString(int nSection, std::string_view key, std::string& strOut) const;
    void SetString(int nSection, std::string_view key, std::string_view value);
    // Converts as strtol does (blanks, one sign, digits of the radix; "0x" may lead hexadecimal
    // ones), within 32 signed bits. False, the value left alone, when the entry is absent, holds no
    // number or one out of that range.
    bool GetInt(int nSection, std::string_view key, long& lOut, int nRadix) const;
    // A bit set as SetInt writes it: like GetInt, but unsigned (no minus sign) up to 0xFFFFFFFF, so
    // bit 31 comes back.
    bool GetUnsigned(int nSection, std::string_view key, unsigned long& lOut, int nRadix) const;
    // Written as an unsigned 32-bit number in the radix.
    void SetInt(int nSection, std::string_view key, unsigned long lValue, int nRadix);
    void RemoveKey(int nSection, std::string_view key);
    void RemoveSection(int nSection);
    void DeleteKeyFromFile(int nSection, std::string_view key, const std::string& strPath);
    void DeleteSectionFromFile(int nSection, const std::string& strPath);

    // A walk over the entries the section has when it begins; entries may be set and removed
    // meanwhile: one removed is not given, a new one waits for the next walk.
    void BeginSection(int nSection);
    bool GetNextEntry(std::string& strKey, std::string& strValue);

    const std::vector<std::string>& SectionNames() const { return m_sectionNames; }
    std::size_t EntryCount() const { return m_entries.size(); }

    // Radix text of an unsigned 32-bit value, lower-case digits above 9.
    static std::string FormatUnsigned(unsigned long lValue, int nRadix);
    // The text Save writes for a value. Reading a value back, the profile functions drop the blanks at
    // its ends and one pair of matching quotes around it; a value that would lose anything so (or is one
    // lone quote) is written inside one more pair of quotes, of its own kind when it is quoted, so that
    // it comes back as it was and the file still reads as the value.
    static std::string FileForm(std::string_view value);

private:
    std::string CompositeKey(int nSection, std::string_view key) const;

    std::vector<std::string> m_sectionNames;                // addressed by index everywhere
    std::unordered_map<std::string, std::string> m_entries; // "Section\Key" -> value
    // The walk goes over a copy of the keys: an insertion may rehash the map under an iterator.
    std::vector<std::string> m_enumKeys; // composite keys of the section when the walk began
    std::size_t m_nEnumNext = 0;
    CProfileFiles& m_profile;
};
