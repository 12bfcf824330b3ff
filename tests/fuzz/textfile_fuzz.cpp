// libFuzzer target for reading text files: the control-character checks, the line-end scan and the
// conversions to and from the edit control's text.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        text/textfile.cpp tests/fuzz/textfile_fuzz.cpp -o /tmp/textfile_fuzz
// Input: a file's bytes.
#include "text/textfile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

bool IsControl(unsigned char c) {
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r';
}

// Every LF of the control's text follows a CR.
bool OnlyCrLf(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    // Exactly sized, so any read past the file trips the address sanitizer.
    std::unique_ptr<char[]> buffer(new char[size]);
    if (size > 0) std::memcpy(buffer.get(), bytes, size);
    const std::string_view data(buffer.get(), size);

    // The first control character among the bytes checked, and none before it.
    const std::size_t nChecked = size < 256 ? (size == 0 ? 0 : size - 1) : 256;
    const std::int64_t at = FindControlChar(data);
    if (at < -1 || (at >= 0 && static_cast<std::size_t>(at) >= nChecked)) std::abort();
    const std::size_t nClean = at < 0 ? nChecked : static_cast<std::size_t>(at);
    for (std::size_t i = 0; i < nClean; ++i)
        if (IsControl(static_cast<unsigned char>(data[i]))) std::abort();
    if (at >= 0 && !IsControl(static_cast<unsigned char>(data[static_cast<std::size_t>(at)]))) std::abort();
    if (HasNulByte(data) != (data.find('\0') != std::string_view::npos)) std::abort();

    const CLineEndScan scan = ScanLineEnds(data);
    const bool bCR = data.find('\r') != std::string_view::npos,
               bLF = data.find('\n') != std::string_view::npos;
    if (scan.bValid) {
        // A file the editor takes as it is: Unix has LFs only, Macintosh CRs only, DOS starts with CR LF.
        if ((scan.format == LINEEND_UNIX && (bCR || !bLF)) || (scan.format == LINEEND_MAC && (bLF || !bCR)) ||
            (scan.format == LINEEND_DOS && data.substr(data.find_first_of("\r\n") % (size + 1), 2) != "\r\n"))
            std::abort();
        const std::string text = ToControlText(data, scan.format);
        if (text.size() != ConvertedLength(size, scan)) std::abort();
        if (scan.format != LINEEND_DOS && !OnlyCrLf(text)) std::abort();
        // Saved in the form it was read in, the file comes back byte for byte.
        if (FromControlText(text, scan.format) != data) std::abort();
    }

    // Whatever the control holds, saving in Unix form leaves no CR, in Macintosh form one CR per line end.
    const std::string asUnix = FromControlText(data, LINEEND_UNIX),
                      asMac = FromControlText(data, LINEEND_MAC);
    std::size_t nCR = 0, nCRLF = 0;
    for (std::size_t i = 0; i < size; ++i) {
        nCR += data[i] == '\r';
        nCRLF += data[i] == '\r' && i + 1 < size && data[i + 1] == '\n';
    }
    if (asUnix.find('\r') != std::string::npos || asUnix.size() != size - nCRLF ||
        asMac.size() != size - nCRLF ||
        static_cast<std::size_t>(std::count(asMac.begin(), asMac.end(), '\r')) != nCR)
        std::abort();

    const std::string backup = BackupName(data);
    if (backup.size() < 4 || backup.compare(backup.size() - 4, 4, ".BAK") != 0 ||
        data.substr(0, backup.size() - 4) != std::string_view(backup).substr(0, backup.size() - 4))
        std::abort();
    return 0;
}
