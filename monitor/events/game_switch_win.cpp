/*
 * Finds which profile's configured game program owns the foreground window, for game-based profile
 * switching. ForegroundGameProfile first asks AnyGameProgram whether any profile names a program.
 * Only then does it look up the foreground process name and hand it to MatchGameProfile, which
 * compares it with each profile's trimmed file name.
 */
#include "game_switch_win.h"

#include <windows.h>

#include "common/text_field.h"
#include "monitor/events/event_rules.h"
#include "winlib/handles.h"

namespace tamber {

// Only the foreground window's own process is asked for its image, with the
// least access that gives it: a snapshot of every process costs far more.
std::wstring ForegroundProgramName() {
    DWORD pid = 0;
    // A failed lookup or process id 0 gives kUnknownProgram, which MatchGameProfile never matches.
    if (!::GetWindowThreadProcessId(::GetForegroundWindow(), &pid) || pid == 0) return kUnknownProgram;
    win::CHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return kUnknownProgram;
    wchar_t path[MAX_PATH * 2] = {};
    // On entry this holds the capacity in characters; on success the call replaces it with the
    // length written, which then sizes the string.
    DWORD length = MAX_PATH * 2;
    if (!::QueryFullProcessImageNameW(process.Get(), 0, path, &length) || length == 0) return kUnknownProgram;
    std::wstring name(path, length);
    const std::size_t slash = name.find_last_of(L"\\/");
    if (slash != std::wstring::npos) name.erase(0, slash + 1);
    if (name.empty()) return kUnknownProgram;
    ::CharLowerBuffW(name.data(), static_cast<DWORD>(name.size()));
    return name;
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
        // The comparison is ordinal with case ignored; the lowest-numbered profile wins when
        // several name the same program.
        if (::CompareStringOrdinal(reinterpret_cast<const wchar_t*>(name.data()), static_cast<int>(name.size()),
                                   foregroundName.c_str(), static_cast<int>(foregroundName.size()),
                                   TRUE) == CSTR_EQUAL)
            return p;
    }
    return std::nullopt;
}

bool AnyGameProgram(const GameFiles& games) {
    for (const std::u16string& game : games)
        if (!ProgramFileName(game).empty()) return true;
    return false;
}

std::optional<int> ForegroundGameProfile(const GameFiles& games, std::wstring (*foregroundName)()) {
    if (!AnyGameProgram(games)) return std::nullopt;
    return MatchGameProfile(games, foregroundName());
}

}  // namespace tamber
