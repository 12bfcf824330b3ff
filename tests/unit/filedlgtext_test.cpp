// Texts of the file dialog: the filter list and the selection line, which must split back into the
// names the user chose.
#include "search/fileset.h"
#include "ui/filedlgtext.h"

#include <gtest/gtest.h>

TEST(FileDialogText, SelectionsBecomeOneLineThatSplitsBack) {
    const char single[] = "c:\\src\\a.c\0";
    EXPECT_EQ(MultiSelectionText(single), "c:\\src\\a.c");
    const char blank[] = "c:\\my src\\x.c\0"; // one file: whole, so it is not split at the blank
    EXPECT_EQ(MultiSelectionText(blank), "\"c:\\my src\\x.c\"");
    CWordList words;
    EXPECT_EQ(words.Split(MultiSelectionText(blank)), 1);
    EXPECT_EQ(words.GetWords()[0], "c:\\my src\\x.c");
    const char many[] = "c:\\my src\0a.c\0b c.h\0\0";
    EXPECT_EQ(MultiSelectionText(many), "\"c:\\my src\" a.c \"b c.h\"");
}

TEST(FileDialogText, FilterListHasZeroBytesForBars) {
    int n = 0;
    std::string list = FilterList("C files|*.c|All|*.*|", n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(list, std::string("C files\0*.c\0All\0*.*\0\0", 21));
}
