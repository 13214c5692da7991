// Everything the protocol carries survives a trip into the mouse and back.
//
// Random valid profiles (fixed seed) are applied to the firmware model with
// every change flag set, then read back into a block in which every carried
// field was first overwritten with junk. Whatever the read-back does not
// restore shows up as a difference.
//
// Not carried, so neither scrambled nor compared: the name and game program
// of a profile, the Windows pointer fields, TiltSpeed, MediaOption and the
// stored options (HDDKeyboard, Cpi_X/Y, XYCpiFlag, XYSynchronous, Lift*,
// Light*, ColorOptions, ColorChangeMode, BTOption, Cpi*Default,
// FireOrOnToGoStatusIndicatorSetting), the Y CPI levels (written, never read
// back), the OTG speed of profiles other than the current one, the program
// path of a run-program button. Carried lossily, so generated within what
// survives: CPI levels (4..50 in encoded mode), indicator bytes (255 is sent
// as the stage number), macro delays (5 ms units, long delays in hundreds,
// at most ten per macro), macro names (code page text of up to 19 characters),
// repeat counts (0 is sent as 1). ColorChangeModeOptions1 is the mouse's own.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "common/text_field.h"
#include "devices/firmware/firmware_model.h"
#include "monitor/worker/worker_sequences.h"
#include "worker_transcript.h"

using namespace tamber;

namespace {

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Int(0, 255)); }

    void Profile(ProfileRecord& p, int index) {
        DefaultFillProfile(p, index);
        p.Sensitivity_X = Int(1, 20);
        p.Sensitivity_Y = Int(1, 20);
        for (int s = 0; s < kCpiStageCount; ++s) {
            p.CpiLevel_X[s] = Int(4, 50);
            p.dpiStepFlag[s] = static_cast<std::uint8_t>(Int(0, 1));
            p.dpiIndicator[s] = static_cast<std::uint8_t>(Int(0, 254));
        }
        p.CpiStep = Int(0, 4);
        p.DpiIndicationType = static_cast<std::uint8_t>(Int(0, 3));
        p.PollingRate = Int(0, 3);
        for (std::uint8_t* b : {&p.BtnConfiguration, &p.Color1Type, &p.Color2Type, &p.LightEffectSwitch1,
                                &p.LightEffectSwitch2, &p.LightEffectType1, &p.LightEffectType2, &p.ColorOptions2,
                                &p.ColorChangeModeOptions2})
            *b = Byte();
        p.ColorFlag = Int(0, 1);
        p.ColorOptions1 = p.ColorFlag ? static_cast<std::uint8_t>(Int(0, 7)) : 0;
        p.OTGSpeed = Int(0, 255);
        for (int k = 0; k < kSlotCount; ++k) Slot(p.MacroKeyInfo[k]);
    }

private:
    void Slot(ButtonSlot& slot) {
        switch (Int(0, 3)) {
            case 0: {  // a function the mouse carries out itself
                int code;
                do code = Int(0, 67);
                while (code == fn::kKeyCommand || code == fn::kMacro || (code >= 48 && code <= 67));
                slot.FunctionCode = static_cast<std::uint8_t>(code);
                return;
            }
            case 1:  // a key command; digits keep clear of the shortcut combinations
                slot.FunctionCode = fn::kKeyCommand;
                slot.DataCount = 1;
                slot.Data[0] = static_cast<std::uint8_t>(Int(0x1E, 0x27));
                slot.Data[1] = static_cast<std::uint8_t>(Int(0, 15));
                return;
            case 2:
                slot.FunctionCode = fn::kRunProgram;
                SetFieldText(slot.ProgramPath, u"C:\\Games\\launcher.exe");
                return;
            default: Macro(slot); return;
        }
    }

    void Macro(ButtonSlot& slot) {
        slot.FunctionCode = fn::kMacro;
        std::u16string name(static_cast<std::size_t>(Int(1, 19)), u'A');
        for (char16_t& c : name) c = static_cast<char16_t>(u'A' + Int(0, 25));
        SetFieldText(slot.SlotName, name);
        slot.MacroRepeat = Int(1, 255);
        slot.DataCount = static_cast<std::uint16_t>(Int(1, kMaxMacroEvents));
        int longDelays = 0;
        for (int i = 0; i < slot.DataCount; ++i) {
            MacroEvent e{static_cast<std::uint8_t>(Int(4, 0xE7)), static_cast<std::uint8_t>(Int(1, 2)), 0};
            const bool longDelay = longDelays < 10 && Int(0, 4) == 0;
            // Short delays in whole 5 ms units; long ones in hundreds plus 5..95 ms.
            e.Delay = static_cast<std::uint16_t>(longDelay ? Int(7, 255) * 100 + Int(1, 19) * 5 : Int(1, 127) * 5);
            longDelays += longDelay;
            std::memcpy(slot.Data + 4 * i, &e, sizeof e);
        }
    }

    std::mt19937 rng_;
};

// Junk in every field that a read-back must fill.
void ScrambleCarried(ProfileRecord& p, bool current) {
    p.Sensitivity_X = p.Sensitivity_Y = 0x5A;
    for (int s = 0; s < kCpiStageCount; ++s) {
        p.CpiLevel_X[s] = 0x5A;
        p.dpiStepFlag[s] = p.dpiIndicator[s] = 0x5A;
    }
    p.CpiStep = p.PollingRate = p.ColorFlag = 0x5A;
    for (std::uint8_t* b : {&p.DpiIndicationType, &p.BtnConfiguration, &p.Color1Type, &p.Color2Type,
                            &p.LightEffectSwitch1, &p.LightEffectSwitch2, &p.LightEffectType1, &p.LightEffectType2,
                            &p.ColorOptions1, &p.ColorOptions2, &p.ColorChangeModeOptions2, &p.ProfileSwitchIndictor})
        *b = 0x5A;
    if (current) p.OTGSpeed = 0x5A;
    for (ButtonSlot& slot : p.MacroKeyInfo) {
        const std::uint8_t code = slot.FunctionCode;
        slot.FunctionCode = 0xEE;
        if (code == fn::kKeyCommand) {
            slot.Data[0] = slot.Data[1] = 0xEE;
            slot.DataCount = 9;
            SetFieldText(slot.SlotName, u"junk");
        }
        if (code == fn::kMacro) {
            std::memset(slot.Data, 0xEE, sizeof slot.Data);
            slot.DataCount = 9;
            slot.MacroRepeat = 0x5A;
            SetFieldText(slot.SlotName, u"junk");
        }
    }
}

}  // namespace

TEST(RoundTrip, WhatTheMouseIsGivenComesBack) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        Generator gen(seed);
        auto original = std::make_unique<SettingsBlock>();
        ClearBlock(*original);
        for (int p = 0; p < kProfileCount; ++p) gen.Profile(original->Profiles[p], p);
        original->CurrentProfile = gen.Int(0, 4);

        FirmwareModel mouse;
        test::Transcript t(mouse);
        Cp1252Codec ansi;
        std::atomic<bool> encodedCpi{true};

        CMonitorCopy applied;
        applied.With([&](SettingsBlock& b) {
            b = *original;
            b.CurrentProfileChanged = 1;
            for (int p = 0; p < kProfileCount; ++p) {
                b.SettingsChanged[p] = b.OtgSpeedChanged[p] = 1;
                for (int k = 0; k < kSlotCount; ++k) b.ButtonChanged[p][k] = 1;
            }
        });
        WorkerSequences(t, applied, t, t, ansi, t.abort, encodedCpi).ApplyChanged();

        CMonitorCopy readBack;
        readBack.With([&](SettingsBlock& b) {
            b = *original;
            b.CurrentProfile = (original->CurrentProfile + 1) % kProfileCount;
            for (int p = 0; p < kProfileCount; ++p) ScrambleCarried(b.Profiles[p], p == original->CurrentProfile);
        });
        WorkerSequences(t, readBack, t, t, ansi, t.abort, encodedCpi).ReadAll();

        auto result = std::make_unique<SettingsBlock>();
        readBack.Snapshot(*result);
        EXPECT_EQ(result->CurrentProfile, original->CurrentProfile);
        for (int p = 0; p < kProfileCount; ++p) {
            ProfileRecord expected = original->Profiles[p];
            expected.ColorChangeModeOptions1 = result->Profiles[p].ColorChangeModeOptions1;  // the mouse's own
            EXPECT_EQ(std::memcmp(&result->Profiles[p], &expected, sizeof expected), 0) << "profile " << p;
            if (HasFailure()) {
                const auto* a = reinterpret_cast<const unsigned char*>(&result->Profiles[p]);
                const auto* e = reinterpret_cast<const unsigned char*>(&expected);
                for (std::size_t i = 0; i < sizeof expected; ++i)
                    if (a[i] != e[i]) {
                        ADD_FAILURE() << "first difference at profile offset " << i << ": " << int(a[i])
                                      << " instead of " << int(e[i]);
                        break;
                    }
                return;
            }
        }
    }
}
