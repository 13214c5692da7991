/*
 * Checks how a profile's pointer fields map to the text values under the mouse and desktop keys of
 * a scratch registry, in three directions. WritePointerRegistry stores a profile,
 * ReadPointerRegistry fills one back, and ApplyPointerSettings rewrites the registry row and also
 * hands the values to the live system through SystemParametersInfoW. Every test starts from the
 * same default profile and sets only the fields it checks. The registry value named MouseSpeed
 * carries the first value of the acceleration row, while the profile's MouseSpeed travels as
 * MouseSensitivity. The apply tests change the settings of the machine that runs them, and the
 * last one restores the double-click time and the button swap.
 */
#include "common/pointer_registry_win.h"

#include <gtest/gtest.h>

#include <cstring>

#include "temp_folder.h"

using namespace tamber;

namespace {

// The baseline for every test: zeroed by the braces, then given DefaultFillProfile's values, so
// fields a case leaves alone hold known values for the memcmp in MissingKeysAndValues.
ProfileRecord PointerProfile() {
    ProfileRecord p{};
    DefaultFillProfile(p, 0);
    return p;
}

class PointerRegistryTest : public ::testing::Test {
protected:
    test::ScratchRegistry registry;

    std::wstring Mouse(const wchar_t* name) const { return registry.GetString(kMouseKeyPath, name); }
    std::wstring Desktop(const wchar_t* name) const { return registry.GetString(kDesktopKeyPath, name); }
    // The three values are read together as one acceleration row. In the case "1","6","10", the
    // first two values alone begin the row of level 8, yet the triple matches no row.
    void SetAccel(const wchar_t* speed, const wchar_t* t1, const wchar_t* t2) const {
        registry.SetString(kMouseKeyPath, L"MouseSpeed", speed);
        registry.SetString(kMouseKeyPath, L"MouseThreshold1", t1);
        registry.SetString(kMouseKeyPath, L"MouseThreshold2", t2);
    }
    // The mouse key of the scratch registry, for the caller to close.
    HKEY MouseKey() const {
        // Starts null so the callers' ASSERT_TRUE catches a failed create; the call opens the key
        // instead when it already exists.
        HKEY key = nullptr;
        ::RegCreateKeyExW(registry.Root(), kMouseKeyPath, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        return key;
    }
};

}  // namespace

TEST_F(PointerRegistryTest, WritesTextValuesCreatingTheKeys) {
    const struct {
        std::int32_t acceleration, flag, wheelSpeed, wheelFlag;
        const wchar_t *speed, *t1, *t2, *wheel;
    } cases[] = {
        {25, 1, 3, 0, L"2", L"4", L"5", L"3"},
        {14, 0, 7, 0, L"0", L"0", L"0", L"7"},
        {8, 1, 7, 1, L"1", L"6", L"0", L"-1"},
    };
    // Every case writes over the same keys, so each expected value must come from this round's
    // write. With flag 0 the row is all "0" whatever the level, as the level-14 case shows, and a
    // wheel flag of 1 is written as "-1" in place of the speed.
    for (const auto& c : cases) {
        ProfileRecord p = PointerProfile();
        p.DbleClickSpeed = 432;
        p.MouseSpeed = 13;
        p.Acceleration = c.acceleration;
        p.AccelerationFlag = c.flag;
        p.ScrollWheelSpeed = c.wheelSpeed;
        p.ScrollWheelFlag = c.wheelFlag;
        // 1 is the success result; MissingKeysAndValues shows 0 for a missing mouse key and -1 for
        // a missing desktop key.
        ASSERT_EQ(WritePointerRegistry(p, registry.Root()), 1);
        EXPECT_EQ(Mouse(L"DoubleClickSpeed"), L"432");
        // The profile's MouseSpeed lands under MouseSensitivity, not under the registry's
        // MouseSpeed, which belongs to the acceleration row.
        EXPECT_EQ(Mouse(L"MouseSensitivity"), L"13");
        EXPECT_EQ(Mouse(L"MouseSpeed"), c.speed);
        EXPECT_EQ(Mouse(L"MouseThreshold1"), c.t1);
        EXPECT_EQ(Mouse(L"MouseThreshold2"), c.t2);
        EXPECT_EQ(Desktop(L"WheelScrollLines"), c.wheel);
    }
}

TEST_F(PointerRegistryTest, ReadsTheProfileBack) {
    const struct {
        const wchar_t *speed, *t1, *t2, *wheel;
        std::int32_t acceleration, flag, wheelSpeed, wheelFlag;
    } cases[] = {
        {L"1", L"6", L"0", L"3", 8, 1, 3, 0},
        {L"2", L"4", L"10", L"-1", 14, 1, 0, 1},
        {L"1", L"6", L"10", L"12", 2, 0, 12, 0},  // no row matches: the level is kept
    };
    // A wheel value of "-1" reads back as speed 0 with flag 1, and a matched row sets the
    // acceleration flag to 1. The third case shows the fall-back: the level stays at the 2 set
    // below, and the flag becomes 0.
    for (const auto& c : cases) {
        SetAccel(c.speed, c.t1, c.t2);
        registry.SetString(kMouseKeyPath, L"DoubleClickSpeed", L"610");
        registry.SetString(kMouseKeyPath, L"MouseSensitivity", L"17");
        registry.SetString(kDesktopKeyPath, L"WheelScrollLines", c.wheel);
        ProfileRecord p = PointerProfile();
        // A level that no matching case produces, so the third case proves the level is kept
        // rather than reset.
        p.Acceleration = 2;
        ASSERT_EQ(ReadPointerRegistry(p, registry.Root()), 1);
        EXPECT_EQ(p.DbleClickSpeed, 610);
        EXPECT_EQ(p.MouseSpeed, 17);
        EXPECT_EQ(p.Acceleration, c.acceleration);
        EXPECT_EQ(p.AccelerationFlag, c.flag);
        EXPECT_EQ(p.ScrollWheelSpeed, c.wheelSpeed);
        EXPECT_EQ(p.ScrollWheelFlag, c.wheelFlag);
    }
}

TEST_F(PointerRegistryTest, MissingKeysAndValues) {
    ProfileRecord p = PointerProfile();
    const ProfileRecord factory = p;
    // With no mouse key the call returns 0 and leaves the profile unchanged, hence the
    // byte-for-byte compare against the copy.
    EXPECT_EQ(ReadPointerRegistry(p, registry.Root()), 0);  // no mouse key
    EXPECT_EQ(std::memcmp(&p, &factory, sizeof p), 0);

    registry.SetString(kMouseKeyPath, L"DoubleClickSpeed", L"700");
    registry.SetString(kMouseKeyPath, L"MouseSpeed", L"1");  // thresholds missing: level kept
    // The mouse values are still taken when the desktop key is absent: the double-click speed
    // arrives even though the call reports -1.
    EXPECT_EQ(ReadPointerRegistry(p, registry.Root()), -1);  // no desktop key
    EXPECT_EQ(p.DbleClickSpeed, 700);
    // MouseSensitivity is not set yet, so the profile's MouseSpeed stays at the default.
    EXPECT_EQ(p.MouseSpeed, factory.MouseSpeed);
    EXPECT_EQ(p.Acceleration, factory.Acceleration);
    EXPECT_EQ(p.ScrollWheelSpeed, factory.ScrollWheelSpeed);

    registry.SetString(kMouseKeyPath, L"MouseSensitivity", std::wstring(100, L'9'));  // too long to be ours
    EXPECT_EQ(ReadPointerRegistry(p, registry.Root()), -1);
    // A 100-digit value is refused instead of parsed, so the field keeps its old value.
    EXPECT_EQ(p.MouseSpeed, factory.MouseSpeed);
}

TEST_F(PointerRegistryTest, ApplyPutsTheProfileIntoForce) {
    // ApplyPointerSettings writes the row through this handle; Mouse() reads it back through the
    // scratch root.
    const HKEY mouseKey = MouseKey();
    ASSERT_TRUE(mouseKey);

    // Acceleration off in the profile but on in the registry: both end off.
    SetAccel(L"2", L"4", L"10");
    ProfileRecord p = PointerProfile();
    p.Acceleration = 14;
    p.AccelerationFlag = 0;
    p.MouseSpeed = 7;
    p.ScrollWheelFlag = 1;
    // With AccelerationFlag 0, the call zeroes the profile's level and the registry row,
    // overriding the "2","4","10" stored just before, and the system gets three zeros.
    ApplyPointerSettings(p, mouseKey, nullptr);
    EXPECT_EQ(p.Acceleration, 0);
    EXPECT_EQ(Mouse(L"MouseSpeed"), L"0");
    EXPECT_EQ(Mouse(L"MouseThreshold1"), L"0");
    int mouse[3] = {-1, -1, -1};
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0));
    EXPECT_EQ(mouse[0] | mouse[1] | mouse[2], 0);
    // The pointer speed is not checked: Wine accepts it but always reports 0.
    UINT lines = 0;
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    // ScrollWheelFlag 1 turns into page scrolling rather than a line count.
    EXPECT_EQ(lines, WHEEL_PAGESCROLL);

    // Acceleration on: the registry's row is what the system gets.
    SetAccel(L"1", L"6", L"0");
    p.AccelerationFlag = 1;
    p.Acceleration = 8;
    p.MouseSpeed = 12;
    p.ScrollWheelFlag = 0;
    p.ScrollWheelSpeed = 5;
    // With the flag on, the level is kept and the system takes the registry's row. "1","6","0"
    // reaches SPI_GETMOUSE as {6, 0, 1}: the two thresholds first, the speed last.
    ApplyPointerSettings(p, mouseKey, nullptr);
    EXPECT_EQ(p.Acceleration, 8);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0));
    EXPECT_EQ(mouse[0], 6);
    EXPECT_EQ(mouse[1], 0);
    EXPECT_EQ(mouse[2], 1);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
    // With the wheel flag 0, the speed passes through as the line count.
    EXPECT_EQ(lines, 5u);
    ::RegCloseKey(mouseKey);
}

// The double-click time and the swapped buttons go into force with the rest,
// and a profile without them puts them back. An acceleration row with both
// thresholds set shows that the three system values go in their order.
TEST_F(PointerRegistryTest, ApplySetsTheDoubleClickTimeTheButtonSwapAndAllThreeMouseValues) {
    const HKEY mouseKey = MouseKey();
    ASSERT_TRUE(mouseKey);
    // Read before the apply so the machine's own double-click time can be restored afterwards.
    const UINT before = ::GetDoubleClickTime();
    SetAccel(L"2", L"4", L"10");
    ProfileRecord p = PointerProfile();
    p.DbleClickSpeed = 432;
    p.Orientation = 1;
    p.AccelerationFlag = 1;
    p.Acceleration = 14;
    // Orientation 1 asks for swapped buttons, which SM_SWAPBUTTON then reports.
    ApplyPointerSettings(p, mouseKey, nullptr);
    const bool swapped = ::GetSystemMetrics(SM_SWAPBUTTON) != 0;
    const UINT time = ::GetDoubleClickTime();
    int mouse[3] = {-1, -1, -1};
    ::SystemParametersInfoW(SPI_GETMOUSE, 0, mouse, 0);

    // Put the test machine back before anything is checked.
    p.DbleClickSpeed = static_cast<int>(before);
    // The results already sit in locals, so the restore runs before any expectation and the
    // machine is left as found even when the checks fail.
    p.Orientation = 0;
    ApplyPointerSettings(p, mouseKey, nullptr);
    ::RegCloseKey(mouseKey);

    EXPECT_TRUE(swapped);
    EXPECT_EQ(time, 432u);
    // The row "2","4","10" arrives as {4, 10, 2}: threshold one, threshold two, then speed, the
    // order SPI_GETMOUSE uses.
    EXPECT_EQ(mouse[0], 4);
    EXPECT_EQ(mouse[1], 10);
    EXPECT_EQ(mouse[2], 2);
    EXPECT_FALSE(::GetSystemMetrics(SM_SWAPBUTTON));
    EXPECT_EQ(::GetDoubleClickTime(), before);
}
