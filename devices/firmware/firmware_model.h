// A model of the mouse's firmware: five profiles kept the way the mouse keeps
// them, answering feature reports as the mouse answers them.
//
// It is what the host's worker talks to in tests, and the core of the
// virtual mouse. Its memory holds bytes as the reports carry them, never the
// host's fields, so the host's conversions are checked against an
// independent reading rather than against themselves.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "common/settings_block.h"
#include "devices/firmware/firmware_reports.h"
#include "monitor/device/feature_device.h"

namespace tamber {

// Whether the mouse answers the probe report. The current kind does; its
// host then sends CPI levels through an encoding table instead of as
// multiples of the sensitivity, so a new mouse of that kind holds its
// factory levels in the table's form (FactoryProfile).
enum class ProbeSupport { kAnswers, kSilent };

// One profile's settings as the mouse stores them: the written settings
// report's bytes by name, plus the one byte the mouse keeps for itself.
struct StoredSettings {
    std::uint8_t sensitivityX = 0;
    std::uint8_t sensitivityY = 0;
    std::uint8_t stageMask = 0;  // bit i: stage i enabled
    std::array<std::uint8_t, kCpiStageCount> levelX{};
    // Kept although the settings answer has no room for them: a later
    // virtual mouse moves the pointer with both axes.
    std::array<std::uint8_t, kCpiStageCount> levelY{};
    std::uint8_t cpiStage = 0;
    std::array<std::uint8_t, kCpiStageCount> indicators{};
    std::uint8_t indicationType = 0;
    std::uint8_t pollingRate = 0;
    std::uint8_t buttonConfiguration = 0;
    std::uint8_t color1Type = 0;
    std::uint8_t color2Type = 0;
    std::uint8_t effectSwitch1 = 0;
    std::uint8_t effectSwitch2 = 0;
    std::uint8_t effectType1 = 0;
    std::uint8_t effectType2 = 0;
    std::uint8_t colour = 0;  // 0 none, n colour index n - 1
    std::uint8_t colour2 = 0;
    std::uint8_t colourOn = 0;  // written, never answered
    std::uint8_t colourChangeMode2 = 0;
    std::uint8_t profileIndicator = 0;
    // The mouse's own colour-change state: answered, never written by the host.
    std::uint8_t colourChangeMode1 = 0;

    bool operator==(const StoredSettings&) const = default;
};

// One button's entry of the button report.
struct ButtonEntry {
    std::uint8_t code = 0;
    std::uint8_t param1 = 0;
    std::uint8_t param2 = 0;

    bool operator==(const ButtonEntry&) const = default;
};

// Bytes 4..129 of a macro report, kept exactly as written. A button that was
// never sent a macro answers an all-zero payload: no name, no pairs.
using MacroPayload = std::array<std::uint8_t, firmware::macro::kPayloadBytes>;

struct ProfileMemory {
    StoredSettings settings;
    std::array<ButtonEntry, kSlotCount> buttons{};
    std::array<MacroPayload, kSlotCount> macros{};
    // The OTG report names no profile: a write lands in the profile that is
    // current at the time, so each profile keeps its own speed.
    std::uint8_t otgSpeed = 0;

    bool operator==(const ProfileMemory&) const = default;
};

// What a new mouse holds in profile `index` (0..4).
ProfileMemory FactoryProfile(int index, ProbeSupport probe);

// A change made on the mouse, as the device library posts it to the host.
struct MouseEvent {
    std::uint16_t eventClass = 0;
    std::uint16_t value = 0;

    std::uint32_t Code() const { return static_cast<std::uint32_t>(eventClass) << 16 | value; }
    bool operator==(const MouseEvent&) const = default;
};

struct CpiLevelBytes {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
    bool operator==(const CpiLevelBytes&) const = default;
};

// Every call locks: the host's window thread and worker thread reach the
// device without a lock of their own, and a virtual mouse acts on the model
// from its own thread as well.
class FirmwareModel final : public FeatureDevice {
public:
    explicit FirmwareModel(ProbeSupport probe = ProbeSupport::kAnswers);
    FirmwareModel(const FirmwareModel&) = delete;
    FirmwareModel& operator=(const FirmwareModel&) = delete;

    // Returns `length` when the mouse takes the report, 0 when it refuses it;
    // a refused report changes nothing.
    int SetFeature(std::uint8_t* report, int length) override;
    // Byte 0 of `report` names the report wanted. Returns `length` with the
    // answer in the buffer, or 0 with the buffer untouched.
    int GetFeature(std::uint8_t* report, int length) override;

    // Actions on the mouse itself; each returns the event the mouse reports,
    // or nothing (and changes nothing) for a value out of range.
    std::optional<MouseEvent> SelectProfileOnMouse(int profile);
    MouseEvent CycleCpiStage();
    std::optional<MouseEvent> SetCpiStageOnMouse(int stage);
    std::optional<MouseEvent> SetSensitivityOnMouse(int x, int y);
    std::optional<MouseEvent> SetPollingRateOnMouse(int rate);
    // A press the mouse hands to the host: a macro starting or a program to
    // run. Every other button code the mouse carries out itself.
    std::optional<MouseEvent> PressButton(int button);

    int CurrentProfile() const;
    int CpiStage() const;  // of the current profile
    // Level bytes of the current stage; nothing when the stored stage is not 0..4.
    std::optional<CpiLevelBytes> CpiLevel() const;
    std::optional<int> LightingColour() const;            // colour index of the current profile
    std::optional<ButtonEntry> Button(int button) const;  // of the current profile
    std::optional<ProfileMemory> Profile(int profile) const;
    std::uint8_t HostMode() const;
    bool AnswersProbe() const;

    // Faults for the host's error paths: the next `count` reads fail (each
    // still uses up a pending read request), and while writes fail the
    // mouse takes no report at all.
    void FailNextReads(int count);
    void FailWrites(bool fail);

    // The mouse's memory as a versioned byte image with a checksum. Load
    // takes only a well-formed image and otherwise leaves the model as it
    // was; a loaded model has no read request pending.
    std::vector<std::uint8_t> Save() const;
    bool Load(const std::vector<std::uint8_t>& image);

private:
    // What the last read request announced for the next read.
    struct ReadRequest {
        int profile;
        int item;
    };

    struct Memory {
        std::array<ProfileMemory, kProfileCount> profiles;
        int currentProfile = 0;
        std::uint8_t hostMode = 0;
        ProbeSupport probe = ProbeSupport::kAnswers;
    };

    bool TakeReport(const std::uint8_t* report, int length);
    bool TakeReadRequest(const std::uint8_t* report);
    bool TakeSettings(const std::uint8_t* report);
    bool TakeButtons(const std::uint8_t* report);
    bool TakeMacro(const std::uint8_t* report);
    bool Answer(std::uint8_t id, int length, const std::optional<ReadRequest>& request,
                std::uint8_t* answer) const;
    ProfileMemory& Current() { return memory_.profiles[memory_.currentProfile]; }
    const ProfileMemory& Current() const { return memory_.profiles[memory_.currentProfile]; }

    static std::vector<std::uint8_t> Encode(const Memory& memory);
    static std::optional<Memory> Decode(const std::vector<std::uint8_t>& image);

    mutable std::mutex mutex_;
    Memory memory_;
    std::optional<ReadRequest> pending_;
    int failReads_ = 0;
    bool failWrites_ = false;
};

}  // namespace tamber
