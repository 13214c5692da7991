// Option.exe: the configuration program.
#include <windows.h>

#include <objbase.h>

#include "option_app_win.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // The picture decoder is a COM object.
    const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    const int exitCode = tamber::COptionApp().Run();
    if (SUCCEEDED(com)) ::CoUninitialize();
    return exitCode;
}
