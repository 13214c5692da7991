/*
 * Binds the HID and device-setup functions from the system copies of hid.dll and setupapi.dll,
 * then searches for the mouse's collection. FindCollection walks every present HID interface,
 * getting each device path in two calls, and Inspect opens that path to compare the vendor and
 * product ids, then the top-level usage. Load must succeed first: FindCollection, SetFeature and
 * GetFeature check IsLoaded and otherwise give nothing or false. A match returns the path with the
 * feature and input report lengths.
 */
#include "hid_api_win.h"

#include <memory>
#include <vector>

namespace tamber::devgate {

namespace {

template <typename Fn>
bool Bind(HMODULE module, const char* name, Fn& out) {
    // GetProcAddress yields a FARPROC; passing through void* lets it be cast to each function's
    // own pointer type.
    out = reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
    return out != nullptr;
}

// Only the system folder: a hid.dll or setupapi.dll planted beside the
// program would otherwise be loaded in their place.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    return ::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace

bool CHidApi::Load() {
    hid_.Attach(LoadSystemLibrary(L"hid.dll"));
    setupapi_.Attach(LoadSystemLibrary(L"setupapi.dll"));
    // When either library is missing, loaded_ stays false, so the search and the feature calls
    // refuse.
    if (!hid_ || !setupapi_) return false;
    const HMODULE hid = hid_.Get();
    const HMODULE setupapi = setupapi_.Get();
    // The && chain stops at the first missing function, leaving the later pointers null and
    // loaded_ false.
    loaded_ = Bind(hid, "HidD_GetHidGuid", get_hid_guid_) && Bind(hid, "HidD_GetAttributes", get_attributes_) &&
              Bind(hid, "HidD_GetPreparsedData", get_preparsed_data_) &&
              Bind(hid, "HidD_FreePreparsedData", free_preparsed_data_) && Bind(hid, "HidP_GetCaps", get_caps_) &&
              Bind(hid, "HidD_SetFeature", set_feature_) && Bind(hid, "HidD_GetFeature", get_feature_) &&
              Bind(setupapi, "SetupDiGetClassDevsW", get_class_devs_) &&
              Bind(setupapi, "SetupDiEnumDeviceInterfaces", enum_interfaces_) &&
              Bind(setupapi, "SetupDiGetDeviceInterfaceDetailW", get_interface_detail_) &&
              Bind(setupapi, "SetupDiDestroyDeviceInfoList", destroy_info_list_);
    return loaded_;
}

GUID CHidApi::HidInterfaceClass() const {
    GUID guid{};
    get_hid_guid_(&guid);
    return guid;
}

std::optional<HidCollection> CHidApi::FindCollection(const HidMatch& match) const {
    if (!IsLoaded()) return std::nullopt;
    GUID guid = HidInterfaceClass();
    const HDEVINFO set = get_class_devs_(&guid, nullptr, nullptr, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE);
    if (set == INVALID_HANDLE_VALUE) return std::nullopt;
    const auto destroy = [this](HDEVINFO s) { destroy_info_list_(s); };
    // The device information set is destroyed on every return, including the one when enumeration
    // runs out.
    const std::unique_ptr<void, decltype(destroy)> owner(set, destroy);

    for (DWORD index = 0;; ++index) {
        SP_DEVICE_INTERFACE_DATA item{};
        item.cbSize = sizeof item;
        if (!enum_interfaces_(set, nullptr, &guid, index, &item)) return std::nullopt;  // no more items

        DWORD size = 0;
        // This first call, with no buffer, only reports the size the detail needs; it fails by
        // design, so its result is ignored.
        get_interface_detail_(set, &item, nullptr, 0, &size, nullptr);
        if (size < sizeof(SP_DEVICE_INTERFACE_DETAIL_DATA_W)) continue;
        // Example: a size of 100 gives 13 eight-byte units, 104 bytes, never fewer than size.
        std::vector<std::uint64_t> storage(size / sizeof(std::uint64_t) + 1);  // aligned for the structure
        auto* detail = reinterpret_cast<SP_DEVICE_INTERFACE_DETAIL_DATA_W*>(storage.data());
        // cbSize is the size of the structure's fixed part, not of the buffer:
        // anything else fails with ERROR_INVALID_USER_BUFFER.
        detail->cbSize = sizeof *detail;
        if (!get_interface_detail_(set, &item, detail, size, nullptr, nullptr)) continue;
        // The first matching collection wins; an interface whose detail cannot be read is skipped
        // rather than ending the search.
        if (auto found = Inspect(detail->DevicePath, match)) return found;
    }
}

std::optional<HidCollection> CHidApi::Inspect(const std::wstring& path, const HidMatch& match) const {
    // No access rights asked: that opens even the collections Windows keeps
    // to itself (the mouse's pointer collection), and is enough for the
    // attributes and the capabilities.
    const win::CFile device = OpenHidPath(path, 0, 0);
    if (!device) return std::nullopt;

    HIDD_ATTRIBUTES attributes{};
    attributes.Size = sizeof attributes;
    if (!get_attributes_(device.Get(), &attributes) || attributes.VendorID != match.vendorId ||
        attributes.ProductID != match.productId)
        return std::nullopt;

    PHIDP_PREPARSED_DATA preparsed = nullptr;
    if (!get_preparsed_data_(device.Get(), &preparsed)) return std::nullopt;
    HIDP_CAPS caps{};
    const bool known = get_caps_(preparsed, &caps) == HIDP_STATUS_SUCCESS;
    // Freed before the usage check, so neither of the following returns leaks it.
    free_preparsed_data_(preparsed);
    if (!known || caps.UsagePage != match.usagePage || caps.Usage != match.usage) return std::nullopt;
    return HidCollection{path, caps.FeatureReportByteLength, caps.InputReportByteLength};
}

bool CHidApi::SetFeature(HANDLE device, void* buffer, ULONG length) const {
    return IsLoaded() && set_feature_(device, buffer, length);
}

bool CHidApi::GetFeature(HANDLE device, void* buffer, ULONG length) const {
    return IsLoaded() && get_feature_(device, buffer, length);
}

win::CFile OpenHidPath(const std::wstring& path, DWORD access, DWORD flags) {
    // Both share modes let the collection open while other programs and the system already hold
    // it.
    return win::CFile(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                    flags, nullptr));
}

}  // namespace tamber::devgate
