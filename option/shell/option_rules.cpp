/*
 * Holds the rules the main window applies to its two SettingsBlock copies: the working copy that
 * pages edit and the committed copy last handed to Monitor. Apply compares the two to raise change
 * flags, then FinishApply makes the working copy the committed one. Monitor's notifications
 * refresh the committed copy from the shared block, when there is one, and then the working copy.
 * Slot requests write into the selected slot of the profile on show, refuse any edit that would
 * leave it without a primary click, and return a RequestOutcome telling the window which views to
 * reload. Lighting selectors, profile stepping and import checks are plain mappings over
 * ProfileRecord fields.
 */
#include "option/shell/option_rules.h"

#include <algorithm>
#include <cstring>

#include "common/text_field.h"

namespace tamber {

namespace {

// The fields whose change raises a profile's settings-changed flag. The bytes
// of the settings report that are not in it (DpiIndicationType,
// BtnConfiguration, the colour types, ColorChangeModeOptions2) are edited by
// no page: they change only by read-back or import, and an import that
// differs only there is not written to the mouse.
bool SettingsDiffer(const ProfileRecord& a, const ProfileRecord& b) {
    // memcmp over sizeof x compares every byte of the field as a whole, which is how the per-stage
    // fields are compared.
    const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    // OTGSpeed is left out here because it has its own flag, OtgSpeedChanged.
    return a.HDDKeyboard != b.HDDKeyboard || a.XYSynchronous != b.XYSynchronous ||
           a.Sensitivity_X != b.Sensitivity_X || a.Sensitivity_Y != b.Sensitivity_Y ||
           a.XYCpiFlag != b.XYCpiFlag || !same(a.CpiLevel_X, b.CpiLevel_X) ||
           !same(a.CpiLevel_Y, b.CpiLevel_Y) || a.CpiStep != b.CpiStep ||
           !same(a.dpiStepFlag, b.dpiStepFlag) || !same(a.dpiIndicator, b.dpiIndicator) ||
           a.PollingRate != b.PollingRate || a.LiftSwitch != b.LiftSwitch ||
           a.LiftLevel != b.LiftLevel || a.LightEffectSwitch1 != b.LightEffectSwitch1 ||
           a.LightEffectSwitch2 != b.LightEffectSwitch2 ||
           a.LightEffectType1 != b.LightEffectType1 || a.LightEffectType2 != b.LightEffectType2 ||
           a.ColorFlag != b.ColorFlag || a.ColorOptions1 != b.ColorOptions1 ||
           a.ColorOptions2 != b.ColorOptions2 || a.ColorChangeMode != b.ColorChangeMode ||
           a.BTOption != b.BTOption;
}

// Sets every button, settings and OTG speed flag of every profile, and the current-profile flag,
// to the same value.
void FillChangeFlags(SettingsBlock& block, std::int32_t value) {
    for (int p = 0; p < kProfileCount; ++p) {
        std::fill(std::begin(block.ButtonChanged[p]), std::end(block.ButtonChanged[p]), value);
        block.SettingsChanged[p] = value;
        block.OtgSpeedChanged[p] = value;
    }
    block.CurrentProfileChanged = value;
}

// A null block means no Monitor block is attached, so the committed copy is kept; when the
// committed copy is the shared block itself, there is nothing to copy.
void TakeShared(const SettingsBlock* shared, SettingsBlock& committed) {
    if (shared != nullptr && shared != &committed) committed = *shared;
}

// Goes through EffectiveProfile, so edits land in the profile the window shows even while
// CurrentProfile is still -1.
ButtonSlot& SelectedSlot(SettingsBlock& block, int slot) {
    return block.Profiles[EffectiveProfile(block)].MacroKeyInfo[slot];
}

void MarkSlot(SettingsBlock& block, int slot) {
    block.ButtonChanged[EffectiveProfile(block)][slot] = 1;
}

// A refused request changes nothing; the page that asked shows the slot as
// it still is.
RequestOutcome Refused() {
    // Only loadIntoPages is set, so the pages reload the slot as it still is.
    RequestOutcome out;
    out.loadIntoPages = true;
    return out;
}

// The skipped page sent the edit and already shows it; every other page reloads the slot.
RequestOutcome LoadIntoPagesBut(Page skip) {
    RequestOutcome out;
    out.changed = true;
    out.loadIntoPages = true;
    out.skip = skip;
    return out;
}

}  // namespace

// --- Apply ----------------------------------------------------------------------

void ComputeChangeFlags(SettingsBlock& working, const SettingsBlock& committed) {
    // ButtonChanged is not recomputed here: MarkSlot and MarkImported raise it as slots change,
    // and it stays until cleared. For example, a PollingRate edit on profile 2 gives
    // SettingsChanged[2] = 1 and 0 for the other profiles.
    for (int p = 0; p < kProfileCount; ++p) {
        const ProfileRecord& now = working.Profiles[p];
        const ProfileRecord& before = committed.Profiles[p];
        working.SettingsChanged[p] = SettingsDiffer(now, before) ? 1 : 0;
        working.OtgSpeedChanged[p] = now.OTGSpeed != before.OTGSpeed ? 1 : 0;
    }
    // Compares the raw values, so going from -1 to 0 counts as a change.
    working.CurrentProfileChanged = working.CurrentProfile != committed.CurrentProfile ? 1 : 0;
}

void ClearChangeFlags(SettingsBlock& block) { FillChangeFlags(block, 0); }

void SetAllChangeFlags(SettingsBlock& block) { FillChangeFlags(block, 1); }

void FinishApply(SettingsBlock& working, SettingsBlock& committed) {
    // Clearing comes before the copy, so both copies start the next edit with no flags raised.
    ClearChangeFlags(working);
    committed = working;
}

// --- Monitor's notifications ----------------------------------------------------

void ReloadAfterReadBack(const SettingsBlock* shared, SettingsBlock& committed,
                         SettingsBlock& working) {
    // Any unapplied edit in the working copy is dropped. Both copies end up equal, with no flags
    // raised.
    TakeShared(shared, committed);
    ClearChangeFlags(committed);
    working = committed;
}

void ReloadAfterProfileChange(const SettingsBlock* shared, SettingsBlock& committed,
                              SettingsBlock& working) {
    // Here the working copy is taken before the flags are cleared, so it keeps whatever flags the
    // shared block carried, and only the committed copy is cleared.
    TakeShared(shared, committed);
    working = committed;
    ClearChangeFlags(committed);
}

void MergeDeviceValues(const SettingsBlock* shared, SettingsBlock& committed,
                       SettingsBlock& working) {
    // Only these four values of the profile on show are copied into the working copy; every other
    // pending edit there survives.
    TakeShared(shared, committed);
    const int p = EffectiveProfile(committed);
    const ProfileRecord& from = committed.Profiles[p];
    ProfileRecord& to = working.Profiles[p];
    to.Sensitivity_X = from.Sensitivity_X;
    to.Sensitivity_Y = from.Sensitivity_Y;
    to.CpiStep = from.CpiStep;
    to.PollingRate = from.PollingRate;
}

// --- Pages ----------------------------------------------------------------------

Page PageForNumber(int n) {
    // Any number not listed, the start page's included, maps to Page::Start.
    switch (n) {
        case page_number::kSensitivity: return Page::Sensitivity;
        case page_number::kSystem: return Page::System;
        case page_number::kMouseFunction: return Page::MouseFunction;
        case page_number::kKeyCommand: return Page::KeyCommand;
        case page_number::kMacroManager: return Page::MacroManager;
        case page_number::kSpecialFunction: return Page::SpecialFunction;
        case page_number::kSettings: return Page::Settings;
        default: return Page::Start;
    }
}

// The key command and macro tests come first, so they win over the ranges. A code such as 17, if
// it is neither of those two, goes to the special function page.
int PageNumberForFunctionCode(std::uint8_t code) {
    if (code == fn::kKeyCommand) return page_number::kKeyCommand;
    if (code == fn::kMacro) return page_number::kMacroManager;
    const bool mouseFunction = (code >= 1 && code <= 4) || (code >= 7 && code <= 15) ||
                               (code >= 18 && code <= 22) || code == 24;
    // Everything else, including codes the catalogue does not know, goes to
    // the special function page, which can show any code.
    return mouseFunction ? page_number::kMouseFunction : page_number::kSpecialFunction;
}

// --- Slot requests ----------------------------------------------------------------

SlotRequest ClassifySlotRequest(std::uintptr_t wParam, std::intptr_t lParam) {
    // Kind kRestoreOrReset chooses between its two actions by lParam; any other lParam, or any
    // unknown kind, is ignored.
    switch (wParam) {
        case slot_request::kRestoreOrReset:
            if (lParam == slot_request::kRestoreDefaults) return SlotRequest::RestoreDefaults;
            if (lParam == slot_request::kResetSlot) return SlotRequest::ResetSlot;
            return SlotRequest::Ignored;
        // The senders of kinds 2 to 4 always pass lParam 0; it carries nothing.
        case slot_request::kKeyCommand: return SlotRequest::KeyCommand;
        case slot_request::kMouseFunction: return SlotRequest::MouseFunction;
        case slot_request::kSpecialFunction: return SlotRequest::SpecialFunction;
        case slot_request::kMacro: return SlotRequest::Macro;
        default: return SlotRequest::Ignored;
    }
}

bool IsSlotIndex(int slot) { return slot >= 0 && slot < kSlotCount; }

// Counts the slots of one profile whose function code is the primary click.
int PrimaryClickCount(const ProfileRecord& profile) {
    return static_cast<int>(std::count_if(std::begin(profile.MacroKeyInfo), std::end(profile.MacroKeyInfo),
                                          [](const ButtonSlot& slot) { return slot.FunctionCode == kPrimaryClickCode; }));
}

// A slot can change unless it holds the profile's only primary click. With one such slot the count
// is 1 and the answer is false; with two, either may change.
bool CanSelectSlot(const ProfileRecord& profile, int slot) {
    if (!IsSlotIndex(slot)) return false;
    return profile.MacroKeyInfo[slot].FunctionCode != kPrimaryClickCode || PrimaryClickCount(profile) > 1;
}

// Setting a slot to the primary click never loses one. Otherwise the edit is refused when the slot
// is the last primary click of the profile on show.
bool LeavesNoPrimaryClick(const SettingsBlock& working, int slot, std::uint8_t newCode) {
    if (!IsSlotIndex(slot) || newCode == kPrimaryClickCode) return false;
    return !CanSelectSlot(working.Profiles[EffectiveProfile(working)], slot);
}

// A slot that is not a key command gives the default entry. Otherwise the low four bits of Data[1]
// become the four modifier flags; 5 (binary 0101) checks modifiers 0 and 2.
KeyCommandEntry KeyCommandFromSlot(const ButtonSlot& slot) {
    KeyCommandEntry entry;
    if (slot.FunctionCode != fn::kKeyCommand) return entry;
    entry.key = slot.Data[0];
    for (int bit = 0; bit < 4; ++bit) entry.modifiers[bit] = (slot.Data[1] >> bit) & 1;
    return entry;
}

// Every profile goes back to its defaults, with profile 0 current. All flags are raised so the
// next Apply writes everything, and applyRestored asks the window to apply at once.
RequestOutcome RestoreDefaults(SettingsBlock& working, int selectedSlot) {
    DefaultFillAll(working);
    working.CurrentProfile = 0;
    SetAllChangeFlags(working);
    RequestOutcome out;
    out.changed = true;
    out.refreshAllViews = true;
    out.loadIntoKeyCommandPage = IsSlotIndex(selectedSlot);
    out.applyRestored = true;
    return out;
}

// An invalid slot index returns the default outcome and nothing is touched. When the slot's
// default code is the primary click itself, the reset is never refused.
RequestOutcome ResetSlot(SettingsBlock& working, int selectedSlot) {
    if (!IsSlotIndex(selectedSlot)) return {};
    if (LeavesNoPrimaryClick(working, selectedSlot, DefaultFunctionCode(selectedSlot))) return Refused();
    ButtonSlot& slot = SelectedSlot(working, selectedSlot);
    slot.SlotNumber = static_cast<std::uint8_t>(selectedSlot);
    slot.FunctionCode = DefaultFunctionCode(selectedSlot);
    SetFieldText(slot.SlotName, u"");
    slot.MacroRepeat = 0;
    slot.DataCount = 0;
    std::memset(slot.Data, 0, sizeof slot.Data);
    MarkSlot(working, selectedSlot);
    RequestOutcome out;
    out.changed = true;
    out.loadIntoKeyCommandPage = true;
    return out;
}

RequestOutcome StoreKeyCommand(SettingsBlock& working, int selectedSlot,
                               const KeyCommandEntry& entry) {
    if (!IsSlotIndex(selectedSlot)) return {};
    if (LeavesNoPrimaryClick(working, selectedSlot, fn::kKeyCommand)) return Refused();
    // noModifier overrides the four checks and stores 0; otherwise the checks {1,0,1,0} pack to 5.
    std::uint8_t modifiers = 0;
    if (!entry.noModifier)
        for (int bit = 0; bit < 4; ++bit)
            if (entry.modifiers[bit]) modifiers |= static_cast<std::uint8_t>(1u << bit);
    ButtonSlot& slot = SelectedSlot(working, selectedSlot);
    slot.Data[0] = entry.key;
    slot.Data[1] = modifiers;
    slot.FunctionCode = fn::kKeyCommand;
    // The key command's payload is counted as 1.
    slot.DataCount = 1;
    // The slot name belongs to macros only.
    std::fill(std::begin(slot.SlotName), std::end(slot.SlotName), u'\0');
    MarkSlot(working, selectedSlot);
    return LoadIntoPagesBut(Page::KeyCommand);
}

RequestOutcome StoreEditedSlot(SettingsBlock& working, int selectedSlot,
                               const ButtonSlot& edited, Page from) {
    if (!IsSlotIndex(selectedSlot)) return {};
    if (LeavesNoPrimaryClick(working, selectedSlot, edited.FunctionCode)) return Refused();
    // The page's copy replaces the whole slot, its SlotNumber included.
    SelectedSlot(working, selectedSlot) = edited;
    MarkSlot(working, selectedSlot);
    return LoadIntoPagesBut(from);
}

RequestOutcome StoreMacro(SettingsBlock& working, int selectedSlot, const MacroEntry* macro) {
    if (!IsSlotIndex(selectedSlot)) return {};
    if (LeavesNoPrimaryClick(working, selectedSlot, fn::kMacro)) return Refused();
    ButtonSlot& slot = SelectedSlot(working, selectedSlot);
    slot.FunctionCode = fn::kMacro;
    RequestOutcome out;
    out.changed = true;
    // With no macro only the function code changes; the slot is not marked and no page is asked to
    // reload.
    if (macro == nullptr) return out;
    // A slot carries 16 bits of the count; the macro manager keeps it at 40 or less.
    slot.DataCount = static_cast<std::uint16_t>(macro->eventCount);
    std::fill(std::begin(slot.SlotName), std::end(slot.SlotName), u'\0');
    // At most 18 characters: the copy is bounded to 19 units with its
    // terminator, one short of the field, and the 20th unit stays zero.
    SetFieldText(slot.SlotName, kSlotNameChars - 1, macro->name);
    std::memcpy(slot.Data, macro->events.data(), kSlotDataBytes);
    slot.MacroRepeat = macro->repeatCount;
    MarkSlot(working, selectedSlot);
    return LoadIntoPagesBut(Page::MacroManager);
}

// --- Lighting selectors ---------------------------------------------------------

int LightingEffectState(const ProfileRecord& profile) {
    // 0 means lighting off; 1 means effect type 0 and 2 means any other type, while the switch is
    // on.
    if (profile.LightEffectSwitch1 == 0) return 0;
    return profile.LightEffectType1 == 0 ? 1 : 2;
}

EffectButton CheckedEffectButton(int state) {
    switch (state) {
        case 1: return EffectButton::Effect1;
        case 2: return EffectButton::Effect2;
        default: return EffectButton::Off;
    }
}

// The inverse of LightingEffectState: Off gives switch 0 and type 0, Effect1 gives 1 and 0,
// Effect2 gives 1 and 1.
void ChooseLightingEffect(ProfileRecord& profile, EffectButton button) {
    profile.LightEffectSwitch1 = button == EffectButton::Off ? 0 : 1;
    profile.LightEffectType1 = button == EffectButton::Effect2 ? 1 : 0;
}

int LightingColourState(const ProfileRecord& profile) {
    // Colour off gives 0; otherwise the option is shifted up by one, so ColorOptions1 2 gives
    // state 3.
    return profile.ColorFlag == 0 ? 0 : profile.ColorOptions1 + 1;
}

int CheckedColourChoice(int state) {
    // A state outside the choices gives kNoColourChoice, so no colour button is checked.
    return state >= 0 && state < kColourChoices ? state : kNoColourChoice;
}

bool ChooseLightingColour(ProfileRecord& profile, int choice) {
    // Choice 0 turns colour off with option 0; choice 3 gives ColorFlag 1 and ColorOptions1 2, the
    // inverse of LightingColourState.
    if (choice < 0 || choice >= kColourChoices) return false;
    profile.ColorFlag = choice == 0 ? 0 : 1;
    profile.ColorOptions1 = static_cast<std::uint8_t>(choice == 0 ? 0 : choice - 1);
    return true;
}

// --- Profiles ---------------------------------------------------------------------

// Before the mouse has named a current profile (-1) the window shows
// profile 0, so stepping starts from there too.
bool CanStepPrevious(const SettingsBlock& block) { return EffectiveProfile(block) > 0; }

bool CanStepNext(const SettingsBlock& block) { return EffectiveProfile(block) < kProfileCount - 1; }

bool StepProfile(SettingsBlock& block, int step) {
    // The target is clamped to the profile range. At profile 0, a step of -1 gives 0 again and
    // returns false, unless CurrentProfile was -1, in which case it becomes 0 and returns true.
    const int target = std::clamp(EffectiveProfile(block) + step, 0, kProfileCount - 1);
    if (target == block.CurrentProfile) return false;
    block.CurrentProfile = target;
    return true;
}

// The profile number is one-based: text "Profile" and index 2 give "Profile 3/" followed by the
// profile count.
std::u16string ProfileLabel(std::u16string_view text, int profileIndex) {
    std::u16string label(text);
    label += u' ';
    label += DecimalText(profileIndex + 1);
    label += u'/';
    label += DecimalText(kProfileCount);
    return label;
}

bool HasProfileSettings(ProfileSection& section) {
    // Every save writes these as decimal numbers, so none is ever empty.
    constexpr std::u16string_view kKeys[] = {u"Sensitivity_X", u"Sensitivity_Y", u"CpiStep", u"PollingRate"};
    // Each stage key is read with its stage number appended, from "CpiLevel_X0" up to
    // kCpiStageCount - 1.
    constexpr std::u16string_view kStageKeys[] = {u"CpiLevel_X", u"CpiLevel_Y", u"dpiStepFlag"};
    for (std::u16string_view key : kKeys)
        if (section.ReadString(key).empty()) return false;
    for (std::u16string_view prefix : kStageKeys)
        for (int stage = 0; stage < kCpiStageCount; ++stage)
            if (section.ReadString(std::u16string(prefix) + DecimalText(stage)).empty()) return false;
    return true;
}

void MarkImported(SettingsBlock& working) {
    // ComputeChangeFlags never compares buttons, so an import marks every button of the profile on
    // show to have the next Apply write them all.
    std::fill(std::begin(working.ButtonChanged[EffectiveProfile(working)]),
              std::end(working.ButtonChanged[EffectiveProfile(working)]), 1);
}

}  // namespace tamber
