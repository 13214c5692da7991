#include "shared_picture_win.h"

#include <objbase.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "region_win.h"

namespace tamber::skin {

// One picture to decode; state, picture and region are guarded by the
// queue's lock until the state is Done, and the picture never changes after.
struct DecodeJob {
    enum class State { Waiting, Decoding, Done };

    DecodeJob(std::wstring file, bool outline) : path(std::move(file)), withRegion(outline) {}

    const std::wstring path;
    const bool withRegion;
    State state = State::Waiting;
    CPicture picture;
    win::CRegion region;  // until taken
};

namespace {

// The program's one decode thread and what it is to decode. It holds the
// jobs weakly: a picture nobody wants any more is not decoded.
class CDecodeQueue {
public:
    static CDecodeQueue& Instance() {
        static CDecodeQueue queue;
        return queue;
    }

    ~CDecodeQueue() {
        {
            const std::lock_guard hold(lock_);
            stop_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) thread_.join();
    }

    void Add(const std::shared_ptr<DecodeJob>& job, DecodeWhen when) {
        const std::lock_guard hold(lock_);
        (when == DecodeWhen::Later ? later_ : ahead_).push_back(job);
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        changed_.notify_all();
    }

    void Ask(const std::wstring& path, DecodeWhen when, bool withRegion) {
        auto job = std::make_shared<DecodeJob>(path, withRegion);
        {
            const std::lock_guard hold(lock_);
            if (!asked_.emplace(path, job).second) return;  // asked already
        }
        if (when != DecodeWhen::OnFirstUse) Add(job, when);
    }

    // Each picture asked for ahead serves the first window that wants it.
    std::shared_ptr<DecodeJob> TakeAsked(const std::wstring& path) {
        const std::lock_guard hold(lock_);
        const auto found = asked_.find(path);
        if (found == asked_.end()) return nullptr;
        std::shared_ptr<DecodeJob> job = std::move(found->second);
        asked_.erase(found);
        return job;
    }

    void StartLater() {
        {
            const std::lock_guard hold(lock_);
            if (laterStarted_) return;
            laterStarted_ = true;
        }
        changed_.notify_all();
    }

    // Decodes the job here when no thread has begun on it, else waits.
    void Finish(DecodeJob& job) {
        std::unique_lock hold(lock_);
        if (job.state == DecodeJob::State::Waiting) {
            job.state = DecodeJob::State::Decoding;
            hold.unlock();
            Decoded decoded = Decode(job);
            hold.lock();
            Done(job, std::move(decoded));
            return;
        }
        changed_.wait(hold, [&] { return job.state == DecodeJob::State::Done; });
    }

    bool IsDone(const DecodeJob& job) {
        const std::lock_guard hold(lock_);
        return job.state == DecodeJob::State::Done;
    }

    win::CRegion TakeRegion(DecodeJob& job) {
        Finish(job);
        const std::lock_guard hold(lock_);
        return std::move(job.region);
    }

private:
    CDecodeQueue() = default;

    void Run() {
        // The decoder is a COM object.
        const HRESULT com = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        std::unique_lock hold(lock_);
        for (;;) {
            std::shared_ptr<DecodeJob> job;
            changed_.wait(hold, [&] { return stop_ || (job = Next()) != nullptr; });
            if (stop_) break;
            job->state = DecodeJob::State::Decoding;
            hold.unlock();
            Decoded decoded = Decode(*job);
            hold.lock();
            Done(*job, std::move(decoded));
            hold.unlock();
            job.reset();  // the last owner may be this thread: its picture goes here, unlocked
            hold.lock();
        }
        hold.unlock();
        if (SUCCEEDED(com)) ::CoUninitialize();
    }

    // Under the lock: the next job still waiting, ahead of the later ones.
    std::shared_ptr<DecodeJob> Next() {
        for (auto* queue : {&ahead_, &later_}) {
            if (queue == &later_ && !laterStarted_) break;
            while (!queue->empty()) {
                std::shared_ptr<DecodeJob> job = queue->front().lock();
                queue->pop_front();
                if (job && job->state == DecodeJob::State::Waiting) return job;
            }
        }
        return nullptr;
    }

    struct Decoded {
        CPicture picture;
        win::CRegion region;
    };

    // Unlocked: only the thread that set the job Decoding gets here.
    static Decoded Decode(const DecodeJob& job) {
        Decoded decoded{DecodePicture(job.path), {}};
        if (job.withRegion) decoded.region = RegionFromMask(decoded.picture.Get());
        return decoded;
    }

    // Under the lock.
    void Done(DecodeJob& job, Decoded decoded) {
        job.picture = std::move(decoded.picture);
        job.region = std::move(decoded.region);
        job.state = DecodeJob::State::Done;
        changed_.notify_all();
    }

    std::mutex lock_;
    std::condition_variable changed_;  // a job came or was done, later ones may start, or the end
    std::deque<std::weak_ptr<DecodeJob>> ahead_, later_;
    std::map<std::wstring, std::shared_ptr<DecodeJob>> asked_;
    bool laterStarted_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace

CSharedPicture CSharedPicture::Of(const std::wstring& path, DecodeWhen when) {
    CDecodeQueue& queue = CDecodeQueue::Instance();
    CSharedPicture picture;
    picture.job_ = queue.TakeAsked(path);
    if (picture.job_) return picture;
    picture.job_ = std::make_shared<DecodeJob>(path, false);
    if (when != DecodeWhen::OnFirstUse) queue.Add(picture.job_, when);
    return picture;
}

HBITMAP CSharedPicture::Get() const {
    if (!job_) return nullptr;
    CDecodeQueue::Instance().Finish(*job_);
    return job_->picture.Get();
}

SIZE CSharedPicture::Size() const { return Get() ? job_->picture.Size() : SIZE{0, 0}; }

win::CRegion CSharedPicture::TakeRegion() const {
    if (!job_) return {};
    win::CRegion region = CDecodeQueue::Instance().TakeRegion(*job_);
    return region ? std::move(region) : RegionFromMask(job_->picture.Get());
}

bool CSharedPicture::Decoded() const { return !job_ || CDecodeQueue::Instance().IsDone(*job_); }

void DecodeAhead(const std::wstring& path, DecodeWhen when, bool withRegion) {
    CDecodeQueue::Instance().Ask(path, when, withRegion);
}

void StartLaterDecodes() { CDecodeQueue::Instance().StartLater(); }

}  // namespace tamber::skin
