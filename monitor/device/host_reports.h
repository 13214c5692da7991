// The reports that frame a session with the mouse: the capability probe at
// arrival and the host-mode report that tells the mouse whether its host
// program is running.
#pragma once

#include <cstdint>

#include "feature_device.h"

namespace tamber {

inline constexpr std::uint8_t kProbeReportId = 10;
inline constexpr int kProbeReportLength = 8;
inline constexpr std::uint8_t kHostModeReportId = 14;
inline constexpr int kHostModeReportLength = 3;

inline constexpr std::uint8_t kHostEnding = 0;
inline constexpr std::uint8_t kHostRunning = 1;

// True when the mouse answers the probe: it then takes CPI levels encoded.
bool ReadProbe(FeatureDevice& device);

void SendHostMode(FeatureDevice& device, std::uint8_t value);

}  // namespace tamber
