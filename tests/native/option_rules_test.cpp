/*
 * Checks option_rules on whole SettingsBlocks. The window keeps a working copy that pages edit and
 * a committed copy that Apply compares against. ComputeChangeFlags marks the differences,
 * FinishApply commits them, and the Reload and Merge functions take in the block Monitor shares.
 * Slot requests write one button slot of the current profile and report in a RequestOutcome what
 * the window must reload. Page lookup, lighting selectors, profile stepping and import checks are
 * pure functions of a block or a profile.
 */
#include "option/shell/option_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>

#include "common/text_field.h"
#include "memory_section.h"

using namespace tamber;

namespace {

// Clears and default-fills every profile, then sets CurrentProfile last so the fill's own choice
// does not matter. A value of -1 stands for no profile named yet.
std::unique_ptr<SettingsBlock> DefaultBlock(int current = 0) {
    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = current;
    return block;
}

// Compares every byte, change flags and padding included, so it holds only when a function left
// nothing else behind.
bool SameBytes(const SettingsBlock& a, const SettingsBlock& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Looks only at CurrentProfile and the profile records, ignoring change flags and fields outside
// Profiles.
bool SameProfiles(const SettingsBlock& a, const SettingsBlock& b) {
    return a.CurrentProfile == b.CurrentProfile &&
           std::memcmp(a.Profiles, b.Profiles, sizeof a.Profiles) == 0;
}

// Counts entries exactly equal to 1; any other non-zero value is not counted as set.
int CountSet(const std::int32_t* flags, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i) count += flags[i] == 1;
    return count;
}

// Walks ButtonChanged as one row after another, kProfileCount * kSlotCount entries in all.
int ButtonFlagsSet(const SettingsBlock& b) { return CountSet(&b.ButtonChanged[0][0], kProfileCount * kSlotCount); }

// True when no button, settings, OTG-speed or current-profile flag is 1.
bool NoFlagsSet(const SettingsBlock& b) {
    return ButtonFlagsSet(b) == 0 && CountSet(b.SettingsChanged, kProfileCount) == 0 &&
           CountSet(b.OtgSpeedChanged, kProfileCount) == 0 && b.CurrentProfileChanged == 0;
}

// Working and committed copies as the window holds them after a load.
struct Copies {
    // Both copies start from the same default block, so any difference comes from the test.
    std::unique_ptr<SettingsBlock> working = DefaultBlock();
    std::unique_ptr<SettingsBlock> committed = DefaultBlock();
};

}  // namespace

// --- Apply: the change flags ------------------------------------------------------

TEST(ChangeFlags, EachFieldRaisesItsOwnFlagOrNone) {
    using Edit = std::function<void(ProfileRecord&)>;
    // Each case edits one field of profile 2 in the working copy and compares against an untouched
    // committed copy. A compared field raises SettingsChanged, while OTGSpeed raises
    // OtgSpeedChanged instead. Its full value counts: adding 256 leaves the low byte equal yet
    // still raises the flag. The remaining fields raise nothing. Only profile 2 may be flagged,
    // the current-profile flag stays 0 and the committed copy gains no flags.
    const struct {
        const char* field;
        Edit edit;
        int settings, otg;
    } cases[] = {
        {"HDDKeyboard", [](ProfileRecord& p) { p.HDDKeyboard = 0; }, 1, 0},
        {"XYSynchronous", [](ProfileRecord& p) { p.XYSynchronous = 1; }, 1, 0},
        {"Sensitivity_X", [](ProfileRecord& p) { p.Sensitivity_X = 11; }, 1, 0},
        {"Sensitivity_Y", [](ProfileRecord& p) { p.Sensitivity_Y = 9; }, 1, 0},
        {"XYCpiFlag", [](ProfileRecord& p) { p.XYCpiFlag = 0; }, 1, 0},
        {"CpiLevel_X0", [](ProfileRecord& p) { p.CpiLevel_X[0] = 9; }, 1, 0},
        {"CpiLevel_X4", [](ProfileRecord& p) { p.CpiLevel_X[4] = 49; }, 1, 0},
        {"CpiLevel_Y0", [](ProfileRecord& p) { p.CpiLevel_Y[0] = 9; }, 1, 0},
        {"CpiLevel_Y4", [](ProfileRecord& p) { p.CpiLevel_Y[4] = 49; }, 1, 0},
        {"CpiStep", [](ProfileRecord& p) { p.CpiStep = 3; }, 1, 0},
        {"dpiStepFlag0", [](ProfileRecord& p) { p.dpiStepFlag[0] = 0; }, 1, 0},
        {"dpiStepFlag4", [](ProfileRecord& p) { p.dpiStepFlag[4] = 1; }, 1, 0},
        {"dpiIndicator0", [](ProfileRecord& p) { p.dpiIndicator[0] = kIndicatorNotSet; }, 1, 0},
        {"dpiIndicator4", [](ProfileRecord& p) { p.dpiIndicator[4] = 1; }, 1, 0},
        {"PollingRate", [](ProfileRecord& p) { p.PollingRate = 3; }, 1, 0},
        {"LiftSwitch", [](ProfileRecord& p) { p.LiftSwitch = 1; }, 1, 0},
        {"LiftLevel", [](ProfileRecord& p) { p.LiftLevel = 2; }, 1, 0},
        {"LightEffectSwitch1", [](ProfileRecord& p) { p.LightEffectSwitch1 = 0; }, 1, 0},
        {"LightEffectSwitch2", [](ProfileRecord& p) { p.LightEffectSwitch2 = 1; }, 1, 0},
        {"LightEffectType1", [](ProfileRecord& p) { p.LightEffectType1 = 0; }, 1, 0},
        {"LightEffectType2", [](ProfileRecord& p) { p.LightEffectType2 = 0; }, 1, 0},
        {"ColorFlag", [](ProfileRecord& p) { p.ColorFlag = 1; }, 1, 0},
        {"ColorOptions1", [](ProfileRecord& p) { p.ColorOptions1 = 4; }, 1, 0},
        {"ColorOptions2", [](ProfileRecord& p) { p.ColorOptions2 = 4; }, 1, 0},
        {"ColorChangeMode", [](ProfileRecord& p) { p.ColorChangeMode = 2; }, 1, 0},
        {"BTOption", [](ProfileRecord& p) { p.BTOption = 1; }, 1, 0},
        {"OTGSpeed", [](ProfileRecord& p) { p.OTGSpeed = 11; }, 0, 1},
        {"OTGSpeed above the sent byte", [](ProfileRecord& p) { p.OTGSpeed += 256; }, 0, 1},
        // Fields that Apply does not compare: pointer settings, names,
        // buttons, and the settings-report bytes that no page edits.
        {"MouseSpeed", [](ProfileRecord& p) { p.MouseSpeed = 12; }, 0, 0},
        {"DbleClickSpeed", [](ProfileRecord& p) { p.DbleClickSpeed = 400; }, 0, 0},
        {"Orientation", [](ProfileRecord& p) { p.Orientation = 1; }, 0, 0},
        {"Cpi_X", [](ProfileRecord& p) { p.Cpi_X = 5; }, 0, 0},
        {"Cpi_Y", [](ProfileRecord& p) { p.Cpi_Y = 5; }, 0, 0},
        {"CpiXDefault", [](ProfileRecord& p) { p.CpiXDefault = 5; }, 0, 0},
        {"LightSwitch", [](ProfileRecord& p) { p.LightSwitch = 1; }, 0, 0},
        {"LightType", [](ProfileRecord& p) { p.LightType = 1; }, 0, 0},
        {"ColorOptions", [](ProfileRecord& p) { p.ColorOptions = 1; }, 0, 0},
        {"DpiIndicationType", [](ProfileRecord& p) { p.DpiIndicationType = 2; }, 0, 0},
        {"BtnConfiguration", [](ProfileRecord& p) { p.BtnConfiguration = 1; }, 0, 0},
        {"Color1Type", [](ProfileRecord& p) { p.Color1Type = 0; }, 0, 0},
        {"ColorChangeModeOptions2", [](ProfileRecord& p) { p.ColorChangeModeOptions2 = 1; }, 0, 0},
        {"ProfileSwitchIndictor", [](ProfileRecord& p) { p.ProfileSwitchIndictor = 1; }, 0, 0},
        {"ProFileName", [](ProfileRecord& p) { SetFieldText(p.ProFileName, u"Sniper"); }, 0, 0},
        {"GameFile", [](ProfileRecord& p) { SetFieldText(p.GameFile, u"C:\\game.exe"); }, 0, 0},
        {"button function", [](ProfileRecord& p) { p.MacroKeyInfo[3].FunctionCode = 5; }, 0, 0},
    };
    constexpr int kEdited = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Copies copies;
        // A button flag set beforehand must come through unchanged, since ComputeChangeFlags does
        // not clear button flags.
        copies.working->ButtonChanged[kEdited][7] = 1;  // as a page left it
        c.edit(copies.working->Profiles[kEdited]);

        ComputeChangeFlags(*copies.working, *copies.committed);

        for (int p = 0; p < kProfileCount; ++p) {
            EXPECT_EQ(copies.working->SettingsChanged[p], p == kEdited ? c.settings : 0) << p;
            EXPECT_EQ(copies.working->OtgSpeedChanged[p], p == kEdited ? c.otg : 0) << p;
        }
        EXPECT_EQ(copies.working->CurrentProfileChanged, 0);
        EXPECT_EQ(ButtonFlagsSet(*copies.working), 1);
        EXPECT_EQ(copies.working->ButtonChanged[kEdited][7], 1);
        EXPECT_TRUE(NoFlagsSet(*copies.committed));
    }
}

// Settings, OTG-speed and current-profile flags are recomputed from the data, so with equal copies
// they drop to 0. The button flags are left alone, and all of them stay set.
TEST(ChangeFlags, NewValuesReplaceOldOnesButButtonFlagsStay) {
    Copies copies;
    SetAllChangeFlags(*copies.working);
    ComputeChangeFlags(*copies.working, *copies.committed);
    EXPECT_EQ(CountSet(copies.working->SettingsChanged, kProfileCount), 0);
    EXPECT_EQ(CountSet(copies.working->OtgSpeedChanged, kProfileCount), 0);
    EXPECT_EQ(copies.working->CurrentProfileChanged, 0);
    EXPECT_EQ(ButtonFlagsSet(*copies.working), kProfileCount * kSlotCount);
}

// CurrentProfile is compared as a number, so -1 against 0 counts as a change.
TEST(ChangeFlags, CurrentProfileComparesTheIndex) {
    const struct {
        int working, committed, flag;
    } cases[] = {{0, 0, 0}, {3, 0, 1}, {0, 3, 1}, {0, -1, 1}, {4, 4, 0}};
    for (const auto& c : cases) {
        Copies copies;
        copies.working->CurrentProfile = c.working;
        copies.committed->CurrentProfile = c.committed;
        ComputeChangeFlags(*copies.working, *copies.committed);
        EXPECT_EQ(copies.working->CurrentProfileChanged, c.flag) << c.working << " vs " << c.committed;
    }
}

// FinishApply copies the working block into the committed one and leaves neither with flags. The
// two end byte-equal, so the next comparison finds nothing.
TEST(ChangeFlags, FinishApplyCommitsTheWorkingCopyWithoutFlags) {
    Copies copies;
    copies.working->Profiles[1].PollingRate = 0;
    copies.working->CurrentProfile = 1;
    copies.working->ButtonChanged[1][4] = 1;
    ComputeChangeFlags(*copies.working, *copies.committed);
    ASSERT_EQ(copies.working->SettingsChanged[1], 1);

    FinishApply(*copies.working, *copies.committed);

    EXPECT_TRUE(NoFlagsSet(*copies.working));
    EXPECT_TRUE(SameBytes(*copies.working, *copies.committed));
    // The next Apply without edits asks for nothing.
    ComputeChangeFlags(*copies.working, *copies.committed);
    EXPECT_TRUE(NoFlagsSet(*copies.working));
}

// SetAllChangeFlags sets 5 profiles × 15 slots = 75 button flags, plus 5 + 5 + 1 = 11 other flags.
// ClearChangeFlags then returns the block to its exact earlier bytes, MouseColor and
// CurrentProfile included.
TEST(ChangeFlags, ClearAndSetTouchOnlyTheFlags) {
    auto block = DefaultBlock(2);
    block->MouseColor = 7;
    const auto before = std::make_unique<SettingsBlock>(*block);
    SetAllChangeFlags(*block);
    EXPECT_EQ(ButtonFlagsSet(*block), 75);
    EXPECT_EQ(CountSet(block->SettingsChanged, 5) + CountSet(block->OtgSpeedChanged, 5) +
                  block->CurrentProfileChanged, 11);
    ClearChangeFlags(*block);
    EXPECT_TRUE(SameBytes(*block, *before));
}

// --- Monitor's notifications -------------------------------------------------------

namespace {

// A shared block that differs from the copies in data and carries flags.
std::unique_ptr<SettingsBlock> PublishedBlock() {
    // Stands for the block Monitor shares. Profile 3 is current and has changed sensitivity, CPI
    // step, polling rate and mouse speed. Profile 0 has a different CPI step, and one button flag
    // and one settings flag are raised.
    auto shared = DefaultBlock(3);
    shared->Profiles[3].Sensitivity_X = 4;
    shared->Profiles[3].Sensitivity_Y = 5;
    shared->Profiles[3].CpiStep = 0;
    shared->Profiles[3].PollingRate = 1;
    shared->Profiles[3].MouseSpeed = 2;
    shared->Profiles[0].CpiStep = 4;
    shared->ButtonChanged[3][0] = 1;
    shared->SettingsChanged[3] = 1;
    return shared;
}

}  // namespace

// After a read-back, the working copy is replaced by the shared profiles, losing the pending
// MouseSpeed edit. The committed copy ends byte-equal to it, and no flag survives, including the
// shared block's own flags.
TEST(MonitorReloads, ReadBackReplacesEditsAndDropsFlags) {
    Copies copies;
    copies.working->Profiles[0].MouseSpeed = 20;
    const auto shared = PublishedBlock();

    ReloadAfterReadBack(shared.get(), *copies.committed, *copies.working);

    EXPECT_TRUE(SameProfiles(*copies.working, *shared));
    EXPECT_TRUE(SameBytes(*copies.working, *copies.committed));
    EXPECT_TRUE(NoFlagsSet(*copies.working));
}

// After a profile change, the working copy becomes the shared block byte for byte, its flags
// included. The committed copy takes the shared profiles with no flags, and the pending edit is
// lost.
TEST(MonitorReloads, ProfileChangeHandsTheSharedFlagsToTheWorkingCopy) {
    Copies copies;
    copies.working->Profiles[0].MouseSpeed = 20;
    const auto shared = PublishedBlock();

    ReloadAfterProfileChange(shared.get(), *copies.committed, *copies.working);

    EXPECT_TRUE(SameBytes(*copies.working, *shared));
    EXPECT_TRUE(SameProfiles(*copies.committed, *shared));
    EXPECT_TRUE(NoFlagsSet(*copies.committed));
}

// A null block means the wait failed. The committed copy stays as it was and the working copy is
// reset to it, dropping the pending MouseSpeed edit.
TEST(MonitorReloads, FailedWaitKeepsTheCommittedCopy) {
    Copies copies;
    copies.committed->Profiles[4].PollingRate = 0;
    copies.working->Profiles[4].MouseSpeed = 20;
    const auto committedBefore = std::make_unique<SettingsBlock>(*copies.committed);

    ReloadAfterReadBack(nullptr, *copies.committed, *copies.working);

    EXPECT_TRUE(SameBytes(*copies.committed, *committedBefore));
    EXPECT_TRUE(SameBytes(*copies.working, *committedBefore));
}

// Only values the mouse reports are merged, and only into the working copy's current profile:
// sensitivity, CPI step and polling rate from the shared profile 3. MouseSpeed keeps the edit, and
// profile 0 keeps its default CPI step of 1 rather than the shared 4. Button flags stay, and the
// committed copy becomes the shared block byte for byte.
TEST(MonitorReloads, DeviceValuesMergeIntoTheWorkingCopyOnly) {
    Copies copies;
    copies.working->CurrentProfile = 3;
    copies.working->Profiles[3].MouseSpeed = 17;      // an edit that stays
    copies.working->Profiles[3].Sensitivity_X = 15;   // overtaken by the mouse
    copies.working->ButtonChanged[3][6] = 1;
    const auto shared = PublishedBlock();

    MergeDeviceValues(shared.get(), *copies.committed, *copies.working);

    const ProfileRecord& merged = copies.working->Profiles[3];
    EXPECT_EQ(merged.Sensitivity_X, 4);
    EXPECT_EQ(merged.Sensitivity_Y, 5);
    EXPECT_EQ(merged.CpiStep, 0);
    EXPECT_EQ(merged.PollingRate, 1);
    EXPECT_EQ(merged.MouseSpeed, 17);
    EXPECT_EQ(copies.working->Profiles[0].CpiStep, 1);  // not the current profile
    EXPECT_EQ(copies.working->ButtonChanged[3][6], 1);
    EXPECT_TRUE(SameBytes(*copies.committed, *shared));
}

// --- Pages --------------------------------------------------------------------------

TEST(Pages, FunctionCodeChoosesTheEditingPage) {
    // Each listed function code maps to the page that edits it; several codes, 0 and 255 among
    // them, give page 7.
    const struct {
        int code, page;
    } cases[] = {
        {0, 7},  {1, 4},  {4, 4},   {5, 5},   {6, 7},   {7, 4},   {15, 4},  {16, 6},
        {17, 7}, {18, 4}, {22, 4},  {23, 7},  {24, 4},  {25, 7},  {29, 7},  {44, 7},
        {45, 7}, {48, 7}, {67, 7},  {255, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PageNumberForFunctionCode(static_cast<std::uint8_t>(c.code)), c.page) << c.code;
}

// Numbers without a page, namely 0, 3, 9 and -1, give Page::Start.
TEST(Pages, NumbersNameThePagesAndUnknownOnesTheStartPage) {
    const struct {
        int number;
        Page page;
    } cases[] = {
        {0, Page::Start},          {1, Page::Sensitivity},    {2, Page::System},
        {3, Page::Start},          {4, Page::MouseFunction},  {5, Page::KeyCommand},
        {6, Page::MacroManager},   {7, Page::SpecialFunction}, {8, Page::Settings},
        {9, Page::Start},          {-1, Page::Start},
    };
    for (const auto& c : cases) EXPECT_EQ(PageForNumber(c.number), c.page) << c.number;
}

// --- Slot requests ---------------------------------------------------------------------

TEST(SlotRequests, KindAndArgumentChooseTheRequest) {
    // Kind 0 splits on the argument: 0 restores defaults, 1 resets the slot, and anything else is
    // ignored. Kinds 2 to 5 pick a request whatever the argument, as 5/37 shows. Kinds 1 and 6 are
    // ignored.
    const struct {
        std::uintptr_t kind;
        std::intptr_t arg;
        SlotRequest request;
    } cases[] = {
        {0, 0, SlotRequest::RestoreDefaults}, {0, 1, SlotRequest::ResetSlot},
        {0, 2, SlotRequest::Ignored},         {1, 0, SlotRequest::Ignored},
        {2, 0, SlotRequest::KeyCommand},      {3, 0, SlotRequest::MouseFunction},
        {4, 0, SlotRequest::SpecialFunction}, {5, 0, SlotRequest::Macro},
        {5, 37, SlotRequest::Macro},          {6, 0, SlotRequest::Ignored},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassifySlotRequest(c.kind, c.arg), c.request) << c.kind << "/" << c.arg;
}

// Each request is tried with no slot, with kSlotCount just past the last slot, and with a negative
// index. None may raise an outcome flag or change a byte.
TEST(SlotRequests, EverySlotRequestNeedsASelectedSlot) {
    ButtonSlot edited{};
    edited.FunctionCode = 9;
    const std::array<std::uint8_t, kSlotDataBytes> events{};
    const MacroEntry macro{u"Reload", 1, 2, events};
    const std::function<RequestOutcome(SettingsBlock&, int)> requests[] = {
        [](SettingsBlock& b, int s) { return ResetSlot(b, s); },
        [](SettingsBlock& b, int s) { return StoreKeyCommand(b, s, KeyCommandEntry{4}); },
        [&](SettingsBlock& b, int s) { return StoreEditedSlot(b, s, edited, Page::MouseFunction); },
        [&](SettingsBlock& b, int s) { return StoreMacro(b, s, &macro); },
        [](SettingsBlock& b, int s) { return StoreMacro(b, s, nullptr); },
    };
    for (int slot : {kNoSlot, kSlotCount, -7}) {
        for (const auto& request : requests) {
            auto block = DefaultBlock(1);
            const auto before = std::make_unique<SettingsBlock>(*block);
            const RequestOutcome out = request(*block, slot);
            EXPECT_FALSE(out.changed || out.loadIntoPages || out.loadIntoKeyCommandPage ||
                         out.refreshAllViews || out.applyRestored) << slot;
            EXPECT_TRUE(SameBytes(*block, *before)) << slot;
        }
    }
}

// RestoreDefaults rebuilds the whole block from defaults with profile 0 current. It keeps
// MouseType and MouseColor and raises every change flag. Loading the key-command page is requested
// only when a slot is selected.
TEST(SlotRequests, RestoreDefaultsResetsEverythingAndRaisesEveryFlag) {
    for (int selected : {kNoSlot, 3}) {
        SCOPED_TRACE(selected);
        auto working = DefaultBlock(4);
        working->MouseType = 2;
        working->MouseColor = 3;
        for (auto& profile : working->Profiles) {
            SetFieldText(profile.ProFileName, u"Mine");
            profile.PollingRate = 0;
            profile.MacroKeyInfo[3].FunctionCode = fn::kMacro;
        }
        const RequestOutcome out = RestoreDefaults(*working, selected);

        auto expected = DefaultBlock(0);
        expected->MouseType = 2;
        expected->MouseColor = 3;
        SetAllChangeFlags(*expected);
        EXPECT_TRUE(SameBytes(*working, *expected));
        EXPECT_TRUE(out.changed && out.refreshAllViews && out.applyRestored);
        EXPECT_EQ(out.loadIntoKeyCommandPage, selected != kNoSlot);
    }
}

namespace {

// A slot of the current profile carrying a macro and a program path, with
// the current profile elsewhere than 0 so a wrong profile shows.
struct SlotFixture {
    static constexpr int kProfile = 2;
    static constexpr int kSlot = 5;
    std::unique_ptr<SettingsBlock> working = DefaultBlock(kProfile);

    // Fills every Data byte with i + 1, all non-zero, and sets a 19-character name. A reset, a key
    // command or an 18-character cut therefore shows in the bytes left behind.
    SlotFixture() {
        ButtonSlot& s = slot();
        s.FunctionCode = fn::kMacro;
        SetFieldText(s.SlotName, u"Nineteen characters");
        s.MacroRepeat = 3;
        s.DataCount = 2;
        for (int i = 0; i < kSlotDataBytes; ++i) s.Data[i] = static_cast<std::uint8_t>(i + 1);
        SetFieldText(s.ProgramPath, u"C:\\tool.exe");
    }
    ButtonSlot& slot() { return working->Profiles[kProfile].MacroKeyInfo[kSlot]; }
    // True only when exactly one button flag is set and it belongs to this slot.
    bool onlyThisSlotFlagged() const {
        return ButtonFlagsSet(*working) == 1 && working->ButtonChanged[kProfile][kSlot] == 1;
    }
};

}  // namespace

// SlotNumber is rewritten to the slot's index, 9 becoming 5, and FunctionCode becomes 13. Name,
// repeat, count and every Data byte are cleared, while ProgramPath survives. Only the key-command
// page is to be reloaded.
TEST(SlotRequests, ResetSlotGivesTheDefaultFunctionAndKeepsTheProgramPath) {
    SlotFixture f;
    f.slot().SlotNumber = 9;
    const RequestOutcome out = ResetSlot(*f.working, SlotFixture::kSlot);

    const ButtonSlot& s = f.slot();
    EXPECT_EQ(s.SlotNumber, SlotFixture::kSlot);
    EXPECT_EQ(s.FunctionCode, 13);
    EXPECT_TRUE(FieldText(s.SlotName).empty());
    EXPECT_EQ(s.MacroRepeat, 0);
    EXPECT_EQ(s.DataCount, 0);
    EXPECT_EQ(std::count(std::begin(s.Data), std::end(s.Data), 0), kSlotDataBytes);
    EXPECT_EQ(FieldText(s.ProgramPath), u"C:\\tool.exe");
    EXPECT_TRUE(f.onlyThisSlotFlagged());
    EXPECT_TRUE(out.changed && out.loadIntoKeyCommandPage);
    EXPECT_FALSE(out.loadIntoPages || out.refreshAllViews || out.applyRestored);
}

// The modifier byte carries one bit per box: Ctrl 0x01, Shift 0x02, Alt 0x04 and Windows 0x08, so
// all four give 0x0F. With noModifier set, the byte is 0 whatever the boxes say. The key goes to
// Data[0] and the byte to Data[1], DataCount is 1, and the name is cleared.
TEST(SlotRequests, KeyCommandModifierByte) {
    const struct {
        bool noModifier;
        std::array<bool, 4> modifiers;  // Ctrl, Shift, Alt, Windows
        std::uint8_t byte;
    } cases[] = {
        {false, {false, false, false, false}, 0x00},
        {false, {true, false, false, false}, 0x01},
        {false, {false, true, false, false}, 0x02},
        {false, {false, false, true, false}, 0x04},
        {false, {false, false, false, true}, 0x08},
        {false, {true, true, true, true}, 0x0F},
        {true, {true, false, true, false}, 0x00},  // no-modifier wins over the boxes
    };
    for (const auto& c : cases) {
        SlotFixture f;
        KeyCommandEntry entry;
        entry.key = 0x3D;  // F4
        entry.noModifier = c.noModifier;
        std::copy(c.modifiers.begin(), c.modifiers.end(), entry.modifiers);

        const RequestOutcome out = StoreKeyCommand(*f.working, SlotFixture::kSlot, entry);

        const ButtonSlot& s = f.slot();
        SCOPED_TRACE(static_cast<int>(c.byte));
        EXPECT_EQ(s.Data[0], 0x3D);
        EXPECT_EQ(s.Data[1], c.byte);
        EXPECT_EQ(s.FunctionCode, fn::kKeyCommand);
        EXPECT_EQ(s.DataCount, 1);
        EXPECT_EQ(std::count(std::begin(s.SlotName), std::end(s.SlotName), u'\0'), kSlotNameChars);
        EXPECT_TRUE(f.onlyThisSlotFlagged());
        EXPECT_TRUE(out.changed && out.loadIntoPages);
        // The page that sent the request is the one skipped when the pages reload.
        EXPECT_EQ(out.skip, Page::KeyCommand);
    }
}

// KeyCommandFromSlot reads the key and modifier bits back from Data. A slot whose function is not
// a key command gives an empty entry, even though its Data bytes are non-zero.
TEST(SlotRequests, KeyCommandPageSeesOnlyKeyCommands) {
    SlotFixture f;
    KeyCommandEntry entry;
    entry.key = 0x2B;
    entry.modifiers[0] = entry.modifiers[2] = true;
    StoreKeyCommand(*f.working, SlotFixture::kSlot, entry);

    const KeyCommandEntry back = KeyCommandFromSlot(f.slot());
    EXPECT_EQ(back.key, 0x2B);
    EXPECT_FALSE(back.noModifier);
    EXPECT_TRUE(back.modifiers[0] && !back.modifiers[1] && back.modifiers[2] && !back.modifiers[3]);

    // A macro's first event bytes are no key command.
    SlotFixture macroSlot;
    const KeyCommandEntry none = KeyCommandFromSlot(macroSlot.slot());
    EXPECT_EQ(none.key, 0);
    EXPECT_FALSE(none.modifiers[0] || none.modifiers[1] || none.modifiers[2] || none.modifiers[3]);
}

// StoreEditedSlot copies the edited slot whole, ProgramPath and SlotNumber included. The page it
// came from is skipped on reload.
TEST(SlotRequests, EditedSlotIsCopiedWholeAndItsPageSkipped) {
    for (Page from : {Page::MouseFunction, Page::SpecialFunction}) {
        SlotFixture f;
        ButtonSlot edited{};
        edited.SlotNumber = SlotFixture::kSlot;
        edited.FunctionCode = from == Page::MouseFunction ? 8 : fn::kRunProgram;
        SetFieldText(edited.ProgramPath, u"D:\\other.exe");

        const RequestOutcome out = StoreEditedSlot(*f.working, SlotFixture::kSlot, edited, from);

        EXPECT_EQ(std::memcmp(&f.slot(), &edited, sizeof edited), 0);
        EXPECT_TRUE(f.onlyThisSlotFlagged());
        EXPECT_TRUE(out.changed && out.loadIntoPages);
        EXPECT_EQ(out.skip, from);
    }
}

// The name is cut to 18 characters with zeros behind it. MacroEntry's two numbers become
// MacroRepeat 7 and DataCount 12, and all kSlotDataBytes of events are copied whatever the count.
TEST(SlotRequests, MacroCopiesNameCutTo18EventsAndRepeat) {
    std::array<std::uint8_t, kSlotDataBytes> events{};
    for (int i = 0; i < kSlotDataBytes; ++i) events[i] = static_cast<std::uint8_t>(0xC0 ^ i);
    const struct {
        std::u16string_view name, stored;
    } cases[] = {
        {u"Reload", u"Reload"},
        {u"Eighteen character", u"Eighteen character"},
        {u"Nineteen characters", u"Nineteen character"},
        {u"A name far longer than any slot", u"A name far longer "},
    };
    for (const auto& c : cases) {
        SlotFixture f;
        const MacroEntry macro{c.name, 7, 12, events};

        const RequestOutcome out = StoreMacro(*f.working, SlotFixture::kSlot, &macro);

        const ButtonSlot& s = f.slot();
        SCOPED_TRACE(std::string(c.stored.begin(), c.stored.end()));
        EXPECT_EQ(FieldText(s.SlotName), c.stored);
        EXPECT_EQ(s.SlotName[18], u'\0');
        EXPECT_EQ(s.SlotName[19], u'\0');  // the fixture's 19th character is gone
        EXPECT_EQ(s.FunctionCode, fn::kMacro);
        EXPECT_EQ(s.DataCount, 12);
        EXPECT_EQ(s.MacroRepeat, 7);
        EXPECT_EQ(std::memcmp(s.Data, events.data(), kSlotDataBytes), 0);
        EXPECT_TRUE(f.onlyThisSlotFlagged());
        EXPECT_TRUE(out.changed && out.loadIntoPages);
        EXPECT_EQ(out.skip, Page::MacroManager);
    }
}

// A null entry means a macro the library lacks. Only FunctionCode turns to kMacro, no button flag
// is raised, and nothing is to be reloaded.
TEST(SlotRequests, UnknownMacroLeavesOnlyTheFunctionCode) {
    SlotFixture f;
    f.slot().FunctionCode = fn::kKeyCommand;
    ButtonSlot expected = f.slot();
    expected.FunctionCode = fn::kMacro;

    const RequestOutcome out = StoreMacro(*f.working, SlotFixture::kSlot, nullptr);

    EXPECT_EQ(std::memcmp(&f.slot(), &expected, sizeof expected), 0);
    EXPECT_EQ(ButtonFlagsSet(*f.working), 0);
    EXPECT_FALSE(out.loadIntoPages || out.loadIntoKeyCommandPage || out.refreshAllViews);
}

// With CurrentProfile -1, requests go to profile 0.
TEST(SlotRequests, WithoutACurrentProfileTheFirstProfileIsEdited) {
    auto working = DefaultBlock(-1);
    StoreKeyCommand(*working, 3, KeyCommandEntry{4});
    EXPECT_EQ(working->Profiles[0].MacroKeyInfo[3].FunctionCode, fn::kKeyCommand);
    EXPECT_EQ(working->ButtonChanged[0][3], 1);
}

// The chosen button stays chosen when the profile changes, so the page's
// requests meet the primary-click rule of the profile current at the time.
TEST(SlotRequests, NoRequestTakesAProfilesOnlyPrimaryClick) {
    // A request is refused when its slot holds the current profile's only primary click. Nothing
    // changes, and loadIntoPages is still set. It goes through when slot 0 also holds a primary
    // click, when no slot holds one, or when another slot is targeted. Profile 0 behaves like
    // profile 2, and the other profile's clicks play no part.
    ButtonSlot edited{};
    edited.FunctionCode = 9;
    ButtonSlot click{};
    click.FunctionCode = kPrimaryClickCode;
    const std::array<std::uint8_t, kSlotDataBytes> events{};
    const MacroEntry macro{u"Reload", 1, 2, events};
    const std::pair<const char*, std::function<RequestOutcome(SettingsBlock&, int)>> requests[] = {
        {"reset", [](SettingsBlock& b, int s) { return ResetSlot(b, s); }},
        {"key", [](SettingsBlock& b, int s) { return StoreKeyCommand(b, s, KeyCommandEntry{4}); }},
        {"mouse", [&](SettingsBlock& b, int s) { return StoreEditedSlot(b, s, edited, Page::MouseFunction); }},
        {"macro", [&](SettingsBlock& b, int s) { return StoreMacro(b, s, &macro); }},
        {"unknown macro", [](SettingsBlock& b, int s) { return StoreMacro(b, s, nullptr); }},
    };
    // Slot 3 carries the primary click of the current profile, alone or
    // beside slot 0's, or no slot does (as an import may leave it). The
    // other profile always has two, as if the slot had been chosen there.
    const struct {
        int profile;
        bool clickOnSlot0;
        bool clickOnSlot3;
        int slot;
        bool taken;
    } cases[] = {
        {2, false, true, 3, false}, {0, false, true, 3, false}, {2, true, true, 3, true},
        {2, false, false, 3, true}, {2, false, true, 5, true},
    };
    for (const auto& [name, request] : requests) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(name) + " profile " + std::to_string(c.profile) + " slot " +
                         std::to_string(c.slot));
            auto block = DefaultBlock(c.profile);
            const int other = c.profile == 0 ? 1 : 0;
            block->Profiles[other].MacroKeyInfo[3].FunctionCode = kPrimaryClickCode;
            ButtonSlot* slots = block->Profiles[c.profile].MacroKeyInfo;
            // Code 2 replaces the click wherever a case wants none on that slot.
            slots[0].FunctionCode = c.clickOnSlot0 ? kPrimaryClickCode : 2;
            slots[3].FunctionCode = c.clickOnSlot3 ? kPrimaryClickCode : 2;
            const auto before = std::make_unique<SettingsBlock>(*block);
            const RequestOutcome out = request(*block, c.slot);
            EXPECT_EQ(out.changed, c.taken);
            EXPECT_EQ(SameBytes(*block, *before), !c.taken);
            if (!c.taken) EXPECT_TRUE(out.loadIntoPages);  // the page shows the slot as it still is
        }
    }
    // Giving the only primary click the primary click again takes nothing away.
    auto block = DefaultBlock(0);
    // In the default block, slot 0 holds the only primary click. Storing a primary click into it
    // still leaves one, so the request is taken.
    EXPECT_TRUE(StoreEditedSlot(*block, 0, click, Page::MouseFunction).changed);
}

// CanSelectSlot refuses kNoSlot and the slot holding a profile's only primary click. With a second
// click on slot 3, both become selectable, and with no click at all, every slot is.
TEST(SlotRequests, OnlyPrimaryClickCannotBeChosen) {
    auto block = DefaultBlock(0);
    ProfileRecord& p = block->Profiles[0];
    EXPECT_FALSE(CanSelectSlot(p, 0));
    EXPECT_TRUE(CanSelectSlot(p, 1));
    p.MacroKeyInfo[3].FunctionCode = kPrimaryClickCode;
    EXPECT_TRUE(CanSelectSlot(p, 0));
    EXPECT_TRUE(CanSelectSlot(p, 3));
    p.MacroKeyInfo[0].FunctionCode = 2;
    p.MacroKeyInfo[3].FunctionCode = 2;
    for (int slot = 0; slot < kSlotCount; ++slot) EXPECT_TRUE(CanSelectSlot(p, slot)) << slot;
    EXPECT_FALSE(CanSelectSlot(p, kNoSlot));
}

// --- Lighting selectors -------------------------------------------------------------

TEST(LightingSelectors, EffectStateFromFieldsAndBack) {
    // A zero switch means off whatever the type. A non-zero switch gives state 1 for type 0 and
    // state 2 for any other type, 5 included. CheckedEffectButton maps states 0, 1 and 2 to Off,
    // Effect1 and Effect2.
    const struct {
        std::uint8_t enabled, type;
        int state;
        EffectButton checked;
    } cases[] = {
        {0, 0, 0, EffectButton::Off},     {0, 1, 0, EffectButton::Off},
        {1, 0, 1, EffectButton::Effect1}, {1, 1, 2, EffectButton::Effect2},
        {1, 5, 2, EffectButton::Effect2}, {3, 0, 1, EffectButton::Effect1},
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        p.LightEffectSwitch1 = c.enabled;
        p.LightEffectType1 = c.type;
        const int state = LightingEffectState(p);
        EXPECT_EQ(state, c.state) << int(c.enabled) << "," << int(c.type);
        EXPECT_EQ(CheckedEffectButton(state), c.checked);
    }
}

// Choosing a button overwrites both LightEffectSwitch1 and LightEffectType1, replacing the 7s, and
// leaves LightEffectSwitch2 alone. Reading the state back checks the same button.
TEST(LightingSelectors, EffectButtonsWriteBothFields) {
    const struct {
        EffectButton button;
        std::uint8_t enabled, type;
    } cases[] = {
        {EffectButton::Effect1, 1, 0}, {EffectButton::Effect2, 1, 1}, {EffectButton::Off, 0, 0}};
    for (const auto& c : cases) {
        ProfileRecord p{};
        p.LightEffectSwitch1 = 7;
        p.LightEffectType1 = 7;
        p.LightEffectSwitch2 = 9;
        ChooseLightingEffect(p, c.button);
        EXPECT_EQ(p.LightEffectSwitch1, c.enabled);
        EXPECT_EQ(p.LightEffectType1, c.type);
        EXPECT_EQ(p.LightEffectSwitch2, 9);
        EXPECT_EQ(CheckedEffectButton(LightingEffectState(p)), c.button);
    }
}

// The state is 0 when ColorFlag is 0 and otherwise ColorOptions1 + 1, so index 6 gives 7 and index
// 255 gives 256. States past the last button map to kNoColourChoice.
TEST(LightingSelectors, ColourStateFromFields) {
    const struct {
        std::int32_t flag;
        std::uint8_t colour;
        int state, checked;
    } cases[] = {
        {0, 0, 0, 0}, {0, 5, 0, 0},  // no colour, whatever index is stored
        {1, 0, 1, 1}, {1, 6, 7, 7},
        {1, 7, 8, kNoColourChoice},  // an index that has no button
        {1, 255, 256, kNoColourChoice},
        {2, 3, 4, 4},                // any non-zero flag is in force
    };
    for (const auto& c : cases) {
        ProfileRecord p{};
        p.ColorFlag = c.flag;
        p.ColorOptions1 = c.colour;
        const int state = LightingColourState(p);
        EXPECT_EQ(state, c.state) << c.flag << "," << int(c.colour);
        EXPECT_EQ(CheckedColourChoice(state), c.checked) << state;
    }
}

// Choice 0 clears both the flag and the index; choice n sets the flag and index n - 1. Choices -1
// and 8 are refused and leave flag 1 and index 3 unchanged.
TEST(LightingSelectors, ColourChoiceWritesFlagAndIndex) {
    for (int choice = 0; choice < kColourChoices; ++choice) {
        ProfileRecord p{};
        p.ColorFlag = 1;
        p.ColorOptions1 = 7;
        ASSERT_TRUE(ChooseLightingColour(p, choice));
        EXPECT_EQ(p.ColorFlag, choice == 0 ? 0 : 1) << choice;
        EXPECT_EQ(p.ColorOptions1, choice == 0 ? 0 : choice - 1) << choice;
        EXPECT_EQ(CheckedColourChoice(LightingColourState(p)), choice);
    }
    ProfileRecord p{};
    p.ColorFlag = 1;
    p.ColorOptions1 = 3;
    for (int outside : {-1, 8}) {
        EXPECT_FALSE(ChooseLightingColour(p, outside));
        EXPECT_EQ(p.ColorFlag, 1);
        EXPECT_EQ(p.ColorOptions1, 3);
    }
}

// --- Profiles ----------------------------------------------------------------------

TEST(Profiles, SteppingStopsAtTheEnds) {
    // StepProfile keeps CurrentProfile within 0..4 and reports whether the stored value moved.
    // From -1, stepping back gives 0 and stepping forward gives 1, and both count as changes.
    const struct {
        int from, step, to;
        bool changed;
    } cases[] = {
        {0, -1, 0, false}, {1, -1, 0, true},  {4, -1, 3, true},
        {4, +1, 4, false}, {3, +1, 4, true},  {0, +1, 1, true},
        // Before the mouse has named one the window shows profile 0: next
        // goes on to profile 1, not to the profile already on show.
        {-1, -1, 0, true}, {-1, +1, 1, true},
    };
    for (const auto& c : cases) {
        auto block = DefaultBlock(c.from);
        EXPECT_EQ(StepProfile(*block, c.step), c.changed) << c.from << " by " << c.step;
        EXPECT_EQ(block->CurrentProfile, c.to) << c.from << " by " << c.step;
    }
}

// Previous is enabled above 0 and next below 4. An index of -1 enables next only, as if profile 0
// were on show.
TEST(Profiles, StepButtonsEnabledInsideTheRange) {
    const struct {
        int index;
        bool previous, next;
    } cases[] = {{0, false, true}, {1, true, true}, {3, true, true}, {4, true, false}, {-1, false, true}};
    for (const auto& c : cases) {
        auto block = DefaultBlock(c.index);
        EXPECT_EQ(CanStepPrevious(*block), c.previous) << c.index;
        EXPECT_EQ(CanStepNext(*block), c.next) << c.index;
    }
}

// The label is the name, a space, then the one-based number over 5; an empty name still keeps the
// space.
TEST(Profiles, LabelShowsTheOneBasedNumber) {
    EXPECT_EQ(ProfileLabel(u"Profile", 0), u"Profile 1/5");
    EXPECT_EQ(ProfileLabel(u"Sniper", 4), u"Sniper 5/5");
    EXPECT_EQ(ProfileLabel(u"", 2), u" 3/5");
}

// MarkImported flags every slot of the current profile, or of profile 0 when the index is -1, and
// no other profile. Settings flags stay clear.
TEST(Profiles, ImportFlagsEveryButtonOfTheCurrentProfileOnly) {
    const struct {
        int current, flagged;
    } cases[] = {{3, 3}, {0, 0}, {-1, 0}};
    for (const auto& c : cases) {
        auto working = DefaultBlock(c.current);
        MarkImported(*working);
        EXPECT_EQ(ButtonFlagsSet(*working), kSlotCount) << c.current;
        EXPECT_EQ(CountSet(working->ButtonChanged[c.flagged], kSlotCount), kSlotCount) << c.current;
        EXPECT_EQ(CountSet(working->SettingsChanged, kProfileCount), 0);
    }
}

// Import takes a file only when it has the settings every save writes:
// without them its stages, sensitivity and rate would read as -1 and 255
// and go to the mouse with the next Apply.
TEST(Profiles, ImportNeedsTheProfileSettingsEverySaveWrites) {
    // Starts from a saved default profile 2, written through WriteProfile into a MemorySection,
    // then removes keys or blanks a value per case. HasProfileSettings refuses an empty section
    // and foreign keys. It also refuses a missing stage, switch, sensitivity or rate key, and a
    // rate with no value. It accepts a save without name, game, lighting bytes and slots.
    auto profile = std::make_unique<ProfileRecord>();
    DefaultFillProfile(*profile, 2);
    test::MemorySection written;
    WriteProfile(*profile, written);

    using Change = std::function<void(test::MemorySection&)>;
    // Builds a change that erases the given keys from both the string and the struct maps,
    // whichever holds them.
    const auto without = [](std::vector<std::u16string> keys) -> Change {
        return [keys](test::MemorySection& s) {
            for (const auto& key : keys) {
                s.strings.erase(key);
                s.structs.erase(key);
            }
        };
    };
    const struct {
        const char* name;
        bool fromSave;  // start from a saved profile, else from nothing
        Change change;
        bool accepted;
    } cases[] = {
        {"as a save writes it", true, [](test::MemorySection&) {}, true},
        {"an empty or missing section", false, [](test::MemorySection&) {}, false},
        {"another program's settings", false,
         [](test::MemorySection& s) {
             s.strings[u"Volume"] = u"3";
             s.strings[u"ProFileName"] = u"Theme";
         },
         false},
        {"without PollingRate", true, without({u"PollingRate"}), false},
        {"without Sensitivity_Y", true, without({u"Sensitivity_Y"}), false},
        {"without the last CPI stage", true, without({u"CpiLevel_Y4"}), false},
        {"without a stage switch", true, without({u"dpiStepFlag2"}), false},
        {"PollingRate without a value", true, [](test::MemorySection& s) { s.strings[u"PollingRate"] = u""; }, false},
        // Names, games and slots have fallbacks of their own; the lighting
        // bytes came later than the stages.
        {"without name, game, lighting bytes and slots", true,
         without({u"ProFileName", u"GameFile", u"BtnConfiguration", u"LightEffectSwitch1", u"ColorOptions1",
                  u"ProfileSwitchIndictor", u"MacroKeyInfo0", u"MacroKeyInfo14"}),
         true},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy, so no change leaks into the next.
        test::MemorySection section = c.fromSave ? written : test::MemorySection{};
        c.change(section);
        EXPECT_EQ(HasProfileSettings(section), c.accepted) << c.name;
    }
}
