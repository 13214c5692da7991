// The language library: every visible text is a string of Lang.dll, loaded
// by number. A missing library or string gives an empty text.
#pragma once

#include <string>

#include "handles.h"

namespace tamber::win {

inline constexpr wchar_t kLanguageLibraryName[] = L"Lang.dll";
inline constexpr int kTextBufferChars = 520;

class CLanguage {
public:
    // Loads Lang.dll from `folder` (with its trailing backslash) for its
    // resources only: no code of it runs.
    bool Load(const std::wstring& folder);
    void Unload() { module_.Close(); }
    bool IsLoaded() const { return static_cast<bool>(module_); }

    std::wstring Text(unsigned id) const;

private:
    CModule module_;
};

}  // namespace tamber::win
