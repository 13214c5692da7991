// A worker run written down: every report exchanged, every wait, and what
// the worker told the rest of the system, one line each and in order. The
// device behind it is the firmware model unless a test puts a different one
// in between.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "monitor/device/feature_device.h"
#include "monitor/worker/worker_sequences.h"

namespace tamber::test {

class Transcript final : public FeatureDevice, public WorkerClock, public WorkerHost {
public:
    explicit Transcript(FeatureDevice& mouse) : mouse_(mouse) {}

    std::vector<std::string> lines;
    std::atomic<bool> abort{false};
    // Raise the abort flag once this much time has been waited (ms); -1: never.
    int abortAfterMs = -1;
    // Answers to reads pass through here before the worker sees them.
    std::function<bool(std::uint8_t* report, int length)> onGet;
    // Called with the time waited so far after every wait, and after a save.
    std::function<void(int waitedMs)> onWait;
    std::function<void()> onSave;

    int SetFeature(std::uint8_t* report, int length) override {
        lines.push_back("set " + Hex(report, length));
        return mouse_.SetFeature(report, length);
    }
    int GetFeature(std::uint8_t* report, int length) override {
        int ok = mouse_.GetFeature(report, length);
        if (ok && onGet) ok = onGet(report, length);
        lines.push_back("get " + Hex(report, 1) + (ok ? "" : " failed"));
        return ok;
    }
    void Sleep(int ms) override {
        waited_ += ms;
        if (abortAfterMs >= 0 && waited_ >= abortAfterMs) abort = true;
        if (!lines.empty() && lines.back().rfind("wait ", 0) == 0)
            lines.back() = "wait " + std::to_string(std::stoi(lines.back().substr(5)) + ms);
        else
            lines.push_back("wait " + std::to_string(ms));
        if (onWait) onWait(waited_);
    }

    void SaveAll(const SettingsBlock&) override {
        lines.push_back("save");
        if (onSave) onSave();
    }
    void Publish(const SettingsBlock&) override { lines.push_back("publish"); }
    void ReadBackDone() override { lines.push_back("read-back done"); }
    void ApplyDone() override { lines.push_back("apply done"); }
    void ShowProfileOnDisplay(int profile) override { lines.push_back("display " + std::to_string(profile)); }

    // Forget what was written down so far, the waiting included.
    void Restart() {
        lines.clear();
        waited_ = 0;
    }

    // Reports up to 8 bytes in full; longer ones by their first four bytes.
    static std::string Hex(const std::uint8_t* report, int length) {
        std::string out;
        const int shown = length <= 8 ? length : 4;
        for (int i = 0; i < shown; ++i) {
            char byte[4];
            std::snprintf(byte, sizeof byte, "%02x", report[i]);
            out += (i ? " " : "") + std::string(byte);
        }
        return length <= 8 ? out : out + " ...";
    }

private:
    FeatureDevice& mouse_;
    int waited_ = 0;
};

}  // namespace tamber::test
