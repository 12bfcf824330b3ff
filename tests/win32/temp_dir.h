// A fresh temporary directory for one test, removed with everything in it afterwards.
#pragma once

#include <windows.h>
#include <string>

class CTempDir {
public:
    CTempDir() {
        char base[MAX_PATH];
        ::GetTempPathA(MAX_PATH, base);
        // The process ID keeps separate processes apart, and the counter keeps instances in one
        // process apart. For example, the second directory in process 4120 is "orbeldtest4120_2".
        static unsigned s_n = 0;
        m_strDir = std::string(base) + "orbeldtest" + std::to_string(::GetCurrentProcessId()) + "_" +
                   std::to_string(++s_n);
        ::CreateDirectoryA(m_strDir.c_str(), nullptr);
    }
    ~CTempDir() { RemoveTree(m_strDir); }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    // An empty name gives the directory itself.
    std::string Path(const std::string& name) const { return name.empty() ? m_strDir : m_strDir + "\\" + name; }

    // The contents go first, since RemoveDirectoryA removes only empty directories.
    static void RemoveTree(const std::string& dir) {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA((dir + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                std::string name = fd.cFileName;
                if (name == "." || name == "..") continue;
                std::string path = dir + "\\" + name;
                // Subdirectories are emptied and removed by the same recursion.
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(path);
                } else {
                    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    ::DeleteFileA(path.c_str());
                }
            } while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
        ::RemoveDirectoryA(dir.c_str());
    }

private:
    std::string m_strDir;
};
