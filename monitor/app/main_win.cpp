// Monitor.exe: the background program of the suite.
#include <windows.h>

#include "monitor/app/monitor_app.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
    tamber::CMonitorApp app;
    return app.Run(commandLine);
}
