// The regular expression engine on UTF-8 text: . and sets take whole characters, matches begin only where
// a character does, and every way of searching agrees with a reference matcher over code points.
#include "text/regex.h"
#include "text/utf8text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The characters of a UTF-8 text as the editor shows them: an ill-formed byte is one of its own, here a
// value no well-formed sequence decodes to. offsets[i] is the first byte of character i, and one more
// entry holds the text's size.
struct CDecoded {
    std::wstring chars;
    std::vector<int32_t> offsets;
};

CDecoded Decode(std::string_view text) {
    CDecoded d;
    for (std::size_t p = 0; p < text.size();) {
        const std::size_t n = Utf8SequenceLength(text, p);
        d.chars += n ? static_cast<wchar_t>(Utf8CharAt(text, p))
                     : static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(text[p]));
        d.offsets.push_back(static_cast<int32_t>(p));
        p += n ? n : 1;
    }
    d.offsets.push_back(static_cast<int32_t>(text.size()));
    return d;
}

// The engine's syntax as ECMAScript over code points, for the patterns the tables below use: ^ only first,
// $ only last, operators after an item, no reversed ranges and no word anchors.
std::wstring EcmaScript(std::string_view pattern) {
    const std::wstring p = Decode(pattern).chars;
    std::wstring out;
    auto escaped = [&](wchar_t c) {
        if (std::wstring_view(L"\\^$.|?*+()[]{}-/").find(c) != std::wstring_view::npos) out += L'\\';
        out += c;
    };
    for (std::size_t i = 0; i < p.size(); ++i) {
        const wchar_t c = p[i];
        if (c == L'\\') {
            const wchar_t e = p[++i];
            if (e == L'(' || e == L')')
                out += e;
            else if (e >= L'1' && e <= L'9')
                out += std::wstring(L"\\") + e;
            else if (e == L't')
                out += L"\\t";
            else
                escaped(e);
        } else if (c == L'.') {
            out += L"[^\\r\\n]";
        } else if (c == L'[') {
            out += L'[';
            if (p[++i] == L'^') {
                out += L'^';
                ++i;
            }
            for (bool bFirst = true;; bFirst = false) {
                const wchar_t m = p[i++];
                if (m == L']' && !bFirst) break;
                if (m == L'\\' && p[i] == L't') {
                    out += L"\\t";
                    ++i;
                } else {
                    escaped(m);
                }
                if (p[i] == L'-' && p[i + 1] != L']') {
                    out += L'-';
                    ++i;
                }
            }
            --i;
            out += L']';
        } else if (c == L'*' || c == L'+' || c == L'?' || (c == L'^' && i == 0) ||
                   (c == L'$' && i + 1 == p.size())) {
            out += c;
        } else {
            escaped(c);
        }
    }
    return out;
}

struct CSpan {
    int32_t nStart = REGEX_NO_MATCH; // the match, or the failure code
    int32_t nEnd = -1;
    int32_t nGroupStart = -1; // group 1
    int32_t nGroupEnd = -1;
    bool operator==(const CSpan&) const = default;
};

std::ostream& operator<<(std::ostream& os, const CSpan& s) {
    return os << "[" << s.nStart << ", " << s.nEnd << ") group [" << s.nGroupStart << ", " << s.nGroupEnd
              << ")";
}

CSpan Reference(std::string_view pattern, std::string_view text) {
    const CDecoded d = Decode(text);
    const std::wregex re(EcmaScript(pattern), std::regex::ECMAScript);
    std::wsmatch m;
    CSpan s;
    if (!std::regex_search(d.chars, m, re)) return s;
    auto at = [&](std::size_t i) { return d.offsets[i]; };
    s.nStart = at(static_cast<std::size_t>(m.position(0)));
    s.nEnd = at(static_cast<std::size_t>(m.position(0) + m.length(0)));
    if (m.size() > 1 && m[1].matched) {
        s.nGroupStart = at(static_cast<std::size_t>(m.position(1)));
        s.nGroupEnd = at(static_cast<std::size_t>(m.position(1) + m.length(1)));
    }
    return s;
}

// How the program searches, and the variants that must answer the same: without the literal scans, with
// the plain backtracker alone, with the memo from the first attempt.
enum { AS_PROGRAM, WITHOUT_SCAN, PLAIN_ONLY, MEMO_FIRST, VARIANTS };

void Compile(std::string_view pattern, PatternBuffer& buffer, int nVariant, bool bUtf8 = true) {
    buffer.m_bUtf8 = bUtf8;
    buffer.m_bFastScan = nVariant != WITHOUT_SCAN;
    buffer.m_nMemo = nVariant == PLAIN_ONLY   ? REGEX_MEMO_OFF
                     : nVariant == MEMO_FIRST ? REGEX_MEMO_ALWAYS
                                              : REGEX_MEMO_AUTO;
    ASSERT_EQ(CompilePattern(pattern.data(), static_cast<int32_t>(pattern.size()), buffer), REGEX_OK)
        << pattern;
}

CSpan Search(std::string_view pattern, std::string_view text, int nVariant = AS_PROGRAM, bool bUtf8 = true) {
    PatternBuffer buffer(40);
    Compile(pattern, buffer, nVariant, bUtf8);
    MatchRegisters regs{};
    const auto size = static_cast<int32_t>(text.size());
    CSpan s;
    s.nStart = SearchPattern(buffer, text.data(), size, 0, size, &regs);
    if (s.nStart >= 0) s = {s.nStart, regs.end[0], regs.start[1], regs.end[1]};
    return s;
}

TEST(RegexUtf8, EverySearchAgreesWithAReferenceOverCodePoints) {
    const char* const patterns[] = {
        "a.b",         ".",       "..",        "é",
        "[é]",         "[^é]",    "[^a]",      "[^a]b",
        "[à-ÿ]+",      "[^à-ÿ]+", "x[é€😀]y",   "[a-zé]*z",
        ".*b",         "^.b",     ".$",        "\\(.\\)\\1",
        "\\(é.\\)\\1", "[€-😀]",   "😀+",        "é*x",
        "éé?b",        "a.*é",    "[^\\t]+",   ".?é",
        "[а-я]+",      "[-é]",    "[]é]+",     "[^]é]",
        "\\(ñ.\\)*d",  "[é\xE9]", "\\(.*\\)é", "\\([^ ]*\\) \\1",
        ".\xE9",       "a\xC3",   "\xC3",      "\\(.\\)\\1",
    };
    const char* const texts[] = {
        "aéb",
        "ab",
        "aèb xéy",
        "é",
        "€😀",
        "x😀y",
        "xéy x€y",
        "\xE9"
        "b",
        "a\xC3",
        "\xA9\xA9é",
        "ñandú",
        "жук Жук",
        "é\té",
        "😀😀é",
        "aé\xF0\x9F",
        "]é]",
        "éaéa",
        "\xC3\xA9\xE9 é\xE9",
        "aaé ééb",
        "bé bé",
        "-é",
        "\xED\xA0\x80z",
        "\xC0\xAFz",
        "\xC3\xC3\xA9",
    };
    for (const char* pattern : patterns) {
        for (const char* text : texts) {
            const CSpan expected = Reference(pattern, text);
            for (int v = 0; v < VARIANTS; ++v)
                EXPECT_EQ(Search(pattern, text, v), expected)
                    << "pattern " << pattern << " text " << text << " variant " << v;
        }
    }
}

// Random sequences of characters, dots and sets, each optionally repeated, over random texts of the same
// characters and stray bytes: the loops' shortcuts, the map and the scans must all keep the reference's
// answer.
TEST(RegexUtf8, RandomPatternsAgreeWithTheReference) {
    const char* const characters[] = {
        "a", "b", "\xC3\xA9", "\xC3\xA8", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xE9", "\xA9"};
    const char* const items[] = {".",
                                 "[\xC3\xA9]",
                                 "[^a]",
                                 "[\xC3\xA0-\xC3\xBF]",
                                 "[^\xC3\xA9\xE2\x82\xAC]",
                                 "[a-\xC3\xA9]",
                                 "[\xF0\x9F\x98\x80"
                                 "b]",
                                 "a",
                                 "\xC3\xA9",
                                 "\xE2\x82\xAC",
                                 "\xF0\x9F\x98\x80"};
    const char* const operators[] = {"", "", "*", "+", "?"};
    std::mt19937 random(28);
    auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
    for (int i = 0; i < 400; ++i) {
        std::string pattern;
        for (int n = 1 + static_cast<int>(random() % 4); n > 0; --n)
            pattern += std::string(pick(items)) + pick(operators);
        for (int k = 0; k < 4; ++k) {
            std::string text;
            for (int n = 1 + static_cast<int>(random() % 8); n > 0; --n) // a search of no range finds nothing
                text += pick(characters);
            const CSpan expected = Reference(pattern, text);
            for (int v = 0; v < VARIANTS; ++v)
                ASSERT_EQ(Search(pattern, text, v), expected)
                    << "pattern " << pattern << " text " << text << " variant " << v;
        }
    }
}

// What the reference above cannot say: line ends, where characters are cut, searching back, the limits.
TEST(RegexUtf8, WholeCharactersAtLineEndsStopsAndBothDirections) {
    struct Case {
        const char* pattern;
        std::string_view text;
        int32_t nStart; // REGEX_NO_MATCH: none
        int32_t nEnd;
    };
    const Case cases[] = {
        {"é.", "é\r\néx", 4, 7},           // . takes no line end
        {"[^a]$", "é\r\n", 0, 2},          // the set takes the whole character before the line end
        {"^[^a-z]", "ab\r\né", 4, 6},      // a line's start is a character's start
        {"[^é]", "é", REGEX_NO_MATCH, -1}, // never the second half of é on its own
        {".", "\xA9", 0, 1},               // a stray continuation byte is a character
        {"\\(..\\)\\1", "éàéà", 0, 8},
    };
    for (const Case& c : cases) {
        for (int v = 0; v < VARIANTS; ++v) {
            const CSpan s = Search(c.pattern, c.text, v);
            EXPECT_EQ(s.nStart, c.nStart) << c.pattern << " variant " << v;
            EXPECT_EQ(s.nEnd, c.nEnd) << c.pattern;
        }
    }

    // Searching back from the end skips the inside of é and finds it whole.
    PatternBuffer back(40);
    Compile("[^a]", back, AS_PROGRAM);
    MatchRegisters regs{};
    EXPECT_EQ(SearchPattern(back, "a\xC3\xA9", 3, 3, -4, &regs), 1);
    EXPECT_EQ(regs.end[0], 3);

    // A character the stop cuts is not taken in part; anchors still see the real end.
    struct Stop {
        const char* pattern;
        int32_t nStop;
        int32_t nLength;
    };
    const Stop stops[] = {{".", 1, REGEX_NO_MATCH},    {".", 2, 2},    {"[é]", 1, REGEX_NO_MATCH},
                          {"[^a]", 1, REGEX_NO_MATCH}, {"[^a]", 3, 2}, {"a*", 1, 0}};
    for (const Stop& s : stops) {
        PatternBuffer buffer(40);
        Compile(s.pattern, buffer, AS_PROGRAM);
        EXPECT_EQ(MatchPattern(buffer, "\xC3\xA9x", 3, 0, s.nStop, nullptr), s.nLength)
            << s.pattern << " stop " << s.nStop;
    }
}

TEST(RegexUtf8, SetsPastTheProgramLimitAreTooComplex) {
    // Every other CJK character: ranges that never merge.
    std::string set = "[";
    for (char32_t c = 0x4E00; c < 0x4E00 + 2 * 3000; c += 2)
        AppendUtf8(set, c);
    set += "]";
    PatternBuffer buffer(40);
    buffer.m_bUtf8 = true;
    EXPECT_EQ(CompilePattern(set.data(), static_cast<int32_t>(set.size()), buffer), REGEX_ERR_TOO_COMPLEX);
    // Fewer of them still compile, and each one is found whole.
    set = "[";
    for (char32_t c = 0x4E00; c < 0x4E00 + 2 * 1000; c += 2)
        AppendUtf8(set, c);
    set += "]";
    ASSERT_EQ(CompilePattern(set.data(), static_cast<int32_t>(set.size()), buffer), REGEX_OK);
    for (char32_t c : {char32_t{0x4E00}, char32_t{0x4E02}, char32_t{0x4E00 + 1998}, char32_t{0x4E01}}) {
        std::string text = "x";
        AppendUtf8(text, c);
        const int32_t expected = c % 2 == 0 ? 1 : REGEX_NO_MATCH;
        EXPECT_EQ(SearchPattern(buffer, text.data(), static_cast<int32_t>(text.size()), 0, 4, nullptr),
                  expected)
            << static_cast<uint32_t>(c);
    }
}

// Folding is done outside the engine, to the text and to the pattern alike, as the Find and Global Search
// paths do: sets of folded letters match either case.
TEST(RegexUtf8, FoldedSetsMatchEitherCase) {
    struct Case {
        const char* pattern;
        const char* text;
        int32_t nStart;
        int32_t nEnd;
    };
    const Case cases[] = {
        {"[É]", "xé", 1, 3},       {"[É]", "xÉ", 1, 3},
        {"[à-ö]+", "ÀÖ÷", 0, 4},   {"[^é]", "É", REGEX_NO_MATCH, -1},
        {"[a-zé]+", "ÉTÉ!", 0, 5}, {"É.b", "xéŁB", 1, 6},
        {"[ł]", "Ł", 0, 2},        {"[Ж]+", "жЖ", 0, 4},
    };
    for (const Case& c : cases) {
        const std::string pattern = Utf8FoldPattern(c.pattern);
        const std::string text = Utf8Fold(c.text);
        ASSERT_EQ(text.size(), std::string_view(c.text).size());
        const CSpan s = Search(pattern, text);
        EXPECT_EQ(s.nStart, c.nStart) << c.pattern << " in " << c.text;
        EXPECT_EQ(s.nEnd, c.nEnd) << c.pattern << " in " << c.text;
    }
}

// In ASCII the two modes are one: the same answers and groups for the same patterns, folded or not.
TEST(RegexUtf8, AsciiSearchesAnswerAsInByteMode) {
    const char* const patterns[] = {"a.c",        "[^b]*c", "\\(ab\\)*c", "[a-c]+$", "^.",     "\\<b.",
                                    "\\(.\\)\\1", "x*",     "[]-]",       "a\\tb",   "[^\\t]."};
    const char* const texts[] = {"abc", "aXc\r\nbbc", "abba", "x]-y", "a\tb", "cc.bb", ""};
    for (const char* pattern : patterns) {
        for (const char* text : texts) {
            for (bool bFold : {false, true}) {
                PatternBuffer bytes(40), chars(40);
                bytes.m_bFoldCase = chars.m_bFoldCase = bFold;
                Compile(pattern, bytes, AS_PROGRAM, false);
                Compile(pattern, chars, AS_PROGRAM, true);
                MatchRegisters a{}, b{};
                const auto size = static_cast<int32_t>(std::string_view(text).size());
                EXPECT_EQ(SearchPattern(bytes, text, size, 0, size, &a),
                          SearchPattern(chars, text, size, 0, size, &b))
                    << pattern << " in " << text;
                EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << pattern << " in " << text;
            }
        }
    }
}

} // namespace
