/*
 * Drives WorkerSequences against a FirmwareModel mouse through a Transcript that records each
 * report sent or asked for, each pause, display, save and publish as a text line, and compares
 * those lines with exact expected sequences. ApplyChanged must write only what flags equal to 1
 * request, with fixed pauses, and still end with the display and apply-done lines when aborted.
 * SelectCurrent selects and then displays. ReadAll reads every profile, then saves and publishes.
 * The Transcript's abortAfterMs, onGet, onWait and onSave hooks inject aborts, odd answers and
 * concurrent applies at points measured in summed pause milliseconds.
 */
#include "monitor/worker/worker_sequences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/text_field.h"
#include "devices/firmware/firmware_model.h"
#include "worker_transcript.h"

using namespace tamber;
using tamber::test::Transcript;
using Lines = std::vector<std::string>;

namespace {

// Makes the slot a macro played once. The events are copied byte for byte into slot.Data, so the
// list must fit in Data; DataCount records how many were copied.
void PutMacro(ButtonSlot& slot, std::u16string_view name, std::initializer_list<MacroEvent> events) {
    slot.FunctionCode = fn::kMacro;
    SetFieldText(slot.SlotName, name);
    slot.MacroRepeat = 1;
    slot.DataCount = static_cast<std::uint16_t>(events.size());
    std::memcpy(slot.Data, events.begin(), events.size() * sizeof(MacroEvent));
}

// Members are built in declaration order, so mouse, t, copy, ansi and encodedCpi all exist before
// sequences takes references to them. Moving sequences above any of them would hand it unbuilt
// objects.
struct Worker {
    FirmwareModel mouse;
    Transcript t{mouse};
    CMonitorCopy copy;
    Cp1252Codec ansi;
    std::atomic<bool> encodedCpi{true};
    WorkerSequences sequences{t, copy, t, t, ansi, t.abort, encodedCpi};

    // Every test starts from default-filled settings with profile 1 current, which is why the
    // expected lines show "display 1".
    Worker() {
        copy.With([](SettingsBlock& b) {
            DefaultFillAll(b);
            b.CurrentProfile = 1;
        });
    }
    template <typename F>
    void Edit(F&& f) {
        copy.With(f);
    }
    // The mouse holds what an apply of this block writes; the transcript starts afresh.
    template <typename F>
    void Prepare(F&& f) {
        Edit(f);
        sequences.ApplyChanged();
        // The Restart must follow ApplyChanged so the preparing apply's lines stay out of what the
        // test compares.
        t.Restart();
    }
};

// The two lines that close every apply while profile 1 is current, including an aborted one.
const Lines kApplyEnd = {"display 1", "apply done"};

Lines Join(Lines a, const Lines& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST(WorkerApply, WritesWhatTheFlagsAskForWithItsPauses) {
    const struct {
        const char* what;
        std::function<void(SettingsBlock&)> edit;
        Lines expected;
    } cases[] = {
        {"no flag: no report, still answered", [](SettingsBlock&) {}, {"wait 1000", "display 1", "apply done"}},
        {"button [2][4] holding a macro: its buttons, then its macro",
         [](SettingsBlock& b) {
             // With a macro, the 1500 ms pause after the buttons is split into 900 ms before the
             // macro report and 600 ms after it. That is the same 1500 ms in total as the case
             // without a macro.
             PutMacro(b.Profiles[2].MacroKeyInfo[4], u"Reload", {{0x15, kKeyPress, 30}, {0x15, kKeyRelease, 40}});
             b.ButtonChanged[2][4] = 1;
         },
         {"set 07 32 02 01 ...", "wait 900", "set 09 82 02 04 ...", "wait 600", "display 1", "apply done"}},
        {"button [2][4] without a macro: no macro report",
         [](SettingsBlock& b) { b.ButtonChanged[2][4] = 1; },
         {"set 07 32 02 01 ...", "wait 1500", "display 1", "apply done"}},
        {"OTG of the current profile only",
         [](SettingsBlock& b) {
             // Profile 3's flag is ignored because profile 1 is current: one OTG report follows,
             // after the 1000 ms pause.
             b.OtgSpeedChanged[3] = 1;
             b.OtgSpeedChanged[1] = 1;
         },
         {"wait 1000", "set 08 06 0a e0 00 00", "wait 100", "display 1", "apply done"}},
        {"profile select and settings",
         [](SettingsBlock& b) {
             b.CurrentProfileChanged = 1;
             b.SettingsChanged[4] = 1;
         },
         {"set 05 03 01", "wait 500", "set 06 25 04 0a ...", "wait 1500", "display 1", "apply done"}},
        {"a flag of 2 is not a request",
         [](SettingsBlock& b) {
             // Only a flag equal to 1 requests a write, so 2 leaves the apply as if nothing were
             // flagged.
             b.SettingsChanged[0] = 2;
             b.CurrentProfileChanged = 2;
         },
         {"wait 1000", "display 1", "apply done"}},
    };
    // A fresh Worker per case keeps one case's mouse state and transcript out of the next.
    for (const auto& c : cases) {
        Worker w;
        w.Edit(c.edit);
        w.sequences.ApplyChanged();
        EXPECT_EQ(w.t.lines, c.expected) << c.what;
    }
}

TEST(WorkerApply, AnAbortEndsTheStepsButOptionIsStillAnswered) {
    auto everything = [](SettingsBlock& b) {
        b.CurrentProfileChanged = 1;
        for (int p = 0; p < kProfileCount; ++p) b.SettingsChanged[p] = 1;
        b.ButtonChanged[0][0] = 1;
        b.OtgSpeedChanged[1] = 1;
    };
    // Each profile's settings, profiles 0 to 4 in turn, each followed by 500 ms here because more
    // steps follow.
    const Lines settings = {"set 06 25 00 0a ...", "wait 500", "set 06 25 01 0a ...", "wait 500",
                            "set 06 25 02 0a ...", "wait 500", "set 06 25 03 0a ...", "wait 500",
                            "set 06 25 04 0a ...", "wait 500"};
    // Abort times count summed pauses. 100 cuts the 500 ms pause after the select to 100. 600 lets
    // that pause finish and cuts the next one at 100. 3600 is 500 plus five settings pauses of 500
    // (3000), leaving 600 of the pause after the buttons, so the OTG report never goes out. -1
    // means no abort.
    const struct {
        int abortAfterMs;
        Lines expected;
    } cases[] = {
        {100, Join({"set 05 03 01", "wait 100"}, kApplyEnd)},  // in the pause after the select
        {600, Join({"set 05 03 01", "wait 500", "set 06 25 00 0a ...", "wait 100"}, kApplyEnd)},
        {3600, Join(Join({"set 05 03 01", "wait 500"}, settings), Join({"set 07 32 00 01 ...", "wait 600"}, kApplyEnd))},
        {-1, Join(Join({"set 05 03 01", "wait 500"}, settings),
                  Join({"set 07 32 00 01 ...", "wait 1500", "set 08 06 0a e0 00 00", "wait 100"}, kApplyEnd))},
    };
    for (const auto& c : cases) {
        Worker w;
        w.Edit(everything);
        w.t.abortAfterMs = c.abortAfterMs;
        w.sequences.ApplyChanged();
        EXPECT_EQ(w.t.lines, c.expected) << "abort after " << c.abortAfterMs << " ms";
    }
}

TEST(WorkerSelect, SelectsThenShowsTheProfile) {
    Worker w;
    w.sequences.SelectCurrent();
    EXPECT_EQ(w.t.lines, (Lines{"set 05 03 01", "wait 500", "display 1"}));
}

// Before the mouse has named a profile, the display shows the one the
// reports went to, never -1.
TEST(WorkerDisplay, ShowsTheEffectiveProfileBeforeTheMouseNamedOne) {
    // CurrentProfile -1 stands for a mouse that has not yet named a profile.
    Worker w;
    w.Edit([](SettingsBlock& b) { b.CurrentProfile = -1; });
    w.sequences.SelectCurrent();
    w.sequences.ApplyChanged();
    // The select goes to profile 0 and both displays show 0. The apply has no flags, so only its
    // 1000 ms pause appears between them.
    EXPECT_EQ(w.t.lines, (Lines{"set 05 03 00", "wait 500", "display 0", "wait 1000", "display 0", "apply done"}));
}

namespace {

// What a read-all of a mouse without macros exchanges.
Lines ReadAllWithoutMacros() {
    // Without macros the pauses add up to 500 + 5 × 700 + 5 × 700 + 1500 = 9000 ms, the scale on
    // which the abort and apply times below are placed.
    Lines lines = {"get 05", "wait 500"};
    for (const char* p : {"00", "01", "02", "03", "04"})
        lines.insert(lines.end(), {std::string("set 04 ") + p + " 10", "wait 200", "get 06", "wait 500"});
    for (const char* p : {"00", "01", "02", "03", "04"})
        lines.insert(lines.end(), {std::string("set 04 ") + p + " 20", "wait 200", "get 07", "wait 500"});
    lines.insert(lines.end(), {"get 08", "wait 1500", "save", "publish", "read-back done", "set 0e 03 01"});
    return lines;
}

}  // namespace

TEST(WorkerReadAll, ReadsEveryProfileSavesPublishesAndClearsButtonFlags) {
    Worker w;
    w.Edit([](SettingsBlock& b) {
        b.ButtonChanged[3][7] = 1;
        b.Profiles[2].Sensitivity_X = 3;  // the mouse holds 10
    });
    w.sequences.ReadAll();
    EXPECT_EQ(w.t.lines, ReadAllWithoutMacros());
    // After a complete read the copy holds what the mouse holds: the local 3 became 10, and the
    // button flag was cleared.
    w.copy.With([](SettingsBlock& b) {
        EXPECT_EQ(b.CurrentProfile, 0);  // the factory mouse's
        EXPECT_EQ(b.ButtonChanged[3][7], 0);
        EXPECT_EQ(b.Profiles[2].Sensitivity_X, 10);
    });
}

TEST(WorkerReadAll, KeepsTheCurrentProfileWhenTheMouseAnswersNonsense) {
    Worker w;
    // The answer to get 05 is changed to name profile 7. The read must keep the 1 it had rather
    // than take that value.
    w.t.onGet = [](std::uint8_t* report, int) {
        if (report[0] == 5) report[2] = 7;
        return true;
    };
    w.sequences.ReadAll();
    w.copy.With([](SettingsBlock& b) { EXPECT_EQ(b.CurrentProfile, 1); });
}

TEST(WorkerReadAll, AMacroThatFailsThreeTimesStopsTheMacrosAndSavesNothing) {
    Worker w;
    w.Prepare([](SettingsBlock& b) {
        PutMacro(b.Profiles[1].MacroKeyInfo[3], u"One", {{0x04, kKeyPress, 50}, {0x04, kKeyRelease, 50}});
        PutMacro(b.Profiles[2].MacroKeyInfo[0], u"Two", {{0x05, kKeyPress, 50}, {0x05, kKeyRelease, 50}});
        // Flagged so that Prepare's apply writes both macros into the mouse and the read-all then
        // finds them there.
        b.ButtonChanged[1][3] = b.ButtonChanged[2][0] = 1;
        b.SettingsChanged[0] = 1;
    });
    // Every get 09 fails while all other gets succeed.
    w.t.onGet = [](std::uint8_t* report, int) { return report[0] != 9; };
    w.sequences.ReadAll();

    // 11 is the length of the expected tail: three tries for profile 1's macro, 500 ms between
    // tries and none after the third, then the closing line.
    Lines tail(w.t.lines.end() - 11, w.t.lines.end());
    EXPECT_EQ(tail, (Lines{"get 08", "wait 700",  // profile 0 has no macro: its 2 ticks follow
                           "set 04 01 03", "get 09 failed", "wait 500", "set 04 01 03", "get 09 failed", "wait 500",
                           "set 04 01 03", "get 09 failed", "set 0e 03 01"}))
        << "profile 2's macro is never asked for, nothing is saved or published";
    // The button flags are cleared even though the macro read failed.
    w.copy.With([](SettingsBlock& b) {
        EXPECT_EQ(b.ButtonChanged[1][3], 0);
        EXPECT_EQ(b.ButtonChanged[2][0], 0);
    });
}

// Shut-down or a removal: nothing half-read is taken, saved or published, and
// nothing more is sent, so that a host-ending report stays the last one.
TEST(WorkerReadAll, AnAbortLeavesTheCopyAsItWasAndSendsNothingMore) {
    const struct {
        const char* what;
        int abortAfterMs;
    } cases[] = {
        {"before the macros", 1000},
        // Profile 0's macro is read after 8.0 s of waiting; this is the pause after it.
        {"in the pause after a profile whose macros were read", 8100},
        {"in the pause after the last profile's macros", 8950},
    };
    for (const auto& c : cases) {
        Worker w;
        w.Prepare([](SettingsBlock& b) {
            PutMacro(b.Profiles[0].MacroKeyInfo[2], u"Zero", {{0x06, kKeyPress, 20}, {0x06, kKeyRelease, 20}});
            b.ButtonChanged[0][2] = 1;
        });
        // Edited after Prepare, so the mouse keeps 10 while the copy says 3. Only a completed read
        // would bring 10 back.
        w.Edit([](SettingsBlock& b) {
            b.Profiles[2].Sensitivity_X = 3;  // the mouse holds 10
            b.ButtonChanged[0][1] = 1;
        });
        w.t.abortAfterMs = c.abortAfterMs;
        w.sequences.ReadAll();
        // No line that follows a finished read may appear, whichever pause the abort lands in.
        for (const char* never : {"save", "publish", "read-back done", "set 0e 03 01"})
            EXPECT_EQ(std::count(w.t.lines.begin(), w.t.lines.end(), never), 0) << c.what << ": " << never;
        // Both the local 3 and the current profile 1 survive, so an aborted read took nothing into
        // the copy.
        w.copy.With([&](SettingsBlock& b) {
            EXPECT_EQ(b.Profiles[2].Sensitivity_X, 3) << c.what;
            EXPECT_EQ(b.CurrentProfile, 1) << c.what;
        });
    }
}

// The user applies while the read-back after start runs. Whenever the apply
// comes in, what the user applied is what the copy, the store, the shared
// block and in the end the mouse hold.
TEST(WorkerReadAll, AnApplyDuringTheReadBackWins) {
    const struct {
        const char* what;
        int applyAtMs;  // -1: at the save
    } cases[] = {
        {"during the settings", 3000},
        {"during the macros", 8050},
        {"while the read-back is being saved", -1},
    };
    for (const auto& c : cases) {
        Worker w;
        w.Prepare([](SettingsBlock& b) {
            PutMacro(b.Profiles[0].MacroKeyInfo[2], u"Zero", {{0x06, kKeyPress, 20}, {0x06, kKeyRelease, 20}});
            b.ButtonChanged[0][2] = 1;
        });
        // What Option publishes: profile 3's sensitivity and profile 1's
        // fourth button changed, with their flags.
        auto applied = std::make_unique<SettingsBlock>();
        w.copy.Snapshot(*applied);
        // With the snapshot's button flags cleared, only the flags set below travel with the
        // apply.
        std::memset(applied->ButtonChanged, 0, sizeof applied->ButtonChanged);
        applied->Profiles[3].Sensitivity_X = 4;
        applied->SettingsChanged[3] = 1;
        applied->Profiles[1].MacroKeyInfo[3].FunctionCode = fn::kKeyCommand;
        applied->ButtonChanged[1][3] = 1;
        // And one the store holds differently from the mouse, unflagged: the
        // mouse must get it too, or it would disagree with the store.
        applied->Profiles[2].Sensitivity_X = 9;
        // done lets the apply happen once, at the first pause whose sum reaches applyAtMs or at
        // the save, although the hook keeps firing.
        bool done = false;
        auto apply = [&] {
            if (done) return;
            done = true;
            w.copy.Apply(*applied);
        };
        if (c.applyAtMs < 0)
            w.t.onSave = apply;
        else
            w.t.onWait = [&](int waited) {
                if (waited >= c.applyAtMs) apply();
            };

        w.sequences.ReadAll();
        // Whenever the apply came in, the read-all still ends with its closing line.
        ASSERT_TRUE(done) << c.what;
        EXPECT_EQ(w.t.lines.back(), "set 0e 03 01") << c.what;
        // The hooks are cleared so the follow-up apply runs undisturbed, with a fresh transcript.
        w.t.onSave = nullptr;
        w.t.onWait = nullptr;
        w.t.Restart();
        // The apply that arrived during the read is carried out here with exactly one save and one
        // publish. The copy keeps both changes, the unflagged profile 2 value and the flag as
        // sent.
        w.sequences.ApplyChanged();
        EXPECT_EQ(std::count(w.t.lines.begin(), w.t.lines.end(), "save"), 1) << c.what;
        EXPECT_EQ(std::count(w.t.lines.begin(), w.t.lines.end(), "publish"), 1) << c.what;
        w.copy.With([&](SettingsBlock& b) {
            EXPECT_EQ(b.Profiles[3].Sensitivity_X, 4) << c.what;
            EXPECT_EQ(b.Profiles[2].Sensitivity_X, 9) << c.what;
            EXPECT_EQ(b.ButtonChanged[1][3], 1) << c.what << ": the apply's flags stay as Option sent them";
        });

        // A later read-back finds in the mouse what was applied.
        w.copy.With([](SettingsBlock& b) {
            b.Profiles[3].Sensitivity_X = b.Profiles[2].Sensitivity_X = 0;
            b.Profiles[1].MacroKeyInfo[3].FunctionCode = 0;
        });
        w.sequences.ReadAll();
        w.copy.With([&](SettingsBlock& b) {
            EXPECT_EQ(b.Profiles[3].Sensitivity_X, 4) << c.what;
            EXPECT_EQ(b.Profiles[2].Sensitivity_X, 9) << c.what;
            EXPECT_EQ(b.Profiles[1].MacroKeyInfo[3].FunctionCode, fn::kKeyCommand) << c.what;
        });
    }
}

TEST(WorkerReadAll, AnApplyYieldsTheReadBackAtItsNextPause) {
    Worker w;
    auto applied = std::make_unique<SettingsBlock>();
    w.copy.Snapshot(*applied);
    // 1200 is 500 + 200 + 500, the summed pause right after the first get 06. The apply lands
    // there, and the read-all goes straight to its closing line with no save or publish.
    w.t.onWait = [&](int waited) {
        if (waited == 1200) w.copy.Apply(*applied);
    };
    w.sequences.ReadAll();
    EXPECT_EQ(w.t.lines, (Lines{"get 05", "wait 500", "set 04 00 10", "wait 200", "get 06", "wait 500",
                                "set 0e 03 01"}));
}
