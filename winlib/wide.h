// The settings block stores UTF-16 as char16_t so that the portable code
// builds everywhere; on Windows wchar_t is the same 16-bit unit.
#pragma once

#include <string>
#include <string_view>

namespace tamber::win {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

inline const wchar_t* W(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }
inline wchar_t* W(char16_t* s) { return reinterpret_cast<wchar_t*>(s); }

inline std::wstring ToWide(std::u16string_view s) { return {s.begin(), s.end()}; }
inline std::u16string ToU16(std::wstring_view s) { return {s.begin(), s.end()}; }

}  // namespace tamber::win
