// libFuzzer target for the program's command line: options, the file list and each file named in it.
// Build: clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I.
//        core/cmdline.cpp core/fileref.cpp framework/charclass.cpp tests/fuzz/cmdline_fuzz.cpp -o
//        /tmp/cmdline_fuzz
// Input: the command line itself.
#include "core/cmdline.h"
#include "core/fileref.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

bool HasBlank(std::string_view s) {
    return s.find_first_of(" \t") != std::string_view::npos;
}

// A command line that must parse back into cl: options first, a value with blanks quoted, every file
// name quoted so that none is taken for an option.
std::string Rebuild(const CCommandLine& cl) {
    static const char* const arrange[] = {"", "-av ", "-ah ", "-ac ", "-am "};
    std::string s = arrange[cl.m_nArrange];
    if (cl.m_bNoProject) s += "-e ";
    if (cl.m_bPrint) s += "-p ";
    if (cl.m_bNoSession) s += "-s ";
    auto value = [&](char opt, const std::string& v) {
        if (v.empty()) return;
        s += std::string("-") + opt + (HasBlank(v) ? '"' + v + '"' : v) + " ";
    };
    value('d', cl.m_strProjectDir);
    value('i', cl.m_strIniPath);
    for (const std::string& name : cl.m_files)
        s += '"' + name + "\" ";
    return s;
}

bool Same(const CCommandLine& a, const CCommandLine& b) {
    return a.m_nArrange == b.m_nArrange && a.m_bNoProject == b.m_bNoProject && a.m_bPrint == b.m_bPrint &&
           a.m_bNoSession == b.m_bNoSession && a.m_strProjectDir == b.m_strProjectDir &&
           a.m_strIniPath == b.m_strIniPath && a.m_files == b.m_files;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Exactly sized, so any read past the text trips the address sanitizer.
    std::unique_ptr<char[]> buffer(new char[size]);
    if (size > 0) std::memcpy(buffer.get(), data, size);
    const std::string_view text(buffer.get(), size);

    const CCommandLine cl = ParseCommandLine(text);
    if (cl.m_nArrange < 0 || cl.m_nArrange > 4) std::abort();
    const int arrange = cl.ArrangeSetting();
    if (arrange < -1 || arrange > 3 || (arrange == -1) != (cl.m_nArrange == 0)) std::abort();

    // Every file name is a run of the text with its quotes taken out: never empty, never quoted, and
    // blanks only where quotes kept them.
    std::string unquoted;
    for (char c : text)
        if (c != '"') unquoted += c;
    const bool bQuotes = text.find('"') != std::string_view::npos;
    std::size_t nChars = 0;
    for (const std::string& name : cl.m_files) {
        if (name.empty() || name.find('"') != std::string::npos || unquoted.find(name) == std::string::npos ||
            (!bQuotes && HasBlank(name)))
            std::abort();
        nChars += name.size();
        // As start-up hands each one over.
        const COpenRequest req = ParseFileName(name);
        if (req.m_lLine < 1 || req.m_lLine > FILEREF_NUMBER_LIMIT || req.m_nColumn < 0) std::abort();
    }
    if (nChars > size) std::abort();
    // An option's value is a run of the text: between quotes, or up to a blank (quotes inside kept).
    for (const std::string* v : {&cl.m_strProjectDir, &cl.m_strIniPath})
        if (text.find(*v) == std::string_view::npos) std::abort();

    // What was understood, written out again, is understood the same way.
    const std::string again = Rebuild(cl);
    if (!Same(ParseCommandLine(again), cl)) std::abort();
    return 0;
}
