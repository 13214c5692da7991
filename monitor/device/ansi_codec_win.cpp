/*
 * Converts text between UTF-16 and the system's ANSI code page with the Win32 conversion calls,
 * each in two passes: the first measures the result, the second fills a buffer of exactly that
 * size.
 */
#include "ansi_codec_win.h"

#include <windows.h>

namespace tamber {

std::string CSystemAnsiCodec::ToAnsi(std::u16string_view text) const {
    if (text.empty()) return {};
    // Windows' wchar_t is 16 bits wide, so the UTF-16 units pass through unchanged.
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int units = static_cast<int>(text.size());
    const int n = ::WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) ::WideCharToMultiByte(CP_ACP, 0, wide, units, out.data(), n, nullptr, nullptr);
    return out;
}

std::u16string CSystemAnsiCodec::FromAnsi(std::string_view bytes) const {
    if (bytes.empty()) return {};
    const int size = static_cast<int>(bytes.size());
    const int n = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    std::u16string out(static_cast<std::size_t>(n > 0 ? n : 0), u'\0');
    if (n > 0) ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

}  // namespace tamber
