// The virtual mouse's end of its pipe: a few threads, each taking one client
// at a time on a pipe instance of its own, reading its request, writing the
// reply and waiting for it to hang up.
//
// Each exchange is a few hundred bytes and takes about a millisecond, most of
// it the system's; a storm of a thousand events a second from several
// clients needs more than one exchange under way. A client that finds every
// thread busy connects to the next instance, which always exists, and waits
// there. The mouse itself takes one request at a time.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "devices/virtual/virtual_link.h"
#include "winlib/handles.h"

namespace tamber::vmouse {

class CPipeServer {
public:
    using Handler = std::function<vlink::Bytes(vlink::ByteView request)>;

    CPipeServer() = default;
    CPipeServer(const CPipeServer&) = delete;
    CPipeServer& operator=(const CPipeServer&) = delete;
    ~CPipeServer() { Stop(); }

    // Creates the pipe and starts serving `handler` on threads of its own,
    // which may call it at the same time. False when the pipe cannot be
    // made, in particular when another program already serves this name.
    bool Start(Handler handler);
    // Ends the threads, cutting short the exchanges in progress.
    void Stop();

private:
    enum class Wait { kClient, kStop, kRetry };

    static constexpr int kThreads = 3;

    win::CFile NewInstance(bool first) const;
    void Serve(win::CFile pipe);
    Wait WaitForClient(HANDLE pipe, HANDLE ioEvent) const;
    void ServeClient(HANDLE pipe, HANDLE ioEvent) const;
    bool Transfer(HANDLE pipe, HANDLE ioEvent, bool write, void* buffer, DWORD size, DWORD& bytes) const;

    Handler handler_;
    win::CHandle stop_;
    std::vector<std::thread> threads_;
    struct LocalFreeDeleter {
        void operator()(void* p) const { ::LocalFree(p); }
    };
    std::unique_ptr<void, LocalFreeDeleter> security_;  // who may open the pipe
};

}  // namespace tamber::vmouse
