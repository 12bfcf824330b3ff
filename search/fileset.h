// Word lists and wildcard file sets: many files named in one line of text. Portable.
#pragma once

#include "core/filesystem.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// Whether a name matches a DOS wildcard pattern, ignoring case (ANSI code page). Pattern and name
// are each split at their last point into name and extension, matched separately: "?" is any one
// character or, at the end of the part, none; "*" is any run within the part. A pattern without
// a point wants a name without an extension, so "*.htm" finds x.htm but not x.html, and "*"
// finds only names without an extension ("*.*" finds all).
bool MatchDosWildcard(std::string_view pattern, std::string_view name);

// What file sets need from the file system: full paths, directory listings, drives.
using CFileSetSystem = CFileSystem;

// Texts split into words at blanks (tabs are ordinary characters). A double-quoted run keeps its
// blanks and loses its quotes, so names with blanks survive; an unclosed quote runs to the end of
// its text, and a word left empty ("") is dropped.
class CWordList {
public:
    // Replaces the list with the words of all texts, in order; the word count. On any failure
    // (memory) the list is left empty and the exception passes on.
    int Split(std::initializer_list<std::string_view> texts);
    int Split(std::string_view text) { return Split({text}); }
    // The word at the cursor, advancing it; null at the end, and the cursor returns to the first
    // word. The pointer lives until the list changes.
    const std::string* NextWord();
    void Clear();

    int GetCount() const { return static_cast<int>(m_aWords.size()); }
    const std::vector<std::string>& GetWords() const { return m_aWords; }

private:
    std::vector<std::string> m_aWords;
    std::size_t m_nCursor = 0; // index of the next word NextWord hands out
};

// A sorted set of lower-case file names expanded from texts with wildcards. The first of two or
// more words may name a directory that prefixes the others (the text a multiple selection in the
// open dialog returns). A name is a full path found on disk, or a word that matched nothing, kept
// as written (with the prefix) in lower case, for its user to report when it cannot open it.
class CFileDir {
public:
    explicit CFileDir(CFileSetSystem& sys) : m_sys(sys) {}

    // Replaces the set with the expansion of the texts' words; the name count, with the cursor at
    // the first name. On any failure (memory) the set is left empty and the exception passes on.
    int Expand(std::initializer_list<std::string_view> texts);
    int Expand(std::string_view text) { return Expand({text}); }
    // The name at the cursor, advancing it; null at the end, and the cursor returns to the first
    // name. The pointer lives until the set changes.
    const std::string* NextFile();
    // Whether a path names a directory: never with a wildcard; a bare drive ("c:", "c:\", "c:.")
    // only when the drive is known, and without touching the disk; else by its attributes.
    bool IsDirectory(const std::string& strPath);
    // Inserts a name in byte order of its characters unless it is already there.
    void AddSorted(const std::string& strName);
    void Clear();

    int GetCount() const { return static_cast<int>(m_aNames.size()); }
    const std::vector<std::string>& GetNames() const { return m_aNames; }

private:
    CFileSetSystem& m_sys;
    std::vector<std::string> m_aNames; // sorted, no two equal
    std::size_t m_nCursor = 0;         // index of the next name NextFile hands out
};
