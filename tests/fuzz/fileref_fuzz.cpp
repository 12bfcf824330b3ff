// libFuzzer target for the file reference syntax: references, names handed over whole and DDE commands.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        core/fileref.cpp framework/charclass.cpp tests/fuzz/fileref_fuzz.cpp -o /tmp/fileref_fuzz
// Input: the text itself.
#include "core/fileref.h"
#include "framework/ansi.h"

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The syntax stated once more on its own: numbers are read whole (saturating far above any limit) and
// judged afterwards, so an overflow in the parser shows as a disagreement.
struct CReference {
    std::size_t used = 0;
    std::string file;
    long long line = 0, column = 0;
    bool address = false;
};

CReference Reference(std::string_view t) {
    CReference r;
    const std::size_t open = t.find('(');
    if (open == std::string_view::npos) return r;
    const std::size_t close = t.find(')', open + 1);
    if (close == std::string_view::npos) return r;
    std::size_t end = open;
    while (end > 0 && IsBlank(t[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !IsBlank(t[start - 1]))
        --start;
    if (start == end) return r;
    auto digit = [](char c, int radix) {
        int d = c >= '0' && c <= '9'     ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : 99;
        return d < radix ? d : -1;
    };
    std::size_t i = open + 1;
    while (i < close && IsBlank(t[i]))
        ++i;
    bool bOver = false; // a number past what 64 bits hold
    auto number = [&](int radix) {
        long long v = 0;
        for (int d; i < close && (d = digit(t[i], radix)) >= 0; ++i) {
            if (v > (LLONG_MAX - d) / radix) bOver = true;
            else v = v * radix + d;
        }
        return v;
    };
    if (i + 1 < close && t[i] == '0' && (t[i + 1] | 0x20) == 'x') {
        i += 2;
        r.address = true;
        r.line = number(16);
    } else {
        r.line = number(10);
        while (i < close && digit(t[i], 10) < 0)
            ++i;
        r.column = number(10);
    }
    if (bOver || r.line < 1 || r.line > (r.address ? FILEREF_ADDRESS_LIMIT : FILEREF_NUMBER_LIMIT) ||
        r.column > INT_MAX)
        return r;
    r.file = AnsiLower(t.substr(start, end - start));
    r.used = close + 1;
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly sized, so any read past the text trips the address sanitizer.
    std::unique_ptr<char[]> buffer(new char[size]);
    if (size > 0) std::memcpy(buffer.get(), data, size);
    const std::string_view text(buffer.get(), size);

    COpenRequest req;
    req.m_strFile = "untouched";
    const std::size_t used = ParseFileReference(text, req);
    const CReference ref = Reference(text);
    if (used > size || used != ref.used) std::abort();
    if (used == 0) {
        // No reference: the request is left as it was.
        if (req.m_strFile != "untouched" || req.m_lLine != 1 || req.m_nColumn != 1 || req.m_bAddress)
            std::abort();
    } else {
        if (text[used - 1] != ')' || req.m_lLine < 1 ||
            req.m_lLine > (req.m_bAddress ? FILEREF_ADDRESS_LIMIT : FILEREF_NUMBER_LIMIT) ||
            req.m_nColumn < 0)
            std::abort();
        if (req.m_strFile != ref.file || req.m_lLine != ref.line || req.m_nColumn != ref.column ||
            req.m_bAddress != ref.address || (req.m_bAddress && req.m_nColumn != 0))
            std::abort();
        // The reference alone parses the same.
        COpenRequest again;
        if (ParseFileReference(text.substr(0, used), again) != used || again.m_strFile != req.m_strFile ||
            again.m_lLine != req.m_lLine || again.m_nColumn != req.m_nColumn)
            std::abort();
    }

    // A name handed over whole: a reference that ends it gives the position, else the text is the name.
    const COpenRequest named = ParseFileName(text);
    const std::string_view trimmed = Trim(text);
    COpenRequest whole;
    if (ParseFileReference(trimmed, whole) == trimmed.size() && trimmed.size() > 0) {
        const std::size_t open = trimmed.find('(');
        if (named.m_strFile != AnsiLower(Trim(trimmed.substr(0, open))) || named.m_lLine != whole.m_lLine ||
            named.m_nColumn != whole.m_nColumn || named.m_bAddress != whole.m_bAddress)
            std::abort();
    } else if (named.m_strFile != trimmed || named.m_lLine != 1 || named.m_nColumn != 1 || named.m_bAddress) {
        std::abort();
    }

    std::string name;
    if (ParseDdeOpenCommand(text, name)) {
        if (name.empty() || name.find('"') != std::string::npos ||
            text.substr(7, name.size() + 1) != name + '"')
            std::abort();
    }
    return 0;
}
