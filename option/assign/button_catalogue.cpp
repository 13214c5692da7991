/*
 * Holds the fixed tables behind button assignment and answers lookups over them by linear search.
 * Function codes map to list items of the mouse and special function pages, to the page that edits
 * them, and to name strings. Slots map to labels and default functions. The key table links
 * virtual keys, HID usages and scan codes. For usages in the positional range, conversion in
 * either direction goes through the KeyLayout passed in, so a stored usage follows the key's place
 * on the keyboard rather than the character it gives.
 */
#include "button_catalogue.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "common/text_field.h"
#include "option/assign/shortcuts.h"
#include "option/shell/option_rules.h"

namespace tamber::catalogue {

namespace {

// --- Lists --------------------------------------------------------------------

constexpr int kClickList = 2010, kCpiList = 2011, kScrollList = 2012, kProfileList = 2013, kLightList = 2014;
// The list numbers equal the control identifiers of the lists in function_lists.cpp, which
// collects a list's items by matching item.list against its control.
constexpr int kSpecialList = 2001, kEditList = 2002, kGameList = 2003, kMediaList = 2004;

// Each item is {list, position, code, string}. Items of one list must stay together and in
// position order: ItemsOf takes a list as one contiguous run, and position is both the row shown
// and the index into that run. In the click list, codes 21 and 22 must remain the last two entries
// so that EntryCount can hide them from tilt slots by shortening the run. No code occurs twice
// here, in kSpecialItems, or across both, so FindCode's first match is the only match.
constexpr ListItem kMouseItems[] = {
    {kClickList, 0, 1, 1203},  {kClickList, 1, 2, 1204},   {kClickList, 2, 3, 1205},  {kClickList, 3, 7, 1206},
    {kClickList, 4, 8, 1207},  {kClickList, 5, 4, 1208},   {kClickList, 6, 21, 1210}, {kClickList, 7, 22, 1226},
    {kCpiList, 0, 9, 1212},    {kCpiList, 1, 10, 1213},    {kCpiList, 2, 11, 1214},   {kCpiList, 3, 12, 1215},
    {kScrollList, 0, 18, 1217}, {kScrollList, 1, 19, 1218}, {kScrollList, 2, 20, 1219},
    {kProfileList, 0, 13, 1221}, {kProfileList, 1, 14, 1222}, {kProfileList, 2, 15, 1223},
    {kLightList, 0, 24, 1225},
};

// Code 6 is the row that code 0 also selects, through SpecialFunctionItem. A shortcut code
// returned by shortcut::ForKeys selects a row only if it appears here.
constexpr ListItem kSpecialItems[] = {
    {kSpecialList, 0, 57, 1303}, {kSpecialList, 1, 64, 1304}, {kSpecialList, 2, 65, 1305},
    {kSpecialList, 3, 66, 1306}, {kSpecialList, 4, 67, 1307}, {kSpecialList, 5, 17, 1308},
    {kSpecialList, 6, 6, 1309},  {kSpecialList, 7, 39, 1329}, {kSpecialList, 8, 33, 1330},
    {kEditList, 0, 48, 1311},    {kEditList, 1, 49, 1312},    {kEditList, 2, 50, 1313},
    {kEditList, 3, 51, 1314},    {kEditList, 4, 52, 1315},    {kEditList, 5, 53, 1316},
    {kEditList, 6, 54, 1317},    {kEditList, 7, 55, 1318},    {kEditList, 8, 56, 1319},
    {kGameList, 0, 42, 1321},    {kGameList, 1, 41, 1322},    {kGameList, 2, 37, 1323},
    {kGameList, 3, 36, 1324},    {kGameList, 4, 38, 1325},    {kGameList, 5, 40, 1326},
    {kGameList, 6, 35, 1327},    {kGameList, 7, 34, 1328},
    {kMediaList, 0, 30, 1337},   {kMediaList, 1, 31, 1338},   {kMediaList, 2, 32, 1339},
    {kMediaList, 3, 25, 1332},   {kMediaList, 4, 26, 1333},   {kMediaList, 5, 27, 1334},
    {kMediaList, 6, 28, 1335},   {kMediaList, 7, 29, 1336},
};

// Slots from 13 up are refused the click list's codes 21 and 22 by OfferedForSlot.
constexpr int kFirstTiltSlot = 13;

// Returns the first item carrying the code, or null when none does.
template <std::size_t N>
const ListItem* FindCode(const ListItem (&items)[N], std::uint8_t code) {
    for (const ListItem& item : items)
        if (item.code == code) return &item;
    return nullptr;
}

// --- Slots --------------------------------------------------------------------

constexpr unsigned kSlotLabels[kSlotCount] = {1800, 1801, 1807, 1803, 1804, 1805, 1806, 1806,
                                              1806, 1806, 1806, 1806, 1806, 1808, 1809};

// One string serves both kNothing and kDisabled in FunctionNameString.
constexpr unsigned kNothingName = 1209;
// Functions with a name but no list item.
constexpr std::pair<std::uint8_t, unsigned> kUnlistedNames[] = {{23, 1227}, {43, 1228}, {44, 1229}};
// FunctionNameString returns 0 for any code above this before searching any table.
constexpr std::uint8_t kLastNamedCode = 44;

// --- Keys ---------------------------------------------------------------------

constexpr KeyEntry kKeys[] = {
    // Letters A..Z.
    {0x41, 0x04, 0x1E}, {0x42, 0x05, 0x30}, {0x43, 0x06, 0x2E}, {0x44, 0x07, 0x20}, {0x45, 0x08, 0x12},
    {0x46, 0x09, 0x21}, {0x47, 0x0A, 0x22}, {0x48, 0x0B, 0x23}, {0x49, 0x0C, 0x17}, {0x4A, 0x0D, 0x24},
    {0x4B, 0x0E, 0x25}, {0x4C, 0x0F, 0x26}, {0x4D, 0x10, 0x32}, {0x4E, 0x11, 0x31}, {0x4F, 0x12, 0x18},
    {0x50, 0x13, 0x19}, {0x51, 0x14, 0x10}, {0x52, 0x15, 0x13}, {0x53, 0x16, 0x1F}, {0x54, 0x17, 0x14},
    {0x55, 0x18, 0x16}, {0x56, 0x19, 0x2F}, {0x57, 0x1A, 0x11}, {0x58, 0x1B, 0x2D}, {0x59, 0x1C, 0x15},
    {0x5A, 0x1D, 0x2C},
    // Digits 1..9, 0.
    {0x31, 0x1E, 0x02}, {0x32, 0x1F, 0x03}, {0x33, 0x20, 0x04}, {0x34, 0x21, 0x05}, {0x35, 0x22, 0x06},
    {0x36, 0x23, 0x07}, {0x37, 0x24, 0x08}, {0x38, 0x25, 0x09}, {0x39, 0x26, 0x0A}, {0x30, 0x27, 0x0B},
    // Enter, Esc, Backspace, Tab, Space.
    {0x0D, 0x28, 0x1C}, {0x1B, 0x29, 0x01}, {0x08, 0x2A, 0x0E}, {0x09, 0x2B, 0x0F}, {0x20, 0x2C, 0x39},
    // - = [ ] \ ; ' ` , . /
    {0xBD, 0x2D, 0x0C}, {0xBB, 0x2E, 0x0D}, {0xDB, 0x2F, 0x1A}, {0xDD, 0x30, 0x1B}, {0xDC, 0x31, 0x2B},
    {0xBA, 0x33, 0x27}, {0xDE, 0x34, 0x28}, {0xC0, 0x35, 0x29}, {0xBC, 0x36, 0x33}, {0xBE, 0x37, 0x34},
    {0xBF, 0x38, 0x35},
    // Caps Lock, F1..F12.
    {0x14, 0x39, 0x3A},
    {0x70, 0x3A, 0x3B}, {0x71, 0x3B, 0x3C}, {0x72, 0x3C, 0x3D}, {0x73, 0x3D, 0x3E}, {0x74, 0x3E, 0x3F},
    {0x75, 0x3F, 0x40}, {0x76, 0x40, 0x41}, {0x77, 0x41, 0x42}, {0x78, 0x42, 0x43}, {0x79, 0x43, 0x44},
    {0x7A, 0x44, 0x57}, {0x7B, 0x45, 0x58},
    // Print Screen, Scroll Lock, Pause; Insert, Home, Page Up, Delete, End, Page Down.
    {0x2C, 0x46, 0}, {0x91, 0x47, 0}, {0x13, 0x48, 0},
    {0x2D, 0x49, 0}, {0x24, 0x4A, 0}, {0x21, 0x4B, 0}, {0x2E, 0x4C, 0}, {0x23, 0x4D, 0}, {0x22, 0x4E, 0},
    // Right, Left, Down, Up.
    {0x27, 0x4F, 0}, {0x25, 0x50, 0}, {0x28, 0x51, 0}, {0x26, 0x52, 0},
    // Num Lock, keypad / * - + Enter.
    {0x90, 0x53, 0}, {0x6F, 0x54, 0}, {0x6A, 0x55, 0}, {0x6D, 0x56, 0}, {0x6B, 0x57, 0}, {0x6C, 0x58, 0},
    // Keypad 1..9, 0, dot.
    {0x61, 0x59, 0}, {0x62, 0x5A, 0}, {0x63, 0x5B, 0}, {0x64, 0x5C, 0}, {0x65, 0x5D, 0},
    {0x66, 0x5E, 0}, {0x67, 0x5F, 0}, {0x68, 0x60, 0}, {0x69, 0x61, 0}, {0x60, 0x62, 0}, {0x6E, 0x63, 0},
    // Applications.
    {0x5D, 0x65, 0},
    // Left and right Ctrl, Shift, Alt, Windows.
    {0xA2, 0xE0, 0}, {0xA0, 0xE1, 0}, {0xA4, 0xE2, 0}, {0x5B, 0xE3, 0},
    {0xA3, 0xE4, 0}, {0xA1, 0xE5, 0}, {0xA5, 0xE6, 0}, {0x5C, 0xE7, 0},
    // Mouse buttons, wherever a key is expected.
    {0xF1, 0xF1, 0}, {0xF2, 0xF2, 0}, {0xF3, 0xF3, 0}, {0xF4, 0xF4, 0}, {0xF5, 0xF5, 0},
};
// Compilation fails if an entry is added or removed without this count being changed too.
static_assert(std::size(kKeys) == 109);

// A code paired with a fixed display name. FindName searches arrays of these.
struct Name {
    std::uint32_t code;
    std::u16string_view text;
};

// Consulted first by VirtualKeyName. Virtual keys absent here, such as letters and digits, are
// named by the character the layout gives instead.
constexpr Name kVirtualKeyNames[] = {
    {0x08, u"BackSpace"}, {0x09, u"Tab"}, {0x0C, u"Clr"}, {0x0D, u"Enter"}, {0x10, u"Shift"}, {0x11, u"Ctrl"},
    {0x12, u"Alt"}, {0x13, u"Pause"}, {0x14, u"Caps Lock"}, {0x1B, u"Esc"}, {0x20, u"Space"},
    {0x21, u"Page Up"}, {0x22, u"Page Down"}, {0x23, u"End"}, {0x24, u"Home"}, {0x25, u"Left Arrow"},
    {0x26, u"Up Arrow"}, {0x27, u"Right Arrow"}, {0x28, u"Down Arrow"}, {0x29, u"Select"},
    {0x2A, u"Print Screen"}, {0x2B, u"Exe"}, {0x2C, u"Snapshot"}, {0x2D, u"Insert"}, {0x2E, u"Delete"},
    {0x2F, u"Help"}, {0x5B, u"Left Windows Button"}, {0x5C, u"Right Windows Button"}, {0x5D, u"APP"},
    {0x60, u"Num0"}, {0x61, u"Num1"}, {0x62, u"Num2"}, {0x63, u"Num3"}, {0x64, u"Num4"}, {0x65, u"Num5"},
    {0x66, u"Num6"}, {0x67, u"Num7"}, {0x68, u"Num8"}, {0x69, u"Num9"}, {0x6A, u"Num*"}, {0x6B, u"Num+"},
    {0x6C, u"NumRet"}, {0x6D, u"Num-"}, {0x6E, u"Num."}, {0x6F, u"Num/"},
    {0x70, u"F1"}, {0x71, u"F2"}, {0x72, u"F3"}, {0x73, u"F4"}, {0x74, u"F5"}, {0x75, u"F6"},
    {0x76, u"F7"}, {0x77, u"F8"}, {0x78, u"F9"}, {0x79, u"F10"}, {0x7A, u"F11"}, {0x7B, u"F12"},
    {0x90, u"Num Lock"}, {0x91, u"Scroll Lock"}, {0xA0, u"Left Shift"}, {0xA1, u"Right Shift"},
    {0xA2, u"Left Ctrl"}, {0xA3, u"Right Ctrl"}, {0xA4, u"Left Alt"}, {0xA5, u"Right Alt"},
    {0xF1, u"L Button"}, {0xF2, u"R Button"}, {0xF3, u"M Button"}, {0xF4, u"Button 5"}, {0xF5, u"Button 4"},
};

// Fixed names for usages above 0x39, used by UsageName without asking the layout. This includes
// F1..F12, although they lie inside the positional range.
constexpr Name kUsageNames[] = {
    {0x3A, u"F1"}, {0x3B, u"F2"}, {0x3C, u"F3"}, {0x3D, u"F4"}, {0x3E, u"F5"}, {0x3F, u"F6"},
    {0x40, u"F7"}, {0x41, u"F8"}, {0x42, u"F9"}, {0x43, u"F10"}, {0x44, u"F11"}, {0x45, u"F12"},
    {0x46, u"Print Screen"}, {0x47, u"Scroll Lock"}, {0x48, u"Break"}, {0x49, u"Insert"}, {0x4A, u"Home"},
    {0x4B, u"Page Up"}, {0x4C, u"Delete"}, {0x4D, u"End"}, {0x4E, u"Page Down"}, {0x4F, u"Right Arrow"},
    {0x50, u"Left Arrow"}, {0x51, u"Down Arrow"}, {0x52, u"Up Arrow"}, {0x53, u"Num Lock"}, {0x54, u"Num_/"},
    {0x55, u"Num_*"}, {0x56, u"Num_-"}, {0x57, u"Num_+"}, {0x58, u"Num_Enter"}, {0x59, u"Num_1"},
    {0x5A, u"Num_2"}, {0x5B, u"Num_3"}, {0x5C, u"Num_4"}, {0x5D, u"Num_5"}, {0x5E, u"Num_6"},
    {0x5F, u"Num_7"}, {0x60, u"Num_8"}, {0x61, u"Num_9"}, {0x62, u"Num_0"}, {0x63, u"Num_."},
    {0x64, u"Europe 2"}, {0x65, u"APP"}, {0x82, u"Sleep"}, {0xE0, u"Left Ctrl"}, {0xE1, u"Left Shift"},
    {0xE2, u"Left Alt"}, {0xE3, u"Left Windows"}, {0xE4, u"Right Ctrl"}, {0xE5, u"Right Shift"},
    {0xE6, u"Right Alt"}, {0xE7, u"Right Windows"}, {0xF1, u"L Button"}, {0xF2, u"R Button"},
    {0xF3, u"M Button"}, {0xF4, u"Button 5"}, {0xF5, u"Button 4"},
};

// An empty view means no name; callers test empty() rather than a separate flag.
template <std::size_t N>
std::u16string_view FindName(const Name (&names)[N], std::uint32_t code) {
    for (const Name& name : names)
        if (name.code == code) return name.text;
    return {};
}

// Only usages 0x04..0x45 carry a nonzero scan code in kKeys, and only they are translated through
// the layout.
bool IsPositional(std::uint32_t usage) { return usage >= kFirstPositionalUsage && usage <= kLastPositionalUsage; }

// Each virtual key and each usage occurs once in kKeys, so this lookup and ByUsage each have at
// most one match.
const KeyEntry* ByVirtualKey(std::uint32_t virtualKey) {
    for (const KeyEntry& key : kKeys)
        if (key.virtualKey == virtualKey) return &key;
    return nullptr;
}

const KeyEntry* ByUsage(std::uint32_t usage) {
    for (const KeyEntry& key : kKeys)
        if (key.usage == usage) return &key;
    return nullptr;
}

// Only positional entries are considered, so a scan code can resolve only to a positional usage.
const KeyEntry* PositionalByScanCode(std::uint32_t scanCode) {
    for (const KeyEntry& key : kKeys)
        if (IsPositional(key.usage) && key.scanCode == scanCode) return &key;
    return nullptr;
}

// Generic Shift, Ctrl and Alt, and the Windows keys' left/right pairs.
constexpr std::uint32_t kGenericModifiers[] = {0x10, 0x11, 0x12};

}  // namespace

// --- Function codes -----------------------------------------------------------

std::span<const ListItem> MouseFunctionItems() { return kMouseItems; }
std::span<const ListItem> SpecialFunctionItems() { return kSpecialItems; }

// Only the click list's codes 21 and 22 are withheld, and only for slots 13 and up. Slot 14 with
// item {kClickList, 6, 21} gives false; slot 2 with the same item gives true; any item of another
// list gives true.
bool OfferedForSlot(const ListItem& item, int slot) {
    return !(slot >= kFirstTiltSlot && item.list == kClickList && (item.code == 21 || item.code == 22));
}

const ListItem* MouseFunctionItem(std::uint8_t code) { return FindCode(kMouseItems, code); }

const ListItem* SpecialFunctionItem(const ButtonSlot& slot) {
    const std::uint8_t code = slot.FunctionCode;
    // Code 0 resolves to the item of code 6, so both select the same row.
    if (code == kNothing) return FindCode(kSpecialItems, kDisabled);
    if (code == fn::kKeyCommand) {
        // Data[1] and Data[0] are passed in that order. A key command that matches no shortcut, or
        // a shortcut code missing from kSpecialItems, yields null.
        const shortcut::Shortcut* pair = shortcut::ForKeys(slot.Data[1], slot.Data[0]);
        return pair ? FindCode(kSpecialItems, pair->code) : nullptr;
    }
    return FindCode(kSpecialItems, code);
}

int PageOfFunctionCode(std::uint8_t code) {
    if (code == fn::kKeyCommand) return page_number::kKeyCommand;
    if (code == fn::kMacro) return page_number::kMacroManager;
    // Everything else, codes the catalogue does not know among them, goes to
    // the special function page, which can show any code.
    return MouseFunctionItem(code) ? page_number::kMouseFunction : page_number::kSpecialFunction;
}

// --- Slots --------------------------------------------------------------------

std::uint8_t DefaultFunction(int slot) { return DefaultFunctionCode(slot); }

// A negative or too-large slot gives 0 rather than reading past kSlotLabels.
unsigned SlotLabel(int slot) { return slot >= 0 && slot < kSlotCount ? kSlotLabels[slot] : 0; }

// Order matters. Codes 0 and 6 come first. Next, codes whose names come from elsewhere (key
// command, macro, program) give 0. Then the unlisted names are searched, then the mouse table,
// then the special table.
unsigned FunctionNameString(std::uint8_t code) {
    if (code == kNothing || code == kDisabled) return kNothingName;
    if (code > kLastNamedCode || code == fn::kKeyCommand || code == fn::kMacro || code == fn::kRunProgram)
        return 0;
    for (const auto& [unlisted, text] : kUnlistedNames)
        if (unlisted == code) return text;
    if (const ListItem* item = MouseFunctionItem(code)) return item->text;
    if (const ListItem* item = FindCode(kSpecialItems, code)) return item->text;
    return 0;
}

// The text callback turns a string number into text and is called only with a nonzero number.
// Macros and programs take their names from the slot itself.
std::u16string FunctionName(std::uint8_t code, const ButtonSlot& slot,
                            const std::function<std::u16string(unsigned)>& text) {
    if (code == fn::kMacro) return std::u16string(FieldText(slot.SlotName));
    if (code == fn::kRunProgram) {
        const std::u16string path(FieldText(slot.ProgramPath));
        // The name is whatever follows the last backslash, slash or colon. C:\Tools\app.exe gives
        // app.exe, and C:app.exe gives app.exe. A path with none of these is returned whole, and a
        // path ending in a separator gives an empty name.
        const std::size_t cut = path.find_last_of(u"\\/:");
        return cut == std::u16string::npos ? path : path.substr(cut + 1);
    }
    const unsigned id = FunctionNameString(code);
    return id ? text(id) : std::u16string{};
}

// --- Keys ---------------------------------------------------------------------

std::span<const KeyEntry> KeyTable() { return kKeys; }

// An unknown virtual key gives nullopt. For a positional key, the table's usage is replaced by the
// usage of the entry whose scan code the layout reports. Example: virtual key 0x5A has usage 0x1D
// in the table; if the layout puts it at scan code 0x15, entry {0x59, 0x1C, 0x15} is found and
// 0x1C is returned. A scan code that matches no positional entry keeps the table's usage.
std::optional<std::uint8_t> UsageOfVirtualKey(std::uint32_t virtualKey, const KeyLayout& layout) {
    const KeyEntry* entry = ByVirtualKey(virtualKey);
    if (!entry) return std::nullopt;
    if (IsPositional(entry->usage)) {
        // The key the user pressed is named by where it sits, so a German
        // user's Z (at the US Y) is stored as the usage of that position.
        // A layout that gives no scan code keeps the table's usage.
        if (const std::uint32_t scan = layout.ScanCodeOf(virtualKey))
            if (const KeyEntry* at = PositionalByScanCode(scan)) return static_cast<std::uint8_t>(at->usage);
    }
    return static_cast<std::uint8_t>(entry->usage);
}

// This is the inverse of UsageOfVirtualKey. A non-positional usage maps straight to its table
// virtual key. A positional usage asks the layout which virtual key sits at the entry's scan code,
// so the result can be a present optional holding 0 when the layout has no key there.
std::optional<std::uint32_t> VirtualKeyOfUsage(std::uint32_t usage, const KeyLayout& layout) {
    const KeyEntry* entry = ByUsage(usage);
    if (!entry) return std::nullopt;
    if (!IsPositional(entry->usage)) return entry->virtualKey;
    return layout.VirtualKeyOf(entry->scanCode);
}

std::u16string VirtualKeyName(std::uint32_t virtualKey, const KeyLayout& layout) {
    if (const std::u16string_view name = FindName(kVirtualKeyNames, virtualKey); !name.empty())
        return std::u16string(name);
    char16_t c = layout.CharacterOf(virtualKey);
    if (c == 0) return {};
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return std::u16string(1, c);
}

// Usages below 0x04 get no name. Usages 0x04..0x39 are named through the layout: for example, 0x04
// is found with scan code 0x1E, and the layout's virtual key at that scan code is named by
// VirtualKeyName. A missing or zero virtual key gives an empty name. Higher usages come from
// kUsageNames and are empty when absent from it.
std::u16string UsageName(std::uint32_t usage, const KeyLayout& layout) {
    if (usage < kFirstPositionalUsage) return {};
    if (usage <= 0x39) {
        const std::optional<std::uint32_t> virtualKey = VirtualKeyOfUsage(usage, layout);
        return virtualKey && *virtualKey ? VirtualKeyName(*virtualKey, layout) : std::u16string{};
    }
    return std::u16string(FindName(kUsageNames, usage));
}

// The generic codes 0x10..0x12 are not in kKeys, so they are tested first. Any other virtual key
// counts as a modifier when its table usage lies in 0xE0..0xE7; for example, 0x5B maps to 0xE3.
bool IsModifierVirtualKey(std::uint32_t virtualKey) {
    if (std::find(std::begin(kGenericModifiers), std::end(kGenericModifiers), virtualKey) !=
        std::end(kGenericModifiers))
        return true;
    const KeyEntry* entry = ByVirtualKey(virtualKey);
    return entry && IsModifierUsage(entry->usage);
}

bool IsModifierUsage(std::uint32_t usage) { return usage >= kFirstModifierUsage && usage <= kLastModifierUsage; }

}  // namespace tamber::catalogue
