// What the status bar fields show: clock times in the international settings, positions,
// selection items and message timeouts.
#include "statusbar/fieldtext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ClockText, FollowsTheInternationalSettings) {
    struct Case {
        const char* sTime;
        int iTime;
        const char* s1159;
        const char* s2359;
        int nHour, nMinute;
        const char* expected;
    } cases[] = {
        {":", 0, "am", "pm", 0, 7, "12:07am"},
        {":", 0, "am", "pm", 12, 30, "12:30pm"},
        {":", 0, "am", "pm", 11, 59, "11:59am"},
        {":", 0, "am", "pm", 13, 5, "1:05pm"},
        {":", 1, "am", "pm", 9, 5, "9:05"},
        {":", 1, "am", "pm", 0, 7, "0:07"},
        {":", 2, "am", "pm", 23, 59, "23:59"}, // any value but 0 is the 24-hour clock
        {".:", 1, "am", "pm", 14, 5, "14.05"}, // only the first character separates
        {"", 1, "am", "pm", 14, 5, "1405"},
        {"%", 1, "am", "pm", 9, 5, "9%05"},
        {":", 0, "morning", "evening", 20, 40, "8:40even"}, // suffixes are cut to 4 characters
        {":", 0, "", "", 15, 0, "3:00"},
    };
    for (const Case& c : cases) {
        CClockFormat fmt = MakeClockFormat(c.sTime, c.iTime, c.s1159, c.s2359);
        EXPECT_EQ(FormatClockTime(c.nHour, c.nMinute, fmt), c.expected)
            << "sTime=" << c.sTime << " iTime=" << c.iTime << " at " << c.nHour << ":" << c.nMinute;
    }
}

TEST(FieldText, PositionsSelectionItemsAndTimeouts) {
    EXPECT_EQ(FormatCurPos(-1, 0), "-1 : 0");
    EXPECT_EQ(FormatCurPos(1234567, 1234), "1234567 : 1234");
    EXPECT_EQ(FormatCurPos(0x140000010LL, 4), "5368709136 : 4"); // a hex view's offset past 4 GiB

    using Items = std::vector<std::string>;
    EXPECT_EQ(SplitSelectionItems(" ,Align,Indent"), (Items{" ", "Align", "Indent"}));
    EXPECT_EQ(SplitSelectionItems(""), Items{});
    EXPECT_EQ(SplitSelectionItems("a,,b,"), (Items{"a", "", "b", ""}));

    EXPECT_EQ(MessageTimeoutMillis(5), 5000u);
    EXPECT_EQ(MessageTimeoutMillis(66), 66000u);
    EXPECT_EQ(MessageTimeoutMillis(0xFFFFFFFFu), 0x7FFFFFFFu); // the longest the system takes
}

} // namespace
