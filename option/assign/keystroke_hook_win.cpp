#include "keystroke_hook_win.h"

#include <bitset>
#include <utility>

#include "winlib/debug_out.h"
#include "winlib/handles.h"

namespace tamber {

namespace {

// The hook procedure runs on the thread that installed it, inside its
// message loop, so this state needs no lock.
struct HookState {
    win::CHook hook;
    HWND receiver = nullptr;
    KeystrokeFilter keep;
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
    const LPARAM param = KeystrokeParam(key.flags, key.time);
    const bool wanted = !state.keep || state.keep(key.vkCode, param);
    ::PostMessageW(state.receiver, kKeystrokeMessage, key.vkCode, param);
    if (IsRelease(event)) {
        const bool pressKept = state.keptDown.test(vk);
        state.keptDown.reset(vk);
        if (!pressKept || !wanted) return ::CallNextHookEx(nullptr, code, event, lParam);
    } else {
        if (!wanted) return ::CallNextHookEx(nullptr, code, event, lParam);
        state.keptDown.set(vk);
    }
    return 1;  // kept from every other program
}

}  // namespace

bool CKeystrokeHook::Install(HWND receiver, KeystrokeFilter keep) {
    Remove();
    HookState& state = State();
    state.receiver = receiver;
    state.keep = std::move(keep);
    state.keptDown.reset();
    state.hook.Attach(::SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, ::GetModuleHandleW(nullptr), 0));
    if (!state.hook.Get()) {
        win::DebugOut(L"Keystroke hook: not installed\n");
        state.receiver = nullptr;
        state.keep = nullptr;
        return false;
    }
    return true;
}

void CKeystrokeHook::Remove() {
    HookState& state = State();
    state.hook.Close();
    state.receiver = nullptr;
    state.keep = nullptr;
}

bool CKeystrokeHook::IsInstalledFor(HWND receiver) {
    const HookState& state = State();
    return state.hook.Get() && state.receiver == receiver;
}

}  // namespace tamber
