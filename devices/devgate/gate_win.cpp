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
// its arrival.
void CGate::OpenMonitor(HWND window, UINT eventMessage, UINT presenceMessage) {
    const std::lock_guard lock(mutex_);
    Prepare();
    if (!pin_) pin_.Attach(ReferenceThisModule());
    monitoring_ = true;
    for (DeviceBackend* backend : Candidates()) backend->OpenMonitor(window, eventMessage, presenceMessage);
}

void CGate::CloseMonitor() {
    const std::lock_guard lock(mutex_);
    if (!monitoring_) return;
    for (DeviceBackend* backend : Candidates()) backend->CloseMonitor();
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
