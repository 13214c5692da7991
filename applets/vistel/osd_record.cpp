/*
 * Builds and updates the display's settings record by copying raw values to fixed byte offsets
 * with memcpy, so no field alignment or struct layout is assumed.
 */
#include "osd_record.h"

#include <cstring>

namespace tamber::vistel {

namespace {

void Put(OsdSettings& record, std::size_t offset, const void* value, std::size_t size) {
    std::memcpy(record.bytes + offset, value, size);
}

}  // namespace

OsdSettings FreshOsdSettings() {
    OsdSettings record;
    constexpr std::int32_t kOn = 1;
    for (const std::size_t offset : {kProfileSwitchOffset, kMacroSwitchOffset, kCpiSwitchOffset})
        Put(record, offset, &kOn, sizeof kOn);
    return record;
}

void TakeSettingsParam(OsdSettings& record, std::uint32_t param) {
    // For example, param 0x00030002 stores 3 at offset 32 and 2 at offset 36.
    const auto high = static_cast<std::uint16_t>(param >> 16);
    const auto low = static_cast<std::uint16_t>(param & 0xFFFF);
    Put(record, kHighValueOffset, &high, sizeof high);
    Put(record, kLowValueOffset, &low, sizeof low);
}

}  // namespace tamber::vistel
