#include "game_switch_win.h"

#include <windows.h>
#include <tlhelp32.h>

#include "common/text_field.h"
#include "monitor/events/event_rules.h"
#include "winlib/handles.h"

namespace tamber {

std::wstring ForegroundProgramName() {
    DWORD pid = 0;
    ::GetWindowThreadProcessId(::GetForegroundWindow(), &pid);
    win::CHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.Get() == INVALID_HANDLE_VALUE) return kUnknownProgram;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.Get(), &entry); more; more = ::Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ProcessID != pid) continue;
        entry.szExeFile[MAX_PATH - 1] = L'\0';
        std::wstring name(entry.szExeFile);
        const std::size_t slash = name.find_last_of(L"\\/");
        if (slash != std::wstring::npos) name.erase(0, slash + 1);
        ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
        return name;
    }
    return kUnknownProgram;
}

GameFiles GameFilesOf(const SettingsBlock& block) {
    GameFiles games;
    for (int p = 0; p < kProfileCount; ++p) games[p] = std::u16string(FieldText(block.Profiles[p].GameFile));
    return games;
}

std::optional<int> MatchGameProfile(const GameFiles& games, const std::wstring& foregroundName) {
    if (foregroundName == kUnknownProgram) return std::nullopt;
    for (int p = 0; p < kProfileCount; ++p) {
        const std::u16string_view name = ProgramFileName(games[p]);
        if (name.empty()) continue;
        if (::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(name.data()), static_cast<int>(name.size()),
                                   foregroundName.c_str(), static_cast<int>(foregroundName.size()),
                                   TRUE) == CSTR_EQUAL)
            return p;
    }
    return std::nullopt;
}

}  // namespace tamber
