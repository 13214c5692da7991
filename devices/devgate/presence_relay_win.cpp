#include "presence_relay_win.h"

#include "this_module_win.h"

namespace tamber::devgate {

namespace {

constexpr wchar_t kWindowClass[] = L"TamberDevgatePresenceRelay";
// Posted to the relay's own window to end its thread.
constexpr UINT kQuitMessage = WM_APP + 0xFF;

}  // namespace

bool CPresenceRelay::Start(HWND target, UINT eventMessage, UINT presenceMessage, Counts counts) {
    Stop();
    target_ = target;
    event_message_ = eventMessage;
    presence_message_ = presenceMessage;
    counts_ = std::move(counts);
    win::CHandle ready(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ready) return false;
    thread_ = std::thread([this, event = ready.Get()] { Run(event); });
    // The window must exist before any backend is told to post to it.
    ::WaitForSingleObject(ready.Get(), INFINITE);
    if (window_) return true;
    thread_.join();
    return false;
}

void CPresenceRelay::Stop() {
    if (!thread_.joinable()) return;
    ::PostMessageW(window_, kQuitMessage, 0, 0);
    thread_.join();
    window_ = nullptr;
}

void CPresenceRelay::Run(HANDLE ready) {
    const HINSTANCE instance = ThisModule();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CPresenceRelay::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    ::RegisterClassExW(&wc);
    // A message-only window: the virtual mouse posts to it from its own
    // process as it would to Monitor's window.
    const HWND window = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    window_ = window;
    ::SetEvent(ready);
    if (!window) return;

    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    ::DestroyWindow(window);
    // Fails while another relay of this library still has its window, which
    // unregisters it in turn. A class left behind by an unloaded library
    // would keep a window procedure that is no longer there.
    ::UnregisterClassW(kWindowClass, instance);
}

LRESULT CALLBACK CPresenceRelay::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    const auto* self = reinterpret_cast<const CPresenceRelay*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == kQuitMessage) {
        ::PostQuitMessage(0);
        return 0;
    }
    if (self && message >= kEventMessage && message < PresenceMessageOf(kMaxBackends)) {
        self->Relay(message, wParam, lParam);
        return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

void CPresenceRelay::Relay(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (message == kEventMessage) {
        ::PostMessageW(target_, event_message_, wParam, lParam);
        return;
    }
    if (counts_(message - PresenceMessageOf(0))) ::PostMessageW(target_, presence_message_, wParam, lParam);
}

}  // namespace tamber::devgate
