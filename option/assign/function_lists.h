// The lists of the mouse function page and of the special function page,
// without the windows: where each list sits with its caption, which
// catalogue items it holds for a slot, which entry a slot shows as chosen,
// and the slot a pick of an entry makes.
//
// A pick does not write the working copy: it yields the edited slot, which
// the main window stores (StoreEditedSlot), so a pick is held to the same
// rules as every other request, the profile's only primary click among them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/settings_block.h"
#include "option/assign/button_catalogue.h"
#include "option/skin/skin_rect.h"

namespace tamber::assign {

enum class FunctionPage : std::uint8_t { Mouse, Special };

// One list box of a page, with the catalogue's items in list order.
struct FunctionList {
    int control;             // the list's control identifier
    unsigned caption;        // string drawn over it
    std::int32_t captionX;   // where the caption is drawn, page client coordinates
    std::int32_t captionY;
    skin::SkinRect rect;     // the list, page client coordinates
    std::span<const catalogue::ListItem> items;
};

// The mouse function page's five lists and the special function page's four.
std::span<const FunctionList> Lists(FunctionPage page);
const FunctionList* FindList(FunctionPage page, int control);

// How many entries `list` shows for `slot`: the tilt buttons are not
// offered the tilt functions, the last two entries of the click list.
int EntryCount(const FunctionList& list, int slot);

// The entry at `position` of `list` as `slot` sees it; nothing beyond the
// entries shown.
const catalogue::ListItem* EntryAt(const FunctionList& list, int slot, int position);

// Where a slot's function shows: a list and a position in it.
struct Selection {
    int list;
    int position;
    bool operator==(const Selection&) const = default;
};

// The entry that stands for `slot`'s function on `page`, or none. On the
// special function page codes 0 and 6 show alike, and a key command equal
// to a shortcut's keys shows as that shortcut. A function the slot is not
// offered shows nothing.
std::optional<Selection> SelectionFor(FunctionPage page, const ButtonSlot& slot, int slotIndex);

// The program file's path a program entry can hold: at most 259 characters.
inline constexpr std::size_t kMaxProgramPathChars = kProgramPathChars - 2;

// Whether `entry` runs a program: picking it asks for the program first.
bool AsksForProgram(const catalogue::ListItem& entry);

// The path the program dialog starts with: the slot's own when it runs a
// program, else none.
std::u16string_view ProgramPreset(const ButtonSlot& slot);

// The slot `before` becomes when `entry` is picked for it: the entry's
// function code, no name, no data. The program path is kept, or for the
// program entry set to `programPath`. Nothing when a program entry's path
// is empty or longer than 259 characters: cut, it would name another file.
std::optional<ButtonSlot> SlotAfterPick(const ButtonSlot& before, int slotIndex, const catalogue::ListItem& entry,
                                        std::u16string_view programPath = {});

// A pick on `page` in list `control` at `position` for slot `slotIndex` of
// the working copy's current profile, or of the profile the window shows
// while the mouse has not named one yet. Nothing when the slot or the
// position holds no entry, or the program path is refused.
std::optional<ButtonSlot> Pick(const SettingsBlock& working, int slotIndex, FunctionPage page, int control,
                               int position, std::u16string_view programPath = {});

}  // namespace tamber::assign
