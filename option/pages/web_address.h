// The address the settings page's web button opens. It can be configured
// in a file beside the programs, which the user can write, and the button
// hands it to the shell's "open": anything the shell can open would run.
// So only a plain https address is taken; everything else, from a program
// or a path to a share or another scheme, falls back to the built-in one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tamber::settings_page {

// Built in until the real site's address is known; configure it meanwhile.
inline constexpr std::u16string_view kDefaultWebAddress = u"https://www.example.com/";

// Longer addresses are refused: the shell and browsers cut near here.
inline constexpr std::size_t kMaxWebAddressChars = 2048;

// An absolute "https://" address (scheme in any case) with a host name of
// letters, digits, hyphens and dots and an optional port, then an optional
// path, query and fragment of printable ASCII that a URL may carry
// (percent escapes complete). No user name before the host, no blanks,
// quotes, backslashes or control characters anywhere.
bool IsWebAddress(std::u16string_view address);

// The address to open: the configured one, blanks around it dropped, when
// it is a web address; the built-in one otherwise (none configured too).
std::u16string WebAddressToOpen(std::u16string_view configured);

}  // namespace tamber::settings_page
