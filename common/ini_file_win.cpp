#include "ini_file_win.h"

#include <windows.h>

#include <cstring>
#include <optional>
#include <vector>

#include "ini_write_check.h"
#include "replace_file_win.h"
#include "winlib/debug_out.h"
#include "winlib/handles.h"
#include "winlib/wide.h"

namespace tamber {

using win::ToU16;
using win::ToWide;

namespace {

constexpr char kBom[] = "\xFF\xFE";
constexpr std::size_t kBomBytes = 2;

// A profile file's section is about 25,000 characters; anything past this
// is not one of ours.
constexpr std::size_t kMaxSectionChars = 4 * 1024 * 1024;
// Nor is a file past this size; it is left as it is.
constexpr LONGLONG kMaxFileBytes = 64 * 1024 * 1024;

bool HasBom(const std::string& bytes) { return bytes.compare(0, kBomBytes, kBom, kBomBytes) == 0; }

// The file's bytes, empty for a file not there yet; nothing when it is
// there but could not be read (held by another program, too large to be
// ours). Read with delete sharing, so a writer may replace it meanwhile.
std::optional<std::string> ReadFileBytes(const std::wstring& path) {
    const win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return std::string();
        return std::nullopt;
    }
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file.Get(), &size) || size.QuadPart > kMaxFileBytes) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return std::nullopt;
    return bytes;
}

bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    const win::CFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    return file && ::WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

// The content as a UTF-16LE file with a byte-order mark: a UTF-16 file as
// it stands, an ANSI one converted, nothing as the mark alone.
std::optional<std::string> AsUnicodeFile(const std::string& bytes) {
    if (HasBom(bytes)) return bytes;
    std::string unicode(kBom, kBomBytes);
    if (bytes.empty()) return unicode;
    // A file saved as UTF-8 by an editor keeps its mark: the text after it
    // is UTF-8, not the code page's.
    constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
    const bool utf8 = bytes.starts_with(kUtf8Mark);
    const UINT codePage = utf8 ? CP_UTF8 : CP_ACP;
    const std::string_view text8 = utf8 ? std::string_view(bytes).substr(3) : std::string_view(bytes);
    if (text8.empty()) return unicode;
    const int n = ::MultiByteToWideChar(codePage, 0, text8.data(), static_cast<int>(text8.size()), nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, 0, text8.data(), static_cast<int>(text8.size()), text.data(), n);
    unicode.append(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t));
    return unicode;
}

// The text after the mark; an odd last byte is no character.
std::u16string TextOf(const std::string& unicodeFile) {
    std::u16string text((unicodeFile.size() - kBomBytes) / 2, u'\0');
    std::memcpy(text.data(), unicodeFile.data() + kBomBytes, text.size() * sizeof(char16_t));
    return text;
}

}  // namespace

CIniSection::CIniSection(std::wstring path, std::u16string_view section, Writes writes)
    : path_(std::move(path)), section_(ToWide(section)), writes_(writes) {}

const IniValues& CIniSection::Values() {
    if (values_) return *values_;
    // The platform reports a buffer too small by filling it to size - 2.
    std::vector<wchar_t> buffer(32 * 1024);
    for (;;) {
        const DWORD n = ::GetPrivateProfileSectionW(section_.c_str(), buffer.data(),
                                                    static_cast<DWORD>(buffer.size()), path_.c_str());
        if (n + 2 < buffer.size() || buffer.size() >= kMaxSectionChars) {
            values_ = ParseSectionLines({reinterpret_cast<const char16_t*>(buffer.data()), n});
            return *values_;
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::u16string CIniSection::ReadString(std::u16string_view key) {
    const IniValues& values = Values();
    const auto it = values.find(key);
    return it == values.end() ? std::u16string() : it->second;
}

bool CIniSection::ReadStruct(std::u16string_view key, void* data, std::size_t size) {
    const IniValues& values = Values();
    const auto it = values.find(key);
    return it != values.end() && DecodeStructText(it->second, data, size);
}

// The temporary file starts as the old file's content (made UTF-16), or
// empty for a new file; `change` makes the write there through the
// platform. The check reads the bytes back itself: the platform's own read
// would answer from the copy it keeps of the file it has just written.
bool CIniSection::Rewrite(const std::vector<std::u16string>& keys, bool wholeSection, bool newFile,
                          const std::function<bool(const std::wstring& temporary)>& change) {
    values_.reset();
    std::u16string before;
    const bool replaced = WriteReplacing(
        path_,
        [&](const std::wstring& temporary) {
            std::optional<std::string> seed = std::string(kBom, kBomBytes);
            if (!newFile) {
                const std::optional<std::string> old = ReadFileBytes(path_);
                if (!old) {
                    win::DebugOutF(L"CIniSection: %ls could not be read; it is not written\n", path_.c_str());
                    return false;
                }
                seed = AsUnicodeFile(*old);
                if (!seed) return false;
            }
            before = TextOf(*seed);
            return WriteFileBytes(temporary, *seed) && change(temporary);
        },
        [&](const std::wstring& temporary) {
            const std::optional<std::string> after = ReadFileBytes(temporary);
            return after && HasBom(*after) && after->size() % 2 == 0 &&
                   KeepsEveryKey(before, TextOf(*after), IniWrite{ToU16(section_), keys, wholeSection});
        });
    values_.reset();
    if (!replaced) failed_ = true;
    return replaced;
}

void CIniSection::WriteString(std::u16string_view key, std::u16string_view value) {
    if (writes_ != Writes::Immediate) {
        pending_.emplace_back(key, value);
        return;
    }
    const std::wstring name = ToWide(key), text = ToWide(value);
    Rewrite({std::u16string(key)}, false, false, [&](const std::wstring& temporary) {
        return ::WritePrivateProfileStringW(section_.c_str(), name.c_str(), text.c_str(), temporary.c_str()) != FALSE;
    });
}

void CIniSection::WriteStruct(std::u16string_view key, const void* data, std::size_t size) {
    if (writes_ != Writes::Immediate) {
        pending_.emplace_back(key, EncodeStructText(data, size));
        return;
    }
    const std::wstring name = ToWide(key);
    Rewrite({std::u16string(key)}, false, false, [&](const std::wstring& temporary) {
        return ::WritePrivateProfileStructW(section_.c_str(), name.c_str(), const_cast<void*>(data),
                                            static_cast<UINT>(size), temporary.c_str()) != FALSE;
    });
}

bool CIniSection::Commit() {
    if (pending_.empty()) return !failed_;
    const auto pending = std::move(pending_);
    pending_.clear();
    const bool newFile = writes_ == Writes::NewFile;
    std::vector<std::u16string> keys;
    return Rewrite(keys, true, newFile, [&](const std::wstring& temporary) {
        // Read in the writer's turn, so another writer's keys are not
        // taken from before its write.
        values_.reset();
        IniValues others = newFile ? IniValues() : Values();
        std::u16string lines;
        keys.clear();
        for (const auto& [key, value] : pending) {
            others.erase(key);
            keys.push_back(key);
            lines.append(key).append(u"=").append(value).push_back(u'\0');
        }
        for (const auto& [key, value] : others) {
            keys.push_back(key);
            lines.append(key).append(u"=").append(value).push_back(u'\0');
        }
        lines.push_back(u'\0');
        return ::WritePrivateProfileSectionW(section_.c_str(), win::W(lines.c_str()), temporary.c_str()) != FALSE;
    });
}

}  // namespace tamber
