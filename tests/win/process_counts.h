// What another process holds: its private memory and its kernel handles,
// for campaigns that must end where they began and runs whose figures must
// stay flat.
#pragma once

#include <windows.h>

namespace tamber::test {

struct ProcessCounts {
    double privateMb = 0;  // 0 when the system does not say
    DWORD handles = 0;     // 0 when the system does not say
};

// The system's own handle count where it keeps one; where it answers 0
// (Wine does), the entries of the system's handle list owned by the process.
ProcessCounts CountProcess(HANDLE process);

// The slope of `values` over `minutes` (one value per moment), by least
// squares: units per minute.
double SlopePerMinute(const double* minutes, const double* values, int count);

}  // namespace tamber::test
