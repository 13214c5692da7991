// The media functions of the mouse's buttons, carried out for the player the
// current profile names: Windows Media Player, iTunes, RealPlayer or Winamp.
#pragma once

#include <windows.h>

namespace tamber {

enum class MediaPlayer : int { WindowsMedia = 0, ITunes = 1, RealPlayer = 2, Winamp = 3 };

class CMediaActions {
public:
    // `owner` is Monitor's window: app commands go through it to the system.
    explicit CMediaActions(HWND owner) : owner_(owner) {}

    // Function code 25..29 for the player chosen by `mediaOption`; other
    // players or codes do nothing. A missing player or window is no error.
    void Run(int functionCode, int mediaOption);

private:
    void StartPlayer(MediaPlayer player);
    void AppCommand(int command);
    void PlayerCommand(const wchar_t* windowClass, WPARAM command);
    void ITunesKeys(int functionCode);

    HWND owner_;
    bool winamp_paused_next_ = false;  // play/pause alternates between two commands
};

}  // namespace tamber
