// What the report protocol needs of the mouse: feature reports both ways.
// The device library stands behind it in Monitor; the firmware model in tests.
#pragma once

#include <cstdint>

namespace tamber {

class FeatureDevice {
public:
    virtual ~FeatureDevice() = default;
    virtual int SetFeature(std::uint8_t* report, int length) = 0;
    virtual int GetFeature(std::uint8_t* report, int length) = 0;
};

}  // namespace tamber
