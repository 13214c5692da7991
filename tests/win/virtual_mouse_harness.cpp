/*
 * Runs the built tools for tests. Mousectl starts mousectl.exe with stdout and stderr on pipes and
 * returns its text and exit code. VirtualMouseProcess starts VirtualMouse.exe and counts it ready
 * only once a status call answers with its own process id. Close asks the window that Window finds
 * by title and owner to close, and ends the process by force only after a timeout.
 */
#include "virtual_mouse_harness.h"

#include <sstream>
#include <thread>

#include "devices/virtual/link_client_win.h"
#include "devices/virtual/mouse_window_win.h"
#include "devices/virtual/virtual_link.h"

namespace tamber::test {

namespace {

constexpr DWORD kStartMs = 20000;  // the first Wine program of a prefix starts slowly
constexpr DWORD kExitMs = 10000;

// Reading stops when ReadFile fails or returns zero bytes, which happens once every write end of
// the pipe is closed.
std::string ReadAll(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(pipe, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
    return text;
}

}  // namespace

ToolRun Mousectl(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE outRead = nullptr, outWrite = nullptr, errRead = nullptr, errWrite = nullptr;
    ::CreatePipe(&outRead, &outWrite, &inherit, 0);
    ::CreatePipe(&errRead, &errWrite, &inherit, 0);
    // Only the write ends go to the child; the read ends lose their inherit flag next.
    win::CHandle outReader(outRead), outWriter(outWrite), errReader(errRead), errWriter(errWrite);
    ::SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
    ::SetHandleInformation(errRead, HANDLE_FLAG_INHERIT, 0);

    const std::wstring program = BuiltFile(L"tools\\mousectl.exe");
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = nullptr;
    si.hStdOutput = outWrite;
    si.hStdError = errWrite;
    PROCESS_INFORMATION pi{};
    ToolRun run;
    // If CreateProcessW fails, the run comes back with exitCode still STILL_ACTIVE and empty
    // output.
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                          nullptr, &si, &pi))
        return run;
    win::CHandle process(pi.hProcess), thread(pi.hThread);
    // The parent's own write ends must close first, or ReadAll would never reach the end of either
    // pipe.
    outWriter.Close();
    errWriter.Close();
    // Stderr is read on a second thread so a child that fills one pipe while the other is being
    // read cannot stall both sides.
    std::thread errors([&] { run.err = ReadAll(errReader.Get()); });
    run.out = ReadAll(outReader.Get());
    errors.join();
    ::WaitForSingleObject(process.Get(), kExitMs);
    ::GetExitCodeProcess(process.Get(), &run.exitCode);
    // "a\r\nb" becomes "a\nb".
    for (std::string* text : {&run.out, &run.err}) std::erase(*text, '\r');
    return run;
}

// "a\nb\n" gives {"a", "b"}, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

VirtualMouseProcess::VirtualMouseProcess(const std::wstring& stateFile) {
    if (!process_.Start(BuiltFile(L"tools\\VirtualMouse.exe"), L"--state \"" + stateFile + L"\"")) return;
    // Ready once it answers on its pipe as itself, not as a leftover of an earlier test.
    const DWORD id = ::GetProcessId(process_.Handle());
    ready_ = WaitUntil(kStartMs, [&] {
        const vmouse::CallResult result = vmouse::Call(vlink::Status{});
        const auto status = result.Ok() ? vlink::DecodeStatusAnswer(result.reply.body) : std::nullopt;
        // An answer from another process's id means a leftover instance, so waiting goes on.
        return status && status->processId == id;
    });
}

bool VirtualMouseProcess::Close() {
    // A process that has already ended counts as success only with exit code 0; with no handle,
    // the result is false.
    if (!process_.Handle() || process_.WaitForExit(0)) return process_.Handle() && process_.ExitCode() == 0;
    if (const HWND window = Window()) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (process_.WaitForExit(kExitMs)) return process_.ExitCode() == 0;
    ::TerminateProcess(process_.Handle(), 99);
    process_.WaitForExit(kExitMs);
    return false;
}

HWND VirtualMouseProcess::Window() const {
    const DWORD id = ::GetProcessId(process_.Handle());
    // Several windows can share the title, and only the one owned by this process counts.
    for (HWND w = ::FindWindowW(nullptr, vmouse::kMouseWindowTitle); w;
         w = ::FindWindowExW(nullptr, w, nullptr, vmouse::kMouseWindowTitle)) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(w, &owner);
        if (owner == id) return w;
    }
    return nullptr;
}

}  // namespace tamber::test
