// The media functions of the mouse's buttons, carried out for the player the
// current profile names: Windows Media Player, iTunes, RealPlayer or Winamp.
#pragma once

#include <windows.h>

#include "monitor/events/media_rules.h"

namespace tamber {

// How long a player's window is given to take a message sent to it. The
// messages are sent from Monitor's window thread, which a player that stopped
// answering must not stop as well: a window the system already counts as
// hung is given up at once, any other after this long.
inline constexpr UINT kPlayerAnswerMs = 500;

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
    // False when the player did not take the message in time.
    static bool SendToPlayer(HWND player, UINT message, WPARAM wParam, LPARAM lParam);
    void ITunesKeys(int functionCode);

    HWND owner_;
    bool winamp_paused_next_ = false;  // play/pause alternates between two commands
};

}  // namespace tamber
