// The skin at display scales: which picture set a DPI takes, and how
// coordinates at 100 % become pixels of that set.
#include <gtest/gtest.h>

#include "option/skin/skin_scale.h"

using namespace tamber::skin;

namespace {

TEST(SkinScale, EachDpiTakesTheSetAtOrAboveItElseTheLargest) {
    const struct {
        int dpi, scale;
    } cases[] = {
        {96, 100}, {120, 125}, {144, 150}, {168, 200}, {192, 200}, {288, 200},
        {97, 125}, {72, 100}, {0, 100}, {-5, 100}, {1 << 30, 200},
    };
    for (const auto& c : cases) EXPECT_EQ(SkinScaleForDpi(c.dpi), c.scale) << "dpi " << c.dpi;
}

TEST(SkinScale, RectanglesThatTouchAt100StillTouchAndNoPixelIsLost) {
    // Every split of a strip into two rectangles, at every scale: the
    // right edge of one is the left edge of the other, and the two widths
    // add up to the strip's.
    for (const int percent : kSkinScales) {
        for (int left = -40; left < 60; ++left) {
            for (int split = left; split < left + 40; ++split) {
                const int right = split + 13;
                const SkinRect a = ScaleRect({left, 0, split, 10}, percent);
                const SkinRect b = ScaleRect({split, 0, right, 10}, percent);
                ASSERT_EQ(a.right, b.left) << percent << "% " << left << ".." << split;
                ASSERT_EQ(a.Width() + b.Width(), ScaleCoordinate(right, percent) - ScaleCoordinate(left, percent));
                ASSERT_GE(a.Width(), 0);
            }
        }
    }
}

TEST(SkinScale, CoordinatesRoundToTheNearestPixel) {
    const struct {
        int value, percent, scaled;
    } cases[] = {
        {0, 125, 0},     {1, 125, 1},     {2, 125, 3},      {3, 125, 4},   {13, 125, 16}, {760, 125, 950},
        {1, 150, 2},     {3, 150, 5},     {760, 150, 1140}, {7, 200, 14},  {-7, 200, -14}, {-1, 125, -1},
        {-2, 125, -2},   {-3, 150, -4},   {5, 100, 5},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScaleCoordinate(c.value, c.percent), c.scaled) << c.value << " at " << c.percent << "%";
    // Lengths that exist keep at least a pixel; nothing overflows.
    EXPECT_EQ(ScaleLength(0, 125), 0);
    EXPECT_EQ(ScaleLength(1, 100), 1);
    EXPECT_EQ(ScaleCoordinate(INT32_MAX, 200), INT32_MAX);
    EXPECT_EQ(ScaleCoordinate(INT32_MIN, 200), INT32_MIN);
}

TEST(SkinScale, PositionsComeBackFromEverySet) {
    for (const int percent : kSkinScales)
        for (int v = -300; v <= 300; ++v)
            ASSERT_EQ(UnscaleCoordinate(ScaleCoordinate(v, percent), percent), v) << v << " at " << percent << "%";
}

TEST(SkinScale, EachSetHasItsFolder) {
    EXPECT_EQ(SkinScaleFolder(100), u"");
    EXPECT_EQ(SkinScaleFolder(125), u"125\\");
    EXPECT_EQ(SkinScaleFolder(200), u"200\\");
}

}  // namespace
