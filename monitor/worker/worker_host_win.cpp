/*
 * Connects the worker to Monitor's surroundings. Each save builds a profile store on the folder,
 * and publishing goes through the shared block. Notices are posted without waiting, to the Option
 * window found by title or to the display window from COsdLink. When no such window exists,
 * nothing is sent.
 */
#include "worker_host_win.h"

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "monitor/events/osd_link_win.h"
#include "winlib/debug_out.h"

namespace tamber {

CWorkerHost::CWorkerHost(std::wstring folder, const CSharedBlock& shared, const std::atomic<bool>& displayShowsProfile)
    : folder_(std::move(folder)), shared_(shared), display_shows_profile_(displayShowsProfile) {}

void CWorkerHost::SaveAll(const SettingsBlock& block) { CProfileStore(folder_).SaveAll(block); }

void CWorkerHost::Publish(const SettingsBlock& block) { shared_.Publish(block); }

void CWorkerHost::ReadBackDone() {
    if (const HWND option = ::FindWindowW(nullptr, kOptionWindowTitle))
        ::PostMessageW(option, msg::kReadBackDone, 0, 0);
}

void CWorkerHost::ApplyDone() {
    const HWND option = ::FindWindowW(nullptr, kOptionWindowTitle);
    // Debug note only when Option is absent.
    if (!option) win::DebugOut(L"OnApplyAllSetting Don't find Tesk Option Dialog\n");
    if (option) ::PostMessageW(option, msg::kApplyDone, 0, 0);
    win::DebugOut(L"Thread Send Enable OK/Apply Button\n");
}

void CWorkerHost::ShowProfileOnDisplay(int profile) {
    // Read on every call, so the window thread's latest setting applies.
    if (!display_shows_profile_.load()) return;
    // The profile goes in the high word: profile 2 gives 0x20000.
    if (const HWND osd = COsdLink::FindOsdWindow())
        ::PostMessageW(osd, msg::kOsdShow, osd::kShowProfile, static_cast<LPARAM>(profile) << 16);
}

}  // namespace tamber
