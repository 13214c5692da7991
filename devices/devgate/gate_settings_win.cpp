#include "gate_settings_win.h"

#include <windows.h>

namespace tamber::devgate {

namespace {

// Every valid value is short ASCII; a longer or non-ASCII one comes back
// empty and so takes its default.
std::string ReadValue(const std::wstring& path, const wchar_t* key) {
    constexpr DWORD kCapacity = 32;
    wchar_t buffer[kCapacity] = {};
    const DWORD length = ::GetPrivateProfileStringW(kSettingsSection, key, L"", buffer, kCapacity, path.c_str());
    // The function cuts a longer value to fit without saying so, and a cut
    // run of digits would read as another id.
    if (length >= kCapacity - 1) return {};
    std::string value;
    for (DWORD i = 0; i < length; ++i) {
        if (buffer[i] > 0x7F) return {};
        value.push_back(static_cast<char>(buffer[i]));
    }
    return value;
}

void ReadId(const std::wstring& path, const wchar_t* key, std::uint16_t& id) {
    if (const auto parsed = ParseId16(ReadValue(path, key))) id = *parsed;
}

}  // namespace

GateSettings ReadGateSettings(const std::wstring& path) {
    GateSettings settings;
    if (const auto backend = ParseBackendChoice(ReadValue(path, kBackendKey))) settings.backend = *backend;
    ReadId(path, kVendorIdKey, settings.hid.vendorId);
    ReadId(path, kProductIdKey, settings.hid.productId);
    ReadId(path, kUsagePageKey, settings.hid.usagePage);
    ReadId(path, kUsageKey, settings.hid.usage);
    return settings;
}

}  // namespace tamber::devgate
