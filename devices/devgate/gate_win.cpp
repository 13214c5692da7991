#include "gate_win.h"

#include "common/program_folder_win.h"
#include "gate_settings_win.h"
#include "hid_backend_win.h"
#include "this_module_win.h"

namespace tamber::devgate {

namespace {

std::wstring SettingsPath() {
    wchar_t path[MAX_PATH + 1] = {};
    ::GetModuleFileNameW(ThisModule(), path, MAX_PATH);
    return FolderOf(path) + kSettingsFileName;
}

}  // namespace

CGate::CGate(std::unique_ptr<DeviceBackend> preferred, std::unique_ptr<DeviceBackend> fallback)
    : prepared_(true), hid_(std::move(preferred)), virtual_(std::move(fallback)) {}

// Settings are read and backends made on the first call rather than at
// load time, where the loader lock forbids most of what they need.
void CGate::Prepare() {
    if (prepared_) return;
    const GateSettings settings = ReadGateSettings(SettingsPath());
    if (settings.backend != BackendChoice::Virtual) hid_ = CreateHidBackend(settings.hid);
    if (settings.backend != BackendChoice::Hid) virtual_ = CreateVirtualBackend();
    prepared_ = true;
}

// In order of preference: in auto, the real mouse before the virtual one.
std::vector<DeviceBackend*> CGate::Candidates() const {
    std::vector<DeviceBackend*> candidates;
    if (hid_) candidates.push_back(hid_.get());
    if (virtual_) candidates.push_back(virtual_.get());
    return candidates;
}

// Every chosen backend is watched, so that in auto either mouse can report
// its arrival. They report through the relay, which lets through only the
// presence changes of the mouse Monitor uses (PresenceCounts); without a
// relay they report to Monitor's window themselves.
void CGate::OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) {
    const std::lock_guard lock(mutex_);
    Prepare();
    if (!pin_) pin_.Attach(ReferenceThisModule());
    monitoring_ = true;
    const std::vector<DeviceBackend*> candidates = Candidates();
    const bool relayed =
        relay_.Start(window, eventMessage, presenceMessage, [this](std::size_t backend) { return PresenceCounts(backend); });
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (relayed)
            candidates[i]->OpenMonitor(relay_.Window(), CPresenceRelay::kEventMessage,
                                       CPresenceRelay::PresenceMessageOf(i));
        else
            candidates[i]->OpenMonitor(window, eventMessage, presenceMessage);
    }
}

// Monitor hears of the arrival and removal of the mouse whose feature
// interface is open, or, when none is, of the one an open would choose: the
// first present in order of preference. Asked on the relay's thread, where
// the gate's lock may be held by a CloseMonitor waiting for that thread: it
// reads only what does not change while a monitor runs.
bool CGate::PresenceCounts(std::size_t backend) const {
    const std::vector<DeviceBackend*> candidates = Candidates();
    if (backend >= candidates.size()) return false;
    if (const DeviceBackend* holder = feature_.load()) return holder == candidates[backend];
    for (std::size_t i = 0; i < backend; ++i)
        if (candidates[i]->IsPresent()) return false;
    return true;
}

void CGate::CloseMonitor() {
    const std::lock_guard lock(mutex_);
    if (!monitoring_) return;
    for (DeviceBackend* backend : Candidates()) backend->CloseMonitor();
    relay_.Stop();
    monitoring_ = false;
    // The caller holds its own reference: this never unloads the library
    // under the running call.
    pin_.Close();
}

// The choice is made again at every open: in auto, a real mouse plugged in
// since the last one wins over the virtual mouse.
bool CGate::OpenFeature() {
    const std::lock_guard lock(mutex_);
    Prepare();
    if (DeviceBackend* previous = feature_.exchange(nullptr)) previous->CloseFeature();
    for (DeviceBackend* backend : Candidates()) {
        if (backend->OpenFeature()) {
            feature_ = backend;
            return true;
        }
    }
    return false;
}

void CGate::CloseFeature() {
    const std::lock_guard lock(mutex_);
    if (DeviceBackend* previous = feature_.exchange(nullptr)) previous->CloseFeature();
}

int CGate::SetFeature(std::uint8_t* report, int length) {
    DeviceBackend* backend = feature_.load();
    if (!backend || !report || length <= 0) return 0;
    return backend->SetFeature(report, length);
}

int CGate::GetFeature(std::uint8_t* report, int length) {
    DeviceBackend* backend = feature_.load();
    if (!backend || !report || length <= 0) return 0;
    return backend->GetFeature(report, length);
}

}  // namespace tamber::devgate
