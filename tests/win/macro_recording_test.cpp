// The recorder behind the real keystroke hook: the pauses it records are
// those between the key events as the system stamped them, however late
// their messages are handled.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "option/assign/key_layout_win.h"
#include "option/assign/keystroke_hook_win.h"
#include "option/macros/macro_recorder.h"
#include "winlib/handles.h"

using namespace tamber;

namespace {

INPUT Key(WORD vk, bool release, DWORD time) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    in.ki.time = time;
    return in;
}

}  // namespace

TEST(MacroRecording, PausesComeFromTheTimesOfTheKeyEvents) {
    const HWND receiver = ::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(receiver);
    ASSERT_TRUE(CKeystrokeHook::Install(receiver));

    // All four keys are sent at once and handled together afterwards; only
    // their own times tell how far apart they were typed.
    const DWORD t0 = ::GetTickCount() - 5000;
    std::vector<INPUT> keys = {Key('A', false, t0), Key('A', true, t0 + 120), Key('B', false, t0 + 400),
                               Key('B', true, t0 + 1900)};
    ASSERT_EQ(::SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)), keys.size());

    const CWindowsKeyLayout layout;
    CMacroRecorder recorder(layout);
    recorder.Start();
    const DWORD deadline = ::GetTickCount() + 3000;
    while (recorder.Count() < 4 && ::GetTickCount() < deadline) {
        MSG msg;
        if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::Sleep(5);
            continue;
        }
        if (msg.hwnd == receiver && msg.message == kKeystrokeMessage)
            recorder.OnKey(static_cast<std::uint32_t>(msg.wParam), static_cast<std::uint32_t>(msg.lParam & kKeystrokeFlags),
                           KeystrokeTime(msg.lParam));
        else
            ::DispatchMessageW(&msg);
    }
    CKeystrokeHook::Remove();
    ::DestroyWindow(receiver);

    ASSERT_EQ(recorder.Count(), 4);
    const auto events = recorder.Events();
    const struct {
        std::uint8_t key, action;
        std::uint16_t delay;
    } expected[] = {{0x04, kKeyPress, 120}, {0x04, kKeyRelease, 280}, {0x05, kKeyPress, 1500}, {0x05, kKeyRelease, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(events[i].KeyCode, expected[i].key);
        EXPECT_EQ(events[i].KeyState, expected[i].action);
        EXPECT_EQ(events[i].Delay, expected[i].delay);
    }
}
