// Reading and writing text files for the edit control: checks, line-end formats and their
// conversion, backup names. Portable: bytes in, bytes out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

enum LineEndFormat { LINEEND_DOS = 0, LINEEND_UNIX = 1, LINEEND_MAC = 2 };

// The largest text an edit window holds, after line-end conversion (it must stay below).
constexpr std::size_t EDIT_LIMIT = 256 * 1024 * 1024;

// The first byte that is a control character other than tab, LF, VT, FF and CR among the bytes
// checked: all but the last of a file shorter than 256 bytes, else the first 256. -1 when none.
std::int64_t FindControlChar(std::string_view data);
// A NUL byte anywhere: the edit control would end the text there and lose the rest on saving.
bool HasNulByte(std::string_view data);

struct CLineEndScan {
    LineEndFormat format = LINEEND_DOS;
    bool bValid = false;     // false: mixed line ends, or none at all
    std::size_t nLoneEnds = 0; // lone CRs or LFs counted before the scan stopped
};
CLineEndScan ScanLineEnds(std::string_view data);

// Text for the edit control: every LF (Unix) or CR (Macintosh) becomes CR LF.
std::string ToControlText(std::string_view data, LineEndFormat format);
// Bytes for the file: every CR LF, or lone CR, becomes one LF (Unix) or one CR (Macintosh).
std::string FromControlText(std::string_view text, LineEndFormat format);

// The size the text has in the edit control: the file's length plus one byte per lone line end.
std::size_t ConvertedLength(std::size_t nFileLength, const CLineEndScan& scan);

// c:\src\x.c -> c:\src\x.BAK; c:\src\readme -> c:\src\readme.BAK.
std::string BackupName(std::string_view path);
