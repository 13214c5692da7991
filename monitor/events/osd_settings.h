// The on-screen display's settings record and the texts Monitor hands it.
// The record belongs to the display applet, which writes it into config.ini;
// Monitor reads the few fields below and leaves the rest alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tamber {

inline constexpr std::size_t kOsdSettingsBytes = 648;

// Where config.ini carries what Monitor and the display tell each other.
inline constexpr char16_t kOsdSettingSection[] = u"OSDSetting";
inline constexpr char16_t kOsdSettingKey[] = u"config";      // the record, structure form
inline constexpr char16_t kOsdDataSection[] = u"OSDData";
inline constexpr char16_t kOsdMessageKey[] = u"Message";     // text to show
inline constexpr char16_t kMacroOsdSection[] = u"MacroOSD";
inline constexpr char16_t kMacroNumberKey[] = u"Number";     // 0-based button of the macro just started
inline constexpr char16_t kMacroNameKey[] = u"MacroName";

struct OsdSettings {
    std::uint8_t bytes[kOsdSettingsBytes] = {};

    bool ShowsProfile() const { return Int32At(8) == 1; }
    bool ShowsMacro() const { return Int32At(12) == 1; }
    bool ShowsCpi() const { return Int32At(24) == 1; }
    // lParam of the settings message: (value at 32) << 16 | value at 36.
    std::uint32_t SettingsParam() const {
        return static_cast<std::uint32_t>(UInt16At(32)) << 16 | UInt16At(36);
    }

    std::int32_t Int32At(std::size_t offset) const;
    std::uint16_t UInt16At(std::size_t offset) const;
};

// The text of an OSD message that an applet sends with WM_COPYDATA: exactly
// 302 bytes, of which bytes 2..301 are UTF-16 text with its terminator.
// Anything else is no message. A text that lacks its terminator is cut to
// the 149 characters that fit with one.
inline constexpr std::size_t kOsdMessageBytes = 302;
std::optional<std::u16string> OsdMessageFromCopyData(const void* data, std::size_t size);

}  // namespace tamber
