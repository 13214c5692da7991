/*
 * Decodes each packed device event into one EventAction by checking the accepted range of its
 * class and shifting 1-based values to 0-based indexes; out-of-range values keep the default kind
 * None. It also packs media events back into values, and derives the CPI stage text and a
 * program's bare file name.
 */
#include "event_rules.h"

#include "common/text_field.h"

namespace tamber {

namespace {

bool Between(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Button events name buttons 1..15 in the low byte and nothing in the high byte.
std::optional<int> Button(DeviceEvent e) {
    // A nonzero high byte or a button outside 1..kSlotCount is no button; value 0x0003 gives index
    // 2.
    if (e.HighByte() != 0 || !Between(e.LowByte(), 1, kSlotCount)) return std::nullopt;
    return e.LowByte() - 1;
}

}  // namespace

EventAction Classify(DeviceEvent e) {
    EventAction a;
    const int v = e.value;
    switch (e.eventClass) {
        case event_class::kTilt:
            a.kind = EventKind::Tilt;
            a.value = v;
            break;
        case event_class::kProfile:
            if (Between(v, 1, kProfileCount)) a = {EventKind::ProfileChanged, v - 1};
            break;
        case event_class::kMacroStarted:
            if (const auto b = Button(e)) a = {EventKind::MacroStarted, *b};
            break;
        case event_class::kRunProgram:
            if (const auto b = Button(e)) a = {EventKind::RunProgram, *b};
            break;
        case event_class::kPresence:
            if (v == kMouseArrived) a.kind = EventKind::Arrived;
            if (v == kMouseRemoved) a.kind = EventKind::Removed;
            break;
        case event_class::kOpenConfiguration:
            if (v == 1) a.kind = EventKind::OpenConfiguration;
            break;
        case event_class::kCpiStage:
            if (Between(v, 1, kCpiStageCount)) a = {EventKind::CpiStageChanged, v - 1};
            break;
        case event_class::kSensitivity: {
            // The low byte is X and the high byte is Y, each kept only in 1..20: 0x0305 gives x 5
            // and y 3. No action is made unless at least one axis is valid.
            const int x = Between(e.LowByte(), 1, 20) ? e.LowByte() : 0;
            const int y = Between(e.HighByte(), 1, 20) ? e.HighByte() : 0;
            if (x || y) {
                a.kind = EventKind::SensitivityChanged;
                a.x = x;
                a.y = y;
            }
            break;
        }
        case event_class::kPollingRate:
            if (Between(v, 1, 4)) a = {EventKind::PollingChanged, v - 1};
            break;
        case event_class::kMedia:
            // Low bytes 32 to 32 + (kMediaStop - kMediaPlayer) map onto function codes counted
            // from kMediaPlayer: 34 gives kMediaPlayer + 2. A nonzero high byte is a release.
            if (Between(e.LowByte(), kMediaEventBase, kMediaEventBase + fn::kMediaStop - fn::kMediaPlayer)) {
                a.kind = EventKind::Media;
                a.index = fn::kMediaPlayer + (e.LowByte() - kMediaEventBase);
                a.pressed = e.HighByte() == 0;
            }
            break;
        default: break;
    }
    return a;
}

std::uint16_t MediaEventValue(std::uint8_t functionCode, bool pressed) {
    const int low = kMediaEventBase + (functionCode - fn::kMediaPlayer);
    // This is the inverse of the media case of Classify: releasing kMediaPlayer + 1 packs to (1 <<
    // 8) | 33 = 289.
    return static_cast<std::uint16_t>((pressed ? 0 : 1) << 8 | low);
}

std::u16string CpiStageText(const ProfileRecord& profile, int stage) {
    if (!Between(stage, 0, kCpiStageCount - 1)) return {};
    const std::int32_t level = profile.CpiLevel_X[stage];
    if (level <= 0) return {};
    // The level is widened to 64 bits before scaling, so level 16 gives 1600 and no large level
    // overflows.
    return u"CPI: " + DecimalText(std::int64_t{level} * kCpiPerLevel);
}

std::u16string_view ProgramFileName(std::u16string_view path) {
    auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (!path.empty() && blank(path.front())) path.remove_prefix(1);
    while (!path.empty() && blank(path.back())) path.remove_suffix(1);
    // Both separators count: " C:\Games\game.exe " gives game.exe, and a trailing separator gives
    // an empty name.
    const std::size_t slash = path.find_last_of(u"\\/");
    return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace tamber
