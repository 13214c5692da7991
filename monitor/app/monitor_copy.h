// The Monitor copy: the authoritative settings block, shared by the window
// thread and the worker. Every access goes through the lock, which is held
// only for the access itself: never across a report exchange, a pause or a
// wait for the guard mutex. A caller that needs a consistent view across
// such a step takes a snapshot, works on it, and writes back only the fields
// it owns.
//
// What the user applies wins over a read-back that was running at the time:
// every apply is counted, a read-back commits what it read only when no
// apply came in since it began, and one that lost that race asks the next
// apply to write everything, so the mouse ends up holding what the store and
// the shared block hold.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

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

    // The block the user applied replaces the copy.
    void Apply(const SettingsBlock& in) {
        std::lock_guard lock(mutex_);
        *block_ = in;
        applies_.fetch_add(1);
    }

    // How many applies came in so far; read without the lock, so a worker
    // can look at it in every pause.
    unsigned Applies() const { return applies_.load(); }

    // Run `f` on the block unless an apply came in after `applies` was read.
    template <typename F>
    bool WithUnlessApplied(unsigned applies, F&& f) {
        std::lock_guard lock(mutex_);
        if (applies_.load() != applies) return false;
        f(*block_);
        return true;
    }

    // The next apply writes every report, not only the flagged ones.
    void RequestFullWrite() {
        std::lock_guard lock(mutex_);
        full_write_ = true;
    }
    bool TakeFullWrite() {
        std::lock_guard lock(mutex_);
        return std::exchange(full_write_, false);
    }

private:
    std::mutex mutex_;
    std::atomic<unsigned> applies_{0};
    bool full_write_ = false;
    std::unique_ptr<SettingsBlock> block_;  // 63,676 bytes: kept off the stack
};

}  // namespace tamber
