// The virtual mouse and mousectl run for real from build/tools, for tests
// that need a mouse: VirtualMouse.exe with its memory in a scratch file, and
// mousectl with its output captured.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "monitor_harness.h"

namespace tamber::test {

struct ToolRun {
    DWORD exitCode = STILL_ACTIVE;
    std::string out;
    std::string err;
};

// mousectl with `arguments`, its output captured; "\r\n" becomes "\n".
ToolRun Mousectl(const std::wstring& arguments);

std::vector<std::string> Lines(const std::string& text);

// VirtualMouse.exe with its memory in `stateFile`; ended through its window.
class VirtualMouseProcess {
public:
    explicit VirtualMouseProcess(const std::wstring& stateFile);
    ~VirtualMouseProcess() { Close(); }
    VirtualMouseProcess(const VirtualMouseProcess&) = delete;
    VirtualMouseProcess& operator=(const VirtualMouseProcess&) = delete;

    bool Ready() const { return ready_; }
    ChildProcess& Process() { return process_; }

    // Closes its window as a user would and waits; ends it by force only as
    // a last resort. True when it ended by itself with exit code 0.
    bool Close();
    HWND Window() const;

private:
    ChildProcess process_;
    bool ready_ = false;
};

}  // namespace tamber::test
