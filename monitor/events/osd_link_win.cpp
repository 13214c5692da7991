#include "osd_link_win.h"

#include <shellapi.h>

#include "common/ini_file_win.h"
#include "common/ini_text.h"
#include "common/messages.h"
#include "common/profile_store_win.h"
#include "winlib/handles.h"

namespace tamber {

namespace {

struct Applet {
    const wchar_t* file;   // relative to the program folder
    const wchar_t* title;  // of the window that is closed at shut-down
    bool isDisplay = false;
};

constexpr Applet kApplets[] = {
    {L"Vistel.exe", kOsdWindowTitle, true},
    {L"Applets\\Loadmeter.exe", L"VELTRANIX_5820 Gaming Mouse CPU RAM OSD"},
    {L"Applets\\Mailpeek.EXE", L"VELTRANIX_5820 Gaming Mouse Pop3"},
    {L"Applets\\Callpeek.exe", L"VELTRANIX_5820 Gaming Mouse OSD SKYPE"},
    {L"Applets\\Chatpeek.exe", L"VELTRANIX_5820 Gaming Mouse OSD MSN"},
};

// How long Monitor's window thread waits at start-up for a display that has
// not yet written its record, and how often it looks meanwhile. The display
// is up in well under this; a slower one is read later (Settings()).
constexpr DWORD kDisplayStartWaitMs = 1000;
constexpr DWORD kDisplayPollMs = 20;

// The display writes its record before it creates its window, so the window
// is the sign that the record is there. Ends early when the applet ends (a
// second display quits at once, the first one's window being up already).
void WaitForDisplayWindow(HANDLE process) {
    const DWORD start = ::GetTickCount();
    while (!COsdLink::FindOsdWindow() && ::GetTickCount() - start < kDisplayStartWaitMs) {
        if (!process) {
            ::Sleep(kDisplayPollMs);
            continue;
        }
        if (::WaitForSingleObject(process, kDisplayPollMs) == WAIT_OBJECT_0) return;
    }
}


}  // namespace

COsdLink::COsdLink(std::wstring folder) : folder_(std::move(folder)), index_path_(folder_ + kIndexFileName) {}

void COsdLink::ReloadSettings() {
    CIniSection section(index_path_, kOsdSettingSection);
    OsdSettings read;
    if (section.ReadStruct(kOsdSettingKey, read.bytes, sizeof read.bytes)) {
        settings_ = read;
        record_read_ = true;
    }
    shows_profile_ = settings_.ShowsProfile();
}

const OsdSettings& COsdLink::Settings() {
    if (!record_read_) ReloadSettings();
    return settings_;
}

void COsdLink::StartApplets() {
    for (const Applet& applet : kApplets) {
        const std::wstring path = folder_ + applet.file;
        // Most installs carry only some of the applets: skip the absent ones quietly.
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        SHELLEXECUTEINFOW run{};
        run.cbSize = sizeof run;
        run.fMask = SEE_MASK_NOCLOSEPROCESS;
        run.lpVerb = L"open";
        run.lpFile = path.c_str();
        run.nShow = SW_SHOW;
        const bool started = ::ShellExecuteExW(&run) != FALSE;
        const win::CHandle process(started ? run.hProcess : nullptr);
        // On a fresh install the record appears only now, written by the
        // display as it starts; without it every display would stay off.
        if (started && applet.isDisplay && !record_read_) {
            WaitForDisplayWindow(process.Get());
            ReloadSettings();
        }
    }
}

void COsdLink::CloseApplets() const {
    for (const Applet& applet : kApplets)
        if (const HWND wnd = ::FindWindowW(nullptr, applet.title)) ::PostMessageW(wnd, WM_CLOSE, 0, 0);
}

HWND COsdLink::FindOsdWindow() { return ::FindWindowW(nullptr, kOsdWindowTitle); }

void COsdLink::ShowMessage(std::u16string_view text, bool mousePresent) const {
    CIniSection section(index_path_, kOsdDataSection);
    section.WriteString(kOsdMessageKey, SingleLineValue(text));
    if (!mousePresent) return;
    if (const HWND osd = FindOsdWindow()) ::PostMessageW(osd, msg::kOsdShow, osd::kShowMessage, 0);
}

void COsdLink::ShowMacro(int button, std::u16string_view name) const {
    CIniSection section(index_path_, kMacroOsdSection);
    WriteInt(section, kMacroNumberKey, button);
    section.WriteString(kMacroNameKey, SingleLineValue(name));
    if (const HWND osd = FindOsdWindow()) ::PostMessageW(osd, msg::kOsdShow, osd::kShowMacro, 0);
}

void COsdLink::PostSettings() const {
    if (const HWND osd = FindOsdWindow())
        ::PostMessageW(osd, msg::kOsdSettings, 0, static_cast<LPARAM>(settings_.SettingsParam()));
}

}  // namespace tamber
