/*
 * Checks CMacroLibrary, the list of MacroRecords, against the button slots of a SettingsBlock. The
 * helpers build zeroed records and macro slots from the same event lists, so each test can state a
 * record and a slot that should or should not count as the same macro. FindForSlot and FindByName
 * locate a record by its trimmed, case-blind name. Synchronise walks the block's slots and adds or
 * refreshes records, while CopyMacroToSlot and CopyToSlot go the other way. Add, Remove, At, Count
 * and Full cover the list itself and its kMaxMacros bound.
 */
#include "option/macros/macro_library.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/text_field.h"

using namespace tamber;

namespace {

// Zeroes the whole record before filling it, so name characters past the text and events past the
// count are zero. A later byte compare or FieldText then finds nothing left over. The events are
// copied into the fixed Events array unchecked, so callers pass no more than that array holds.
MacroRecord Macro(std::u16string_view name, std::vector<MacroEvent> events, std::int32_t repeat = 1) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.Name, name);
    record.RepeatCount = repeat;
    record.EventCount = static_cast<std::int32_t>(events.size());
    std::copy(events.begin(), events.end(), record.Events);
    return record;
}

// Builds a slot the library sees as a macro: FunctionCode is kMacro, the name goes into SlotName,
// and the events are copied as raw bytes into Data, with DataCount giving their number. SlotNumber
// is always 4 and every other byte is zero, so two slots built from the same arguments compare
// equal.
ButtonSlot MacroSlot(std::u16string_view name, std::vector<MacroEvent> events, std::int32_t repeat = 1) {
    ButtonSlot slot;
    std::memset(&slot, 0, sizeof slot);
    slot.SlotNumber = 4;
    slot.FunctionCode = fn::kMacro;
    SetFieldText(slot.SlotName, name);
    slot.MacroRepeat = repeat;
    slot.DataCount = static_cast<std::uint16_t>(events.size());
    std::memcpy(slot.Data, events.data(), events.size() * sizeof(MacroEvent));
    return slot;
}

// Zeroes the block, then lets ClearBlock and DefaultFillAll give every profile its default slots.
// The tests count on that default fill adding no macro of its own to a library, so any macro
// Synchronise meets is one a test planted.
std::unique_ptr<SettingsBlock> EmptyBlock() {
    auto block = std::make_unique<SettingsBlock>();
    std::memset(block.get(), 0, sizeof *block);
    ClearBlock(*block);
    DefaultFillAll(*block);
    return block;
}

// One key pressed with a 100 ms pause after it, then released. The library and slot tests use it
// as the reference macro.
const std::vector<MacroEvent> kFire = {{0x04, kKeyPress, 100}, {0x04, kKeyRelease, 0}};

// Takes only the first EventCount events, so bytes past the count never take part in a comparison.
std::vector<MacroEvent> EventsOf(const MacroRecord& record) {
    return {record.Events, record.Events + record.EventCount};
}

}  // namespace

namespace tamber {
// For comparing lists of events; found by argument lookup, so it lives beside the type.
static bool operator==(const MacroEvent& a, const MacroEvent& b) {
    // All three fields must agree. EXPECT_EQ on vectors of events relies on this operator.
    return a.KeyCode == b.KeyCode && a.KeyState == b.KeyState && a.Delay == b.Delay;
}
}  // namespace tamber

// Each case builds a library of {"Other", the record} and looks up a slot that always carries
// kFire with repeat 1. Names match after trimming and regardless of case, Cyrillic included.
// Delays may differ by up to 50 ms: 150 against 100 differs by 50 and still matches, while 49
// against 100 differs by 51 and does not. Key, action, event count and repeat must match exactly.
// An 18-character slot name matches a longer record name that starts with it, but a shorter prefix
// such as "Fir" finds nothing.
TEST(MacroLibrary, FindForSlotMatchesByNameAndComparesEventsWithinFiftyMilliseconds) {
    const struct {
        const char* what;
        std::u16string recordName;
        std::vector<MacroEvent> recordEvents;
        std::int32_t recordRepeat;
        std::u16string slotName;
        int index;  // in a library of {"Other", the record}
        bool same;
    } cases[] = {
        {"equal", u"Fire", kFire, 1, u"Fire", 1, true},
        {"case and white space around the record's name", u" fire\t", kFire, 1, u"FIRE", 1, true},
        {"white space around the slot's name", u"Fire", kFire, 1, u"  Fire ", 1, true},
        {"Cyrillic in other case", u"\u041E\u0433\u043E\u043D\u044C", kFire, 1, u"\u043E\u0433\u043E\u043D\u044C",
         1, true},
        {"delay 50 ms longer", u"Fire", {{0x04, kKeyPress, 150}, {0x04, kKeyRelease, 0}}, 1, u"Fire", 1, true},
        {"delay 51 ms shorter", u"Fire", {{0x04, kKeyPress, 49}, {0x04, kKeyRelease, 0}}, 1, u"Fire", 1, false},
        {"other key", u"Fire", {{0x05, kKeyPress, 100}, {0x04, kKeyRelease, 0}}, 1, u"Fire", 1, false},
        {"other action", u"Fire", {{0x04, kKeyPress, 100}, {0x04, kKeyPress, 0}}, 1, u"Fire", 1, false},
        {"fewer events", u"Fire", {{0x04, kKeyPress, 100}}, 1, u"Fire", 1, false},
        {"other repeat count", u"Fire", kFire, 3, u"Fire", 1, false},
        // The slot holds 18 characters of a longer name: that is still its macro.
        {"name longer than a slot holds", u"Twenty-two characters", kFire, 1, u"Twenty-two charact", 1, true},
        {"prefix only", u"Fire", kFire, 1, u"Fir", -1, false},
        {"no name", u"", kFire, 1, u"", -1, false},
        {"blank name", u"  ", kFire, 1, u" ", -1, false},
    };
    // A fresh library per case keeps one case's records out of the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CMacroLibrary library;
        library.Append(Macro(u"Other", kFire));
        library.Append(Macro(c.recordName, c.recordEvents, c.recordRepeat));
        const SlotMatch match = library.FindForSlot(MacroSlot(c.slotName, kFire));
        EXPECT_EQ(match.index, c.index);
        EXPECT_EQ(match.same, c.same);
    }
}

// Two records have names matching "Fire", and the first one decides. Index 0 is returned and,
// since its events are empty, same is false, even though record 1 equals the slot exactly.
// FindByName follows the same trimmed, case-blind rule and rejects a bare prefix.
TEST(MacroLibrary, TheFirstRecordOfANameDecides) {
    CMacroLibrary library;
    library.Append(Macro(u"fire", {}));
    library.Append(Macro(u"Fire", kFire));
    const SlotMatch match = library.FindForSlot(MacroSlot(u"Fire", kFire));
    EXPECT_EQ(match.index, 0);
    EXPECT_FALSE(match.same);
    EXPECT_EQ(library.FindByName(u" FIRE "), 0);
    EXPECT_EQ(library.FindByName(u"Fir"), -1);
}

// Synchronise acts on each macro slot with a non-blank name. An unknown name adds a record. A
// known name whose events or repeat differ beyond the 50 ms tolerance has the record's events and
// repeat replaced. Here "Fire" is updated from profile 0 slot 3 and then from profile 3 slot 0, so
// profile 3's single event and repeat 9 are what remain. The nameless slot and the key command
// "Ghost" add nothing.
TEST(MacroLibrary, SynchroniseAddsUnknownMacrosAndTakesChangedEvents) {
    auto block = EmptyBlock();
    // Profile 0: a changed macro, an unknown one, one that matches, one without a name.
    block->Profiles[0].MacroKeyInfo[3] = MacroSlot(u"Fire", {{0x04, kKeyPress, 300}}, 2);
    block->Profiles[0].MacroKeyInfo[4] = MacroSlot(u" Reload ", {{0x15, kKeyPress, 0}, {0x15, kKeyRelease, 0}}, 5);
    block->Profiles[0].MacroKeyInfo[5] = MacroSlot(u"Jump", kFire);
    block->Profiles[0].MacroKeyInfo[6] = MacroSlot(u"", kFire);
    // A key command is no macro, whatever its name field holds.
    block->Profiles[0].MacroKeyInfo[7] = MacroSlot(u"Ghost", kFire);
    block->Profiles[0].MacroKeyInfo[7].FunctionCode = fn::kKeyCommand;
    // Profile 3 carries Fire again with other events: met last, so it wins.
    block->Profiles[3].MacroKeyInfo[0] = MacroSlot(u"FIRE", {{0x07, kKeyRelease, 10}}, 9);

    CMacroLibrary library;
    library.Append(Macro(u" fire ", kFire));
    library.Append(Macro(u"Jump", {{0x04, kKeyPress, 130}, {0x04, kKeyRelease, 0}}));

    const SyncResult result = library.Synchronise(*block);
    EXPECT_EQ(result.added, 1);
    EXPECT_EQ(result.updated, 2);  // Fire twice; Jump differs by 30 ms only
    ASSERT_EQ(library.Count(), 3);

    const MacroRecord& fire = *library.At(0);
    EXPECT_EQ(FieldText(fire.Name), u" fire ");  // the record keeps its own name
    EXPECT_EQ(EventsOf(fire), (std::vector<MacroEvent>{{0x07, kKeyRelease, 10}}));
    EXPECT_EQ(fire.RepeatCount, 9);
    EXPECT_EQ(library.At(1)->Events[0].Delay, 130);  // the same macro is left alone

    const MacroRecord& reload = *library.At(2);
    // A newly added record takes the slot's name without the blanks around it.
    EXPECT_EQ(FieldText(reload.Name), u"Reload");
    EXPECT_EQ(EventsOf(reload), (std::vector<MacroEvent>{{0x15, kKeyPress, 0}, {0x15, kKeyRelease, 0}}));
    EXPECT_EQ(reload.RepeatCount, 5);

    // Brought in line once, a library stays as it is: nothing is added at
    // every start.
    const SyncResult again = library.Synchronise(*block);
    EXPECT_EQ(again.added, 0);
    EXPECT_EQ(library.Count(), 3);
}

// Synchronise keeps no memory of removals. A macro still named by a button slot is added again
// with the slot's events and repeat count, so deleting it from the library alone does not last
// while a button uses it.
TEST(MacroLibrary, SynchroniseBringsBackAMacroDeletedWhileAButtonUsesIt) {
    auto block = EmptyBlock();
    block->Profiles[1].MacroKeyInfo[2] = MacroSlot(u"Burst", kFire, 3);
    CMacroLibrary library;
    library.Append(Macro(u"Burst", kFire, 3));
    ASSERT_TRUE(library.Remove(0));
    library.Synchronise(*block);
    ASSERT_EQ(library.Count(), 1);
    EXPECT_EQ(FieldText(library.At(0)->Name), u"Burst");
    EXPECT_EQ(library.At(0)->RepeatCount, 3);
}

// The slot claims 900 events, and every byte of Data is 0x11, so each event read from it has key
// code 0x11. Synchronise reads at most kMaxMacroEvents events from a slot. The bound holds both
// when it adds the record and when it later replaces a changed record's events.
TEST(MacroLibrary, SlotsClaimingMoreThanFortyEventsGiveForty) {
    auto block = EmptyBlock();
    ButtonSlot& slot = block->Profiles[0].MacroKeyInfo[3];
    slot = MacroSlot(u"Long", kFire);
    slot.DataCount = 900;
    std::memset(slot.Data, 0x11, sizeof slot.Data);
    CMacroLibrary library;
    library.Synchronise(*block);
    ASSERT_EQ(library.Count(), 1);
    EXPECT_EQ(library.At(0)->EventCount, kMaxMacroEvents);

    library.At(0)->Events[0].KeyCode = 0x22;  // changed: the slot's events come back, bounded again
    // The edited key code makes the record differ from the slot. This second pass therefore counts
    // one update and rereads the events, bounded as before.
    EXPECT_EQ(library.Synchronise(*block).updated, 1);
    EXPECT_EQ(library.At(0)->EventCount, kMaxMacroEvents);
    EXPECT_EQ(library.At(0)->Events[0].KeyCode, 0x11);
}

// Filling the slot with 0xA5 first marks every byte CopyMacroToSlot must leave alone: SlotNumber
// and ProgramPath still read 0xA5 afterwards. The 25-character name is cut to 18 characters with
// zeros after it. DataCount becomes kMaxMacroEvents, and Data takes the first sizeof Data bytes of
// the events.
TEST(MacroLibrary, CopyToSlotTakesEighteenCharactersAndLeavesPathAndNumber) {
    ButtonSlot slot;
    std::memset(&slot, 0xA5, sizeof slot);
    std::vector<MacroEvent> events(kMaxMacroEvents, MacroEvent{0x2C, kKeyPress, 7});
    MacroRecord macro = Macro(u"A name of twenty-five ch.", events, 4);
    macro.Events[39].Delay = 1234;

    CopyMacroToSlot(macro, slot);
    EXPECT_EQ(slot.FunctionCode, fn::kMacro);
    EXPECT_EQ(FieldText(slot.SlotName), u"A name of twenty-f");
    EXPECT_EQ(slot.SlotName[18], 0);
    EXPECT_EQ(slot.SlotName[19], 0);
    EXPECT_EQ(slot.DataCount, kMaxMacroEvents);
    EXPECT_EQ(std::memcmp(slot.Data, macro.Events, sizeof slot.Data), 0);
    EXPECT_EQ(slot.MacroRepeat, 4);
    EXPECT_EQ(slot.SlotNumber, 0xA5);
    EXPECT_EQ(slot.ProgramPath[260], 0xA5A5);

    // A count beyond the buffer never travels into a slot.
    macro.EventCount = 0x10029;
    // Cut to the 16-bit DataCount, 0x10029 would read as 0x29, which is 41 and one past the limit.
    // Getting kMaxMacroEvents here shows the bound is applied to the full count before it is
    // narrowed.
    CopyMacroToSlot(macro, slot);
    EXPECT_EQ(slot.DataCount, kMaxMacroEvents);
    // The copied name finds its macro again.
    CMacroLibrary library;
    library.Append(macro);
    // The 18-character name in the slot still finds the 25-character record, by the same prefix
    // rule as in the first test.
    EXPECT_EQ(library.FindForSlot(slot).index, 0);

    // A macro number the library does not have changes nothing, not even the code.
    ButtonSlot keyCommand = MacroSlot(u"", {{0x1B, 0x01, 0}});
    keyCommand.FunctionCode = fn::kKeyCommand;
    const ButtonSlot before = keyCommand;
    // CopyToSlot takes a library index. An index past the end returns false, and the memcmp shows
    // not one byte changed, FunctionCode included. Index 0 succeeds and turns the slot into a
    // macro.
    EXPECT_FALSE(library.CopyToSlot(1, keyCommand));
    EXPECT_EQ(std::memcmp(&keyCommand, &before, sizeof before), 0);
    EXPECT_TRUE(library.CopyToSlot(0, keyCommand));
    EXPECT_EQ(keyCommand.FunctionCode, fn::kMacro);
}

// Add returns a record with zero event and repeat counts, or null when the library is full. Remove
// rejects indexes outside 0..Count()-1. After a removal, the records before the removed one keep
// their addresses, and At returns null past the end.
TEST(MacroLibrary, AddRemoveAndTheBoundOfTheList) {
    CMacroLibrary library;
    MacroRecord* first = library.Add(u"One");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->EventCount, 0);
    EXPECT_EQ(first->RepeatCount, 0);
    library.Add(u"Two");
    library.Add(u"Three");
    EXPECT_FALSE(library.Remove(3));
    EXPECT_FALSE(library.Remove(-1));
    EXPECT_TRUE(library.Remove(1));
    ASSERT_EQ(library.Count(), 2);
    EXPECT_EQ(library.At(0), first);  // records stay where they are
    EXPECT_EQ(FieldText(library.At(1)->Name), u"Three");
    EXPECT_EQ(library.At(2), nullptr);

    while (!library.Full()) library.Add(u"More");
    EXPECT_EQ(library.Count(), kMaxMacros);
    EXPECT_EQ(library.Add(u"Too many"), nullptr);
    auto block = EmptyBlock();
    block->Profiles[0].MacroKeyInfo[3] = MacroSlot(u"New", kFire);
    // A full library adds nothing from slots either: the unknown "New" is dropped rather than
    // pushing the count past kMaxMacros.
    EXPECT_EQ(library.Synchronise(*block).added, 0);
    EXPECT_EQ(library.Count(), kMaxMacros);
}
