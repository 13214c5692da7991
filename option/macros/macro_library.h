// The macro library: the user's macros, an ordered list independent of the
// profiles. A macro's number is its position in the list, as the macro
// manager shows it. Buttons carry copies of macros, matched back to the
// library by name, so nothing outside one session refers to a number.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "macro_record.h"

namespace tamber {

// More than anyone keeps; the bound that makes a file claiming two billion
// macros harmless. The library never grows past it, so every library that
// is saved can be loaded again whole.
inline constexpr int kMaxMacros = 1000;

// Two recordings of one macro differ in their pauses by a few milliseconds;
// up to this much they still count as the same macro.
inline constexpr int kSameDelayMs = 50;

// The library macro that a slot carries (-1: none), and whether the slot
// still holds exactly its events, count and repeat count.
struct SlotMatch {
    int index = -1;
    bool same = false;
};

// What a synchronisation changed: macros added from slots the library did
// not know, and library macros that took a slot's events.
struct SyncResult {
    int added = 0;
    int updated = 0;
};

class CMacroLibrary {
public:
    CMacroLibrary() = default;
    CMacroLibrary(const CMacroLibrary&) = delete;
    CMacroLibrary& operator=(const CMacroLibrary&) = delete;
    CMacroLibrary(CMacroLibrary&&) = default;
    CMacroLibrary& operator=(CMacroLibrary&&) = default;

    int Count() const { return static_cast<int>(records_.size()); }
    bool Full() const { return Count() >= kMaxMacros; }

    // Record n, or null outside 0..Count()-1. A record stays where it is in
    // memory until it is removed, whatever else is added or removed.
    MacroRecord* At(int n);
    const MacroRecord* At(int n) const;

    // A new macro at the end: `name` cut to its field, no events, repeat
    // count 0. Null, adding nothing, when the library is full.
    MacroRecord* Add(std::u16string_view name);
    // A copy of `record` at the end, its counts and name brought into their
    // bounds. Null when the library is full.
    MacroRecord* Append(const MacroRecord& record);
    // False, changing nothing, when there is no record n.
    bool Remove(int n);
    void Clear();
    // The library becomes `records`, in order, up to kMaxMacros of them.
    void Assign(const std::vector<MacroRecord>& records);

    // The first macro whose name equals `name` ignoring case and the white
    // space around either; -1 for none. What the manager checks a new name
    // against.
    int FindByName(std::u16string_view name) const;

    SlotMatch FindForSlot(const ButtonSlot& slot) const;

    // Give `slot` macro n (CopyMacroToSlot). False, leaving the slot exactly
    // as it was, when there is no macro n: marking it a macro first would
    // turn a key command's key into a one-event macro.
    bool CopyToSlot(int n, ButtonSlot& slot) const;

    // Bring the library in line with the macro buttons of all five profiles:
    // a macro the library lacks is added from its slot, a library macro
    // whose slot holds other events takes the slot's. Profiles in order,
    // slots in order: of two slots with one name, the later one's events win.
    SyncResult Synchronise(const SettingsBlock& block);

private:
    std::vector<std::unique_ptr<MacroRecord>> records_;
};

// Give `slot` the macro: function code 16, the name as far as the slot
// holds it, the events, their count and the repeat count. The slot number
// and the program path stay as they are.
void CopyMacroToSlot(const MacroRecord& macro, ButtonSlot& slot);

// A record from outside (a file, another program) within the bounds every
// reader of it relies on: an event count of 0..40 and a name that ends
// inside its field, with zeros after it.
void NormaliseRecord(MacroRecord& record);

// Names as the user sees them: without the white space around them, and
// equal when they differ only in case.
std::u16string_view TrimmedName(std::u16string_view name);
bool SameMacroName(std::u16string_view a, std::u16string_view b);

}  // namespace tamber
