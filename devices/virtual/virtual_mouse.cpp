/*
 * Simulates a mouse behind the pipe. Handle decodes a request, and Serve hands it to the method
 * for its kind. Each method takes mutex_, works on model_, and reports through hooks_: save for
 * the memory image, post for listener windows, now for log times and changed after state changes.
 * Feature reports need the mouse plugged and the current connection number, and each one that
 * reaches the mouse is logged. A connection number belongs to one plug: Plug advances it. Methods
 * named Locked expect mutex_ to be held already, and the public methods take it before calling
 * them.
 */
#include "devices/virtual/virtual_mouse.h"

#include <algorithm>
#include <cstdio>

#include "devices/virtual/button_functions.h"

namespace tamber::vmouse {

using vlink::Outcome;
using vlink::Reply;

namespace {

// Presence message values, as the device library posts them.
constexpr std::uint64_t kArrived = 1;
constexpr std::uint64_t kRemoved = 0;

// A reply without a body.
Reply Answer(Outcome outcome) { return {outcome, {}}; }
// A reply with a body is always kOk, which keeps the rule that DecodeReply enforces.
Reply Answer(vlink::Bytes body) { return {Outcome::kOk, std::move(body)}; }

// The memory of a mouse fresh from the factory, in image form.
vlink::Bytes FactoryImage(bool answersProbe) {
    // Keeps the probe behaviour chosen, so Reset does not change how the mouse answers a probe.
    const FirmwareModel fresh(answersProbe ? ProbeSupport::kAnswers : ProbeSupport::kSilent);
    return fresh.Save();
}

}  // namespace

// Builds the time in milliseconds, SET or GET, then each byte as two hex digits. For 1500 ms, a
// set and the bytes 05 A0, it gives "1500 SET 05 A0".
std::string FormatLogLine(std::int64_t milliseconds, Direction direction, vlink::ByteView bytes) {
    std::string line = std::to_string(milliseconds) + (direction == Direction::kSet ? " SET" : " GET");
    for (const std::uint8_t b : bytes) {
        // Room for a space, two digits and the terminator.
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", b);
        line += hex;
    }
    return line;
}

VirtualMouse::VirtualMouse(Hooks hooks, std::uint32_t processId, std::uint32_t firstConnection)
    : hooks_(std::move(hooks)), processId_(processId), connection_(firstConnection == 0 ? 1 : firstConnection) {
    // The starting image counts as saved, so PersistLocked writes only after a real change.
    savedImage_ = model_.Save();
}

vlink::StateOrigin VirtualMouse::LoadState(const std::optional<vlink::Bytes>& image) {
    std::lock_guard lock(mutex_);
    // No image means factory memory. Otherwise the origin records whether model_ accepted the
    // image.
    if (!image) origin_ = vlink::StateOrigin::kFactory;
    else origin_ = model_.Load(*image) ? vlink::StateOrigin::kLoaded : vlink::StateOrigin::kDamaged;
    // The loaded memory becomes the saved image, so loading does not write the file back.
    savedImage_ = model_.Save();
    Changed();
    return origin_;
}

// --- the pipe ---------------------------------------------------------------------

vlink::Bytes VirtualMouse::Handle(vlink::ByteView request) {
    const std::optional<vlink::Request> decoded = vlink::DecodeRequest(request);
    // Every request gets a reply. One that does not decode gets kBadRequest.
    return vlink::EncodeReply(decoded ? Serve(*decoded) : Answer(Outcome::kBadRequest));
}

Reply VirtualMouse::Serve(const vlink::Request& request) {
    struct Visitor {
        VirtualMouse& mouse;
        Reply operator()(const vlink::SetFeature& r) { return mouse.SetFeature(r); }
        Reply operator()(const vlink::GetFeature& r) { return mouse.GetFeature(r); }
        Reply operator()(const vlink::OpenFeature&) { return mouse.OpenFeature(); }
        Reply operator()(const vlink::RegisterWindow& r) { return mouse.Register(r); }
        Reply operator()(const vlink::UnregisterWindow& r) { return mouse.Unregister(r); }
        Reply operator()(const vlink::Status&) { return mouse.Status(); }
        // Dump and Log read members directly, so they lock here.
        Reply operator()(const vlink::Dump&) {
            std::lock_guard lock(mouse.mutex_);
            return Answer(mouse.model_.Save());
        }
        Reply operator()(const vlink::Log& r) {
            std::lock_guard lock(mouse.mutex_);
            return Answer(vlink::EncodeBody(vlink::LogChunk(mouse.log_, r.fromLine)));
        }
        Reply operator()(const vlink::Plug&) { return Answer(mouse.Plug()); }
        Reply operator()(const vlink::Unplug&) { return Answer(mouse.Unplug()); }
        Reply operator()(const vlink::RaiseEvent& r) { return Answer(mouse.RaiseEvent(r.event)); }
        Reply operator()(const vlink::FailReads& r) {
            mouse.FailReads(r.count);
            return Answer(Outcome::kOk);
        }
        Reply operator()(const vlink::FailWrites& r) {
            mouse.FailWrites(r.count);
            return Answer(Outcome::kOk);
        }
        Reply operator()(const vlink::UnplugAfter& r) {
            mouse.UnplugAfter(r.count);
            return Answer(Outcome::kOk);
        }
        Reply operator()(const vlink::Reset&) {
            mouse.Reset();
            return Answer(Outcome::kOk);
        }
        Reply operator()(const vlink::PressButton& r) {
            // Checked first so that an unplugged mouse answers kUnplugged. PressButton returns
            // nothing both when unplugged and for an unknown button, and that becomes kRefused.
            if (!mouse.Plugged()) return Answer(Outcome::kUnplugged);
            const auto events = mouse.PressButton(r.button);
            if (!events) return Answer(Outcome::kRefused);
            return Answer(vlink::EncodeBody(vlink::PressAnswer{*events}));
        }
        Reply operator()(const vlink::SelectProfile& r) { return Answer(mouse.SelectProfile(r.profile)); }
        Reply operator()(const vlink::SetCpiStage& r) { return Answer(mouse.SetCpiStage(r.stage)); }
        Reply operator()(const vlink::SetSensitivity& r) { return Answer(mouse.SetSensitivity(r.x, r.y)); }
        Reply operator()(const vlink::SetPollingRate& r) { return Answer(mouse.SetPollingRate(r.rate)); }
    };
    return std::visit(Visitor{*this}, request);
}

// --- feature reports ----------------------------------------------------------------

// Only reports that reach the mouse are logged: nothing crosses a pulled
// cable or a closed handle.
Reply VirtualMouse::SetFeature(const vlink::SetFeature& request) {
    std::lock_guard lock(mutex_);
    if (!plugged_) return Answer(Outcome::kUnplugged);
    // A connection number from an earlier plug gets kNotOpen.
    if (request.connection != connection_) return Answer(Outcome::kNotOpen);
    // A forced refusal comes before the model sees the report, so it is neither logged nor counted
    // by ReportReachedLocked.
    if (failWrites_ > 0) {
        --failWrites_;
        return Answer(Outcome::kRefused);
    }
    // A copy, because the model is given a mutable pointer.
    vlink::Bytes report = request.report;
    const int taken = model_.SetFeature(report.data(), static_cast<int>(report.size()));
    // Logged even when the model refused it, since it still reached the mouse.
    AppendLogLocked(Direction::kSet, request.report);
    PersistLocked();
    // Runs after the save, so a report that triggers the unplug is still kept. The reply still
    // gives the model's result.
    ReportReachedLocked();
    return Answer(taken ? Outcome::kOk : Outcome::kRefused);
}

Reply VirtualMouse::GetFeature(const vlink::GetFeature& request) {
    std::lock_guard lock(mutex_);
    if (!plugged_) return Answer(Outcome::kUnplugged);
    if (request.connection != connection_) return Answer(Outcome::kNotOpen);
    // The model fills the copy in place, and the filled copy is the reply body.
    vlink::Bytes buffer = request.buffer;
    const int answered = model_.GetFeature(buffer.data(), static_cast<int>(buffer.size()));
    // A refused read is logged with no bytes and still counts toward UnplugAfter.
    AppendLogLocked(Direction::kGet, answered ? vlink::ByteView(buffer) : vlink::ByteView{});
    ReportReachedLocked();
    if (!answered) return Answer(Outcome::kRefused);
    return Answer(std::move(buffer));
}

Reply VirtualMouse::OpenFeature() {
    std::lock_guard lock(mutex_);
    // The connection is reported as 0 while unplugged.
    return Answer(vlink::EncodeBody(vlink::OpenAnswer{plugged_, plugged_ ? connection_ : 0}));
}

// --- windows told about the mouse --------------------------------------------------

Reply VirtualMouse::Register(const vlink::RegisterWindow& request) {
    std::lock_guard lock(mutex_);
    const Listener listener{request.window, request.eventMessage, request.presenceMessage};
    const auto known = std::find_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.window == request.window; });
    // A window registers at most once. Registering it again replaces its messages.
    if (known != listeners_.end()) *known = listener;
    else listeners_.push_back(listener);
    // If the announcement cannot be posted, the window is dropped. The search is repeated because
    // push_back may have invalidated `known`.
    if (request.announce && plugged_ && !hooks_.post(listener.window, listener.presenceMessage, kArrived, 0))
        listeners_.erase(std::find_if(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& l) { return l.window == request.window; }));
    // The answer is sent even when the window was dropped.
    return Answer(vlink::EncodeBody(vlink::RegisterAnswer{plugged_, processId_}));
}

Reply VirtualMouse::Unregister(const vlink::UnregisterWindow& request) {
    std::lock_guard lock(mutex_);
    std::erase_if(listeners_, [&](const Listener& l) { return l.window == request.window; });
    return Answer(Outcome::kOk);
}

void VirtualMouse::PostPresenceLocked(bool plugged) {
    // A window whose post fails is removed, so a closed window is not tried again.
    std::erase_if(listeners_, [&](const Listener& l) {
        return !hooks_.post(l.window, l.presenceMessage, plugged ? kArrived : kRemoved, 0);
    });
}

void VirtualMouse::PostEventLocked(MouseEvent event) {
    std::erase_if(listeners_, [&](const Listener& l) {
        return !hooks_.post(l.window, l.eventMessage, event.eventClass, event.value);
    });
}

// --- the cable -----------------------------------------------------------------------

Outcome VirtualMouse::Plug() {
    std::lock_guard lock(mutex_);
    // Plugging twice changes nothing and keeps the connection.
    if (plugged_) return Outcome::kOk;
    plugged_ = true;
    // From 0xFFFFFFFF the increment wraps to 0, and the code skips it to 1.
    if (++connection_ == 0) connection_ = 1;  // 0 means "not open" to clients
    PostPresenceLocked(true);
    Changed();
    return Outcome::kOk;
}

Outcome VirtualMouse::Unplug() {
    std::lock_guard lock(mutex_);
    UnplugLocked();
    return Outcome::kOk;
}

bool VirtualMouse::UnplugLocked() {
    // A pending UnplugAfter is dropped even when already unplugged. Returns whether the state
    // changed.
    unplugAfter_ = 0;
    if (!plugged_) return false;
    plugged_ = false;
    // A mouse without power forgets the read it was asked to prepare; the
    // memory itself is kept. Reloading the model's own image drops exactly that.
    model_.Load(model_.Save());
    PostPresenceLocked(false);
    Changed();
    return true;
}

// --- actions on the mouse itself ------------------------------------------------------

Outcome VirtualMouse::ActLocked(const std::function<std::optional<MouseEvent>()>& action) {
    // The action runs only when plugged. An action that gives no event yields kRefused, and
    // nothing is posted or saved.
    if (!plugged_) return Outcome::kUnplugged;
    const std::optional<MouseEvent> event = action();
    if (!event) return Outcome::kRefused;
    PostEventLocked(*event);
    PersistLocked();
    Changed();
    return Outcome::kOk;
}

Outcome VirtualMouse::SelectProfile(int profile) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return model_.SelectProfileOnMouse(profile); });
}

Outcome VirtualMouse::StepProfile(int direction, bool wrap) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return StepProfileLocked(direction, wrap); });
}

Outcome VirtualMouse::SetCpiStage(int stage) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return model_.SetCpiStageOnMouse(stage); });
}

Outcome VirtualMouse::StepCpiStage(int direction) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return StepCpiStageLocked(direction, false); });
}

Outcome VirtualMouse::SetSensitivity(int x, int y) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return model_.SetSensitivityOnMouse(x, y); });
}

Outcome VirtualMouse::SetPollingRate(int rate) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return model_.SetPollingRateOnMouse(rate); });
}

Outcome VirtualMouse::RaiseEvent(MouseEvent event) {
    std::lock_guard lock(mutex_);
    return ActLocked([&] { return std::optional<MouseEvent>(event); });
}

std::optional<MouseEvent> VirtualMouse::StepProfileLocked(int direction, bool wrap) {
    int next = model_.CurrentProfile() + direction;
    // Adding kProfileCount before the modulo keeps -1 from the first profile as the last one.
    // Without wrap, the index out of range goes to SelectProfileOnMouse unchanged.
    if (wrap) next = (next + kProfileCount) % kProfileCount;
    return model_.SelectProfileOnMouse(next);
}

std::optional<MouseEvent> VirtualMouse::StepCpiStageLocked(int direction, bool wrap) {
    // With wrap, the model cycles the stages itself.
    if (wrap) return model_.CycleCpiStage();
    const std::optional<ProfileMemory> profile = model_.Profile(model_.CurrentProfile());
    const StoredSettings& s = profile->settings;
    // Walks toward `direction` to the next stage set in stageMask, skipping disabled ones. From
    // stage 1 with stages 0, 2 and 4 enabled, +1 gives 2 and -1 gives 0. From stage 4, +1 finds
    // none.
    for (int stage = s.cpiStage + direction; stage >= 0 && stage < kCpiStageCount; stage += direction)
        if (s.stageMask >> stage & 1) return model_.SetCpiStageOnMouse(stage);
    return std::nullopt;
}

std::optional<std::vector<MouseEvent>> VirtualMouse::PressButton(int button) {
    std::lock_guard lock(mutex_);
    const std::optional<ButtonEntry> entry = model_.Button(button);
    // Both an unknown button and an unplugged mouse give nothing, which Serve turns into kRefused.
    if (!plugged_ || !entry) return std::nullopt;
    std::vector<MouseEvent> sent;
    // A button whose work the mouse does unseen is still pressed: no event.
    ActLocked([&]() -> std::optional<MouseEvent> {
        std::optional<MouseEvent> event = PressEffectLocked(button, entry->code);
        if (event) sent.push_back(*event);
        return event;
    });
    return sent;
}

std::optional<MouseEvent> VirtualMouse::PressEffectLocked(int button, std::uint8_t code) {
    switch (EffectOfPress(code)) {
    case PressEffect::kNone: return std::nullopt;
    case PressEffect::kHostEvent:
        // The model's own event for the button comes first. HostEventForPress is used only when
        // the model gives none.
        if (const auto event = model_.PressButton(button)) return event;
        return HostEventForPress(code);
    case PressEffect::kCycleCpi: return StepCpiStageLocked(+1, true);
    case PressEffect::kCpiUp: return StepCpiStageLocked(+1, false);
    case PressEffect::kCpiDown: return StepCpiStageLocked(-1, false);
    case PressEffect::kNextProfile: return StepProfileLocked(+1, false);
    case PressEffect::kPreviousProfile: return StepProfileLocked(-1, false);
    case PressEffect::kCycleProfiles: return StepProfileLocked(+1, true);
    }
    // Reached only for an effect value that no case names.
    return std::nullopt;
}

// --- faults and factory state -------------------------------------------------------------

void VirtualMouse::FailReads(int count) {
    std::lock_guard lock(mutex_);
    // Reads are failed by the model itself, unlike writes, which are counted here.
    model_.FailNextReads(count);
    Changed();
}

void VirtualMouse::FailWrites(int count) {
    std::lock_guard lock(mutex_);
    // Negative counts become 0, which means no forced failures.
    failWrites_ = std::max(count, 0);
}

void VirtualMouse::UnplugAfter(int reports) {
    std::lock_guard lock(mutex_);
    // 0 cancels a pending unplug.
    unplugAfter_ = std::max(reports, 0);
}

void VirtualMouse::ReportReachedLocked() {
    // With UnplugAfter(2), the first report leaves 1 and the second reaches 0 and unplugs. At 0
    // nothing is counted.
    if (unplugAfter_ > 0 && --unplugAfter_ == 0) UnplugLocked();
}

void VirtualMouse::Reset() {
    std::lock_guard lock(mutex_);
    // The plug state, connection and log are kept, and only the memory returns to factory.
    model_.Load(FactoryImage(model_.AnswersProbe()));
    PersistLocked();
    Changed();
}

// --- what is shown --------------------------------------------------------------------------

Reply VirtualMouse::Status() const {
    std::lock_guard lock(mutex_);
    vlink::StatusAnswer a;
    a.plugged = plugged_;
    a.profile = static_cast<std::uint8_t>(model_.CurrentProfile());
    a.cpiStage = static_cast<std::uint8_t>(model_.CpiStage());
    // 0 when the model gives no level for the active stage.
    a.cpiLevelX = model_.CpiLevel() ? model_.CpiLevel()->x : 0;
    a.answersProbe = model_.AnswersProbe();
    a.hostMode = model_.HostMode();
    a.origin = origin_;
    a.logLines = static_cast<std::uint32_t>(log_.size());
    a.processId = processId_;
    return Answer(vlink::EncodeBody(a));
}

bool VirtualMouse::Plugged() const {
    std::lock_guard lock(mutex_);
    return plugged_;
}

vlink::StateOrigin VirtualMouse::Origin() const {
    std::lock_guard lock(mutex_);
    return origin_;
}

std::size_t VirtualMouse::LogLines() const {
    std::lock_guard lock(mutex_);
    return log_.size();
}

std::string VirtualMouse::LastLogLine() const {
    std::lock_guard lock(mutex_);
    return log_.empty() ? std::string() : log_.back();
}

std::vector<std::string> VirtualMouse::LogCopy() const {
    std::lock_guard lock(mutex_);
    // A copy taken under the lock, so the caller reads it without holding mutex_.
    return log_;
}

void VirtualMouse::AppendLogLocked(Direction direction, vlink::ByteView bytes) {
    // The time comes from hooks_.now.
    log_.push_back(FormatLogLine(hooks_.now(), direction, bytes));
    Changed();
}

// The whole image is compared rather than tracked field by field, so no
// change the model makes can be missed, and a report that changes nothing
// writes nothing.
void VirtualMouse::PersistLocked() {
    vlink::Bytes image = model_.Save();
    // An unchanged image skips the save hook entirely.
    if (image == savedImage_) return;
    savedImage_ = std::move(image);
    hooks_.save(savedImage_);
}

void VirtualMouse::Changed() const {
    // The hook is optional. It runs while the caller still holds mutex_.
    if (hooks_.changed) hooks_.changed();
}

}  // namespace tamber::vmouse
