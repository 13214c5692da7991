/*
 * Builds each function page's list boxes by pairing fixed placements with the catalogue's items.
 * It then answers the questions the page window asks of them: how many rows a slot sees, which row
 * a slot's function selects, and what slot a pick produces. The list arrays are built once on
 * first use and hold spans into the catalogue's constant tables. Picks start from the working
 * copy's slot and return a new slot value; storing it is left to the caller.
 */
#include "function_lists.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/text_field.h"
#include "option/shell/option_rules.h"

namespace tamber::assign {

namespace {

using catalogue::ListItem;

// Where each list sits; the items come from the catalogue.
struct ListPlace {
    int control;
    unsigned caption;
    std::int32_t captionX, captionY;
    skin::SkinRect rect;
};

// The order here is the order Lists() returns, which the window also uses for its list boxes. Each
// control number must equal the catalogue's list number, or the list gets no items.
constexpr ListPlace kMousePlaces[] = {
    {2010, 1202, 17, 10, {11, 27, 164, 140}},
    {2011, 1211, 17, 153, {11, 169, 164, 282}},
    {2012, 1216, 199, 10, {193, 27, 346, 140}},
    {2013, 1220, 199, 153, {193, 169, 346, 282}},
    {2014, 1224, 381, 10, {376, 27, 530, 140}},
};

constexpr ListPlace kSpecialPlaces[] = {
    {2001, 1302, 17, 10, {11, 27, 164, 140}},
    {2002, 1310, 17, 153, {11, 169, 164, 282}},
    {2003, 1320, 199, 10, {193, 27, 346, 140}},
    {2004, 1331, 199, 153, {193, 169, 346, 282}},
};

// The catalogue keeps each list's items together and in position order;
// a list is the run of them with its control.
std::span<const ListItem> ItemsOf(std::span<const ListItem> all, int control) {
    // A control with no items leaves first at the end, so last is the end too and the span is
    // empty.
    const auto first = std::find_if(all.begin(), all.end(), [&](const ListItem& i) { return i.list == control; });
    const auto last = std::find_if(first, all.end(), [&](const ListItem& i) { return i.list != control; });
    return {first, last};
}

template <std::size_t N>
std::array<FunctionList, N> Build(const ListPlace (&places)[N], std::span<const ListItem> items) {
    std::array<FunctionList, N> lists{};
    for (std::size_t i = 0; i < N; ++i) {
        const ListPlace& p = places[i];
        lists[i] = {p.control, p.caption, p.captionX, p.captionY, p.rect, ItemsOf(items, p.control)};
    }
    return lists;
}

const std::array<FunctionList, std::size(kMousePlaces)>& MouseLists() {
    // Built on the first call. A local static is initialised only once, even if the first calls
    // race.
    static const auto lists = Build(kMousePlaces, catalogue::MouseFunctionItems());
    return lists;
}

const std::array<FunctionList, std::size(kSpecialPlaces)>& SpecialLists() {
    static const auto lists = Build(kSpecialPlaces, catalogue::SpecialFunctionItems());
    return lists;
}

}  // namespace

// Any page other than Mouse gets the special lists.
std::span<const FunctionList> Lists(FunctionPage page) {
    if (page == FunctionPage::Mouse) return MouseLists();
    return SpecialLists();
}

const FunctionList* FindList(FunctionPage page, int control) {
    for (const FunctionList& list : Lists(page))
        if (list.control == control) return &list;
    return nullptr;
}

// Counts only the offered prefix. In the click list, slot 13 stops at position 6 (code 21), giving
// 6 of 8 rows, while slot 0 gets all 8.
int EntryCount(const FunctionList& list, int slot) {
    // What a slot is not offered sits at the end of its list, so the
    // entries before keep their positions.
    int count = 0;
    while (count < static_cast<int>(list.items.size()) && catalogue::OfferedForSlot(list.items[count], slot)) ++count;
    return count;
}

const ListItem* EntryAt(const FunctionList& list, int slot, int position) {
    // Bounded by the slot's count rather than the list size, so slot 13 asking for click position
    // 6 gets null.
    if (position < 0 || position >= EntryCount(list, slot)) return nullptr;
    return &list.items[position];
}

std::optional<Selection> SelectionFor(FunctionPage page, const ButtonSlot& slot, int slotIndex) {
    const ListItem* item = page == FunctionPage::Mouse ? catalogue::MouseFunctionItem(slot.FunctionCode)
                                                       : catalogue::SpecialFunctionItem(slot);
    if (item == nullptr) return std::nullopt;
    const FunctionList* list = FindList(page, item->list);
    // The pointer comparison rejects a function the slot is not offered. A tilt slot holding code
    // 21 finds the item, but EntryAt returns null for that item's position.
    if (list == nullptr || EntryAt(*list, slotIndex, item->position) != item) return std::nullopt;
    return Selection{item->list, item->position};
}

bool AsksForProgram(const ListItem& entry) { return entry.code == fn::kRunProgram; }

std::u16string_view ProgramPreset(const ButtonSlot& slot) {
    return slot.FunctionCode == fn::kRunProgram ? FieldText(slot.ProgramPath) : std::u16string_view{};
}

std::optional<ButtonSlot> SlotAfterPick(const ButtonSlot& before, int slotIndex, const ListItem& entry,
                                        std::u16string_view programPath) {
    if (!IsSlotIndex(slotIndex)) return std::nullopt;
    // Starting from a copy keeps every field not reset below, including the program path when a
    // non-program entry is picked.
    ButtonSlot after = before;
    if (AsksForProgram(entry)) {
        // An empty path would have Monitor open nothing in particular, which
        // the shell takes as its current folder.
        if (programPath.empty() || programPath.size() > kMaxProgramPathChars) return std::nullopt;
        SetFieldText(after.ProgramPath, programPath);
    }
    after.SlotNumber = static_cast<std::uint8_t>(slotIndex);
    after.FunctionCode = entry.code;
    std::fill(std::begin(after.SlotName), std::end(after.SlotName), u'\0');
    after.DataCount = 0;
    // The data bytes and their count are cleared, so any key command or macro data from the
    // previous function is dropped.
    std::memset(after.Data, 0, sizeof after.Data);
    return after;
}

std::optional<ButtonSlot> Pick(const SettingsBlock& working, int slotIndex, FunctionPage page, int control,
                               int position, std::u16string_view programPath) {
    if (!IsSlotIndex(slotIndex)) return std::nullopt;
    const FunctionList* list = FindList(page, control);
    const ListItem* entry = list ? EntryAt(*list, slotIndex, position) : nullptr;
    if (entry == nullptr) return std::nullopt;
    // The base slot is read from the working copy's effective profile, not from any copy the page
    // holds.
    const ButtonSlot& slot = working.Profiles[EffectiveProfile(working)].MacroKeyInfo[slotIndex];
    return SlotAfterPick(slot, slotIndex, *entry, programPath);
}

}  // namespace tamber::assign
