// A byte source over text in memory for the portable file tools: small reads on request, so line
// and block boundaries fall anywhere, and a read error after a given number of bytes.
#pragma once

#include "core/filesystem.h"
#include "framework/exceptions.h"

#include <algorithm>
#include <cstring>
#include <string>

class CStringSource : public CByteSource {
public:
    explicit CStringSource(std::string data, std::size_t nChunk = 0)
        : m_data(std::move(data)), m_nChunk(nChunk) {}
    std::size_t Read(char* pBuffer, std::size_t nMax) override {
        if (m_nPos >= m_nFailAt) throw CFileException(CFileException::hardIO);
        std::size_t n = std::min(nMax, m_data.size() - m_nPos);
        if (m_nChunk) n = std::min(n, m_nChunk);
        n = std::min(n, m_nFailAt - m_nPos);
        std::memcpy(pBuffer, m_data.data() + m_nPos, n);
        m_nPos += n;
        return n;
    }

    std::size_t m_nFailAt = static_cast<std::size_t>(-1); // reads from here on fail

private:
    std::string m_data;
    std::size_t m_nChunk; // most bytes a read gives; 0 as many as asked
    std::size_t m_nPos = 0;
};
