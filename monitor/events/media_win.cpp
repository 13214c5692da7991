#include "media_win.h"

#include <shellapi.h>

#include <iterator>
#include <string>

#include "common/settings_block.h"
#include "winlib/handles.h"

namespace tamber {

namespace {

// Keystroke lParams: repeat count 1, the scan code, the extended bit for the
// arrows, and for key-up the previous-state and transition bits.
constexpr LPARAM kExtendedKey = 1 << 24;
constexpr LPARAM kKeyUpBits = static_cast<LPARAM>(0xC0000000u);
constexpr UINT kScanCtrl = 0x1D, kScanLeft = 0x4B, kScanRight = 0x4D, kScanSpace = 0x39;
constexpr DWORD kKeyGapMs = 100;

LPARAM KeyParam(UINT scan, bool extended, bool up) {
    return 1 | static_cast<LPARAM>(scan) << 16 | (extended ? kExtendedKey : 0) | (up ? kKeyUpBits : 0);
}

struct PlayerCommands {
    WPARAM previous, next, play, stop;
};
constexpr PlayerCommands kRealPlayer{65740, 65739, 65736, 65737};
constexpr PlayerCommands kWinamp{40044, 40048, 40045, 40047};
constexpr WPARAM kWinampPause = 40046;

constexpr wchar_t kRealPlayerClass[] = L"GeminiWindowClass";
constexpr wchar_t kWinampClass[] = L"Winamp v1.x";

// Application commands of WM_APPCOMMAND.
constexpr int kAppNext = 11, kAppPrevious = 12, kAppStop = 13, kAppPlayPause = 14;

std::wstring ReadMachineString(const PlayerKey& where) {
    // Read access is all this needs; asking for more fails for a standard user.
    const std::wstring path(where.path.begin(), where.path.end());
    const std::wstring value(where.value.begin(), where.value.end());
    win::CRegKey key;
    HKEY raw = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS) return {};
    key.Attach(raw);
    wchar_t text[MAX_PATH * 2] = {};
    DWORD size = sizeof text - sizeof(wchar_t);
    DWORD type = 0;
    if (::RegQueryValueExW(key.Get(), value.empty() ? nullptr : value.c_str(), nullptr, &type,
                           reinterpret_cast<BYTE*>(text), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    return text;
}

// The program to start for `player`, as its registry key names it.
std::wstring RegisteredProgram(MediaPlayer player) {
    const std::wstring text = ReadMachineString(PlayerKeyOf(player));
    const std::u16string program =
        PlayerProgramFrom(player, {reinterpret_cast<const char16_t*>(text.data()), text.size()});
    return {program.begin(), program.end()};
}

void Start(const std::wstring& program) {
    if (!program.empty()) ::ShellExecuteW(nullptr, L"open", program.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace

void CMediaActions::Run(int code, int mediaOption) {
    if (code < fn::kMediaPlayer || code > fn::kMediaStop || mediaOption < 0 || mediaOption > 3) return;
    const auto player = static_cast<MediaPlayer>(mediaOption);
    if (code == fn::kMediaPlayer) {
        StartPlayer(player);
        return;
    }
    switch (player) {
        case MediaPlayer::WindowsMedia: {
            const int command = code == fn::kMediaPrevious ? kAppPrevious
                                : code == fn::kMediaNext   ? kAppNext
                                : code == fn::kMediaPlayPause ? kAppPlayPause
                                                              : kAppStop;
            AppCommand(command);
            return;
        }
        case MediaPlayer::ITunes: ITunesKeys(code); return;
        case MediaPlayer::RealPlayer:
        case MediaPlayer::Winamp: {
            const bool real = player == MediaPlayer::RealPlayer;
            const PlayerCommands& c = real ? kRealPlayer : kWinamp;
            WPARAM command = code == fn::kMediaPrevious ? c.previous
                             : code == fn::kMediaNext   ? c.next
                             : code == fn::kMediaStop   ? c.stop
                                                        : c.play;
            if (!real && code == fn::kMediaPlayPause) {
                command = winamp_paused_next_ ? kWinampPause : c.play;
                winamp_paused_next_ = !winamp_paused_next_;
            }
            PlayerCommand(real ? kRealPlayerClass : kWinampClass, command);
            return;
        }
    }
}

void CMediaActions::AppCommand(int command) {
    // Posted to ourselves: the default handling passes it on to the system,
    // which routes media commands to the active player.
    ::PostMessageW(owner_, WM_APPCOMMAND, reinterpret_cast<WPARAM>(owner_), static_cast<LPARAM>(command) << 16);
}

bool CMediaActions::SendToPlayer(HWND player, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR answer = 0;
    return ::SendMessageTimeoutW(player, message, wParam, lParam, SMTO_ABORTIFHUNG, kPlayerAnswerMs, &answer) != 0;
}

void CMediaActions::PlayerCommand(const wchar_t* windowClass, WPARAM command) {
    if (const HWND player = ::FindWindowW(windowClass, nullptr)) SendToPlayer(player, WM_COMMAND, command, 0);
}

void CMediaActions::ITunesKeys(int code) {
    const HWND player = ::FindWindowW(L"iTunes", L"iTunes");
    if (!player) return;
    if (code == fn::kMediaPrevious || code == fn::kMediaNext) {
        const bool left = code == fn::kMediaPrevious;
        const UINT arrow = left ? VK_LEFT : VK_RIGHT;
        const UINT scan = left ? kScanLeft : kScanRight;
        const struct {
            UINT message, key;
            LPARAM param;
        } strokes[] = {
            {WM_KEYDOWN, VK_CONTROL, KeyParam(kScanCtrl, false, false)},
            {WM_KEYDOWN, arrow, KeyParam(scan, true, false)},
            {WM_KEYUP, arrow, KeyParam(scan, true, true)},
            {WM_KEYUP, VK_CONTROL, KeyParam(kScanCtrl, false, true)},
        };
        for (std::size_t i = 0; i < std::size(strokes); ++i) {
            if (i > 0) ::Sleep(kKeyGapMs);
            if (!SendToPlayer(player, strokes[i].message, strokes[i].key, strokes[i].param)) {
                // A player that did not take one keystroke in time would make
                // each of the rest wait as long. A message it missed may
                // still reach it later: Ctrl's key-up is posted, so that it
                // is not left holding Ctrl when it wakes up.
                const auto& release = strokes[std::size(strokes) - 1];
                ::PostMessageW(player, release.message, release.key, release.param);
                return;
            }
        }
        return;
    }
    ::PostMessageW(player, WM_KEYDOWN, VK_SPACE, KeyParam(kScanSpace, false, false));
    ::Sleep(kKeyGapMs);
    ::PostMessageW(player, WM_KEYUP, VK_SPACE, KeyParam(kScanSpace, false, true));
}

void CMediaActions::StartPlayer(MediaPlayer player) {
    const std::wstring program = RegisteredProgram(player);
    if (player != MediaPlayer::WindowsMedia) {
        Start(program);
        return;
    }
    if (const HWND running = ::FindWindowW(nullptr, L"Windows Media Player")) {
        // Only a thread attached to the foreground one may take the foreground.
        const DWORD foreground = ::GetWindowThreadProcessId(::GetForegroundWindow(), nullptr);
        const DWORD self = ::GetCurrentThreadId();
        ::AttachThreadInput(foreground, self, TRUE);
        ::SetForegroundWindow(running);
        ::AttachThreadInput(foreground, self, FALSE);
        return;
    }
    wchar_t expanded[MAX_PATH * 2] = {};
    if (!program.empty() && ::ExpandEnvironmentStringsW(program.c_str(), expanded, MAX_PATH * 2)) Start(expanded);
}

}  // namespace tamber
