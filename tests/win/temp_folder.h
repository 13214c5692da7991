// Scratch places for the platform tests: a program folder under the temp
// directory and a registry key standing in for the user's hive, each
// removed again when the test ends.
#pragma once

#include <windows.h>

#include <string>

namespace tamber::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::wstring& Path() const { return path_; }  // with a trailing backslash

private:
    std::wstring path_;
};

class ScratchRegistry {
public:
    ScratchRegistry();
    ~ScratchRegistry();
    ScratchRegistry(const ScratchRegistry&) = delete;
    ScratchRegistry& operator=(const ScratchRegistry&) = delete;

    HKEY Root() const { return root_; }

    void SetString(const wchar_t* subkey, const wchar_t* name, const std::wstring& value) const;
    std::wstring GetString(const wchar_t* subkey, const wchar_t* name) const;  // "<missing>" when absent

private:
    std::wstring path_;
    HKEY root_ = nullptr;
};

// Whole-file helpers for fixtures.
std::string ReadBytes(const std::wstring& path);
void WriteBytes(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);

}  // namespace tamber::test
