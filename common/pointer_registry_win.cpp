/*
 * Moves pointer settings between a profile record, two registry keys under a given root, and the
 * running system. Values are stored as REG_SZ decimal text by SetNumber and parsed back by
 * GetNumber, while PointerValuesOf and ApplyPointerValues decide which values go out or come in.
 * ApplyPointerSettings puts a profile in force through system calls in a fixed order. Before that
 * it brings the registry's acceleration values into line with the profile, and it tells a given
 * window after each change.
 */
#include "pointer_registry_win.h"

#include <optional>
#include <string>

#include "winlib/handles.h"
#include "pointer_settings.h"
#include "text_field.h"

namespace tamber {

namespace {

constexpr wchar_t kDoubleClickSpeed[] = L"DoubleClickSpeed";
constexpr wchar_t kMouseSensitivity[] = L"MouseSensitivity";
constexpr wchar_t kMouseSpeed[] = L"MouseSpeed";
constexpr wchar_t kMouseThreshold1[] = L"MouseThreshold1";
constexpr wchar_t kMouseThreshold2[] = L"MouseThreshold2";
constexpr wchar_t kWheelScrollLines[] = L"WheelScrollLines";

// Registry values of these settings are short decimal texts.
constexpr DWORD kMaxValueBytes = 80;

// Gives applications time to settle between the acceleration calls.
constexpr DWORD kBeforeAccelerationMs = 100;
constexpr DWORD kAfterAccelerationMs = 50;
// The per-window limit for the closing broadcast; a slow window is left behind after this.
constexpr UINT kBroadcastTimeoutMs = 1000;

// Opens the key or creates it; on failure returns an empty key, which the callers' if tests take
// as failure.
win::CRegKey OpenOrCreate(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(root, path, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return {};
    return win::CRegKey(key);
}

win::CRegKey OpenForReading(HKEY root, const wchar_t* path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    return win::CRegKey(key);
}

// The byte count includes the terminator: "12" is three units, six bytes.
void SetNumber(HKEY key, const wchar_t* name, std::int32_t value) {
    const std::wstring text = std::to_wstring(value);
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

std::optional<std::int32_t> GetNumber(HKEY key, const wchar_t* name) {
    // Room for 40 units plus one zeroed unit, so text filling all 80 bytes still ends in a zero; a
    // longer value fails the query and gives nullopt.
    wchar_t text[kMaxValueBytes / sizeof(wchar_t) + 1] = {};
    DWORD type = 0;
    DWORD size = kMaxValueBytes;
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS)
        return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // size is the byte count the registry returned, so 6 bytes for "12" plus terminator gives 3
    // units.
    return ParseDecimal(FieldText(reinterpret_cast<const char16_t*>(text), size / sizeof(wchar_t)));
}

void SetParameter(UINT action, UINT uiParam, void* pvParam) {
    // A refused setting changes nothing worth reporting: the next apply retries it.
    ::SystemParametersInfoW(action, uiParam, pvParam, SPIF_SENDCHANGE);
}

void Notify(HWND wnd, WPARAM parameter) {
    // wParam carries the SPI action, so the window can tell which setting changed; a null window
    // is skipped.
    if (wnd) ::SendMessageW(wnd, WM_WININICHANGE, parameter, 0);
}

// The profile turns acceleration off: make the registry agree before the
// system is given the registry's values.
AccelRow AccelerationInForce(ProfileRecord& p, HKEY mouseKey) {
    // A missing value counts as 0, so a key without them reads as row {0, 0, 0}.
    AccelRow reg{GetNumber(mouseKey, kMouseSpeed).value_or(0),
                 GetNumber(mouseKey, kMouseThreshold1).value_or(0),
                 GetNumber(mouseKey, kMouseThreshold2).value_or(0)};
    // E.g. profile flag 0 and registry {1, 6, 10}: the profile's Acceleration becomes 0, the three
    // values are written as 0 and the system gets zeros. With the flag at 1 the registry row
    // passes through unchanged.
    if (p.AccelerationFlag != 1 && reg != AccelRow{}) {
        p.Acceleration = 0;
        reg = {};
        SetNumber(mouseKey, kMouseSpeed, 0);
        SetNumber(mouseKey, kMouseThreshold2, 0);
        SetNumber(mouseKey, kMouseThreshold1, 0);
    }
    return reg;
}

}  // namespace

int WritePointerRegistry(const ProfileRecord& profile, HKEY root) {
    const PointerValues v = PointerValuesOf(profile);
    // A failure on the mouse key does not stop the desktop write.
    int result = 1;
    if (win::CRegKey mouse = OpenOrCreate(root, kMouseKeyPath)) {
        // Each optional can be dereferenced because PointerValuesOf fills all four.
        SetNumber(mouse.Get(), kDoubleClickSpeed, *v.doubleClickSpeed);
        SetNumber(mouse.Get(), kMouseSensitivity, *v.sensitivity);
        SetNumber(mouse.Get(), kMouseSpeed, v.acceleration->speed);
        SetNumber(mouse.Get(), kMouseThreshold1, v.acceleration->threshold1);
        SetNumber(mouse.Get(), kMouseThreshold2, v.acceleration->threshold2);
    } else {
        result = -1;
    }
    if (win::CRegKey desktop = OpenOrCreate(root, kDesktopKeyPath))
        SetNumber(desktop.Get(), kWheelScrollLines, *v.wheelScrollLines);
    else
        result = -1;
    return result;
}

int ReadPointerRegistry(ProfileRecord& profile, HKEY root) {
    win::CRegKey mouse = OpenForReading(root, kMouseKeyPath);
    // Nothing in the profile is touched on this path.
    if (!mouse) return 0;
    PointerValues v;
    v.doubleClickSpeed = GetNumber(mouse.Get(), kDoubleClickSpeed);
    v.sensitivity = GetNumber(mouse.Get(), kMouseSensitivity);
    const auto speed = GetNumber(mouse.Get(), kMouseSpeed);
    const auto t1 = GetNumber(mouse.Get(), kMouseThreshold1);
    const auto t2 = GetNumber(mouse.Get(), kMouseThreshold2);
    // Acceleration is taken only when all three values are present; otherwise it stays nullopt and
    // the profile keeps its Acceleration and AccelerationFlag.
    if (speed && t1 && t2) v.acceleration = AccelRow{*speed, *t1, *t2};

    int result = 1;
    if (win::CRegKey desktop = OpenForReading(root, kDesktopKeyPath))
        v.wheelScrollLines = GetNumber(desktop.Get(), kWheelScrollLines);
    else
        result = -1;
    // Runs even without the desktop key; the wheel fields then stay as they were.
    ApplyPointerValues(v, profile);
    return result;
}

void ApplyPointerSettings(ProfileRecord& p, HKEY mouseKey, HWND notifyWnd) {
    ::SetDoubleClickTime(static_cast<UINT>(p.DbleClickSpeed));

    // Any nonzero Orientation swaps the buttons.
    const BOOL swapped = p.Orientation != 0;
    SetParameter(SPI_SETMOUSEBUTTONSWAP, swapped, nullptr);
    ::SwapMouseButton(swapped);
    Notify(notifyWnd, SPI_SETMOUSEBUTTONSWAP);

    ::Sleep(kBeforeAccelerationMs);
    // May rewrite the registry and the profile's Acceleration before the values are handed on.
    const AccelRow accel = AccelerationInForce(p, mouseKey);
    // SPI_SETMOUSE takes threshold1, threshold2, speed in that order, unlike AccelRow's field
    // order.
    int mouse[3] = {accel.threshold1, accel.threshold2, accel.speed};
    SetParameter(SPI_SETMOUSE, 0, mouse);
    ::Sleep(kAfterAccelerationMs);
    Notify(notifyWnd, SPI_SETMOUSE);
    ::Sleep(kAfterAccelerationMs);
    // SPI_SETMOUSESPEED takes the speed itself in pvParam, not a pointer to it.
    SetParameter(SPI_SETMOUSESPEED, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(p.MouseSpeed)));
    Notify(notifyWnd, SPI_SETMOUSESPEED);

    // A nonzero ScrollWheelFlag means one page per notch; otherwise ScrollWheelSpeed lines.
    const UINT lines = p.ScrollWheelFlag != 0 ? WHEEL_PAGESCROLL : static_cast<UINT>(p.ScrollWheelSpeed);
    SetParameter(SPI_SETWHEELSCROLLLINES, lines, nullptr);
    // Sent, not posted, because lParam points at our text; a hung window is skipped.
    ::SendMessageTimeoutW(HWND_BROADCAST, WM_WININICHANGE, SPI_SETWHEELSCROLLLINES,
                          reinterpret_cast<LPARAM>(kWheelScrollLines), SMTO_ABORTIFHUNG, kBroadcastTimeoutMs,
                          nullptr);
}

}  // namespace tamber
