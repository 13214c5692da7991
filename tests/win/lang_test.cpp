// Lang.dll as the programs meet it in the program folder: it loads without
// running anything, and every text a window asks for by number is there and
// fits where it is shown.
#include <windows.h>
#include <shellapi.h>

#include <gtest/gtest.h>

#include <cwctype>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "monitor/app/monitor_strings.h"
#include "winlib/handles.h"
#include "winlib/language.h"

using namespace tamber;

namespace {

// The test program runs in build/windows/tests/, the program folder is build/app/.
std::wstring LanguageLibraryPath() {
    wchar_t exe[MAX_PATH] = {};
    const DWORD n = ::GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring path(exe, n);
    path.erase(path.find_last_of(L'\\') + 1);
    return path + L"..\\..\\app\\" + win::kLanguageLibraryName;
}

// The whole text as stored: with no buffer, LoadStringW points into the resource.
std::wstring StoredText(HMODULE module, unsigned id) {
    const wchar_t* text = nullptr;
    const int n = ::LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return n > 0 && text ? std::wstring(text, static_cast<std::size_t>(n)) : std::wstring();
}

// Every number that has a text: strings are stored in blocks of 16, block b
// holding the numbers (b - 1) * 16 to b * 16 - 1.
std::vector<unsigned> NumbersWithText(HMODULE module) {
    std::vector<unsigned> blocks;
    ::EnumResourceNamesW(
        module, RT_STRING,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            if (IS_INTRESOURCE(name))
                reinterpret_cast<std::vector<unsigned>*>(found)->push_back(
                    static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&blocks));
    std::vector<unsigned> numbers;
    for (unsigned block : blocks)
        for (unsigned id = (block - 1) * 16; id < block * 16; ++id)
            if (!StoredText(module, id).empty()) numbers.push_back(id);
    return numbers;
}

std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// The numbers the windows of both programs ask for, by the place that shows them.
struct Area {
    const char* where;
    unsigned first;
    unsigned last;
};

constexpr Area kAreas[] = {
    {"tray menu and tip", 1100, 1102},
    {"main window buttons", 104, 108},
    {"OK, Apply, Cancel", 117, 119},
    {"lighting captions and colour legend", 400, 411},
    {"tab captions", 412, 419},
    {"Settings button, white legend", 420, 421},
    {"profile label", 1152, 1152},
    {"caption-only buttons", 1186, 1187},
    {"settings page", 1103, 1110},
    {"mouse function page", 1202, 1226},
    {"function names without a list item", 1227, 1229},
    {"special function page", 1302, 1339},
    {"sensitivity page", 1402, 1419},
    {"system page", 1502, 1507},
    {"layout page default caption", 1601, 1601},
    {"button labels", 1800, 1809},
    {"key command page", 601, 606},
    {"macro manager", 202, 209},
    {"macro event menu", 1700, 1713},
    {"program selection title", 304, 304},
    {"rename title", 305, 305},
    {"program selection hint", 307, 307},
    {"refused game program and import", 308, 309},
    {"files that could not be written", 311, 312},
    {"dialog OK and Cancel", 702, 703},
    {"restore confirmation", 802, 802},
    {"restore title, reset button", 903, 903},
};

class LanguageLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring path = LanguageLibraryPath();
        data_.Attach(::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
        const DWORD error = ::GetLastError();
        ASSERT_TRUE(data_) << "cannot load " << Narrow(path) << ", error " << error;
    }

    win::CModule data_;
};

}  // namespace

TEST_F(LanguageLibrary, LoadsAsLibraryWithTheSameTexts) {
    // A program that loads it the ordinary way runs no code of it: there is none.
    win::CModule library(::LoadLibraryW(LanguageLibraryPath().c_str()));
    const DWORD error = ::GetLastError();
    ASSERT_TRUE(library) << "error " << error;
    for (unsigned id : {text::kTrayOpenConfiguration, text::kTrayExit, text::kTrayTip}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(StoredText(library.Get(), id).empty());
        EXPECT_EQ(StoredText(library.Get(), id), StoredText(data_.Get(), id));
    }
}

TEST_F(LanguageLibrary, EveryNumberInUseHasAText) {
    for (const Area& area : kAreas) {
        for (unsigned id = area.first; id <= area.last; ++id) {
            EXPECT_FALSE(StoredText(data_.Get(), id).empty()) << area.where << ": no text for " << id;
        }
    }
}

TEST_F(LanguageLibrary, EveryTextFitsOptionsBuffer) {
    // Option reads each text into a buffer of 520 characters, terminator included.
    const std::vector<unsigned> numbers = NumbersWithText(data_.Get());
    ASSERT_FALSE(numbers.empty());
    for (unsigned id : numbers) {
        EXPECT_LT(StoredText(data_.Get(), id).size(), static_cast<std::size_t>(win::kTextBufferChars))
            << "text " << id << " would be cut";
    }
}

TEST_F(LanguageLibrary, TextsAreSingleTrimmedLines) {
    // Captions are drawn at fixed points and long texts are wrapped by the
    // window itself: a stray space or line break would show.
    for (unsigned id : NumbersWithText(data_.Get())) {
        const std::wstring text = StoredText(data_.Get(), id);
        SCOPED_TRACE(id);
        EXPECT_FALSE(std::iswspace(text.front()) || std::iswspace(text.back())) << Narrow(text);
        for (wchar_t c : text) EXPECT_GE(c, L' ') << Narrow(text);
    }
}

TEST_F(LanguageLibrary, TrayTipFitsTheNotificationArea) {
    const std::wstring tip = StoredText(data_.Get(), text::kTrayTip);
    EXPECT_FALSE(tip.empty());
    EXPECT_LT(tip.size(), std::size(NOTIFYICONDATAW{}.szTip)) << "the tip would be cut";
}
