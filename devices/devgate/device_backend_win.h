// One way of reaching a mouse from devgate.dll: the real one over HID, or the
// virtual mouse program. devgate's six entry points forward to a backend.
//
// Calls come from Monitor's window thread and its worker thread at once:
// every backend is safe to call from two threads.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace tamber::devgate {

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    // Start telling `window` about the mouse: `eventMessage` (wParam the event
    // class, lParam's low 16 bits the value) and `presenceMessage` (wParam 1
    // arrived, 0 removed), always posted.
    virtual void OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) = 0;
    virtual void CloseMonitor() = 0;

    // True when the mouse's feature interface is open; may be called again
    // after CloseFeature.
    virtual bool OpenFeature() = 0;
    virtual void CloseFeature() = 0;
    // True when the mouse is there to be opened, open or not.
    virtual bool IsPresent() = 0;

    // report[0] is the report id and `length` includes it; non-zero on success.
    virtual int SetFeature(std::uint8_t* report, int length) = 0;
    virtual int GetFeature(std::uint8_t* report, int length) = 0;
};

std::unique_ptr<DeviceBackend> CreateVirtualBackend();

}  // namespace tamber::devgate
