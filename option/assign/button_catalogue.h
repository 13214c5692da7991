// The catalogue of button functions and keys that the assignment pages
// share: which page edits a function code and which list item stands for
// it, each slot's default function and label, the string of a function's
// name, and the key table between Windows virtual keys, HID keyboard
// usages and scan codes with the names of keys.
//
// Keys are stored as HID usages so that a key command names a position on
// the keyboard, whatever layout the user types with. Everything that
// depends on that layout goes through KeyLayout, so the rules here can be
// checked against made-up layouts.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/settings_block.h"

namespace tamber::catalogue {

// --- Function codes -----------------------------------------------------------

inline constexpr std::uint8_t kPrimaryClick = 1;
inline constexpr std::uint8_t kNothing = 0;
inline constexpr std::uint8_t kDisabled = 6;  // shown as "nothing" everywhere

// An item of a page's lists: list control `list`, position `position`,
// function `code`, named by string `text`.
struct ListItem {
    int list;
    int position;
    std::uint8_t code;
    unsigned text;
};

// The mouse function page's five lists and the special function page's four.
std::span<const ListItem> MouseFunctionItems();
std::span<const ListItem> SpecialFunctionItems();

// Codes 21 and 22 act on the wheel's tilt; slots 13 and 14 are the tilt
// itself and do not offer them.
bool OfferedForSlot(const ListItem& item, int slot);

// The item that stands for `code`, or nothing.
const ListItem* MouseFunctionItem(std::uint8_t code);
// Codes 0 and 6 share one item; a key command equal to a shortcut shows as
// that shortcut; any other key command, and codes with no item, show none.
const ListItem* SpecialFunctionItem(const ButtonSlot& slot);

// The page number of the main window on which `code` is edited.
int PageOfFunctionCode(std::uint8_t code);

// --- Slots --------------------------------------------------------------------

std::uint8_t DefaultFunction(int slot);
// The string that names the physical button; 0 outside 0..14.
unsigned SlotLabel(int slot);

// The string of a function's name; 0 when the name is not a string of the
// language library (key commands, macros, programs, unknown codes).
unsigned FunctionNameString(std::uint8_t code);

// A function's name: the string for most codes, the macro's name for a
// macro, the program's file name for a program; empty for a key command
// and for codes the catalogue does not know.
std::u16string FunctionName(std::uint8_t code, const ButtonSlot& slot,
                            const std::function<std::u16string(unsigned)>& text);

// --- Keys ---------------------------------------------------------------------

struct KeyEntry {
    std::uint32_t virtualKey;
    std::uint32_t usage;
    std::uint32_t scanCode;  // set-1 make code on a US keyboard; 0 beyond the positional keys
};

std::span<const KeyEntry> KeyTable();

inline constexpr std::uint32_t kFirstPositionalUsage = 0x04;
inline constexpr std::uint32_t kLastPositionalUsage = 0x45;
inline constexpr std::uint32_t kVirtualKeyEnter = 0x0D;
inline constexpr std::uint32_t kVirtualKeySeparator = 0x6C;  // what keypad Enter is looked up as
inline constexpr std::uint8_t kFirstModifierUsage = 0xE0;
inline constexpr std::uint8_t kLastModifierUsage = 0xE7;

// What the current keyboard layout says; Windows or a test's made-up layout.
class KeyLayout {
public:
    virtual ~KeyLayout() = default;
    // 0 when the layout has no such key.
    virtual std::uint32_t ScanCodeOf(std::uint32_t virtualKey) const = 0;
    // Left and right keys told apart; 0 when no key sits there.
    virtual std::uint32_t VirtualKeyOf(std::uint32_t scanCode) const = 0;
    // The character the key gives with no modifier held, as one UTF-16
    // unit, or 0 for none. Asking must not change what the user's next
    // keystroke gives (dead keys).
    virtual char16_t CharacterOf(std::uint32_t virtualKey) const = 0;
};

// The usage of the key at the virtual key's position in `layout`.
std::optional<std::uint8_t> UsageOfVirtualKey(std::uint32_t virtualKey, const KeyLayout& layout);
std::optional<std::uint32_t> VirtualKeyOfUsage(std::uint32_t usage, const KeyLayout& layout);

std::u16string VirtualKeyName(std::uint32_t virtualKey, const KeyLayout& layout);
std::u16string UsageName(std::uint32_t usage, const KeyLayout& layout);

// Modifier keys are never a key command's key: the modifiers are chosen on
// the page. Windows sends the generic Shift, Ctrl and Alt codes for
// injected input and older keyboards, so those count too.
bool IsModifierVirtualKey(std::uint32_t virtualKey);
bool IsModifierUsage(std::uint32_t usage);

}  // namespace tamber::catalogue
