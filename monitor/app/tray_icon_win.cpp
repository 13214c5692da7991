#include "tray_icon_win.h"

#include <shellapi.h>

#include <algorithm>
#include <memory>

#include "common/messages.h"
#include "monitor/app/monitor_resources.h"
#include "winlib/handles.h"

namespace tamber {

namespace {

constexpr UINT kTrayIconId = 102;

// How long removing the icon may hold up its caller. The shell may take
// seconds to answer (Wine's notification area takes two at every removal);
// the icon goes all the same once it does.
constexpr DWORD kRemoveWaitMs = 300;

DWORD WINAPI DeleteIcon(void* data) {
    std::unique_ptr<NOTIFYICONDATAW> owned(static_cast<NOTIFYICONDATAW*>(data));
    ::Shell_NotifyIconW(NIM_DELETE, owned.get());
    return 0;
}

}  // namespace

void CTrayIcon::Add(HWND owner, const std::wstring& tip) {
    if (shown_) return;
    data_ = {};
    data_.cbSize = sizeof data_;
    data_.hWnd = owner;
    data_.uID = kTrayIconId;
    data_.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data_.uCallbackMessage = msg::kTrayNotify;
    data_.hIcon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kMonitorIconId),
                                                  IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                                                  ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    const std::size_t n = std::min(tip.size(), std::size(data_.szTip) - 1);
    std::copy_n(tip.c_str(), n, data_.szTip);
    data_.szTip[n] = L'\0';
    shown_ = ::Shell_NotifyIconW(NIM_ADD, &data_) != FALSE;
}

// The removal is handed to a thread of its own, so that a slow shell holds
// up neither the window thread nor the end of the program.
void CTrayIcon::Remove() {
    if (!shown_) return;
    shown_ = false;
    auto data = std::make_unique<NOTIFYICONDATAW>(data_);
    win::CHandle thread(::CreateThread(nullptr, 0, &DeleteIcon, data.get(), 0, nullptr));
    if (!thread) {
        ::Shell_NotifyIconW(NIM_DELETE, &data_);
        return;
    }
    data.release();  // the thread's now
    ::WaitForSingleObject(thread.Get(), kRemoveWaitMs);
}

void CTrayIcon::ShowMenu(HWND owner, const std::wstring& openText, const std::wstring& exitText) {
    win::CMenu menu(::CreatePopupMenu());
    if (!menu) return;
    ::AppendMenuW(menu.Get(), MF_STRING, cmd::kOpenConfiguration, openText.c_str());
    ::AppendMenuW(menu.Get(), MF_SEPARATOR, 0, nullptr);
    ::AppendMenuW(menu.Get(), MF_STRING, cmd::kExitMonitor, exitText.c_str());
    ::SetMenuDefaultItem(menu.Get(), cmd::kOpenConfiguration, FALSE);
    POINT at{};
    ::GetCursorPos(&at);
    ::TrackPopupMenu(menu.Get(), TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner, nullptr);
    // Lets the menu close when the user clicks elsewhere.
    ::PostMessageW(owner, WM_NULL, 0, 0);
}

}  // namespace tamber
