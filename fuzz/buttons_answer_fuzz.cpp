// The mouse's answer to a buttons read.
#include "fuzz/fuzz_answer.h"
#include "monitor/device/report_protocol.h"

using namespace tamber;

namespace {

// Codes in either of the two shortcut ranges, bounds included, count as shortcuts; a shortcut code
// need not come back out of EntryForSlot as itself.
bool IsShortcut(std::uint8_t code) {
    return (code >= fn::kFirstShortcut && code <= fn::kLastShortcutLow) ||
           (code >= fn::kFirstShortcutHigh && code <= fn::kLastShortcut);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = fuzz::AnswerFrom<report::ButtonsReport>(data, size);
    const auto profile = fuzz::PatternProfile();
    // A second profile with the same pattern serves as the untouched before-state that each slot
    // is compared against.
    const auto pattern = fuzz::PatternProfile();
    report::ApplyButtonsAnswer(*answer, *profile);

    for (int k = 0; k < kSlotCount; ++k) {
        const ButtonSlot& slot = profile->MacroKeyInfo[k];
        const ButtonSlot& old = pattern->MacroKeyInfo[k];
        // Slot k's entry is three answer bytes counted from byte 3: slot 0 takes bytes 3 to 5,
        // slot 1 bytes 6 to 8.
        const report::ButtonEntry sent = {(*answer)[3 + 3 * k], (*answer)[4 + 3 * k], (*answer)[5 + 3 * k]};
        fuzz::Require(slot.SlotNumber == old.SlotNumber, "the slot number changed");
        fuzz::Require(std::memcmp(slot.ProgramPath, old.ProgramPath, sizeof slot.ProgramPath) == 0,
                      "the program path changed");
        // The name may change only if the new one ends within the field; otherwise its bytes must
        // still be the pattern's.
        fuzz::Require(fuzz::NameTerminated(slot) || std::memcmp(slot.SlotName, old.SlotName, sizeof slot.SlotName) == 0,
                      "a slot name changed without its terminator");
        if (sent.code == fn::kKeyCommand) {
            // A key command read back is written again exactly as the mouse gave it.
            const report::ButtonEntry again = report::EntryForSlot(slot);
            // A key command leaves one data item and an empty name, and rebuilding the entry from
            // the slot must give back the answer's three bytes.
            fuzz::Require(slot.DataCount == 1 && FieldText(slot.SlotName).empty(), "a key command keeps old data");
            fuzz::Require(again.code == sent.code && again.param1 == sent.param1 && again.param2 == sent.param2,
                          "a key command does not survive read and write");
        } else {
            fuzz::Require(slot.FunctionCode == sent.code, "the function code is not the entry's");
            fuzz::Require(slot.DataCount == old.DataCount, "another code changed the data count");
            fuzz::Require(IsShortcut(sent.code) || report::EntryForSlot(slot).code == sent.code,
                          "a plain code is not written back as itself");
        }
    }
    return 0;
}
