/*
 * Checks that a control's WM_COMMAND and WM_DRAWITEM, sent to its parent, reach the IReflectTarget
 * registered for that control's handle. It also checks that the target's result becomes the
 * message's result, and that clearing the registration stops delivery.
 */
#include "winlib/reflect.h"

#include <gtest/gtest.h>

#include "monitor_harness.h"
#include "winlib/window.h"

using namespace tamber;

namespace {

class Recorder final : public win::IReflectTarget {
public:
    // Returning true claims the message, and the 42 then comes back as SendMessageW's result.
    bool OnReflected(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        last = message;
        result = 42;
        return true;
    }
    UINT last = 0;
};

// Adds nothing to CWindow, so the routing seen here comes from the base window alone.
class Parent final : public win::CWindow {};

}  // namespace

TEST(Reflect, MessagesAboutAControlReachItsObjectThroughAnyParent) {
    Parent parent;
    win::CWindow::CreateArgs args;
    args.className = L"TamberReflectParent";
    args.style = WS_POPUP;
    ASSERT_TRUE(parent.Create(args));
    const HWND button = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 10, 10, parent.Handle(), nullptr,
                                          nullptr, nullptr);
    const HWND other = ::CreateWindowExW(0, L"BUTTON", L"", WS_CHILD, 0, 0, 10, 10, parent.Handle(), nullptr,
                                         nullptr, nullptr);
    Recorder recorder;
    win::SetReflectTarget(button, &recorder);

    const LRESULT clicked = ::SendMessageW(parent.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED),
                                           reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(recorder.last, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(clicked, 42);

    // WM_DRAWITEM names the control in hwndItem, not in lParam as WM_COMMAND does.
    DRAWITEMSTRUCT draw{};
    draw.hwndItem = button;
    recorder.last = 0;
    ::SendMessageW(parent.Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(recorder.last, static_cast<UINT>(WM_DRAWITEM));

    // Identifier 0 for both: only the handle tells them apart.
    recorder.last = 0;
    ::SendMessageW(parent.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(other));
    EXPECT_EQ(recorder.last, 0u);

    // nullptr removes the registration, and the same click then reaches no target.
    win::SetReflectTarget(button, nullptr);
    ::SendMessageW(parent.Handle(), WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(recorder.last, 0u);
}
