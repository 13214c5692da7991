/*
 * Checks that the installed menu frame hook takes over each popup menu window as it opens and lets
 * it go once it closes. A thread timer fires inside TrackPopupMenu's own modal loop, where the
 * menu is up. Its callback records what it sees of the menu and ends the menu. The test then
 * checks that record, and that the hook holds no window, twice in a row.
 */
#include "option/shell/menu_frame_hook_win.h"

#include <gtest/gtest.h>

#include "monitor_harness.h"

using namespace tamber;

namespace {

// Reset before each opening, so a callback that never finds the menu leaves takenOver false and
// both colours CLR_INVALID, failing the checks.
struct MenuLook {
    bool takenOver = false;
    std::size_t table = 0;
    COLORREF outer = CLR_INVALID, inner = CLR_INVALID;
};

// A thread timer callback gets no context pointer, so the test hands it the hook through this
// global and clears it at the end.
CMenuFrameHook* g_hook = nullptr;
MenuLook g_look;

// Runs inside the menu's own loop: look at the open menu, then close it.
void CALLBACK LookAndClose(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (const HWND menu = ::FindWindowW(L"#32768", nullptr)) {
        g_look.takenOver = ::GetPropW(menu, kMenuOldProcProperty) != nullptr;
        g_look.table = g_hook->TakenOver();
        // What the frame looks like when the menu paints itself into a bitmap.
        RECT r{};
        ::GetWindowRect(menu, &r);
        HDC screen = ::GetDC(nullptr);
        win::CMemoryDc dc(::CreateCompatibleDC(screen));
        win::CBitmap bitmap(::CreateCompatibleBitmap(screen, r.right - r.left, r.bottom - r.top));
        ::ReleaseDC(nullptr, screen);
        {
            win::CSelectObject select(dc.Get(), bitmap.Get());
            ::SendMessageW(menu, WM_PRINT, reinterpret_cast<WPARAM>(dc.Get()), PRF_NONCLIENT | PRF_CLIENT);
            // Pixel (0,0) is the outermost ring of the printed frame and (1,1) the ring just
            // inside it.
            g_look.outer = ::GetPixel(dc.Get(), 0, 0);
            g_look.inner = ::GetPixel(dc.Get(), 1, 1);
        }
    }
    ::EndMenu();
}

}  // namespace

TEST(MenuFrameHook, EveryOpeningOfAMenuGetsTheFrameAndLetsGoWhenItCloses) {
    CMenuFrameHook hook;
    ASSERT_TRUE(hook.Install());
    g_hook = &hook;
    test::StandInWindow owner(L"Tamber menu owner");
    const HWND ownerWnd = ::FindWindowW(nullptr, L"Tamber menu owner");
    win::CMenu menu(::CreatePopupMenu());
    ::AppendMenuW(menu.Get(), MF_STRING, 1, L"First");
    ::AppendMenuW(menu.Get(), MF_STRING, 2, L"Second");

    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        g_look = {};
        ::SetTimer(nullptr, 0, 300, &LookAndClose);
        ::TrackPopupMenu(menu.Get(), TPM_LEFTALIGN, 100, 100, 0, ownerWnd, nullptr);
        test::PumpMessages(100);
        EXPECT_TRUE(g_look.takenOver);
        EXPECT_EQ(g_look.table, 1u);
        EXPECT_EQ(g_look.outer, kMenuFrameOuter);
        EXPECT_EQ(g_look.inner, kMenuFrameInner);
        // Read after TrackPopupMenu and the pump have returned, when the menu window is gone.
        EXPECT_EQ(hook.TakenOver(), 0u);  // hidden: given back
    }
    hook.Uninstall();
    EXPECT_FALSE(hook.IsInstalled());
    g_hook = nullptr;
}
