// The worker thread: the only thread that holds multi-report conversations
// with the mouse, one request at a time, taken from its message queue.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <utility>

#include "winlib/handles.h"

namespace tamber {

enum class WorkerRequest : WPARAM { ApplyChanged = 1, ReadAll = 2, SelectCurrent = 3 };

class CWorkerThread {
public:
    // Runs one request on the worker thread; `kind` is the apply kind of an
    // apply-changed request.
    using Handler = std::function<void(WorkerRequest request, LPARAM kind)>;
    // Whether the mouse is present now; requests that find it absent are dropped.
    using PresenceTest = std::function<bool()>;

    CWorkerThread() = default;
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;
    ~CWorkerThread() { Stop(); }

    // Starts the thread and returns once its queue takes requests.
    bool Start(Handler handler, PresenceTest present);
    // Told, on the worker thread, of each request dropped because the mouse
    // had gone by the time its turn came. Set before Start.
    void OnDropped(std::function<void(WorkerRequest request)> dropped) { dropped_ = std::move(dropped); }

    // False when the thread is not running or its queue refused the message.
    bool Post(WorkerRequest request, LPARAM kind = 0) const;

    // Shut-down: the request that runs is aborted, those still queued are
    // dropped and no new one starts; then the thread ends and is waited for.
    void Stop();

    bool Busy() const { return busy_.load(); }
    void Abort() { abort_.store(true); }
    const std::atomic<bool>& AbortFlag() const { return abort_; }

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();

    Handler handler_;
    PresenceTest present_;
    std::function<void(WorkerRequest request)> dropped_;
    win::CHandle thread_;
    win::CHandle ready_;
    DWORD thread_id_ = 0;
    std::atomic<bool> busy_{false};
    std::atomic<bool> abort_{false};
    std::atomic<bool> stopping_{false};
};

}  // namespace tamber
