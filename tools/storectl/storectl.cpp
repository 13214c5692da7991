// storectl: looks into a program folder's profile store from the console.
//
//   storectl show [FOLDER]       the store as the programs would load it
//   storectl defaults [FOLDER]   write the factory profiles (keeps nothing)
//
// FOLDER defaults to the assembled program folder beside build/tools.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "common/profile_store_win.h"
#include "common/program_folder_win.h"
#include "common/text_field.h"
#include "winlib/wide.h"

using namespace tamber;

namespace {

// Converts in two passes: the first call only measures how many UTF-8 bytes are needed, and the
// second fills a string of exactly that size. An empty text gives n of 0 and so an empty string.
std::string Utf8(std::u16string_view text) {
    const std::wstring wide = win::ToWide(text);
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

// Either slash counts as a finished folder. An empty folder stays empty instead of becoming a bare
// root.
std::wstring WithSlash(std::wstring folder) {
    if (!folder.empty() && folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
    return folder;
}

void Show(const CProfileStore& store, const SettingsBlock& block) {
    std::printf("store: %s\n", Utf8(win::ToU16(store.Folder())).c_str());
    std::printf("current profile: %d%s\n", block.CurrentProfile,
                IsProfileIndex(block.CurrentProfile) ? "" : " (not yet set by the mouse)");
    for (int i = 0; i < kProfileCount; ++i) {
        const ProfileRecord& p = block.Profiles[i];
        std::printf("profile %d  \"%s\"  cpi", i, Utf8(FieldText(p.ProFileName)).c_str());
        for (int s = 0; s < kCpiStageCount; ++s)
            std::printf(" %s%d", p.dpiStepFlag[s] == 1 ? "" : "-", p.CpiLevel_X[s] * 100);
        std::printf("  stage %d  polling %d  functions", p.CpiStep, p.PollingRate);
        for (const ButtonSlot& slot : p.MacroKeyInfo) std::printf(" %d", slot.FunctionCode);
        std::printf("\n");
    }
}

int Usage() {
    std::fprintf(stderr, "usage: storectl show|defaults [FOLDER]\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || argc > 3) return Usage();
    const std::wstring command = argv[1];
    const std::wstring folder =
        argc == 3 ? WithSlash(argv[2]) : FolderOf(ProgramFolder().substr(0, ProgramFolder().size() - 1)) + L"app\\";
    const CProfileStore store(folder);

    auto block = std::make_unique<SettingsBlock>();
    // The block is cleared before either command runs, so defaults fills a cleared block.
    ClearBlock(*block);
    if (command == L"show") {
        store.LoadAll(*block);
        Show(store, *block);
        return 0;
    }
    if (command == L"defaults") {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        DefaultFillAll(*block);
        block->CurrentProfile = 0;
        store.SaveAll(*block);
        std::printf("factory profiles written to %s\n", Utf8(win::ToU16(folder)).c_str());
        return 0;
    }
    // Any other command word gets the usage text and exit code 2.
    return Usage();
}
