// devgate.dll, loaded from the program folder with its six entry points.
// Without the library, or with any entry point missing, nothing is bound and
// every call answers as a mouse that is not there: Monitor then runs exactly
// as it does with no mouse plugged in.
#pragma once

#include <windows.h>

#include <string>

#include "monitor/device/devgate_api.h"
#include "monitor/device/feature_device.h"
#include "winlib/handles.h"

namespace tamber {

inline constexpr wchar_t kDeviceLibraryName[] = L"devgate.dll";

class CDeviceLibrary final : public FeatureDevice {
public:
    // False when the library or an entry point is missing; says which on the
    // debugger output.
    bool Load(const std::wstring& folder);
    void Unload();
    bool IsBound() const { return open_dev_monitor_ != nullptr; }

    void OpenDevMonitor(HWND window, UINT eventMessage, UINT presenceMessage);
    void CloseDevMonitor();
    bool OpenFeatureDevice();
    void CloseFeatureDevice();
    int SetFeature(std::uint8_t* report, int length) override;
    int GetFeature(std::uint8_t* report, int length) override;

private:
    win::CModule module_;
    devgate::OpenDevMonitorFn open_dev_monitor_ = nullptr;
    devgate::CloseDevMonitorFn close_dev_monitor_ = nullptr;
    devgate::OpenFeatureDeviceFn open_feature_device_ = nullptr;
    devgate::CloseFeatureDeviceFn close_feature_device_ = nullptr;
    devgate::SetFeatureFn set_feature_ = nullptr;
    devgate::GetFeatureFn get_feature_ = nullptr;
};

}  // namespace tamber
