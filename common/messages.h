// Window messages, titles and named objects shared by the programs. Every
// cross-program notification is posted, never sent, to a window found by its
// title.
#pragma once

namespace tamber {

inline constexpr unsigned kWmUser = 0x0400;

namespace msg {
// Handled by Monitor.
inline constexpr unsigned kTrayNotify = kWmUser + 12;        // 1036, from the tray icon
inline constexpr unsigned kApply = kWmUser + 200;            // 1224, from Option: wParam = apply kind
inline constexpr unsigned kReloadShared = kWmUser + 202;     // 1226
inline constexpr unsigned kReloadSharedApply = kWmUser + 203;  // 1227: reload, then pointer settings
inline constexpr unsigned kReserved1274 = kWmUser + 250;     // 1274: accepted, does nothing
inline constexpr unsigned kDeviceEvent = kWmUser + 301;      // 1325, from devgate: class, value
inline constexpr unsigned kDevicePresence = kWmUser + 302;   // 1326, from devgate: 1 arrived, 0 removed
inline constexpr unsigned kReserved1327 = kWmUser + 303;     // 1327: accepted, does nothing

// Posted by Monitor to Option.
inline constexpr unsigned kReadBackDone = kWmUser + 230;     // 1254
inline constexpr unsigned kProfileChanged = kWmUser + 231;   // 1255
inline constexpr unsigned kApplyDone = kWmUser + 232;        // 1256
inline constexpr unsigned kSettingChanged = kWmUser + 233;   // 1257

// Apply kinds of kApply.
inline constexpr unsigned kApplyNormal = 0;
inline constexpr unsigned kApplyRestored = 1;  // after restoring defaults: the flags are already set

// Posted by Option's pages to its main window.
inline constexpr unsigned kShowPage = kWmUser + 10001;        // 11025: wParam page number
inline constexpr unsigned kSlotRequest = kWmUser + 10002;     // 11026: wParam kind, lParam per kind
inline constexpr unsigned kLanguageChange = kWmUser + 10003;  // 11027: wParam index, lParam 0 or 1
inline constexpr unsigned kSelectButton = kWmUser + 10004;    // 11028: wParam 40000, lParam slot
inline constexpr unsigned kSelectButtonTag = 40000;
inline constexpr unsigned kSliderChanged = kWmUser + 70;      // 1094: wParam value, lParam control

// Posted by Monitor to the on-screen display.
inline constexpr unsigned kOsdShow = kWmUser + 300;          // 1324: wParam 40 / 50 / 70
inline constexpr unsigned kOsdSettings = kWmUser + 302;      // 1326

// The worker thread's request message: wParam 1 apply-changed, 2 read-all, 3 select-current.
inline constexpr unsigned kWorkerRequest = kWmUser + 625;    // 1649
}  // namespace msg

namespace cmd {
inline constexpr unsigned kOpenConfiguration = 6001;
inline constexpr unsigned kExitMonitor = 6002;
}  // namespace cmd

inline constexpr wchar_t kMonitorWindowTitle[] = L"KAVRO TAMBER Gaming Mouse Monitor";
inline constexpr wchar_t kOptionWindowTitle[] = L"KAVRO TAMBER Gaming Mouse Option";
inline constexpr wchar_t kOsdWindowTitle[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_OSD";

inline constexpr wchar_t kMonitorInstanceMutexName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_Monitor_Mutex";
inline constexpr wchar_t kOptionInstanceMutexName[] = L"VELTRANIX_5820_Gaming_Mouse_Normal_configure";

}  // namespace tamber
