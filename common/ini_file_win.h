// One section of an INI file, reached only through the platform's
// private-profile functions with wide strings.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ini_text.h"
#include "profile_file.h"

namespace tamber {

// Reads take the whole section in one call on first use and serve every key
// from it; a write drops that copy.
//
// Every write replaces the file whole (replace_file_win.h): the file's
// content goes to a temporary file beside it, the change is made there by
// the platform's private-profile functions, and only a file that still
// holds every key replaces the old one, so a crash or a full disk leaves the
// old file or the new one. The format stays the platform's own, with one
// difference from what those functions make of a new file: it is UTF-16LE
// with a byte-order mark (an older ANSI file is converted), because in an
// ANSI file every character outside the code page turns into '?'. A file
// that exists but cannot be read is never written: the platform would
// rewrite it from what it could make of it, and the user's keys would go.
//
// A batched section keeps its writes until Commit(), which rewrites the whole
// section in one call: the keys in the order written, then, after them, any
// other keys the section already held, with their values unchanged. NewFile
// does the same on a file made anew, holding this section only.
class CIniSection final : public ProfileSection {
public:
    enum class Writes { Immediate, Batched, NewFile };

    CIniSection(std::wstring path, std::u16string_view section = kSettingSection,
                Writes writes = Writes::Immediate);

    std::u16string ReadString(std::u16string_view key) override;
    bool ReadStruct(std::u16string_view key, void* data, std::size_t size) override;
    void WriteString(std::u16string_view key, std::u16string_view value) override;
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override;

    // False when the file was not replaced; the old one is whole.
    bool Commit();
    // Whether a write or a commit of this object has failed so far.
    bool Failed() const { return failed_; }

private:
    const IniValues& Values();
    bool Rewrite(const std::vector<std::u16string>& keys, bool wholeSection, bool newFile,
                 const std::function<bool(const std::wstring& temporary)>& change);

    std::wstring path_;
    std::wstring section_;
    Writes writes_;
    bool failed_ = false;
    std::optional<IniValues> values_;
    std::vector<std::pair<std::u16string, std::u16string>> pending_;
};

}  // namespace tamber
