#include "macro_recorder.h"

#include <algorithm>
#include <cstring>

namespace tamber {

namespace {

// Generic modifier codes: Windows reports injected keystrokes and some
// keyboards with these instead of the left or right key. Right Ctrl and
// right Alt carry the extended flag; Shift cannot be told apart.
constexpr std::uint32_t kVirtualKeyShift = 0x10;
constexpr std::uint32_t kVirtualKeyControl = 0x11;
constexpr std::uint32_t kVirtualKeyAlt = 0x12;
constexpr std::uint32_t kVirtualKeyLeftShift = 0xA0;
constexpr std::uint32_t kVirtualKeyLeftControl = 0xA2;
constexpr std::uint32_t kVirtualKeyRightControl = 0xA3;
constexpr std::uint32_t kVirtualKeyLeftAlt = 0xA4;
constexpr std::uint32_t kVirtualKeyRightAlt = 0xA5;

constexpr std::uint32_t kMaxDelayMs = 65535;

}  // namespace

void CMacroRecorder::Load(const MacroRecord& macro) {
    recording_ = false;
    std::memcpy(events_.data(), macro.Events, sizeof macro.Events);
    count_ = std::clamp(macro.EventCount, 0, kMaxMacroEvents);
    insertion_ = kAppend;
    focus_ = -1;
}

void CMacroRecorder::StoreTo(MacroRecord& macro) const {
    std::memcpy(macro.Events, events_.data(), sizeof macro.Events);
    macro.EventCount = count_;
}

bool CMacroRecorder::SetDelay(int i, std::uint16_t ms) {
    if (i < 0 || i >= count_) return false;
    events_[static_cast<std::size_t>(i)].Delay = ms;
    return true;
}

void CMacroRecorder::SetInsertionPosition(int position) {
    insertion_ = position < 0 ? kAppend : std::min(position, count_);
}

void CMacroRecorder::Start() {
    recording_ = true;
    havePrevious_ = false;
    // A new recording starts from nothing: its first key is never taken
    // for the repeat of the last key of the previous one.
    haveLastKey_ = false;
    SetInsertionPosition(insertion_);
}

std::uint8_t CMacroRecorder::UsageOf(std::uint32_t virtualKey, std::uint32_t flags, bool& known) const {
    const bool extended = (flags & kKeyFlagExtended) != 0;
    // Keypad Enter is Enter with the extended flag; the table knows it by
    // the separator code.
    if (virtualKey == catalogue::kVirtualKeyEnter && extended) virtualKey = catalogue::kVirtualKeySeparator;
    else if (virtualKey == kVirtualKeyShift) virtualKey = kVirtualKeyLeftShift;
    else if (virtualKey == kVirtualKeyControl) virtualKey = extended ? kVirtualKeyRightControl : kVirtualKeyLeftControl;
    else if (virtualKey == kVirtualKeyAlt) virtualKey = extended ? kVirtualKeyRightAlt : kVirtualKeyLeftAlt;
    const auto usage = catalogue::UsageOfVirtualKey(virtualKey, layout_);
    known = usage.has_value();
    return usage.value_or(0);
}

// The pause after the previous event is the time from it to this one.
void CMacroRecorder::WriteDelayBeforeNext(std::uint32_t eventTime) {
    // Tick counts wrap after 49 days; the difference is right across the
    // wrap. An event stamped before its predecessor gets no pause.
    const auto elapsed = static_cast<std::int32_t>(eventTime - previousTime_);
    const auto delay = static_cast<std::uint16_t>(std::clamp<std::int64_t>(elapsed, 0, kMaxDelayMs));
    const int previous = insertion_ == kAppend ? count_ - 1 : insertion_ - 1;
    if (previous >= 0 && previous < count_) events_[static_cast<std::size_t>(previous)].Delay = delay;
}

void CMacroRecorder::Insert(const MacroEvent& event) {
    int at = count_;
    if (insertion_ != kAppend) {
        at = std::min(insertion_, count_);
        std::move_backward(events_.begin() + at, events_.begin() + count_, events_.begin() + count_ + 1);
        insertion_ = at + 1;
    }
    events_[static_cast<std::size_t>(at)] = event;
    ++count_;
    focus_ = at;
}

CMacroRecorder::KeyResult CMacroRecorder::OnKey(std::uint32_t virtualKey, std::uint32_t flags,
                                                std::uint32_t eventTime) {
    if (!recording_) return KeyResult::Ignored;  // left over from a recording that ended
    flags &= kKeyFlagExtended | kKeyFlagReleased;
    // A held key repeats its press; only the first one counts.
    if (haveLastKey_ && virtualKey == lastKey_ && flags == lastFlags_) return KeyResult::Ignored;
    haveLastKey_ = true;
    lastKey_ = virtualKey;
    lastFlags_ = flags;

    // A key without a usage (a media key, say) would play back as no key at all.
    bool known = false;
    const std::uint8_t usage = UsageOf(virtualKey, flags, known);
    if (!known) return KeyResult::Ignored;
    if (count_ >= kMaxMacroEvents) {
        recording_ = false;
        return KeyResult::Full;
    }

    if (havePrevious_ && recordDelays_) WriteDelayBeforeNext(eventTime);
    const std::uint8_t action = (flags & kKeyFlagReleased) ? kKeyRelease : kKeyPress;
    Insert(MacroEvent{usage, action, 0});
    previousTime_ = eventTime;
    havePrevious_ = true;

    if (count_ < kMaxMacroEvents) return KeyResult::Recorded;
    recording_ = false;
    return KeyResult::Full;
}

}  // namespace tamber
