// Monitor's hidden main window: it owns the mouse, the authoritative
// settings and their shared block, the worker thread and the tray icon, and
// its message table is the Monitor side of the protocol between the programs.
#pragma once

#include <windows.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "common/shared_block_win.h"
#include "monitor/app/monitor_copy.h"
#include "monitor/app/pointer_worker_win.h"
#include "monitor/app/tray_icon_win.h"
#include "monitor/device/ansi_codec_win.h"
#include "monitor/device/device_library_win.h"
#include "monitor/events/device_event.h"
#include "monitor/events/event_rules.h"
#include "monitor/events/media_win.h"
#include "monitor/events/osd_link_win.h"
#include "monitor/worker/sleep_clock_win.h"
#include "monitor/worker/worker_host_win.h"
#include "monitor/worker/worker_sequences.h"
#include "monitor/worker/worker_thread_win.h"
#include "winlib/handles.h"
#include "winlib/language.h"
#include "winlib/window.h"

namespace tamber {

// Whether the mouse is there: absent since start, present, or removed.
enum class DevicePresence : int { AbsentAtStart = 0, Present = 1, Removed = 2 };

class CMonitorWnd final : public win::CWindow {
public:
    explicit CMonitorWnd(bool openConfigurationAtStart);

    // The hidden tool window; false when start-up refused (for example
    // because the guard mutex already exists).
    bool CreateHidden();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnFinalMessage() override;

private:
    LRESULT OnCreate();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    void OnCopyData(const COPYDATASTRUCT* data);
    void OnTrayNotify(LPARAM mouseMessage);
    void OnApply(WPARAM kind);
    void OnReloadShared();
    void OnDeviceEvent(DeviceEvent event);
    void OnCommand(WORD id);

    void LoadSettings();
    void StartWorker();
    void RunRequest(WorkerRequest request);
    void OpenSharedBlock(bool& refused);
    void ConnectMouse();
    void OnMouseArrived();
    void OnMouseRemoved();
    void OnProfileChanged(int profile);
    void OnSettingChanged(const EventAction& action);
    void OnMacroStarted(int button);
    void OnRunProgram(int button);
    void OnTilt(int value);
    void CheckGameProfile();
    void SwitchToProfile(int profile);
    void PublishCopy();
    void ShowProfileOnDisplay(int profile);
    ButtonSlot CurrentSlot(int button);
    void OpenConfiguration();
    void PutPointerSettingsInForce(bool saveCurrentProfile, bool writeRegistryFirst);
    void ApplyPointerSettingsOfCurrentProfile(bool writeRegistryFirst);
    void AnswerApply();
    HWND OptionWindow();
    void ShowTrayIcon();
    void RegisterSession();
    void UnregisterSession();
    bool MousePresent() const { return presence_.load() == DevicePresence::Present; }

    const bool open_configuration_at_start_;
    std::wstring folder_;
    win::CLanguage language_;
    win::CModule wtsapi_;
    bool session_registered_ = false;
    win::CRegKey mouse_key_;
    CDeviceLibrary device_;
    CMonitorCopy copy_;
    std::unique_ptr<SettingsBlock> scratch_;  // window thread only
    CSharedBlock shared_;
    std::optional<COsdLink> osd_;
    CWorkerThread worker_;
    CPointerWorker pointer_worker_;
    CSystemAnsiCodec ansi_;
    CSleepClock clock_;
    std::optional<CWorkerHost> worker_host_;
    std::optional<WorkerSequences> sequences_;
    CTrayIcon tray_;
    std::atomic<DevicePresence> presence_{DevicePresence::AbsentAtStart};
    std::atomic<bool> encoded_cpi_mode_{false};
    HWND option_window_ = nullptr;  // as last found; window thread only
    std::uint32_t last_event_ = 0;
    int last_tilt_ = 0;
    std::optional<CMediaActions> media_;
};

}  // namespace tamber
