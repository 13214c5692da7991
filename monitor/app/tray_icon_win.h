// The notification-area icon, present exactly while the mouse is.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

namespace tamber {

class CTrayIcon {
public:
    CTrayIcon() = default;
    CTrayIcon(const CTrayIcon&) = delete;
    CTrayIcon& operator=(const CTrayIcon&) = delete;
    ~CTrayIcon() { Remove(); }

    void Add(HWND owner, const std::wstring& tip);
    void Remove();
    bool IsShown() const { return shown_; }

    // The menu at the cursor: open configuration (the default) and exit;
    // the chosen command arrives as WM_COMMAND.
    static void ShowMenu(HWND owner, const std::wstring& openText, const std::wstring& exitText);

private:
    NOTIFYICONDATAW data_{};
    bool shown_ = false;
};

}  // namespace tamber
