/*
 * Reads values of the skin description files through GetPrivateProfileStringW and hands them to
 * the platform-free parser. char16_t text reaches the wide API by reinterpretation, which relies
 * on wchar_t being 16 bits as on Windows.
 */
#include "skin_file_win.h"

#include <windows.h>

#include <vector>

namespace tamber::skin {

namespace {

const wchar_t* Wide(const char16_t* s) { return reinterpret_cast<const wchar_t*>(s); }

}  // namespace

std::u16string ReadDescriptionValue(const std::wstring& file, const char16_t* section, const std::wstring& key) {
    std::vector<wchar_t> buffer(kDescriptionValueChars);
    // The returned length excludes the terminator, and a longer value is cut to fit the buffer. A
    // missing key or file copies the empty default, giving length 0.
    const DWORD length = ::GetPrivateProfileStringW(Wide(section), key.c_str(), L"", buffer.data(),
                                                    static_cast<DWORD>(buffer.size()), file.c_str());
    return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), length);
}

ButtonEntry ReadButtonEntry(const std::wstring& file, const std::wstring& key) {
    return ParseButtonEntry(ReadDescriptionValue(file, kButtonSection, key));
}

ScreenFiles ReadScreenFiles(const std::wstring& file) {
    auto read = [&](const char16_t* key) { return ReadDescriptionValue(file, kScreenSection, Wide(key)); };
    return {read(kScreenMaskKey), read(kScreenNormalKey), read(kScreenOverKey), read(kScreenDownKey),
            read(kScreenDisableKey)};
}

}  // namespace tamber::skin
