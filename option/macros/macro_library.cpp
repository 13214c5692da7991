#include "macro_library.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "common/text_field.h"

namespace tamber {

namespace {

bool IsNameSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\u00A0' ||
           c == u'\u3000';
}

// Case folding for the scripts a macro name is typed in: Latin, Greek and
// Cyrillic. Characters outside them compare as they are.
char16_t FoldCase(char16_t c) {
    if (c < 0x80) return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 0x20);
    // Latin Extended-A pairs: capital then small, except where the run shifts by one.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<char16_t>(c | 1);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c & 1) ? static_cast<char16_t>(c + 1) : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<char16_t>(c + 0x50);
    return c;
}

// The part of a macro's name that a slot holds: what CopyMacroToSlot keeps.
std::u16string_view SlotFormOfName(std::u16string_view name) {
    std::size_t n = std::min<std::size_t>(name.size(), kSlotMacroNameChars - 1);
    if (n < name.size() && n > 0 && name[n - 1] >= 0xD800 && name[n - 1] <= 0xDBFF) --n;
    return name.substr(0, n);
}

int ClampedEventCount(std::int64_t count) {
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, kMaxMacroEvents));
}

MacroEvent SlotEvent(const ButtonSlot& slot, int i) {
    MacroEvent e;
    std::memcpy(&e, slot.Data + i * sizeof e, sizeof e);
    return e;
}

bool SameEvents(const MacroRecord& macro, const ButtonSlot& slot) {
    if (macro.EventCount != ClampedEventCount(slot.DataCount) || macro.RepeatCount != slot.MacroRepeat)
        return false;
    for (int i = 0; i < ClampedEventCount(macro.EventCount); ++i) {
        const MacroEvent a = macro.Events[i];
        const MacroEvent b = SlotEvent(slot, i);
        if (a.KeyCode != b.KeyCode || a.KeyState != b.KeyState) return false;
        if (std::abs(int{a.Delay} - int{b.Delay}) > kSameDelayMs) return false;
    }
    return true;
}

// A library macro made from a slot the library does not know.
MacroRecord RecordFromSlot(const ButtonSlot& slot, std::u16string_view name) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.Name, SlotFormOfName(name));
    record.RepeatCount = slot.MacroRepeat;
    record.EventCount = ClampedEventCount(slot.DataCount);
    std::memcpy(record.Events, slot.Data, record.EventCount * sizeof(MacroEvent));
    return record;
}

}  // namespace

std::u16string_view TrimmedName(std::u16string_view name) {
    while (!name.empty() && IsNameSpace(name.front())) name.remove_prefix(1);
    while (!name.empty() && IsNameSpace(name.back())) name.remove_suffix(1);
    return name;
}

bool SameMacroName(std::u16string_view a, std::u16string_view b) {
    a = TrimmedName(a);
    b = TrimmedName(b);
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

void NormaliseRecord(MacroRecord& record) {
    record.EventCount = ClampedEventCount(record.EventCount);
    // A name that fills its field has no terminator: it loses its last unit.
    const std::u16string name(FieldText(record.Name));
    SetFieldText(record.Name, name);
}

void CopyMacroToSlot(const MacroRecord& macro, ButtonSlot& slot) {
    slot.FunctionCode = fn::kMacro;
    slot.DataCount = static_cast<std::uint16_t>(ClampedEventCount(macro.EventCount));
    std::memset(slot.SlotName, 0, sizeof slot.SlotName);
    SetFieldText(slot.SlotName, kSlotMacroNameChars, SlotFormOfName(FieldText(macro.Name)));
    static_assert(sizeof slot.Data == sizeof macro.Events);
    std::memcpy(slot.Data, macro.Events, sizeof slot.Data);
    slot.MacroRepeat = macro.RepeatCount;
}

MacroRecord* CMacroLibrary::At(int n) {
    return n >= 0 && n < Count() ? records_[static_cast<std::size_t>(n)].get() : nullptr;
}

const MacroRecord* CMacroLibrary::At(int n) const {
    return n >= 0 && n < Count() ? records_[static_cast<std::size_t>(n)].get() : nullptr;
}

MacroRecord* CMacroLibrary::Add(std::u16string_view name) {
    MacroRecord record;
    std::memset(&record, 0, sizeof record);
    SetFieldText(record.Name, name);
    return Append(record);
}

MacroRecord* CMacroLibrary::Append(const MacroRecord& record) {
    if (Full()) return nullptr;
    records_.push_back(std::make_unique<MacroRecord>(record));
    NormaliseRecord(*records_.back());
    return records_.back().get();
}

bool CMacroLibrary::Remove(int n) {
    if (!At(n)) return false;
    records_.erase(records_.begin() + n);
    return true;
}

void CMacroLibrary::Clear() { records_.clear(); }

void CMacroLibrary::Assign(const std::vector<MacroRecord>& records) {
    Clear();
    records_.reserve(std::min<std::size_t>(records.size(), kMaxMacros));
    for (const MacroRecord& record : records)
        if (!Append(record)) break;
}

int CMacroLibrary::FindByName(std::u16string_view name) const {
    for (int i = 0; i < Count(); ++i)
        if (SameMacroName(FieldText(records_[static_cast<std::size_t>(i)]->Name), name)) return i;
    return -1;
}

// The slot holds the name as CopyMacroToSlot left it, so each record is
// compared in that form: a name longer than the slot's field still finds
// its macro instead of adding a shortened copy at every start. White space
// is dropped on both sides, or a slot named " Fire" would add a new record
// at every start that never matched it.
SlotMatch CMacroLibrary::FindForSlot(const ButtonSlot& slot) const {
    const std::u16string_view slotName = TrimmedName(FieldText(slot.SlotName));
    if (slotName.empty()) return {};
    for (int i = 0; i < Count(); ++i) {
        const MacroRecord& record = *records_[static_cast<std::size_t>(i)];
        if (SameMacroName(SlotFormOfName(FieldText(record.Name)), slotName))
            return {i, SameEvents(record, slot)};
    }
    return {};
}

bool CMacroLibrary::CopyToSlot(int n, ButtonSlot& slot) const {
    const MacroRecord* macro = At(n);
    if (!macro) return false;
    CopyMacroToSlot(*macro, slot);
    return true;
}

SyncResult CMacroLibrary::Synchronise(const SettingsBlock& block) {
    SyncResult result;
    for (const ProfileRecord& profile : block.Profiles) {
        for (const ButtonSlot& slot : profile.MacroKeyInfo) {
            if (slot.FunctionCode != fn::kMacro) continue;
            // A macro without a name cannot be found again: it is left to its slot.
            const std::u16string_view name = TrimmedName(FieldText(slot.SlotName));
            if (name.empty()) continue;
            const SlotMatch match = FindForSlot(slot);
            if (match.index < 0) {
                if (Append(RecordFromSlot(slot, name))) ++result.added;
            } else if (!match.same) {
                MacroRecord& record = *At(match.index);
                std::memcpy(record.Events, slot.Data, sizeof record.Events);
                record.EventCount = ClampedEventCount(slot.DataCount);
                record.RepeatCount = slot.MacroRepeat;
                ++result.updated;
            }
        }
    }
    return result;
}

}  // namespace tamber
