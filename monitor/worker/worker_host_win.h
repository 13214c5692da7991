// The worker's reach beyond the mouse, in Monitor: the profile store, the
// shared block, and the windows of Option and the on-screen display.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>

#include "common/shared_block_win.h"
#include "monitor/worker/worker_sequences.h"

namespace tamber {

class CWorkerHost final : public WorkerHost {
public:
    // `displayShowsProfile` follows the display's settings record; the
    // window thread keeps it current.
    CWorkerHost(std::wstring folder, const CSharedBlock& shared, const std::atomic<bool>& displayShowsProfile);

    void SaveAll(const SettingsBlock& block) override;
    void Publish(const SettingsBlock& block) override;
    void ReadBackDone() override;
    void ApplyDone() override;
    void ShowProfileOnDisplay(int profile) override;

private:
    std::wstring folder_;
    const CSharedBlock& shared_;
    const std::atomic<bool>& display_shows_profile_;
};

}  // namespace tamber
