// Resource identifiers of Monitor.exe.
#pragma once

#include "resources/program_resources.h"

namespace tamber {
inline constexpr int kMonitorIconId = IDI_PROGRAM;
}  // namespace tamber
