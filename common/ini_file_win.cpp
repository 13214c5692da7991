#include "ini_file_win.h"

#include <windows.h>

#include <optional>
#include <vector>

#include "winlib/debug_out.h"
#include "winlib/handles.h"
#include "winlib/wide.h"

namespace tamber {

using win::ToWide;

namespace {

constexpr unsigned char kBom[2] = {0xFF, 0xFE};

// A profile file's section is about 25,000 characters; anything past this
// is not one of ours.
constexpr std::size_t kMaxSectionChars = 4 * 1024 * 1024;
// Nor is a file past this size; it is left as it is.
constexpr LONGLONG kMaxFileBytes = 64 * 1024 * 1024;

bool WriteAll(HANDLE file, const void* data, DWORD size) {
    DWORD written = 0;
    return ::WriteFile(file, data, size, &written, nullptr) && written == size;
}

// Nothing when the file could not be read: an empty file is empty content,
// and only that may be given a byte-order mark.
std::optional<std::vector<char>> ReadAll(HANDLE file) {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(file, &size) || size.QuadPart > kMaxFileBytes) return std::nullopt;
    std::vector<char> bytes(static_cast<std::size_t>(size.QuadPart));
    DWORD read = 0;
    if (!bytes.empty() && !::ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr))
        return std::nullopt;
    bytes.resize(read);
    return bytes;
}

bool Exists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Rewrite an ANSI file as UTF-16 beside it, then swap it in, so that a
// failure part-way leaves the original untouched.
bool ConvertAnsiFile(const std::wstring& path, const std::vector<char>& ansi) {
    std::wstring text;
    if (!ansi.empty()) {
        const int n = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
        if (n <= 0) return false;
        text.resize(static_cast<std::size_t>(n));
        ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), text.data(), n);
    }
    const std::wstring temp = path + L".new";
    {
        win::CFile out(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out) return false;
        const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        if (!WriteAll(out.Get(), kBom, sizeof kBom) || !WriteAll(out.Get(), text.data(), bytes)) {
            out.Close();
            ::DeleteFileW(temp.c_str());
            return false;
        }
    }
    if (::MoveFileExW(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    ::DeleteFileW(temp.c_str());
    return false;
}

}  // namespace

UnicodeFile EnsureUnicodeFile(const std::wstring& path) {
    std::vector<char> content;
    {
        win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return Exists(path) ? UnicodeFile::Unreadable : UnicodeFile::Failed;
        auto read = ReadAll(file.Get());
        if (!read) return UnicodeFile::Unreadable;
        content = std::move(*read);
        if (content.empty())
            return WriteAll(file.Get(), kBom, sizeof kBom) ? UnicodeFile::Ready : UnicodeFile::Failed;
        if (content.size() >= 2 && static_cast<unsigned char>(content[0]) == kBom[0] &&
            static_cast<unsigned char>(content[1]) == kBom[1])
            return UnicodeFile::Ready;
    }
    return ConvertAnsiFile(path, content) ? UnicodeFile::Ready : UnicodeFile::Failed;
}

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

// A file that exists but could not be read is never written: the platform
// would rewrite it whole from what it could make of it, and the user's keys
// would be gone. A file that merely could not be converted is still written,
// in the platform's own form.
bool CIniSection::PrepareForWriting() {
    if (!prepared_) {
        writable_ = EnsureUnicodeFile(path_) != UnicodeFile::Unreadable;
        if (!writable_) win::DebugOutF(L"CIniSection: %ls could not be read; it is not written\n", path_.c_str());
    }
    prepared_ = true;
    return writable_;
}

void CIniSection::WriteString(std::u16string_view key, std::u16string_view value) {
    if (writes_ == Writes::Batched) {
        pending_.emplace_back(key, value);
        return;
    }
    if (!PrepareForWriting()) return;
    values_.reset();
    ::WritePrivateProfileStringW(section_.c_str(), ToWide(key).c_str(), ToWide(value).c_str(), path_.c_str());
}

void CIniSection::WriteStruct(std::u16string_view key, const void* data, std::size_t size) {
    if (writes_ == Writes::Batched) {
        pending_.emplace_back(key, EncodeStructText(data, size));
        return;
    }
    if (!PrepareForWriting()) return;
    values_.reset();
    ::WritePrivateProfileStructW(section_.c_str(), ToWide(key).c_str(), const_cast<void*>(data),
                                 static_cast<UINT>(size), path_.c_str());
}

void CIniSection::Commit() {
    if (pending_.empty()) return;
    // Before the section is read: what an unreadable file would give is no
    // section at all, and writing that back would drop the file's other keys.
    if (!PrepareForWriting()) {
        pending_.clear();
        return;
    }
    IniValues others = Values();
    std::u16string lines;
    for (const auto& [key, value] : pending_) {
        others.erase(key);
        lines.append(key).append(u"=").append(value).push_back(u'\0');
    }
    for (const auto& [key, value] : others) lines.append(key).append(u"=").append(value).push_back(u'\0');
    lines.push_back(u'\0');
    pending_.clear();
    values_.reset();
    ::WritePrivateProfileSectionW(section_.c_str(), win::W(lines.c_str()), path_.c_str());
}

}  // namespace tamber
