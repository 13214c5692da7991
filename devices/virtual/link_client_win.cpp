#include "devices/virtual/link_client_win.h"

#include <windows.h>

#include "winlib/handles.h"

namespace tamber::vmouse {

namespace {

// Time left until `deadline` (GetTickCount64), never negative.
DWORD Remaining(ULONGLONG deadline) {
    const ULONGLONG now = ::GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

// Waits for an overlapped read or write started on `pipe`. On time-out the
// I/O is cancelled and its cancellation awaited, so `ov` and the buffer are
// no longer in use when this returns.
bool Finish(HANDLE pipe, OVERLAPPED& ov, BOOL started, DWORD ms, DWORD& bytes) {
    if (!started && ::GetLastError() != ERROR_IO_PENDING) return false;
    if (::WaitForSingleObject(ov.hEvent, ms) != WAIT_OBJECT_0) {
        ::CancelIoEx(pipe, &ov);
        ::GetOverlappedResult(pipe, &ov, &bytes, TRUE);
        return false;
    }
    // A reply longer than the buffer fails here with ERROR_MORE_DATA.
    return ::GetOverlappedResult(pipe, &ov, &bytes, FALSE) != FALSE;
}

// Opens a connection, waiting for a free pipe instance while the virtual
// mouse serves another client.
CallError Connect(const std::wstring& name, ULONGLONG deadline, win::CFile& pipe) {
    for (;;) {
        // Identification only: whoever serves the pipe may learn who we are,
        // but cannot act in our name.
        pipe.Attach(::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION,
                                  nullptr));
        if (pipe) return CallError::kNone;
        if (::GetLastError() != ERROR_PIPE_BUSY) return CallError::kNotRunning;
        const DWORD left = Remaining(deadline);
        if (left == 0) return CallError::kNoAnswer;
        ::WaitNamedPipeW(name.c_str(), left);
    }
}

}  // namespace

std::wstring PipeName() {
    DWORD session = 0;
    ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
    return L"\\\\.\\pipe\\TamberVirtualMouse." + std::to_wstring(session);
}

CallResult Call(const vlink::Request& request, std::uint32_t timeoutMs) {
    const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
    win::CFile pipe;
    if (const CallError error = Connect(PipeName(), deadline, pipe); error != CallError::kNone) return {error, {}};

    DWORD mode = PIPE_READMODE_MESSAGE;
    win::CHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!event || !::SetNamedPipeHandleState(pipe.Get(), &mode, nullptr, nullptr)) return {CallError::kNoAnswer, {}};

    const vlink::Bytes message = vlink::EncodeRequest(request);
    OVERLAPPED ov{};
    ov.hEvent = event.Get();
    DWORD bytes = 0;
    const BOOL written = ::WriteFile(pipe.Get(), message.data(), static_cast<DWORD>(message.size()), nullptr, &ov);
    if (!Finish(pipe.Get(), ov, written, Remaining(deadline), bytes) || bytes != message.size())
        return {CallError::kNoAnswer, {}};

    vlink::Bytes answer(vlink::kMaxReplyBytes);
    ov = OVERLAPPED{};
    ov.hEvent = event.Get();
    const BOOL read = ::ReadFile(pipe.Get(), answer.data(), static_cast<DWORD>(answer.size()), nullptr, &ov);
    if (!Finish(pipe.Get(), ov, read, Remaining(deadline), bytes)) return {CallError::kNoAnswer, {}};
    answer.resize(bytes);

    const std::optional<vlink::Reply> reply = vlink::DecodeReply(answer);
    if (!reply) return {CallError::kNoAnswer, {}};
    return {CallError::kNone, *reply};
}

}  // namespace tamber::vmouse
