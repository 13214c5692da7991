/*
 * Loads the language library as a resource-only image and reads its strings by number; a text is
 * empty when the library is unloaded or the string is missing.
 */
#include "language.h"

namespace tamber::win {

bool CLanguage::Load(const std::wstring& folder) {
    const std::wstring path = folder + kLanguageLibraryName;
    module_.Attach(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    return IsLoaded();
}

std::wstring CLanguage::Text(unsigned id) const {
    if (!module_) return {};
    wchar_t buffer[kTextBufferChars] = {};
    const int n = ::LoadStringW(module_.Get(), id, buffer, kTextBufferChars);
    // A string longer than the buffer comes back cut to 519 characters; a count of zero gives an
    // empty text.
    return std::wstring(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
}

}  // namespace tamber::win
