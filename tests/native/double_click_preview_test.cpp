#include "option/pages/double_click_preview.h"

#include <gtest/gtest.h>

using tamber::system_page::DoubleClickPreview;

// The time the desktop had before the first move of a drag comes back when
// the edit is dropped, however many moves there were; after Apply nothing
// comes back, and the next drag starts from the time then in effect.
TEST(DoubleClickPreview, ADroppedDragGivesBackTheTimeBeforeItsFirstMove) {
    DoubleClickPreview preview;
    EXPECT_FALSE(preview.Drop()) << "nothing tried, nothing to put back";

    ASSERT_TRUE(preview.NeedsTimeBefore());
    preview.Preview(432, 600);
    EXPECT_FALSE(preview.NeedsTimeBefore());
    preview.Preview(600, 250);  // later moves do not replace the time before
    preview.Preview(250, 300);
    EXPECT_EQ(preview.Drop(), 432);
    EXPECT_FALSE(preview.Drop()) << "put back once";

    preview.Preview(432, 700);
    preview.TakenOver();  // applied: Monitor keeps 700 in effect
    EXPECT_FALSE(preview.Drop());
    EXPECT_TRUE(preview.NeedsTimeBefore());
    preview.Preview(700, 350);
    EXPECT_EQ(preview.Drop(), 700);
}

TEST(DoubleClickPreview, ADragBackToWhereItBeganHasNothingToPutBack) {
    DoubleClickPreview preview;
    preview.Preview(500, 320);
    preview.Preview(320, 500);
    EXPECT_FALSE(preview.Drop());
    EXPECT_TRUE(preview.NeedsTimeBefore());
}
