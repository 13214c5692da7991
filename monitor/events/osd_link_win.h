// Monitor's side of the on-screen display: the applets it starts and closes,
// the settings record it reads, and the config.ini keys and messages through
// which it tells the display what to show.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <string_view>

#include "monitor/events/osd_settings.h"

namespace tamber {

namespace osd {
inline constexpr WPARAM kShowProfile = 40;  // lParam: profile index << 16
inline constexpr WPARAM kShowMessage = 50;  // the text of [OSDData] Message
inline constexpr WPARAM kShowMacro = 70;    // [MacroOSD] Number and MacroName
}  // namespace osd

class COsdLink {
public:
    explicit COsdLink(std::wstring folder);

    // Re-read the record; a record that cannot be read keeps what it held.
    void ReloadSettings();
    const OsdSettings& Settings() const { return settings_; }
    // The profile-display switch, safe to read from the worker thread.
    const std::atomic<bool>& ShowsProfile() const { return shows_profile_; }

    // The display applet and its four companions, in order; a missing one is
    // not an error.
    void StartApplets() const;
    void CloseApplets() const;

    static HWND FindOsdWindow();

    // Store an applet's message text and, when the mouse is present, show it.
    void ShowMessage(std::u16string_view text, bool mousePresent) const;

    // Store the started macro's button and name and show them.
    void ShowMacro(int button, std::u16string_view name) const;

    // Tell the display its settings after an apply.
    void PostSettings() const;

private:
    std::wstring folder_;
    std::wstring index_path_;
    OsdSettings settings_;
    std::atomic<bool> shows_profile_{false};
};

}  // namespace tamber
