// UTF-8 as a text window's second encoding: recognising it in a file's bytes, stepping over whole
// characters, columns in characters, and converting to and from UTF-16 for the system's wide calls.
// The text itself always stays bytes; a byte that starts no well-formed sequence is one character of
// its own, shown as a replacement mark and kept as it is. Portable.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

enum TextEncoding { ENCODING_ANSI = 0, ENCODING_UTF8 = 1, ENCODING_UTF8_BOM = 2 };

inline bool IsUtf8Encoding(TextEncoding e) { return e != ENCODING_ANSI; }

constexpr std::string_view UTF8_BOM = "\xEF\xBB\xBF";
constexpr char32_t REPLACEMENT_CHAR = 0xFFFD; // shown for a byte that starts no well-formed sequence

// The length of the well-formed sequence at nPos (1 for ASCII, 2 to 4), or 0 when the bytes there are
// none: a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, or a sequence
// cut short (also by the end of text).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t nPos);
// The character at nPos; REPLACEMENT_CHAR where no well-formed sequence starts.
char32_t Utf8CharAt(std::string_view text, std::size_t nPos);

// One character forward or back from nPos; an ill-formed byte is a character of one byte. Backward
// never lands inside a well-formed sequence that ends at nPos.
std::size_t Utf8Next(std::string_view text, std::size_t nPos);
std::size_t Utf8Prev(std::string_view text, std::size_t nPos);
// nPos, or the start of the well-formed sequence it falls inside.
std::size_t Utf8CharStart(std::string_view text, std::size_t nPos);

// What the bytes of a file are: UTF-8 with its mark, UTF-8 when every byte outside ASCII belongs to a
// well-formed sequence and there is at least one, ANSI when any does not. Pure ASCII gives
// asciiEncoding. bMoreFollows says the data is only the start of the file: a sequence cut by its end
// then counts as well-formed.
TextEncoding DetectEncoding(std::string_view data, TextEncoding asciiEncoding, bool bMoreFollows = false);

// Columns up to byte nPos of a line, tabs going to the next multiple of nTabSize; a character counts
// one column whatever its bytes (in ANSI every byte is one).
int ColumnOfPos(std::string_view line, std::size_t nPos, int nTabSize, bool bUtf8);
// The byte where a column is reached (or passed inside a tab), never inside a character.
std::size_t PosOfColumn(std::string_view line, int nColumn, int nTabSize, bool bUtf8);

void AppendUtf8(std::string& out, char32_t c);
// UTF-8 to UTF-16: each ill-formed byte becomes one REPLACEMENT_CHAR.
std::u16string Utf16FromUtf8(std::string_view text);
// UTF-16 to UTF-8; an unpaired surrogate becomes REPLACEMENT_CHAR.
std::string Utf8FromUtf16(std::u16string_view text);

// Word characters for double-clicks in UTF-8 text: ASCII letters, digits and "_", and every character
// beyond ASCII but the punctuation and symbols of Latin-1 and General Punctuation.
bool IsUtf8WordChar(char32_t c);
// As WordStart and WordEnd of the edit rules, over whole characters: the start of the word around p,
// and the end of the word at p, or of the one character there when it is none.
std::size_t Utf8WordStart(std::string_view text, std::size_t p);
std::size_t Utf8WordEnd(std::string_view text, std::size_t p);

// Code-page text (the dialogs', the settings') as UTF-8, by the active code page's table.
std::string Utf8FromAnsi(std::string_view text);
// UTF-8 as code-page text; a character the code page lacks becomes "?" and sets *pLost. A byte-order
// mark, which shows nothing, is left out.
std::string AnsiFromUtf8(std::string_view text, bool* pLost = nullptr);
// The byte of text where AnsiFromUtf8's rendering of it reaches nAnsiPos (the end, past it): a position
// found in the code-page text taken back into the UTF-8.
std::size_t Utf8PosOfAnsiPos(std::string_view text, std::size_t nAnsiPos);

// Simple case folding to lower case: ASCII, Latin-1 Supplement, Latin Extended-A and Greek and
// Cyrillic basics. Others are returned unchanged.
char32_t FoldCase(char32_t c);
// A UTF-8 text folded character by character; ill-formed bytes are kept as they are. Every folding
// keeps a character's length in bytes, so positions in the folded text are positions in the text.
std::string Utf8Fold(std::string_view text);
// A search pattern folded as Utf8Fold folds the text it is to find, but for the character after a
// backslash, whose case may be the point of it (\W is not \w).
std::string Utf8FoldPattern(std::string_view pattern);
