#include "pointer_worker_win.h"

#include <utility>

namespace tamber {

namespace {

// Between two runs that follow each other: each tells every window of the
// system about four changed settings, and a mouse that changes profile
// without pause would otherwise keep the whole desktop busy with that.
constexpr DWORD kRestMs = 500;

}  // namespace

bool CPointerWorker::Start(Job job) {
    job_ = std::move(job);
    wake_.Attach(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    ran_.Attach(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
    if (!wake_ || !ran_) return false;
    thread_.Attach(::CreateThread(nullptr, 0, &CPointerWorker::ThreadMain, this, 0, nullptr));
    return static_cast<bool>(thread_);
}

void CPointerWorker::Request(bool saveCurrentProfile, bool writeRegistryFirst) {
    if (!thread_) {
        if (job_) job_(saveCurrentProfile, writeRegistryFirst);
        return;
    }
    {
        const std::lock_guard hold(lock_);
        save_ = save_ || saveCurrentProfile;
        registry_ = registry_ || writeRegistryFirst;
        ++asked_;
    }
    ::SetEvent(wake_.Get());
}

void CPointerWorker::RunAndWait(bool saveCurrentProfile, bool writeRegistryFirst) {
    if (!thread_) {
        if (job_) job_(saveCurrentProfile, writeRegistryFirst);
        return;
    }
    unsigned long long mine = 0;
    {
        const std::lock_guard hold(lock_);
        mine = asked_ + 1;
        waited_for_ = true;  // no rest before this one
    }
    Request(saveCurrentProfile, writeRegistryFirst);
    WaitHandlingSent(ran_.Get(), [&] {
        const std::lock_guard hold(lock_);
        return done_ >= mine || stopping_;
    });
}

void CPointerWorker::Stop() {
    if (!thread_) return;
    {
        const std::lock_guard hold(lock_);
        stopping_ = true;
    }
    ::SetEvent(wake_.Get());
    WaitHandlingSent(thread_.Get(), [] { return false; });
    thread_.Close();
}

// Waits for `object` or `done`, handling the messages other threads send to
// this one, so a run that sends to the window never waits on its waiter.
void CPointerWorker::WaitHandlingSent(HANDLE object, const std::function<bool()>& done) {
    for (;;) {
        if (done()) return;
        const DWORD woke = ::MsgWaitForMultipleObjects(1, &object, FALSE, 50, QS_SENDMESSAGE);
        if (woke == WAIT_OBJECT_0 && object == thread_.Get()) return;
        if (woke == WAIT_OBJECT_0 + 1) {
            MSG m;
            ::PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        if (woke == WAIT_FAILED) return;
    }
}

DWORD WINAPI CPointerWorker::ThreadMain(void* self) {
    static_cast<CPointerWorker*>(self)->Run();
    return 0;
}

void CPointerWorker::Run() {
    for (;;) {
        bool save = false, registry = false;
        unsigned long long asked = 0;
        {
            const std::lock_guard hold(lock_);
            if (stopping_) return;
            if (asked_ != done_) {
                save = std::exchange(save_, false);
                registry = std::exchange(registry_, false);
                waited_for_ = false;
                asked = asked_;
            }
        }
        if (asked == 0) {
            ::WaitForSingleObject(wake_.Get(), INFINITE);
            continue;
        }
        job_(save, registry);
        {
            const std::lock_guard hold(lock_);
            done_ = asked;
        }
        ::SetEvent(ran_.Get());
        Rest();
    }
}

// Requests that come meanwhile wait out the rest together, unless the
// window waits for one or the thread is stopped: both wake it.
void CPointerWorker::Rest() {
    const ULONGLONG until = ::GetTickCount64() + kRestMs;
    for (;;) {
        {
            const std::lock_guard hold(lock_);
            if (stopping_ || waited_for_) return;
        }
        const ULONGLONG now = ::GetTickCount64();
        if (now >= until) return;
        ::WaitForSingleObject(wake_.Get(), static_cast<DWORD>(until - now));
    }
}

}  // namespace tamber
