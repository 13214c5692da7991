// A profile file as it may come from disk or an import: any bytes at all,
// read through the profile-file codec as the store reads it.
#include <map>

#include "common/ini_text.h"
#include "common/profile_file.h"
#include "fuzz/fuzz_answer.h"
#include "fuzz/fuzz_ini_file.h"

using namespace tamber;

namespace {

// The [Setting] section as the store's section serves it: strings as read,
// structures through their text form. Writes are kept as text too.
class CTextSection final : public ProfileSection {
public:
    explicit CTextSection(IniValues values) : values_(std::move(values)) {}

    std::u16string ReadString(std::u16string_view key) override {
        const auto it = values_.find(key);
        return it == values_.end() ? std::u16string() : it->second;
    }
    bool ReadStruct(std::u16string_view key, void* data, std::size_t size) override {
        const auto it = values_.find(key);
        return it != values_.end() && DecodeStructText(it->second, data, size);
    }
    void WriteString(std::u16string_view key, std::u16string_view value) override {
        values_.insert_or_assign(std::u16string(key), std::u16string(value));
    }
    void WriteStruct(std::u16string_view key, const void* data, std::size_t size) override {
        values_.insert_or_assign(std::u16string(key), EncodeStructText(data, size));
    }

private:
    IniValues values_;
};

void RequireSound(const ProfileRecord& p) {
    fuzz::Require(FieldText(p.ProFileName).size() < kProfileNameChars, "a profile name without its terminator");
    fuzz::Require(FieldText(p.GameFile).size() < kGameFileChars, "a game file without its terminator");
    for (const ButtonSlot& slot : p.MacroKeyInfo)
        fuzz::Require(slot.DataCount <= kMaxMacroEvents, "a slot with more than 40 events");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::u16string text = fuzz::FileText(data, size);
    CTextSection file(ParseSectionLines(fuzz::SectionLines(text, kSettingSection)));
    auto read = fuzz::PatternProfile();
    ReadProfile(*read, file);
    RequireSound(*read);

    // What was read is saved and read again unchanged, but for the indicator
    // bytes, which are read from another name than they are written as.
    CTextSection saved({});
    WriteProfile(*read, saved);
    auto again = fuzz::PatternProfile();
    ReadProfile(*again, saved);
    RequireSound(*again);
    std::memset(read->dpiIndicator, kIndicatorNotSet, sizeof read->dpiIndicator);
    // Both start from the same pattern, so the fields the file does not hold
    // compare equal too.
    fuzz::Require(std::memcmp(again.get(), read.get(), sizeof(ProfileRecord)) == 0,
                  "a profile changed on saving and reading again");
    return 0;
}
