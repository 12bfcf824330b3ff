// The files of a Global Search read ahead on a thread of their own while the search goes through those
// before them. Portable.
#pragma once

#include "core/filesystem.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Blocks of GREP_READ_BLOCK_SIZE bytes the reader fills ahead of the search, at most: small files share
// a block, a large one runs through several. Together with the files below, all it holds at once.
inline constexpr std::size_t GREP_READ_AHEAD_BLOCKS = 4;
inline constexpr std::size_t GREP_READ_BLOCK_SIZE = 1 << 20;
// Files the reader has finished ahead of the search, at most (empty files and files that cannot be
// opened take no room in a block).
inline constexpr std::size_t GREP_READ_AHEAD_FILES = 256;

// Takes the files of one directory, in the order they are to be searched; false stops the walk.
using GrepFilesFound = std::function<bool(std::vector<std::string>)>;
// Goes through the directories below a search's directory, handing each one's files to found.
using GrepWalk = std::function<void(const GrepFilesFound& found)>;

class CGrepReader {
public:
    // Starts reading the files in their order, then those the walk finds, listing the directories
    // on a thread of its own, so the first files are read and searched while the last are still
    // being found. The file system must serve OpenRead, the reads of its sources and what the walk uses
    // from another thread. Throws std::bad_alloc.
    CGrepReader(CFileSystem& fs, std::vector<std::string> names, GrepWalk walk = {});
    // Stops the reader at its next read and waits for it: what it had open is closed on return.
    ~CGrepReader();
    // Tells the reader to stop at its next read, so that what the search gives up frees no room for
    // it to read more; Next must not be called after it.
    void Stop();
    CGrepReader(const CGrepReader&) = delete;
    CGrepReader& operator=(const CGrepReader&) = delete;

    // The next file of the list, its name in strName, as a source of its bytes, which gives them as
    // the reader delivers them, or throws what a read threw at the point where it threw it; null
    // after the last file. Throws what opening the file threw (CFileException, std::bad_alloc), the
    // name set, and after the last file found what ended the walk early (std::bad_alloc). While the reader has not caught up, wait is called every nIntervalMs milliseconds
    // (by the system's steady clock); what it throws passes on.
    std::unique_ptr<CByteSource> Next(std::string& strName, const std::function<void()>& wait,
                                      std::uint32_t nIntervalMs);

private:
    // A run of one file's bytes in a block, or how the file ended.
    struct CPiece {
        std::size_t nFile = 0;
        int nBlock = -1; // none when the run is empty
        const char* pData = nullptr;
        std::size_t nLength = 0;
        bool bLast = false;       // the file's last piece
        bool bOpenFailed = false; // error is what opening threw
        bool bEndOfList = false;  // no file is left: nFile is the count of files
        std::exception_ptr error; // what a read threw after the bytes before it (bLast)
        std::string strName;      // the file's name, in its first piece
    };
    class CSource;

    void Run();
    // The lister's thread: the walk, its files handed to the reader a directory at a time.
    void List(const GrepWalk& walk);
    // Moves the names listed since the last call to the reader's, waiting for some while the lister
    // goes on. False when no name is left, or when told to stop.
    bool TakeListed();
    // Waits for room among the files ahead, then reads file nFile. False when told to stop.
    bool ReadNext(std::size_t nFile);
    void ReadFile(std::size_t nFile);
    // Makes sure the block being filled has room, handing what the reader holds to the search before
    // it starts another; waits for a block to come free. False when told to stop.
    bool MakeRoom();
    // Adds a piece to those the reader holds; hands them over once they complete a few files.
    void Publish(CPiece piece);
    // Hands the pieces the reader holds to the search in one go: each hand-over may wake a thread,
    // which under some systems is a call into the system, dear next to reading a small file.
    void Hand();
    // The next piece of file nFile, dropping any left of files before it; waits as Next says.
    CPiece Take(std::size_t nFile, const std::function<void()>& wait, std::uint32_t nIntervalMs);
    void Release(const CPiece& piece);
    bool HasFreeBlock() const;

    CFileSystem& m_fs;
    // The reader's alone once it runs: the names given, then those the walk found so far.
    std::vector<std::string> m_names;
    // Under the mutex: names the lister found and the reader has not taken yet, whether the walk
    // is over, and whether the reader waits for names.
    std::deque<std::string> m_listed;
    bool m_bListed = true;
    bool m_bWaitingForNames = false;
    std::exception_ptr m_listFailure; // what ended the walk early (memory), after the names it gave
    std::exception_ptr m_readFailure; // what stopped the reader outside a file's reading (memory)
    std::mutex m_mutex;
    std::condition_variable m_readerWakes; // a block came free, files were taken, or stop
    std::condition_variable m_searchWakes; // pieces came
    std::deque<CPiece> m_pieces;     // handed over, not taken yet
    std::size_t m_nFilesAhead = 0;   // last pieces among them
    // The reader's alone: the blocks it made, the one it fills and how far, and the pieces not handed over.
    std::vector<std::unique_ptr<char[]>> m_blocks; // up to GREP_READ_AHEAD_BLOCKS
    int m_nFilling = -1;
    std::size_t m_nFilled = 0;
    std::vector<CPiece> m_held;
    std::size_t m_nHeldFiles = 0;
    // Per block: the pieces in it not released yet, and one while the reader fills it. A block at
    // zero may be filled again.
    std::atomic<int> m_uses[GREP_READ_AHEAD_BLOCKS] = {};
    // The search's alone: pieces taken over, and the file Next hands out next.
    std::deque<CPiece> m_taken;
    std::size_t m_nNext = 0;
    std::atomic<bool> m_bStop{false};
    bool m_bThreaded = false; // else (no thread could be started) Next opens each file itself
    std::thread m_thread;
    std::thread m_lister; // while the walk runs
};
