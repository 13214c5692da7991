// The real mouse, reached through the platform's HID class driver.
#pragma once

#include <memory>

#include "device_backend_win.h"
#include "gate_settings.h"

namespace tamber::devgate {

std::unique_ptr<DeviceBackend> CreateHidBackend(const HidMatch& match);

}  // namespace tamber::devgate
