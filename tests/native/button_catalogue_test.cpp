/*
 * Checks two parts of the assignment pages against fixed tables. The first is the function
 * catalogue: which page each function code opens, the mouse and special lists, name string ids,
 * slot defaults and labels, and how a stored slot maps back to a special-page item. The second is
 * the key table: it stores keys by their physical position as usage numbers and turns them back
 * into virtual keys and names through a KeyLayout. Two layouts made up in this file supply the
 * scan codes and characters, so the expected usages and names do not depend on the machine's
 * keyboard.
 */
#include "option/assign/button_catalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "common/text_field.h"
#include "option/assign/shortcuts.h"
#include "option/shell/option_rules.h"

namespace tamber::catalogue {
namespace {

std::string Narrow(std::u16string_view text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// --- Function codes -----------------------------------------------------------

TEST(Catalogue, EveryCodeHasItsPageAndAtMostOneListItem) {
    // insert().second is false for a code already seen, so a code listed twice in the same list
    // fails on its second item.
    std::set<int> mouseCodes, specialCodes;
    for (const ListItem& item : MouseFunctionItems()) {
        EXPECT_TRUE(mouseCodes.insert(item.code).second) << int{item.code};
        // Each mouse-list code must open the mouse-function page, and its list text must be the
        // same string id that FunctionNameString gives.
        EXPECT_EQ(PageOfFunctionCode(item.code), page_number::kMouseFunction) << int{item.code};
        EXPECT_EQ(FunctionNameString(item.code), item.text) << int{item.code};
    }
    for (const ListItem& item : SpecialFunctionItems()) {
        EXPECT_TRUE(specialCodes.insert(item.code).second) << int{item.code};
        EXPECT_EQ(PageOfFunctionCode(item.code), page_number::kSpecialFunction) << int{item.code};
        // Shortcuts (48 and up) have names only in their lists.
        if (item.code != kDisabled && item.code != fn::kRunProgram && item.code <= 44)
            EXPECT_EQ(FunctionNameString(item.code), item.text) << int{item.code};
    }
    // Sweeps all 256 byte values. The key command and the macro have pages of their own. Any other
    // code opens the mouse page exactly when it is in the mouse list, so no stray code reaches
    // that page.
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<std::uint8_t>(code);
        const int page = PageOfFunctionCode(c);
        if (code == fn::kKeyCommand) EXPECT_EQ(page, page_number::kKeyCommand);
        else if (code == fn::kMacro) EXPECT_EQ(page, page_number::kMacroManager);
        else EXPECT_EQ(page == page_number::kMouseFunction, mouseCodes.count(code) == 1) << code;
        // The main window's own reckoning agrees with the catalogue.
        EXPECT_EQ(PageNumberForFunctionCode(c), page) << code;
    }
}

// next[item.list]++ starts at 0 for each list id, so the items of one list must carry positions 0,
// 1, 2… in order; a gap or a repeat fails.
TEST(Catalogue, ListPositionsRunFromZeroInEachList) {
    for (auto items : {MouseFunctionItems(), SpecialFunctionItems()}) {
        std::map<int, int> next;
        for (const ListItem& item : items) EXPECT_EQ(item.position, next[item.list]++) << item.list;
    }
}

// Codes 0 and 6 share string 1209. A 0 means the code has no name string, for example 5, 16, 45 or
// 255.
TEST(Catalogue, FunctionNameStrings) {
    const struct {
        std::uint8_t code;
        unsigned text;
    } cases[] = {
        {0, 1209},  {6, 1209},  {1, 1203},  {21, 1210}, {22, 1226}, {24, 1225}, {25, 1332}, {30, 1337},
        {42, 1321}, {23, 1227}, {43, 1228}, {44, 1229}, {5, 0},     {16, 0},    {17, 0},    {45, 0},
        {57, 0},    {67, 0},    {255, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(FunctionNameString(c.code), c.text) << int{c.code};
}

TEST(Catalogue, FunctionNamesOfMacrosAndProgramsComeFromTheSlot) {
    ButtonSlot slot{};
    SetFieldText(slot.SlotName, u"Reload");
    SetFieldText(slot.ProgramPath, u"C:\\Games\\tool.exe");
    // The lambda turns a string id into "#" plus its last digit. So "#3" for code 1 shows that
    // FunctionName asked for id 1203, the id the table above gives code 1.
    const auto text = [](unsigned id) { return u"#" + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)); };
    // A macro is named by the slot's SlotName and a program by the file-name part of ProgramPath,
    // not through the string ids.
    EXPECT_EQ(FunctionName(fn::kMacro, slot, text), u"Reload");
    EXPECT_EQ(FunctionName(fn::kRunProgram, slot, text), u"tool.exe");
    EXPECT_EQ(FunctionName(1, slot, text), u"#3");  // 1203
    // The key command and code 70 get no name.
    EXPECT_EQ(FunctionName(fn::kKeyCommand, slot, text), u"");
    EXPECT_EQ(FunctionName(70, slot, text), u"");
}

TEST(Catalogue, SlotDefaultsAndLabels) {
    // kSlotCount is 15 here. Slots 6 to 12 all share label 1806, and label 1802 is never given.
    const std::uint8_t defaults[kSlotCount] = {1, 2, 3, 7, 8, 13, 0, 21, 0, 0, 0, 0, 0, 9, 10};
    const unsigned labels[kSlotCount] = {1800, 1801, 1807, 1803, 1804, 1805, 1806, 1806,
                                         1806, 1806, 1806, 1806, 1806, 1808, 1809};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        EXPECT_EQ(DefaultFunction(slot), defaults[slot]) << slot;
        EXPECT_EQ(SlotLabel(slot), labels[slot]) << slot;
        EXPECT_NE(SlotLabel(slot), 1802u);
    }
    // A slot outside 0..kSlotCount-1 gets label 0 rather than reading past the table.
    EXPECT_EQ(SlotLabel(-1), 0u);
    EXPECT_EQ(SlotLabel(kSlotCount), 0u);
}

// Slots 13 and up are refused codes 21 and 22; every other pair of slot and mouse item is offered.
TEST(Catalogue, TiltSlotsAreNotOfferedTheTiltFunctions) {
    for (const ListItem& item : MouseFunctionItems())
        for (int slot = 0; slot < kSlotCount; ++slot)
            EXPECT_EQ(OfferedForSlot(item, slot), !(slot >= 13 && (item.code == 21 || item.code == 22)))
                << int{item.code} << " " << slot;
}

TEST(Catalogue, SpecialPageShowsShortcutsAndNothingAlike) {
    // Builds a slot with the key in Data[0] and the modifier in Data[1]. It returns the code of
    // the special item found, or -1 when SpecialFunctionItem finds none.
    const auto itemFor = [](std::uint8_t code, std::uint8_t modifier, std::uint8_t key) {
        ButtonSlot slot{};
        slot.FunctionCode = code;
        slot.Data[0] = key;
        slot.Data[1] = modifier;
        const ListItem* item = SpecialFunctionItem(slot);
        return item ? item->code : -1;
    };
    // Codes 0 and 6 both show as the disabled item.
    EXPECT_EQ(itemFor(0, 0, 0), kDisabled);
    EXPECT_EQ(itemFor(6, 0, 0), kDisabled);
    // A key command is matched to a shortcut by modifier and key together: Ctrl with key 0x06 is
    // shortcut 49, and Shift with the same key is none.
    EXPECT_EQ(itemFor(fn::kKeyCommand, shortcut::modifier::kCtrl, 0x06), 49);
    EXPECT_EQ(itemFor(fn::kKeyCommand, shortcut::modifier::kWindows, 0x07), 67);
    EXPECT_EQ(itemFor(fn::kKeyCommand, shortcut::modifier::kShift, 0x06), -1);
    EXPECT_EQ(itemFor(23, 0, 0), -1);
    EXPECT_EQ(itemFor(63, 0, 0), -1);
    // A slot that already holds a shortcut's code finds that shortcut even with empty data.
    for (const shortcut::Shortcut& s : shortcut::kShortcuts) EXPECT_EQ(itemFor(s.code, 0, 0), s.code);
}

// --- Keys ---------------------------------------------------------------------

// A made-up layout: the US keyboard, or the German one, where Y and Z trade
// places, the keys right of L give umlauts and the key left of 1 is a dead
// circumflex. Characters come back in lower case, as layouts give them.
class FakeLayout : public KeyLayout {
public:
    explicit FakeLayout(bool german) : german_(german) {}

    // The German layout gives Z and Y each other's scan codes and moves three OEM keys. It gives 0
    // to 0xDB, 0xDD and 0xBD, and takes every other scan code from KeyTable itself; a key not in
    // the table gets 0.
    std::uint32_t ScanCodeOf(std::uint32_t vk) const override {
        if (german_ && vk == 'Z') return 0x15;
        if (german_ && vk == 'Y') return 0x2C;
        if (german_ && vk == 0xBA) return 0x1A;  // Ü
        if (german_ && vk == 0xC0) return 0x27;  // Ö
        if (german_ && vk == 0xDC) return 0x29;  // ^
        if (german_ && (vk == 0xDB || vk == 0xDD || vk == 0xBD)) return 0;  // elsewhere; not asked
        for (const KeyEntry& key : KeyTable())
            if (key.virtualKey == vk) return key.scanCode;
        return 0;
    }
    // Inverts ScanCodeOf by trying virtual keys 1 to 255, and the first match wins. Scan code 0
    // never matches, so keys without a position map back to nothing.
    std::uint32_t VirtualKeyOf(std::uint32_t scan) const override {
        for (std::uint32_t vk = 1; vk < 256; ++vk)
            if (scan != 0 && ScanCodeOf(vk) == scan) return vk;
        return 0;
    }
    // Letters come back in lower case and digits as themselves. The German layout adds ü, ö and
    // the dead ^; a 0 means the key has no character.
    char16_t CharacterOf(std::uint32_t vk) const override {
        if (vk >= 'A' && vk <= 'Z') return static_cast<char16_t>(u'a' + (vk - 'A'));
        if (vk >= '0' && vk <= '9') return static_cast<char16_t>(vk);
        if (german_) {
            if (vk == 0xBA) return u'\u00FC';  // ü
            if (vk == 0xC0) return u'\u00F6';  // ö
            if (vk == 0xDC) return u'^';       // dead: named, never typed
        }
        if (vk == 0xBA) return u';';
        if (vk == 0xC0) return u'`';
        if (vk == 0xBD) return u'-';
        return 0;
    }

private:
    bool german_;
};

// The same letters on a Cyrillic layout: characters far beyond one byte.
class CyrillicLayout : public FakeLayout {
public:
    CyrillicLayout() : FakeLayout(false) {}
    // Only Q and F change; every other key falls back to the US answers.
    char16_t CharacterOf(std::uint32_t vk) const override {
        if (vk == 'Q') return u'\u0439';  // й
        if (vk == 'F') return u'\u0410';  // А
        return FakeLayout::CharacterOf(vk);
    }
};

TEST(KeyTable, EveryEntryRoundTripsOnTheUsLayout) {
    const FakeLayout us(false);
    // Each entry must have a usage of its own, and on the US layout it must go from virtual key to
    // usage and back unchanged.
    ASSERT_EQ(KeyTable().size(), 109u);
    std::set<std::uint32_t> usages;
    for (const KeyEntry& key : KeyTable()) {
        SCOPED_TRACE(key.virtualKey);
        EXPECT_TRUE(usages.insert(key.usage).second);
        EXPECT_EQ(UsageOfVirtualKey(key.virtualKey, us), key.usage);
        EXPECT_EQ(VirtualKeyOfUsage(key.usage, us), key.virtualKey);
        // An entry carries a scan code exactly when its usage lies in the positional range, where
        // the layout decides the key.
        const bool positional = key.usage >= kFirstPositionalUsage && key.usage <= kLastPositionalUsage;
        EXPECT_EQ(key.scanCode != 0, positional);
    }
    // Usages 0x32 and 0x64 are not in the table at all.
    EXPECT_EQ(usages.count(0x32) + usages.count(0x64), 0u);
}

// Keys are stored by position. On the German layout Z, at scan code 0x15, gets usage 0x1C, the one
// the US Y has. A media key such as 0xAD gets no usage. 0xDB has no scan code there, so the
// table's own usage 0x2F is kept.
TEST(KeyTable, KeysAreStoredByPosition) {
    const FakeLayout us(false), de(true);
    const struct {
        const KeyLayout& layout;
        std::uint32_t virtualKey;
        std::optional<std::uint8_t> usage;
    } cases[] = {
        {us, 'Y', 0x1C},  {us, 'Z', 0x1D},  {de, 'Z', 0x1C}, {de, 'Y', 0x1D}, {de, 0xC0, 0x33},
        {us, 0x6C, 0x58}, {us, 0x0D, 0x28}, {us, 0xAD, std::nullopt},  // a media key has no usage
        {de, 0xDB, 0x2F},  // no scan code in the layout: the table's usage stays
    };
    for (const auto& c : cases) EXPECT_EQ(UsageOfVirtualKey(c.virtualKey, c.layout), c.usage) << c.virtualKey;
    // The reverse direction also goes through the layout: usage 0x1C on the German layout is the Z
    // key, and usage 0x32, which is not in the table, gives nullopt.
    EXPECT_EQ(VirtualKeyOfUsage(0x1C, de), std::optional<std::uint32_t>('Z'));
    EXPECT_EQ(VirtualKeyOfUsage(0x32, us), std::nullopt);
}

// Names come from the key's character on the given layout. The US 'y' comes back as "Y" while
// Cyrillic й stays as the layout gives it. Keys without a character have fixed names such as
// "Num_Enter" or "Left Shift", and usages outside the table, such as 0x00, 0x32 or 0x66, get an
// empty name.
TEST(KeyNames, NamesFollowTheLayout) {
    const FakeLayout us(false), de(true);
    const CyrillicLayout ru;
    const struct {
        const KeyLayout& layout;
        std::uint32_t usage;
        std::u16string name;
    } cases[] = {
        {us, 0x1C, u"Y"},          {de, 0x1C, u"Z"},        {de, 0x1D, u"Y"},
        {us, 0x33, u";"},          {de, 0x33, u"\u00F6"},   {de, 0x2F, u"\u00FC"},
        {de, 0x35, u"^"},          {ru, 0x14, u"\u0439"},   {ru, 0x09, u"\u0410"},
        {us, 0x1E, u"1"},          {us, 0x28, u"Enter"},    {us, 0x58, u"Num_Enter"},
        {us, 0x48, u"Break"},      {us, 0x46, u"Print Screen"}, {us, 0xE1, u"Left Shift"},
        {us, 0xF4, u"Button 5"},   {us, 0x00, u""},         {us, 0x03, u""},
        {us, 0x32, u""},           {us, 0x66, u""},         {us, 0x2C, u"Space"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UsageName(c.usage, c.layout), c.name) << std::hex << c.usage << " " << Narrow(c.name);

    // Virtual-key names differ from usage names: 0x13 is "Pause" here while usage 0x48 is "Break",
    // and 0x2C is "Snapshot".
    EXPECT_EQ(VirtualKeyName(0x13, us), u"Pause");
    EXPECT_EQ(VirtualKeyName(0x2C, us), u"Snapshot");
    EXPECT_EQ(VirtualKeyName(0x2A, us), u"Print Screen");
    EXPECT_EQ(VirtualKeyName(0xAD, us), u"");  // no character, no name
}

TEST(KeyNames, ModifiersAreNeverTheKey) {
    // Exactly these eleven virtual keys count as modifiers: the generic and left/right Shift, Ctrl
    // and Alt, and both Windows keys. Among usages, only 0xE0 to 0xE7 count.
    const std::set<std::uint32_t> modifiers = {0x10, 0x11, 0x12, 0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0x5B, 0x5C};
    for (std::uint32_t vk = 0; vk < 256; ++vk) EXPECT_EQ(IsModifierVirtualKey(vk), modifiers.count(vk) == 1) << vk;
    for (std::uint32_t usage = 0; usage < 256; ++usage)
        EXPECT_EQ(IsModifierUsage(usage), usage >= 0xE0 && usage <= 0xE7) << usage;
}

}  // namespace
}  // namespace tamber::catalogue
