// Where the backends tell about the mouse: a message-only window on a thread
// of the library's own, which passes every device event on to Monitor's
// window and a presence change only when it comes from the backend that
// speaks for the mouse. In auto both backends are watched, and a virtual
// mouse closed while the real one is in use, or a real one pulled out while
// the virtual one is, must not tell Monitor that its mouse is gone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <thread>

#include "winlib/handles.h"

namespace tamber::devgate {

class CPresenceRelay {
public:
    // Whether a presence change of the backend with this index is Monitor's
    // to hear. Asked on the relay's thread.
    using Counts = std::function<bool(std::size_t backend)>;

    // The messages a backend is given instead of Monitor's: one for events,
    // one for presence per backend index, so the relay knows who spoke.
    static constexpr UINT kEventMessage = WM_APP + 0x100;
    static constexpr std::size_t kMaxBackends = 8;
    static constexpr UINT PresenceMessageOf(std::size_t backend) {
        return WM_APP + 0x101 + static_cast<UINT>(backend);
    }

    CPresenceRelay() = default;
    ~CPresenceRelay() { Stop(); }
    CPresenceRelay(const CPresenceRelay&) = delete;
    CPresenceRelay& operator=(const CPresenceRelay&) = delete;

    // Starts relaying to `target`; false when the thread or its window could
    // not be made.
    bool Start(HWND target, UINT eventMessage, UINT presenceMessage, Counts counts);
    // Returns once the thread has ended and its window is gone.
    void Stop();

    HWND Window() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Run(HANDLE ready);
    void Relay(UINT message, WPARAM wParam, LPARAM lParam) const;

    HWND target_ = nullptr;
    UINT event_message_ = 0;
    UINT presence_message_ = 0;
    Counts counts_;
    HWND window_ = nullptr;
    std::thread thread_;
};

}  // namespace tamber::devgate
