// The virtual mouse's end of its pipe: one thread that takes one client at a
// time, reads its request, writes the reply and waits for it to hang up.
//
// Each exchange is a few hundred bytes and takes well under a millisecond, so
// clients are served one after another; a client that arrives meanwhile
// connects to the next instance, which always exists, and waits there.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <thread>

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

    // Creates the pipe and starts serving `handler` on a thread of its own.
    // False when the pipe cannot be made, in particular when another program
    // already serves this name.
    bool Start(Handler handler);
    // Ends the thread, cutting short an exchange in progress.
    void Stop();

private:
    enum class Wait { kClient, kStop, kRetry };

    win::CFile NewInstance(bool first) const;
    void Serve(win::CFile pipe);
    Wait WaitForClient(HANDLE pipe) const;
    void ServeClient(HANDLE pipe) const;
    bool Transfer(HANDLE pipe, bool write, void* buffer, DWORD size, DWORD& bytes) const;

    Handler handler_;
    win::CHandle stop_;
    win::CHandle ioEvent_;  // used by the serving thread only
    std::thread thread_;
    struct LocalFreeDeleter {
        void operator()(void* p) const { ::LocalFree(p); }
    };
    std::unique_ptr<void, LocalFreeDeleter> security_;  // who may open the pipe
};

}  // namespace tamber::vmouse
