// The profile-file format: which key stores which field of a profile record,
// in the order the keys are written. The file itself is reached through
// ProfileSection, so the same codec serves the platform's private-profile
// functions and an in-memory section in the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings_block.h"

namespace tamber {

inline constexpr char16_t kSettingSection[] = u"Setting";

// Values are read with a 4096-unit buffer before they are cut to their field.
inline constexpr std::size_t kReadBufferChars = 4096;

// One section of one INI file.
class ProfileSection {
public:
    virtual ~ProfileSection() = default;
    // The value's text; empty when the key is missing.
    virtual std::u16string ReadString(std::u16string_view key) = 0;
    // False when the key is missing or its length or checksum is wrong;
    // `data` is then unspecified.
    virtual bool ReadStruct(std::u16string_view key, void* data, std::size_t size) = 0;
    virtual void WriteString(std::u16string_view key, std::u16string_view value) = 0;
    virtual void WriteStruct(std::u16string_view key, const void* data, std::size_t size) = 0;
};

// An integer key: its decimal value, or `fallback` when missing or empty.
std::int32_t ReadInt(ProfileSection& section, std::u16string_view key, std::int32_t fallback);
void WriteInt(ProfileSection& section, std::u16string_view key, std::int64_t value);

// Every key of the profile record, in table order.
void WriteProfile(const ProfileRecord& profile, ProfileSection& section);

// Every key of the profile record. A missing 32-bit key reads as -1, a
// missing byte key as 255; strings are cut to fit their field; a button slot
// that is missing or damaged gets its factory content; a macro claiming more
// than 40 events keeps 40.
//
// The CPI-stage indicator bytes are written as "dpiIndicator%d" but read from
// "dpibyDpiIndicator%d". Files in the field rely on this, so a file written
// here reads its indicators back as 255 ("not set").
void ReadProfile(ProfileRecord& profile, ProfileSection& section);

}  // namespace tamber
