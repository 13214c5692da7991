// The virtual mouse itself: the firmware model behind a USB cable that can be
// pulled, the windows that hear about it, and the log of every feature
// report it exchanged.
//
// Everything the pipe carries and everything the window's controls do ends
// up here, so both behave alike and the behaviour is tested without Windows.
// The platform is reached through Hooks only: posting to a window, saving the
// memory image, telling the window to repaint, and the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devices/firmware/firmware_model.h"
#include "devices/virtual/virtual_link.h"

namespace tamber::vmouse {

// One line of the report log: "<ms> SET 06 25 00 ..." with the bytes sent,
// "<ms> GET 05 03 01" with the bytes returned. A read the mouse did not
// answer returned no bytes, and its line ends after GET.
enum class Direction { kSet, kGet };
std::string FormatLogLine(std::int64_t milliseconds, Direction direction, vlink::ByteView bytes);

struct Hooks {
    // Posts `message` to a window of any process; false when the window no
    // longer exists, which ends its registration.
    std::function<bool(std::uint64_t window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam)> post;
    // Called with the memory image after every change of the mouse's memory.
    std::function<void(const vlink::Bytes& image)> save;
    // Something the window shows has changed.
    std::function<void()> changed;
    // Milliseconds since the virtual mouse started.
    std::function<std::int64_t()> now;
};

class VirtualMouse {
public:
    // `firstConnection` numbers the first plug; each later plug counts on
    // from it, so a connection number of an earlier run is not taken for one
    // of this run. The mouse starts plugged, with factory profiles.
    VirtualMouse(Hooks hooks, std::uint32_t processId, std::uint32_t firstConnection);
    VirtualMouse(const VirtualMouse&) = delete;
    VirtualMouse& operator=(const VirtualMouse&) = delete;

    // The state file's bytes, or nothing when there is no file yet. A file
    // that does not load leaves the factory profiles in place. Nothing is
    // saved until the memory first changes.
    vlink::StateOrigin LoadState(const std::optional<vlink::Bytes>& image);

    // One request from the pipe, one reply for it.
    vlink::Bytes Handle(vlink::ByteView request);
    vlink::Reply Serve(const vlink::Request& request);

    // --- what the window's controls do -------------------------------------
    vlink::Outcome Plug();
    vlink::Outcome Unplug();
    vlink::Outcome SelectProfile(int profile);
    // +1 / -1; `wrap` goes round from the last profile to the first.
    vlink::Outcome StepProfile(int direction, bool wrap);
    vlink::Outcome SetCpiStage(int stage);
    // To the next enabled stage in `direction`; none past either end.
    vlink::Outcome StepCpiStage(int direction);
    vlink::Outcome SetSensitivity(int x, int y);
    vlink::Outcome SetPollingRate(int rate);
    // Events sent to the host, in order; nothing when unplugged or out of range.
    std::optional<std::vector<MouseEvent>> PressButton(int button);
    vlink::Outcome RaiseEvent(MouseEvent event);
    void FailReads(int count);
    void FailWrites(int count);
    void UnplugAfter(int reports);
    void Reset();

    // --- what the window shows ------------------------------------------------
    const FirmwareModel& Model() const { return model_; }
    bool Plugged() const;
    vlink::StateOrigin Origin() const;
    std::size_t LogLines() const;
    std::string LastLogLine() const;
    std::vector<std::string> LogCopy() const;

private:
    struct Listener {
        std::uint64_t window;
        std::uint32_t eventMessage;
        std::uint32_t presenceMessage;
    };

    vlink::Reply SetFeature(const vlink::SetFeature& request);
    vlink::Reply GetFeature(const vlink::GetFeature& request);
    vlink::Reply OpenFeature();
    vlink::Reply Register(const vlink::RegisterWindow& request);
    vlink::Reply Unregister(const vlink::UnregisterWindow& request);
    vlink::Reply Status() const;

    // Under the lock: a change made on the mouse, reported when it happened.
    vlink::Outcome ActLocked(const std::function<std::optional<MouseEvent>()>& action);
    std::optional<MouseEvent> PressEffectLocked(int button, std::uint8_t code);
    std::optional<MouseEvent> StepCpiStageLocked(int direction, bool wrap);
    std::optional<MouseEvent> StepProfileLocked(int direction, bool wrap);
    void PostEventLocked(MouseEvent event);
    void PostPresenceLocked(bool plugged);
    bool UnplugLocked();
    // A report reached the mouse: counts down a pull asked for.
    void ReportReachedLocked();
    void AppendLogLocked(Direction direction, vlink::ByteView bytes);
    void PersistLocked();
    void Changed() const;

    Hooks hooks_;
    const std::uint32_t processId_;
    FirmwareModel model_;

    // One lock for the model and the rest, held for a whole request: messages
    // to windows go out in the order the changes happened, whichever thread
    // (one of the pipe's or the window's) made them.
    mutable std::mutex mutex_;
    bool plugged_ = true;
    int failWrites_ = 0;
    int unplugAfter_ = 0;  // reports still to come before the pull; 0: none asked for
    std::uint32_t connection_;
    std::vector<Listener> listeners_;
    std::vector<std::string> log_;
    vlink::Bytes savedImage_;
    vlink::StateOrigin origin_ = vlink::StateOrigin::kFactory;
};

}  // namespace tamber::vmouse
