/*
 * Round-trips a SettingsBlock through a page-file mapping guarded by an unnamed mutex. It also
 * checks that a guard abandoned by a thread that ended while holding it still lets the next copy
 * through.
 */
#include "common/shared_block_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <thread>

#include "winlib/handles.h"

using namespace tamber;

TEST(SharedBlock, WholeBlockCopiesUnderTheGuard) {
    win::CHandle guard(::CreateMutexW(nullptr, FALSE, nullptr));
    win::CHandle mapping(
        ::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(SettingsBlock), nullptr));
    ASSERT_TRUE(guard && mapping);
    win::CMappedView view(::MapViewOfFile(mapping.Get(), FILE_MAP_ALL_ACCESS, 0, 0, sizeof(SettingsBlock)));
    ASSERT_TRUE(view);

    // Kept on the heap; ClearBlock then DefaultFillAll give it known contents for the memcmp.
    auto mine = std::make_unique<SettingsBlock>();
    ClearBlock(*mine);
    DefaultFillAll(*mine);
    mine->CurrentProfile = 3;
    mine->CurrentProfileChanged = 1;
    ASSERT_TRUE(CopyToShared(guard.Get(), view.Get(), *mine));

    // The other program ended while holding the guard: the next copy still goes through.
    std::thread([&] { ::WaitForSingleObject(guard.Get(), INFINITE); }).join();

    auto theirs = std::make_unique<SettingsBlock>();
    // The helper thread took the mutex and ended without releasing it, so this copy finds the
    // guard abandoned and must still go through.
    ASSERT_TRUE(CopyFromShared(guard.Get(), view.Get(), *theirs));
    EXPECT_EQ(std::memcmp(mine.get(), theirs.get(), sizeof *mine), 0);
    // A null view makes the copy fail.
    EXPECT_FALSE(CopyFromShared(guard.Get(), nullptr, *theirs));
}
