// The macro record: one named macro of the library, the unit of the
// library in memory and of sequence.dat on disk. A button gets a macro by
// taking a copy of it into its slot; the slot's data area has the same
// event layout, so events move between the two as bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/settings_block.h"

namespace tamber {

inline constexpr int kMacroNameChars = 50;  // terminator included
// What a slot holds of a macro's name: 18 characters and the terminator,
// within the slot's 20-unit field.
inline constexpr int kSlotMacroNameChars = 19;

struct MacroRecord {
    char16_t Name[kMacroNameChars];  // NUL-terminated; the units after it zero
    std::int32_t RepeatCount;        // 0 in a new macro; 1..255 once the manager stored it
    std::int32_t EventCount;         // 0..40
    MacroEvent Events[kMaxMacroEvents];
};

static_assert(sizeof(MacroRecord) == 268);
static_assert(offsetof(MacroRecord, Name) == 0);
static_assert(offsetof(MacroRecord, RepeatCount) == 100);
static_assert(offsetof(MacroRecord, EventCount) == 104);
static_assert(offsetof(MacroRecord, Events) == 108);
static_assert(sizeof(MacroRecord::Events) == kSlotDataBytes, "a record's events fill a slot's data area");
static_assert(kSlotMacroNameChars <= kSlotNameChars);

}  // namespace tamber
