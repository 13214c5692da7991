/*
 * Builds the probe and host-mode feature reports in stack buffers whose unset bytes are zero, and
 * passes them to the given device.
 */
#include "host_reports.h"

namespace tamber {

bool ReadProbe(FeatureDevice& device) {
    std::uint8_t report[kProbeReportLength] = {kProbeReportId};
    return device.GetFeature(report, kProbeReportLength) != 0;
}

void SendHostMode(FeatureDevice& device, std::uint8_t value) {
    std::uint8_t report[kHostModeReportLength] = {kHostModeReportId, kHostModeReportLength, value};
    device.SetFeature(report, kHostModeReportLength);
}

}  // namespace tamber
