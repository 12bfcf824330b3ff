// Reading the files of a Global Search ahead of it: one thread opens and reads, the search takes the
// bytes in the order of the names.
#include "search/grepreader.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <system_error>

namespace {
// Below this much room left in its block the reader starts the next one, so a file is rarely cut
// into many small pieces.
constexpr std::size_t MIN_ROOM = 64 * 1024;
// Files whose pieces the reader hands over together at the most (a full block goes at once).
constexpr std::size_t HAND_FILES = 32;
} // namespace

// One file's bytes as the reader delivers them, piece by piece.
class CGrepReader::CSource : public CByteSource {
public:
    CSource(CGrepReader& reader, std::size_t nFile, const CPiece& first, std::function<void()> wait,
            std::uint32_t nIntervalMs)
        : m_reader(reader), m_nFile(nFile), m_wait(std::move(wait)), m_nIntervalMs(nIntervalMs) {
        Hold(first);
    }
    ~CSource() override {
        if (m_bHolding) m_reader.Release(m_piece);
    }
    CSource(const CSource&) = delete;
    CSource& operator=(const CSource&) = delete;

    std::size_t Read(char* pBuffer, std::size_t nMax) override {
        for (;;) {
            if (m_bHolding && m_nUsed < m_piece.nLength) {
                const std::size_t n = std::min(nMax, m_piece.nLength - m_nUsed);
                std::memcpy(pBuffer, m_piece.pData + m_nUsed, n);
                m_nUsed += n;
                return n;
            }
            if (m_bHolding) {
                m_reader.Release(m_piece);
                m_bHolding = false;
            }
            if (m_bEnded) {
                if (m_error) std::rethrow_exception(m_error);
                return 0;
            }
            Hold(m_reader.Take(m_nFile, m_wait, m_nIntervalMs));
        }
    }

private:
    void Hold(const CPiece& piece) {
        m_piece = piece;
        m_nUsed = 0;
        m_bHolding = true;
        if (piece.bLast) {
            m_bEnded = true;
            m_error = piece.error;
        }
    }

    CGrepReader& m_reader;
    std::size_t m_nFile;
    std::function<void()> m_wait;
    std::uint32_t m_nIntervalMs;
    CPiece m_piece;
    bool m_bHolding = false; // m_piece keeps its block in use
    std::size_t m_nUsed = 0; // of m_piece's bytes
    bool m_bEnded = false;   // m_piece is the file's last
    std::exception_ptr m_error;
};

CGrepReader::CGrepReader(CFileSystem& fs, std::vector<std::string> names, GrepWalk walk)
    : m_fs(fs), m_names(std::move(names)) {
    m_blocks.reserve(GREP_READ_AHEAD_BLOCKS);
    m_bListed = !walk;
    // The directories are listed on a thread of their own, while the reader reads what was found:
    // listing and reading take about as long as each other on a large tree.
    if (walk) {
        try {
            m_lister = std::thread(&CGrepReader::List, this, walk);
        } catch (const std::system_error&) {
            // Listed first, as the search did before it had threads.
            walk([this](std::vector<std::string> found) {
                for (std::string& name : found) m_names.push_back(std::move(name));
                return true;
            });
            m_bListed = true;
        }
    }
    try {
        m_thread = std::thread(&CGrepReader::Run, this);
        m_bThreaded = true;
    } catch (const std::system_error&) {
        // No thread to be had: the search reads each file itself, as slowly as ever but as well.
        if (m_lister.joinable()) m_lister.join(); // everything listed
        for (std::string& name : m_listed) m_names.push_back(std::move(name));
        m_listed.clear();
    }
}

CGrepReader::~CGrepReader() {
    Stop();
    if (m_thread.joinable()) m_thread.join();
    if (m_lister.joinable()) m_lister.join();
}

void CGrepReader::Stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bStop = true;
    }
    m_readerWakes.notify_all();
}

std::unique_ptr<CByteSource> CGrepReader::Next(std::string& strName, const std::function<void()>& wait,
                                               std::uint32_t nIntervalMs) {
    if (!m_bThreaded) {
        if (m_nNext >= m_names.size()) return nullptr;
        strName = m_names[m_nNext];
        return m_fs.OpenRead(m_names[m_nNext++]);
    }
    CPiece first = Take(m_nNext, wait, nIntervalMs);
    if (first.bEndOfList) {
        if (first.error) std::rethrow_exception(first.error); // the walk failed after these files
        return nullptr;
    }
    const std::size_t nFile = m_nNext++;
    strName = std::move(first.strName);
    if (first.bOpenFailed) std::rethrow_exception(first.error);
    return std::make_unique<CSource>(*this, nFile, first, wait, nIntervalMs);
}

void CGrepReader::List(const GrepWalk& walk) {
    std::exception_ptr failure;
    try {
        walk([this](std::vector<std::string> found) {
            bool bWake;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (std::string& name : found) m_listed.push_back(std::move(name));
                bWake = m_bWaitingForNames;
            }
            // Only a reader that ran out of names is woken: each wake may be a call into the system.
            if (bWake) m_readerWakes.notify_all();
            return !m_bStop;
        });
    } catch (...) {
        failure = std::current_exception(); // raised after the files found before it
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listFailure = failure;
        m_bListed = true;
    }
    m_readerWakes.notify_all();
}

bool CGrepReader::TakeListed() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_listed.empty() && !m_bListed && !m_bStop) {
        // What the reader holds goes to the search before it waits: the lister may be slow.
        lock.unlock();
        Hand();
        lock.lock();
        m_bWaitingForNames = true;
        m_readerWakes.wait(lock, [this] { return m_bStop || m_bListed || !m_listed.empty(); });
        m_bWaitingForNames = false;
    }
    if (m_bStop || m_listed.empty()) return false;
    for (std::string& name : m_listed) m_names.push_back(std::move(name));
    m_listed.clear();
    return true;
}

void CGrepReader::Run() {
    try {
        std::size_t nFile = 0;
        for (;; ++nFile) {
            if (nFile == m_names.size() && !TakeListed()) break;
            if (!ReadNext(nFile)) return;
        }
        if (m_bStop) return;
        CPiece end;
        end.nFile = nFile;
        end.bLast = end.bEndOfList = true;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            end.error = m_listFailure;
        }
        Publish(std::move(end));
        Hand();
    } catch (...) {
        // Out of memory here: the search stops with it when it has taken what was handed over.
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_readFailure = std::current_exception();
        }
        m_searchWakes.notify_all();
    }
}

bool CGrepReader::ReadNext(std::size_t nFile) {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_readerWakes.wait(lock, [this] { return m_bStop || m_nFilesAhead < GREP_READ_AHEAD_FILES; });
        if (m_bStop) return false;
    }
    ReadFile(nFile);
    return !m_bStop;
}

void CGrepReader::ReadFile(std::size_t nFile) {
    CPiece piece;
    piece.nFile = nFile;
    piece.strName = m_names[nFile];
    std::unique_ptr<CByteSource> source;
    try {
        source = m_fs.OpenRead(m_names[nFile]);
    } catch (...) {
        piece.bLast = piece.bOpenFailed = true;
        piece.error = std::current_exception();
        Publish(piece);
        return;
    }
    for (;;) {
        std::size_t nRead = 0;
        try {
            if (!MakeRoom()) return;
            char* pAt = m_blocks[static_cast<std::size_t>(m_nFilling)].get() + m_nFilled;
            piece.pData = pAt;
            const std::size_t nRoom = GREP_READ_BLOCK_SIZE - m_nFilled;
            while (nRead < nRoom) {
                if (m_bStop) return;
                const std::size_t n = source->Read(pAt + nRead, nRoom - nRead);
                if (n == 0) {
                    piece.bLast = true;
                    break;
                }
                nRead += n;
            }
        } catch (...) {
            // The bytes before the fault are delivered first, the fault in their place at the end.
            piece.bLast = true;
            piece.error = std::current_exception();
        }
        piece.nBlock = nRead > 0 ? m_nFilling : -1;
        piece.nLength = nRead;
        m_nFilled += nRead;
        Publish(piece);
        if (piece.bLast) return;
        piece.strName.clear(); // the first piece told it
    }
}

bool CGrepReader::HasFreeBlock() const {
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        if (m_uses[i] == 0) return true;
    return false;
}

bool CGrepReader::MakeRoom() {
    if (m_nFilling >= 0 && GREP_READ_BLOCK_SIZE - m_nFilled >= MIN_ROOM) return true;
    Hand();
    if (m_nFilling >= 0) {
        --m_uses[m_nFilling];
        m_nFilling = -1;
    }
    if (!HasFreeBlock() && m_blocks.size() < GREP_READ_AHEAD_BLOCKS)
        m_blocks.push_back(std::unique_ptr<char[]>(new char[GREP_READ_BLOCK_SIZE]));
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_readerWakes.wait(lock, [this] { return m_bStop || HasFreeBlock(); });
        if (m_bStop) return false;
    }
    for (std::size_t i = 0; i < m_blocks.size(); ++i)
        if (m_uses[i] == 0) {
            m_nFilling = static_cast<int>(i);
            break;
        }
    m_uses[m_nFilling] = 1;
    m_nFilled = 0;
    return true;
}

void CGrepReader::Publish(CPiece piece) {
    if (piece.nBlock >= 0) ++m_uses[piece.nBlock];
    if (piece.bLast) ++m_nHeldFiles;
    m_held.push_back(std::move(piece));
    if (m_nHeldFiles >= HAND_FILES) Hand();
}

void CGrepReader::Hand() {
    if (m_held.empty()) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CPiece& piece : m_held) m_pieces.push_back(std::move(piece));
        m_nFilesAhead += m_nHeldFiles;
    }
    m_held.clear();
    m_nHeldFiles = 0;
    m_searchWakes.notify_one();
}

CGrepReader::CPiece CGrepReader::Take(std::size_t nFile, const std::function<void()>& wait,
                                      std::uint32_t nIntervalMs) {
    for (;;) {
        while (!m_taken.empty()) {
            CPiece piece = std::move(m_taken.front());
            m_taken.pop_front();
            if (piece.nFile == nFile) return piece;
            Release(piece); // what is left of a file whose source was given up before its end
        }
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            while (m_pieces.empty()) {
                if (m_readFailure) std::rethrow_exception(m_readFailure);
                if (m_searchWakes.wait_for(lock, std::chrono::milliseconds(nIntervalMs)) == std::cv_status::timeout &&
                    m_pieces.empty()) {
                    lock.unlock();
                    wait();
                    lock.lock();
                }
            }
            m_taken.swap(m_pieces);
            m_nFilesAhead = 0;
        }
        m_readerWakes.notify_one();
    }
}

void CGrepReader::Release(const CPiece& piece) {
    if (piece.nBlock < 0 || --m_uses[piece.nBlock] != 0) return;
    // Through the lock, so a reader that just found no free block is waiting before it is woken.
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_readerWakes.notify_one();
}
