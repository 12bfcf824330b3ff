// Where a dialog goes over its parent.
#include "ui/center.h"

#include <gtest/gtest.h>

namespace {

TEST(Dialogs, CenterOffsets) {
    CDialogOffset o = CenterOffset(600, 400, 300, 100);
    EXPECT_EQ(o.x, 152); // (150 + 4) rounded down to a multiple of 8
    EXPECT_EQ(o.y, 150);
    o = CenterOffset(200, 100, 300, 150); // larger than the parent
    EXPECT_EQ(o.x, 6);
    EXPECT_EQ(o.y, 18);
}

} // namespace
