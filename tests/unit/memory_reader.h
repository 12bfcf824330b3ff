// A file reader over bytes in memory, which the test may change while a record file reads it.
#pragma once

#include "framework/exceptions.h"
#include "view/filereader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

struct CMemoryFile {
    std::string m_data;
    bool m_bExists = true;
    std::size_t m_nReads = 0; // ReadAt calls
};

class CMemoryReader : public CFileReader {
public:
    explicit CMemoryReader(std::shared_ptr<CMemoryFile> pFile) : m_pFile(std::move(pFile)) {}
    void Open(const std::string& strPath) override {
        if (!m_pFile->m_bExists) throw CFileException(CFileException::fileNotFound, 2, strPath);
        m_bOpen = true;
    }
    void Close() override { m_bOpen = false; }
    bool IsOpen() const override { return m_bOpen; }
    std::uint64_t Size() override { return m_pFile->m_data.size(); }
    std::size_t ReadAt(std::uint64_t nOffset, void* pBuffer, std::size_t nCount) override {
        ++m_pFile->m_nReads;
        if (nOffset >= m_pFile->m_data.size()) return 0;
        std::size_t n = std::min<std::size_t>(nCount, m_pFile->m_data.size() - nOffset);
        std::memcpy(pBuffer, m_pFile->m_data.data() + nOffset, n);
        return n;
    }

private:
    std::shared_ptr<CMemoryFile> m_pFile;
    bool m_bOpen = false;
};
