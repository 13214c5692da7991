// Fixed diagnostic texts for the debugger output stream; there is no log file.
#pragma once

#include <windows.h>

#include <cstdio>

namespace tamber::win {

inline void DebugOut(const wchar_t* text) { ::OutputDebugStringW(text); }

// printf-style, for the few texts that carry a value; cut at 1023 characters.
template <typename... Args>
void DebugOutF(const wchar_t* format, Args... args) {
    wchar_t text[1024];
    std::swprintf(text, sizeof text / sizeof text[0], format, args...);
    ::OutputDebugStringW(text);
}

}  // namespace tamber::win
