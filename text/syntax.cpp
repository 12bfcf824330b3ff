// The lexers: each colours one line from the state the line before ended in, so a window can colour
// only the lines it shows.
#include "text/syntax.h"
#include "core/fileref.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>
#include <unordered_set>

namespace {

// What a line can end inside; kept in CLexState::nMode.
enum : std::uint8_t {
    MODE_NONE = 0,
    MODE_BLOCK_COMMENT, // /* not closed yet
    MODE_LINE_COMMENT,  // a line comment continued with a backslash
    MODE_STRING,        // a string continued with a backslash
    // A character literal continued with a backslash; it resumes through the same QuotedEnd path
    // as MODE_STRING, but with a single quote as the closer.
    MODE_CHAR,
    MODE_RAW_STRING,  // R"delim( not closed yet
    MODE_MAKE_VALUE,  // a makefile line continued with a backslash
    MODE_MAKE_RECIPE, // a makefile command continued with a backslash
};

using CWords = std::unordered_set<std::string_view>;

// Bytes 0x80 and up count as identifier characters, so every byte of a multi-byte UTF-8 sequence
// stays inside one word instead of splitting it.
bool IsIdentStart(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only horizontal blanks: every lexer here works on one line at a time.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }
// Folds ASCII A–Z only and leaves every other byte as it is, so the result does not depend on the
// locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case-blind languages look their words up in lower case; longer words are no keyword of theirs.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Lowers the word into a 24-byte stack buffer and looks up a view of it; the view is used only
// before the function returns. The longest word in any list checked this way,
// "disabledelayedexpansion" (23 letters), fits.
bool HasWordNoCase(const CWords& words, std::string_view word) {
    char buf[24];
    if (word.size() > sizeof buf) return false;
    for (std::size_t i = 0; i < word.size(); ++i) buf[i] = Lower(word[i]);
    return words.count(std::string_view(buf, word.size())) != 0;
}

// Built once, on the first call, as a function-local static. LexC looks these words up
// case-sensitively.
const CWords& CKeywords() {
    static const CWords words{
        "alignas", "alignof", "asm", "auto", "break", "case", "catch", "class", "co_await", "co_return", "co_yield",
        "concept", "const", "const_cast", "consteval", "constexpr", "constinit", "continue", "decltype", "default",
        "delete", "do", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "final", "for",
        "friend", "goto", "if", "inline", "mutable", "namespace", "new", "noexcept", "nullptr", "operator",
        "override", "private", "protected", "public", "register", "reinterpret_cast", "requires", "restrict",
        "return", "sizeof", "static", "static_assert", "static_cast", "struct", "switch", "template", "this",
        "thread_local", "throw", "true", "try", "typedef", "typeid", "typename", "union", "using", "virtual",
        "volatile", "while", "_Alignas", "_Alignof", "_Atomic", "_Generic", "_Noreturn", "_Static_assert",
        "_Thread_local", "__declspec", "__cdecl", "__stdcall", "__fastcall", "__int64", "__inline"};
    return words;
}

// Standard type names and Windows typedef names share one class, SYN_TYPE. LexC checks them only
// after CKeywords.
const CWords& CTypes() {
    static const CWords words{"bool", "char", "char8_t", "char16_t", "char32_t", "double", "float", "int", "long",
                              "short", "signed", "unsigned", "void", "wchar_t", "size_t", "ptrdiff_t", "int8_t",
                              "int16_t", "int32_t", "int64_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t",
                              "intptr_t", "uintptr_t", "_Bool", "_Complex", "BOOL", "BYTE", "WORD", "DWORD",
                              "UINT", "LONG", "ULONG", "HANDLE", "HWND", "HDC", "HINSTANCE", "LPSTR", "LPCSTR",
                              "WPARAM", "LPARAM", "LRESULT"};
    return words;
}

// Resource statements and control kinds, in lower case: the resource compiler ignores case.
const CWords& RcTypes() {
    static const CWords words{"accelerators", "bitmap", "cursor", "dialog", "dialogex", "font", "icon", "menu",
                              "menuex", "messagetable", "rcdata", "stringtable", "versioninfo", "html", "manifest",
                              "toolbar", "dlginit"};
    return words;
}

// "icon" is in both this list and RcTypes; LexC checks RcTypes first, so it is coloured as a type.
const CWords& RcKeywords() {
    static const CWords words{
        "begin", "end", "caption", "characteristics", "class", "exstyle", "language", "style", "version",
        "menuitem", "popup", "separator", "control", "ltext", "rtext", "ctext", "pushbutton", "defpushbutton",
        "checkbox", "autocheckbox", "radiobutton", "autoradiobutton", "groupbox", "edittext", "combobox", "listbox",
        "scrollbar", "icon", "state3", "auto3state", "pushbox", "block", "value", "fileversion", "productversion",
        "fileflagsmask", "fileflags", "fileos", "filetype", "filesubtype", "discardable", "moveable", "pure",
        "preload", "loadoncall", "fixed", "impure", "not", "virtkey", "ascii", "noinvert", "alt", "shift",
        "checked", "grayed", "inactive", "menubarbreak", "menubreak", "help"};
    return words;
}

// Looked up through HasWordNoCase, so "EXPORTS" and "exports" both match.
const CWords& DefKeywords() {
    static const CWords words{"name", "library", "description", "exports", "imports", "sections", "segments",
                              "stacksize", "heapsize", "code", "data", "stub", "exetype", "version", "preload",
                              "moveable", "movable", "discardable", "noname", "private", "constant", "shared",
                              "nonshared", "read", "write", "execute", "fixed", "loadoncall", "single", "multiple",
                              "none", "windows", "protmode", "realmode", "apploader", "residentname", "impure",
                              "pure", "iopl", "noiopl", "conforming", "nonconforming", "readonly", "readwrite"};
    return words;
}

// The comparison words equ, neq, lss and the like are kept here with the commands, so they take
// the keyword class too.
const CWords& BatchKeywords() {
    static const CWords words{
        "echo", "set", "if", "else", "goto", "call", "for", "in", "do", "not", "exist", "defined", "errorlevel",
        "shift", "exit", "setlocal", "endlocal", "pushd", "popd", "cd", "chdir", "copy", "xcopy", "del", "erase",
        "md", "mkdir", "rd", "rmdir", "move", "ren", "rename", "type", "pause", "cls", "start", "title", "equ",
        "neq", "lss", "leq", "gtr", "geq", "off", "on", "nul", "con", "prn", "aux", "choice", "path", "prompt",
        "verify", "ver", "vol", "dir", "date", "time", "color", "break", "enabledelayedexpansion",
        "enableextensions", "disabledelayedexpansion"};
    return words;
}

const CWords& AsmKeywords() { // instructions
    static const CWords words{
        "mov", "movzx", "movsx", "push", "pop", "pusha", "popa", "pushad", "popad", "pushf", "popf", "call", "ret",
        "retf", "retn", "jmp", "je", "jne", "jz", "jnz", "ja", "jae", "jb", "jbe", "jg", "jge", "jl", "jle", "jc",
        "jnc", "jo", "jno", "js", "jns", "jcxz", "jecxz", "cmp", "test", "add", "adc", "sub", "sbb", "mul", "imul",
        "div", "idiv", "inc", "dec", "neg", "not", "and", "or", "xor", "shl", "shr", "sal", "sar", "rol", "ror",
        "rcl", "rcr", "lea", "lds", "les", "int", "into", "iret", "nop", "hlt", "cli", "sti", "cld", "std", "clc",
        "stc", "cmc", "loop", "loope", "loopne", "rep", "repe", "repne", "repz", "repnz", "movsb", "movsw",
        "movsd", "stosb", "stosw", "stosd", "lodsb", "lodsw", "lodsd", "scasb", "scasw", "cmpsb", "cmpsw", "xchg",
        "enter", "leave", "cbw", "cwd", "cdq", "cwde", "in", "out", "lock", "bt", "bts", "btr", "setc", "sete",
        "setne", "cmove", "cmovne", "syscall", "cpuid", "rdtsc"};
    return words;
}

const CWords& AsmTypes() { // registers
    static const CWords words{"al", "ah", "ax", "eax", "rax", "bl", "bh", "bx", "ebx", "rbx", "cl", "ch", "cx",
                              "ecx", "rcx", "dl", "dh", "dx", "edx", "rdx", "si", "esi", "rsi", "di", "edi", "rdi",
                              "sp", "esp", "rsp", "bp", "ebp", "rbp", "cs", "ds", "es", "ss", "fs", "gs", "r8",
                              "r9", "r10", "r11", "r12", "r13", "r14", "r15", "sil", "dil", "spl", "bpl", "r8d",
                              "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d", "xmm0", "xmm1", "xmm2",
                              "xmm3", "xmm4", "xmm5", "xmm6", "xmm7"};
    return words;
}

// The %-prefixed names can match because LexAsm lets a word start with '%'.
const CWords& AsmDirectives() {
    static const CWords words{
        "proc", "endp", "segment", "ends", "assume", "model", "end", "db", "dw", "dd", "dq", "dt", "byte", "word",
        "dword", "qword", "tbyte", "equ", "include", "includelib", "public", "extern", "extrn", "org", "align",
        "even", "struc", "struct", "macro", "endm", "local", "ptr", "offset", "seg", "dup", "label", "near", "far",
        "short", "if", "ifdef", "ifndef", "else", "endif", "uses", "invoke", "proto", "option", "section", "global",
        "bits", "times", "resb", "resw", "resd", "resq", "incbin", "%define", "%include", "%macro", "%endmacro"};
    return words;
}

// "-include" keeps its hyphen: LexMake's first-word scan stops only at a blank, '=', ':' or '$'.
const CWords& MakeDirectives() {
    static const CWords words{"include", "-include", "sinclude", "ifeq", "ifneq", "ifdef", "ifndef", "else",
                              "endif", "define", "endef", "export", "unexport", "override", "vpath", "undefine"};
    return words;
}

// Wraps one line and an optional class buffer with one entry per character. The constructor fills
// the buffer with SYN_TEXT, so a character no rule touches stays text; later Set calls overwrite
// earlier ones, so the last write wins. When pClasses is null, Set does nothing and a lexer only
// works out the state it returns.
class CLineLexer {
public:
    CLineLexer(std::string_view line, std::uint8_t* pClasses) : m_s(line), m_p(pClasses) {
        if (m_p) std::memset(m_p, SYN_TEXT, line.size());
    }
    // Empty or reversed ranges are ignored, and nTo is clamped to the line length. When nFrom <
    // nTo, nFrom is expected to be at most the line length.
    void Set(std::size_t nFrom, std::size_t nTo, std::uint8_t nClass) {
        if (m_p && nFrom < nTo) std::memset(m_p + nFrom, nClass, std::min(nTo, m_s.size()) - nFrom);
    }
    std::size_t Size() const { return m_s.size(); }
    // Past the end it reads '\0', which none of the character tests here accept, so lookahead such
    // as At(i + 1) needs no bounds check.
    char At(std::size_t i) const { return i < m_s.size() ? m_s[i] : '\0'; }
    // Only a backslash as the very last character continues a line; a blank after it ends the
    // continuation.
    bool EndsWithBackslash() const { return !m_s.empty() && m_s.back() == '\\'; }
    std::size_t SkipSpaces(std::size_t i) const {
        while (i < m_s.size() && IsSpace(m_s[i])) ++i;
        return i;
    }
    std::size_t IdentEnd(std::size_t i) const {
        while (i < m_s.size() && IsIdentChar(m_s[i])) ++i;
        return i;
    }
    // A number from i: digits, letters (suffixes, hex, exponents), dots and digit separators.
    std::size_t NumberEnd(std::size_t i) const {
        while (i < m_s.size()) {
            char c = m_s[i];
            if (IsIdentChar(c) || c == '.') {
                if ((c == 'e' || c == 'E' || c == 'p' || c == 'P') && (At(i + 1) == '+' || At(i + 1) == '-')) ++i;
                ++i;
            } else if (c == '\'' && IsIdentChar(At(i + 1)) && i > 0 && IsIdentChar(m_s[i - 1])) {
                ++i;
            } else {
                break;
            }
        }
        return i;
    }
    std::string_view m_s;
    std::uint8_t* m_p;
};

// --- C, C++ and resource scripts ---

struct CCOptions {
    bool bRc = false; // resource script: words of its own, "" inside a string, no raw strings
};

// From i inside a quoted literal closed by q: where it ends (after the quote), or npos when the line
// ends first. bContinued then says a backslash carried it on to the next line.
std::size_t QuotedEnd(const CLineLexer& lx, std::size_t i, char q, bool bDoubledQuote, bool& bContinued) {
    bContinued = false;
    while (i < lx.Size()) {
        char c = lx.m_s[i];
        if (c == '\\') {
            if (i + 1 >= lx.Size()) {
                bContinued = true;
                return std::string_view::npos;
            }
            i += 2;
        } else if (c == q) {
            if (bDoubledQuote && lx.At(i + 1) == q) {
                i += 2;
                continue;
            }
            return i + 1;
        } else {
            ++i;
        }
    }
    return std::string_view::npos;
}

// Where ")delim\"" ends, or npos.
std::size_t RawEnd(const CLineLexer& lx, std::size_t i, const CLexState& st) {
    std::string closer = ")" + std::string(st.szDelim, st.nDelim) + "\"";
    std::size_t f = lx.m_s.find(closer, i);
    return f == std::string_view::npos ? f : f + closer.size();
}

// First finishes whatever the previous line left open, then resets the state and scans the rest.
// The returned state tells only what this line leaves open. bPreproc carries a directive across
// lines, so continued #define lines keep the preprocessor colour.
CLexState LexC(const CLexState& stIn, std::string_view line, std::uint8_t* pClasses, const CCOptions& opt) {
    CLineLexer lx(line, pClasses);
    CLexState st = stIn;
    std::size_t n = lx.Size(), i = 0;
    bool bPre = st.bPreproc != 0;
    // Carry on what the previous line left open.
    switch (st.nMode) {
    case MODE_BLOCK_COMMENT: {
        std::size_t f = line.find("*/");
        if (f == std::string_view::npos) {
            lx.Set(0, n, SYN_COMMENT);
            return st;
        }
        lx.Set(0, f + 2, SYN_COMMENT);
        i = f + 2;
        break;
    }
    // A continued line comment lasts only while each line ends in a backslash. The first line
    // without one resets everything, bPreproc included.
    case MODE_LINE_COMMENT:
        lx.Set(0, n, SYN_COMMENT);
        if (lx.EndsWithBackslash()) return st;
        return CLexState{};
    // opt.bRc is passed as the doubled-quote flag for both strings and character literals here. A
    // literal that reaches the line's end without a trailing backslash simply ends there, and the
    // next line starts fresh.
    case MODE_STRING:
    case MODE_CHAR: {
        bool bCont = false;
        std::size_t e = QuotedEnd(lx, 0, st.nMode == MODE_STRING ? '"' : '\'', opt.bRc, bCont);
        if (e == std::string_view::npos) {
            lx.Set(0, n, SYN_STRING);
            if (bCont) return st;
            return CLexState{};
        }
        lx.Set(0, e, SYN_STRING);
        i = e;
        break;
    }
    // A raw string needs no backslash to continue: the state, with its delimiter, is returned
    // unchanged until a line holds the closer.
    case MODE_RAW_STRING: {
        std::size_t e = RawEnd(lx, 0, st);
        if (e == std::string_view::npos) {
            lx.Set(0, n, SYN_STRING);
            return st;
        }
        lx.Set(0, e, SYN_STRING);
        i = e;
        break;
    }
    default: break;
    }
    // bPre still holds the directive flag read from stIn before this reset, so a directive that
    // went on through a literal or comment keeps its colour.
    st = CLexState{};
    // '#' starts a directive only as the first non-blank character, and only when nothing was
    // carried into this line (i is still 0).
    if (!bPre && i == 0) {
        std::size_t j = lx.SkipSpaces(0);
        if (lx.At(j) == '#') bPre = true;
    }
    std::uint8_t nBase = bPre ? SYN_PREPROCESSOR : SYN_TEXT;
    // On a directive line everything except comments and literals keeps SYN_PREPROCESSOR, because
    // the keyword, number and operator steps below all skip when bPre.
    lx.Set(i, n, nBase);
    while (i < n) {
        char c = line[i];
        // The rest of the line is a comment. MODE_LINE_COMMENT is set only when the line ends in a
        // backslash.
        if (c == '/' && lx.At(i + 1) == '/') {
            lx.Set(i, n, SYN_COMMENT);
            if (lx.EndsWithBackslash()) st.nMode = MODE_LINE_COMMENT;
            // A continued line comment ends the directive with it.
            st.bPreproc = 0;
            return st;
        }
        if (c == '/' && lx.At(i + 1) == '*') {
            std::size_t f = line.find("*/", i + 2);
            if (f == std::string_view::npos) {
                lx.Set(i, n, SYN_COMMENT);
                st.nMode = MODE_BLOCK_COMMENT;
                st.bPreproc = bPre; // a comment does not end a directive, even across lines
                return st;
            }
            lx.Set(i, f + 2, SYN_COMMENT);
            i = f + 2;
            continue;
        }
        if (IsIdentStart(c)) {
            std::size_t e = lx.IdentEnd(i);
            std::string_view word = line.substr(i, e - i);
            char q = lx.At(e);
            // Only the exact prefixes R, LR, uR, UR and u8R, directly followed by a quote, start a
            // raw string, and never in a resource script.
            if (!opt.bRc && q == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "LR" || word == "uR" || word == "UR" || word == "u8R")) {
                // A raw string: no escapes, ends only at )delim".
                std::size_t d = e + 1, k = d;
                // The delimiter may hold up to 16 characters, with no '(' , ')', backslash, blank
                // or quote. For R"xy(" the scan gives d at 'x' and k at '(', so nDelim is 2. If no
                // valid '(' follows, the word falls through as an ordinary identifier, and the
                // quote is then read as a normal string.
                while (k < n && k - d <= 16 && line[k] != '(' && line[k] != ')' && line[k] != '\\' && !IsSpace(line[k]) &&
                       line[k] != '"')
                    ++k;
                if (k < n && line[k] == '(' && k - d <= 16) {
                    CLexState raw;
                    raw.nMode = MODE_RAW_STRING;
                    raw.nDelim = static_cast<std::uint8_t>(k - d);
                    std::memcpy(raw.szDelim, line.data() + d, k - d);
                    // The search starts after the '(' so that the opening sequence itself is never
                    // taken as the closer. If no closer is found, the rest of the line is string
                    // and the raw state, with bPre, is returned.
                    std::size_t f = RawEnd(lx, k + 1, raw);
                    if (f == std::string_view::npos) {
                        lx.Set(i, n, SYN_STRING);
                        raw.bPreproc = bPre;
                        return raw;
                    }
                    lx.Set(i, f, SYN_STRING);
                    i = f;
                    continue;
                }
            }
            // Only the prefix is coloured here. The next pass of the loop starts at the quote and
            // reads the literal through the quote branch, so escapes and continuation work as they
            // do for an unprefixed literal.
            if ((q == '"' || q == '\'') && (word == "L" || word == "u" || word == "U" || word == "u8")) {
                lx.Set(i, e, SYN_STRING); // the prefix belongs to the literal
                i = e;
                continue;
            }
            // Resource-script words are matched without regard to case; C words must match
            // exactly.
            if (!bPre) {
                if (opt.bRc) {
                    if (HasWordNoCase(RcTypes(), word)) lx.Set(i, e, SYN_TYPE);
                    else if (HasWordNoCase(RcKeywords(), word)) lx.Set(i, e, SYN_KEYWORD);
                } else if (CKeywords().count(word)) {
                    lx.Set(i, e, SYN_KEYWORD);
                } else if (CTypes().count(word)) {
                    lx.Set(i, e, SYN_TYPE);
                }
            }
            i = e;
            continue;
        }
        // Identifiers that hold digits never reach here, because the IsIdentStart branch above has
        // already consumed them whole.
        if (IsDigit(c) || (c == '.' && IsDigit(lx.At(i + 1)))) {
            std::size_t e = lx.NumberEnd(i);
            if (!bPre) lx.Set(i, e, SYN_NUMBER);
            i = e;
            continue;
        }
        if (c == '"' || c == '\'') {
            bool bCont = false;
            // Doubled quotes apply only to double-quoted RC strings, never to character literals.
            // An unclosed literal without a trailing backslash returns a fresh state, so even a
            // directive ends on this line.
            std::size_t e = QuotedEnd(lx, i + 1, c, opt.bRc && c == '"', bCont);
            if (e == std::string_view::npos) {
                lx.Set(i, n, SYN_STRING);
                if (bCont) {
                    st.nMode = c == '"' ? MODE_STRING : MODE_CHAR;
                    st.bPreproc = bPre;
                }
                return st;
            }
            lx.Set(i, e, SYN_STRING);
            i = e;
            continue;
        }
        // Single-character operators only. '#' is absent, so outside a directive it stays text.
        if (!bPre && std::strchr("+-*/%=<>!&|^~?:;,.()[]{}", c)) lx.Set(i, i + 1, SYN_OPERATOR);
        ++i;
    }
    // At a normal line end the directive goes on only when the line ends in a backslash; for
    // example, "#define X \" makes the next line preprocessor too.
    st.bPreproc = bPre && lx.EndsWithBackslash();
    return st;
}

// --- Makefiles ---

// Colours $(name), ${name}, $x from i; answers where the reference ends.
std::size_t MakeVariableEnd(const CLineLexer& lx, std::size_t i) {
    // Only the bracket kind that opened the reference is counted. Trace of "$(a $(b))x": the '('
    // at 1 gives depth 1, the '(' at 5 depth 2, the ')' at 7 depth 1, and the ')' at 8 depth 0, so
    // the answer is 9. An unclosed reference runs to the line's end. "$@" ends at i+2, and a '$'
    // that ends the line is clamped to the line's size.
    char o = lx.At(i + 1);
    if (o == '(' || o == '{') {
        char cl = o == '(' ? ')' : '}';
        int nDepth = 0;
        for (std::size_t k = i + 1; k < lx.Size(); ++k) {
            if (lx.m_s[k] == o) ++nDepth;
            else if (lx.m_s[k] == cl && --nDepth == 0) return k + 1;
        }
        return lx.Size();
    }
    return std::min(i + 2, lx.Size());
}

// Plain text from i to n with variable references picked out; a '#' starts a comment unless bRecipe.
// Answers true when a comment took the rest.
bool MakeText(CLineLexer& lx, std::size_t i, std::size_t n, std::uint8_t nBase, bool bRecipe) {
    // In recipe text (bRecipe) a '#' is left as text. A true result lets callers carry
    // MODE_LINE_COMMENT when the comment line ends in a backslash.
    lx.Set(i, n, nBase);
    while (i < n) {
        char c = lx.m_s[i];
        if (c == '$') {
            std::size_t e = MakeVariableEnd(lx, i);
            lx.Set(i, e, SYN_VARIABLE);
            i = e;
        } else if (c == '#' && !bRecipe) {
            lx.Set(i, n, SYN_COMMENT);
            return true;
        } else if (c == '\\' && i + 1 < n) {
            // Skipping two characters means the escaped one is never taken as '$' or '#'. A
            // backslash as the last character of the range is stepped over alone.
            i += 2; // an escaped character, "\#" among them
        } else {
            ++i;
        }
    }
    return false;
}

// Each line starts from a fresh state. The carry lambda sets a mode only when the line ends in a
// backslash. The checks go in this order: continued modes, a tab-led recipe, a comment, a '!'
// directive, a directive word, and then assignment against rule.
CLexState LexMake(const CLexState& stIn, std::string_view line, std::uint8_t* pClasses) {
    CLineLexer lx(line, pClasses);
    std::size_t n = lx.Size();
    CLexState st;
    auto carry = [&](std::uint8_t nMode) {
        if (lx.EndsWithBackslash()) st.nMode = nMode;
        return st;
    };
    switch (stIn.nMode) {
    case MODE_LINE_COMMENT: lx.Set(0, n, SYN_COMMENT); return carry(MODE_LINE_COMMENT);
    // A continued recipe skips the tab test, so its continuation lines are recipe text however
    // they are indented.
    case MODE_MAKE_RECIPE: MakeText(lx, 0, n, SYN_RECIPE, true); return carry(MODE_MAKE_RECIPE);
    case MODE_MAKE_VALUE:
        // If a comment starts inside a continued value, the next line continues the comment rather
        // than the value.
        return MakeText(lx, 0, n, SYN_TEXT, false) ? carry(MODE_LINE_COMMENT) : carry(MODE_MAKE_VALUE);
    default: break;
    }
    // A tab in column 0 is tested before anything else on a fresh line, so a tab-led '#' line is
    // recipe text, not a comment.
    if (!line.empty() && line[0] == '\t') {
        MakeText(lx, 0, n, SYN_RECIPE, true);
        return carry(MODE_MAKE_RECIPE);
    }
    std::size_t i = lx.SkipSpaces(0);
    if (lx.At(i) == '#') {
        lx.Set(i, n, SYN_COMMENT);
        return carry(MODE_LINE_COMMENT);
    }
    // carry(MODE_NONE) sets no continuing mode, so the line after a '!' directive is lexed on its
    // own terms.
    if (lx.At(i) == '!') { // the other make's directives: !include, !if, !ifdef, ...
        lx.Set(i, n, SYN_PREPROCESSOR);
        return carry(MODE_NONE);
    }
    std::size_t e = i;
    while (e < n && !IsSpace(line[e]) && line[e] != '=' && line[e] != ':' && line[e] != '$') ++e;
    // The directive must be the whole first word, followed by a blank or the line's end. In
    // "include=x" the word stops at '=', so the line is read as an assignment instead.
    if (e > i && MakeDirectives().count(line.substr(i, e - i)) && (e == n || IsSpace(line[e]))) {
        lx.Set(i, e, SYN_PREPROCESSOR);
        return MakeText(lx, e, n, SYN_TEXT, false) ? carry(MODE_LINE_COMMENT) : carry(MODE_MAKE_VALUE);
    }
    // The first '=' or ':' outside a variable reference tells an assignment from a rule.
    std::size_t k = i;
    // References are jumped over whole, so in "$(OBJ:.o=.d): x" the ':' and '=' inside the
    // parentheses are not seen, and the scan stops at the rule's colon after ')'.
    while (k < n && line[k] != '=' && line[k] != ':' && line[k] != '#') {
        if (line[k] == '$') k = MakeVariableEnd(lx, k);
        else ++k;
    }
    // A one-letter name followed by ":\" is a drive letter, as in "c:\dir\file: dep". The scan
    // resumes at the next '=', ':' or '#', this time without jumping over references.
    if (k < n && line[k] == ':' && lx.At(k + 1) == '\\' && k == i + 1) { // a drive letter: c:\dir\file: dep
        ++k;
        while (k < n && line[k] != '=' && line[k] != ':' && line[k] != '#') ++k;
    }
    // With no separator before the line's end or a '#', the line is plain text, as for a bare
    // "$(info hi)" call.
    if (k >= n || line[k] == '#') {
        bool bComment = MakeText(lx, i, n, SYN_TEXT, false);
        return bComment ? carry(MODE_LINE_COMMENT) : carry(MODE_MAKE_VALUE);
    }
    // Accepts "=", ":=" and "::=". For "CFLAGS += -O2", k is at '=', nOp backs over the '+', and
    // nOpEnd stops after '=': "CFLAGS " is coloured as a variable and "+=" as the operator. "?="
    // and "!=" work the same way.
    bool bAssign = line[k] == '=' || (line[k] == ':' && (lx.At(k + 1) == '=' || (lx.At(k + 1) == ':' && lx.At(k + 2) == '=')));
    if (bAssign) {
        std::size_t nOp = k;
        while (nOp > i && std::strchr("+?!:", line[nOp - 1])) --nOp;
        std::size_t nOpEnd = k;
        while (nOpEnd < n && (line[nOpEnd] == ':' || line[nOpEnd] == '=')) ++nOpEnd;
        MakeText(lx, i, nOp, SYN_VARIABLE, false);
        lx.Set(nOp, nOpEnd, SYN_OPERATOR);
        return MakeText(lx, nOpEnd, n, SYN_TEXT, false) ? carry(MODE_LINE_COMMENT) : carry(MODE_MAKE_VALUE);
    }
    // A rule: targets, then prerequisites, then perhaps a command after ';'.
    MakeText(lx, i, k, SYN_TARGET, false);
    // Double-colon rules such as "a:: b" colour both colons as the operator.
    std::size_t nColon = k + (lx.At(k + 1) == ':' ? 2 : 1);
    lx.Set(k, nColon, SYN_OPERATOR);
    // The first ';' after the colon starts an inline recipe. If a '#' comment begins before it,
    // the rest of the line is comment instead.
    std::size_t nSemi = line.find(';', nColon);
    if (nSemi != std::string_view::npos) {
        bool bComment = MakeText(lx, nColon, nSemi, SYN_TEXT, false);
        if (!bComment) {
            lx.Set(nSemi, nSemi + 1, SYN_OPERATOR);
            MakeText(lx, nSemi + 1, n, SYN_RECIPE, true);
            return carry(MODE_MAKE_RECIPE);
        }
        return carry(MODE_LINE_COMMENT);
    }
    return MakeText(lx, nColon, n, SYN_TEXT, false) ? carry(MODE_LINE_COMMENT) : carry(MODE_MAKE_VALUE);
}

// --- Module-definition files ---

// A ';' comment to the line's end or a quoted string at i, as module-definition files and assembly
// write them: where it ends, or i when line[i] starts neither.
std::size_t CommentOrQuoteEnd(CLineLexer& lx, std::string_view line, std::size_t i) {
    // Quotes have no escapes here, and an unclosed quote runs to the line's end.
    const std::size_t n = lx.Size();
    const char c = line[i];
    if (c == ';') {
        lx.Set(i, n, SYN_COMMENT);
        return n;
    }
    if (c != '"' && c != '\'') return i;
    std::size_t f = line.find(c, i + 1);
    std::size_t e = f == std::string_view::npos ? n : f + 1;
    lx.Set(i, e, SYN_STRING);
    return e;
}

// Stateless: each line is lexed alone and always returns CLexState{}.
CLexState LexDef(std::string_view line, std::uint8_t* pClasses) {
    CLineLexer lx(line, pClasses);
    std::size_t n = lx.Size(), i = 0;
    while (i < n) {
        char c = line[i];
        // Comments and quotes are handled first, so words inside them are never coloured as
        // keywords.
        if (std::size_t end = CommentOrQuoteEnd(lx, line, i); end != i) {
            i = end;
        } else if (c == '@' || IsDigit(c)) {
            std::size_t e = lx.NumberEnd(i + 1);
            lx.Set(i, e, SYN_NUMBER);
            i = e;
        } else if (IsIdentStart(c)) {
            std::size_t e = i;
            while (e < n && (IsIdentChar(line[e]) || line[e] == '.' || line[e] == '?' || line[e] == '@')) ++e;
            if (HasWordNoCase(DefKeywords(), line.substr(i, e - i))) lx.Set(i, e, SYN_KEYWORD);
            i = e;
        } else {
            if (c == '=') lx.Set(i, i + 1, SYN_OPERATOR);
            ++i;
        }
    }
    return CLexState{};
}

// --- Batch files ---

// %name%, %1, %*, %~dp0, %%i, %%~nxi and !name! from i; answers where it ends, or i when there is none.
std::size_t BatchVariableEnd(std::string_view s, std::size_t i) {
    // Callers pass an i where s[i] is '%' or '!'. Anything other than '!' is treated as '%'.
    std::size_t n = s.size();
    // The body of "!name!" must be non-empty and hold no blank or quote. In "echo Hi!" there is no
    // second '!', so the answer is i and the '!' stays text.
    if (s[i] == '!') {
        std::size_t f = s.find('!', i + 1);
        if (f == std::string_view::npos || f == i + 1) return i;
        for (std::size_t k = i + 1; k < f; ++k)
            if (IsSpace(s[k]) || s[k] == '"') return i;
        return f + 1;
    }
    std::size_t k = i + 1;
    // Trace of "%%~nxi": k reaches '~' and then 'n'. The loop advances only while the next
    // character is also a letter, so it stops on 'i', the loop variable, and the answer is 6. The
    // modifiers n and x are covered along with it.
    if (k < n && s[k] == '%') { // a for-loop variable
        ++k;
        if (k < n && s[k] == '~') {
            ++k;
            while (k + 1 < n && IsIdentStart(s[k]) && IsIdentStart(s[k + 1])) ++k; // modifiers, then the letter
        }
        return k < n && IsIdentChar(s[k]) ? k + 1 : i;
    }
    // A single digit or '*' after '%', as in "%1" or "%*", makes a two-character reference.
    if (k < n && (IsDigit(s[k]) || s[k] == '*')) return k + 1;
    // Trace of "%~dp0": the modifiers d and p are skipped and the digit 0 ends the reference, so
    // the answer is i+5. Without a final digit this is not a reference.
    if (k < n && s[k] == '~') {
        ++k;
        while (k < n && IsIdentStart(s[k])) ++k;
        if (k < n && IsDigit(s[k])) return k + 1;
        return i;
    }
    // "%PATH%" runs to the next '%'. An empty body or a missing closer gives i, so a lone '%'
    // stays text; a body holding a quote or a tab is also rejected.
    std::size_t f = s.find('%', k);
    if (f == std::string_view::npos || f == k) return i;
    for (std::size_t j = k; j < f; ++j)
        if (s[j] == '"' || s[j] == '\t') return i;
    return f + 1;
}

// Stateless, like every lexer here except C, RC and make. A line led by ':' is a label, and one
// led by "::" is a comment.
CLexState LexBatch(std::string_view line, std::uint8_t* pClasses) {
    CLineLexer lx(line, pClasses);
    std::size_t n = lx.Size();
    std::size_t i = lx.SkipSpaces(0);
    if (lx.At(i) == '@') lx.Set(i, i + 1, SYN_OPERATOR), i = lx.SkipSpaces(i + 1);
    if (lx.At(i) == ':') {
        lx.Set(i, n, lx.At(i + 1) == ':' ? SYN_COMMENT : SYN_TARGET);
        return CLexState{};
    }
    // bCommand is used only to decide whether "rem" starts a comment: in "echo rem" it is false
    // after "echo", so "rem" stays a word.
    bool bCommand = true; // the next word is a command
    bool bEcho = false;   // after echo and title the words are text
    while (i < n) {
        char c = line[i];
        // A caret escapes the next character, so "^&" and "^%" are text, not an operator or a
        // variable.
        if (c == '^' && i + 1 < n) {
            i += 2; // an escaped character is text
            continue;
        }
        // A '%' or '!' that starts no reference is stepped over as text.
        if (c == '%' || c == '!') {
            std::size_t e = BatchVariableEnd(line, i);
            if (e > i) {
                lx.Set(i, e, SYN_VARIABLE);
                i = e;
                continue;
            }
            ++i;
            continue;
        }
        if (c == '"') {
            // Quotes pair off in order, so "a ""b"" c" is three strings side by side.
            std::size_t k = i + 1;
            while (k < n && line[k] != '"') {
                std::size_t e = (line[k] == '%' || line[k] == '!') ? BatchVariableEnd(line, k) : k;
                if (e > k) {
                    lx.Set(k, e, SYN_VARIABLE);
                    k = e;
                } else {
                    lx.Set(k, k + 1, SYN_STRING);
                    ++k;
                }
            }
            lx.Set(i, i + 1, SYN_STRING);
            if (k < n) lx.Set(k, k + 1, SYN_STRING), ++k;
            i = k;
            bCommand = false;
            continue;
        }
        // '|', '&' and '(' make the next word a command, and together with ')' they end echo text.
        // A redirection does neither: in "2>&1", "2" is a number, ">&" is two operator characters,
        // and "1" is a number.
        if (c == '|' || c == '&' || c == '(' || c == ')' || c == '<' || c == '>') {
            lx.Set(i, i + 1, SYN_OPERATOR);
            bCommand = c != ')' && c != '<' && c != '>';
            if (c == '>' || c == '<') { // a redirection names a file, not a command
                if (lx.At(i + 1) == '&') lx.Set(i + 1, i + 2, SYN_OPERATOR), ++i;
            } else {
                bEcho = false;
            }
            ++i;
            continue;
        }
        // "==" compares in if statements; a single '=' is skipped as a separator below.
        if (c == '=' && lx.At(i + 1) == '=') {
            lx.Set(i, i + 2, SYN_OPERATOR);
            i += 2;
            continue;
        }
        if (IsSpace(c) || c == '=' || c == ',' || c == ';') {
            ++i;
            continue;
        }
        std::size_t e = i;
        while (e < n && !IsSpace(line[e]) && !std::strchr("|&()<>=\"%!^,;", line[e])) ++e;
        if (e == i) {
            ++i;
            continue;
        }
        std::string_view word = line.substr(i, e - i);
        // "rem" counts only in command position: at the line's start, or after do, else, '|', '&'
        // or '('.
        if (bCommand && EqualsNoCase(word, "rem")) {
            lx.Set(i, n, SYN_COMMENT);
            return CLexState{};
        }
        // After echo or title, no word is coloured until '|', '&', '(' or ')' ends the text.
        if (!bEcho) {
            if (HasWordNoCase(BatchKeywords(), word)) {
                lx.Set(i, e, SYN_KEYWORD);
                // What echo and title show is text, even a word that would be a command.
                bEcho = EqualsNoCase(word, "echo") || EqualsNoCase(word, "title");
            } else if (IsDigit(c)) {
                bool bNum = true;
                for (char d : word) bNum = bNum && IsDigit(d);
                if (bNum) lx.Set(i, e, SYN_NUMBER);
            }
        }
        // Only "do" and "else" leave the next word in command position; any other word clears it.
        bCommand = EqualsNoCase(word, "do") || EqualsNoCase(word, "else");
        i = e;
    }
    return CLexState{};
}

// --- INI files ---

CLexState LexIni(std::string_view line, std::uint8_t* pClasses) {
    // Colouring starts at the first non-blank character. A comment after a section header counts
    // only when it is the next non-blank character after ']'. A key line colours the key up to the
    // first '=', and the value keeps the text class.
    CLineLexer lx(line, pClasses);
    std::size_t n = lx.Size(), i = lx.SkipSpaces(0);
    char c = lx.At(i);
    if (c == ';' || c == '#') {
        lx.Set(i, n, SYN_COMMENT);
    } else if (c == '[') {
        std::size_t f = line.find(']', i);
        std::size_t e = f == std::string_view::npos ? n : f + 1;
        lx.Set(i, e, SYN_SECTION);
        std::size_t k = lx.SkipSpaces(e);
        if (lx.At(k) == ';' || lx.At(k) == '#') lx.Set(k, n, SYN_COMMENT);
    } else {
        std::size_t f = line.find('=', i);
        if (f != std::string_view::npos) {
            lx.Set(i, f, SYN_KEY);
            lx.Set(f, f + 1, SYN_OPERATOR);
        }
    }
    return CLexState{};
}

// --- Assembly ---

CLexState LexAsm(std::string_view line, std::uint8_t* pClasses) {
    // Stateless. A word is checked against directives first, then instructions, then registers, so
    // the first list that holds it decides its class. Any word of two or more characters that
    // starts with '.', such as ".model", is a directive; a lone '.' is not.
    CLineLexer lx(line, pClasses);
    std::size_t n = lx.Size(), i = 0;
    while (i < n) {
        char c = line[i];
        if (std::size_t end = CommentOrQuoteEnd(lx, line, i); end != i) {
            i = end;
        } else if (IsDigit(c)) {
            std::size_t e = lx.NumberEnd(i);
            lx.Set(i, e, SYN_NUMBER);
            i = e;
        } else if (IsIdentStart(c) || c == '.' || c == '%' || c == '@' || c == '$' || c == '?') {
            std::size_t e = i + 1;
            while (e < n && (IsIdentChar(line[e]) || line[e] == '@' || line[e] == '$' || line[e] == '?')) ++e;
            std::string_view word = line.substr(i, e - i);
            if ((c == '.' && e > i + 1) || HasWordNoCase(AsmDirectives(), word)) lx.Set(i, e, SYN_PREPROCESSOR);
            else if (HasWordNoCase(AsmKeywords(), word)) lx.Set(i, e, SYN_KEYWORD);
            else if (HasWordNoCase(AsmTypes(), word)) lx.Set(i, e, SYN_TYPE);
            i = e;
        } else {
            // A ':' after a label is coloured as an operator; the label itself stays text unless
            // it is a listed word.
            if (std::strchr("+-*/=<>[](),:", c)) lx.Set(i, i + 1, SYN_OPERATOR);
            ++i;
        }
    }
    return CLexState{};
}

// --- Results logs ---

// The word at i ("error" or "warning") stands where a compiler puts its verdict: after the line's
// start or a colon (with "fatal " between), and before a colon or a message code such as C2065.
bool IsVerdictAt(std::string_view s, std::size_t i, std::size_t nWord) {
    // The word must follow the line's start or a colon, with only blanks and an optional "fatal"
    // between them. It must then be followed by a colon, or by a blank and a code of letters and
    // then digits. "foo.c(12): error C2065: x" passes: ':' comes before, then "C" and "2065", then
    // ':'. "an error occurred" fails because "an " comes before the word.
    std::size_t b = i;
    while (b > 0 && s[b - 1] == ' ') --b;
    if (b >= 5 && EqualsNoCase(s.substr(b - 5, 5), "fatal")) {
        b -= 5;
        while (b > 0 && s[b - 1] == ' ') --b;
    }
    if (b > 0 && s[b - 1] != ':') return false;
    std::size_t e = i + nWord;
    if (e < s.size() && s[e] == ':') return true;
    if (e >= s.size() || s[e] != ' ') return false;
    std::size_t k = e + 1, nLetters = 0, nDigits = 0;
    while (k < s.size() && ((s[k] >= 'A' && s[k] <= 'Z') || (s[k] >= 'a' && s[k] <= 'z'))) ++k, ++nLetters;
    while (k < s.size() && IsDigit(s[k])) ++k, ++nDigits;
    return nLetters > 0 && nDigits > 0 && (k == s.size() || s[k] == ':' || s[k] == ' ');
}

CLexState LexLog(std::string_view line, std::uint8_t* pClasses) {
    // Lines of a compare listing are coloured as old or new whole. Any other line takes its
    // verdict colour across its whole width, and then a recognised file reference is coloured as a
    // link over that.
    CLineLexer lx(line, pClasses);
    std::size_t n = lx.Size();
    if (n >= 2 && (line[0] == '<' || line[0] == '>') && line[1] == ' ') { // a compare listing's sides
        lx.Set(0, n, line[0] == '<' ? SYN_OLD : SYN_NEW);
        return CLexState{};
    }
    ESyntaxClass nVerdict = ClassifyMessageLine(line);
    lx.Set(0, n, nVerdict);
    COpenRequest req;
    std::size_t nUsed = ParseLogReference(line, req);
    // The link ends at nUsed. If the name is not found within the first nUsed characters, the link
    // starts at column 0.
    if (nUsed > 0 && nUsed <= n) {
        // The name is where the reference begins; the parser gives it lower-cased, perhaps quoted.
        std::size_t nStart = 0;
        std::string_view name = req.m_strFile;
        // The search is case-blind, so the lower-cased name still matches the line as written. A
        // quote just before the name is taken into the link.
        for (std::size_t k = 0; name.size() && k + name.size() <= nUsed; ++k)
            if (EqualsNoCase(line.substr(k, name.size()), name)) {
                nStart = k > 0 && line[k - 1] == '"' ? k - 1 : k;
                break;
            }
        lx.Set(nStart, nUsed, SYN_LINK);
    }
    return CLexState{};
}

// The entries follow ELanguage order, because LanguageName indexes this array by the enum value.
constexpr std::array<std::string_view, LANG_COUNT> LANGUAGE_NAMES{"", "C", "RC", "MAKE", "DEF", "BATCH", "INI", "ASM", "LOG"};

} // namespace

// Values at or past LANG_COUNT give an empty name.
std::string_view LanguageName(ELanguage nLang) { return nLang < LANG_COUNT ? LANGUAGE_NAMES[nLang] : ""; }

ELanguage LanguageFromName(std::string_view name) {
    // The search starts at 1, so entry 0 is never matched. It is case-blind, so "make" finds
    // LANG_MAKE; a name with no match gives LANG_NONE.
    for (std::size_t l = 1; l < LANG_COUNT; ++l) {
        std::string_view s = LANGUAGE_NAMES[l];
        if (EqualsNoCase(s, name)) return static_cast<ELanguage>(l);
    }
    return LANG_NONE;
}

// Resource scripts go through the C lexer with bRc set. Only the C, RC and make lexers receive st.
CLexState LexLine(ELanguage nLang, const CLexState& st, std::string_view line, std::uint8_t* pClasses) {
    switch (nLang) {
    case LANG_C: return LexC(st, line, pClasses, CCOptions{});
    case LANG_RC: return LexC(st, line, pClasses, CCOptions{true});
    case LANG_MAKE: return LexMake(st, line, pClasses);
    case LANG_DEF: return LexDef(line, pClasses);
    case LANG_BATCH: return LexBatch(line, pClasses);
    case LANG_INI: return LexIni(line, pClasses);
    case LANG_ASM: return LexAsm(line, pClasses);
    case LANG_LOG: return LexLog(line, pClasses);
    default:
        // An unknown language colours every character as text and returns a fresh state.
        if (pClasses) std::memset(pClasses, SYN_TEXT, line.size());
        return CLexState{};
    }
}

bool LanguageCarriesState(ELanguage nLang) {
    // These three are the only lexers here that can return a state other than CLexState{}; every
    // other one always returns it.
    return nLang == LANG_C || nLang == LANG_RC || nLang == LANG_MAKE;
}

ESyntaxClass ClassifyMessageLine(std::string_view line) {
    // Scans left to right, and the first position where IsVerdictAt holds decides the result.
    // "x.c: warning C4996: error" is a warning, because "warning" comes first; "errors:" does not
    // match, because 's' follows the word.
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = Lower(line[i]);
        if (c == 'e' && i + 5 <= line.size() && EqualsNoCase(line.substr(i, 5), "error") && IsVerdictAt(line, i, 5))
            return SYN_ERROR;
        if (c == 'w' && i + 7 <= line.size() && EqualsNoCase(line.substr(i, 7), "warning") && IsVerdictAt(line, i, 7))
            return SYN_WARNING;
    }
    return SYN_TEXT;
}
