#include "devices/virtual/pipe_server_win.h"

#include <sddl.h>

#include <string>

#include "devices/virtual/link_client_win.h"

namespace tamber::vmouse {

namespace {

// A client gets this long to send its request and to hang up after the reply.
constexpr DWORD kClientMs = 1000;
// Pipe buffer sizes are hints; these hold the largest request and reply.
constexpr DWORD kInBuffer = 1024;
constexpr DWORD kOutBuffer = static_cast<DWORD>(vlink::kMaxReplyBytes);
// When a new instance cannot be made, try again after this pause.
constexpr DWORD kRetryMs = 100;

// The user running the virtual mouse, as an SID string ("S-1-5-21-...").
std::wstring CurrentUserSid() {
    win::CHandle token;
    HANDLE raw = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return {};
    token.Attach(raw);
    DWORD size = 0;
    ::GetTokenInformation(token.Get(), TokenUser, nullptr, 0, &size);
    std::string buffer(size, '\0');
    if (size == 0 || !::GetTokenInformation(token.Get(), TokenUser, buffer.data(), size, &size)) return {};
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text)) return {};
    std::wstring sid = text;
    ::LocalFree(text);
    return sid;
}

}  // namespace

bool CPipeServer::Start(Handler handler) {
    // The pipe is for this user's programs and the system alone: full access
    // for the two of them, nothing for anyone else, no inherited entries.
    const std::wstring sid = CurrentUserSid();
    if (sid.empty()) return false;
    const std::wstring sddl = L"D:P(A;;GA;;;SY)(A;;GA;;;" + sid + L")";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    security_.reset(descriptor);

    win::CFile first = NewInstance(true);
    if (!first) return false;
    stop_.Attach(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!stop_) return false;
    handler_ = std::move(handler);
    threads_.emplace_back([this, pipe = std::move(first)]() mutable { Serve(std::move(pipe)); });
    for (int i = 1; i < kThreads; ++i)
        if (win::CFile more = NewInstance(false))
            threads_.emplace_back([this, pipe = std::move(more)]() mutable { Serve(std::move(pipe)); });
    return true;
}

void CPipeServer::Stop() {
    if (threads_.empty()) return;
    ::SetEvent(stop_.Get());
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
}

// The first instance claims the name: if another program already created a
// pipe of this name, ours fails rather than joining it.
win::CFile CPipeServer::NewInstance(bool first) const {
    SECURITY_ATTRIBUTES sa{sizeof sa, security_.get(), FALSE};
    const DWORD openMode = PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0);
    const DWORD pipeMode = PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS;
    return win::CFile(::CreateNamedPipeW(PipeName().c_str(), openMode, pipeMode, PIPE_UNLIMITED_INSTANCES, kOutBuffer,
                                         kInBuffer, 0, &sa));
}

void CPipeServer::Serve(win::CFile pipe) {
    const win::CHandle ioEvent(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!ioEvent) return;
    for (;;) {
        const Wait wait = WaitForClient(pipe.Get(), ioEvent.Get());
        if (wait == Wait::kStop) return;
        // Make the next instance before serving this client, so the name never
        // disappears: a client that found no pipe would take the virtual mouse
        // for gone.
        win::CFile next = NewInstance(false);
        if (wait == Wait::kClient) ServeClient(pipe.Get(), ioEvent.Get());
        while (!next) {
            if (::WaitForSingleObject(stop_.Get(), kRetryMs) == WAIT_OBJECT_0) return;
            next = NewInstance(false);
        }
        pipe = std::move(next);
    }
}

CPipeServer::Wait CPipeServer::WaitForClient(HANDLE pipe, HANDLE ioEvent) const {
    OVERLAPPED ov{};
    ov.hEvent = ioEvent;
    ::ResetEvent(ov.hEvent);
    if (::ConnectNamedPipe(pipe, &ov)) return Wait::kClient;
    switch (::GetLastError()) {
    case ERROR_PIPE_CONNECTED: return Wait::kClient;  // connected between create and connect
    case ERROR_IO_PENDING: break;
    default: return Wait::kRetry;  // e.g. a client that came and went already
    }
    const HANDLE events[] = {stop_.Get(), ov.hEvent};
    if (::WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &ov);
        DWORD ignored = 0;
        ::GetOverlappedResult(pipe, &ov, &ignored, TRUE);
        return Wait::kStop;
    }
    DWORD ignored = 0;
    return ::GetOverlappedResult(pipe, &ov, &ignored, FALSE) ? Wait::kClient : Wait::kRetry;
}

void CPipeServer::ServeClient(HANDLE pipe, HANDLE ioEvent) const {
    // One byte more than any request may have: a longer message then shows as
    // ERROR_MORE_DATA instead of passing for a shorter one.
    vlink::Bytes request(vlink::kMaxRequestBytes + 1);
    DWORD bytes = 0;
    vlink::Bytes reply;
    if (Transfer(pipe, ioEvent, false, request.data(), static_cast<DWORD>(request.size()), bytes)) {
        reply = handler_(vlink::ByteView(request.data(), bytes));
    } else if (::GetLastError() == ERROR_MORE_DATA) {
        reply = vlink::EncodeReply({vlink::Outcome::kBadRequest, {}});
    } else {
        return;
    }
    if (!Transfer(pipe, ioEvent, true, reply.data(), static_cast<DWORD>(reply.size()), bytes)) return;
    // Closing our end while the reply is still unread would throw it away:
    // wait until the client hangs up, which ends this read.
    std::uint8_t ignored = 0;
    Transfer(pipe, ioEvent, false, &ignored, 1, bytes);
}

// One overlapped read or write, bounded by kClientMs and by Stop.
bool CPipeServer::Transfer(HANDLE pipe, HANDLE ioEvent, bool write, void* buffer, DWORD size, DWORD& bytes) const {
    OVERLAPPED ov{};
    ov.hEvent = ioEvent;
    ::ResetEvent(ov.hEvent);
    const BOOL started =
        write ? ::WriteFile(pipe, buffer, size, nullptr, &ov) : ::ReadFile(pipe, buffer, size, nullptr, &ov);
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return false;
    const HANDLE events[] = {ov.hEvent, stop_.Get()};
    if (::WaitForMultipleObjects(2, events, FALSE, kClientMs) != WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &ov);
        ::GetOverlappedResult(pipe, &ov, &bytes, TRUE);
        ::SetLastError(ERROR_TIMEOUT);
        return false;
    }
    return ::GetOverlappedResult(pipe, &ov, &bytes, FALSE) != FALSE;
}

}  // namespace tamber::vmouse
