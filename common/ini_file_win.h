// One section of an INI file, reached only through the platform's
// private-profile functions with wide strings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ini_text.h"
#include "profile_file.h"

namespace tamber {

// Reads take the whole section in one call on first use and serve every key
// from it; a write drops that copy. Before the first write, the file is made a UTF-16LE file with a byte-order
// mark: a new file is created that way, an older ANSI file is converted. A
// file that exists but cannot be read is never written: its writes are dropped.
// The private-profile functions keep such a file in UTF-16, so names in any
// script survive; left to themselves they create ANSI files, where every
// character outside the code page turns into '?'.
//
// A batched section keeps its writes until Commit(), which rewrites the whole
// section in one call: the keys in the order written, then, after them, any
// other keys the section already held, with their values unchanged.
class CIniSection final : public ProfileSection {
public:
    enum class Writes { Immediate, Batched };

    CIniSection(std::wstring path, std::u16string_view section = kSettingSection,
                Writes writes = Writes::Immediate);

    std::u16string ReadString(std::u16string_view key) override;
    bool ReadStruct(std::u16string_view key, void* data, std::size_t size) override;
    void WriteString(std::u16string_view key, std::u16string_view value) override;
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override;

    void Commit();

private:
    const IniValues& Values();
    bool PrepareForWriting();

    std::wstring path_;
    std::wstring section_;
    Writes writes_;
    bool prepared_ = false;
    bool writable_ = true;
    std::optional<IniValues> values_;
    std::vector<std::pair<std::u16string, std::u16string>> pending_;
};

// Make `path` a UTF-16LE file with a byte-order mark, keeping its content.
// An empty or new file gets the mark; a file that exists but could not be
// read (locked, too large to be ours) is left untouched and reported as
// Unreadable; Failed when the file can be neither created nor converted.
enum class UnicodeFile { Ready, Unreadable, Failed };
UnicodeFile EnsureUnicodeFile(const std::wstring& path);

}  // namespace tamber
