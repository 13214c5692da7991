// Texts of the language library that Monitor shows.
#pragma once

namespace tamber::text {
inline constexpr unsigned kTrayOpenConfiguration = 1100;
inline constexpr unsigned kTrayExit = 1101;
inline constexpr unsigned kTrayTip = 1102;  // at most 127 characters
}  // namespace tamber::text
