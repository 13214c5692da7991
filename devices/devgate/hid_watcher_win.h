// Watches the real mouse for Monitor's window on a thread of its own: its
// arrival and removal from the system's device notifications, and its events
// from the event report (hid_input_report.h) read off its collection.
//
// One thread does both: a message-only window receives the notifications,
// and the thread waits for its messages and for the pending read at once,
// so Stop() has a single thread to end and nothing blocks in a read.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "gate_settings.h"
#include "hid_api_win.h"
#include "winlib/handles.h"

namespace tamber::devgate {

class CHidWatcher {
public:
    CHidWatcher(const CHidApi& api, const HidMatch& match, HWND target, UINT eventMessage, UINT presenceMessage);
    ~CHidWatcher();
    CHidWatcher(const CHidWatcher&) = delete;
    CHidWatcher& operator=(const CHidWatcher&) = delete;

    bool Start();
    // Returns once the thread has ended; the pending read, the notification
    // registration and the window are gone with it.
    void Stop();

private:
    static DWORD WINAPI ThreadMain(void* self);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Run();
    bool CreateNotificationWindow();
    void DestroyNotificationWindow();
    void Refresh(bool postChange);
    void StartReading(const HidCollection& collection);
    void ArmRead();
    void OnReadDone();
    void StopReading();

    const CHidApi& api_;
    const HidMatch match_;
    const HWND target_;
    const UINT event_message_;
    const UINT presence_message_;

    win::CHandle stop_;
    win::CHandle thread_;

    // Owned by the watcher's thread from here on.
    HWND window_ = nullptr;
    HDEVNOTIFY notification_ = nullptr;
    bool present_ = false;
    win::CFile input_;
    win::CHandle read_done_;
    OVERLAPPED overlapped_{};
    std::vector<std::uint8_t> input_buffer_;
    bool read_pending_ = false;
};

}  // namespace tamber::devgate
