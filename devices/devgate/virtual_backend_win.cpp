// devgate's way to the virtual mouse. Every call is one exchange over the
// virtual mouse's pipe with a connection of its own, so the window thread
// and the worker thread never share one, and a virtual mouse that is gone
// makes a call fail at once instead of hanging it.
//
// The virtual mouse posts device events and presence changes to the
// registered window itself. What it cannot do is find a Monitor that started
// before it, or tell anyone that it was ended by force: a watcher thread
// does both, from OpenMonitor to CloseMonitor.
#include <windows.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

#include "devices/devgate/device_backend_win.h"
#include "devices/virtual/link_client_win.h"
#include "winlib/handles.h"

namespace tamber::devgate {

namespace {

// How often the watcher looks for a virtual mouse that is not there yet:
// a virtual mouse started by hand is found before its window is drawn.
constexpr DWORD kSearchIntervalMs = 250;
// Presence values of the presence message.
constexpr WPARAM kRemoved = 0;

class VirtualBackend final : public DeviceBackend {
public:
    VirtualBackend() = default;
    ~VirtualBackend() override { CloseMonitor(); }

    void OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) override;
    void CloseMonitor() override;
    bool OpenFeature() override;
    void CloseFeature() override;
    bool IsPresent() override;
    int SetFeature(std::uint8_t* report, int length) override;
    int GetFeature(std::uint8_t* report, int length) override;

private:
    struct Registration {
        HWND window = nullptr;
        UINT eventMessage = 0;
        UINT presenceMessage = 0;
    };

    // The process id of the virtual mouse that took the registration.
    std::optional<DWORD> Register(bool announce) const;
    void Watch(std::optional<DWORD> processId);
    bool WatchProcess(DWORD processId);
    bool PollProcess(DWORD processId);
    bool Stopping(DWORD waitMs) const;

    mutable std::mutex mutex_;
    Registration registration_;
    // The number OpenFeature was given, 0 while the feature interface is
    // closed; feature calls made with 0 fail without asking the virtual mouse.
    std::atomic<std::uint32_t> connection_{0};
    win::CHandle stop_;
    std::thread watcher_;
};

bool IsReportLength(int length) { return length >= 1 && length <= vlink::kLongestReport; }

void VirtualBackend::OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) {
    CloseMonitor();
    {
        std::lock_guard lock(mutex_);
        registration_ = {window, eventMessage, presenceMessage};
    }
    stop_.Attach(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // A virtual mouse that is running now is registered before this returns,
    // so Monitor's OpenFeature right after finds it; its presence is then
    // Monitor's to ask, and nothing is announced.
    const std::optional<DWORD> processId = Register(false);
    watcher_ = std::thread([this, processId] { Watch(processId); });
}

void VirtualBackend::CloseMonitor() {
    if (!watcher_.joinable()) return;
    ::SetEvent(stop_.Get());
    watcher_.join();
    stop_.Close();
    HWND window = nullptr;
    {
        std::lock_guard lock(mutex_);
        window = std::exchange(registration_, {}).window;
    }
    vmouse::Call(vlink::UnregisterWindow{reinterpret_cast<std::uintptr_t>(window)});
}

std::optional<DWORD> VirtualBackend::Register(bool announce) const {
    vlink::RegisterWindow request;
    {
        std::lock_guard lock(mutex_);
        request.window = reinterpret_cast<std::uintptr_t>(registration_.window);
        request.eventMessage = registration_.eventMessage;
        request.presenceMessage = registration_.presenceMessage;
    }
    request.announce = announce;
    const vmouse::CallResult result = vmouse::Call(request);
    if (!result.Ok()) return std::nullopt;
    const std::optional<vlink::RegisterAnswer> answer = vlink::DecodeRegisterAnswer(result.reply.body);
    if (!answer) return std::nullopt;
    return answer->processId;
}

// Alternates between watching the virtual mouse it is registered with and
// looking for a new one once that one is gone. A virtual mouse found later
// is told to announce itself, so a mouse that was plugged before Monitor
// could know it arrives as presence 1.
void VirtualBackend::Watch(std::optional<DWORD> processId) {
    for (;;) {
        if (processId && !WatchProcess(*processId)) return;
        if (Stopping(kSearchIntervalMs)) return;
        processId = Register(true);
    }
}

// False when told to stop. A virtual mouse that closes normally has posted
// presence 0 itself; one that ended any other way (a non-zero exit code) has
// not, so it is posted here, even if the mouse was unplugged already: a
// second removal changes nothing for Monitor, a missing one would.
bool VirtualBackend::WatchProcess(DWORD processId) {
    win::CHandle process(::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return PollProcess(processId);
    const HANDLE events[] = {stop_.Get(), process.Get()};
    if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return false;
    DWORD exitCode = 0;
    if (::GetExitCodeProcess(process.Get(), &exitCode) && exitCode != 0) {
        std::lock_guard lock(mutex_);
        ::PostMessageW(registration_.window, registration_.presenceMessage, kRemoved, 0);
    }
    return true;
}

// For a virtual mouse whose process cannot be opened (or that ended just
// now): ask it until it no longer answers as itself, claiming nothing about
// presence, since how it ended is not known.
bool VirtualBackend::PollProcess(DWORD processId) {
    while (!Stopping(kSearchIntervalMs)) {
        const vmouse::CallResult result = vmouse::Call(vlink::Status{});
        const std::optional<vlink::StatusAnswer> status =
            result.Ok() ? vlink::DecodeStatusAnswer(result.reply.body) : std::nullopt;
        if (!status || status->processId != processId) return true;
    }
    return false;
}

bool VirtualBackend::Stopping(DWORD waitMs) const {
    return ::WaitForSingleObject(stop_.Get(), waitMs) == WAIT_OBJECT_0;
}

bool VirtualBackend::OpenFeature() {
    const vmouse::CallResult result = vmouse::Call(vlink::OpenFeature{});
    const std::optional<vlink::OpenAnswer> answer =
        result.Ok() ? vlink::DecodeOpenAnswer(result.reply.body) : std::nullopt;
    connection_ = answer && answer->plugged ? answer->connection : 0;
    return connection_ != 0;
}

void VirtualBackend::CloseFeature() { connection_ = 0; }

bool VirtualBackend::IsPresent() {
    const vmouse::CallResult result = vmouse::Call(vlink::Status{});
    const std::optional<vlink::StatusAnswer> status =
        result.Ok() ? vlink::DecodeStatusAnswer(result.reply.body) : std::nullopt;
    return status && status->plugged;
}

int VirtualBackend::SetFeature(std::uint8_t* report, int length) {
    const std::uint32_t connection = connection_;
    if (connection == 0 || report == nullptr || !IsReportLength(length)) return 0;
    const vmouse::CallResult result =
        vmouse::Call(vlink::SetFeature{connection, vlink::Bytes(report, report + length)});
    return result.Ok() ? length : 0;
}

// The buffer changes only when the whole report came back.
int VirtualBackend::GetFeature(std::uint8_t* report, int length) {
    const std::uint32_t connection = connection_;
    if (connection == 0 || report == nullptr || !IsReportLength(length)) return 0;
    const vmouse::CallResult result =
        vmouse::Call(vlink::GetFeature{connection, vlink::Bytes(report, report + length)});
    if (!result.Ok() || result.reply.body.size() != static_cast<std::size_t>(length)) return 0;
    std::memcpy(report, result.reply.body.data(), result.reply.body.size());
    return length;
}

}  // namespace

std::unique_ptr<DeviceBackend> CreateVirtualBackend() { return std::make_unique<VirtualBackend>(); }

}  // namespace tamber::devgate
