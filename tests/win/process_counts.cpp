/*
 * Measures another process for leak checks. CountProcess reads its private memory in megabytes and
 * its handle count, and turns to the system-wide handle list when the process's own count fails or
 * is zero. SlopePerMinute fits a least-squares line through timed samples so a trend can be
 * judged.
 */
#include "process_counts.h"

#include <psapi.h>
#include <winternl.h>

#include <vector>

namespace tamber::test {
namespace {

// The system's list of every open handle, as NtQuerySystemInformation
// class 16 returns it.
struct HandleEntry {
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
};
// entries[1] is the variable-length idiom: the query writes count entries past the header, and the
// loop reads them inside the buffer.
struct HandleList {
    ULONG count;
    HandleEntry entries[1];
};
constexpr ULONG kSystemHandleInformation = 16;
constexpr NTSTATUS kInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

DWORD CountListedHandles(DWORD pid) {
    using Query = NTSTATUS(NTAPI*)(ULONG, PVOID, ULONG, PULONG);
    // Looked up once and kept for all later calls; without the export the count is 0.
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (!query) return 0;
    std::vector<unsigned char> buffer(1 << 20);
    for (int attempt = 0; attempt < 6; ++attempt) {
        ULONG needed = 0;
        const NTSTATUS status =
            query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status == kInfoLengthMismatch) {
            // Grows to the reported size plus 4096 or, when no larger size is reported, doubles: 1
            // MiB with needed 0 becomes 2 MiB. After six mismatches the loop gives up with 0.
            buffer.resize(needed > buffer.size() ? needed + 4096 : buffer.size() * 2);
            continue;
        }
        if (status < 0) return 0;
        const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
        DWORD owned = 0;
        for (ULONG i = 0; i < list->count; ++i)
            if (list->entries[i].ownerPid == pid) ++owned;
        return owned;
    }
    return 0;
}

}  // namespace

ProcessCounts CountProcess(HANDLE process) {
    ProcessCounts counts;
    // The figure is converted from bytes to megabytes: 3,145,728 bytes gives 3.0.
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof memory;
    // Wine leaves the private figure of another process at 0; its commit
    // charge is the same figure, and Windows gives both.
    if (::GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory))
        counts.privateMb = static_cast<double>(memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage) /
                           (1024.0 * 1024.0);
    // Falls back to the handle list when the call fails or reports 0 handles.
    if (!::GetProcessHandleCount(process, &counts.handles) || counts.handles == 0)
        counts.handles = CountListedHandles(::GetProcessId(process));
    return counts;
}

double SlopePerMinute(const double* minutes, const double* values, int count) {
    // One point has no slope; when all minutes are equal, sxx is 0 and the result is 0 as well.
    if (count < 2) return 0;
    double mx = 0, my = 0;
    for (int i = 0; i < count; ++i) {
        mx += minutes[i];
        my += values[i];
    }
    mx /= count;
    my /= count;
    double sxy = 0, sxx = 0;
    // With minutes {0,1,2} and values {10,12,14}: the means are 1 and 12, sxy is 4 and sxx is 2,
    // so the slope is 2 per minute.
    for (int i = 0; i < count; ++i) {
        sxy += (minutes[i] - mx) * (values[i] - my);
        sxx += (minutes[i] - mx) * (minutes[i] - mx);
    }
    return sxx > 0 ? sxy / sxx : 0;
}

}  // namespace tamber::test
