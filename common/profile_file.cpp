/*
 * Reads and writes a ProfileRecord as one INI section through a table of key specs, each giving a
 * key name, the field's byte offset in the record, its kind and its count. WriteProfile and
 * ReadProfile walk the table in order. WriteKey and ReadKey reach each field by its offset, turn
 * arrays into indexed keys, and convert between the field's bytes and decimal text, a checked
 * struct or a text field. Adding a field means adding a row, and the row's place sets where its
 * key is written.
 */
#include "profile_file.h"

#include <algorithm>
#include <cstring>

#include "text_field.h"

namespace tamber {

namespace {

// Text is a fixed character field whose count is its length; Int32 and Byte hold numbers; Slot
// holds ButtonSlot records stored as structs.
enum class Kind { Text, Int32, Byte, Slot };

struct KeySpec {
    const char16_t* name;      // with an index appended when count > 1
    const char16_t* readName;  // the name read back, when it differs
    Kind kind;
    // Byte offset from the start of the record, added to the record's address to reach the field.
    std::size_t offset;
    int count;  // number of fields, or characters of a text field
};

#define FIELD(f) offsetof(ProfileRecord, f)

// The profile file's keys, in the order they are written.
constexpr KeySpec kKeys[] = {
    {u"ProFileName", nullptr, Kind::Text, FIELD(ProFileName), kProfileNameChars},
    {u"GameFile", nullptr, Kind::Text, FIELD(GameFile), kGameFileChars},
    {u"DbleClickSpeed", nullptr, Kind::Int32, FIELD(DbleClickSpeed), 1},
    {u"ScrollWheelSpeed", nullptr, Kind::Int32, FIELD(ScrollWheelSpeed), 1},
    {u"ScrollWheelFlag", nullptr, Kind::Int32, FIELD(ScrollWheelFlag), 1},
    {u"MouseSpeed", nullptr, Kind::Int32, FIELD(MouseSpeed), 1},
    {u"Acceleration", nullptr, Kind::Int32, FIELD(Acceleration), 1},
    {u"AccelerationFlag", nullptr, Kind::Int32, FIELD(AccelerationFlag), 1},
    {u"TiltSpeed", nullptr, Kind::Int32, FIELD(TiltSpeed), 1},
    {u"MediaOption", nullptr, Kind::Int32, FIELD(MediaOption), 1},
    {u"HDDKeyboard", nullptr, Kind::Int32, FIELD(HDDKeyboard), 1},
    {u"Orientation", nullptr, Kind::Int32, FIELD(Orientation), 1},
    {u"XYSynchronous", nullptr, Kind::Int32, FIELD(XYSynchronous), 1},
    {u"Sensitivity_X", nullptr, Kind::Int32, FIELD(Sensitivity_X), 1},
    {u"Sensitivity_Y", nullptr, Kind::Int32, FIELD(Sensitivity_Y), 1},
    {u"Cpi_X", nullptr, Kind::Int32, FIELD(Cpi_X), 1},
    {u"Cpi_Y", nullptr, Kind::Int32, FIELD(Cpi_Y), 1},
    {u"XYCpiFlag", nullptr, Kind::Int32, FIELD(XYCpiFlag), 1},
    {u"CpiLevel_X", nullptr, Kind::Int32, FIELD(CpiLevel_X), kCpiStageCount},
    {u"CpiLevel_Y", nullptr, Kind::Int32, FIELD(CpiLevel_Y), kCpiStageCount},
    {u"CpiStep", nullptr, Kind::Int32, FIELD(CpiStep), 1},
    {u"PollingRate", nullptr, Kind::Int32, FIELD(PollingRate), 1},
    {u"LiftSwitch", nullptr, Kind::Int32, FIELD(LiftSwitch), 1},
    {u"LiftLevel", nullptr, Kind::Int32, FIELD(LiftLevel), 1},
    {u"LightSwitch", nullptr, Kind::Int32, FIELD(LightSwitch), 1},
    {u"LightType", nullptr, Kind::Int32, FIELD(LightType), 1},
    {u"ColorFlag", nullptr, Kind::Int32, FIELD(ColorFlag), 1},
    {u"ColorOptions", nullptr, Kind::Int32, FIELD(ColorOptions), 1},
    {u"ColorChangeMode", nullptr, Kind::Int32, FIELD(ColorChangeMode), 1},
    {u"BTOption", nullptr, Kind::Int32, FIELD(BTOption), 1},
    {u"OTGSpeed", nullptr, Kind::Int32, FIELD(OTGSpeed), 1},
    {u"dpiStepFlag", nullptr, Kind::Byte, FIELD(dpiStepFlag), kCpiStageCount},
    {u"dpiIndicator", u"dpibyDpiIndicator", Kind::Byte, FIELD(dpiIndicator), kCpiStageCount},
    {u"DpiIndicationType", nullptr, Kind::Byte, FIELD(DpiIndicationType), 1},
    {u"CpiXDefault", nullptr, Kind::Int32, FIELD(CpiXDefault), 1},
    {u"CpiYDefault", nullptr, Kind::Int32, FIELD(CpiYDefault), 1},
    {u"BtnConfiguration", nullptr, Kind::Byte, FIELD(BtnConfiguration), 1},
    {u"Color1Type", nullptr, Kind::Byte, FIELD(Color1Type), 1},
    {u"Color2Type", nullptr, Kind::Byte, FIELD(Color2Type), 1},
    {u"LightEffectSwitch1", nullptr, Kind::Byte, FIELD(LightEffectSwitch1), 1},
    {u"LightEffectSwitch2", nullptr, Kind::Byte, FIELD(LightEffectSwitch2), 1},
    {u"LightEffectType1", nullptr, Kind::Byte, FIELD(LightEffectType1), 1},
    {u"LightEffectType2", nullptr, Kind::Byte, FIELD(LightEffectType2), 1},
    {u"ColorOptions1", nullptr, Kind::Byte, FIELD(ColorOptions1), 1},
    {u"ColorOptions2", nullptr, Kind::Byte, FIELD(ColorOptions2), 1},
    {u"ColorChangeModeOptions1", nullptr, Kind::Byte, FIELD(ColorChangeModeOptions1), 1},
    {u"ColorChangeModeOptions2", nullptr, Kind::Byte, FIELD(ColorChangeModeOptions2), 1},
    {u"FireOrOnToGoStatusIndicatorSetting", nullptr, Kind::Byte,
     FIELD(FireOrOnToGoStatusIndicatorSetting), 1},
    {u"ProfileSwitchIndictor", nullptr, Kind::Byte, FIELD(ProfileSwitchIndictor), 1},
    {u"MacroKeyInfo", nullptr, Kind::Slot, FIELD(MacroKeyInfo), kSlotCount},
};

#undef FIELD

// Text is never indexed because its count is a length; other kinds with count 1 keep the bare
// name.
bool IsIndexed(const KeySpec& k) { return k.kind != Kind::Text && k.count > 1; }

std::u16string KeyName(const char16_t* base, const KeySpec& k, int index) {
    std::u16string name = base;
    // Indices start at 0: index 2 of CpiLevel_X gives "CpiLevel_X2".
    if (IsIndexed(k)) name += DecimalText(index);
    return name;
}

// The stride between array elements; Text gives 0 because it is handled whole, not per element.
std::size_t ElementSize(Kind kind) {
    switch (kind) {
        case Kind::Int32: return sizeof(std::int32_t);
        case Kind::Byte: return sizeof(std::uint8_t);
        case Kind::Slot: return sizeof(ButtonSlot);
        case Kind::Text: return 0;
    }
    return 0;
}

void WriteKey(const ProfileRecord& p, const KeySpec& k, ProfileSection& out) {
    // The field's address, reached as raw bytes through its offset.
    const auto* base = reinterpret_cast<const unsigned char*>(&p) + k.offset;
    if (k.kind == Kind::Text) {
        out.WriteString(k.name, FieldText(reinterpret_cast<const char16_t*>(base), k.count));
        return;
    }
    for (int i = 0; i < k.count; ++i) {
        // E.g. element 3 of an Int32 array lies at base + 12.
        const unsigned char* at = base + i * ElementSize(k.kind);
        const std::u16string key = KeyName(k.name, k, i);
        if (k.kind == Kind::Int32) {
            std::int32_t v;
            // Copied rather than read through a cast byte pointer, so no alignment or aliasing is
            // assumed.
            std::memcpy(&v, at, sizeof v);
            WriteInt(out, key, v);
        } else if (k.kind == Kind::Byte) {
            // A byte is written as its number, 0 to 255.
            WriteInt(out, key, *at);
        } else {
            // The slot's raw bytes are handed to WriteStruct.
            out.WriteStruct(key, at, sizeof(ButtonSlot));
        }
    }
}

void ReadSlot(ButtonSlot& slot, int index, ProfileSection& in, const std::u16string& key) {
    ButtonSlot stored;
    // Read into a local so a failed read, whose data is unspecified, never touches the slot; the
    // slot then gets DefaultFillSlot for its index.
    if (!in.ReadStruct(key, &stored, sizeof stored)) {
        DefaultFillSlot(slot, index);
        return;
    }
    // A stored count of 300 is cut to kMaxMacroEvents before the slot is copied.
    stored.DataCount = std::min<std::uint16_t>(stored.DataCount, kMaxMacroEvents);
    slot = stored;
}

void ReadKey(ProfileRecord& p, const KeySpec& k, ProfileSection& in) {
    auto* base = reinterpret_cast<unsigned char*>(&p) + k.offset;
    // readName differs only for the CPI-stage indicator row.
    const char16_t* name = k.readName ? k.readName : k.name;
    if (k.kind == Kind::Text) {
        std::u16string text = in.ReadString(name);
        // Text of 4096 units or more is cut to 4095 before SetFieldText fits it to the field.
        if (text.size() >= kReadBufferChars) text.resize(kReadBufferChars - 1);
        SetFieldText(reinterpret_cast<char16_t*>(base), k.count, text);
        return;
    }
    for (int i = 0; i < k.count; ++i) {
        unsigned char* at = base + i * ElementSize(k.kind);
        const std::u16string key = KeyName(name, k, i);
        if (k.kind == Kind::Slot) {
            // Slots go into p.MacroKeyInfo whatever the row's offset, so that array is the one
            // field this kind can describe.
            ReadSlot(p.MacroKeyInfo[i], i, in, key);
            continue;
        }
        // A missing key gives -1, which a byte stores as 255; a stored 300 becomes 44 after the
        // mask.
        const std::int32_t v = ReadInt(in, key, -1);
        if (k.kind == Kind::Int32)
            std::memcpy(at, &v, sizeof v);
        else
            *at = static_cast<std::uint8_t>(v & 0xFF);
    }
}

}  // namespace

std::int32_t ReadInt(ProfileSection& section, std::u16string_view key, std::int32_t fallback) {
    const std::u16string text = section.ReadString(key);
    // Any non-empty text goes to ParseDecimal; only an empty or missing value takes the fallback.
    return text.empty() ? fallback : ParseDecimal(text);
}

void WriteInt(ProfileSection& section, std::u16string_view key, std::int64_t value) {
    // Takes a 64-bit value, so byte and 32-bit fields both pass without narrowing.
    section.WriteString(key, DecimalText(value));
}

void WriteProfile(const ProfileRecord& profile, ProfileSection& section) {
    // The table's order is the order the keys are written.
    for (const KeySpec& k : kKeys) WriteKey(profile, k, section);
}

void ReadProfile(ProfileRecord& profile, ProfileSection& section) {
    // Each field is read on its own; one missing key leaves the others unaffected.
    for (const KeySpec& k : kKeys) ReadKey(profile, k, section);
}

}  // namespace tamber
