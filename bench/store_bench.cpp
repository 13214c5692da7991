// Load-all and save-all of the profile store in a scratch program folder:
// the median of several runs, in milliseconds.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/profile_store_win.h"
#include "common/text_field.h"

using namespace tamber;

namespace {

// Odd, so the median is one run: the 8th of 15 sorted.
constexpr int kRuns = 15;

// Times `run` kRuns times and returns the middle of the sorted times.
template <typename F>
double MedianMs(F&& run) {
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main() {
    wchar_t temp[MAX_PATH + 1] = {};
    ::GetTempPathW(MAX_PATH, temp);
    // The process id in the name keeps two runs from sharing a folder.
    const std::wstring folder = std::wstring(temp) + L"tamber_bench_" + std::to_wstring(::GetCurrentProcessId()) + L"\\";
    ::CreateDirectoryW(folder.c_str(), nullptr);

    // A scratch registry key keeps the benchmark away from the user's settings.
    HKEY root = nullptr;
    const std::wstring rootPath = L"Software\\TamberBench\\" + std::to_wstring(::GetCurrentProcessId());
    ::RegCreateKeyExW(HKEY_CURRENT_USER, rootPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &root, nullptr);
    // The store works in the scratch folder and under the scratch key.
    const CProfileStore store(folder, root);

    auto block = std::make_unique<SettingsBlock>();
    ClearBlock(*block);
    DefaultFillAll(*block);
    block->CurrentProfile = 0;
    // Every profile gets a full macro in slot 3 and a long game path, so each record written
    // carries both.
    for (ProfileRecord& p : block->Profiles) {
        p.MacroKeyInfo[3].FunctionCode = fn::kMacro;
        p.MacroKeyInfo[3].DataCount = kMaxMacroEvents;
        SetFieldText(p.GameFile, u"C:\\Games\\Some Game\\bin\\game.exe");
    }

    // The first save makes the files; the later ones rewrite them.
    const double save = MedianMs([&] { store.SaveAll(*block); });
    auto loaded = std::make_unique<SettingsBlock>();
    // Loads what the saves wrote into a second block.
    const double load = MedianMs([&] { store.LoadAll(*loaded); });

    std::printf("store save-all: %.2f ms (median of %d)\n", save, kRuns);
    std::printf("store load-all: %.2f ms (median of %d; aim: under 20 ms)\n", load, kRuns);

    ::RegCloseKey(root);
    ::RegDeleteTreeW(HKEY_CURRENT_USER, rootPath.c_str());
    // Files go first, because a folder is only removed once it is empty.
    for (int i = 0; i < kProfileCount; ++i) ::DeleteFileW(store.ProfilePath(i).c_str());
    ::RemoveDirectoryW((folder + L"config").c_str());
    ::DeleteFileW(store.IndexPath().c_str());
    ::RemoveDirectoryW(folder.c_str());
    return 0;
}
