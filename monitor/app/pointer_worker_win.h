// The thread that puts the current profile's pointer settings into force.
// Each time takes a good 200 ms, most of it pauses the system needs
// between its steps; on the window thread a mouse that changes profile many
// times a second would hold every message up by that much. Requests that
// come while one is being carried out, or in the short rest after it, are
// taken together: the next run reads the profile current by then, so the
// last one always wins. A run the window waits for comes without the rest.
#pragma once

#include <windows.h>

#include <functional>
#include <mutex>

#include "winlib/handles.h"

namespace tamber {

class CPointerWorker {
public:
    // What a run does: store the current profile (when a request asked for
    // it), then write and apply the pointer settings (writing the registry
    // first when a request asked for it).
    using Job = std::function<void(bool saveCurrentProfile, bool writeRegistryFirst)>;

    CPointerWorker() = default;
    CPointerWorker(const CPointerWorker&) = delete;
    CPointerWorker& operator=(const CPointerWorker&) = delete;
    ~CPointerWorker() { Stop(); }

    bool Start(Job job);
    // From the window thread; returns at once.
    void Request(bool saveCurrentProfile, bool writeRegistryFirst);
    // From the window thread: a run that starts after this call has ended
    // when it returns. Messages sent to this thread meanwhile are handled,
    // since a run sends to the window. Without the thread, the job runs here.
    void RunAndWait(bool saveCurrentProfile, bool writeRegistryFirst);
    // The run in progress ends, those asked for are dropped; handles sent
    // messages while it waits.
    void Stop();

private:
    static DWORD WINAPI ThreadMain(void* self);
    void Run();
    void Rest();
    void WaitHandlingSent(HANDLE object, const std::function<bool()>& done);

    Job job_;
    win::CHandle thread_;
    win::CHandle wake_;  // auto-reset: a request or the stop
    win::CHandle ran_;   // auto-reset: a run ended
    std::mutex lock_;    // guards the fields below
    bool save_ = false, registry_ = false, stopping_ = false;
    bool waited_for_ = false;  // RunAndWait asked: the next run comes without a rest
    unsigned long long asked_ = 0, done_ = 0;
};

}  // namespace tamber
