// The hex view's rows: their layout, the column maps, the address typed in Goto Address, and the
// search of the raw bytes in overlapping windows. Portable.
#pragma once

#include "view/textlogic.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

inline constexpr int HEX_ROW_BYTES = 16;
inline constexpr std::size_t HEX_SEARCH_WINDOW = 16384; // bytes searched at once
inline constexpr std::size_t HEX_SEARCH_OVERLAP = 256;  // longest match sure to be found across windows

// A row: the offset right-aligned in m_nDigits upper-case hex digits (8, more for files past 4 GiB),
// ":", a blank, the bytes in four groups of four, two blanks, the bytes as characters.
struct CHexLayout {
    int m_nDigits = 8;
    static CHexLayout ForLength(std::uint64_t nFileLength);
    int FirstHex() const { return m_nDigits + 2; }                 // column of byte 0's first digit
    int HexEnd() const { return FirstHex() + 35; }                 // column after the last digit
    int FirstChar() const { return m_nDigits + 39; }               // column of byte 0 as a character
    int Width() const { return FirstChar() + HEX_ROW_BYTES; }      // a full row; the view's column limit
    // The column of byte index k (0 to 16; 16 is the place after the last digit).
    int ByteColumn(int k) const;
    // The byte index at a column, rounded to the nearest byte boundary (0 to 16).
    int ColumnByte(int nColumn) const;
    std::string FormatRow(std::uint64_t nOffset, const unsigned char* pBytes, int nCount) const;
};

// Goto Address: hex digits, at most nMaxDigits; empty gives 0. False with the index of the first
// character that is no hex digit in nBad.
bool ParseHexAddress(std::string_view text, std::uint64_t& nAddress, std::size_t& nBad);

// Reads up to nCount bytes at an offset; fewer only at the end. Throws CFileException.
using CByteReader = std::function<std::size_t(std::uint64_t nOffset, char* pBuffer, std::size_t nCount)>;

// The search of the compiled pattern of state over the bytes of a file of nLength bytes from an
// address (the selection's end forward, its start backward), window by window, consecutive windows
// sharing HEX_SEARCH_OVERLAP bytes. Interactive searches ask to restart from the file's boundary;
// a forward one first steps over the line break or line start a previous match may have left. A
// match gives start and end addresses in nStart and nEnd.
CViewMatch SearchBytes(CSearchState& state, const CByteReader& read, std::uint64_t nLength, std::uint64_t nAddress,
                       bool bInteractive, const CRestartQuestion& askRestart);
