/*
 * Tests the translation between a profile record's pointer fields and the pointer values: the
 * fixed acceleration table, building values from a profile with PointerValuesOf, and writing
 * values back into a profile with ApplyPointerValues. The cases show that acceleration levels map
 * to table rows, and that a wheel flag of 1 stands for a page per notch, written as -1 lines.
 */
#include "common/pointer_settings.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace tamber;

TEST(PointerSettings, AccelerationTable) {
    // The 20 expected rows: row 0 is all zero, rows 1 to 10 lower threshold1 from 13 to 4 at speed
    // 1, and rows 11 to 19 keep threshold1 at 4 while lowering threshold2 from 13 to 5 at speed 2.
    const AccelRow table[kAccelRows] = {
        {0, 0, 0},  {1, 13, 0}, {1, 12, 0}, {1, 11, 0}, {1, 10, 0}, {1, 9, 0},  {1, 8, 0},
        {1, 7, 0},  {1, 6, 0},  {1, 5, 0},  {1, 4, 0},  {2, 4, 13}, {2, 4, 12}, {2, 4, 11},
        {2, 4, 10}, {2, 4, 9},  {2, 4, 8},  {2, 4, 7},  {2, 4, 6},  {2, 4, 5},
    };
    for (int r = 0; r < kAccelRows; ++r) EXPECT_EQ(AccelTableRow(r), table[r]) << "row " << r;
}

TEST(PointerSettings, ValuesWrittenForAProfile) {
    // Each case gives the profile's inputs, then the row and wheel lines it should produce.
    const struct {
        std::int32_t acceleration, accelerationFlag, wheelSpeed, wheelFlag;
        AccelRow row;
        std::int32_t wheelLines;
    } cases[] = {
        {25, 1, 3, 0, {2, 4, 5}, 3},   // beyond the table: its last row
        {7, 1, 3, 0, {1, 7, 0}, 3},
        {14, 0, 5, 0, {0, 0, 0}, 5},   // acceleration off: row 0 whatever the level
        {-2, 1, 5, 0, {0, 0, 0}, 5},
        {7, 1, 5, 1, {1, 7, 0}, -1},   // a page per notch
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        p.Acceleration = c.acceleration;
        p.AccelerationFlag = c.accelerationFlag;
        p.ScrollWheelSpeed = c.wheelSpeed;
        p.ScrollWheelFlag = c.wheelFlag;
        const PointerValues v = PointerValuesOf(p);
        EXPECT_EQ(*v.acceleration, c.row) << c.acceleration << "/" << c.accelerationFlag;
        EXPECT_EQ(*v.wheelScrollLines, c.wheelLines);
    }
}

TEST(PointerSettings, ProfileReadFromRegistryValues) {
    // Each case gives registry thresholds and the level and flag expected back.
    const struct {
        AccelRow registry;
        std::int32_t acceleration, accelerationFlag;
    } cases[] = {
        {{1, 6, 0}, 8, 1},
        {{2, 4, 10}, 14, 1},
        {{1, 6, 10}, 3, 0},  // no row matches: the level stays, the flag follows it
        {{0, 0, 0}, 0, 0},
        {{1, 13, 0}, 1, 0},
        {{1, 0, 0}, 10, 1},  // last matching row wins
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        // Level 3 is preset so that a case with no matching row shows the level being kept.
        p.Acceleration = 3;
        PointerValues v;
        v.acceleration = c.registry;
        ApplyPointerValues(v, p);
        EXPECT_EQ(p.Acceleration, c.acceleration) << c.registry.speed << "," << c.registry.threshold1 << ","
                                                  << c.registry.threshold2;
        EXPECT_EQ(p.AccelerationFlag, c.accelerationFlag);
    }
}

TEST(PointerSettings, WheelLinesAndMissingValues) {
    ProfileRecord p{};
    p.DbleClickSpeed = 432;
    p.MouseSpeed = 12;
    p.Acceleration = 9;
    p.AccelerationFlag = 1;
    p.ScrollWheelSpeed = 3;
    // The copy is compared byte for byte after applying empty values.
    const ProfileRecord before = p;

    ApplyPointerValues(PointerValues{}, p);  // nothing present: nothing changes
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);

    PointerValues page;
    page.wheelScrollLines = -1;
    ApplyPointerValues(page, p);
    EXPECT_EQ(p.ScrollWheelSpeed, 0);
    EXPECT_EQ(p.ScrollWheelFlag, 1);

    // Applied after the page case, so this also shows a line count clearing the flag again.
    PointerValues lines;
    lines.wheelScrollLines = 7;
    ApplyPointerValues(lines, p);
    EXPECT_EQ(p.ScrollWheelSpeed, 7);
    EXPECT_EQ(p.ScrollWheelFlag, 0);
}
