// Every program and library of the program folder carries the suite's one
// version number, as Windows shows it in a file's properties.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor_harness.h"

using namespace tamber::test;

namespace {

// A string value of the file's English (United States), Unicode block.
std::wstring VersionString(const std::wstring& path, const wchar_t* name) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0) return L"(no version resource)";
    std::vector<unsigned char> data(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"(unreadable)";
    const std::wstring key = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length) || !value)
        return L"(missing)";
    return value;
}

// The fixed part: the numbers Windows compares when it replaces a file.
std::wstring FixedVersion(const std::wstring& path) {
    DWORD ignored = 0;
    std::vector<unsigned char> data(::GetFileVersionInfoSizeW(path.c_str(), &ignored));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (data.empty() || !::GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
        !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed)
        return L"(none)";
    return std::to_wstring(HIWORD(fixed->dwFileVersionMS)) + L"." + std::to_wstring(LOWORD(fixed->dwFileVersionMS)) +
           L"." + std::to_wstring(HIWORD(fixed->dwFileVersionLS));
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

}  // namespace

TEST(VersionResources, EveryShippedFileCarriesTheOneVersion) {
    const std::wstring version = TAMBER_VERSION_TEXT;
    for (const wchar_t* file : {L"Monitor.exe", L"Option.exe", L"Vistel.exe", L"devgate.dll", L"Lang.dll"}) {
        const std::wstring path = BuiltFile(std::wstring(L"app\\") + file);
        SCOPED_TRACE(Narrow(file));
        EXPECT_EQ(Narrow(VersionString(path, L"FileVersion")), Narrow(version));
        EXPECT_EQ(Narrow(VersionString(path, L"ProductVersion")), Narrow(version));
        EXPECT_EQ(Narrow(VersionString(path, L"OriginalFilename")), Narrow(file));
        EXPECT_EQ(Narrow(VersionString(path, L"ProductName")), "Tamber");
        EXPECT_EQ(Narrow(FixedVersion(path)), Narrow(version));
    }
}

// Each resource script numbers its icon images from 1: a second script with
// icons in the same program would make one group show another's images.
TEST(ProgramResources, OptionsMenuArrowIsTheArrowAndItsIconStaysItsOwn) {
    const std::wstring path = BuiltFile(L"app\\Option.exe");
    const HMODULE module = ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module);
    // Drawn on red: the arrow is light at its tip's row, red elsewhere.
    auto drawn = [&](int resource, int x, int y) {
        const HICON icon =
            static_cast<HICON>(::LoadImageW(module, MAKEINTRESOURCEW(resource), IMAGE_ICON, 32, 32, 0));
        EXPECT_TRUE(icon);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), 32, -32, 1, 32, BI_RGB};
        void* bits = nullptr;
        const HDC dc = ::CreateCompatibleDC(nullptr);
        const HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        const HGDIOBJ old = ::SelectObject(dc, bitmap);
        for (int i = 0; i < 32 * 32; ++i) static_cast<DWORD*>(bits)[i] = 0xFF0000;
        ::DrawIconEx(dc, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
        ::GdiFlush();
        const DWORD pixel = static_cast<DWORD*>(bits)[y * 32 + x] & 0xFFFFFF;
        ::SelectObject(dc, old);
        ::DeleteObject(bitmap);
        ::DeleteDC(dc);
        ::DestroyIcon(icon);
        return pixel;
    };
    EXPECT_EQ(drawn(147, 8, 15), 0xD8D8D8u);
    EXPECT_EQ(drawn(147, 20, 15), 0xFF0000u);
    EXPECT_EQ(drawn(147, 8, 25), 0xFF0000u);
    // The program's own icon is not the arrow: its middle is not bare red.
    EXPECT_NE(drawn(128, 16, 16), 0xFF0000u);
    ::FreeLibrary(module);
}
