// The six entry points of devgate.dll, the library through which Monitor
// reaches the mouse. Monitor loads it at run time and resolves them by name;
// the library is built separately against this same header.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define TAMBER_DEVGATE_CALL __stdcall
#else
#define TAMBER_DEVGATE_CALL
#endif

namespace tamber::devgate {

// Device events are posted to `window` as message `eventMessage` (wParam the
// event class 0x1000..0xF000, the value in lParam's low 16 bits) and
// `presenceMessage` (wParam 1 arrived, 0 removed).
using OpenDevMonitorFn = int(TAMBER_DEVGATE_CALL*)(void* window, unsigned eventMessage, unsigned presenceMessage);
using CloseDevMonitorFn = int(TAMBER_DEVGATE_CALL*)();
// Non-zero when the mouse's feature interface is open; may be called again
// after CloseFeatureDevice (unplug and re-plug).
using OpenFeatureDeviceFn = int(TAMBER_DEVGATE_CALL*)();
using CloseFeatureDeviceFn = int(TAMBER_DEVGATE_CALL*)();
// `report[0]` is the report identifier, `length` includes it. GetFeature's
// caller zeroes the buffer and sets byte 0; non-zero means the whole buffer
// now holds the mouse's report.
using SetFeatureFn = int(TAMBER_DEVGATE_CALL*)(std::uint8_t* report, int length);
using GetFeatureFn = int(TAMBER_DEVGATE_CALL*)(std::uint8_t* report, int length);

inline constexpr char kOpenDevMonitor[] = "Open_DevMonitor";
inline constexpr char kCloseDevMonitor[] = "Close_DevMonitor";
inline constexpr char kOpenFeatureDevice[] = "Open_FeatureDevice";
inline constexpr char kCloseFeatureDevice[] = "Close_FeatureDevice";
inline constexpr char kSetFeature[] = "SetFeature";
inline constexpr char kGetFeature[] = "GetFeature";

}  // namespace tamber::devgate
