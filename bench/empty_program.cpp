// The smallest windowed program: one window and a message loop. Under Wine,
// what it costs is Wine's own share of every program with a window. Started
// with "show", its window is visible and titled "empty program", so the time
// until it appears is the floor of any program's start.
#include <windows.h>

#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    const bool show = commandLine && std::strstr(commandLine, "show") != nullptr;
    ::CreateWindowExW(0, L"STATIC", show ? L"empty program" : L"", WS_POPUP | (show ? WS_VISIBLE : 0), 0, 0,
                      200, 100, nullptr, nullptr, nullptr, nullptr);
    MSG m;
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) ::DispatchMessageW(&m);
    return 0;
}
