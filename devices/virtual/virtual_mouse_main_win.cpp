// VirtualMouse.exe: a mouse for machines that have none. It runs the
// firmware model behind a pipe that devgate's virtual backend and mousectl
// talk to, keeps the mouse's memory in a file between runs, and shows the
// mouse in a window.
//
//   VirtualMouse.exe [--state FILE]
//
// FILE defaults to %LOCALAPPDATA%\Tamber\VirtualMouse\mouse.bin. Exit codes:
// 0 closed normally, 1 another virtual mouse runs in this session, 2 the
// command line or the start-up failed.
#include <windows.h>
#include <shellapi.h>

#include <chrono>
#include <random>
#include <string>

#include "devices/virtual/link_client_win.h"
#include "devices/virtual/mouse_window_win.h"
#include "devices/virtual/pipe_server_win.h"
#include "devices/virtual/state_file_win.h"
#include "devices/virtual/virtual_mouse.h"
#include "winlib/debug_out.h"
#include "winlib/handles.h"

using namespace tamber;
using namespace tamber::vmouse;

namespace {

constexpr int kExitAlreadyRunning = 1;
constexpr int kExitStartFailed = 2;

// One virtual mouse per logon session: "Local\" names live in the session.
constexpr wchar_t kInstanceMutexName[] = L"Local\\TamberVirtualMouse";

struct Options {
    std::wstring statePath;
    bool valid = true;
};

Options ParseCommandLine() {
    Options options;
    int argc = 0;
    wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        if (arg == L"--state" && i + 1 < argc) options.statePath = argv[++i];
        else options.valid = false;
    }
    ::LocalFree(argv);
    if (options.statePath.empty()) options.statePath = DefaultStatePath();
    return options;
}

// Posting is all the virtual mouse ever does to a client's window; a window
// that is gone ends its registration, any other failure (a full queue) does not.
bool PostToWindow(std::uint64_t window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
    if (::PostMessageW(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)), message,
                       static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam)))
        return true;
    return ::GetLastError() != ERROR_INVALID_WINDOW_HANDLE;
}

// A connection number no earlier run is likely to have handed out: the
// process id and the time are mixed in, in case the random device of the
// runtime is a fixed sequence.
std::uint32_t FirstConnection() {
    std::random_device random;
    return random() ^ ::GetCurrentProcessId() << 16 ^ ::GetTickCount();
}

int Run(const Options& options) {
    const auto start = std::chrono::steady_clock::now();
    CMouseWnd* window = nullptr;
    Hooks hooks;
    hooks.post = PostToWindow;
    // Declared before the mouse, so it outlives it and writes its last save.
    CStateSaver saver(options.statePath);
    hooks.save = [&saver](const vlink::Bytes& image) { saver.Save(image); };
    hooks.changed = [&window] {
        if (window) window->NotifyChanged();
    };
    hooks.now = [start] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };

    VirtualMouse mouse(std::move(hooks), ::GetCurrentProcessId(), FirstConnection());
    if (mouse.LoadState(ReadStateFile(options.statePath)) == vlink::StateOrigin::kDamaged)
        win::DebugOut(L"VirtualMouse: the state file is damaged; starting with factory profiles.\n");

    CMouseWnd wnd(mouse, options.statePath);
    if (!wnd.Create()) return kExitStartFailed;
    window = &wnd;

    CPipeServer server;
    if (!server.Start([&mouse](vlink::ByteView request) { return mouse.Handle(request); })) {
        win::DebugOut(L"VirtualMouse: could not serve the pipe.\n");
        return kExitAlreadyRunning;
    }

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    // No more requests; then the mouse leaves as a pulled cable does, so
    // every registered window hears that it is gone.
    server.Stop();
    window = nullptr;
    mouse.Unplug();
    return 0;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const Options options = ParseCommandLine();
    if (!options.valid || options.statePath.empty()) {
        win::DebugOut(L"usage: VirtualMouse.exe [--state FILE]\n");
        return kExitStartFailed;
    }
    win::CHandle instance(::CreateMutexW(nullptr, FALSE, kInstanceMutexName));
    if (!instance || ::GetLastError() == ERROR_ALREADY_EXISTS) {
        if (const HWND running = ::FindWindowW(nullptr, kMouseWindowTitle)) ::SetForegroundWindow(running);
        return kExitAlreadyRunning;
    }
    return Run(options);
}
