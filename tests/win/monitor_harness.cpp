/*
 * Helpers that run Monitor.exe for real from a scratch program folder and watch it from the test
 * process. MonitorFolder copies files out of the build tree, which BuiltFile finds. RunningMonitor
 * starts the copy through ChildProcess, waits for its window and a first answered message, and
 * ends it with the Exit command. PumpMessages and WaitUntil poll in short waits while dispatching
 * this thread's messages, so a StandInWindow keeps counting what Monitor sends while a test waits.
 */
#include "monitor_harness.h"

#include <functional>
#include <string_view>

#include "common/messages.h"
#include "common/program_folder_win.h"
#include "option/shell/page_table.h"
#include "winlib/dialog.h"

namespace tamber::test {

namespace {

std::wstring ParentFolder(const std::wstring& folder) { return FolderOf(folder.substr(0, folder.size() - 1)); }

constexpr DWORD kStartTimeoutMs = 20000;  // the first Wine program of a prefix starts slowly
constexpr DWORD kExitTimeoutMs = 10000;
constexpr wchar_t kStandInClass[] = L"TamberTestStandIn";

}  // namespace

std::wstring BuiltFile(const std::wstring& relative) {
    // The tests run from <build>\windows\tests\.
    return ParentFolder(ParentFolder(ProgramFolder())) + relative;
}

MonitorFolder::MonitorFolder() {
    Add(L"app\\Monitor.exe", L"Monitor.exe");
    Add(L"app\\Lang.dll", L"Lang.dll");
}

// CreateDirectoryW makes only the target's own folder (for example Skins\), and fails harmlessly
// when it exists; FALSE lets CopyFileW overwrite a copy already there.
void MonitorFolder::Add(const std::wstring& builtRelative, const std::wstring& asName) const {
    const std::wstring target = Path() + asName;
    ::CreateDirectoryW(FolderOf(target).c_str(), nullptr);
    ::CopyFileW(BuiltFile(builtRelative).c_str(), target.c_str(), FALSE);
}

void MonitorFolder::AddOption() const {
    Add(L"app\\Option.exe", L"Option.exe");
    WIN32_FIND_DATAW found;
    const HANDLE find = ::FindFirstFileW(BuiltFile(L"app\\Skins\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // Only files lying directly in app\Skins are copied; subfolders such as the scale sets are
        // left to AddScaledSkins.
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            Add(std::wstring(L"app\\Skins\\") + found.cFileName, std::wstring(L"Skins\\") + found.cFileName);
    } while (::FindNextFileW(find, &found));
    ::FindClose(find);
}

void MonitorFolder::AddScaledSkins() const {
    for (const wchar_t* scale : {L"125", L"150", L"200"}) {
        const std::wstring from = std::wstring(L"app\\Skins\\") + scale + L"\\";
        const std::wstring to = std::wstring(L"Skins\\") + scale + L"\\";
        ::CreateDirectoryW((Path() + to).c_str(), nullptr);
        WIN32_FIND_DATAW found;
        const HANDLE find = ::FindFirstFileW(BuiltFile(from + L"*").c_str(), &found);
        // A scale with no built pictures is skipped, leaving its empty folder behind.
        if (find == INVALID_HANDLE_VALUE) continue;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) Add(from + found.cFileName, to + found.cFileName);
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
}

// Opens or creates the key, remembers whether LogPixels existed and its value, then writes the new
// DPI for programs started afterwards.
DisplayDpi::DisplayDpi(DWORD dpi) {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key_,
                      nullptr);
    DWORD size = sizeof previous_;
    had_ = ::RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr, reinterpret_cast<BYTE*>(&previous_), &size) ==
           ERROR_SUCCESS;
    ::RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi);
}

// Puts back the earlier value, or deletes the one the constructor created, so a machine that had
// no LogPixels is left without it.
DisplayDpi::~DisplayDpi() {
    if (had_)
        ::RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&previous_), sizeof previous_);
    else
        ::RegDeleteValueW(key_, L"LogPixels");
    ::RegCloseKey(key_);
}

// A child still running when its object goes is terminated with exit code 99 and waited for, so no
// Monitor outlives its test.
ChildProcess::~ChildProcess() {
    if (process_ && !WaitForExit(0)) {
        ::TerminateProcess(process_.Get(), 99);
        WaitForExit(kExitTimeoutMs);
    }
}

bool ChildProcess::Start(const std::wstring& program, const std::wstring& arguments) {
    // The program path is quoted so that spaces in the scratch folder cannot split it.
    std::wstring commandLine = L"\"" + program + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // The child's working folder is its program's folder. Only the process handle is kept; the
    // thread handle is closed at once.
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                          FolderOf(program).c_str(), &si, &pi))
        return false;
    ::CloseHandle(pi.hThread);
    process_.Attach(pi.hProcess);
    return true;
}

// Polls while pumping this thread's messages instead of blocking, so the test's own windows keep
// answering; with ms 0 it checks once.
bool ChildProcess::WaitForExit(DWORD ms) {
    return WaitUntil(ms, [&] { return ::WaitForSingleObject(process_.Get(), 0) == WAIT_OBJECT_0; });
}

DWORD ChildProcess::ExitCode() const {
    // STILL_ACTIVE also comes back when GetExitCodeProcess fails, as with no process started.
    DWORD code = STILL_ACTIVE;
    ::GetExitCodeProcess(process_.Get(), &code);
    return code;
}

RunningMonitor::RunningMonitor(const MonitorFolder& folder, const std::wstring& arguments) {
    // If the start fails, or no window appears within 20 s, window_ stays null; tests check that
    // through Window().
    if (!process_.Start(folder.Path() + L"Monitor.exe", arguments)) return;
    window_ = WaitForWindow(kMonitorWindowTitle, kStartTimeoutMs);
    // The title is there from the window's first message on, while start-up
    // still runs; a sent message is taken only once it has done its work.
    DWORD_PTR ignored = 0;
    if (window_) ::SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kStartTimeoutMs, &ignored);
}

RunningMonitor::~RunningMonitor() {
    if (!ended_) Exit();
}

bool RunningMonitor::Exit() {
    // Set first, so the destructor never posts a second Exit.
    ended_ = true;
    if (window_) ::PostMessageW(window_, WM_COMMAND, cmd::kExitMonitor, 0);
    return process_.WaitForExit(kExitTimeoutMs) && process_.ExitCode() == 0;
}

// Dispatches everything queued, then sleeps up to 10 ms or until input arrives, until ms have
// passed; with ms 0 it runs once without waiting. The signed difference survives GetTickCount
// wrapping: with end 5 and now 0xFFFFFFF0, end minus now is 21, so the loop goes on.
void PumpMessages(DWORD ms) {
    const DWORD end = ::GetTickCount() + ms;
    do {
        MSG m;
        while (::PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&m);
        if (ms) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
}

// done is tested right after each pump, so a condition met by a dispatched message is seen without
// another wait; false only when the deadline passes first.
bool WaitUntil(DWORD ms, const std::function<bool()>& done) {
    const DWORD end = ::GetTickCount() + ms;
    for (;;) {
        PumpMessages(0);
        if (done()) return true;
        if (static_cast<LONG>(end - ::GetTickCount()) <= 0) return false;
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

HWND WaitForWindow(const wchar_t* title, DWORD ms) {
    HWND found = nullptr;
    WaitUntil(ms, [&] { return (found = ::FindWindowW(nullptr, title)) != nullptr; });
    return found;
}

// Counts direct children whose class name, read into 16 characters, equals win::kDialogClass, and
// waits until there are at least kPageSlots of them.
HWND WaitForOption(DWORD ms) {
    HWND main = nullptr;
    const auto pages = [&] {
        std::size_t count = 0;
        for (HWND child = ::GetWindow(main, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            wchar_t cls[16] = {};
            ::GetClassNameW(child, cls, 16);
            if (std::wstring_view(cls) == win::kDialogClass) ++count;
        }
        return count;
    };
    WaitUntil(ms, [&] { return (main = ::FindWindowW(nullptr, kOptionWindowTitle)) && pages() >= kPageSlots; });
    return main;
}

// EnumWindows takes only a plain function pointer, so the title and the count travel through
// LPARAM. Top-level windows only; titles are compared on at most 127 characters.
int CountWindows(const wchar_t* title) {
    struct Search {
        const wchar_t* title;
        int count;
    } search{title, 0};
    ::EnumWindows(
        [](HWND wnd, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t text[128] = {};
            ::GetWindowTextW(wnd, text, 128);
            if (std::wstring(text) == s->title) ++s->count;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.count;
}

StandInWindow::StandInWindow(const wchar_t* title) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &StandInWindow::Proc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = kStandInClass;
    ::RegisterClassW(&wc);
    // The pointer is stored only after creation, so messages sent during CreateWindowExW find none
    // in Proc and go uncounted.
    hwnd_ = ::CreateWindowExW(0, kStandInClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, this);
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

// Cleared first, so the messages of the destruction are not counted into an object being torn
// down.
StandInWindow::~StandInWindow() {
    ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    ::DestroyWindow(hwnd_);
}

LRESULT CALLBACK StandInWindow::Proc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Every message is counted, but timed only when KeepTimes has made an entry for it.
    if (auto* self = reinterpret_cast<StandInWindow*>(::GetWindowLongPtrW(wnd, GWLP_USERDATA))) {
        ++self->received_[message];
        if (const auto kept = self->times_.find(message); kept != self->times_.end())
            kept->second.push_back(std::chrono::steady_clock::now());
        if (message == WM_CLOSE) return 0;  // recorded, not obeyed
    }
    return ::DefWindowProcW(wnd, message, wParam, lParam);
}

int StandInWindow::Count(UINT message) const {
    const auto it = received_.find(message);
    return it == received_.end() ? 0 : it->second;
}

bool StandInWindow::WaitFor(UINT message, DWORD ms) const {
    return WaitUntil(ms, [&] { return Count(message) > 0; });
}

// A missing key reads as <missing>; longer values come back cut to 1023 characters.
std::wstring IniString(const std::wstring& path, const wchar_t* section, const wchar_t* key) {
    wchar_t value[1024] = {};
    ::GetPrivateProfileStringW(section, key, L"<missing>", value, 1024, path.c_str());
    return value;
}

}  // namespace tamber::test
