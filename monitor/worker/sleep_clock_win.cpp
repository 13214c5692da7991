/*
 * Gives the worker pauses timed against the performance counter. The constructor asks for a
 * high-resolution waitable timer and falls back to an ordinary one. Sleep waits on that timer for
 * all but the last 2 ms, then yields with Sleep(0) until the due count passes. Without a timer or
 * a counter frequency it uses a plain Sleep.
 */
#include "sleep_clock_win.h"

namespace tamber {

namespace {

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

// The timer may wake this much late; the rest of a pause is yielded away.
constexpr LONGLONG kYieldMicroseconds = 2000;

LONGLONG Now() {
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return now.QuadPart;
}

}  // namespace

CSleepClock::CSleepClock() {
    LARGE_INTEGER frequency;
    ::QueryPerformanceFrequency(&frequency);
    ticks_per_second_ = frequency.QuadPart;
    timer_.Attach(::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS));
    // Fallback for systems that refuse the high-resolution flag.
    if (!timer_) timer_.Attach(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

void CSleepClock::Sleep(int ms) {
    if (!timer_ || ticks_per_second_ <= 0) {
        ::Sleep(static_cast<DWORD>(ms));
        return;
    }
    // The +1 tick keeps the pause from falling short after truncation; at 10,000,000 ticks per
    // second, 5 ms is due 50,001 ticks ahead.
    const LONGLONG due = Now() + ticks_per_second_ * ms / 1000 + 1;
    for (;;) {
        const LONGLONG left = (due - Now()) * 1'000'000 / ticks_per_second_;  // microseconds
        if (left <= 0) return;
        if (left > kYieldMicroseconds) {
            LARGE_INTEGER relative;
            // With 5,000 µs left, the timer waits 3,000 µs, which is -30,000 here.
            relative.QuadPart = -(left - kYieldMicroseconds) * 10;  // in 100 ns, negative for relative
            if (::SetWaitableTimer(timer_.Get(), &relative, 0, nullptr, nullptr, FALSE))
                ::WaitForSingleObject(timer_.Get(), INFINITE);
            else
                ::Sleep(static_cast<DWORD>((left - kYieldMicroseconds) / 1000));
        } else {
            ::Sleep(0);
        }
    }
}

}  // namespace tamber
