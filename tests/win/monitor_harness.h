// Running Monitor.exe for real in a scratch program folder, with a window
// that stands in for Option and records what Monitor posts to it.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "temp_folder.h"
#include "winlib/handles.h"

namespace tamber::test {

// A file of the build tree, relative to build/ (the tests run from
// build/windows/tests): L"app\\Monitor.exe".
std::wstring BuiltFile(const std::wstring& relative);

// A program folder holding a copy of Monitor.exe and Lang.dll.
class MonitorFolder : public TempFolder {
public:
    MonitorFolder();
    void Add(const std::wstring& builtRelative, const std::wstring& asName) const;
    // Option.exe and every file of the built skin.
    void AddOption() const;
    // The skin's picture sets for the larger display scales as well.
    void AddScaledSkins() const;
};

// The desktop's DPI as a program reads it when it starts; the value that
// was there comes back at the end.
class DisplayDpi {
public:
    explicit DisplayDpi(DWORD dpi);
    ~DisplayDpi();
    DisplayDpi(const DisplayDpi&) = delete;
    DisplayDpi& operator=(const DisplayDpi&) = delete;

private:
    HKEY key_ = nullptr;
    DWORD previous_ = 0;
    bool had_ = false;
};

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool Start(const std::wstring& program, const std::wstring& arguments = L"");
    bool WaitForExit(DWORD ms);
    DWORD ExitCode() const;
    HANDLE Handle() const { return process_.Get(); }

private:
    win::CHandle process_;
};

// Monitor started in `folder`, ended by its Exit command when the test is done.
class RunningMonitor {
public:
    explicit RunningMonitor(const MonitorFolder& folder, const std::wstring& arguments = L"");
    ~RunningMonitor();
    RunningMonitor(const RunningMonitor&) = delete;
    RunningMonitor& operator=(const RunningMonitor&) = delete;

    HWND Window() const { return window_; }
    // Exit from the tray menu; true when the process ended with code 0.
    bool Exit();
    ChildProcess& Process() { return process_; }

private:
    ChildProcess process_;
    HWND window_ = nullptr;
    bool ended_ = false;
};

// Wait for a window with this title, handling our own messages meanwhile.
HWND WaitForWindow(const wchar_t* title, DWORD ms);
// Option's main window once it has made all its pages (it makes those not
// shown at start after its first paint).
HWND WaitForOption(DWORD ms);
int CountWindows(const wchar_t* title);
void PumpMessages(DWORD ms);
bool WaitUntil(DWORD ms, const std::function<bool()>& done);

class StandInWindow {
public:
    explicit StandInWindow(const wchar_t* title);
    ~StandInWindow();
    StandInWindow(const StandInWindow&) = delete;
    StandInWindow& operator=(const StandInWindow&) = delete;

    int Count(UINT message) const;
    bool WaitFor(UINT message, DWORD ms) const;
    // From now on, when each `message` arrived, for tests that measure how
    // late an answer comes.
    void KeepTimes(UINT message) { times_[message]; }
    const std::vector<std::chrono::steady_clock::time_point>& Times(UINT message) { return times_[message]; }

private:
    static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
    HWND hwnd_ = nullptr;
    std::map<UINT, int> received_;
    std::map<UINT, std::vector<std::chrono::steady_clock::time_point>> times_;
};

std::wstring IniString(const std::wstring& path, const wchar_t* section, const wchar_t* key);

}  // namespace tamber::test
