// UTF-8 recognition, stepping, columns, conversion and case folding.
#include "text/utf8text.h"
#include "framework/charclass.h"

#include <unordered_map>

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The bytes a lead byte needs and the range its second byte must fall in; the narrower ranges keep
// out overlong forms, surrogates and values past U+10FFFF. 0 for a byte that leads nothing.
struct CLead {
    std::size_t nLength;
    unsigned char nLow, nHigh;
};

CLead LeadOf(unsigned char b) {
    if (b < 0x80) return {1, 0, 0};
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    // Bytes 0x80 to 0xC1 and 0xF5 upwards lead nothing: a stray continuation, the overlong
    // two-byte leads, and leads of values past the range.
    return {0, 0, 0};
}

// How far the bytes at nPos go towards a well-formed sequence: its length when whole, 0 when a byte
// breaks it; bCut is set when the text ended before a sequence that was good so far was complete.
std::size_t Scan(std::string_view text, std::size_t nPos, bool& bCut) {
    bCut = false;
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[nPos + i]); };
    CLead lead = LeadOf(byte(0));
    if (lead.nLength <= 1) return lead.nLength;
    for (std::size_t i = 1; i < lead.nLength; ++i) {
        // This is reached only when every byte so far was good, so bCut marks a sequence cut by
        // the end of the text, not a malformed one.
        if (nPos + i >= text.size()) {
            bCut = true;
            return 0;
        }
        unsigned char b = byte(i);
        // Only the second byte is checked against the lead's range; the later bytes are checked
        // just for continuation form. ED A0 80 fails at its second byte.
        bool bGood = i == 1 ? b >= lead.nLow && b <= lead.nHigh : IsContinuation(b);
        if (!bGood) return 0;
    }
    return lead.nLength;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text, std::size_t nPos) {
    if (nPos >= text.size()) return 0;
    bool bCut;
    return Scan(text, nPos, bCut);
}

// Malformed bytes and a position past the end both answer U+FFFD. E2 82 AC gives 0x2 << 12 | 0x02
// << 6 | 0x2C = 0x20AC.
char32_t Utf8CharAt(std::string_view text, std::size_t nPos) {
    std::size_t n = Utf8SequenceLength(text, nPos);
    if (n == 0) return REPLACEMENT_CHAR;
    auto b = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(text[nPos + i])); };
    switch (n) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    case 3: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    default: return (b(0) & 0x07) << 18 | (b(1) & 0x3F) << 12 | (b(2) & 0x3F) << 6 | (b(3) & 0x3F);
    }
}

std::size_t Utf8Next(std::string_view text, std::size_t nPos) {
    if (nPos >= text.size()) return nPos;
    std::size_t n = Utf8SequenceLength(text, nPos);
    // A byte that begins no well-formed sequence is stepped over alone, so a loop over malformed
    // text still visits every byte and ends.
    return nPos + (n == 0 ? 1 : n);
}

std::size_t Utf8Prev(std::string_view text, std::size_t nPos) {
    if (nPos == 0) return 0;
    nPos = nPos > text.size() ? text.size() : nPos;
    // Looks back at most four bytes for one that is not a continuation; it is the start only if
    // its sequence is exactly k bytes long, else one byte back is taken. In "a\xC3\xA9" from 3, k
    // = 2 finds C3 of length 2 and answers 1.
    for (std::size_t k = 1; k <= 4 && k <= nPos; ++k) {
        std::size_t q = nPos - k;
        if (IsContinuation(static_cast<unsigned char>(text[q]))) continue;
        return Utf8SequenceLength(text, q) == k ? q : nPos - 1;
    }
    return nPos - 1;
}

std::size_t Utf8CharStart(std::string_view text, std::size_t nPos) {
    if (nPos >= text.size()) return nPos;
    // Three bytes back suffice, since a sequence has at most three continuations. A stray
    // continuation, as in "a\xA9" at 1, gives 0 + 1 > 1 false and stays where it is.
    for (std::size_t k = 1; k <= 3 && k <= nPos; ++k) {
        if (!IsContinuation(static_cast<unsigned char>(text[nPos]))) break;
        std::size_t q = nPos - k;
        if (IsContinuation(static_cast<unsigned char>(text[q]))) continue;
        return q + Utf8SequenceLength(text, q) > nPos ? q : nPos;
    }
    return nPos;
}

TextEncoding DetectEncoding(std::string_view data, TextEncoding asciiEncoding, bool bMoreFollows) {
    if (data.substr(0, UTF8_BOM.size()) == UTF8_BOM) return ENCODING_UTF8_BOM;
    bool bNonAscii = false;
    std::size_t i = 0, n = data.size();
    while (i < n) {
        if (static_cast<unsigned char>(data[i]) < 0x80) {
            ++i;
            continue;
        }
        bool bCut;
        std::size_t len = Scan(data, i, bCut);
        if (len == 0) {
            // One malformed sequence makes the whole data ANSI. A sequence cut by the end of the
            // data counts as UTF-8 only when bMoreFollows says this end is not the file's.
            if (!bCut || !bMoreFollows) return ENCODING_ANSI;
            bNonAscii = true; // good as far as it goes: the rest of the file holds its end
            break;
        }
        bNonAscii = true;
        i += len;
    }
    return bNonAscii ? ENCODING_UTF8 : asciiEncoding;
}

// nTabSize must be positive. A tab moves to the next multiple of it: with size 4, position 3 in
// "ab\tc" is column 4. With bUtf8, each character takes one column, not each byte.
int ColumnOfPos(std::string_view line, std::size_t nPos, int nTabSize, bool bUtf8) {
    int nCol = 0;
    for (std::size_t p = 0; p < nPos && p < line.size(); p = bUtf8 ? Utf8Next(line, p) : p + 1)
        nCol = line[p] == '\t' ? (nCol / nTabSize + 1) * nTabSize : nCol + 1;
    return nCol;
}

std::size_t PosOfColumn(std::string_view line, int nColumn, int nTabSize, bool bUtf8) {
    int nCol = 0;
    std::size_t p = 0;
    // Stops at the first position whose column has reached nColumn. A column inside a tab
    // therefore answers the position after the tab: in "\tx" with size 4, column 2 gives 1. A
    // column past the end gives the line's length.
    while (p < line.size() && nCol < nColumn) {
        nCol = line[p] == '\t' ? (nCol / nTabSize + 1) * nTabSize : nCol + 1;
        p = bUtf8 ? Utf8Next(line, p) : p + 1;
    }
    return p;
}

void AppendUtf8(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = REPLACEMENT_CHAR;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::u16string Utf16FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size(); p = Utf8Next(text, p)) {
        char32_t c = Utf8CharAt(text, p);
        // U+1F600 less 0x10000 is 0xF600; its top ten bits 0x3D and low ten bits 0x200 give D83D
        // DE00. Each malformed byte comes out as one U+FFFD.
        if (c >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf8FromUtf16(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // Only a high surrogate followed by a low one is joined. An unpaired surrogate reaches
        // AppendUtf8 and becomes U+FFFD.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        AppendUtf8(out, c);
    }
    return out;
}

char32_t FoldCase(char32_t c) {
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // Latin Extended-A pairs capital and small letters, the capital first, with one shift of parity.
    if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return c | 1;
    // In these ranges the capital is odd: 0x139 folds to 0x13A, and the even small letter stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

std::string Utf8Fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Every fold maps ASCII to ASCII and a two-byte character to a two-byte one, and malformed
    // bytes are copied as they are. So the folded text is as long as the input.
    for (std::size_t p = 0; p < text.size();) {
        std::size_t n = Utf8SequenceLength(text, p);
        if (n == 0) {
            out += text[p++];
            continue;
        }
        AppendUtf8(out, FoldCase(Utf8CharAt(text, p)));
        p += n;
    }
    return out;
}

std::string Utf8FromAnsi(std::string_view text) {
    const CCharClasses& classes = CharClasses();
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    // Each byte becomes exactly one character through classes.unicode, so byte i of the input is
    // character i of the output.
    for (char c : text) AppendUtf8(out, classes.unicode[static_cast<unsigned char>(c)]);
    return out;
}

std::string AnsiFromUtf8(std::string_view text, bool* pLost) {
    const CCharClasses& classes = CharClasses();
    std::unordered_map<char32_t, char> codes;
    // The table is filled from 255 down, so where two bytes map to the same character the lower
    // byte is kept. Byte 0 is never entered.
    for (int i = 255; i > 0; --i) codes[classes.unicode[i]] = static_cast<char>(i);
    std::string out;
    out.reserve(text.size());
    for (std::size_t p = 0; p < text.size(); p = Utf8Next(text, p)) {
        char32_t c = Utf8CharAt(text, p);
        auto it = c < 0x80 ? codes.end() : codes.find(c);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c == 0xFEFF) {
            // The byte-order mark shows nothing: nothing is lost without it.
        } else if (it != codes.end()) {
            out += it->second;
        } else {
            out += '?';
            // *pLost is only ever set, never cleared, so it must be false before the call for it
            // to report anything.
            if (pLost) *pLost = true;
        }
    }
    return out;
}

std::size_t Utf8PosOfAnsiPos(std::string_view text, std::size_t nAnsiPos) {
    std::size_t p = 0;
    // U+FEFF is skipped as AnsiFromUtf8 drops it, so each other character's ANSI index maps to its
    // byte offset: in "\xC3\xA9x", ANSI position 1 is byte 2.
    for (std::size_t n = 0; p < text.size() && n < nAnsiPos; p = Utf8Next(text, p))
        if (Utf8CharAt(text, p) != 0xFEFF) ++n; // the mark has no byte there
    return p;
}

std::string Utf8FoldPattern(std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t p = 0; p < pattern.size();) {
        // A backslash and the character after it are copied unfolded, so an escape such as \W
        // keeps its meaning instead of turning into \w.
        if (pattern[p] == '\\' && p + 1 < pattern.size()) {
            std::size_t q = Utf8Next(pattern, p + 1);
            out.append(pattern.substr(p, q - p));
            p = q;
            continue;
        }
        std::size_t q = Utf8Next(pattern, p);
        out += Utf8Fold(pattern.substr(p, q - p));
        p = q;
    }
    return out;
}

bool IsUtf8WordChar(char32_t c) {
    if (c < 0x80) return c == '_' || (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z');
    if (c == REPLACEMENT_CHAR) return false;
    if (c <= 0xBF) return c == 0xAA || c == 0xB5 || c == 0xBA; // the Latin-1 letters among its signs
    if (c == 0xD7 || c == 0xF7) return false;
    // U+2000 to U+206F holds spaces and punctuation. Any other non-ASCII character not excluded
    // above counts as part of a word.
    if (c >= 0x2000 && c <= 0x206F) return false;
    if (c >= 0x3000 && c <= 0x303F) return false; // CJK punctuation
    return true;
}

namespace {
bool WordCharAt(std::string_view text, std::size_t p) {
    return Utf8SequenceLength(text, p) != 0 && IsUtf8WordChar(Utf8CharAt(text, p));
}
} // namespace

std::size_t Utf8WordStart(std::string_view text, std::size_t p) {
    while (p > 0 && p < text.size() && WordCharAt(text, p) && WordCharAt(text, Utf8Prev(text, p))) p = Utf8Prev(text, p);
    return p;
}

std::size_t Utf8WordEnd(std::string_view text, std::size_t p) {
    std::size_t start = p;
    while (p < text.size() && WordCharAt(text, p)) p = Utf8Next(text, p);
    if (p != start) return p;
    // Off a word, a single character is taken instead, except at the end of the text, at a NUL or
    // at a CR, where p is answered unchanged.
    if (p >= text.size() || text[p] == '\0' || text[p] == '\r') return p;
    return Utf8Next(text, p);
}
