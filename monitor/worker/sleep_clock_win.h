// The worker's clock in Monitor: real pauses for the mouse.
#pragma once

#include <windows.h>

#include "monitor/worker/worker_sequences.h"
#include "winlib/handles.h"

namespace tamber {

// The mouse's pauses, waited for never shorter and as little longer as the
// system allows: a plain Sleep wakes on the system's timer tick and overshoots
// every one of the hundreds of pauses of a read-back. A high-resolution
// waitable timer (where the system has one, else an ordinary one) waits for
// all but the last moments, which are yielded away against the performance
// counter.
class CSleepClock final : public WorkerClock {
public:
    CSleepClock();
    void Sleep(int ms) override;

private:
    win::CHandle timer_;
    LONGLONG ticks_per_second_ = 0;
};

}  // namespace tamber
