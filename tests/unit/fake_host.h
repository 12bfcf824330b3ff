// A host for native tests: files in memory, questions answered from a script, every question and
// report recorded.
#pragma once

#include "core/host.h"
#include "tests/unit/fake_settings_system.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

// The settings test's file system with file contents: every file in m_contents exists.
class CFakeDisk : public CFakeSettingsSystem {
public:
    std::map<std::string, std::string> m_contents; // lower-case full path -> bytes
    bool m_bCreateFails = false;

    PathKind Probe(const std::string& p, bool* pbPlain) override {
        if (m_contents.count(LowerCase(p))) {
            if (pbPlain) *pbPlain = true;
            return PathKind::file;
        }
        return CFakeSettingsSystem::Probe(p, pbPlain);
    }
    void ReadFile(const std::string& strPath, std::size_t nMax, std::string& data) override {
        auto it = m_contents.find(LowerCase(FullPath(strPath)));
        if (it == m_contents.end()) throw CFileException(CFileException::fileNotFound, 2, strPath);
        data = it->second.size() > nMax ? std::string(nMax + 1, '\0') : it->second;
    }
    void CreateNewFile(const std::string& strPath) override {
        if (m_bCreateFails) throw CFileException(CFileException::accessDenied, 5, strPath);
        m_contents[LowerCase(FullPath(strPath))];
    }
};

class CFakeHost : public CHost {
public:
    CFakeDisk m_disk;
    CFakeProfileFiles m_profile;
    CQxSettings m_settings{m_disk, m_profile};
    std::deque<int> m_answers;          // answers to the next questions, in order; then Cancel
    std::vector<std::string> m_asked;   // every message box's text
    std::vector<std::string> m_recent;  // files added to the recent list
    int m_nWaits = 0;                   // open wait cursors

    CFakeHost() {
        // Texts that show their arguments, so a test can see what was asked about what.
        m_disk.m_strings[IDS_CREATE_NEW] = "create %s?";
        m_disk.m_strings[IDS_TOO_LARGE] = "too large %s";
        m_disk.m_strings[IDS_NON_ANSI] = "non-ANSI 0x%x %s";
        m_disk.m_strings[IDS_BAD_LINE_ENDS] = "line ends %s";
        m_disk.m_strings[IDS_FILE_ERROR] = "error %s: %s";
        m_disk.m_strings[IDS_FE_NOT_FOUND] = "not found";
        m_disk.m_strings[IDS_FE_ACCESS_DENIED] = "access denied";
    }

    const CQxSettings& Settings() const override { return m_settings; }
    void SetArrange(int nArrange) override { m_settings.m_nArrange = nArrange; }
    void AddRecentFile(const std::string& strPath) override { m_recent.push_back(strPath); }
    void RecentFilesChanged() override {}
    std::string ResString(unsigned nId) override { return m_disk.ResString(nId); }
    int ShowMessage(unsigned, const std::string& strText) override {
        m_asked.push_back(strText);
        if (m_answers.empty()) return ANSWER_CANCEL;
        int n = m_answers.front();
        m_answers.pop_front();
        return n;
    }
    void Alert(unsigned) override {}
    void MemoryAlert() override { m_asked.push_back("memory"); }
    void StatusMessage(unsigned, int) override {}
    void StatusText(const std::string&, int) override {}
    void BeginWait(bool) override { ++m_nWaits; }
    void EndWait() override { --m_nWaits; }
    CFileSystem& Files() override { return m_disk; }
    void ShowHelp(int) override {}
};
