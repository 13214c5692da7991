// The main window's rules on its two settings blocks, without the window.
//
// Option edits a working copy and keeps a committed copy of what was last
// applied or last received from Monitor. Everything the main window decides
// from their contents lives here: which change flags Apply raises, what the
// pages' slot requests (message 11026) write, the lighting selectors, profile
// stepping, import and the reloads on Monitor's notifications. The window
// only moves blocks in and out of the shared block and redraws what these
// functions say.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "common/profile_file.h"
#include "common/settings_block.h"

namespace tamber {

// --- Apply --------------------------------------------------------------------

// Raises the settings-changed, OTG-speed-changed and current-profile-changed
// flags of `working` by comparing it with `committed`; the new values replace
// the old ones. Button-changed flags are left as the pages, import and
// restore defaults set them: only the pages know which slot they touched.
void ComputeChangeFlags(SettingsBlock& working, const SettingsBlock& committed);

// All 75 button flags and the 11 profile flags to 0.
void ClearChangeFlags(SettingsBlock& block);

// All 75 button flags and the 11 profile flags to 1.
void SetAllChangeFlags(SettingsBlock& block);

// The end of Apply, once the working copy has gone to the shared block:
// its flags are cleared and it becomes the committed copy.
void FinishApply(SettingsBlock& working, SettingsBlock& committed);

// --- Monitor's notifications --------------------------------------------------
// `shared` is the copy taken from the shared block, or nullptr when the wait
// for the guard mutex failed and the committed copy keeps what it had.

// Message 1254: everything comes from the mouse; the user's edits go.
void ReloadAfterReadBack(const SettingsBlock* shared, SettingsBlock& committed,
                         SettingsBlock& working);

// Message 1255: the current profile changed outside Option; the edits go.
// The working copy takes the flags the shared block carries, because they are
// cleared in the committed copy only after it has been copied.
void ReloadAfterProfileChange(const SettingsBlock* shared, SettingsBlock& committed,
                              SettingsBlock& working);

// Message 1257: the mouse changed CPI stage, sensitivity or polling rate.
// Only those four fields of the committed current profile reach the working
// copy, so the user's other edits stay.
void MergeDeviceValues(const SettingsBlock* shared, SettingsBlock& committed,
                       SettingsBlock& working);

// --- Pages and the slot requests of message 11026 --------------------------------

enum class Page : std::uint8_t {
    None,
    Start,
    Sensitivity,
    System,
    MouseFunction,
    KeyCommand,
    MacroManager,
    SpecialFunction,
    Settings,
};

// Page numbers of message 11025 and of the tab pages.
namespace page_number {
inline constexpr int kStart = 0;
inline constexpr int kSensitivity = 1;
inline constexpr int kSystem = 2;
inline constexpr int kStartAgain = 3;
inline constexpr int kMouseFunction = 4;
inline constexpr int kKeyCommand = 5;
inline constexpr int kMacroManager = 6;
inline constexpr int kSpecialFunction = 7;
inline constexpr int kSettings = 8;  // for the tab pages: no tab selected
}  // namespace page_number

// The page that page number n shows; unknown numbers show the start page.
Page PageForNumber(int n);

// The page number a button's function code is edited on.
int PageNumberForFunctionCode(std::uint8_t functionCode);

// wParam and lParam of message 11026.
namespace slot_request {
inline constexpr int kRestoreOrReset = 0;
inline constexpr int kKeyCommand = 2;
inline constexpr int kMouseFunction = 3;
inline constexpr int kSpecialFunction = 4;
inline constexpr int kMacro = 5;  // lParam: the macro number
inline constexpr long kRestoreDefaults = 0;  // lParam with kRestoreOrReset
inline constexpr long kResetSlot = 1;        // lParam with kRestoreOrReset
}  // namespace slot_request

enum class SlotRequest : std::uint8_t {
    Ignored,
    RestoreDefaults,
    ResetSlot,
    KeyCommand,
    MouseFunction,
    SpecialFunction,
    Macro,
};

SlotRequest ClassifySlotRequest(std::uintptr_t wParam, std::intptr_t lParam);

// What the window must do after a request. Refreshing all views already
// loads the selected slot into every page; the finer fields cover requests
// that leave the rest of the window as it is.
struct RequestOutcome {
    bool changed = false;                 // the working copy was written
    bool refreshAllViews = false;
    bool loadIntoKeyCommandPage = false;  // only the key command page reloads the slot
    bool loadIntoPages = false;           // every page but `skip` reloads the slot
    Page skip = Page::None;
    bool applyRestored = false;           // Apply with kind 1 follows, flags as they are
};

inline constexpr int kNoSlot = -1;
bool IsSlotIndex(int slot);

// The primary click. A profile that has it on one button only must keep it
// there, or the mouse could no longer click: that button cannot be chosen
// for editing, and since the chosen button survives a change of profile,
// every request that would write another function over it is refused too.
// A profile without any primary click (an import can bring one) is free.
inline constexpr std::uint8_t kPrimaryClickCode = 1;
int PrimaryClickCount(const ProfileRecord& profile);
bool CanSelectSlot(const ProfileRecord& profile, int slot);
bool LeavesNoPrimaryClick(const SettingsBlock& working, int slot, std::uint8_t newCode);

// What the key command page holds: a HID key usage and its modifier choice.
struct KeyCommandEntry {
    std::uint8_t key = 0;
    bool noModifier = false;
    bool modifiers[4] = {};  // Ctrl, Shift, Alt, Windows key: bits 0..3
};

// The page's view of a slot: the key and modifiers of a key command, nothing
// for any other function. The no-modifier choice always starts cleared.
KeyCommandEntry KeyCommandFromSlot(const ButtonSlot& slot);

// A macro as the library holds it, seen by the macro request.
struct MacroEntry {
    std::u16string_view name;
    std::int32_t repeatCount = 0;
    std::int32_t eventCount = 0;
    std::span<const std::uint8_t, kSlotDataBytes> events;
};

// All five profiles to factory defaults, profile 0 current, every flag set:
// Apply then goes out with kind 1 so the flags are not recomputed away.
RequestOutcome RestoreDefaults(SettingsBlock& working, int selectedSlot);

// The selected slot back to its default function. The program path stays:
// no slot's default function runs a program, so it is never read.
RequestOutcome ResetSlot(SettingsBlock& working, int selectedSlot);

RequestOutcome StoreKeyCommand(SettingsBlock& working, int selectedSlot,
                               const KeyCommandEntry& entry);

// The mouse function or special function page's edited copy over the slot;
// `from` is the page that sent it and is not reloaded.
RequestOutcome StoreEditedSlot(SettingsBlock& working, int selectedSlot,
                               const ButtonSlot& edited, Page from);

// `macro` is nullptr when the macro number is not in the library: the
// function code is then already 16, and nothing else changes.
RequestOutcome StoreMacro(SettingsBlock& working, int selectedSlot, const MacroEntry* macro);

// --- Lighting selectors ------------------------------------------------------

// Buttons "23", "24" and "25".
enum class EffectButton : std::uint8_t { Effect1, Effect2, Off };

// 0 off, 1 effect type 0, 2 any other type.
int LightingEffectState(const ProfileRecord& profile);
EffectButton CheckedEffectButton(int state);
void ChooseLightingEffect(ProfileRecord& profile, EffectButton button);

inline constexpr int kColourChoices = 8;
inline constexpr int kNoColourChoice = -1;

// 0 no colour, else colour index + 1.
int LightingColourState(const ProfileRecord& profile);
// The checked choice 0..7, or kNoColourChoice when the state has no button.
int CheckedColourChoice(int state);
// Returns false for a choice outside 0..7, which changes nothing.
bool ChooseLightingColour(ProfileRecord& profile, int choice);

// --- Profiles ----------------------------------------------------------------

bool CanStepPrevious(const SettingsBlock& block);
bool CanStepNext(const SettingsBlock& block);

// step -1 previous, +1 next; the index stays within 0..4. Returns whether the
// current profile changed.
bool StepProfile(SettingsBlock& block, int step);

// "%s %d/5": a text and the 1-based number of the profile.
std::u16string ProfileLabel(std::u16string_view text, int profileIndex);

// After a profile file has been read into the current profile: every button
// of it must be written to the mouse, since the file may change any of them.
void MarkImported(SettingsBlock& working);

// Whether a file's section holds the settings every save of a profile has
// written since the format began: sensitivity, the CPI stages and their
// switches, the polling rate. Reading any other file would give those -1
// and 255, which the next Apply sends to the mouse. Names, game paths,
// button slots and later keys are not asked for: reading fills them safely.
bool HasProfileSettings(ProfileSection& section);

// Whether `text` fits a field of N units with its terminator. A path that
// does not is refused rather than cut: cut, it would name another file.
template <std::size_t N>
constexpr bool FitsField(const char16_t (&)[N], std::u16string_view text) {
    return text.size() < N;
}

}  // namespace tamber
