/*
 * Builds scratch places for each fixture, a folder under the temp directory and a key under
 * HKEY_CURRENT_USER, named from the process id and a counter so they do not collide, and removes
 * each in its destructor; the byte helpers read and write whole files.
 */
#include "temp_folder.h"

#include <shellapi.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tamber::test {

namespace {

std::atomic<int> g_serial{0};

std::wstring UniqueName(const wchar_t* prefix) {
    // For process 1234 the first call gives the prefix plus 1234_1; the counter goes up on every
    // call.
    return prefix + std::to_wstring(::GetCurrentProcessId()) + L"_" + std::to_wstring(++g_serial);
}

}  // namespace

TempFolder::TempFolder() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + UniqueName(L"tamber_") + L"\\";
    ::CreateDirectoryW(path_.c_str(), nullptr);
}

TempFolder::~TempFolder() {
    // SHFileOperation wants a double-terminated list without the trailing slash.
    std::wstring from = path_.substr(0, path_.size() - 1);
    // c_str adds one terminator and this adds the second, ending the one-entry list.
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // Deletes the folder and its contents with no prompts or progress window.
    op.fFlags = FOF_NO_UI;
    ::SHFileOperationW(&op);
}

ScratchRegistry::ScratchRegistry() : path_(L"Software\\TamberTests\\" + UniqueName(L"run_")) {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root_, nullptr);
}

ScratchRegistry::~ScratchRegistry() {
    ::RegCloseKey(root_);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, path_.c_str());
}

void ScratchRegistry::SetString(const wchar_t* subkey, const wchar_t* name, const std::wstring& value) const {
    ::RegSetKeyValueW(root_, subkey, name, REG_SZ, value.c_str(),
                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

std::wstring ScratchRegistry::GetString(const wchar_t* subkey, const wchar_t* name) const {
    wchar_t buffer[256] = {};
    // One wchar_t is held back so the buffer stays terminated; an absent or longer value gives
    // <missing>.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    if (::RegGetValueW(root_, subkey, name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return L"<missing>";
    return buffer;
}

std::string ReadBytes(const std::wstring& path) {
    // Binary mode keeps byte order marks and CRLF pairs untranslated.
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(std::filesystem::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool FileExists(const std::wstring& path) { return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace tamber::test
