// The buttons of the main window, in creation order: where each is described
// in skin_main.ini, its caption and look. Several rows share the key "0";
// the skin leaves that key out, so those buttons exist without being seen.
#pragma once

#include <array>
#include <cstddef>

#include "option_strings.h"

namespace tamber {

enum class MainButton : std::size_t {
    Minimize,
    Close,
    Ok,
    Apply,
    Cancel,
    ProfileLabel,
    PreviousProfile,
    NextProfile,
    GameProgram,
    Rename,
    Import,
    Export,
    Unused,
    LanguageCode,
    Effect1,
    Effect2,
    EffectOff,
    Colour0,
    Colour1,
    Colour2,
    Colour3,
    Colour4,
    Colour5,
    Colour6,
    Colour7,
    Settings,
    ButtonAssignmentCaption,
    ProfileSettingsCaption,
    LightingEffectCaption,
    LightingColourCaption,
};
inline constexpr std::size_t kMainButtons = 30;

struct MainButtonRow {
    MainButton button;
    const wchar_t* key;    // in section BUTTONINFO of skin_main.ini
    unsigned caption;      // string number; 0 for none or a caption set elsewhere
    bool disabled;
    bool leftAligned;
    bool captionRect;      // caption drawn in (5, 0, width, height)
};

inline constexpr std::array<MainButtonRow, kMainButtons> kMainButtonTable{{
    {MainButton::Minimize, L"1", 0, false, false, false},
    {MainButton::Close, L"2", 0, false, false, false},
    {MainButton::Ok, L"3", text::kOk, false, false, false},
    {MainButton::Apply, L"4", text::kApply, false, false, false},
    {MainButton::Cancel, L"5", text::kCancel, false, false, false},
    {MainButton::ProfileLabel, L"6", 0, true, false, false},
    {MainButton::PreviousProfile, L"7", 0, false, false, false},
    {MainButton::NextProfile, L"8", 0, false, false, false},
    {MainButton::GameProgram, L"9", text::kGameProgram, false, false, false},
    {MainButton::Rename, L"10", text::kRename, false, false, false},
    {MainButton::Import, L"11", text::kImport, false, false, false},
    {MainButton::Export, L"12", text::kExport, false, false, false},
    {MainButton::Unused, L"0", 0, false, true, false},
    {MainButton::LanguageCode, L"0", 0, false, true, false},
    {MainButton::Effect1, L"23", 0, false, false, false},
    {MainButton::Effect2, L"24", 0, false, false, false},
    {MainButton::EffectOff, L"25", 0, false, false, false},
    {MainButton::Colour0, L"27", 0, false, false, false},
    {MainButton::Colour1, L"28", 0, false, false, false},
    {MainButton::Colour2, L"29", 0, false, false, false},
    {MainButton::Colour3, L"30", 0, false, false, false},
    {MainButton::Colour4, L"31", 0, false, false, false},
    {MainButton::Colour5, L"32", 0, false, false, false},
    {MainButton::Colour6, L"33", 0, false, false, false},
    {MainButton::Colour7, L"34", 0, false, false, false},
    {MainButton::Settings, L"21", text::kSettings, false, true, false},
    {MainButton::ButtonAssignmentCaption, L"0", text::kButtonAssignment, true, true, false},
    {MainButton::ProfileSettingsCaption, L"0", text::kProfileSettings, true, true, false},
    {MainButton::LightingEffectCaption, L"22", text::kLightingEffect, true, true, false},
    {MainButton::LightingColourCaption, L"26", text::kLightingColour, true, true, true},
}};

constexpr bool MainButtonTableInOrder() {
    for (std::size_t i = 0; i < kMainButtons; ++i)
        if (static_cast<std::size_t>(kMainButtonTable[i].button) != i) return false;
    return true;
}
static_assert(MainButtonTableInOrder());

// Colour choice i is button Colour0 + i.
constexpr MainButton ColourButton(int choice) {
    return static_cast<MainButton>(static_cast<std::size_t>(MainButton::Colour0) + static_cast<std::size_t>(choice));
}

// The legend the main window paints at x = 599 beside the selectors.
struct LegendRow {
    unsigned text;
    int y;
    unsigned colour;  // colour reference 0x00BBGGRR
};
inline constexpr int kLegendX = 599;
inline constexpr std::array<LegendRow, 11> kLegend{{
    {text::kEffectBreathing, 98, 0xFFFFFF},
    {text::kEffectSteady, 120, 0xFFFFFF},
    {text::kEffectOff, 142, 0xFFFFFF},
    {text::kColourCycle, 206, 0xFFFFFF},
    {text::kColourRed, 227, 0x0000FF},
    {text::kColourYellow, 248, 0x00FFFF},
    {text::kColourGreen, 269, 0x00FF00},
    {text::kColourCyan, 290, 0xFFFF00},
    {text::kColourWhite, 311, 0xFFFFFF},
    {text::kColourBlue, 332, 0xFF0000},
    {text::kColourMagenta, 353, 0xFF00FF},
}};

// Language codes by index; only the code shown changes, the library is the
// same Lang.dll.
constexpr const wchar_t* LanguageCode(int index) {
    constexpr const wchar_t* codes[] = {L"EN", L"DE", L"FR", L"IT", L"ES"};
    return index >= 0 && index < 5 ? codes[index] : codes[0];
}

}  // namespace tamber
