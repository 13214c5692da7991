// The named objects through which Monitor publishes its settings block.
// Monitor creates them; Option opens them. Every copy is a whole block taken
// while holding the guard mutex.
#pragma once

#include <windows.h>

#include "settings_block.h"
#include "winlib/handles.h"

namespace tamber {

inline constexpr wchar_t kGuardMutexName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_Mutex_Object";
inline constexpr wchar_t kSharedBlockName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_Share_Data";

// Wait for the guard mutex without time-out, copy, release. A wait that does
// not end with the mutex owned skips the copy and returns false.
bool CopyToShared(HANDLE guard, void* sharedView, const SettingsBlock& block);
bool CopyFromShared(HANDLE guard, const void* sharedView, SettingsBlock& block);

// The guard mutex and the mapped block as one owner.
class CSharedBlock {
public:
    enum class CreateResult { Created, TakenOver, GuardExists, Failed };

    // Monitor's side: a new guard mutex and a new mapping, both open to the
    // current user and SYSTEM only: the programs run as that user, and nobody
    // else has business reading or rewriting their settings. Objects that
    // exist already and belong to this user are taken over (TakenOver);
    // another owner's are refused (GuardExists). A mapping that cannot be
    // made leaves the block unpublished (IsMapped() false) but the guard held.
    CreateResult Create();

    // Option's side: open both; false when Monitor is not running.
    bool Open();

    bool IsMapped() const { return static_cast<bool>(view_); }
    HANDLE Guard() const { return guard_.Get(); }

    bool Publish(const SettingsBlock& block) const { return CopyToShared(guard_.Get(), view_.Get(), block); }
    bool Fetch(SettingsBlock& block) const { return CopyFromShared(guard_.Get(), view_.Get(), block); }

    void Close();  // the view, the mapping, then the guard

private:
    win::CHandle guard_;
    win::CHandle mapping_;
    win::CMappedView view_;
};

}  // namespace tamber
