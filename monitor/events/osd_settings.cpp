/*
 * Reads single fields from the display's raw settings record by byte offset, and turns the block
 * an applet sends with WM_COPYDATA into message text.
 */
#include "osd_settings.h"

#include <cstring>

#include "common/text_field.h"

namespace tamber {

// memcpy is used because an offset into the byte array need not be aligned for the integer type;
// the bytes are taken in host order.
std::int32_t OsdSettings::Int32At(std::size_t offset) const {
    std::int32_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

std::uint16_t OsdSettings::UInt16At(std::size_t offset) const {
    std::uint16_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

std::optional<std::u16string> OsdMessageFromCopyData(const void* data, std::size_t size) {
    if (!data || size != kOsdMessageBytes) return std::nullopt;
    // The 300 bytes after the 2-byte lead hold 150 UTF-16 units.
    constexpr std::size_t kUnits = (kOsdMessageBytes - 2) / sizeof(char16_t);
    char16_t text[kUnits];
    std::memcpy(text, static_cast<const unsigned char*>(data) + 2, sizeof text);
    std::u16string_view view = FieldText(text, kUnits);
    // A view that fills all 150 units had no terminator, so its last unit is dropped and at most
    // 149 characters remain.
    if (view.size() == kUnits) view = view.substr(0, kUnits - 1);
    return std::u16string(view);
}

}  // namespace tamber
