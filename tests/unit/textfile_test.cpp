// Text files without windows: line ends, their conversions, control characters and backup names.
#include "text/textfile.h"

#include <gtest/gtest.h>

namespace {

// Line ends seen before any CR LF must all agree; once a CR LF is found the text counts as DOS, so
// mixing after it goes unnoticed, and text with no line end is not valid.
TEST(TextFile, LineEndScan) {
    struct Case {
        const char* data;
        bool valid;
        LineEndFormat format;
    } cases[] = {
        {"a\r\nb\r\n", true, LINEEND_DOS},
        {"a\nb\n", true, LINEEND_UNIX},
        {"a\rb\r", true, LINEEND_MAC},
        {"a\nb\r\n", false, LINEEND_DOS},    // mixed
        {"a\rb\n", false, LINEEND_DOS},      // mixed
        {"one line", false, LINEEND_DOS},    // no line end at all
        {"a\r\nb\nc\n", true, LINEEND_DOS},  // the scan stops at the first CR LF
        {"", false, LINEEND_DOS},
    };
    for (const Case& c : cases) {
        CLineEndScan s = ScanLineEnds(c.data);
        EXPECT_EQ(s.bValid, c.valid) << c.data;
        if (c.valid) {
            EXPECT_EQ(s.format, c.format) << c.data;
        }
    }
    // Each lone LF gains a CR in control text, so 6 bytes with 3 lone ends become 6 + 3 = 9.
    CLineEndScan unix = ScanLineEnds("a\nb\nc\n");
    EXPECT_EQ(unix.nLoneEnds, 3u);
    EXPECT_EQ(ConvertedLength(6, unix), 9u);
}

// Control text always has CR LF ends whatever the file's format, and converting back with the same
// format restores the bytes, including an empty line and a missing final end.
TEST(TextFile, ConversionRoundTrips) {
    for (auto [data, format] : {std::pair{"a\nb\n\nc", LINEEND_UNIX}, std::pair{"a\rb\r", LINEEND_MAC},
                                std::pair{"a\r\nb", LINEEND_DOS}}) {
        std::string text = ToControlText(data, format);
        EXPECT_EQ(ScanLineEnds(text).format, LINEEND_DOS) << data;
        EXPECT_EQ(FromControlText(text, format), data);
    }
    EXPECT_EQ(FromControlText("a\r\nb\r\n", LINEEND_MAC), "a\rb\r"); // Save As with another format
}

// A leading line end is converted too, and text without any line end, or empty text, comes back
// unchanged.
TEST(TextFile, ControlTextEndsEachLineWithCrLf) {
    struct Case {
        const char* data;
        LineEndFormat format;
        const char* text;
    } cases[] = {
        {"\nab\n\nc", LINEEND_UNIX, "\r\nab\r\n\r\nc"},
        {"a\rb\r", LINEEND_MAC, "a\r\nb\r\n"},
        {"a\r\nb", LINEEND_DOS, "a\r\nb"},
        {"no end", LINEEND_UNIX, "no end"},
        {"", LINEEND_MAC, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ToControlText(c.data, c.format), c.text) << c.data;
}

TEST(TextFile, ControlCharactersAndNul) {
    // This 14-byte file ends in Ctrl+Z, which is accepted there, yet the same byte at index 10
    // with text after it is reported.
    std::string shortFile = "0123456789abc\x1a";
    EXPECT_EQ(FindControlChar(shortFile), -1); // Ctrl+Z as the last byte of a short file
    std::string at10 = "0123456789\x1a" "abc";
    EXPECT_EQ(FindControlChar(at10), 10);
    // Only a leading part of the data is checked, stopping before index 280; a NUL at that same
    // place is still found by HasNulByte.
    std::string longFile(300, 'x');
    longFile[280] = '\x01'; // beyond the bytes checked
    EXPECT_EQ(FindControlChar(longFile), -1);
    // Tab, CR, LF, vertical tab and form feed are not reported.
    EXPECT_EQ(FindControlChar("\t\r\n\v\f"), -1);
    longFile[280] = '\0';
    EXPECT_TRUE(HasNulByte(longFile));
}

// Only the file name's own extension is replaced, or .BAK appended when it has none; a dot in a
// directory name does not count.
TEST(TextFile, BackupNames) {
    EXPECT_EQ(BackupName("c:\\src\\readme"), "c:\\src\\readme.BAK");
    EXPECT_EQ(BackupName("c:\\src\\x.c"), "c:\\src\\x.BAK");
    EXPECT_EQ(BackupName("c:\\my.dir\\make"), "c:\\my.dir\\make.BAK");
}

} // namespace
