// The macro recorder: turns the key events that the keystroke hook passes
// on into macro events, with the pauses between them. It holds the events
// of the macro being edited; the macro manager loads a macro into it,
// starts and stops it around the hook, and stores the result back.
//
// Pauses are measured between the times the system gave the key events,
// not between the moments their messages are handled: a busy window would
// otherwise stretch some pauses and squeeze others.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "macro_record.h"
#include "option/assign/button_catalogue.h"

namespace tamber {

// The hook's flags that matter here: bit 0 the extended-key flag, bit 7 set
// on release.
inline constexpr std::uint32_t kKeyFlagExtended = 0x01;
inline constexpr std::uint32_t kKeyFlagReleased = 0x80;

inline constexpr int kAppend = -1;  // insertion position: after the last event

class CMacroRecorder {
public:
    enum class KeyResult {
        Ignored,   // not recording, a repeat of a held key, or a key the table has no usage for
        Recorded,  // one more event
        Full,      // the buffer holds 40 events and recording has stopped
    };

    explicit CMacroRecorder(const catalogue::KeyLayout& layout) : layout_(layout) {}

    // The events of `macro` become the buffer; recording stops.
    void Load(const MacroRecord& macro);
    // The buffer's events and count into `macro`; its name and repeat count stay.
    void StoreTo(MacroRecord& macro) const;

    std::span<const MacroEvent> Events() const { return {events_.data(), static_cast<std::size_t>(count_)}; }
    int Count() const { return count_; }
    // The pause after event i, as the manager's delay editor sets it; false outside the events.
    bool SetDelay(int i, std::uint16_t ms);

    // kAppend, or the index at which the next event goes (kept within 0..Count()).
    void SetInsertionPosition(int position);
    int InsertionPosition() const { return insertion_; }
    // Off: every recorded pause stays 0.
    void SetRecordDelays(bool on) { recordDelays_ = on; }
    bool RecordDelays() const { return recordDelays_; }
    // The index where the last event went, for the event list to show; -1 before any.
    int FocusEvent() const { return focus_; }

    void Start();
    void Stop() { recording_ = false; }
    bool Recording() const { return recording_; }

    // One key event from the hook: its virtual-key code, its flags and the
    // system's tick count in milliseconds when it happened.
    KeyResult OnKey(std::uint32_t virtualKey, std::uint32_t flags, std::uint32_t eventTime);

private:
    std::uint8_t UsageOf(std::uint32_t virtualKey, std::uint32_t flags, bool& known) const;
    void WriteDelayBeforeNext(std::uint32_t eventTime);
    void Insert(const MacroEvent& event);

    const catalogue::KeyLayout& layout_;
    std::array<MacroEvent, kMaxMacroEvents> events_{};
    int count_ = 0;
    int insertion_ = kAppend;
    bool recordDelays_ = true;
    int focus_ = -1;

    bool recording_ = false;
    bool havePrevious_ = false;
    std::uint32_t previousTime_ = 0;
    // The last key event received, to drop the repeats of a held key.
    bool haveLastKey_ = false;
    std::uint32_t lastKey_ = 0;
    std::uint32_t lastFlags_ = 0;
};

}  // namespace tamber
