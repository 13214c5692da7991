#include "worker_thread_win.h"

#include "common/messages.h"

namespace tamber {

namespace {

// The worker keeps no deep call chains; the system rounds this up to its minimum.
constexpr SIZE_T kWorkerStackBytes = 4096;

}  // namespace

bool CWorkerThread::Start(Handler handler, PresenceTest present) {
    handler_ = std::move(handler);
    present_ = std::move(present);
    ready_.Attach(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    thread_.Attach(::CreateThread(nullptr, kWorkerStackBytes, &CWorkerThread::ThreadMain, this, 0, &thread_id_));
    if (!thread_ || !ready_) {
        thread_.Close();
        return false;
    }
    // A thread's queue exists only once it has asked for a message; until
    // then PostThreadMessage fails and a request would be lost.
    const HANDLE waits[2] = {ready_.Get(), thread_.Get()};
    return ::WaitForMultipleObjects(2, waits, FALSE, INFINITE) == WAIT_OBJECT_0;
}

bool CWorkerThread::Post(WorkerRequest request, LPARAM kind) const {
    return thread_ && ::PostThreadMessageW(thread_id_, msg::kWorkerRequest, static_cast<WPARAM>(request), kind);
}

void CWorkerThread::Stop() {
    if (!thread_) return;
    stopping_.store(true);
    abort_.store(true);
    ::PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    ::WaitForSingleObject(thread_.Get(), INFINITE);
    thread_.Close();
}

DWORD WINAPI CWorkerThread::ThreadMain(void* self) {
    static_cast<CWorkerThread*>(self)->Run();
    return 0;
}

void CWorkerThread::Run() {
    MSG m;
    ::PeekMessageW(&m, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    ::SetEvent(ready_.Get());
    while (::GetMessageW(&m, nullptr, 0, 0) > 0) {
        if (m.message != msg::kWorkerRequest) continue;
        if (!present_()) {
            if (dropped_) dropped_(static_cast<WorkerRequest>(m.wParam));
            continue;
        }
        // Abort is cleared before busy is set, so that an abort raised by
        // the window thread once it sees busy is never wiped out here; and
        // shut-down is looked at after both, so that a stop that came in
        // meanwhile leaves its abort standing or ends the loop.
        abort_.store(false);
        busy_.store(true);
        if (!stopping_.load()) handler_(static_cast<WorkerRequest>(m.wParam), m.lParam);
        busy_.store(false);
        if (stopping_.load()) break;
    }
}

}  // namespace tamber
