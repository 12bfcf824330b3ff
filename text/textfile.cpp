// Text file checks and line-end conversion.
#include "text/textfile.h"

#include <cstring>

// A 10-byte file has bytes 0 to 8 checked and its last byte never checked. An empty file checks
// nothing and answers -1.
std::int64_t FindControlChar(std::string_view data) {
    std::size_t n = data.size() < 256 ? (data.empty() ? 0 : data.size() - 1) : 256;
    for (std::size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(data[i]);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') return static_cast<std::int64_t>(i);
    }
    return -1;
}

bool HasNulByte(std::string_view data) { return std::memchr(data.data(), 0, data.size()) != nullptr; }

CLineEndScan ScanLineEnds(std::string_view data) {
    CLineEndScan scan;
    bool bSeenCR = false, bSeenLF = false;
    for (std::size_t i = 0; i < data.size(); ++i) {
        // The scan stops at the first CR LF without reading further, so a later lone end is not
        // counted. For "a\nb\r\n" the LF is seen first, and the answer is DOS with bValid false
        // and nLoneEnds 1.
        if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') {
            // The first CR LF decides: DOS when nothing came before, mixed otherwise.
            scan.bValid = !bSeenCR && !bSeenLF;
            scan.format = LINEEND_DOS;
            return scan;
        }
        if (data[i] == '\r') {
            // Returns with the default DOS format and bValid false. nLoneEnds keeps what was
            // counted up to here.
            if (bSeenLF) return scan; // mixed
            bSeenCR = true;
            ++scan.nLoneEnds;
        } else if (data[i] == '\n') {
            if (bSeenCR) return scan;
            bSeenLF = true;
            ++scan.nLoneEnds;
        }
    }
    // Text with no line end at all answers DOS with bValid false.
    scan.bValid = bSeenCR || bSeenLF;
    scan.format = bSeenCR ? LINEEND_MAC : bSeenLF ? LINEEND_UNIX : LINEEND_DOS;
    return scan;
}

std::size_t ConvertedLength(std::size_t nFileLength, const CLineEndScan& scan) {
    // Each lone end gains one byte when it becomes CR LF: a 100-byte Unix file with 10 LFs holds
    // 110.
    return scan.format == LINEEND_DOS ? nFileLength : nFileLength + scan.nLoneEnds;
}

std::string ToControlText(std::string_view data, LineEndFormat format) {
    if (format == LINEEND_DOS) return std::string(data);
    char end = format == LINEEND_UNIX ? '\n' : '\r';
    std::string text;
    text.reserve(data.size() + data.size() / 16 + 2);
    // A line at a time: a file of 100 MB is converted at the speed of a copy, not a byte at a time.
    std::size_t nFrom = 0;
    // Only the format's own end byte is widened, so for Unix a CR in the data is copied unchanged.
    // "a\nb" becomes "a\r\nb", and whatever follows the last end is appended whole.
    for (std::size_t n; (n = data.find(end, nFrom)) != std::string_view::npos; nFrom = n + 1) {
        text.append(data.substr(nFrom, n - nFrom));
        text += "\r\n";
    }
    text.append(data.substr(nFrom));
    return text;
}

std::string FromControlText(std::string_view text, LineEndFormat format) {
    if (format == LINEEND_DOS) return std::string(text);
    char end = format == LINEEND_UNIX ? '\n' : '\r';
    std::string data;
    data.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A CR takes the LF after it along, so "a\r\nb\rc" saved as Unix is "a\nb\nc". A lone LF
        // is copied as it is.
        if (text[i] == '\r') {
            data += end;
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            data += text[i];
        }
    }
    return data;
}

std::string BackupName(std::string_view path) {
    // A colon counts as a separator, and a dot counts only when it comes after the last separator.
    // So c:\src.d\readme gets readme.BAK in c:\src.d.
    std::size_t slash = path.find_last_of("\\/:");
    std::size_t dot = path.find_last_of('.');
    std::string name(path);
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) name.resize(dot);
    return name + ".BAK";
}
