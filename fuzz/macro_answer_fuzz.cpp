// The mouse's answer to a macro read: the pair walk and the name.
#include "fuzz/fuzz_answer.h"
#include "monitor/device/ansi_codec.h"
#include "monitor/device/report_protocol.h"

using namespace tamber;

namespace {

// Copies event i out of the slot's data bytes rather than casting, so nothing is assumed about
// their alignment.
MacroEvent EventAt(const ButtonSlot& slot, int i) {
    MacroEvent e;
    std::memcpy(&e, slot.Data + i * sizeof e, sizeof e);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Cp1252Codec ansi;
    const auto answer = fuzz::AnswerFrom<report::MacroReport>(data, size);
    const auto profile = fuzz::PatternProfile();
    const auto pattern = fuzz::PatternProfile();
    // Only slot 3 is handed to the parser; the pattern copy lets the end of the target find a
    // write anywhere else.
    ButtonSlot& slot = profile->MacroKeyInfo[3];
    report::ApplyMacroAnswer(*answer, 4, 3, slot, ansi);

    // Whatever the bytes, the slot must become a macro whose repeat count is byte 4 of the answer.
    fuzz::Require(slot.FunctionCode == fn::kMacro, "not a macro");
    fuzz::Require(slot.MacroRepeat == (*answer)[4], "the repeat count is not byte 4");
    fuzz::Require(slot.DataCount <= kMaxMacroEvents, "more events than the slot holds");
    fuzz::Require(fuzz::NameTerminated(slot), "the slot name has no terminator");
    fuzz::Require(!FieldText(slot.SlotName).empty(), "an empty name was not replaced");
    // Events below the count must be a press or a release; every event from DataCount up to
    // kMaxMacroEvents must be all zeros.
    for (int i = 0; i < kMaxMacroEvents; ++i) {
        const MacroEvent e = EventAt(slot, i);
        if (i < slot.DataCount)
            fuzz::Require(e.KeyState == kKeyPress || e.KeyState == kKeyRelease, "a key state other than 1 or 2");
        else
            fuzz::Require(e.KeyCode == 0 && e.KeyState == 0 && e.Delay == 0, "an event past the count");
    }
    const ButtonSlot& old = pattern->MacroKeyInfo[3];
    fuzz::Require(slot.SlotNumber == old.SlotNumber, "the slot number changed");
    fuzz::Require(std::memcmp(slot.ProgramPath, old.ProgramPath, sizeof slot.ProgramPath) == 0,
                  "the program path changed");

    // What was read can be written again, within the report.
    const auto written = report::BuildMacro(slot, 4, 3, ansi);
    // A macro is written exactly when it has events; the pair count at byte 29 may exceed the
    // events by up to 10 but never pass 50.
    fuzz::Require(written.has_value() == (slot.DataCount > 0), "a macro with events is not written");
    if (written) {
        const int pairs = (*written)[29];
        fuzz::Require(pairs >= slot.DataCount && pairs <= slot.DataCount + 10 && pairs <= 50,
                      "the written pair count does not fit");
    }

    // Last, as it overwrites the slot: nothing outside it may have changed.
    profile->MacroKeyInfo[3] = old;
    fuzz::Require(std::memcmp(profile.get(), pattern.get(), sizeof *profile) == 0, "another slot changed");
    return 0;
}
