// The narrow seam through which the record files read: open, length, read at an offset. Portable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// One file opened for reading. Others may go on writing it (a log that grows while it is shown).
class CFileReader {
public:
    virtual ~CFileReader() = default;
    // Throws CFileException with the reason when the file cannot be opened.
    virtual void Open(const std::string& strPath) = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    // The current length: asked again each time, so a grown file shows its new length.
    virtual std::uint64_t Size() = 0;
    // Reads up to nCount bytes at nOffset; fewer only at the end of the file. Throws CFileException.
    virtual std::size_t ReadAt(std::uint64_t nOffset, void* pBuffer, std::size_t nCount) = 0;
    // A reader of the same kind, not yet open, so that another thread can read the same file at the same
    // time; null when there is none.
    virtual std::unique_ptr<CFileReader> NewReader() const { return nullptr; }
};

// The C library's files (POSIX pread where there is one): native tests and benchmarks use it, and the
// Windows build until it has its own reader with the system's sharing modes.
std::unique_ptr<CFileReader> MakeStdFileReader();
