// The library's one object: the backends that devgate.ini chooses, which of
// them holds the mouse's feature interface now, and the monitors running
// for Monitor's window. The six entry points forward to it.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "device_backend_win.h"
#include "presence_relay_win.h"
#include "winlib/handles.h"

namespace tamber::devgate {

class CGate {
public:
    CGate() = default;
    // Backends given rather than chosen by devgate.ini, in order of
    // preference (either may be null).
    CGate(std::unique_ptr<DeviceBackend> preferred, std::unique_ptr<DeviceBackend> fallback);
    CGate(const CGate&) = delete;
    CGate& operator=(const CGate&) = delete;

    void OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage);
    void CloseMonitor();
    bool OpenFeature();
    void CloseFeature();
    int SetFeature(std::uint8_t* report, int length);
    int GetFeature(std::uint8_t* report, int length);

private:
    void Prepare();
    std::vector<DeviceBackend*> Candidates() const;
    bool PresenceCounts(std::size_t backend) const;

    // Opening and closing come from Monitor's window thread, and hold this
    // lock. Reports come from its worker and never wait for it: they go to
    // whichever backend `feature_` names, and every backend lives as long as
    // the gate and is itself safe from two threads.
    std::mutex mutex_;
    bool prepared_ = false;
    std::unique_ptr<DeviceBackend> hid_;
    std::unique_ptr<DeviceBackend> virtual_;
    std::atomic<DeviceBackend*> feature_{nullptr};

    // While a monitor runs, its threads run code of this library: the
    // library holds a reference to itself, so that a FreeLibrary without
    // Close_DevMonitor leaves it loaded instead of pulling the code away
    // from under them. The last FreeLibrary destroys the gate under the
    // loader lock, where no thread can be waited for: a backend's threads
    // have all ended when its CloseMonitor returns.
    bool monitoring_ = false;
    win::CModule pin_;

    // Between the backends and Monitor's window while a monitor runs.
    CPresenceRelay relay_;
};

}  // namespace tamber::devgate
