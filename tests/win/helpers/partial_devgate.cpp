// A device library that lacks four of its six entry points.
#include <windows.h>

extern "C" __declspec(dllexport) int __stdcall Open_DevMonitor(void*, unsigned, unsigned) { return 1; }
extern "C" __declspec(dllexport) int __stdcall Close_DevMonitor() { return 1; }
