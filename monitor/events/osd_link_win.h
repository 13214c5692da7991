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
    // The record as last read. Until one has been read, each call looks
    // again: on a fresh install the display applet writes the record only
    // as it first starts, which may be after Monitor's start-up.
    const OsdSettings& Settings();
    // The profile-display switch, safe to read from the worker thread.
    const std::atomic<bool>& ShowsProfile() const { return shows_profile_; }

    // The display applet and its four companions, in order; a missing one is
    // not an error. With no record read yet, waits a moment (bounded) for the
    // display to come up and reads the record it has written.
    void StartApplets();
    void CloseApplets() const;

    static HWND FindOsdWindow();

    // Store an applet's message text and, when the mouse is present, show it.
    // Both texts come from outside (an applet, a name read back from the
    // mouse) and are stored as single lines: see SingleLineValue.
    void ShowMessage(std::u16string_view text, bool mousePresent) const;

    // Store the started macro's button and name and show them.
    void ShowMacro(int button, std::u16string_view name) const;

    // Tell the display its settings after an apply.
    void PostSettings() const;

private:
    std::wstring folder_;
    std::wstring index_path_;
    OsdSettings settings_;
    bool record_read_ = false;
    std::atomic<bool> shows_profile_{false};
};

}  // namespace tamber
