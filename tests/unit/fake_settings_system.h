// In-memory INI files and file system for settings tests.
#pragma once

#include "core/settings.h"
#include "framework/ansi.h"
#include "resources/resource.h"

#include <algorithm>
#include <map>
#include <set>

// A value as the system's profile functions read it from a file: blanks trimmed from both ends, then
// one pair of matching quotes around it dropped.
inline std::string ReadAsTheSystemDoes(std::string_view text) {
    // Every character up to the blank counts as blank, so control characters go too, and so does
    // the no-break space 0xA0.
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\xA0'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // Only one pair is dropped, and only when both ends hold the same quote: "''x''" becomes
    // "'x'", "'x\"" stays as it is, and a lone quote is kept.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        text = text.substr(1, text.size() - 2);
    return std::string(text);
}

// Stands in for the system's profile file calls. Each file keeps its sections as ordered key
// lists, so a test can see key order and the raw text written. ReadValue trims the way the system
// does, while Get returns the stored text untouched. Flush has nothing to do because nothing
// reaches a disk.
class CFakeProfileFiles : public CProfileFiles {
public:
    using Section = std::vector<std::pair<std::string, std::string>>;
    // Keys keep their insertion order and are matched exactly, case included. Reading through
    // operator[] adds an empty entry for an unknown path or section.
    std::map<std::string, std::map<std::string, Section>> m_files; // path -> section -> keys as the file has them

    std::vector<std::string> ReadKeyNames(const std::string& section, const std::string& path) override {
        std::vector<std::string> names;
        for (auto& [k, v] : m_files[path][section]) names.push_back(k);
        return names;
    }
    std::string ReadValue(const std::string& section, const std::string& key, const std::string& path) override {
        return ReadAsTheSystemDoes(Get(path, section, key));
    }
    void WriteValue(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& path) override {
        Section& s = m_files[path][section];
        // An existing key is overwritten where it stands, so its position in the section is kept.
        // A new key goes to the end.
        for (auto& [k, v] : s)
            if (k == key) {
                v = value;
                return;
            }
        s.emplace_back(key, value);
    }
    void DeleteKey(const std::string& section, const std::string& key, const std::string& path) override {
        Section& s = m_files[path][section];
        // Erase-remove drops every entry with this key, not just the first one.
        s.erase(std::remove_if(s.begin(), s.end(), [&](auto& e) { return e.first == key; }), s.end());
    }
    void DeleteSection(const std::string& section, const std::string& path) override {
        // Erasing a section that is absent changes nothing.
        m_files[path].erase(section);
    }
    void Flush(const std::string&) override {}

    // The text the file holds for a key.
    std::string Get(const std::string& path, const std::string& section, const std::string& key) {
        for (auto& [k, v] : m_files[path][section])
            if (k == key) return v;
        return {};
    }
    bool Has(const std::string& path, const std::string& section, const std::string& key) {
        for (auto& [k, v] : m_files[path][section])
            if (k == key) return true;
        return false;
    }
};

// Paths are Windows-style; everything not listed does not exist.
class CFakeSettingsSystem : public CSettingsSystem {
public:
    // Bar-separated lists end in '|'. The built-in tools take three runs of five consecutive ids
    // each.
    std::map<unsigned, std::string> m_strings{
        {IDS_SECTIONS, std::string("Settings|Tools|Session|Project|Key Bindings|")},
        {IDS_ENVIRONMENTS, std::string("Microsoft C|Microsoft C++|Zortech C|Zortech C++|Other|")},
        {IDS_BUILTIN_TOOLS + 0, "apstudio.exe"}, {IDS_BUILTIN_TOOLS + 1, "&AppStudio"},
        {IDS_BUILTIN_TOOLS + 2, "$RC"}, {IDS_BUILTIN_TOOLS + 3, "$ProjDir"}, {IDS_BUILTIN_TOOLS + 4, "00"},
        {IDS_BUILTIN_TOOLS + 5, "dbwin.exe"}, {IDS_BUILTIN_TOOLS + 6, "&Debug Window"},
        {IDS_BUILTIN_TOOLS + 7, " "}, {IDS_BUILTIN_TOOLS + 8, " "}, {IDS_BUILTIN_TOOLS + 9, "00"},
        {IDS_BUILTIN_TOOLS + 10, "calc.exe"}, {IDS_BUILTIN_TOOLS + 11, "&Calculator"},
        {IDS_BUILTIN_TOOLS + 12, " "}, {IDS_BUILTIN_TOOLS + 13, " "}, {IDS_BUILTIN_TOOLS + 14, "00"},
    };
    std::set<std::string> m_files;       // lower-case full paths of plain files
    std::set<std::string> m_otherFiles;  // files with attributes besides archive
    std::set<std::string> m_dirs;        // lower-case full paths, no trailing backslash
    std::map<char, DriveKind> m_drives{{'c', DriveKind::fixed}};
    std::set<std::string> m_readOnly;    // INI paths that cannot be written
    std::string m_cwd = "c:\\work";
    std::string m_windowsDir = "c:\\windows";
    std::string m_userIni;

    std::string ResString(unsigned id) override {
        auto it = m_strings.find(id);
        // An unknown id comes back as "*<id>*", so id 42 gives "*42*" and shows the test which
        // string was missing.
        return it != m_strings.end() ? it->second : "*" + std::to_string(id) + "*";
    }
    std::string LowerCase(const std::string& s) override { return AnsiLower(s); }
    std::string FullPath(const std::string& p) override {
        // A drive-qualified path is kept as given, except that a bare drive gains its root: "d:"
        // becomes "d:\\". "c:foo" is not resolved against the current directory.
        if (p.size() >= 2 && p[1] == ':') return p.size() == 2 ? p + "\\" : p;
        // A rooted path takes the drive of the current directory: "\\tmp" becomes "c:\\tmp".
        if (!p.empty() && p[0] == '\\') return m_cwd.substr(0, 2) + p;
        // A relative name is appended: "a.c" becomes "c:\\work\\a.c". "." and ".." are not
        // resolved.
        return (m_cwd.back() == '\\' ? m_cwd : m_cwd + "\\") + p;
    }
    // The query is lower-cased, so the sets must hold lower-case paths to match.
    PathKind Probe(const std::string& p, bool* pbPlain) override {
        std::string l = LowerCase(p);
        // Only files in m_files are plain; an entry in m_otherFiles is still a file, but *pbPlain
        // is false.
        if (pbPlain) *pbPlain = m_files.count(l) != 0;
        if (m_files.count(l) || m_otherFiles.count(l)) return PathKind::file;
        if (m_dirs.count(l)) return PathKind::directory;
        return PathKind::none;
    }
    DriveKind DriveType(char c) override {
        // Letters are compared lower-cased. Drives that are not listed report noRoot.
        auto it = m_drives.find(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        return it != m_drives.end() ? it->second : DriveKind::noRoot;
    }
    std::string CurrentDirectory() override { return m_cwd; }
    std::string WindowsDirectory() override { return m_windowsDir; }
    bool ChangeDirectory(const std::string& d) override {
        std::string full = FullPath(d);
        // A trailing backslash is cut, except after a root such as "c:\\", so "old\\" matches
        // "c:\\work\\old". On failure m_cwd is left unchanged.
        if (full.size() > 3 && full.back() == '\\') full.pop_back();
        if (!m_dirs.count(LowerCase(full))) return false;
        m_cwd = full;
        return true;
    }
    // The path is matched exactly as passed, without FullPath or lower-casing.
    bool CanWrite(const std::string& p) override { return !m_readOnly.count(p); }
    std::string UserIniPath() override { return m_userIni; }
};
