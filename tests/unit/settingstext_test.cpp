// Margin texts in centimetres and inches, and the stored file filter list.
#include "core/settingstext.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(MarginText, ShownInEitherUnit) {
    struct Case {
        int nValue;
        bool bInches;
        char chSep;
        const char* pszText;
    };
    const Case cases[] = {
        {250, false, '.', "2.50"}, {200, false, '.', "2.00"}, {5, false, ',', "0,05"}, {0, false, '.', "0.00"},
        {254, true, '.', "1.00"},  {381, true, '.', "1.50"},  {127, true, ',', "0,50"},
        {253, true, '.', "1.00"}, // rounds up into the next whole inch, not to "0.100"
        {32767, false, '.', "327.67"},
        // Hand-edited values far past the stored range show the limit the dialog accepts, in inches
        // too, with no overflow where long is 32 bits.
        {30000000, true, '.', "129.00"}, {2147483647, true, '.', "129.00"}, {32767, true, '.', "129.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMargin(c.nValue, c.bInches, c.chSep), c.pszText) << c.nValue;
}

TEST(MarginText, ParsedRoundedAndRefused) {
    struct Case {
        std::string text;
        bool bInches;
        char chSep;
        bool bOk;
        int nValue;
    };
    const Case cases[] = {
        {"2.50", false, '.', true, 250},
        {"2.5", false, '.', true, 250},
        {"", false, '.', true, 0},
        {"3", false, '.', true, 300},
        {"0.005", false, '.', true, 1},   // half a hundredth rounds up
        {"0.0049999", false, '.', true, 0},
        {"1.999", false, '.', true, 200},
        {"2,5", false, ',', true, 250},
        {"2.5", false, ',', false, 0},    // the other separator is a foreign character
        {"1.5", true, '.', true, 381},
        {"1.00", true, '.', true, 254},
        {"0.5", true, ',', false, 0},
        {"1 ", false, '.', false, 0},
        {"-1", false, '.', false, 0},
        {"1.2.3", false, '.', false, 0},
        {"abc", false, '.', false, 0},
        {"327.67", false, '.', true, 32767},
        {"327.68", false, '.', false, 0},
        {"129", true, '.', true, 32766},
        {"130", true, '.', false, 0},
        {std::string(5000, '9'), false, '.', false, 0},            // long input cannot wrap into range
        {"1." + std::string(5000, '9'), false, '.', true, 200},   // nor a long fraction
        {std::string(5000, '0') + "1", false, '.', true, 100},       // leading zeros are harmless
    };
    for (const Case& c : cases) {
        int n = -7;
        EXPECT_EQ(ParseMargin(c.text, c.bInches, c.chSep, n), c.bOk) << c.text.substr(0, 20);
        EXPECT_EQ(n, c.bOk ? c.nValue : -7) << c.text.substr(0, 20);
    }
}

// Page Setup shows a stored margin with FormatMargin and reads it back with ParseMargin on OK:
// a field left alone must never be refused, whatever the settings file held.
TEST(MarginText, WhatIsShownIsAccepted) {
    struct Case {
        int nStored;
        int nCm; // what a field left alone keeps, in centimetres
    };
    const Case cases[] = {
        {0, 0},         {250, 250},       {MARGIN_MAX, MARGIN_MAX}, {MARGIN_MAX + 1, MARGIN_MAX},
        {99999, MARGIN_MAX}, {INT_MAX, MARGIN_MAX}, {-1, 0},     {INT_MIN, 0},
    };
    for (const Case& c : cases) {
        for (bool bInches : {false, true}) {
            for (char chSep : {'.', ','}) {
                std::string shown = FormatMargin(c.nStored, bInches, chSep);
                int n = -7;
                EXPECT_TRUE(ParseMargin(shown, bInches, chSep, n)) << c.nStored << " shown as " << shown;
                // Inches round to hundredths of an inch, so only centimetres come back exactly.
                if (!bInches) EXPECT_EQ(n, c.nCm) << c.nStored;
                else EXPECT_NEAR(n, c.nCm, 2) << c.nStored;
            }
        }
    }
}

TEST(FilterList, ParseCapAndJoin) {
    const char* builtin = "Text Files (*.txt,*.ini)|*.txt;*.ini|Source (*.c,*.cpp,*.h)|*.c;*.cpp;*.h|All Files (*.*)|*.*|";
    CFilterList list = CFilterList::Parse(builtin);
    ASSERT_EQ(list.m_filters.size(), 3u);
    EXPECT_EQ(list.m_filters[1], (CFileFilter{"Source (*.c,*.cpp,*.h)", "*.c;*.cpp;*.h"}));
    EXPECT_EQ(list.Join(), builtin);

    struct Case {
        std::string text;
        std::size_t nCount;
        const char* pszJoined;
    };
    std::string twelve;
    for (int i = 0; i < 12; ++i) twelve += "D" + std::to_string(i) + "|*." + std::to_string(i) + "|";
    const Case cases[] = {
        {"", 0, ""},
        {"A|*.a", 0, ""},              // the wild cards never ended
        {"A|*.a|B", 1, "A|*.a|"},      // a description without its pair
        {"A||", 1, "A||"},             // empty fields are kept as stored
        {twelve, 10, nullptr},
    };
    for (const Case& c : cases) {
        CFilterList l = CFilterList::Parse(c.text);
        EXPECT_EQ(l.m_filters.size(), c.nCount) << c.text;
        if (c.pszJoined) {
            EXPECT_EQ(l.Join(), c.pszJoined) << c.text;
        }
    }
    CFilterList capped = CFilterList::Parse(twelve);
    EXPECT_EQ(capped.m_filters.back().strDescription, "D9");
    EXPECT_TRUE(CFilterList::FieldAllowed("C files (*.c)"));
    EXPECT_FALSE(CFilterList::FieldAllowed("a|b"));
}

} // namespace
