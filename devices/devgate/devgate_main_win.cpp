// devgate.dll's six entry points, exported undecorated by devgate.def.
// Nothing thrown inside the library crosses them: a call that fails answers
// 0, as it would with no mouse.
#include <windows.h>

#include <new>
#include <type_traits>

#include "gate_win.h"
#include "monitor/device/devgate_api.h"
#include "winlib/debug_out.h"

using tamber::devgate::CGate;

namespace {

CGate* g_gate = nullptr;

template <typename Call>
int Guarded(Call&& call) noexcept {
    if (!g_gate) return 0;
    try {
        return call(*g_gate);
    } catch (...) {
        tamber::win::DebugOut(L"devgate: a call failed inside the library\n");
        return 0;
    }
}

}  // namespace

extern "C" {

int TAMBER_DEVGATE_CALL Open_DevMonitor(void* window, unsigned eventMessage, unsigned presenceMessage) {
    return Guarded([&](CGate& gate) {
        gate.OpenMonitor(static_cast<HWND>(window), eventMessage, presenceMessage);
        return 1;
    });
}

int TAMBER_DEVGATE_CALL Close_DevMonitor() {
    return Guarded([](CGate& gate) {
        gate.CloseMonitor();
        return 1;
    });
}

int TAMBER_DEVGATE_CALL Open_FeatureDevice() {
    return Guarded([](CGate& gate) { return gate.OpenFeature() ? 1 : 0; });
}

int TAMBER_DEVGATE_CALL Close_FeatureDevice() {
    return Guarded([](CGate& gate) {
        gate.CloseFeature();
        return 1;
    });
}

int TAMBER_DEVGATE_CALL SetFeature(std::uint8_t* report, int length) {
    return Guarded([&](CGate& gate) { return gate.SetFeature(report, length); });
}

int TAMBER_DEVGATE_CALL GetFeature(std::uint8_t* report, int length) {
    return Guarded([&](CGate& gate) { return gate.GetFeature(report, length); });
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            g_gate = new (std::nothrow) CGate;
            return g_gate != nullptr;
        case DLL_PROCESS_DETACH:
            // FreeLibrary (reserved is null): no monitor thread runs, since a
            // running monitor keeps the library loaded, and the gate can go.
            // At process exit the other threads were ended wherever they
            // stood, perhaps holding a lock of the gate: the system takes
            // back everything, and touching it could hang the exit.
            if (!reserved) delete g_gate;
            g_gate = nullptr;
            return TRUE;
        default:
            return TRUE;
    }
}

}  // extern "C"

// The exports are exactly the types Monitor calls them through.
static_assert(std::is_same_v<decltype(&Open_DevMonitor), tamber::devgate::OpenDevMonitorFn>);
static_assert(std::is_same_v<decltype(&Close_DevMonitor), tamber::devgate::CloseDevMonitorFn>);
static_assert(std::is_same_v<decltype(&Open_FeatureDevice), tamber::devgate::OpenFeatureDeviceFn>);
static_assert(std::is_same_v<decltype(&Close_FeatureDevice), tamber::devgate::CloseFeatureDeviceFn>);
static_assert(std::is_same_v<decltype(&SetFeature), tamber::devgate::SetFeatureFn>);
static_assert(std::is_same_v<decltype(&GetFeature), tamber::devgate::GetFeatureFn>);
