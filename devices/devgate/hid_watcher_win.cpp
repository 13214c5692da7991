#include "hid_watcher_win.h"

#include <dbt.h>

#include "hid_input_report.h"
#include "this_module_win.h"

namespace tamber::devgate {

namespace {

constexpr wchar_t kWindowClass[] = L"TamberDevgateHidWatcher";

// WM_DEVICECHANGE is sent, and its sender waits for the answer: the search
// for the mouse runs later, from this message posted to ourselves. The
// several collections of one mouse arrive together; each search finds the
// same state, and only a change is reported.
constexpr UINT kRefreshMessage = WM_APP + 1;

}  // namespace

CHidWatcher::CHidWatcher(const CHidApi& api, const HidMatch& match, HWND target, UINT eventMessage,
                         UINT presenceMessage)
    : api_(api), match_(match), target_(target), event_message_(eventMessage), presence_message_(presenceMessage) {}

CHidWatcher::~CHidWatcher() { Stop(); }

bool CHidWatcher::Start() {
    if (thread_) return true;
    stop_.Attach(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    read_done_.Attach(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_ || !read_done_) return false;
    thread_.Attach(::CreateThread(nullptr, 0, &CHidWatcher::ThreadMain, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

void CHidWatcher::Stop() {
    if (!thread_) return;
    ::SetEvent(stop_.Get());
    // Nothing on the thread blocks for long: it is back in its wait after at
    // most one search for the mouse.
    ::WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Close();
    stop_.Close();
}

DWORD WINAPI CHidWatcher::ThreadMain(void* self) {
    static_cast<CHidWatcher*>(self)->Run();
    return 0;
}

void CHidWatcher::Run() {
    // Registered before the first search, so that no arrival falls between.
    CreateNotificationWindow();
    // Monitor finds the mouse at start itself (Open_FeatureDevice): the state
    // found now is only remembered, and changes from it are reported.
    Refresh(false);
    for (;;) {
        const HANDLE handles[] = {stop_.Get(), read_done_.Get()};
        const DWORD count = read_pending_ ? 2 : 1;
        const DWORD woke = ::MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT);
        if (woke == WAIT_OBJECT_0 + count) {
            MSG msg;
            while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&msg);
        } else if (read_pending_ && woke == WAIT_OBJECT_0 + 1) {
            OnReadDone();
        } else {
            break;  // stop, or a wait that cannot work
        }
    }
    StopReading();
    DestroyNotificationWindow();
}

bool CHidWatcher::CreateNotificationWindow() {
    const HINSTANCE instance = ThisModule();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &CHidWatcher::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = kWindowClass;
    ::RegisterClassExW(&wc);
    // A message-only window receives the notifications registered for it by
    // handle, though never the system's broadcasts; it needs no desktop.
    window_ = ::CreateWindowExW(0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
    if (!window_) return false;

    DEV_BROADCAST_DEVICEINTERFACE_W filter{};
    filter.dbcc_size = sizeof filter;
    filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
    filter.dbcc_classguid = api_.HidInterfaceClass();
    notification_ = ::RegisterDeviceNotificationW(window_, &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
    return notification_ != nullptr;
}

void CHidWatcher::DestroyNotificationWindow() {
    if (notification_) ::UnregisterDeviceNotification(notification_);
    notification_ = nullptr;
    if (window_) ::DestroyWindow(window_);
    window_ = nullptr;
    ::UnregisterClassW(kWindowClass, ThisModule());
}

LRESULT CALLBACK CHidWatcher::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<CHidWatcher*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
        case WM_DEVICECHANGE:
            if (wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE)
                ::PostMessageW(window, kRefreshMessage, 0, 0);
            return TRUE;
        case kRefreshMessage:
            if (self) self->Refresh(true);
            return 0;
        default:
            return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

void CHidWatcher::Refresh(bool postChange) {
    const auto collection = api_.FindCollection(match_);
    const bool present = collection.has_value();
    if (present && !read_pending_) StartReading(*collection);
    if (!present) StopReading();
    if (present == present_) return;
    present_ = present;
    if (postChange) ::PostMessageW(target_, presence_message_, present ? 1 : 0, 0);
}

void CHidWatcher::StartReading(const HidCollection& collection) {
    if (collection.inputLength < input_report::kLength) return;  // the collection carries no event report
    input_ = OpenHidPath(collection.path, GENERIC_READ, FILE_FLAG_OVERLAPPED);
    if (!input_) return;
    // A HID read takes a buffer of the collection's whole input length, or
    // fails: every report arrives padded to the longest.
    input_buffer_.assign(collection.inputLength, 0);
    ArmRead();
}

void CHidWatcher::ArmRead() {
    ::ResetEvent(read_done_.Get());
    overlapped_ = OVERLAPPED{};
    overlapped_.hEvent = read_done_.Get();
    // A read that completes at once signals its event as well, so both
    // outcomes are handled in OnReadDone.
    if (::ReadFile(input_.Get(), input_buffer_.data(), static_cast<DWORD>(input_buffer_.size()), nullptr,
                   &overlapped_) ||
        ::GetLastError() == ERROR_IO_PENDING) {
        read_pending_ = true;
        return;
    }
    input_.Close();
}

void CHidWatcher::OnReadDone() {
    read_pending_ = false;
    DWORD got = 0;
    if (!::GetOverlappedResult(input_.Get(), &overlapped_, &got, FALSE)) {
        // Unplugged, most likely: the removal notification follows and says so.
        input_.Close();
        return;
    }
    if (const auto event = input_report::DecodeInputReport({input_buffer_.data(), got}))
        ::PostMessageW(target_, event_message_, event->eventClass, event->value);
    ArmRead();
}

void CHidWatcher::StopReading() {
    if (read_pending_) {
        ::CancelIo(input_.Get());
        // The driver may write into the buffer until the cancelled read has
        // completed: wait for that before the buffer or the handle goes.
        DWORD got = 0;
        ::GetOverlappedResult(input_.Get(), &overlapped_, &got, TRUE);
        read_pending_ = false;
    }
    input_.Close();
}

}  // namespace tamber::devgate
