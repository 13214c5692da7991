// What the sensitivity page and its CPI stage rows mean by their controls,
// without the windows: the sensitivity scale behind the two axis sliders,
// the CPI a stage slider stands for, the polling buttons, the OTG slider,
// and what each slider move, box click and stage notification writes into
// the current profile of the working copy.
//
// The page keeps no state of its own: the profile is the state, the
// controls mirror it, and every rule here reads or writes a ProfileRecord.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/messages.h"
#include "common/settings_block.h"

namespace tamber::sensor {

// A slider's range and how a dropped thumb settles: to the nearer value,
// or truncated. The window gives the same to the slider and its thumb.
struct SliderRange {
    int control;
    std::int32_t minimum;
    std::int32_t maximum;
    bool rounding;
};

// --- Messages -------------------------------------------------------------------

// From a stage row to the page: wParam kind << 16 | value, lParam the
// row's control identifier.
inline constexpr unsigned kStageNotice = kWmUser + 104;  // 1128
// Treated as a slider change; nothing in the system sends it.
inline constexpr unsigned kSliderChangedToo = kWmUser + 80;  // 1104

// --- Sensitivity ------------------------------------------------------------------

inline constexpr int kSliderX = 201;
inline constexpr int kSliderY = 202;
inline constexpr int kSliderOtg = 301;

// The axis sliders show 11 positions; the profile keeps a value on the
// mouse's scale of 1 to 20, where 10 is the middle.
inline constexpr std::int32_t kFirstSensitivityPosition = 1;
inline constexpr std::int32_t kLastSensitivityPosition = 11;
inline constexpr std::int32_t kSensitivityPositions = 11;
inline constexpr std::int32_t kMinSensitivity = 1;
inline constexpr std::int32_t kMaxSensitivity = 20;

// The value a position stores, in position order: 1, 3, 5, 7, 8, 10 ... 20.
std::span<const std::int32_t, kSensitivityPositions> SensitivityValues();

// Position 1..11 → stored value; any other position stores the middle, 10.
std::int32_t SensitivityOfPosition(std::int32_t position);
// Stored value 1..20 → the position that shows it; values outside the
// scale show at position 6 and stay as they are until the slider moves.
std::int32_t PositionOfSensitivity(std::int32_t value);

// Whether the X and Y sliders move together. A profile file without the
// key reads as -1, which counts as tied, as any value but 0 does.
bool AxesTied(const ProfileRecord& profile);

// A slider move's consequence for the other axis slider: when the axes
// are tied its thumb goes to `position` and it is repainted.
struct AxisFollow {
    int slider = 0;  // 0: nothing follows
    std::int32_t position = 0;
};

// A slider change (1094 or 1104) of the X, Y or OTG slider; other
// identifiers change nothing.
AxisFollow ApplySliderChange(ProfileRecord& profile, int control, std::int32_t value);

// The synchronisation box after a click (its new checked state). Switching
// it on with unequal axes gives Y the X value; then both thumbs go to
// `position`.
struct SyncOutcome {
    bool placeBoth = false;
    std::int32_t position = 0;
};
SyncOutcome ApplySyncBox(ProfileRecord& profile, bool checked);

// --- OTG ---------------------------------------------------------------------------

inline constexpr std::int32_t kMinOtgSpeed = 2;
inline constexpr std::int32_t kMaxOtgSpeed = 255;

// Where the OTG thumb stands for a stored value: 2..255, the value taken
// as unsigned, so a negative one stands at 255 (the mouse gets its low
// byte, and -1 is 255 there too).
std::int32_t OtgThumb(std::int32_t otgSpeed);

// --- CPI stages ----------------------------------------------------------------

// The page shows four rows for the first four of the profile's five stages;
// the fifth is edited nowhere.
inline constexpr int kStageRows = 4;
inline constexpr int kFirstStageControl = 500;
inline constexpr int kStageSlider = 300;  // each row's own slider
inline constexpr int kNoStage = -1;

// A stage's CPI is kept in hundreds: level 4 is 400 CPI, 50 is 5000.
inline constexpr std::int32_t kMinCpiLevel = 4;
inline constexpr std::int32_t kMaxCpiLevel = 50;
inline constexpr std::int32_t kCpiPerLevel = 100;
inline constexpr int kCpiLevels = kMaxCpiLevel - kMinCpiLevel + 1;

struct CpiStep {
    std::int32_t level;
    std::int32_t cpi;
};

// Every slider step with its CPI, from 400 to 5000.
std::span<const CpiStep, kCpiLevels> CpiSteps();

// The CPI a level stands for. Not limited: a level from a file beyond the
// slider shows as what it is (60 as 6000), and no level overflows.
std::int64_t CpiOfLevel(std::int32_t level);
// The nearest slider step for a CPI (halves round up), kept within 400..5000.
std::int32_t LevelOfCpi(std::int64_t cpi);
// Where a stage slider's thumb stands for a stored level: within 4..50.
std::int32_t CpiThumb(std::int32_t level);
// The row's value label: the CPI in decimal.
std::u16string CpiLabel(std::int32_t level);

// The row's name button caption.
unsigned StageNameString(int row);
// The row's skin key in the page's description file ("5" .. "8").
std::u16string_view StageSkinKey(int row);

// Kinds of a stage notification.
namespace stage_kind {
inline constexpr int kEnabled = 1;  // the row was switched on or off
inline constexpr int kLevel = 2;    // the row's slider gave a new level
inline constexpr int kChosen = 3;   // the row's name was clicked
}  // namespace stage_kind

struct StageNotice {
    int row;
    int kind;
    std::uint16_t value;
};

// wParam of a stage notification; only the low 16 bits of `value` travel.
std::uintptr_t StageNoticeWParam(int kind, std::int32_t value);

// A notification of one of the four rows; nothing for any other sender.
std::optional<StageNotice> DecodeStageNotice(std::uintptr_t wParam, std::intptr_t lParam);

// Whether a row's name, slider and value can be used: only while the stage
// is switched on. A switched-off stage cannot be dragged or chosen.
bool StageUsable(const ProfileRecord& profile, int row);

// Whether the row's on/off switch can be used: not while the stage is the
// active one, which the mouse would otherwise be left on switched off.
bool StageSwitchUsable(const ProfileRecord& profile, int row);

// What the page does after a notification.
struct StageOutcome {
    bool changed = false;
    bool selectStage = false;  // make `row` the highlighted row
    // The row has already shown what it asked for: set its level and its
    // switch from the profile again.
    bool restoreRow = false;
    int row = kNoStage;
};

// Kind 1 switches the stage, kind 2 stores its level (kept within 4..50),
// kind 3 makes it active. What the rules above forbid is refused and the
// row restored; unknown kinds change nothing.
StageOutcome ApplyStageNotice(ProfileRecord& profile, const StageNotice& notice);

// The highlighted row: CpiStep when it names one of the four, else none.
int ActiveStageRow(const ProfileRecord& profile);

// --- Polling rate ----------------------------------------------------------------

inline constexpr int kPollingButtons = 4;
inline constexpr int kNoPollingButton = -1;

// Button i stores PollingRate i. Which rate an index stands for is the
// mouse's business; the caption the page draws over the button says it.
struct PollingButton {
    int index;
    std::u16string_view skinKey;  // in the page's description file
    unsigned caption;
};

std::span<const PollingButton, kPollingButtons> PollingButtons();

// The checked button: PollingRate when it names one, else none.
int CheckedPollingButton(const ProfileRecord& profile);
// A click on button i; false (nothing changes) outside 0..3.
bool ChoosePollingButton(ProfileRecord& profile, int button);

// --- Sliders ----------------------------------------------------------------------

// The page's three sliders and a stage row's slider.
std::span<const SliderRange> PageSliders();
SliderRange StageSliderRange();

}  // namespace tamber::sensor
