// Record files: the buffered reader underneath, the indexed line file and the fixed-size record file.
#include "view/recordfile.h"
#include "framework/exceptions.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <exception>
#include <new>
#include <system_error>
#include <thread>

#if defined(__SSE2__) || defined(_M_X64)
#include <immintrin.h>
#define ORBELD_SSE2 1
#endif

namespace {

std::int32_t Clamp32(std::uint64_t n) { return n > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(n); }

unsigned TerminatorBytes(LineEndFormat nEndKind) { return nEndKind == LINEEND_DOS ? 2 : 1; }

// Without a popcount instruction in the baseline the compiler would call a library routine.
inline std::uint32_t PopCount(std::uint64_t n) {
    n -= (n >> 1) & 0x5555555555555555ull;
    n = (n & 0x3333333333333333ull) + ((n >> 2) & 0x3333333333333333ull);
    n = (n + (n >> 4)) & 0x0F0F0F0F0F0F0F0Full;
    return static_cast<std::uint32_t>((n * 0x0101010101010101ull) >> 56);
}

#ifdef ORBELD_SSE2
inline std::uint64_t Mask64(__m128i a, __m128i b, __m128i c, __m128i d) {
    auto m = [](__m128i v) { return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(v))); };
    return m(a) | m(b) << 16 | m(c) << 32 | m(d) << 48;
}
#endif


#ifdef ORBELD_SSE2
// What a vector pass over a piece found: the LF positions up to pOut, where it stopped (the rest is
// under 64 bytes), and whether the piece needs the byte-by-byte scan (a lone CR, a control character).
struct CGathered {
    std::uint32_t* pOut;
    std::size_t nDone;
    bool bOther;
};

// Appends the positions of a 64-byte block's LFs without a branch per line.
inline std::uint32_t* FlattenBits(std::uint64_t nBits, std::uint32_t nAt, std::uint32_t* pOut) {
    std::uint32_t nCount = PopCount(nBits);
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
        pOut[k] = nAt + static_cast<std::uint32_t>(__builtin_ctzll(nBits | 1ull << 63));
        nBits &= nBits - 1;
    }
    for (std::uint32_t k = 8; k < nCount; ++k) {
        pOut[k] = nAt + static_cast<std::uint32_t>(__builtin_ctzll(nBits));
        nBits &= nBits - 1;
    }
    return pOut + nCount;
}

// A CR not followed by LF; the one at a block's last place looks at the next byte (or is left to the byte scan).
inline std::uint64_t LoneCRs(std::uint64_t nLF, std::uint64_t nCR, const unsigned char* p, std::size_t j, std::size_t n) {
    std::uint64_t nNextIsLF = j + 64 < n && p[j + 64] == '\n';
    return nCR & ~(nLF >> 1 | nNextIsLF << 63);
}

CGathered GatherSse2(const unsigned char* p, std::size_t n, std::size_t j, bool bControl, std::uint32_t* pOut) {
    const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), limit = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t'), spaces = _mm_set1_epi8(4);
    __m128i control = _mm_setzero_si128();
    std::uint64_t nOther = 0;
    for (; j + 64 <= n; j += 64) {
        __m128i v0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
        __m128i v1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + 16));
        __m128i v2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + 32));
        __m128i v3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + 48));
        std::uint64_t nLF = Mask64(_mm_cmpeq_epi8(v0, lf), _mm_cmpeq_epi8(v1, lf), _mm_cmpeq_epi8(v2, lf),
                                   _mm_cmpeq_epi8(v3, lf));
        std::uint64_t nCR = Mask64(_mm_cmpeq_epi8(v0, cr), _mm_cmpeq_epi8(v1, cr), _mm_cmpeq_epi8(v2, cr),
                                   _mm_cmpeq_epi8(v3, cr));
        if (bControl) {
            for (__m128i v : {v0, v1, v2, v3}) {
                __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(v, limit), v);
                __m128i shifted = _mm_sub_epi8(v, tab); // tab, LF, VT, FF and CR become 0 to 4
                __m128i white = _mm_cmpeq_epi8(_mm_min_epu8(shifted, spaces), shifted);
                control = _mm_or_si128(control, _mm_andnot_si128(white, below));
            }
        }
        nOther |= LoneCRs(nLF, nCR, p, j, n);
        pOut = FlattenBits(nLF, static_cast<std::uint32_t>(j), pOut);
    }
    return {pOut, j, nOther != 0 || _mm_movemask_epi8(control) != 0};
}

#if defined(__GNUC__)
#define ORBELD_AVX2 1
// The same with 32-byte vectors, for processors that have them (chosen once at run time).
__attribute__((target("avx2"))) CGathered GatherAvx2(const unsigned char* p, std::size_t n, std::size_t j,
                                                     bool bControl, std::uint32_t* pOut) {
    const __m256i lf = _mm256_set1_epi8('\n'), cr = _mm256_set1_epi8('\r'), limit = _mm256_set1_epi8(0x1F);
    const __m256i tab = _mm256_set1_epi8('\t'), spaces = _mm256_set1_epi8(4);
    __m256i control = _mm256_setzero_si256();
    std::uint64_t nOther = 0;
    auto mask = [](__m256i a, __m256i b) __attribute__((target("avx2"))) {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(a))) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(b))) << 32;
    };
    for (; j + 64 <= n; j += 64) {
        __m256i v0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j));
        __m256i v1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + j + 32));
        std::uint64_t nLF = mask(_mm256_cmpeq_epi8(v0, lf), _mm256_cmpeq_epi8(v1, lf));
        std::uint64_t nCR = mask(_mm256_cmpeq_epi8(v0, cr), _mm256_cmpeq_epi8(v1, cr));
        if (bControl) {
            for (__m256i v : {v0, v1}) {
                __m256i below = _mm256_cmpeq_epi8(_mm256_min_epu8(v, limit), v);
                __m256i shifted = _mm256_sub_epi8(v, tab);
                __m256i white = _mm256_cmpeq_epi8(_mm256_min_epu8(shifted, spaces), shifted);
                control = _mm256_or_si256(control, _mm256_andnot_si256(white, below));
            }
        }
        nOther |= LoneCRs(nLF, nCR, p, j, n);
        pOut = FlattenBits(nLF, static_cast<std::uint32_t>(j), pOut);
    }
    return {pOut, j, nOther != 0 || !_mm256_testz_si256(control, control)};
}
#endif

CGathered GatherLineEnds(const unsigned char* p, std::size_t n, std::size_t j, bool bControl, std::uint32_t* pOut,
                         bool bWide) {
#ifdef ORBELD_AVX2
    static const bool bAvx2 = __builtin_cpu_supports("avx2");
    if (bAvx2 && bWide) return GatherAvx2(p, n, j, bControl, pOut);
#else
    (void)bWide;
#endif
    return GatherSse2(p, n, j, bControl, pOut);
}
#endif
} // namespace

// ---- CRecordFile ----

CRecordFile::CRecordFile(std::unique_ptr<CFileReader> pReader) : m_pReader(std::move(pReader)) {}

CRecordFile::~CRecordFile() = default;

bool CRecordFile::Open(const std::string& strName, CFileException* pError) {
    Close();
    try {
        m_strFileName = strName;
        m_pReader->Open(strName);
        m_pBuffer.reset(new char[RECORD_BUFFER_SIZE]);
        m_nFileLength = m_pReader->Size();
        m_nBufferPosition = 0;
        m_nBytesInBuffer = 0;
        m_nReadPosition = 0;
        m_nRefills = 0;
        OpenRecords();
        SeekPosition(0);
        return true;
    } catch (const CFileException& e) {
        if (pError) *pError = e;
    } catch (const std::bad_alloc&) {
        if (pError) *pError = CFileException(CFileException::generic, -1, strName);
    }
    Close();
    return false;
}

void CRecordFile::Close() {
    m_pReader->Close();
    m_pBuffer.reset();
    m_nBytesInBuffer = 0;
    m_nReadPosition = 0;
    m_nCurrentRecord = 0;
    m_nRecordCount = 0;
}

void CRecordFile::FillBuffer(std::uint64_t nOffset) {
    m_nBufferPosition = nOffset;
    m_nBytesInBuffer = m_pReader->ReadAt(nOffset, m_pBuffer.get(), RECORD_BUFFER_SIZE);
    m_nReadPosition = 0;
    ++m_nRefills;
}

void CRecordFile::SeekPosition(std::uint64_t nOffset) {
    if (nOffset >= m_nBufferPosition && nOffset < m_nBufferPosition + m_nBytesInBuffer) {
        m_nReadPosition = static_cast<std::size_t>(nOffset - m_nBufferPosition);
    } else if (nOffset >= m_nBufferPosition) {
        // Forward: the next read fills the buffer from exactly here.
        m_nBufferPosition = nOffset;
        m_nBytesInBuffer = 0;
        m_nReadPosition = 0;
    } else {
        // Backward: fill from a little before, so stepping back line by line stays inside the buffer.
        FillBuffer(nOffset > RECORD_BACKWARD_FILL ? nOffset - RECORD_BACKWARD_FILL : 0);
        m_nReadPosition = std::min(static_cast<std::size_t>(nOffset - m_nBufferPosition), m_nBytesInBuffer);
    }
}

std::size_t CRecordFile::ReadBytes(char* pTo, std::size_t nCount) {
    std::size_t nDone = 0;
    while (nDone < nCount) {
        if (m_nReadPosition < m_nBytesInBuffer) {
            std::size_t n = std::min(nCount - nDone, m_nBytesInBuffer - m_nReadPosition);
            std::memcpy(pTo + nDone, m_pBuffer.get() + m_nReadPosition, n);
            m_nReadPosition += n;
            nDone += n;
            continue;
        }
        std::uint64_t nNext = m_nBufferPosition + m_nReadPosition;
        if (nCount - nDone >= RECORD_BUFFER_SIZE) {
            // A long piece bypasses the buffer, which is left empty at the position after it.
            std::size_t n = m_pReader->ReadAt(nNext, pTo + nDone, nCount - nDone);
            nDone += n;
            m_nBufferPosition = nNext + n;
            m_nBytesInBuffer = 0;
            m_nReadPosition = 0;
            if (n == 0) break;
            continue;
        }
        FillBuffer(nNext);
        if (m_nBytesInBuffer == 0) break;
    }
    return nDone;
}

// ---- CLineFile ----

CLineFile::CLineFile(int nTabSize, std::unique_ptr<CFileReader> pReader)
    : CRecordFile(std::move(pReader)), m_nTabSize(nTabSize) {}

CLineFile::~CLineFile() { CLineFile::Close(); }

void CLineFile::Close() {
    CRecordFile::Close();
    m_scan.Reset();
    m_nScanned = 0;
    m_nIndexTarget = 0;
    m_bCRAtEnd = false;
    m_nKindBeforeCR = LINEEND_DOS;
    m_samples.clear();
    m_nSampledLength = 0;
    m_nMaxRecordLength = 0;
    m_nTerminatorKind = LINEEND_DOS;
}

void CLineFile::OpenRecords() {
    m_nIndexTarget = m_nFileLength;
    std::uint64_t nTo = m_nOpenIndexLimit ? std::min(m_nOpenIndexLimit, m_nFileLength) : m_nFileLength;
    if (!ScanTo(nTo)) throw CFileException(CFileException::generic, -1, m_strFileName);
    if (IsIndexComplete()) m_scan.m_index.Trim();
    m_nSampledLength = m_nScanned;
    m_samples = ReadSamples();
}

bool CLineFile::IndexMore(std::uint64_t nBytes) {
    if (IsIndexComplete()) return true;
    bool bAccepted = ScanTo(m_nIndexTarget - m_nScanned > nBytes ? m_nScanned + nBytes : m_nIndexTarget);
    if (!bAccepted) m_nIndexTarget = m_nScanned;
    if (IsIndexComplete()) m_scan.m_index.Trim();
    return bAccepted;
}

bool CLineFile::Extend() {
    std::uint64_t nSize = Reader().Size();
    if (nSize < m_nIndexTarget) return false;
    if (ReadSamples() != m_samples) return false; // rewritten: the old line boundaries no longer hold
    m_nIndexTarget = nSize;
    bool bAccepted = ScanTo(nSize);
    if (!bAccepted) m_nIndexTarget = m_nScanned;
    m_nFileLength = m_nScanned;
    if (m_nSampledLength != m_nScanned) {
        m_nSampledLength = m_nScanned;
        m_samples = ReadSamples();
    }
    return bAccepted;
}

std::string CLineFile::ReadSamples() {
    std::string samples;
    std::uint64_t nLength = m_nSampledLength;
    if (nLength == 0) return samples;
    samples.resize(SAMPLE_COUNT * SAMPLE_BYTES);
    if (nLength <= samples.size()) { // a short file is compared whole
        samples.resize(Reader().ReadAt(0, samples.data(), static_cast<std::size_t>(nLength)));
        return samples;
    }
    std::size_t nAt = 0;
    for (std::size_t i = 0; i < SAMPLE_COUNT; ++i) {
        // Evenly spread from the first bytes to the last ones indexed.
        std::uint64_t nSpan = nLength > SAMPLE_BYTES ? nLength - SAMPLE_BYTES : 0;
        std::uint64_t nOffset = nSpan / (SAMPLE_COUNT - 1) * i + (i == SAMPLE_COUNT - 1 ? nSpan % (SAMPLE_COUNT - 1) : 0);
        std::size_t nWant = static_cast<std::size_t>(std::min<std::uint64_t>(SAMPLE_BYTES, nLength - nOffset));
        nAt += Reader().ReadAt(nOffset, samples.data() + nAt, nWant);
    }
    samples.resize(nAt);
    return samples;
}

// Goes on from where the index stopped: a lone CR it ended with may be the first half of CR LF.
bool CLineFile::ScanTo(std::uint64_t nTo) {
    std::uint64_t nFrom = m_nScanned;
    if (nTo <= nFrom) {
        UpdateCounts();
        return true;
    }
    if (m_bCRAtEnd) {
        m_bCRAtEnd = false;
        char c = 0;
        if (Reader().ReadAt(nFrom, &c, 1) == 1 && c == '\n') {
            m_scan.m_index.AmendLast(nFrom + 1, LINEEND_DOS);
            m_scan.m_nTerminatorKind = m_nKindBeforeCR;
            m_nScanned = ++nFrom;
        }
    }
    return Scan(nFrom, nTo);
}

// Indexes [nFrom, nTo), a long range in two threads. On a refused control character the lines before it stay.
bool CLineFile::Scan(std::uint64_t nFrom, std::uint64_t nTo) {
    m_scan.m_bWideVectors = m_bWideVectors;
    m_scan.m_pQuestion = &m_question;
    m_scan.m_pFileName = &m_strFileName;
    std::uint64_t nAt = nFrom;
    bool bAccepted = nTo - nFrom >= m_nSplitMinimum ? ScanSplit(nFrom, nTo, nAt)
                                                     : m_scan.Range(Reader(), nFrom, nTo, nAt, nullptr);
    if (!bAccepted) {
        m_scan.m_bPendingCR = false;
        nAt = m_scan.m_index.LastEnd();
    }
    m_nScanned = nAt;
    if (m_scan.m_bPendingCR) {
        // The file ends in CR for now: a line of its own, which a later LF may still join.
        m_scan.m_bPendingCR = false;
        m_nKindBeforeCR = m_scan.m_nTerminatorKind;
        m_scan.Commit(nAt, LINEEND_MAC);
        m_bCRAtEnd = true;
    }
    UpdateCounts();
    return bAccepted;
}

// The scan is the cost of indexing, more than the reads: the second half of the range is scanned on a
// thread of its own, through a reader of its own, into an index of its own, while this thread scans the
// first. Its lines are then appended to these as if this thread had gone on, so the index is the same as
// one pass gives. It asks nothing: the question, when its part has the first control character, is
// asked here at the join, after the lines before that character.
bool CLineFile::ScanSplit(std::uint64_t nFrom, std::uint64_t nTo, std::uint64_t& nAt) {
    std::uint64_t nCut = m_nSplitAt > nFrom && m_nSplitAt <= nTo ? m_nSplitAt : nFrom + (nTo - nFrom) / 2;
    // A file renamed away since it was opened leaves its name to another one, shorter perhaps: only a
    // reader that sees at least the bytes to scan is taken.
    std::unique_ptr<CFileReader> pReader = Reader().NewReader();
    if (pReader) {
        try {
            pReader->Open(m_strFileName);
            if (pReader->Size() < nTo) pReader.reset();
        } catch (const CFileException&) {
            pReader.reset();
        }
    }
    if (!pReader) return m_scan.Range(Reader(), nFrom, nTo, nAt, nullptr);

    // Room for both halves' lines at typical lengths, so that joining them need not copy the first.
    m_scan.m_index.Reserve(std::min((nTo - nFrom) / TYPICAL_LINE, RESERVE_LINES));
    CScanner second;
    second.m_index.StartAt(nCut);
    second.m_index.Reserve(std::min((nTo - nCut) / TYPICAL_LINE, RESERVE_LINES));
    second.m_bAsked = m_scan.m_bAsked;
    second.m_bWideVectors = m_scan.m_bWideVectors;
    std::uint64_t nSecondAt = nCut;
    std::exception_ptr pError;
    std::atomic<bool> bStop{false};
    std::thread worker;
    try {
        worker = std::thread([&] {
            try {
                second.Range(*pReader, nCut, nTo, nSecondAt, &bStop);
            } catch (...) {
                pError = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        return m_scan.Range(Reader(), nFrom, nTo, nAt, nullptr);
    }
    // The worker ends before this returns or throws, at once when the first half fails.
    struct CJoin {
        std::thread& thread;
        std::atomic<bool>& bStop;
        ~CJoin() {
            bStop = true;
            if (thread.joinable()) thread.join();
        }
    } join{worker, bStop};

    if (!m_scan.Range(Reader(), nFrom, nCut, nAt, nullptr)) return false;
    if (nAt < nCut) return true; // the file was cut while we read: one pass would stop here too
    worker.join();

    CLineIndex::CCursor cursor(second.m_index);
    if (m_scan.m_bPendingCR && nSecondAt > nCut) {
        // The first half ended in CR: an LF at the cut makes it CR LF, anything else leaves it alone.
        m_scan.m_bPendingCR = false;
        if (cursor.Valid() && cursor.End() == nCut + 1 && cursor.EndKind() == LINEEND_UNIX) {
            m_scan.Commit(cursor.End(), LINEEND_DOS);
            cursor.Next();
        } else {
            m_scan.Commit(nCut, LINEEND_MAC);
        }
    }
    CLineIndex& index = m_scan.m_index;
    if (!m_scan.m_bAsked && second.m_nControlAt != CScanner::NO_CONTROL) {
        index.AppendFrom(cursor, second.m_nControlAt, m_scan.m_nLongest, m_scan.m_nTerminatorKind);
        m_scan.m_bAsked = true;
        if (m_question && !m_question(second.m_nControlByte, m_strFileName)) return false;
    }
    index.AppendFrom(cursor, UINT64_MAX, m_scan.m_nLongest, m_scan.m_nTerminatorKind);
    if (pError) std::rethrow_exception(pError);
    if (nSecondAt > nCut) {
        m_scan.m_bPendingCR = second.m_bPendingCR;
        nAt = nSecondAt;
    }
    return true;
}

void CLineFile::UpdateCounts() {
    // While the index is partial only whole lines count: the last one may still grow.
    std::uint64_t nTail = IsIndexComplete() ? m_nScanned - m_scan.m_index.LastEnd() : 0;
    m_nRecordCount = static_cast<std::int64_t>(m_scan.m_index.Count() + (nTail > 0 ? 1 : 0));
    m_nMaxRecordLength = Clamp32(std::max(m_scan.m_nLongest, nTail));
    m_nTerminatorKind = m_scan.m_nTerminatorKind;
}

// ---- CLineFile::CScanner ----

void CLineFile::CScanner::Reset() {
    m_index.Clear();
    m_index.Trim();
    m_nLongest = 0;
    m_nTerminatorKind = LINEEND_DOS;
    m_bPendingCR = false;
    m_bAsked = false;
    m_nControlAt = NO_CONTROL;
    m_nControlByte = 0;
}

bool CLineFile::CScanner::Range(CFileReader& reader, std::uint64_t nFrom, std::uint64_t nTo, std::uint64_t& nAt,
                                const std::atomic<bool>* pStop) {
    std::unique_ptr<unsigned char[]> pChunk(new unsigned char[INDEX_READ_SIZE]);
    for (nAt = nFrom; nAt < nTo && !(pStop && *pStop);) {
        std::size_t nWant = static_cast<std::size_t>(std::min<std::uint64_t>(INDEX_READ_SIZE, nTo - nAt));
        std::size_t n = reader.ReadAt(nAt, pChunk.get(), nWant);
        if (n == 0) break; // the file was cut while we read: index what there was
        if (!ScanChunk(pChunk.get(), n, nAt)) return false;
        nAt += n;
    }
    return true;
}

// The chunk goes in pieces small enough for their line-end positions to stay in the cache.
bool CLineFile::CScanner::ScanChunk(const unsigned char* p, std::size_t n, std::uint64_t nBase) {
    for (std::size_t nAt = 0; nAt < n; nAt += SCAN_PIECE) {
        std::size_t nPiece = std::min(SCAN_PIECE, n - nAt);
        std::size_t i = 0;
        if (m_bPendingCR) {
            m_bPendingCR = false;
            if (p[nAt] == '\n') {
                Commit(nBase + nAt + 1, LINEEND_DOS);
                i = 1;
            } else {
                Commit(nBase + nAt, LINEEND_MAC);
            }
        }
        if (!ScanPiece(p + nAt, nPiece, nBase + nAt, i)) return false;
    }
    return true;
}

// Most pieces hold LF or CR LF line ends only (and no control character the user has not already
// accepted): their LF positions are gathered without a branch per line and committed in one loop.
// Any other piece goes byte by byte through ScanBytes.
bool CLineFile::CScanner::ScanPiece(const unsigned char* p, std::size_t n, std::uint64_t nBase, std::size_t i) {
#ifdef ORBELD_SSE2
    if (n - i < 64) return ScanBytes(p, n, nBase, i);
    m_positions.resize(SCAN_PIECE + 64);
    CGathered g = GatherLineEnds(p, n, i, !m_bAsked, m_positions.data(), m_bWideVectors);
    if (g.bOther) return ScanBytes(p, n, nBase, i);
    std::uint32_t* pOut = g.pOut;
    std::size_t j = g.nDone;
    for (const std::uint32_t* q = m_positions.data(); q < pOut; ++q)
        Commit(nBase + *q + 1, *q > 0 && p[*q - 1] == '\r' ? LINEEND_DOS : LINEEND_UNIX);
    return ScanBytes(p, n, nBase, j);
#else
    return ScanBytes(p, n, nBase, i);
#endif
}

// Byte by byte from i: only bytes below 32 matter, line ends and control characters.
bool CLineFile::CScanner::ScanBytes(const unsigned char* p, std::size_t n, std::uint64_t nBase, std::size_t i) {
    for (; i < n; ++i) {
        unsigned char c = p[i];
        if (c >= 0x20) continue;
        if (c == '\n') {
            Commit(nBase + i + 1, i > 0 && p[i - 1] == '\r' ? LINEEND_DOS : LINEEND_UNIX);
        } else if (c == '\r') {
            if (i + 1 == n)
                m_bPendingCR = true;
            else if (p[i + 1] != '\n')
                Commit(nBase + i + 1, LINEEND_MAC);
        } else if ((c < '\t' || c > '\r') && !m_bAsked) {
            m_bAsked = true;
            m_nControlAt = nBase + i;
            m_nControlByte = c;
            if (m_pQuestion && *m_pQuestion && !(*m_pQuestion)(c, *m_pFileName)) return false;
        }
    }
    return true;
}

CLineFile::CFullLine CLineFile::Line(std::int64_t nLine) const {
    CFullLine line{};
    std::uint64_t n = static_cast<std::uint64_t>(nLine);
    if (n < m_scan.m_index.Count()) {
        static_cast<CLineIndex::CLine&>(line) = m_scan.m_index.Line(n);
        line.nTextLength = line.nEnd - line.nStart - TerminatorBytes(line.nEndKind);
    } else {
        // The unterminated last line, or (at the record count) the empty place after the last line.
        line.nStart = m_scan.m_index.LastEnd();
        line.nEnd = n == m_scan.m_index.Count() ? m_nScanned : line.nStart;
        line.nEndKind = m_scan.m_nTerminatorKind;
        line.nTextLength = line.nEnd - line.nStart;
    }
    return line;
}

std::int64_t CLineFile::SeekRecord(std::int64_t nRecord) {
    if (nRecord < 0) return -2;
    if (nRecord >= m_nRecordCount) return -1;
    SeekPosition(Line(nRecord).nStart);
    m_nCurrentRecord = nRecord;
    return nRecord;
}

std::int32_t CLineFile::GetRecordLength(std::int64_t nRecord) {
    if (nRecord < 0 || nRecord >= m_nRecordCount) return 0;
    return Clamp32(Line(nRecord).nTextLength);
}

std::int32_t CLineFile::ReadRecord(char* pBuffer, std::int32_t nSize) {
    if (m_nCurrentRecord >= m_nRecordCount || m_nCurrentRecord < 0) return -1;
    CFullLine line = Line(m_nCurrentRecord);
    SeekPosition(line.nStart);
    std::size_t nWant = static_cast<std::size_t>(std::min<std::uint64_t>(line.nTextLength, std::max(nSize, 0)));
    std::size_t n = ReadBytes(pBuffer, nWant);
    ++m_nCurrentRecord;
    return static_cast<std::int32_t>(n);
}

std::int32_t CLineFile::ReadExpandedRecord(char* pBuffer, std::int32_t nSize) {
    if (m_nCurrentRecord >= m_nRecordCount || m_nCurrentRecord < 0) return -1;
    if (nSize <= 0) {
        ++m_nCurrentRecord;
        return 0;
    }
    // Every byte takes at least one cell, so the bytes past the last cell need not be read.
    m_raw.resize(static_cast<std::size_t>(nSize - 1));
    std::int32_t nRaw = ReadRecord(m_raw.data(), nSize - 1);
    int nTab = std::max(m_nTabSize, 1);
    std::int32_t nColumn = 0;
    for (std::int32_t i = 0; i < nRaw && nColumn < nSize - 1; ++i) {
        char c = m_raw[static_cast<std::size_t>(i)];
        if (c != '\t') {
            pBuffer[nColumn++] = c;
            continue;
        }
        do
            pBuffer[nColumn++] = ' ';
        while (nColumn % nTab != 0 && nColumn < nSize - 1);
    }
    pBuffer[nColumn] = '\0';
    return nColumn;
}

// ---- CFixedRecordFile ----

CFixedRecordFile::CFixedRecordFile(std::int32_t nRecordSize, std::unique_ptr<CFileReader> pReader)
    : CRecordFile(std::move(pReader)) {
    m_nMaxRecordLength = std::max(nRecordSize, 1);
}

CFixedRecordFile::~CFixedRecordFile() { CRecordFile::Close(); }

void CFixedRecordFile::OpenRecords() {
    std::uint64_t nSize = static_cast<std::uint64_t>(m_nMaxRecordLength);
    m_nRecordCount = static_cast<std::int64_t>((m_nFileLength + nSize - 1) / nSize);
}

std::int64_t CFixedRecordFile::SeekRecord(std::int64_t nRecord) {
    if (nRecord < 0) return -2;
    std::uint64_t nOffset = static_cast<std::uint64_t>(nRecord) * static_cast<std::uint64_t>(m_nMaxRecordLength);
    if (nOffset > m_nFileLength) return -1; // the offset at the very end is accepted and reads nothing
    SeekPosition(nOffset);
    m_nCurrentRecord = nRecord;
    return nRecord;
}

std::int32_t CFixedRecordFile::ReadRecord(char* pBuffer, std::int32_t nSize) {
    std::uint64_t nOffset =
        static_cast<std::uint64_t>(m_nCurrentRecord) * static_cast<std::uint64_t>(m_nMaxRecordLength);
    if (m_nCurrentRecord < 0 || nOffset >= m_nFileLength) return 0;
    SeekPosition(nOffset);
    std::uint64_t nWant = std::min<std::uint64_t>(m_nMaxRecordLength, m_nFileLength - nOffset);
    std::size_t n = ReadBytes(pBuffer, static_cast<std::size_t>(std::min<std::uint64_t>(nWant, std::max(nSize, 0))));
    ++m_nCurrentRecord;
    return static_cast<std::int32_t>(n);
}
