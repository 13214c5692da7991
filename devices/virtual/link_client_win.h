// Reaching the virtual mouse of this logon session: its pipe's name, and one
// request-reply exchange with it, bounded in time.
#pragma once

#include <cstdint>
#include <string>

#include "devices/virtual/virtual_link.h"

namespace tamber::vmouse {

// "\\.\pipe\TamberVirtualMouse.<session id>": one virtual mouse per logon
// session, so two users of one machine each have their own.
std::wstring PipeName();

// Long enough for a virtual mouse busy with another client; short enough
// that a caller never hangs on one that stopped answering. A virtual mouse
// that is not running is known at once, without waiting.
inline constexpr std::uint32_t kCallTimeoutMs = 1000;

enum class CallError {
    kNone,
    kNotRunning,  // no virtual mouse serves the pipe
    kNoAnswer,    // it did not answer in time, or answered something that does not decode
};

struct CallResult {
    CallError error = CallError::kNone;
    vlink::Reply reply;

    bool Ok() const { return error == CallError::kNone && reply.outcome == vlink::Outcome::kOk; }
};

// Safe from any number of threads at once: each call has a connection of its own.
CallResult Call(const vlink::Request& request, std::uint32_t timeoutMs = kCallTimeoutMs);

}  // namespace tamber::vmouse
