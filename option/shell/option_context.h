// What Option's windows share: the two settings blocks, the language
// library, the main window and the button being edited. The main window
// owns it and hands it to every page it creates.
#pragma once

#include <windows.h>

#include "common/settings_block.h"
#include "option/macros/macro_library.h"
#include "option_rules.h"
#include "winlib/language.h"

namespace tamber {

struct OptionContext {
    // Every page edits the current profile of the working copy; the
    // committed copy is what was last applied, loaded or received from
    // Monitor.
    SettingsBlock working{};
    SettingsBlock committed{};

    // The user's macros, which the macro manager edits and gives buttons.
    CMacroLibrary macros;

    win::CLanguage language;
    HWND mainWindow = nullptr;  // pages and sliders post their requests here

    // The button slot being edited, 0..14, or kNoSlot.
    int selectedSlot = kNoSlot;

    ProfileRecord& CurrentProfile() { return working.Profiles[EffectiveProfile(working)]; }
    std::wstring Text(unsigned id) const { return language.Text(id); }
};

}  // namespace tamber
