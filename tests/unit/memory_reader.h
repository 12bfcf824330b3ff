// A file reader over bytes in memory, which the test may change while a record file reads it. Readers of
// one file may read it from two threads at once (not while the test changes it).
#pragma once

#include "framework/exceptions.h"
#include "view/filereader.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct CMemoryFile {
    std::string m_data;
    bool m_bExists = true;
    std::atomic<std::size_t> m_nReads{0}; // ReadAt calls
    std::atomic<std::size_t> m_nOpens{0}; // Open calls
    // Reads that touch one of these offsets fail with hardIO, the system's error its place in the list from 1.
    std::vector<std::uint64_t> m_failAt;
};

class CMemoryReader : public CFileReader {
public:
    explicit CMemoryReader(std::shared_ptr<CMemoryFile> pFile) : m_pFile(std::move(pFile)) {}
    void Open(const std::string& strPath) override {
        if (!m_pFile->m_bExists) throw CFileException(CFileException::fileNotFound, 2, strPath);
        ++m_pFile->m_nOpens;
        m_bOpen = true;
    }
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    std::uint64_t Size() override { return m_pFile->m_data.size(); }
    std::size_t ReadAt(std::uint64_t nOffset, void* pBuffer, std::size_t nCount) override {
        ++m_pFile->m_nReads;
        if (nOffset >= m_pFile->m_data.size()) return 0;
        std::size_t n = std::min<std::size_t>(nCount, m_pFile->m_data.size() - nOffset);
        for (std::size_t i = 0; i < m_pFile->m_failAt.size(); ++i)
            if (m_pFile->m_failAt[i] >= nOffset && m_pFile->m_failAt[i] < nOffset + n)
                throw CFileException(CFileException::hardIO, static_cast<int>(i + 1), "memory");
        std::memcpy(pBuffer, m_pFile->m_data.data() + nOffset, n);
        return n;
    }
    std::unique_ptr<CFileReader> NewReader() const override { return std::make_unique<CMemoryReader>(m_pFile); }

private:
    std::shared_ptr<CMemoryFile> m_pFile;
    bool m_bOpen = false;
};
