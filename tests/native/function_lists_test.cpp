/*
 * Tests how a pick in one of the mouse or special page's function lists becomes a button slot, and
 * how a slot maps back to the entry it shows. Lists and FindList give each page's lists, and
 * EntryCount and EntryAt give the entries a slot is offered. Pick and SlotAfterPick build the slot
 * a choice would make, and SelectionFor turns a slot back into a list and position. The fixtures
 * fill every slot with a macro that carries an old program path, so each test can see which fields
 * a pick clears, keeps or replaces. A pick only returns a slot; StoreEditedSlot is the later step
 * that writes it into the settings block under its own rules.
 */
#include "option/assign/function_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "common/text_field.h"
#include "option/assign/shortcuts.h"
#include "option/shell/option_rules.h"

namespace tamber::assign {
namespace {

using catalogue::ListItem;

// Both pages, so the per-entry test walks every list of each.
constexpr FunctionPage kPages[] = {FunctionPage::Mouse, FunctionPage::Special};
// Every fixture slot carries kOldPath and picks pass kNewPath, so a picked slot's path shows
// whether the pick replaced it or kept it.
constexpr std::u16string_view kOldPath = u"C:\\Tools\\old.exe";
constexpr std::u16string_view kNewPath = u"D:\\Games\\launcher.exe";

// Labels failure messages with the page.
const char* Name(FunctionPage page) { return page == FunctionPage::Mouse ? "mouse" : "special"; }

// A slot that a macro filled: name, repeat count, events, and a program
// path left over from an earlier program.
ButtonSlot MacroSlot() {
    // Zero-initialised, so any field not set below starts at 0.
    ButtonSlot slot{};
    slot.FunctionCode = fn::kMacro;
    SetFieldText(slot.SlotName, u"Fire");
    slot.MacroRepeat = 3;
    slot.DataCount = 40;
    // Fills every data byte with a nonzero value, so AllZero after a pick proves the pick cleared
    // the data rather than finding it already empty.
    std::memset(slot.Data, 0xAB, sizeof slot.Data);
    SetFieldText(slot.ProgramPath, kOldPath);
    return slot;
}

// Profile 2 current; every profile's slots are macro slots, profile 2's
// told apart by their repeat count.
SettingsBlock Working() {
    SettingsBlock block{};
    block.CurrentProfile = 2;
    for (ProfileRecord& profile : block.Profiles)
        for (int s = 0; s < kSlotCount; ++s) {
            profile.MacroKeyInfo[s] = MacroSlot();
            // Each slot carries its own index, which a picked slot must carry over.
            profile.MacroKeyInfo[s].SlotNumber = static_cast<std::uint8_t>(s);
        }
    // Profile 2 gets repeat 7 while every other profile keeps 3, so a picked slot's repeat count
    // shows which profile it was copied from.
    for (ButtonSlot& slot : block.Profiles[2].MacroKeyInfo) slot.MacroRepeat = 7;
    return block;
}

// Checks every byte of a field, so a field counts as cleared only if nothing of its old contents
// is left past the new text.
bool AllZero(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    return std::all_of(p, p + size, [](unsigned char b) { return b == 0; });
}

// A list matches the catalogue entries tagged with its control in count, each item carries that
// control, and positions run 0, 1, 2… by index; the mouse page has 5 lists and the special page 4.
TEST(FunctionLists, EachListHoldsTheCatalogueItemsOfItsControlInOrder) {
    const struct {
        FunctionPage page;
        std::span<const ListItem> catalogue;
        int lists;
    } pages[] = {
        {FunctionPage::Mouse, catalogue::MouseFunctionItems(), 5},
        {FunctionPage::Special, catalogue::SpecialFunctionItems(), 4},
    };
    for (const auto& p : pages) {
        ASSERT_EQ(static_cast<int>(Lists(p.page).size()), p.lists) << Name(p.page);
        std::size_t total = 0;
        for (const FunctionList& list : Lists(p.page)) {
            const auto inCatalogue = std::count_if(p.catalogue.begin(), p.catalogue.end(),
                                                   [&](const ListItem& i) { return i.list == list.control; });
            ASSERT_EQ(static_cast<std::ptrdiff_t>(list.items.size()), inCatalogue) << list.control;
            for (std::size_t i = 0; i < list.items.size(); ++i) {
                EXPECT_EQ(list.items[i].list, list.control);
                EXPECT_EQ(list.items[i].position, static_cast<int>(i)) << list.control;
            }
            // Compares addresses, so FindList must return the very element of Lists, not a copy.
            EXPECT_EQ(FindList(p.page, list.control), &list);
            EXPECT_GT(list.rect.Width(), 0);
            total += list.items.size();
        }
        // With every list's count already matching the catalogue, an equal total means no
        // catalogue item lies outside the page's lists.
        EXPECT_EQ(total, p.catalogue.size()) << "every item is in one list of " << Name(p.page);
    }
    // 2001 is a special-page list and 2010 a mouse-page list, so lookup is per page and an id from
    // the other page finds nothing.
    EXPECT_EQ(FindList(FunctionPage::Mouse, 2001), nullptr);
    EXPECT_EQ(FindList(FunctionPage::Special, 2010), nullptr);
}

// Every entry of both pages, for every slot that is offered it: the pick
// writes the entry's code and clears what belonged to the old function,
// and the slot it makes shows that same entry again.
TEST(FunctionLists, EveryEntryPickedShowsAsItself) {
    const SettingsBlock working = Working();
    int picks = 0;
    for (FunctionPage page : kPages)
        for (const FunctionList& list : Lists(page))
            for (int slot = 0; slot < kSlotCount; ++slot)
                for (int position = 0; position < EntryCount(list, slot); ++position) {
                    // The entry is read straight from list.items, so this relies on a slot being
                    // offered the list's first EntryCount items.
                    const ListItem& entry = list.items[position];
                    const std::string where = std::string(Name(page)) + " list " + std::to_string(list.control) +
                                              " position " + std::to_string(position) + " slot " + std::to_string(slot);
                    // kNewPath goes to every pick, but only the run-program entry may store it.
                    const auto picked = Pick(working, slot, page, list.control, position, kNewPath);
                    ASSERT_TRUE(picked) << where;
                    const ButtonSlot& s = *picked;
                    EXPECT_EQ(s.SlotNumber, slot) << where;
                    EXPECT_EQ(s.FunctionCode, entry.code) << where;
                    // The old macro's name, event count and event bytes must all be gone after a
                    // pick.
                    EXPECT_TRUE(AllZero(s.SlotName, sizeof s.SlotName)) << where;
                    EXPECT_EQ(s.DataCount, 0) << where;
                    EXPECT_TRUE(AllZero(s.Data, sizeof s.Data)) << where;
                    EXPECT_EQ(s.MacroRepeat, 7) << where << ": taken from the current profile, kept";
                    const bool program = entry.code == fn::kRunProgram;
                    // Any other function keeps the stale path from the source slot.
                    EXPECT_EQ(FieldText(s.ProgramPath), program ? kNewPath : kOldPath) << where;
                    // Round trip: the slot a pick makes shows again as exactly that list and
                    // position.
                    EXPECT_EQ(SelectionFor(page, s, slot), (Selection{list.control, position})) << where;
                    ++picks;
                }
    // 19 mouse entries less two for each tilt slot, 34 special entries.
    EXPECT_EQ(picks, (19 * kSlotCount - 2 * 2) + 34 * kSlotCount);
}

// Tilt slots 13 and 14 are offered only the first 6 of list 2010's 8 entries, while other slots
// such as 2 are offered all 8, so the last two codes, 21 and 22, never reach a tilt slot.
TEST(FunctionLists, TiltSlotsAreNotOfferedTheTiltFunctions) {
    const FunctionList& clicks = *FindList(FunctionPage::Mouse, 2010);
    EXPECT_EQ(EntryCount(clicks, 13), 6);
    EXPECT_EQ(EntryCount(clicks, 14), 6);
    EXPECT_EQ(EntryCount(clicks, 2), 8);
    EXPECT_EQ(EntryAt(clicks, 13, 6), nullptr);
    EXPECT_EQ(EntryAt(clicks, 2, 6)->code, 21);
    EXPECT_EQ(EntryAt(clicks, 2, 7)->code, 22);
    // Position 6 lies past what slot 13 is offered, so the pick is refused.
    EXPECT_FALSE(Pick(Working(), 13, FunctionPage::Mouse, 2010, 6));

    ButtonSlot imported{};
    imported.FunctionCode = 21;  // possible through an import
    // SelectionFor also takes the slot, so the same code shows nothing on tilt slot 13 but shows
    // at position 6 on slot 7.
    EXPECT_FALSE(SelectionFor(FunctionPage::Mouse, imported, 13));
    EXPECT_EQ(SelectionFor(FunctionPage::Mouse, imported, 7), (Selection{2010, 6}));
}

TEST(FunctionLists, WhatASlotShowsOnEachPage) {
    // Key in Data[0], modifier in Data[1], and a DataCount of 1 only for a key command: the layout
    // SelectionFor reads.
    const auto slotOf = [](std::uint8_t code, std::uint8_t modifier, std::uint8_t key) {
        ButtonSlot slot{};
        slot.FunctionCode = code;
        slot.Data[0] = key;
        slot.Data[1] = modifier;
        slot.DataCount = code == fn::kKeyCommand ? 1 : 0;
        return slot;
    };
    using namespace shortcut::modifier;
    const struct {
        FunctionPage page;
        ButtonSlot slot;
        std::optional<Selection> shown;
    } cases[] = {
        {FunctionPage::Special, slotOf(0, 0, 0), Selection{2001, 6}},  // nothing shows as its item
        {FunctionPage::Special, slotOf(6, 0, 0), Selection{2001, 6}},
        {FunctionPage::Special, slotOf(17, 0, 0), Selection{2001, 5}},
        {FunctionPage::Special, slotOf(fn::kKeyCommand, kCtrl, 0x06), Selection{2002, 1}},  // Ctrl+C from the mouse
        {FunctionPage::Special, slotOf(fn::kKeyCommand, kWindows, 0x07), Selection{2001, 4}},
        {FunctionPage::Special, slotOf(fn::kKeyCommand, kAlt, 0x2B), Selection{2001, 0}},
        {FunctionPage::Special, slotOf(fn::kKeyCommand, kShift, 0x06), std::nullopt},
        {FunctionPage::Special, slotOf(fn::kKeyCommand, kCtrl | kShift, 0x06), std::nullopt},
        {FunctionPage::Special, slotOf(fn::kKeyCommand, 0, 0), std::nullopt},
        {FunctionPage::Special, slotOf(25, 0, 0), Selection{2004, 3}},
        {FunctionPage::Special, slotOf(1, 0, 0), std::nullopt},
        {FunctionPage::Special, slotOf(23, 0, 0), std::nullopt},
        {FunctionPage::Special, slotOf(44, 0, 0), std::nullopt},
        {FunctionPage::Special, slotOf(63, 0, 0), std::nullopt},
        {FunctionPage::Special, slotOf(255, 0, 0), std::nullopt},
        {FunctionPage::Mouse, slotOf(1, 0, 0), Selection{2010, 0}},
        {FunctionPage::Mouse, slotOf(4, 0, 0), Selection{2010, 5}},
        {FunctionPage::Mouse, slotOf(24, 0, 0), Selection{2014, 0}},
        {FunctionPage::Mouse, slotOf(0, 0, 0), std::nullopt},
        {FunctionPage::Mouse, slotOf(fn::kKeyCommand, kCtrl, 0x06), std::nullopt},
        {FunctionPage::Mouse, slotOf(49, 0, 0), std::nullopt},
    };
    // All cases use slot 4, which is not a tilt slot, so only code, modifier and key decide. A key
    // command shows as an entry only for an exact modifier and key: key 0x06 with Ctrl shows at
    // 2002/1, but with Shift or with Ctrl plus Shift it shows nothing. Code 0 shows at 2001/6 on
    // the special page but nothing on the mouse page.
    for (const auto& c : cases)
        EXPECT_EQ(SelectionFor(c.page, c.slot, 4), c.shown) << Name(c.page) << " code " << int{c.slot.FunctionCode};
}

TEST(FunctionLists, PicksThatHoldNoEntryAreRefused) {
    const SettingsBlock working = Working();
    const struct {
        const char* what;
        int slot;
        FunctionPage page;
        int control;
        int position;
    } cases[] = {
        {"no slot chosen", kNoSlot, FunctionPage::Mouse, 2010, 0},
        {"beyond the slots", kSlotCount, FunctionPage::Mouse, 2010, 0},
        {"a list of the other page", 4, FunctionPage::Mouse, 2001, 0},
        {"no such list", 4, FunctionPage::Special, 2005, 0},
        {"no selection", 4, FunctionPage::Special, 2002, -1},
        {"beyond the list", 4, FunctionPage::Mouse, 2014, 1},
    };
    // Each case breaks one condition alone: kNoSlot or kSlotCount as the slot, a list id of the
    // other page, the unknown id 2005, position -1, or position 1 in list 2014, which holds a
    // single entry.
    for (const auto& c : cases) EXPECT_FALSE(Pick(working, c.slot, c.page, c.control, c.position)) << c.what;
}

TEST(FunctionLists, TheProgramEntryTakesAWholePathOnly) {
    const SettingsBlock working = Working();
    // Position 5 of special list 2001 is the entry that asks for a program, as the AsksForProgram
    // check below shows.
    const auto pickProgram = [&](std::u16string_view path) { return Pick(working, 4, FunctionPage::Special, 2001, 5, path); };
    EXPECT_FALSE(pickProgram(u"")) << "an empty path runs nothing";
    // Exactly kMaxProgramPathChars characters: the 3 of the drive prefix plus kMaxProgramPathChars
    // - 3 letters; one more is refused rather than cut.
    const std::u16string longest = u"C:\\" + std::u16string(kMaxProgramPathChars - 3, u'a');
    EXPECT_FALSE(pickProgram(longest + u"b")) << "cut, it would name another file";
    const auto stored = pickProgram(longest);
    ASSERT_TRUE(stored);
    EXPECT_EQ(FieldText(stored->ProgramPath), longest);
    // A terminator still fits after a path of the longest length.
    EXPECT_EQ(stored->ProgramPath[kMaxProgramPathChars], u'\0');

    // A shorter path leaves nothing of the longer one behind it.
    const auto shorter = SlotAfterPick(*stored, 4, *EntryAt(*FindList(FunctionPage::Special, 2001), 4, 5), u"C:\\x.exe");
    ASSERT_TRUE(shorter);
    // The shorter path is 8 characters with its terminator at index 8, so every unit from index 9
    // on must be zero; a copy that wrote only the new text and its terminator would leave the
    // longer path's tail.
    EXPECT_TRUE(AllZero(shorter->ProgramPath + 9, sizeof shorter->ProgramPath - 9 * sizeof(char16_t)));

    ButtonSlot slot = MacroSlot();
    // Even with kOldPath stored, a slot that doesn't run a program presets no path.
    EXPECT_EQ(ProgramPreset(slot), u"") << "the dialog opens empty for any other function";
    slot.FunctionCode = fn::kRunProgram;
    EXPECT_EQ(ProgramPreset(slot), kOldPath);
    // Only the run-program entry asks for a path; its neighbour at position 6 does not.
    EXPECT_TRUE(AsksForProgram(*EntryAt(*FindList(FunctionPage::Special, 2001), 4, 5)));
    EXPECT_FALSE(AsksForProgram(*EntryAt(*FindList(FunctionPage::Special, 2001), 4, 6)));
}

// Before the mouse has named a profile the window shows the first one; a
// pick then goes to the first profile, where the main window stores it.
TEST(FunctionLists, APickBeforeTheMouseNamesAProfileGoesToTheOneShown) {
    SettingsBlock working = Working();
    // -1 stands for a mouse that hasn't named a profile yet.
    working.CurrentProfile = -1;
    // Only profile 0's slot gets this path, so the picked slot's path shows which profile it was
    // copied from.
    SetFieldText(working.Profiles[0].MacroKeyInfo[4].ProgramPath, u"C:\\first.exe");
    // No path is passed and the entry doesn't take one, so the result keeps its source slot's
    // path.
    const auto picked = Pick(working, 4, FunctionPage::Mouse, 2011, 1);
    ASSERT_TRUE(picked);
    EXPECT_EQ(FieldText(picked->ProgramPath), u"C:\\first.exe");
    EXPECT_EQ(picked->MacroRepeat, 3) << "profile 0's slot, not profile 2's";

    const RequestOutcome out = StoreEditedSlot(working, 4, *picked, Page::MouseFunction);
    EXPECT_TRUE(out.changed);
    // Code 10 is the function of entry 1 of list 2011, now stored in profile 0, not profile 2.
    EXPECT_EQ(working.Profiles[0].MacroKeyInfo[4].FunctionCode, 10);
    // The change mark is set on profile 0, slot 4.
    EXPECT_EQ(working.ButtonChanged[0][4], 1);
}

// The pick leaves the working copy alone, so the main window's store can
// still refuse to take a profile's only primary click.
TEST(FunctionLists, APickIsStoredByTheMainWindowUnderItsRules) {
    SettingsBlock working = Working();
    ButtonSlot& only = working.Profiles[2].MacroKeyInfo[0];
    // Every other slot of profile 2 holds a macro, so slot 0 is that profile's only primary click.
    only.FunctionCode = kPrimaryClickCode;
    const SettingsBlock before = working;
    const auto picked = Pick(working, 0, FunctionPage::Mouse, 2010, 1);
    ASSERT_TRUE(picked);
    // A byte comparison of the whole block shows Pick wrote nothing into the working copy.
    EXPECT_EQ(std::memcmp(&working, &before, sizeof working), 0);
    const RequestOutcome out = StoreEditedSlot(working, 0, *picked, Page::MouseFunction);
    // The store refuses a pick that would take away the only primary click, leaving the slot
    // unchanged.
    EXPECT_FALSE(out.changed);
    EXPECT_EQ(only.FunctionCode, kPrimaryClickCode);
}

}  // namespace
}  // namespace tamber::assign
