// The platform's HID and device-setup functions, bound at run time, and the
// search for the mouse's collection among the HID devices that are present.
#pragma once

#include <windows.h>

#include <hidsdi.h>
#include <setupapi.h>

#include <optional>
#include <string>

#include "gate_settings.h"
#include "winlib/handles.h"

namespace tamber::devgate {

// One top-level collection of the mouse as the HID class driver shows it: a
// device path of its own, and the buffer lengths the driver insists on.
struct HidCollection {
    std::wstring path;
    USHORT featureLength = 0;  // FeatureReportByteLength: the longest feature report, id included
    USHORT inputLength = 0;    // InputReportByteLength
};

class CHidApi {
public:
    // hid.dll and setupapi.dll from the system folder. False when either, or
    // any function of them, is missing: then no mouse is ever found.
    bool Load();
    bool IsLoaded() const { return loaded_; }

    GUID HidInterfaceClass() const;

    // The present collection that matches the ids and the top-level usage.
    std::optional<HidCollection> FindCollection(const HidMatch& match) const;

    bool SetFeature(HANDLE device, void* buffer, ULONG length) const;
    bool GetFeature(HANDLE device, void* buffer, ULONG length) const;

private:
    std::optional<HidCollection> Inspect(const std::wstring& path, const HidMatch& match) const;

    win::CModule hid_;
    win::CModule setupapi_;
    bool loaded_ = false;
    decltype(&::HidD_GetHidGuid) get_hid_guid_ = nullptr;
    decltype(&::HidD_GetAttributes) get_attributes_ = nullptr;
    decltype(&::HidD_GetPreparsedData) get_preparsed_data_ = nullptr;
    decltype(&::HidD_FreePreparsedData) free_preparsed_data_ = nullptr;
    decltype(&::HidP_GetCaps) get_caps_ = nullptr;
    decltype(&::HidD_SetFeature) set_feature_ = nullptr;
    decltype(&::HidD_GetFeature) get_feature_ = nullptr;
    decltype(&::SetupDiGetClassDevsW) get_class_devs_ = nullptr;
    decltype(&::SetupDiEnumDeviceInterfaces) enum_interfaces_ = nullptr;
    decltype(&::SetupDiGetDeviceInterfaceDetailW) get_interface_detail_ = nullptr;
    decltype(&::SetupDiDestroyDeviceInfoList) destroy_info_list_ = nullptr;
};

// A HID device path opened for feature reports or for reading input reports.
win::CFile OpenHidPath(const std::wstring& path, DWORD access, DWORD flags);

}  // namespace tamber::devgate
