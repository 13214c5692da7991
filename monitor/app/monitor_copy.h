// The Monitor copy: the authoritative settings block, shared by the window
// thread and the worker. Every access goes through the lock, which is held
// only for the access itself: never across a report exchange, a pause or a
// wait for the guard mutex. A caller that needs a consistent view across
// such a step takes a snapshot, works on it, and writes back only the fields
// it owns.
#pragma once

#include <memory>
#include <mutex>

#include "common/settings_block.h"

namespace tamber {

class CMonitorCopy {
public:
    CMonitorCopy() : block_(std::make_unique<SettingsBlock>()) { ClearBlock(*block_); }

    // Run `f` on the block under the lock; `f` must not block.
    template <typename F>
    decltype(auto) With(F&& f) {
        std::lock_guard lock(mutex_);
        return f(*block_);
    }

    void Snapshot(SettingsBlock& out) {
        std::lock_guard lock(mutex_);
        out = *block_;
    }

    void Replace(const SettingsBlock& in) {
        std::lock_guard lock(mutex_);
        *block_ = in;
    }

private:
    std::mutex mutex_;
    std::unique_ptr<SettingsBlock> block_;  // 63,676 bytes: kept off the stack
};

}  // namespace tamber
