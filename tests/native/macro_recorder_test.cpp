/*
 * Checks CMacroRecorder, which turns key messages (virtual key, flags and tick time) into
 * MacroEvents through a KeyLayout. Each test loads a record, may set the insertion point and delay
 * recording, calls Start and feeds OnKey. It then reads Events, Count, FocusEvent or StoreTo. The
 * pause between two keys is stored on the earlier event, and the newest event's pause stays 0
 * until a later key arrives.
 */
#include "option/macros/macro_recorder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/text_field.h"

using namespace tamber;

namespace {

// The US keyboard: every key where the key table puts it.
class UsLayout : public catalogue::KeyLayout {
public:
    // Linear search of the catalogue key table; a virtual key missing from it gives scan code 0.
    std::uint32_t ScanCodeOf(std::uint32_t vk) const override {
        for (const catalogue::KeyEntry& key : catalogue::KeyTable())
            if (key.virtualKey == vk) return key.scanCode;
        return 0;
    }
    // A scan code of 0 never matches, so table entries without a scan code are never returned; an
    // unknown scan code gives 0.
    std::uint32_t VirtualKeyOf(std::uint32_t scan) const override {
        for (const catalogue::KeyEntry& key : catalogue::KeyTable())
            if (scan != 0 && key.scanCode == scan) return key.virtualKey;
        return 0;
    }
    // No key yields a character in this layout.
    char16_t CharacterOf(std::uint32_t) const override { return 0; }
};

constexpr std::uint32_t kDown = 0;
// A release is the released bit alone; a press carries no bits unless a case adds
// kKeyFlagExtended.
constexpr std::uint32_t kUp = kKeyFlagReleased;
constexpr std::uint32_t kA = 'A', kB = 'B';

// One simulated key message as OnKey receives it.
struct Key {
    std::uint32_t vk;
    std::uint32_t flags;
    std::uint32_t time;
};

using Events = std::vector<MacroEvent>;
using Result = CMacroRecorder::KeyResult;

// A nameless record with repeat 0 holding the given events, ready for Load.
MacroRecord RecordOf(const Events& events) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    record.EventCount = static_cast<std::int32_t>(events.size());
    std::copy(events.begin(), events.end(), record.Events);
    return record;
}

// Events as "usage/action/delay" words, so a failure shows the whole list.
std::string Show(std::span<const MacroEvent> events) {
    // Each event becomes "%02X/%d/%d", so key code 0x04, action 1 and delay 100 give "04/1/100".
    // Every word but the first has a space before it.
    std::string text;
    for (const MacroEvent& e : events) {
        char word[24];
        std::snprintf(word, sizeof word, "%s%02X/%d/%d", text.empty() ? "" : " ", e.KeyCode, e.KeyState, e.Delay);
        text += word;
    }
    return text;
}

// Five old events, the keys of usages 0x1E..0x22 ("1".."5"), each pressed with a pause of 7.
Events FiveOld() {
    Events events;
    for (std::uint8_t u = 0x1E; u <= 0x22; ++u) events.push_back({u, kKeyPress, 7});
    return events;
}

}  // namespace

// These cases trace times into pauses. For a held key, presses at 1000, 1030 and 1060 collapse
// into one press, and the release at 1100 puts 1100 - 1000 = 100 on it. Across the wrap,
// 0xFFFFFF00 to 0x10 is 0x100 + 0x10 = 272 ticks. 100005 - 5 = 100000 does not fit the 16-bit
// delay, so it is stored as 65535. When inserting at 2 of 5, A at 0 and B at 20 give A a pause of
// 20. B's release at 50 gives B's press 30, and the old events from index 2 follow unchanged.
TEST(MacroRecorder, KeyEventsBecomeMacroEvents) {
    const struct {
        const char* what;
        Events before;
        int insertion;
        bool delays;
        std::vector<Key> keys;
        std::string after;
    } cases[] = {
        {"a held key repeats its press: one press, one release",
         {}, kAppend, true, {{kA, kDown, 1000}, {kA, kDown, 1030}, {kA, kDown, 1060}, {kA, kUp, 1100}},
         "04/1/100 04/2/0"},
        {"the same key twice: the released bit tells the events apart",
         {}, kAppend, true, {{kA, kDown, 0}, {kA, kUp, 10}, {kA, kDown, 30}, {kA, kUp, 60}},
         "04/1/10 04/2/20 04/1/30 04/2/0"},
        {"delays off: every pause 0",
         {}, kAppend, false, {{kA, kDown, 0}, {kB, kDown, 500}, {kB, kUp, 900}}, "04/1/0 05/1/0 05/2/0"},
        {"a pause past 65535 ms is stored as 65535",
         {}, kAppend, true, {{kA, kDown, 5}, {kA, kUp, 100005}}, "04/1/65535 04/2/0"},
        {"across the wrap of the tick count",
         {}, kAppend, true, {{kA, kDown, 0xFFFFFF00u}, {kA, kUp, 0x10}}, "04/1/272 04/2/0"},
        {"an event stamped before the one before it gets no pause",
         {}, kAppend, true, {{kA, kDown, 500}, {kA, kUp, 400}}, "04/1/0 04/2/0"},
        {"keypad Enter and the main Enter",
         {}, kAppend, true, {{0x0D, kDown | kKeyFlagExtended, 0}, {0x0D, kDown, 0}}, "58/1/0 28/1/0"},
        {"generic modifiers as injected keys bring them: left Shift, right Ctrl",
         {}, kAppend, true, {{0x10, kDown, 0}, {0x11, kDown | kKeyFlagExtended, 0}}, "E1/1/0 E4/1/0"},
        {"a key the table lacks is not recorded, and the pause runs on from the last one recorded",
         {}, kAppend, true, {{kA, kDown, 0}, {0xAD, kDown, 40}, {0xAD, kUp, 50}, {kA, kUp, 90}},
         "04/1/90 04/2/0"},
        {"appending writes the pause into the last old event",
         {{0x2C, kKeyPress, 7}}, kAppend, true, {{kA, kDown, 10}, {kA, kUp, 25}}, "2C/1/7 04/1/15 04/2/0"},
        {"inserting at 2 of 5: new events in typed order, the old ones behind them",
         FiveOld(), 2, true, {{kA, kDown, 0}, {kB, kDown, 20}, {kB, kUp, 50}},
         "1E/1/7 1F/1/7 04/1/20 05/1/30 05/2/0 20/1/7 21/1/7 22/1/7"},
        {"inserting at the front",
         FiveOld(), 0, true, {{kA, kDown, 0}, {kA, kUp, 20}},
         "04/1/20 04/2/0 1E/1/7 1F/1/7 20/1/7 21/1/7 22/1/7"},
        {"an insertion position past the end appends",
         {{0x2C, kKeyPress, 7}}, 9, true, {{kA, kDown, 0}, {kA, kUp, 20}}, "2C/1/7 04/1/20 04/2/0"},
    };
    const UsLayout layout;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh recorder per case; Load supplies the starting events, and the settings are made
        // before Start.
        CMacroRecorder recorder(layout);
        recorder.Load(RecordOf(c.before));
        recorder.SetInsertionPosition(c.insertion);
        recorder.SetRecordDelays(c.delays);
        recorder.Start();
        for (const Key& key : c.keys) recorder.OnKey(key.vk, key.flags, key.time);
        EXPECT_EQ(Show(recorder.Events()), c.after);
        // No case reaches the event limit, so recording is still on.
        EXPECT_TRUE(recorder.Recording());
    }
}

// 38 loaded events leave room for two. The press becomes event 38, which FocusEvent reports. The
// release fills event 39, so OnKey returns Full and recording stops, and keys after that are
// Ignored.
TEST(MacroRecorder, StopsAtTheFortiethEvent) {
    const UsLayout layout;
    CMacroRecorder recorder(layout);
    recorder.Load(RecordOf(Events(38, MacroEvent{0x2C, kKeyPress, 0})));
    recorder.Start();
    EXPECT_EQ(recorder.OnKey(kA, kDown, 0), Result::Recorded);
    EXPECT_EQ(recorder.FocusEvent(), 38);
    EXPECT_EQ(recorder.OnKey(kA, kUp, 10), Result::Full);
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(recorder.OnKey(kB, kDown, 20), Result::Ignored);
    ASSERT_EQ(recorder.Count(), kMaxMacroEvents);
    EXPECT_EQ(Show(recorder.Events().subspan(37)), "2C/1/0 04/1/10 04/2/0");

    // A full macro takes nothing more: the first key ends the recording.
    recorder.Start();
    // Start on a full recorder records nothing: the first key returns Full and the events stay as
    // they were.
    EXPECT_EQ(recorder.OnKey(kB, kDown, 30), Result::Full);
    EXPECT_EQ(recorder.Count(), kMaxMacroEvents);
    EXPECT_EQ(Show(recorder.Events().subspan(38)), "04/1/10 04/2/0");

    MacroRecord stored = RecordOf({});
    SetFieldText(stored.Name, u"Kept");
    stored.RepeatCount = 3;
    // StoreTo writes the events and their count into the record but keeps its name and repeat
    // count.
    recorder.StoreTo(stored);
    EXPECT_EQ(stored.EventCount, kMaxMacroEvents);
    EXPECT_EQ(stored.Events[39].KeyState, kKeyRelease);
    EXPECT_EQ(FieldText(stored.Name), u"Kept");
    EXPECT_EQ(stored.RepeatCount, 3);
}

// Before Start and after Stop, OnKey ignores keys. A new Start keeps the events already recorded
// and appends to them.
TEST(MacroRecorder, EachRecordingStartsAfresh) {
    const UsLayout layout;
    CMacroRecorder recorder(layout);
    EXPECT_EQ(recorder.OnKey(kA, kDown, 0), Result::Ignored);  // not recording

    recorder.Start();
    recorder.OnKey(kA, kDown, 0);
    recorder.OnKey(kA, kUp, 100);
    recorder.Stop();
    EXPECT_EQ(recorder.OnKey(kB, kDown, 150), Result::Ignored);

    // The first key of the next recording repeats the last of this one: it
    // is still a key the user typed, and no pause is written before it.
    recorder.Start();
    // The release at 100 keeps its pause of 0 although 4900 ms passed, and the new release follows
    // it.
    EXPECT_EQ(recorder.OnKey(kA, kUp, 5000), Result::Recorded);
    EXPECT_EQ(Show(recorder.Events()), "04/1/100 04/2/0 04/2/0");
}
