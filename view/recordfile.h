// Read-only record access to files of any size: lines of a text file, or fixed-size records. Portable.
#pragma once

#include "text/textfile.h"
#include "view/filereader.h"
#include "view/lineindex.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFileException;

// The most bytes of one line that are shown and searched; a longer line is cut there, whole otherwise.
inline constexpr std::int32_t LINE_DISPLAY_LIMIT = 32767;
inline constexpr std::size_t RECORD_BUFFER_SIZE = 4096;   // the read buffer behind ReadRecord
inline constexpr std::size_t RECORD_BACKWARD_FILL = 2048; // bytes before the target when seeking backwards
inline constexpr std::size_t INDEX_READ_SIZE = 1 << 20;   // one read of the indexing pass
// A range of the file at least this long is indexed in two threads, each scanning one half.
inline constexpr std::uint64_t INDEX_SPLIT_MINIMUM = 8 << 20;

// A file of records read from a current record on. Nothing is ever written through it.
class CRecordFile {
public:
    explicit CRecordFile(std::unique_ptr<CFileReader> pReader);
    virtual ~CRecordFile();
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // False with the cause in *pError (when given) when the file cannot be opened or read, memory runs
    // out, or the user refuses it; nothing stays open then.
    bool Open(const std::string& strName, CFileException* pError = nullptr);
    virtual void Close();
    bool IsOpen() const { return m_pReader->IsOpen(); }

    // Bytes of the current record into pBuffer (at most nSize), not terminated; -1 when none is left.
    virtual std::int32_t ReadRecord(char* pBuffer, std::int32_t nSize) = 0;
    // Display text of the current record, zero-terminated within nSize; -1 when none is left.
    virtual std::int32_t ReadExpandedRecord(char* pBuffer, std::int32_t nSize) = 0;
    // Full length of a record (a line without its terminator); never negative.
    virtual std::int32_t GetRecordLength(std::int64_t nRecord) = 0;
    // nRecord, or -1 beyond the end, -2 before the start (nothing moves then).
    virtual std::int64_t SeekRecord(std::int64_t nRecord) = 0;
    std::int64_t NextRecord() { return SeekRecord(m_nCurrentRecord + 1); }
    std::int64_t PrevRecord() { return SeekRecord(m_nCurrentRecord - 1); }
    virtual void SetTabSize(int) {}

    // Bytes at an offset straight from the file, the current record left where it is; fewer only at
    // the end of the file. Throws CFileException.
    std::size_t ReadAt(std::uint64_t nOffset, char* pBuffer, std::size_t nCount) {
        return m_pReader->ReadAt(nOffset, pBuffer, nCount);
    }
    std::size_t RefillCount() const { return m_nRefills; } // buffer fills from the file, for tests

    std::string m_strFileName;
    std::uint64_t m_nFileLength = 0;   // taken at open (and by a line file's Extend)
    std::int64_t m_nCurrentRecord = 0; // the record the next read returns
    std::int64_t m_nRecordCount = 0;
    std::int32_t m_nMaxRecordLength = 0; // longest line without terminator, or the record size

protected:
    // After the common part of Open; throws CFileException to fail it.
    virtual void OpenRecords() = 0;
    // Makes nOffset the next byte handed out; keeps a backward step inside one buffer fill.
    void SeekPosition(std::uint64_t nOffset);
    // Copies up to nCount bytes from the read position on; fewer only at the end of the file.
    std::size_t ReadBytes(char* pTo, std::size_t nCount);
    CFileReader& Reader() { return *m_pReader; }

private:
    void FillBuffer(std::uint64_t nOffset);

    std::unique_ptr<CFileReader> m_pReader;
    std::unique_ptr<char[]> m_pBuffer;   // RECORD_BUFFER_SIZE bytes while open
    std::uint64_t m_nBufferPosition = 0; // file offset of the buffer's first byte
    std::size_t m_nBytesInBuffer = 0;
    std::size_t m_nReadPosition = 0;     // next byte handed out, inside the buffer
    std::size_t m_nRefills = 0;
};

// Asked once, at the first control character of a file (not tab, LF, VT, FF or CR): true opens it anyway.
using ControlCharQuestion = std::function<bool(unsigned char nByte, const std::string& strFileName)>;

// A text file whose records are its lines (ended by CR LF, LF or CR, each line by its own bytes).
class CLineFile : public CRecordFile {
public:
    explicit CLineFile(int nTabSize, std::unique_ptr<CFileReader> pReader = MakeStdFileReader());
    ~CLineFile() override;

    void SetControlCharQuestion(ControlCharQuestion question) { m_question = std::move(question); }
    void Close() override;
    std::int32_t ReadRecord(char* pBuffer, std::int32_t nSize) override;
    std::int32_t ReadExpandedRecord(char* pBuffer, std::int32_t nSize) override;
    std::int32_t GetRecordLength(std::int64_t nRecord) override;
    std::int64_t SeekRecord(std::int64_t nRecord) override;
    void SetTabSize(int nTabSize) override { m_nTabSize = nTabSize; }

    // Open indexes only this many bytes when not 0 (the first screen shows at once); IndexMore goes on.
    void SetOpenIndexLimit(std::uint64_t nBytes) { m_nOpenIndexLimit = nBytes; }
    // Indexes up to nBytes more of the file as it was at open; the record count grows by whole lines.
    // False when the user refused a control character there (the lines before it stay). Throws
    // CFileException.
    bool IndexMore(std::uint64_t nBytes);
    bool IsIndexComplete() const { return m_nScanned >= m_nIndexTarget; }
    // Indexes what was appended to the file since it was opened or last extended, as a viewer that
    // follows a growing log needs. False when the file shrank or was rewritten (its indexed bytes
    // changed: reopen it) or the user refused a control character in the new part (the lines before
    // it stay). Throws CFileException.
    bool Extend();
    // Offset of a line's first byte, and of the byte after its terminator.
    std::uint64_t LineStart(std::int64_t nLine) const { return Line(nLine).nStart; }
    LineEndFormat LineEnd(std::int64_t nLine) const { return Line(nLine).nEndKind; }
    std::size_t IndexBytes() const { return m_scan.m_index.MemoryBytes(); }

    int m_nTabSize;
    bool m_bWideVectors = true; // tests turn it off to check the 16-byte scan on a processor with 32-byte vectors
    // LINEEND_DOS until a line ending in a lone LF or CR is seen, then the kind of the last such line.
    LineEndFormat m_nTerminatorKind = LINEEND_DOS;
    // Tests set both to index small files in two threads, cut where they choose, or in one for reference.
    std::uint64_t m_nSplitMinimum = INDEX_SPLIT_MINIMUM;
    std::uint64_t m_nSplitAt = 0; // the file offset where the second thread begins; 0 for the middle

protected:
    void OpenRecords() override;

private:
    // One indexing pass over consecutive bytes: the lines it finds, and what the bytes so far leave open.
    // A range indexed in two threads has a second pass for its second half, joined to the first after.
    class CScanner {
    public:
        static constexpr std::uint64_t NO_CONTROL = UINT64_MAX;

        void Reset();
        // Indexes [nFrom, nTo) read in large blocks; nAt follows the bytes done, so it tells where a
        // short file or an exception stopped. False when the user refused a control character (the
        // lines before it stay). Stops early when *pStop turns true.
        bool Range(CFileReader& reader, std::uint64_t nFrom, std::uint64_t nTo, std::uint64_t& nAt,
                   const std::atomic<bool>* pStop);
        void Commit(std::uint64_t nEnd, LineEndFormat nEndKind) {
            std::uint64_t nLength = nEnd - m_index.LastEnd() - (nEndKind == LINEEND_DOS ? 2 : 1);
            if (nLength > m_nLongest) m_nLongest = nLength;
            if (nEndKind != LINEEND_DOS) m_nTerminatorKind = nEndKind;
            m_index.Append(nEnd, nEndKind);
        }

        CLineIndex m_index;             // the lines that have a terminator
        std::uint64_t m_nLongest = 0;   // longest terminated line, without its terminator
        LineEndFormat m_nTerminatorKind = LINEEND_DOS; // of the last line not ending in CR LF
        bool m_bPendingCR = false;      // the last byte scanned was a CR whose follower is not yet read
        bool m_bAsked = false;          // the first control character was met (and accepted, when asked)
        bool m_bWideVectors = true;
        // Asked at the first control character; a pass without one only notes where that is.
        const ControlCharQuestion* m_pQuestion = nullptr;
        const std::string* m_pFileName = nullptr;
        std::uint64_t m_nControlAt = NO_CONTROL; // the first control character's offset
        unsigned char m_nControlByte = 0;

    private:
        bool ScanChunk(const unsigned char* p, std::size_t n, std::uint64_t nBase);
        bool ScanPiece(const unsigned char* p, std::size_t n, std::uint64_t nBase, std::size_t i);
        bool ScanBytes(const unsigned char* p, std::size_t n, std::uint64_t nBase, std::size_t i);
        static constexpr std::size_t SCAN_PIECE = 64 * 1024;
        std::vector<std::uint32_t> m_positions; // LF positions in the piece being scanned
    };

    struct CFullLine : CLineIndex::CLine {
        std::uint64_t nTextLength; // without the terminator
    };
    CFullLine Line(std::int64_t nLine) const;
    bool ScanTo(std::uint64_t nTo);
    bool Scan(std::uint64_t nFrom, std::uint64_t nTo);
    bool ScanSplit(std::uint64_t nFrom, std::uint64_t nTo, std::uint64_t& nAt);
    // The room reserved before a split scan: a line of this many bytes, and no more lines than that.
    static constexpr std::uint64_t TYPICAL_LINE = 64;
    static constexpr std::uint64_t RESERVE_LINES = 1 << 26;
    void UpdateCounts();
    // A file rewritten in place, even longer than before, shows in the bytes already indexed: a few
    // samples of them (the start, the end and places between) are kept and compared by Extend.
    static constexpr std::size_t SAMPLE_COUNT = 8;
    static constexpr std::size_t SAMPLE_BYTES = 64;
    std::string ReadSamples();
    std::string m_samples; // the sampled bytes of the first m_nSampledLength bytes
    std::uint64_t m_nSampledLength = 0;

    CScanner m_scan;                // the index and the state of its scan
    std::uint64_t m_nScanned = 0;   // bytes indexed; past the last terminator they form one more line
    std::uint64_t m_nIndexTarget = 0; // the length the index is complete at
    std::uint64_t m_nOpenIndexLimit = 0; // bytes indexed by Open, 0 for all
    bool m_bCRAtEnd = false;        // the last line ends in a lone CR at m_nScanned: a later LF joins it
    LineEndFormat m_nKindBeforeCR = LINEEND_DOS; // the terminator kind to go back to when it does
    ControlCharQuestion m_question; // none: control characters are accepted silently
    std::vector<char> m_raw;        // one line's bytes for ReadExpandedRecord
};

// A file cut into records of one size; the last one may be short.
class CFixedRecordFile : public CRecordFile {
public:
    explicit CFixedRecordFile(std::int32_t nRecordSize, std::unique_ptr<CFileReader> pReader = MakeStdFileReader());
    ~CFixedRecordFile() override;

    std::int32_t ReadRecord(char* pBuffer, std::int32_t nSize) override;
    std::int32_t ReadExpandedRecord(char* pBuffer, std::int32_t nSize) override { return ReadRecord(pBuffer, nSize); }
    std::int32_t GetRecordLength(std::int64_t) override { return m_nMaxRecordLength; }
    std::int64_t SeekRecord(std::int64_t nRecord) override;

protected:
    void OpenRecords() override;
};
