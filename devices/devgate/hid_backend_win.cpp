#include "hid_backend_win.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "hid_api_win.h"
#include "hid_watcher_win.h"
#include "winlib/handles.h"

namespace tamber::devgate {

namespace {

class CHidBackend final : public DeviceBackend {
public:
    explicit CHidBackend(const HidMatch& match) : match_(match) { api_.Load(); }

    void OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) override {
        const std::lock_guard lock(monitor_mutex_);
        watcher_.reset();
        if (!api_.IsLoaded()) return;
        watcher_ = std::make_unique<CHidWatcher>(api_, match_, window, eventMessage, presenceMessage);
        if (!watcher_->Start()) watcher_.reset();
    }

    void CloseMonitor() override {
        const std::lock_guard lock(monitor_mutex_);
        watcher_.reset();
    }

    bool OpenFeature() override {
        const auto collection = api_.FindCollection(match_);
        const std::lock_guard lock(feature_mutex_);
        device_.Close();
        if (!collection || collection->featureLength == 0) return false;
        device_ = OpenHidPath(collection->path, GENERIC_READ | GENERIC_WRITE, 0);
        feature_length_ = collection->featureLength;
        return static_cast<bool>(device_);
    }

    void CloseFeature() override {
        const std::lock_guard lock(feature_mutex_);
        device_.Close();
    }

    bool IsPresent() override {
        const auto collection = api_.FindCollection(match_);
        return collection && collection->featureLength != 0;
    }

    // The class driver takes a feature buffer only at the collection's
    // FeatureReportByteLength, the longest feature report plus its id, and
    // refuses shorter ones. Monitor's reports have their own lengths (3 to
    // 130 bytes): each goes out zero-padded to that length, and an answer is
    // copied back only as far as the caller's report reaches.
    int SetFeature(std::uint8_t* report, int length) override {
        const std::lock_guard lock(feature_mutex_);
        if (!Fits(length)) return 0;
        std::vector<std::uint8_t> buffer(feature_length_, 0);
        std::memcpy(buffer.data(), report, static_cast<std::size_t>(length));
        return api_.SetFeature(device_.Get(), buffer.data(), feature_length_) ? 1 : 0;
    }

    int GetFeature(std::uint8_t* report, int length) override {
        const std::lock_guard lock(feature_mutex_);
        if (!Fits(length)) return 0;
        std::vector<std::uint8_t> buffer(feature_length_, 0);
        buffer[0] = report[0];
        if (!api_.GetFeature(device_.Get(), buffer.data(), feature_length_)) return 0;
        std::memcpy(report, buffer.data(), static_cast<std::size_t>(length));
        return 1;
    }

private:
    bool Fits(int length) const { return device_ && length > 0 && static_cast<ULONG>(length) <= feature_length_; }

    const HidMatch match_;
    CHidApi api_;  // loaded once, then only read: shared by both sides

    // Monitor's window thread opens and closes while its worker exchanges
    // reports: a transfer in flight finishes before the handle is closed
    // under it. Unplugging fails a transfer in flight at once, so the close
    // that follows a removal does not wait long.
    std::mutex feature_mutex_;
    win::CFile device_;
    ULONG feature_length_ = 0;

    std::mutex monitor_mutex_;
    std::unique_ptr<CHidWatcher> watcher_;
};

}  // namespace

std::unique_ptr<DeviceBackend> CreateHidBackend(const HidMatch& match) {
    return std::make_unique<CHidBackend>(match);
}

}  // namespace tamber::devgate
