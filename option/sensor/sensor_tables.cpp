/*
 * Maps the sensitivity page's controls to the ProfileRecord fields they edit: axis positions to a
 * 1..20 sensitivity, stage levels to CPI, polling buttons to PollingRate, and the OTG slider to
 * its speed. The page places each control through the position and thumb functions. It feeds each
 * slider move, box click and decoded stage notification to an Apply function, which writes the
 * profile and returns what the window must also move, highlight or restore. Stored values outside
 * a control's range are shown clamped or at the middle, but are kept as they are.
 */
#include "sensor_tables.h"

#include <algorithm>
#include <array>

#include "common/text_field.h"

namespace tamber::sensor {

namespace {

// Position p stores entry p - 1; positions 4 and 5 store 7 and 8, so the step narrows to one
// around the middle.
constexpr std::array<std::int32_t, kSensitivityPositions> kSensitivityValues = {1,  3,  5,  7,  8, 10,
                                                                                12, 14, 16, 18, 20};
// The first stored value each position shows: 1 alone shows as 1, then
// two values a position (2-3 as 2 ... 18-19 as 10), and 20 alone as 11.
constexpr std::array<std::int32_t, kSensitivityPositions> kSensitivityBands = {1,  2,  4,  6,  8, 10,
                                                                               12, 14, 16, 18, 20};
constexpr std::int32_t kMiddleSensitivity = 10;
constexpr std::int32_t kMiddlePosition = 6;

constexpr std::array<CpiStep, kCpiLevels> MakeCpiSteps() {
    std::array<CpiStep, kCpiLevels> steps{};
    // Entry 0 is level 4 at 400 CPI, and the last, entry 46, is level 50 at 5000.
    for (int i = 0; i < kCpiLevels; ++i) steps[i] = {kMinCpiLevel + i, (kMinCpiLevel + i) * kCpiPerLevel};
    return steps;
}
constexpr std::array<CpiStep, kCpiLevels> kCpiSteps = MakeCpiSteps();

// The rows' names are strings 1406..1409.
constexpr unsigned kFirstStageName = 1406;
constexpr std::u16string_view kStageSkinKeys[kStageRows] = {u"5", u"6", u"7", u"8"};

constexpr std::array<PollingButton, kPollingButtons> kPollingButtonTable = {{
    {0, u"10", 1411},
    {1, u"11", 1412},
    {2, u"12", 1413},
    {3, u"13", 1414},
}};

constexpr SliderRange kPageSliders[] = {
    {kSliderX, kFirstSensitivityPosition, kLastSensitivityPosition, true},
    {kSliderY, kFirstSensitivityPosition, kLastSensitivityPosition, true},
    {kSliderOtg, kMinOtgSpeed, kMaxOtgSpeed, false},
};

bool IsRow(int row) { return row >= 0 && row < kStageRows; }

}  // namespace

// --- Sensitivity ------------------------------------------------------------------

std::span<const std::int32_t, kSensitivityPositions> SensitivityValues() { return kSensitivityValues; }

std::int32_t SensitivityOfPosition(std::int32_t position) {
    if (position < kFirstSensitivityPosition || position > kLastSensitivityPosition) return kMiddleSensitivity;
    return kSensitivityValues[position - kFirstSensitivityPosition];
}

std::int32_t PositionOfSensitivity(std::int32_t value) {
    if (value < kMinSensitivity || value > kMaxSensitivity) return kMiddlePosition;
    const auto above = std::upper_bound(kSensitivityBands.begin(), kSensitivityBands.end(), value);
    // upper_bound picks the first band above the value, and the band before it shows the value.
    // For 9 the first band above is 10 at index 5, so it shows at position 5, which stores 8.
    return static_cast<std::int32_t>(above - kSensitivityBands.begin()) - 1 + kFirstSensitivityPosition;
}

bool AxesTied(const ProfileRecord& profile) { return profile.XYSynchronous != 0; }

AxisFollow ApplySliderChange(ProfileRecord& profile, int control, std::int32_t value) {
    if (control == kSliderOtg) {
        // The OTG speed is only clamped and moves no other slider.
        profile.OTGSpeed = std::clamp(value, kMinOtgSpeed, kMaxOtgSpeed);
        return {};
    }
    if (control != kSliderX && control != kSliderY) return {};
    // A stray position 12 stores 10; when the axes are tied, the other axis gets 10 as well and
    // its thumb goes to position 6.
    const std::int32_t stored = SensitivityOfPosition(value);
    const bool x = control == kSliderX;
    (x ? profile.Sensitivity_X : profile.Sensitivity_Y) = stored;
    if (!AxesTied(profile)) return {};
    (x ? profile.Sensitivity_Y : profile.Sensitivity_X) = stored;
    // The position of what was stored, so a stray position puts the other
    // thumb where the middle value shows rather than where the stray one was.
    return {x ? kSliderY : kSliderX, PositionOfSensitivity(stored)};
}

SyncOutcome ApplySyncBox(ProfileRecord& profile, bool checked) {
    profile.XYSynchronous = checked ? 1 : 0;
    // Unticking only clears the flag and leaves both values. Ticking with X 7 and Y 12 copies 7
    // into Y and places both thumbs at position 4.
    if (!checked || profile.Sensitivity_X == profile.Sensitivity_Y) return {};
    profile.Sensitivity_Y = profile.Sensitivity_X;
    return {true, PositionOfSensitivity(profile.Sensitivity_X)};
}

// --- OTG ---------------------------------------------------------------------------

std::int32_t OtgThumb(std::int32_t otgSpeed) {
    const auto value = static_cast<std::uint32_t>(otgSpeed);
    // Taken as unsigned, -1 becomes the largest value and stands at 255, while 0 and 1 stand at 2
    // and 300 stands at 255.
    return static_cast<std::int32_t>(std::clamp<std::uint32_t>(value, kMinOtgSpeed, kMaxOtgSpeed));
}

// --- CPI stages ----------------------------------------------------------------

std::span<const CpiStep, kCpiLevels> CpiSteps() { return kCpiSteps; }

// The widening to 64 bits happens before the multiplication, so even the largest 32-bit level
// times 100 fits.
std::int64_t CpiOfLevel(std::int32_t level) { return std::int64_t{level} * kCpiPerLevel; }

std::int32_t LevelOfCpi(std::int64_t cpi) {
    constexpr std::int64_t low = std::int64_t{kMinCpiLevel} * kCpiPerLevel;
    constexpr std::int64_t high = std::int64_t{kMaxCpiLevel} * kCpiPerLevel;
    // Clamped first, so the rounding below never meets a negative number.
    const std::int64_t within = std::clamp(cpi, low, high);
    // Adding half a step rounds to the nearest level: 1250 becomes 1300 / 100 = 13, and 1249
    // becomes 12. A cpi of 300 clamps to 400 and gives 4.
    return static_cast<std::int32_t>((within + kCpiPerLevel / 2) / kCpiPerLevel);
}

std::int32_t CpiThumb(std::int32_t level) { return std::clamp(level, kMinCpiLevel, kMaxCpiLevel); }

std::u16string CpiLabel(std::int32_t level) { return DecimalText(CpiOfLevel(level)); }

// Row 2 names string 1408; any other row gives 0.
unsigned StageNameString(int row) { return IsRow(row) ? kFirstStageName + static_cast<unsigned>(row) : 0; }

std::u16string_view StageSkinKey(int row) { return IsRow(row) ? kStageSkinKeys[row] : std::u16string_view{}; }

std::uintptr_t StageNoticeWParam(int kind, std::int32_t value) {
    // The kind fills bits 16 to 31 and the value's low 16 bits fill the rest. Kind 2 with value 16
    // gives 0x20010, and a value of -1 travels as 0xFFFF.
    return (static_cast<std::uintptr_t>(static_cast<std::uint16_t>(kind)) << 16) |
           static_cast<std::uint16_t>(value);
}

std::optional<StageNotice> DecodeStageNotice(std::uintptr_t wParam, std::intptr_t lParam) {
    // The fifth stage has no row: a notification naming it is not one of ours.
    if (lParam < kFirstStageControl || lParam >= kFirstStageControl + kStageRows) return std::nullopt;
    // The row is the sender's offset from control 500, so 0x20010 from control 502 decodes as row
    // 2, kind 2, value 16.
    return StageNotice{static_cast<int>(lParam - kFirstStageControl), static_cast<int>((wParam >> 16) & 0xFFFF),
                       static_cast<std::uint16_t>(wParam & 0xFFFF)};
}

bool StageUsable(const ProfileRecord& profile, int row) {
    return IsRow(row) && profile.dpiStepFlag[row] != 0;
}

bool StageSwitchUsable(const ProfileRecord& profile, int row) {
    return IsRow(row) && profile.CpiStep != row;
}

StageOutcome ApplyStageNotice(ProfileRecord& profile, const StageNotice& notice) {
    StageOutcome out;
    out.row = notice.row;
    if (!IsRow(notice.row)) return {};
    const int i = notice.row;
    switch (notice.kind) {
        case stage_kind::kEnabled: {
            // Only the low byte counts, so a value of 256 switches the stage off.
            const std::uint8_t on = (notice.value & 0xFF) != 0 ? 1 : 0;
            // Switching off the active stage is refused and the row is restored; switching any
            // stage on is not refused.
            if (!on && !StageSwitchUsable(profile, i)) {
                out.restoreRow = true;
                return out;
            }
            out.changed = profile.dpiStepFlag[i] != on;
            profile.dpiStepFlag[i] = on;
            return out;
        }
        case stage_kind::kLevel: {
            if (!StageUsable(profile, i)) {
                out.restoreRow = true;
                return out;
            }
            // The 16-bit value is clamped, so 65535 stores 50 and 2 stores 4.
            const std::int32_t level = CpiThumb(notice.value);
            out.changed = profile.CpiLevel_X[i] != level;
            profile.CpiLevel_X[i] = level;
            return out;
        }
        case stage_kind::kChosen:
            if (!StageUsable(profile, i)) {
                out.restoreRow = true;
                return out;
            }
            out.changed = profile.CpiStep != i;
            profile.CpiStep = i;
            // Set even when the row was already active, so the caller is asked to highlight it
            // while changed stays false.
            out.selectStage = true;
            return out;
        default:
            return {};
    }
}

// A CpiStep of 4, the fifth stage, has no row and gives kNoStage.
int ActiveStageRow(const ProfileRecord& profile) { return IsRow(profile.CpiStep) ? profile.CpiStep : kNoStage; }

// --- Polling rate ----------------------------------------------------------------

std::span<const PollingButton, kPollingButtons> PollingButtons() { return kPollingButtonTable; }

int CheckedPollingButton(const ProfileRecord& profile) {
    // A PollingRate of 4 or -1 gives no checked button.
    return profile.PollingRate >= 0 && profile.PollingRate < kPollingButtons ? profile.PollingRate
                                                                            : kNoPollingButton;
}

bool ChoosePollingButton(ProfileRecord& profile, int button) {
    if (button < 0 || button >= kPollingButtons) return false;
    profile.PollingRate = button;
    return true;
}

// --- Sliders ----------------------------------------------------------------------

std::span<const SliderRange> PageSliders() { return kPageSliders; }

// Every row's slider shares identifier 300 and the 4..50 range, rounding to the nearer level.
SliderRange StageSliderRange() { return {kStageSlider, kMinCpiLevel, kMaxCpiLevel, true}; }

}  // namespace tamber::sensor
