// devgate.ini, read through the private-profile functions.
#pragma once

#include <string>

#include "gate_settings.h"

namespace tamber::devgate {

inline constexpr wchar_t kSettingsFileName[] = L"devgate.ini";
inline constexpr wchar_t kSettingsSection[] = L"Device";
inline constexpr wchar_t kBackendKey[] = L"Backend";
inline constexpr wchar_t kVendorIdKey[] = L"VendorId";
inline constexpr wchar_t kProductIdKey[] = L"ProductId";
inline constexpr wchar_t kUsagePageKey[] = L"UsagePage";
inline constexpr wchar_t kUsageKey[] = L"Usage";

// The settings in `path`; a missing file, section or key, and any value that
// does not parse, give the default for that value.
GateSettings ReadGateSettings(const std::wstring& path);

}  // namespace tamber::devgate
