#include "shared_block_win.h"

#include <cstring>

namespace tamber {

namespace {

// An abandoned mutex is still owned by the waiter: the other program ended
// without releasing it, and a whole-block copy puts the block right again.
bool Acquire(HANDLE guard) {
    const DWORD r = ::WaitForSingleObject(guard, INFINITE);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

}  // namespace

bool CopyToShared(HANDLE guard, void* sharedView, const SettingsBlock& block) {
    if (!sharedView || !Acquire(guard)) return false;
    std::memcpy(sharedView, &block, sizeof block);
    ::ReleaseMutex(guard);
    return true;
}

bool CopyFromShared(HANDLE guard, const void* sharedView, SettingsBlock& block) {
    if (!sharedView || !Acquire(guard)) return false;
    std::memcpy(&block, sharedView, sizeof block);
    ::ReleaseMutex(guard);
    return true;
}

}  // namespace tamber
