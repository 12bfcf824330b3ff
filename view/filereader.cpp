// The C library's file reader: pread on POSIX systems, 64-bit stdio seeks elsewhere.
#include "view/filereader.h"
#include "framework/exceptions.h"

#include <cerrno>
#include <cstdio>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Maps a C errno to the nearest CFileException cause; for example ENOENT gives fileNotFound, and
// any value not listed, such as EIO, gives generic.
CFileException::Cause CauseOfErrno(int nError) {
    switch (nError) {
    case ENOENT: return CFileException::fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return CFileException::badPath;
    case EACCES:
    case EPERM:
    case EISDIR: return CFileException::accessDenied;
    case EMFILE:
    case ENFILE: return CFileException::tooManyOpenFiles;
    default: return CFileException::generic;
    }
}

#ifndef _WIN32
// Reads by offset with pread, which moves no shared file position, so ReadAt needs no seek. Open
// closes any earlier file first, so one reader can be opened again on another path.
class CPosixFileReader final : public CFileReader {
public:
    ~CPosixFileReader() override { Close(); }
    void Open(const std::string& strPath) override {
        Close();
        int fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) throw CFileException(CauseOfErrno(errno), errno, strPath);
        struct stat st {};
        // Opening a directory for reading succeeds, so fstat catches it; the descriptor is closed
        // and the error is reported as access denied with EISDIR. If fstat itself fails, the file
        // stays open.
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            ::close(fd);
            throw CFileException(CFileException::accessDenied, EISDIR, strPath);
        }
        m_fd = fd;
        m_strPath = strPath;
    }
    void Close() override {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = -1;
    }
    bool IsOpen() const override { return m_fd >= 0; }
    std::uint64_t Size() override {
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) throw CFileException(CFileException::hardIO, errno, m_strPath);
        return static_cast<std::uint64_t>(st.st_size);
    }
    // Loops because pread may return fewer bytes than asked, and retries after EINTR. It returns
    // less than nCount only at the end of the file: 100 bytes asked at offset 950 of a 1000-byte
    // file give 50.
    std::size_t ReadAt(std::uint64_t nOffset, void* pBuffer, std::size_t nCount) override {
        std::size_t nDone = 0;
        while (nDone < nCount) {
            ssize_t n = ::pread(m_fd, static_cast<char*>(pBuffer) + nDone, nCount - nDone,
                                static_cast<off_t>(nOffset + nDone));
            if (n < 0) {
                if (errno == EINTR) continue;
                throw CFileException(CFileException::hardIO, errno, m_strPath);
            }
            if (n == 0) break;
            nDone += static_cast<std::size_t>(n);
        }
        return nDone;
    }
    // A new reader of the same kind, closed until the caller opens it.
    std::unique_ptr<CFileReader> NewReader() const override { return std::make_unique<CPosixFileReader>(); }

private:
    int m_fd = -1;         // the open file, -1 when closed
    std::string m_strPath; // for the error reports
};
#else
// The 64-bit seeks let offsets past 2 GiB work. The stream keeps one position, so each ReadAt
// seeks to its offset before reading.
class CStdioFileReader final : public CFileReader {
public:
    ~CStdioFileReader() override { Close(); }
    void Open(const std::string& strPath) override {
        Close();
        m_pFile = std::fopen(strPath.c_str(), "rb");
        if (!m_pFile) throw CFileException(CauseOfErrno(errno), errno, strPath);
        m_strPath = strPath;
    }
    void Close() override {
        if (m_pFile) std::fclose(m_pFile);
        m_pFile = nullptr;
    }
    bool IsOpen() const override { return m_pFile != nullptr; }
    std::uint64_t Size() override {
        // Leaves the stream at the end; this does no harm, because the next ReadAt seeks first.
        if (_fseeki64(m_pFile, 0, SEEK_END) != 0) throw CFileException(CFileException::badSeek, errno, m_strPath);
        return static_cast<std::uint64_t>(_ftelli64(m_pFile));
    }
    std::size_t ReadAt(std::uint64_t nOffset, void* pBuffer, std::size_t nCount) override {
        if (_fseeki64(m_pFile, static_cast<long long>(nOffset), SEEK_SET) != 0)
            throw CFileException(CFileException::badSeek, errno, m_strPath);
        std::size_t n = std::fread(pBuffer, 1, nCount, m_pFile);
        // A short count is an error only when ferror says so; otherwise it marks the end of the
        // file.
        if (n < nCount && std::ferror(m_pFile)) throw CFileException(CFileException::hardIO, errno, m_strPath);
        return n;
    }
    // Files opened by the C library share reading and writing with other handles.
    std::unique_ptr<CFileReader> NewReader() const override { return std::make_unique<CStdioFileReader>(); }

private:
    std::FILE* m_pFile = nullptr; // the open file, null when closed
    std::string m_strPath;        // for the error reports
};
#endif

} // namespace

// The Windows build gets the stdio reader and other systems the pread one; both start closed.
std::unique_ptr<CFileReader> MakeStdFileReader() {
#ifndef _WIN32
    return std::make_unique<CPosixFileReader>();
#else
    return std::make_unique<CStdioFileReader>();
#endif
}
