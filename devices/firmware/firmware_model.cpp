/*
 * Simulates the mouse's firmware: feature reports written by the host update a per-profile memory,
 * and feature reads are answered from it. SetFeature checks each report's length and length byte
 * against its id, then hands it to a Take method. GetFeature first consumes any pending read
 * request, then builds the answer aside in Answer and copies it out only on success. The mouse's
 * own actions change the current profile and return the event a real mouse would report. Every
 * public method takes the one mutex, so host calls and mouse actions may come from different
 * threads.
 */
#include "devices/firmware/firmware_model.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tamber {

using namespace firmware;

namespace {

// A new mouse holds the levels 800, 1600, 2400, 5000 and 5000 CPI as the host
// of its kind would have written them with sensitivity 10. The kind that
// answers the probe is written through the encoding table, so its factory
// bytes are the table's; were they the plain bytes (twice the level), the
// first read-back of a new mouse would decode them into nonsense levels.
constexpr std::array<std::uint8_t, kCpiStageCount> kFactoryLevelsEncoded = {18, 36, 55, 115, 115};
// Used for the kind that stays silent on the probe; FactoryProfile picks between the two tables by
// ProbeSupport, and X and Y start equal.
constexpr std::array<std::uint8_t, kCpiStageCount> kFactoryLevelsPlain = {16, 32, 48, 100, 100};
constexpr std::uint8_t kFactorySensitivity = 10;
constexpr std::uint8_t kFactoryStageMask = 0x0F;  // stages 0..3 on, stage 4 off
// Stages are stored from 0 and reported from 1, so this factory stage shows up as value 2 in a CPI
// stage event.
constexpr std::uint8_t kFactoryStage = 1;
constexpr std::array<std::uint8_t, kCpiStageCount> kFactoryIndicators = {1, 2, 3, 4, 5};
constexpr std::uint8_t kFactoryIndicationType = 1;
constexpr std::uint8_t kFactoryPollingRate = 2;
constexpr std::uint8_t kFactoryButtonConfiguration = 2;
constexpr std::uint8_t kFactoryColourChangeMode2 = 4;
// Indexed by profile; FactoryProfile gives an index outside the profile range the code 0.
constexpr std::array<std::uint8_t, kProfileCount> kProfileIndicatorCodes = {1, 3, 2, 5, 4};
// One code per button slot, in slot order; FactoryProfile sets only each entry's code, and both
// parameters keep what ProfileMemory gives them.
constexpr std::array<std::uint8_t, kSlotCount> kFactoryButtonCodes = {1, 2, 3, 7, 8, 13, 0, 21,
                                                                      0, 0, 0, 0, 0, 9, 10};
constexpr std::uint8_t kFactoryOtgSpeed = 10;

// Indices that come from report bytes or from callers are checked with these before they index the
// memory.
bool IsProfile(int p) { return p >= 0 && p < kProfileCount; }
bool IsButton(int b) { return b >= 0 && b < kSlotCount; }
bool IsStage(int s) { return s >= 0 && s < kCpiStageCount; }

// The length of each report the mouse takes, 0 for ids it never takes.
int WrittenLength(std::uint8_t id) {
    switch (id) {
    case report_id::kReadRequest: return report_length::kReadRequest;
    case report_id::kProfileSelect: return report_length::kProfileSelect;
    case report_id::kSettings: return report_length::kSettings;
    case report_id::kButtons: return report_length::kButtons;
    case report_id::kOtg: return report_length::kOtg;
    case report_id::kMacro: return report_length::kMacro;
    case report_id::kHostMode: return report_length::kHostMode;
    default: return 0;
    }
}

// Copies a written settings report into stored settings by the written layout's offsets, which are
// kept apart from the answered layout's, so a field need not sit at the same offset in both.
void StoreWrittenSettings(const std::uint8_t* r, StoredSettings& s) {
    namespace w = settings_written;
    s.sensitivityX = r[w::kSensitivityX];
    s.sensitivityY = r[w::kSensitivityY];
    s.stageMask = r[w::kStageMask];
    std::copy_n(r + w::kLevelsX, kCpiStageCount, s.levelX.begin());
    std::copy_n(r + w::kLevelsY, kCpiStageCount, s.levelY.begin());
    s.cpiStage = r[w::kCpiStage];
    std::copy_n(r + w::kIndicators, kCpiStageCount, s.indicators.begin());
    s.indicationType = r[w::kIndicationType];
    s.pollingRate = r[w::kPollingRate];
    s.buttonConfiguration = r[w::kButtonConfiguration];
    s.color1Type = r[w::kColor1Type];
    s.color2Type = r[w::kColor2Type];
    s.effectSwitch1 = r[w::kEffectSwitch1];
    s.effectSwitch2 = r[w::kEffectSwitch2];
    s.effectType1 = r[w::kEffectType1];
    s.effectType2 = r[w::kEffectType2];
    s.colour = r[w::kColour];
    s.colour2 = r[w::kColour2];
    s.colourOn = r[w::kColourOn];
    s.colourChangeMode2 = r[w::kColourChangeMode2];
    s.profileIndicator = r[w::kProfileIndicator];
}

// Into a zeroed buffer: bytes the answer does not name stay 0.
void AnswerSettings(const StoredSettings& s, std::uint8_t* r) {
    namespace a = settings_answered;
    r[a::kSensitivityX] = s.sensitivityX;
    r[a::kSensitivityY] = s.sensitivityY;
    r[a::kStageMask] = s.stageMask;
    std::copy(s.levelX.begin(), s.levelX.end(), r + a::kLevelsX);
    r[a::kCpiStage] = s.cpiStage;
    std::copy(s.indicators.begin(), s.indicators.end(), r + a::kIndicators);
    r[a::kIndicationType] = s.indicationType;
    r[a::kPollingRate] = s.pollingRate;
    r[a::kButtonConfiguration] = s.buttonConfiguration;
    r[a::kColor1Type] = s.color1Type;
    r[a::kColor2Type] = s.color2Type;
    r[a::kEffectSwitch1] = s.effectSwitch1;
    r[a::kEffectSwitch2] = s.effectSwitch2;
    r[a::kEffectType1] = s.effectType1;
    r[a::kEffectType2] = s.effectType2;
    r[a::kColour] = s.colour;
    r[a::kColour2] = s.colour2;
    r[a::kColourChangeMode1] = s.colourChangeMode1;
    r[a::kColourChangeMode2] = s.colourChangeMode2;
    r[a::kProfileIndicator] = s.profileIndicator;
}

// Narrows the value to 16 bits; callers pass 1-based indices or, for sensitivity, a packed pair.
MouseEvent Event(std::uint16_t eventClass, int value) {
    return {eventClass, static_cast<std::uint16_t>(value)};
}

}  // namespace

// Builds a profile as a new mouse holds it. The level bytes depend on probe support because they
// must match the encoding the host of that kind reads them back with; fields not set here keep
// what ProfileMemory gives them.
ProfileMemory FactoryProfile(int index, ProbeSupport probe) {
    ProfileMemory p;
    StoredSettings& s = p.settings;
    s.sensitivityX = s.sensitivityY = kFactorySensitivity;
    s.stageMask = kFactoryStageMask;
    s.levelX = s.levelY = probe == ProbeSupport::kAnswers ? kFactoryLevelsEncoded : kFactoryLevelsPlain;
    s.cpiStage = kFactoryStage;
    s.indicators = kFactoryIndicators;
    s.indicationType = kFactoryIndicationType;
    s.pollingRate = kFactoryPollingRate;
    s.buttonConfiguration = kFactoryButtonConfiguration;
    s.color1Type = s.color2Type = 1;
    s.effectSwitch1 = 1;
    s.effectType1 = s.effectType2 = 1;
    s.colourChangeMode2 = kFactoryColourChangeMode2;
    s.profileIndicator = IsProfile(index) ? kProfileIndicatorCodes[index] : 0;
    for (int b = 0; b < kSlotCount; ++b) p.buttons[b].code = kFactoryButtonCodes[b];
    p.otgSpeed = kFactoryOtgSpeed;
    return p;
}

// Every profile starts from the factory state; the current profile and the host mode keep Memory's
// initial values.
FirmwareModel::FirmwareModel(ProbeSupport probe) {
    memory_.probe = probe;
    for (int p = 0; p < kProfileCount; ++p) memory_.profiles[p] = FactoryProfile(p, probe);
}

// --- Reports from the host ------------------------------------------------

int FirmwareModel::SetFeature(std::uint8_t* report, int length) {
    // The lock is held through the whole take, so a read never sees a profile half written.
    std::lock_guard lock(mutex_);
    // While writes are set to fail, nothing is stored; 0 means refused, and success returns the
    // full length.
    if (failWrites_ || report == nullptr || length < 1) return 0;
    return TakeReport(report, length) ? length : 0;
}

bool FirmwareModel::TakeReport(const std::uint8_t* r, int length) {
    // Byte 0 is readable since length is at least 1; nothing else is read until the length matches
    // the one this id needs.
    const std::uint8_t id = r[kIdByte];
    if (length != WrittenLength(id)) return false;
    // A report built with the wrong length byte is refused rather than
    // quietly taken, so a host that gets byte 1 wrong fails against the model.
    if (id != report_id::kReadRequest && r[kLengthByte] != length) return false;
    switch (id) {
    case report_id::kReadRequest: return TakeReadRequest(r);
    case report_id::kProfileSelect:
        if (!IsProfile(r[kValueByte])) return false;
        // Only a profile within range becomes current; any other value is refused and the current
        // profile stays.
        memory_.currentProfile = r[kValueByte];
        return true;
    case report_id::kSettings: return TakeSettings(r);
    case report_id::kButtons: return TakeButtons(r);
    case report_id::kMacro: return TakeMacro(r);
    // The OTG speed goes to the current profile, unlike settings, buttons and macros, which carry
    // their own profile byte.
    case report_id::kOtg: Current().otgSpeed = r[otg::kSpeed]; return true;
    // The host mode is one value for the whole memory, not per profile.
    case report_id::kHostMode: memory_.hostMode = r[kValueByte]; return true;
    default: return false;
    }
}

// Remembers which profile and item the next read answers: the settings, the buttons, or a button
// index standing for that button's macro. A second request before a read replaces the first.
bool FirmwareModel::TakeReadRequest(const std::uint8_t* r) {
    const int profile = r[read_request::kProfile];
    const int item = r[read_request::kItem];
    const bool known = item == read_request::kItemSettings || item == read_request::kItemButtons ||
                       IsButton(item);
    if (!IsProfile(profile) || !known) return false;
    pending_ = ReadRequest{profile, item};
    return true;
}

bool FirmwareModel::TakeSettings(const std::uint8_t* r) {
    if (!IsProfile(r[kProfileByte])) return false;
    // Settings may be written to any profile, not only the current one.
    StoreWrittenSettings(r, memory_.profiles[r[kProfileByte]].settings);
    return true;
}

bool FirmwareModel::TakeButtons(const std::uint8_t* r) {
    if (!IsProfile(r[kProfileByte])) return false;
    auto& entries = memory_.profiles[r[kProfileByte]].buttons;
    const std::uint8_t* e = r + buttons::kFirstEntry;
    // Every entry of the profile is replaced from consecutive groups of entry bytes, starting at
    // the first entry offset.
    for (ButtonEntry& entry : entries) {
        entry = {e[0], e[1], e[2]};
        e += buttons::kEntryBytes;
    }
    return true;
}

// The payload is kept byte for byte, pair count included, even when it
// announces more pairs than fit: what the host makes of such a macro on
// reading it back is the host's to get right.
bool FirmwareModel::TakeMacro(const std::uint8_t* r) {
    if (!IsProfile(r[kProfileByte]) || !IsButton(r[macro::kButton])) return false;
    MacroPayload& payload = memory_.profiles[r[kProfileByte]].macros[r[macro::kButton]];
    // Copies exactly the payload's size; the fixed macro report length was already checked in
    // TakeReport.
    std::copy_n(r + macro::kPayload, payload.size(), payload.begin());
    return true;
}

// --- Answers to the host --------------------------------------------------

int FirmwareModel::GetFeature(std::uint8_t* report, int length) {
    std::lock_guard lock(mutex_);
    // A read request announces the very next read, whatever that read asks
    // for and however it ends; a host that reads anything in between has to
    // ask again.
    const std::optional<ReadRequest> request = std::exchange(pending_, std::nullopt);
    // Counts down: after FailNextReads(2) the next two reads return 0 and the third is answered. A
    // failed read still consumes the pending request, since that was taken above.
    if (failReads_ > 0) {
        --failReads_;
        return 0;
    }
    // The upper bound keeps the answer within the aside buffer of the longest report.
    if (report == nullptr || length < 1 || length > report_length::kLongest) return 0;
    // Built aside and copied only on success, so a refused read leaves the
    // caller's buffer exactly as it was.
    std::array<std::uint8_t, report_length::kLongest> answer{};
    // The id is taken from byte 0 of the caller's buffer before anything is written to it.
    if (!Answer(report[kIdByte], length, request, answer.data())) return 0;
    std::memcpy(report, answer.data(), static_cast<std::size_t>(length));
    return length;
}

bool FirmwareModel::Answer(std::uint8_t id, int length, const std::optional<ReadRequest>& request,
                           std::uint8_t* a) const {
    // Settings, buttons and macro reads are answered only when the last request named that item
    // and the read has that report's exact length; a request for the settings followed by a
    // buttons read fails, and the request is gone.
    const auto announced = [&](bool itemMatches, int reportLength) {
        return itemMatches && length == reportLength;
    };
    switch (id) {
    case report_id::kProfileSelect:
        if (length != report_length::kProfileSelect) return false;
        // The current profile can be read without a request.
        a[kValueByte] = static_cast<std::uint8_t>(memory_.currentProfile);
        break;
    case report_id::kSettings:
        if (!announced(request && request->item == read_request::kItemSettings, report_length::kSettings))
            return false;
        // The request is present here: announced is false when it is empty.
        a[kProfileByte] = static_cast<std::uint8_t>(request->profile);
        AnswerSettings(memory_.profiles[request->profile].settings, a);
        break;
    case report_id::kButtons: {
        if (!announced(request && request->item == read_request::kItemButtons, report_length::kButtons))
            return false;
        a[kProfileByte] = static_cast<std::uint8_t>(request->profile);
        std::uint8_t* e = a + buttons::kFirstEntry;
        for (const ButtonEntry& entry : memory_.profiles[request->profile].buttons) {
            e[0] = entry.code;
            e[1] = entry.param1;
            e[2] = entry.param2;
            e += buttons::kEntryBytes;
        }
        break;
    }
    case report_id::kMacro: {
        if (!announced(request && IsButton(request->item), report_length::kMacro)) return false;
        a[kProfileByte] = static_cast<std::uint8_t>(request->profile);
        a[macro::kButton] = static_cast<std::uint8_t>(request->item);
        const MacroPayload& payload = memory_.profiles[request->profile].macros[request->item];
        std::copy(payload.begin(), payload.end(), a + macro::kPayload);
        break;
    }
    case report_id::kOtg:
        if (length != report_length::kOtg) return false;
        // The current profile's speed goes out with a fixed marker byte.
        a[otg::kSpeed] = Current().otgSpeed;
        a[otg::kMarkerByte] = otg::kMarker;
        break;
    case report_id::kProbe:
        // Only success matters to the host; the content is left zero.
        if (length != report_length::kProbe || memory_.probe != ProbeSupport::kAnswers) return false;
        break;
    default: return false;
    }
    // The id and length bytes are filled last for every answer, so each case writes only its own
    // fields.
    a[kIdByte] = id;
    a[kLengthByte] = static_cast<std::uint8_t>(length);
    return true;
}

// --- The mouse's own buttons and state --------------------------------------

std::optional<MouseEvent> FirmwareModel::SelectProfileOnMouse(int profile) {
    std::lock_guard lock(mutex_);
    if (!IsProfile(profile)) return std::nullopt;
    memory_.currentProfile = profile;
    // Events count from 1: profile 0 reports value 1.
    return Event(event_class::kProfile, profile + 1);
}

// Steps to the next enabled stage, wrapping round; with no stage enabled the
// stage stays where it is, and the mouse still reports it.
MouseEvent FirmwareModel::CycleCpiStage() {
    std::lock_guard lock(mutex_);
    StoredSettings& s = Current().settings;
    // With mask 0x0F and stage 3, step 1 reaches stage 4, which is off, and step 2 wraps to stage
    // 0, reporting value 1. The last step returns to the current stage, so a single enabled stage
    // stays put.
    for (int step = 1; step <= kCpiStageCount; ++step) {
        // cpiStage comes from host bytes and may lie outside the stage range; the modulo still
        // yields a valid stage whenever some bit is set.
        const int next = (s.cpiStage + step) % kCpiStageCount;
        if (s.stageMask >> next & 1) {
            s.cpiStage = static_cast<std::uint8_t>(next);
            break;
        }
    }
    return Event(event_class::kCpiStage, s.cpiStage + 1);
}

std::optional<MouseEvent> FirmwareModel::SetCpiStageOnMouse(int stage) {
    std::lock_guard lock(mutex_);
    if (!IsStage(stage)) return std::nullopt;
    Current().settings.cpiStage = static_cast<std::uint8_t>(stage);
    return Event(event_class::kCpiStage, stage + 1);
}

std::optional<MouseEvent> FirmwareModel::SetSensitivityOnMouse(int x, int y) {
    const auto inRange = [](int v) { return v >= kSensitivityMin && v <= kSensitivityMax; };
    std::lock_guard lock(mutex_);
    if (!inRange(x) || !inRange(y)) return std::nullopt;
    Current().settings.sensitivityX = static_cast<std::uint8_t>(x);
    Current().settings.sensitivityY = static_cast<std::uint8_t>(y);
    // Y in the high byte and X in the low: x 10, y 12 give 0x0C0A.
    return Event(event_class::kSensitivity, y << 8 | x);
}

std::optional<MouseEvent> FirmwareModel::SetPollingRateOnMouse(int rate) {
    std::lock_guard lock(mutex_);
    // The rate is stored from 0 and reported from 1.
    if (rate < 0 || rate >= kPollingRates) return std::nullopt;
    Current().settings.pollingRate = static_cast<std::uint8_t>(rate);
    return Event(event_class::kPollingRate, rate + 1);
}

std::optional<MouseEvent> FirmwareModel::PressButton(int button) {
    std::lock_guard lock(mutex_);
    if (!IsButton(button)) return std::nullopt;
    // Only macro and run-program buttons produce an event; every other function gives nothing.
    switch (Current().buttons[button].code) {
    case fn::kMacro: return Event(event_class::kMacroStarted, button + 1);
    case fn::kRunProgram: return Event(event_class::kRunProgram, button + 1);
    default: return std::nullopt;
    }
}

int FirmwareModel::CurrentProfile() const {
    std::lock_guard lock(mutex_);
    return memory_.currentProfile;
}

int FirmwareModel::CpiStage() const {
    std::lock_guard lock(mutex_);
    return Current().settings.cpiStage;
}

std::optional<CpiLevelBytes> FirmwareModel::CpiLevel() const {
    std::lock_guard lock(mutex_);
    const StoredSettings& s = Current().settings;
    // The stored stage may be any byte a host wrote, so it is checked before indexing the levels.
    if (!IsStage(s.cpiStage)) return std::nullopt;
    return CpiLevelBytes{s.levelX[s.cpiStage], s.levelY[s.cpiStage]};
}

std::optional<int> FirmwareModel::LightingColour() const {
    std::lock_guard lock(mutex_);
    const std::uint8_t colour = Current().settings.colour;
    // Colour 0 means none; other colours are returned from 0, so stored 3 gives 2.
    if (colour == 0) return std::nullopt;
    return colour - 1;
}

std::optional<ButtonEntry> FirmwareModel::Button(int button) const {
    std::lock_guard lock(mutex_);
    if (!IsButton(button)) return std::nullopt;
    return Current().buttons[button];
}

std::optional<ProfileMemory> FirmwareModel::Profile(int profile) const {
    std::lock_guard lock(mutex_);
    if (!IsProfile(profile)) return std::nullopt;
    return memory_.profiles[profile];
}

std::uint8_t FirmwareModel::HostMode() const {
    std::lock_guard lock(mutex_);
    return memory_.hostMode;
}

bool FirmwareModel::AnswersProbe() const {
    std::lock_guard lock(mutex_);
    return memory_.probe == ProbeSupport::kAnswers;
}

void FirmwareModel::FailNextReads(int count) {
    std::lock_guard lock(mutex_);
    // A new count replaces the old one rather than adding to it; a negative count clears it.
    failReads_ = std::max(count, 0);
}

void FirmwareModel::FailWrites(bool fail) {
    std::lock_guard lock(mutex_);
    failWrites_ = fail;
}

std::vector<std::uint8_t> FirmwareModel::Save() const {
    std::lock_guard lock(mutex_);
    // Encoding under the lock makes the image a consistent snapshot of one moment.
    return Encode(memory_);
}

bool FirmwareModel::Load(const std::vector<std::uint8_t>& image) {
    // Decoded before the lock is taken; a refused image leaves the memory untouched.
    std::optional<Memory> decoded = Decode(image);
    if (!decoded) return false;
    std::lock_guard lock(mutex_);
    memory_ = std::move(*decoded);
    // Without this, a request made before the load would be answered from the loaded memory.
    pending_.reset();
    return true;
}

}  // namespace tamber
