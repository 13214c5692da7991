/*
 * Monitor's hidden window joins the mouse to the rest of the suite. OnCreate loads the settings
 * into copy_, publishes them through the shared block, starts the report worker and the pointer
 * worker, and connects the device. Device events, timers, tray clicks and messages from Option all
 * arrive on the window thread. Each handler changes copy_ under its lock and republishes the
 * block, then hands slow work to other threads: report exchanges to worker_, and storing and
 * pointer settings to pointer_worker_. scratch_ is one window-thread buffer reused for every load,
 * fetch and publish. OnDestroy stops the workers before the host-ending report and then releases
 * the rest.
 */
#include "monitor_wnd.h"

#include <commctrl.h>
#include <objbase.h>
#include <shellapi.h>

#include <cwchar>
#include <iterator>

#include "common/messages.h"
#include "common/pointer_registry_win.h"
#include "common/profile_store_win.h"
#include "common/program_folder_win.h"
#include "monitor/app/monitor_strings.h"
#include "common/text_field.h"
#include "monitor/device/host_reports.h"
#include "monitor/events/game_switch_win.h"
#include "monitor/events/tilt_rules.h"
#include "monitor/events/tilt_scroll_win.h"
#include "winlib/debug_out.h"
#include "winlib/wide.h"

namespace tamber {

using win::DebugOut;

namespace {

constexpr wchar_t kWindowClass[] = L"TamberMonitorWnd";

// Every 2 s the foreground program is matched against the profiles' game files. The timer runs
// only while the mouse is present: it is set on connect and arrival and killed on removal.
constexpr UINT_PTR kGameSwitchTimer = 500;
constexpr UINT kGameSwitchPeriodMs = 2000;
// A one-shot timer: OnTimer kills it on its first tick, so each connect at start posts one
// read-back 200 ms later.
constexpr UINT_PTR kReadAllTimer = 502;
constexpr UINT kReadAllDelayMs = 200;

// The session service may still be starting at logon: try for ten seconds.
constexpr int kSessionRegisterAttempts = 10;
// Up to ten tries, 1 s apart, made while WM_CREATE is handled, so window creation can be held up
// for about ten seconds.
constexpr DWORD kSessionRegisterRetryMs = 1000;

// The program file of the configuration program, without extension.
constexpr wchar_t kOptionProgram[] = L"Option";

using RegisterSessionFn = BOOL(WINAPI*)(HWND, DWORD);
using UnregisterSessionFn = BOOL(WINAPI*)(HWND);
// Zero asks for notifications of this session only.
constexpr DWORD kNotifyForThisSession = 0;

// Looks up an export by name and casts it to the wanted function type. A module that failed to
// load gives nullptr, and so does a missing export.
template <typename Fn>
Fn Proc(HMODULE module, const char* name) {
    return module ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(module, name))) : nullptr;
}

// A minimised window is restored first, so it actually shows when raised.
void BringToFront(HWND wnd) {
    if (::IsIconic(wnd)) ::ShowWindow(wnd, SW_RESTORE);
    ::SetForegroundWindow(wnd);
    ::SetActiveWindow(wnd);
}

}  // namespace

// scratch_ lives on the heap, because the settings block is too large for the stack.
CMonitorWnd::CMonitorWnd(bool openConfigurationAtStart)
    : open_configuration_at_start_(openConfigurationAtStart), scratch_(std::make_unique<SettingsBlock>()) {}

// A popup window created without WS_VISIBLE and with no task-bar button. It exists to receive
// messages and to be found by its title from other processes.
bool CMonitorWnd::CreateHidden() {
    CreateArgs args;
    args.className = kWindowClass;
    args.title = kMonitorWindowTitle;
    args.style = WS_POPUP;
    args.exStyle = WS_EX_TOOLWINDOW;  // no task-bar button
    args.x = 100;
    args.y = 100;
    args.width = 100;
    args.height = 100;
    return Create(args);
}

// Dispatch on the window thread. Device messages return 1 and WM_COPYDATA returns TRUE to tell the
// sender they were handled; anything else goes to the default procedure.
LRESULT CMonitorWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate();
        case WM_DESTROY: OnDestroy(); return 0;
        case WM_TIMER: OnTimer(wParam); return 0;
        case WM_COPYDATA: OnCopyData(reinterpret_cast<const COPYDATASTRUCT*>(lParam)); return TRUE;
        // Acknowledged but ignored; arrival and removal reach this window through the device
        // monitor's own messages.
        case WM_DEVICECHANGE: return TRUE;
        case WM_ENDSESSION:
            if (wParam) ::DestroyWindow(Handle());  // logging off: shut down in order
            return 0;
        case WM_COMMAND: OnCommand(LOWORD(wParam)); return 0;
        case msg::kTrayNotify: OnTrayNotify(lParam); return 0;
        case msg::kApply: OnApply(wParam); return 0;
        case msg::kReloadShared: OnReloadShared(); return 0;
        // Unlike kReloadShared, this also puts the freshly fetched pointer settings in force, and
        // waits until they are.
        case msg::kReloadSharedApply:
            OnReloadShared();
            pointer_worker_.RunAndWait(false, false);
            return 0;
        case msg::kReserved1274: return 0;
        case msg::kDeviceEvent: OnDeviceEvent(EventFromMessage(wParam, lParam)); return 1;
        case msg::kDevicePresence: OnDeviceEvent(EventFromPresence(wParam)); return 1;
        case msg::kReserved1327: return 1;
        default: return Default(message, wParam, lParam);
    }
}

// Runs once the window is gone. Ending the message loop here makes CMonitorApp::Run return 0.
void CMonitorWnd::OnFinalMessage() { ::PostQuitMessage(0); }

// --- start-up and shut-down ------------------------------------------------

LRESULT CMonitorWnd::OnCreate() {
    ::CoInitialize(nullptr);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);

    // Order matters here. The folder locates the language, display and device files. The settings
    // must be in scratch_ before OpenSharedBlock publishes it. The worker needs the shared block
    // and the display. ConnectMouse comes after the worker, because its timer posts to it.
    folder_ = ProgramFolder();
    language_.Load(folder_);
    osd_.emplace(folder_);
    media_.emplace(Handle());
    RegisterSession();

    HKEY key = nullptr;
    // The mouse key is created if missing. On failure mouse_key_ is left unattached, and the
    // pointer settings are applied without it.
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, kMouseKeyPath, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key,
                          nullptr) == ERROR_SUCCESS)
        mouse_key_.Attach(key);

    device_.Load(folder_);
    LoadSettings();
    osd_->ReloadSettings();

    bool refused = false;
    OpenSharedBlock(refused);
    // Returning -1 from WM_CREATE makes window creation fail, so CreateHidden returns false and
    // the application does not run. The device library loaded above is released first.
    if (refused) {
        device_.Unload();
        return -1;
    }

    StartWorker();
    device_.OpenDevMonitor(Handle(), msg::kDeviceEvent, msg::kDevicePresence);
    ConnectMouse();
    // Writes the presence that ConnectMouse settled on, as its integer value.
    CProfileStore(folder_).WriteDevicePresence(static_cast<int>(presence_.load()));
    // The pointer worker runs PutPointerSettingsInForce off the window thread. The first run is
    // waited for, so the current profile's pointer settings are in force before the display
    // applets start.
    pointer_worker_.Start([this](bool saveCurrentProfile, bool writeRegistryFirst) {
        PutPointerSettingsInForce(saveCurrentProfile, writeRegistryFirst);
    });
    pointer_worker_.RunAndWait(false, false);
    osd_->StartApplets();
    return 0;
}

void CMonitorWnd::LoadSettings() {
    ClearBlock(*scratch_);
    // If the store cannot load, every profile falls back to DefaultFillAll.
    if (!CProfileStore(folder_).LoadAll(*scratch_)) DefaultFillAll(*scratch_);
    // copy_ gets the loaded block, and scratch_ still holds it for OpenSharedBlock to publish.
    copy_.Replace(*scratch_);
}

void CMonitorWnd::OpenSharedBlock(bool& refused) {
    // Every outcome except GuardExists lets start-up go on. The loaded settings are published only
    // for a block that was created or taken over and is mapped.
    switch (shared_.Create()) {
        case CSharedBlock::CreateResult::GuardExists:
            DebugOut(L"CMonitorWnd: the guard mutex belongs to someone else; not starting\n");
            refused = true;
            return;
        case CSharedBlock::CreateResult::TakenOver:
            DebugOut(L"CMonitorWnd: taking over the shared block of a Monitor that ended abnormally\n");
            if (shared_.IsMapped()) shared_.Publish(*scratch_);
            return;
        case CSharedBlock::CreateResult::Failed:
            DebugOut(L"CMonitorWnd: no shared block; running without publishing\n");
            return;
        case CSharedBlock::CreateResult::Created:
            if (shared_.IsMapped()) shared_.Publish(*scratch_);
            return;
    }
}

void CMonitorWnd::StartWorker() {
    worker_host_.emplace(folder_, shared_, osd_->ShowsProfile());
    sequences_.emplace(device_, copy_, clock_, *worker_host_, ansi_, worker_.AbortFlag(), encoded_cpi_mode_);
    // An apply asked for while the mouse was there is answered even when the
    // mouse has gone before its turn: Option waits for that answer.
    worker_.OnDropped([this](WorkerRequest request) {
        // Other dropped requests need no answer.
        if (request == WorkerRequest::ApplyChanged) worker_host_->ApplyDone();
    });
    // Requests run on the worker thread through RunRequest. The second callable lets the worker
    // ask whether the mouse is present.
    worker_.Start([this](WorkerRequest request, LPARAM) { RunRequest(request); }, [this] { return MousePresent(); });
}

// On the worker thread.
void CMonitorWnd::RunRequest(WorkerRequest request) {
    switch (request) {
        case WorkerRequest::ApplyChanged: sequences_->ApplyChanged(); return;
        case WorkerRequest::ReadAll: sequences_->ReadAll(); return;
        case WorkerRequest::SelectCurrent: sequences_->SelectCurrent(); return;
    }
}

// The mouse at start: when it answers, it gets a read-back shortly and the
// tray icon shows.
void CMonitorWnd::ConnectMouse() {
    // Without the feature device the mouse counts as absent: no timers, no tray icon, and Option
    // is not opened even when asked for.
    if (!device_.OpenFeatureDevice()) {
        presence_ = DevicePresence::AbsentAtStart;
        return;
    }
    ::SetTimer(Handle(), kGameSwitchTimer, kGameSwitchPeriodMs, nullptr);
    // The probe decides how CPI levels in settings answers are decoded, so it is read before the
    // read-back is scheduled.
    encoded_cpi_mode_ = ReadProbe(device_);
    ::SetTimer(Handle(), kReadAllTimer, kReadAllDelayMs, nullptr);
    ShowTrayIcon();
    if (open_configuration_at_start_) OpenConfiguration();
    presence_ = DevicePresence::Present;
}

void CMonitorWnd::OnDestroy() {
    ::KillTimer(Handle(), kGameSwitchTimer);
    ::KillTimer(Handle(), kReadAllTimer);
    // The worker stops first, its queue dropped: the report that tells the
    // mouse its host is ending must be the last one it gets.
    worker_.Stop();
    SendHostMode(device_, kHostEnding);
    pointer_worker_.Stop();
    // Posted rather than sent, so shut-down does not wait on Option.
    if (const HWND option = OptionWindow()) ::PostMessageW(option, WM_CLOSE, 0, 0);
    if (osd_) osd_->CloseApplets();
    device_.CloseDevMonitor();
    device_.CloseFeatureDevice();
    device_.Unload();
    UnregisterSession();
    ::CoUninitialize();
    // Closed only after both workers have stopped, because the worker host publishes through the
    // shared block.
    shared_.Close();
    tray_.Remove();
    language_.Unload();
}

void CMonitorWnd::RegisterSession() {
    // From the system folder only: a copy beside the program is never loaded.
    wtsapi_.Attach(::LoadLibraryExW(L"wtsapi32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
    // A missing library or export leaves the session unregistered. UnregisterSession then only
    // frees the library.
    const auto reg = Proc<RegisterSessionFn>(wtsapi_.Get(), "WTSRegisterSessionNotification");
    if (!reg) return;
    // Every failed try sleeps 1 s, the last one included, so ten failures hold this thread for ten
    // seconds.
    for (int attempt = 0; attempt < kSessionRegisterAttempts && !session_registered_; ++attempt) {
        session_registered_ = reg(Handle(), kNotifyForThisSession) != FALSE;
        if (!session_registered_) ::Sleep(kSessionRegisterRetryMs);
    }
}

void CMonitorWnd::UnregisterSession() {
    // Unregisters only what was registered. The export is looked up again because no pointer to it
    // is kept.
    if (session_registered_)
        if (const auto unreg = Proc<UnregisterSessionFn>(wtsapi_.Get(), "WTSUnRegisterSessionNotification"))
            unreg(Handle());
    session_registered_ = false;
    wtsapi_.Close();
}

// --- messages --------------------------------------------------------------

void CMonitorWnd::OnTimer(UINT_PTR id) {
    if (id == kGameSwitchTimer) CheckGameProfile();
    if (id == kReadAllTimer) {
        ::KillTimer(Handle(), kReadAllTimer);
        worker_.Post(WorkerRequest::ReadAll);
    }
}

// Text sent by another process is decoded by OsdMessageFromCopyData. A null struct, or data that
// yields no text, is dropped.
void CMonitorWnd::OnCopyData(const COPYDATASTRUCT* data) {
    if (!data) return;
    if (const auto text = OsdMessageFromCopyData(data->lpData, data->cbData))
        osd_->ShowMessage(*text, MousePresent());
}

void CMonitorWnd::OnTrayNotify(LPARAM mouseMessage) {
    switch (mouseMessage) {
        // A single click raises the window's last active popup; a double click opens Option or
        // raises it.
        case WM_LBUTTONDOWN: BringToFront(::GetLastActivePopup(Handle())); return;
        case WM_LBUTTONDBLCLK:
            DebugOut(L"OnSystrayNotify WM_LBUTTONDBLCLK\n");
            OpenConfiguration();
            return;
        case WM_RBUTTONDOWN:
            ::SetForegroundWindow(::GetLastActivePopup(Handle()));
            CTrayIcon::ShowMenu(Handle(), language_.Text(text::kTrayOpenConfiguration),
                                language_.Text(text::kTrayExit));
            return;
        default: return;
    }
}

// Option has written the shared block. It becomes the copy and counts as an apply, then the
// pointer settings, the display and, with the mouse present, the device follow. If the mouse is
// absent or the post is refused, Option is answered at once, since no worker will answer it.
void CMonitorWnd::OnApply(WPARAM kind) {
    if (shared_.Fetch(*scratch_)) copy_.Apply(*scratch_);
    pointer_worker_.RunAndWait(false, false);
    osd_->ReloadSettings();
    osd_->PostSettings();
    if (MousePresent() && worker_.Post(WorkerRequest::ApplyChanged, static_cast<LPARAM>(kind))) return;
    AnswerApply();
}

// Tells Option its apply is finished. Nothing is sent when no Option window is found.
void CMonitorWnd::AnswerApply() {
    const HWND option = OptionWindow();
    if (!option) DebugOut(L"OnApplyAllSetting Don't find Tesk Option Dialog\n");
    DebugOut(L"OnApplyAllSetting  Send Enable OK/Apply Button\n");
    if (option) ::PostMessageW(option, msg::kApplyDone, 0, 0);
}

// Option's window, found by its title. The window found is kept while it
// still bears that title: the mouse may report a thousand changes a second,
// and each search asks the system for the title of every top-level window.
HWND CMonitorWnd::OptionWindow() {
    // One unit longer than the title and zeroed, so a window title longer than kOptionWindowTitle
    // keeps an extra character and fails the comparison. For example, a 10-character constant
    // gives 12 units, which read up to 11 characters.
    wchar_t title[std::size(kOptionWindowTitle) + 1] = {};
    if (option_window_ &&
        ::InternalGetWindowText(option_window_, title, static_cast<int>(std::size(title))) > 0 &&
        std::wcscmp(title, kOptionWindowTitle) == 0)
        return option_window_;
    // A stale or renamed handle is replaced by a fresh search, which gives nullptr when Option is
    // not running.
    option_window_ = ::FindWindowW(nullptr, kOptionWindowTitle);
    return option_window_;
}

void CMonitorWnd::OnReloadShared() {
    // Replace, not Apply: a reload is not counted as an apply, so a read-back already running may
    // still commit what it read.
    if (shared_.Fetch(*scratch_)) copy_.Replace(*scratch_);
}

void CMonitorWnd::OnCommand(WORD id) {
    if (id == cmd::kOpenConfiguration) OpenConfiguration();
    if (id == cmd::kExitMonitor) ::PostMessageW(Handle(), WM_CLOSE, 0, 0);
}

void CMonitorWnd::OnDeviceEvent(DeviceEvent event) {
    last_event_ = event.Code();
    const EventAction action = Classify(event);
    switch (action.kind) {
        case EventKind::None: return;
        case EventKind::Tilt: OnTilt(action.value); return;
        case EventKind::ProfileChanged: OnProfileChanged(action.index); return;
        case EventKind::MacroStarted: OnMacroStarted(action.index); return;
        case EventKind::RunProgram: OnRunProgram(action.index); return;
        case EventKind::Arrived: OnMouseArrived(); return;
        case EventKind::Removed: OnMouseRemoved(); return;
        case EventKind::OpenConfiguration: OpenConfiguration(); return;
        case EventKind::CpiStageChanged:
        case EventKind::SensitivityChanged:
        case EventKind::PollingChanged: OnSettingChanged(action); return;
        case EventKind::Media:
            if (action.pressed) {
                // The media option is read from the effective profile under the lock, and the
                // action itself runs outside it.
                const int option = copy_.With([](SettingsBlock& b) { return b.Profiles[EffectiveProfile(b)].MediaOption; });
                media_->Run(action.index, option);
            }
            return;
    }
}

// --- what the mouse reports ---------------------------------------------------

void CMonitorWnd::OnProfileChanged(int profile) {
    copy_.With([&](SettingsBlock& b) { b.CurrentProfile = profile; });
    // Published before Option is told, so Option reading the block on kProfileChanged finds the
    // new profile.
    PublishCopy();
    // Stored and put into force on the pointer thread: a mouse that changes
    // profile many times a second gets the last one, and this window keeps
    // answering meanwhile.
    pointer_worker_.Request(true, true);
    if (const HWND option = OptionWindow())
        ::PostMessageW(option, msg::kProfileChanged, 0, 0);
    ShowProfileOnDisplay(profile);
}

void CMonitorWnd::OnSettingChanged(const EventAction& action) {
    std::u16string cpiText;
    // All changes go to the effective profile in one locked step. The CPI text is built inside it,
    // so it matches the stage just stored.
    copy_.With([&](SettingsBlock& b) {
        ProfileRecord& p = b.Profiles[EffectiveProfile(b)];
        if (action.kind == EventKind::CpiStageChanged) {
            p.CpiStep = action.index;
            cpiText = CpiStageText(p, action.index);
        }
        if (action.kind == EventKind::PollingChanged) p.PollingRate = action.index;
        // A zero x or y leaves the stored sensitivity as it is.
        if (action.x) p.Sensitivity_X = action.x;
        if (action.y) p.Sensitivity_Y = action.y;
    });
    PublishCopy();
    if (const HWND option = OptionWindow())
        ::PostMessageW(option, msg::kSettingChanged, 0, 0);
    // The CPI message shows only for a stage change, and only when the display is set to show CPI.
    if (!cpiText.empty() && osd_->Settings().ShowsCpi()) osd_->ShowMessage(cpiText, true);
}

void CMonitorWnd::OnMacroStarted(int button) {
    if (!osd_->Settings().ShowsMacro()) return;
    // The slot is copied out, so the lock is not held while the display or the shell works.
    const ButtonSlot slot = CurrentSlot(button);
    if (slot.FunctionCode != fn::kMacro) return;
    osd_->ShowMacro(button, FieldText(slot.SlotName));
}

void CMonitorWnd::OnRunProgram(int button) {
    const ButtonSlot slot = CurrentSlot(button);
    if (slot.FunctionCode != fn::kRunProgram) return;
    const std::wstring program = win::ToWide(FieldText(slot.ProgramPath));
    if (!program.empty()) ::ShellExecuteW(Handle(), L"open", program.c_str(), nullptr, nullptr, SW_SHOW);
}

// Each tilt event scrolls once; holding the wheel tilted sends more events.
void CMonitorWnd::OnTilt(int value) {
    last_tilt_ = value;
    // The event value is taken as 16 bits. A step of 0 means no scrolling.
    const int step = TiltStepOf(static_cast<std::uint16_t>(value));
    if (step == 0) return;
    const int speed = copy_.With([](SettingsBlock& b) { return b.Profiles[EffectiveProfile(b)].TiltSpeed; });
    TiltScroll(step, speed);
}

// button must be a valid index into MacroKeyInfo.
ButtonSlot CMonitorWnd::CurrentSlot(int button) {
    return copy_.With([&](SettingsBlock& b) { return b.Profiles[EffectiveProfile(b)].MacroKeyInfo[button]; });
}

// --- game profile switching -------------------------------------------------------

void CMonitorWnd::CheckGameProfile() {
    // The current profile and the game files are read in one locked step so they agree. Matching
    // against the foreground program runs outside the lock.
    int current = 0;
    const GameFiles games = copy_.With([&](SettingsBlock& b) {
        current = b.CurrentProfile;
        return GameFilesOf(b);
    });
    const auto match = ForegroundGameProfile(games);
    // No switch when the match is already current, so the 2-second timer does not repeat reports
    // to the mouse.
    if (match && *match != current) SwitchToProfile(*match);
}

// The profile is not written to config.ini here: the next save stores it.
void CMonitorWnd::SwitchToProfile(int profile) {
    copy_.With([&](SettingsBlock& b) { b.CurrentProfile = profile; });
    PublishCopy();
    // The device is told through the worker. The pointer settings go in force without saving the
    // profile but with the registry written first.
    worker_.Post(WorkerRequest::SelectCurrent);
    pointer_worker_.Request(false, true);
    if (const HWND option = OptionWindow())
        ::PostMessageW(option, msg::kProfileChanged, 0, 0);
    ShowProfileOnDisplay(profile);
}

// Snapshot, then publish, so the lock is not held while the shared block is written. Window thread
// only, because scratch_ itself is unlocked.
void CMonitorWnd::PublishCopy() {
    copy_.Snapshot(*scratch_);
    shared_.Publish(*scratch_);
}

void CMonitorWnd::ShowProfileOnDisplay(int profile) {
    if (!osd_->Settings().ShowsProfile()) return;
    // The profile number goes in the high word of lParam: profile 3 becomes 0x30000.
    if (const HWND osd = COsdLink::FindOsdWindow())
        ::PostMessageW(osd, msg::kOsdShow, osd::kShowProfile, static_cast<LPARAM>(profile) << 16);
}

// --- the mouse coming and going ---------------------------------------------

void CMonitorWnd::OnMouseArrived() {
    // Repeated arrival events are ignored while the mouse is present.
    if (presence_.load() == DevicePresence::Present) return;
    ::Sleep(2000);  // let the mouse finish its own start before it is asked anything
    presence_ = DevicePresence::Present;
    device_.OpenFeatureDevice();
    // The probe is read again on each arrival rather than kept from start-up.
    encoded_cpi_mode_ = ReadProbe(device_);
    // Unlike at start-up, the read-back is posted at once rather than through the timer.
    worker_.Post(WorkerRequest::ReadAll);
    ShowTrayIcon();
    CProfileStore(folder_).WriteDevicePresence(1);
    ::SetTimer(Handle(), kGameSwitchTimer, kGameSwitchPeriodMs, nullptr);
}

void CMonitorWnd::OnMouseRemoved() {
    // Repeated removal events are ignored.
    if (presence_.load() == DevicePresence::Removed) return;
    presence_ = DevicePresence::Removed;
    device_.CloseFeatureDevice();
    // Only a worker that is busy gets aborted.
    if (worker_.Busy()) worker_.Abort();
    tray_.Remove();
    ::KillTimer(Handle(), kGameSwitchTimer);
    CProfileStore(folder_).WriteDevicePresence(0);
    if (const HWND option = OptionWindow()) ::PostMessageW(option, WM_CLOSE, 0, 0);
}

// --- helpers ----------------------------------------------------------------

void CMonitorWnd::ShowTrayIcon() { tray_.Add(Handle(), language_.Text(text::kTrayTip)); }

void CMonitorWnd::OpenConfiguration() {
    DebugOut(L"CMonitorWnd OnCustomizer\n");
    // An Option already running is raised instead of being started a second time.
    if (const HWND option = OptionWindow()) {
        DebugOut(L"CMonitorWnd OnCustomizer hWnd!=NULL\n");
        BringToFront(option);
        return;
    }
    DebugOut(L"CMonitorWnd OnCustomizer hWnd==NULL\n");
    // folder_ is joined straight to the name, so it must end with a path separator.
    const std::wstring program = folder_ + kOptionProgram;
    ::ShellExecuteW(Handle(), L"open", program.c_str(), nullptr, nullptr, SW_SHOW);
}

// Applying sleeps between its steps, so it works on a copy of the profile
// and writes back only the field it may change.
// On the pointer thread.
void CMonitorWnd::PutPointerSettingsInForce(bool saveCurrentProfile, bool writeRegistryFirst) {
    // The current profile index is read under the lock and stored outside it.
    if (saveCurrentProfile)
        CProfileStore(folder_).SaveCurrentProfile(copy_.With([](SettingsBlock& b) { return b.CurrentProfile; }));
    ApplyPointerSettingsOfCurrentProfile(writeRegistryFirst);
}

void CMonitorWnd::ApplyPointerSettingsOfCurrentProfile(bool writeRegistryFirst) {
    int index = 0;
    auto profile = std::make_unique<ProfileRecord>();
    copy_.With([&](SettingsBlock& b) {
        // The index is kept, so the write-back below goes to the profile that was applied even if
        // the current profile changes meanwhile.
        index = EffectiveProfile(b);
        *profile = b.Profiles[index];
    });
    // The registry is written first on both profile-change paths; the start, apply and reload
    // paths skip it.
    if (writeRegistryFirst) WritePointerRegistry(*profile);
    ApplyPointerSettings(*profile, mouse_key_.Get(), Handle());
    // Only Acceleration is written back, so changes made meanwhile to the rest of the profile are
    // kept.
    copy_.With([&](SettingsBlock& b) { b.Profiles[index].Acceleration = profile->Acceleration; });
}

}  // namespace tamber
