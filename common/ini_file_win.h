// One section of an INI file, reached only through the platform's
// private-profile functions with wide strings.
#pragma once

#include <string>

#include "profile_file.h"

namespace tamber {

// Before the first write, the file is made a UTF-16LE file with a byte-order
// mark: a new file is created that way, an older ANSI file is converted.
// The private-profile functions keep such a file in UTF-16, so names in any
// script survive; left to themselves they create ANSI files, where every
// character outside the code page turns into '?'.
class CIniSection final : public ProfileSection {
public:
    CIniSection(std::wstring path, std::u16string_view section = kSettingSection);

    std::u16string ReadString(std::u16string_view key) override;
    bool ReadStruct(std::u16string_view key, void* data, std::size_t size) override;
    void WriteString(std::u16string_view key, std::u16string_view value) override;
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override;

private:
    void PrepareForWriting();

    std::wstring path_;
    std::wstring section_;
    bool prepared_ = false;
};

// Make `path` a UTF-16LE file with a byte-order mark, keeping its content.
// False when the file can be neither created nor converted.
bool EnsureUnicodeFile(const std::wstring& path);

}  // namespace tamber
