#include "keystroke_hook_win.h"

#include <bitset>

#include "winlib/debug_out.h"
#include "winlib/handles.h"

namespace tamber {

namespace {

// The hook procedure runs on the thread that installed it, inside its
// message loop, so this state needs no lock.
struct HookState {
    win::CHook hook;
    HWND receiver = nullptr;
    // Keys whose press this hook kept. A key already held when the hook
    // came in (Ctrl of the click that started capture, say) must still
    // reach the program that saw it go down, or it would stay down there.
    std::bitset<256> keptDown;
};

HookState& State() {
    static HookState state;
    return state;
}

bool IsRelease(WPARAM event) { return event == WM_KEYUP || event == WM_SYSKEYUP; }

LRESULT CALLBACK HookProc(int code, WPARAM event, LPARAM lParam) {
    HookState& state = State();
    // Negative codes are the system's own business: pass them on untouched.
    if (code < 0 || code != HC_ACTION) return ::CallNextHookEx(nullptr, code, event, lParam);
    const auto& key = *reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    const std::size_t vk = key.vkCode & 0xFF;
    ::PostMessageW(state.receiver, kKeystrokeMessage, key.vkCode, KeystrokeParam(key.flags, key.time));
    if (IsRelease(event)) {
        if (!state.keptDown.test(vk)) return ::CallNextHookEx(nullptr, code, event, lParam);
        state.keptDown.reset(vk);
    } else {
        state.keptDown.set(vk);
    }
    return 1;  // kept from every other program
}

}  // namespace

bool CKeystrokeHook::Install(HWND receiver) {
    Remove();
    HookState& state = State();
    state.receiver = receiver;
    state.keptDown.reset();
    state.hook.Attach(::SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, ::GetModuleHandleW(nullptr), 0));
    if (!state.hook.Get()) {
        win::DebugOut(L"Keystroke hook: not installed\n");
        state.receiver = nullptr;
        return false;
    }
    return true;
}

void CKeystrokeHook::Remove() {
    HookState& state = State();
    state.hook.Close();
    state.receiver = nullptr;
}

bool CKeystrokeHook::IsInstalledFor(HWND receiver) {
    const HookState& state = State();
    return state.hook.Get() && state.receiver == receiver;
}

}  // namespace tamber
