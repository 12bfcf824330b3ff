// The hex view's row layout, address parsing and byte search.
#include "view/hexlogic.h"
#include "resources/resource.h"

#include <algorithm>
#include <vector>

CHexLayout CHexLayout::ForLength(std::uint64_t nFileLength) {
    CHexLayout layout;
    // The offsets of a file past 4 GiB need more than eight digits; every row gets as many as the last.
    std::uint64_t nLast = nFileLength > 0 ? (nFileLength - 1) & ~std::uint64_t(HEX_ROW_BYTES - 1) : 0;
    for (nLast >>= 32; nLast != 0; nLast >>= 4) ++layout.m_nDigits;
    return layout;
}

int CHexLayout::ByteColumn(int k) const {
    k = std::clamp(k, 0, HEX_ROW_BYTES);
    return std::min(FirstHex() + 2 * k + k / 4, HexEnd());
}

int CHexLayout::ColumnByte(int nColumn) const {
    nColumn = std::clamp(nColumn, FirstHex(), HexEnd());
    if (nColumn == HexEnd()) return HEX_ROW_BYTES;
    // Groups are nine cells wide (eight digits and a blank); the second digit of a byte and the
    // blank after a group round up to the next byte.
    int d = nColumn - FirstHex();
    return 4 * (d / 9) + (d % 9 + 1) / 2;
}

std::string CHexLayout::FormatRow(std::uint64_t nOffset, const unsigned char* pBytes, int nCount) const {
    static const char DIGITS[] = "0123456789ABCDEF";
    nCount = std::clamp(nCount, 0, HEX_ROW_BYTES);
    if (nCount == 0) return {};
    std::string row(static_cast<std::size_t>(FirstChar() + nCount), ' ');
    int i = m_nDigits;
    do {
        row[static_cast<std::size_t>(--i)] = DIGITS[nOffset & 15];
        nOffset >>= 4;
    } while (nOffset != 0 && i > 0);
    row[static_cast<std::size_t>(m_nDigits)] = ':';
    for (int k = 0; k < nCount; ++k) {
        unsigned char b = pBytes[k];
        auto at = static_cast<std::size_t>(ByteColumn(k));
        row[at] = DIGITS[b >> 4];
        row[at + 1] = DIGITS[b & 15];
        row[static_cast<std::size_t>(FirstChar() + k)] = (b & 0x7F) < 0x20 ? '.' : static_cast<char>(b);
    }
    return row;
}

bool ParseHexAddress(std::string_view text, std::uint64_t& nAddress, std::size_t& nBad) {
    std::uint64_t n = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        int nDigit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (nDigit < 0 || n >> 60 != 0) {
            nBad = i;
            return false;
        }
        n = n * 16 + static_cast<unsigned>(nDigit);
    }
    nAddress = n;
    return true;
}

CViewMatch SearchBytes(CSearchState& state, const CByteReader& read, std::uint64_t nLength, std::uint64_t nAddress,
                       bool bInteractive, const CRestartQuestion& askRestart) {
    const std::uint64_t W = HEX_SEARCH_WINDOW, STEP = HEX_SEARCH_WINDOW - HEX_SEARCH_OVERLAP;
    if (nLength == 0) return {FIND_NOT_FOUND};
    nAddress = std::min(nAddress, nLength);
    const bool bForward = state.m_bForward;
    std::vector<char> window(W);
    std::uint64_t nBase = 0;
    std::int64_t nOffset = 0, nRead = 0, nRange = 0;
    auto readWindow = [&] { nRead = static_cast<std::int64_t>(read(nBase, window.data(), W)); };
    // A match that runs to the end of a window may go on past it: matched again in a window that
    // starts a little before it (so anchors and word tests see what precedes), it is found whole
    // when it is no longer than the windows overlap; otherwise, or when that fails, it stays as cut.
    auto matchAcross = [&](std::uint64_t nStart, std::int64_t nCutEnd) -> std::int64_t {
        std::uint64_t nKeep = std::min<std::uint64_t>(nStart, HEX_SEARCH_OVERLAP);
        std::vector<char> again(W);
        auto n = static_cast<std::int32_t>(read(nStart - nKeep, again.data(), W));
        std::int32_t nLong = MatchPattern(state.m_pattern, again.data(), n, static_cast<std::int32_t>(nKeep), n,
                                          nullptr);
        if (nLong < 0) return nCutEnd;
        return std::max(nCutEnd, static_cast<std::int64_t>(nStart) + nLong);
    };
    auto fullRange = [&] {
        nOffset = std::clamp<std::int64_t>(nOffset, 0, nRead);
        nRange = bForward ? nRead - nOffset : nRead > 0 ? -std::max<std::int64_t>(nOffset, 1) : 0;
    };

    if (bForward) {
        nBase = nLength <= W ? 0 : nAddress;
        nOffset = static_cast<std::int64_t>(nAddress - nBase);
    } else if (nAddress <= W) {
        nOffset = nAddress > 0 ? static_cast<std::int64_t>(nAddress) - 1 : 0;
    } else {
        nBase = nAddress - W;
        nOffset = static_cast<std::int64_t>(W) - 1;
    }
    readWindow();
    fullRange();
    // Backward from address 0 nothing lies before the start: only the restart from the end looks.
    if (!bForward && nAddress == 0) nRange = 0;

    int nPasses = 1;
    if (bInteractive && bForward) {
        nPasses = nAddress == 0 ? 1 : 2;
        auto skip = [&] {
            ++nOffset;
            nRange = std::max<std::int64_t>(nRange - 1, 0);
        };
        char cBefore = 0;
        if (nAddress > 0) read(nAddress - 1, &cBefore, 1);
        if (state.m_pattern.m_bUsesLineStart && nAddress > 0 && cBefore == '\n') {
            skip(); // the line start a ^ match stood on
        } else {
            if (nOffset < nRead && window[static_cast<std::size_t>(nOffset)] == '\r') skip();
            if (nOffset < nRead && window[static_cast<std::size_t>(nOffset)] == '\n') skip();
        }
    } else if (bInteractive) {
        nPasses = nBase + static_cast<std::uint64_t>(nOffset) == nLength ? 1 : 2;
    }

    for (int nPass = 0; nPass < nPasses; ++nPass) {
        if (nPass > 0) {
            if (!askRestart(bForward ? IDS_RESTART_FROM_START : IDS_RESTART_FROM_END)) return {FIND_CANCELLED};
            if (bForward) {
                nBase = 0;
                nOffset = 0;
            } else if (nLength < W) {
                nBase = 0;
                nOffset = static_cast<std::int64_t>(nLength) - 1;
            } else {
                nBase = nLength - W;
                nOffset = static_cast<std::int64_t>(W) - 1;
            }
            readWindow();
            fullRange();
        }
        for (;;) {
            std::int32_t nAt = REGEX_NO_MATCH;
            if (nRange != 0)
                nAt = SearchPattern(state.m_pattern, window.data(), static_cast<std::int32_t>(nRead),
                                    static_cast<std::int32_t>(nOffset), static_cast<std::int32_t>(nRange),
                                    &state.m_registers);
            if (nAt == REGEX_GAVE_UP) return {FIND_GAVE_UP};
            if (nAt >= 0) {
                std::int64_t nStart = static_cast<std::int64_t>(nBase) + nAt;
                std::int64_t nEnd = static_cast<std::int64_t>(nBase) + std::max(state.m_registers.end[0], nAt);
                if (nEnd >= static_cast<std::int64_t>(nBase) + nRead && nBase + static_cast<std::uint64_t>(nRead) < nLength)
                    nEnd = matchAcross(static_cast<std::uint64_t>(nStart), nEnd);
                return {FIND_FOUND, nStart / HEX_ROW_BYTES, nStart, nEnd};
            }
            if (bForward) {
                if (nBase + W >= nLength) break;
                nBase += STEP;
                nOffset = 0;
            } else {
                if (nBase == 0) break;
                if (nBase < STEP) {
                    nOffset = static_cast<std::int64_t>(nBase + HEX_SEARCH_OVERLAP);
                    nBase = 0;
                } else {
                    nBase -= STEP;
                    nOffset = static_cast<std::int64_t>(W) - 1;
                }
            }
            readWindow();
            fullRange();
        }
    }
    return {FIND_NOT_FOUND};
}
