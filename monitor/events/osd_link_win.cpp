#include "osd_link_win.h"

#include <shellapi.h>

#include "common/ini_file_win.h"
#include "common/messages.h"
#include "common/profile_store_win.h"

namespace tamber {

namespace {

struct Applet {
    const wchar_t* file;   // relative to the program folder
    const wchar_t* title;  // of the window that is closed at shut-down
};

constexpr Applet kApplets[] = {
    {L"Vistel.exe", kOsdWindowTitle},
    {L"Applets\\Loadmeter.exe", L"VELTRANIX_5820 Gaming Mouse CPU RAM OSD"},
    {L"Applets\\Mailpeek.EXE", L"VELTRANIX_5820 Gaming Mouse Pop3"},
    {L"Applets\\Callpeek.exe", L"VELTRANIX_5820 Gaming Mouse OSD SKYPE"},
    {L"Applets\\Chatpeek.exe", L"VELTRANIX_5820 Gaming Mouse OSD MSN"},
};


}  // namespace

COsdLink::COsdLink(std::wstring folder) : folder_(std::move(folder)), index_path_(folder_ + kIndexFileName) {}

void COsdLink::ReloadSettings() {
    CIniSection section(index_path_, kOsdSettingSection);
    OsdSettings read;
    if (section.ReadStruct(kOsdSettingKey, read.bytes, sizeof read.bytes)) settings_ = read;
    shows_profile_ = settings_.ShowsProfile();
}

void COsdLink::StartApplets() const {
    for (const Applet& applet : kApplets) {
        const std::wstring path = folder_ + applet.file;
        // Most installs carry only some of the applets: skip the absent ones quietly.
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) continue;
        ::ShellExecuteW(nullptr, L"open", path.c_str(), nullptr, nullptr, SW_SHOW);
    }
}

void COsdLink::CloseApplets() const {
    for (const Applet& applet : kApplets)
        if (const HWND wnd = ::FindWindowW(nullptr, applet.title)) ::PostMessageW(wnd, WM_CLOSE, 0, 0);
}

HWND COsdLink::FindOsdWindow() { return ::FindWindowW(nullptr, kOsdWindowTitle); }

void COsdLink::ShowMessage(std::u16string_view text, bool mousePresent) const {
    CIniSection section(index_path_, kOsdDataSection);
    section.WriteString(kOsdMessageKey, text);
    if (!mousePresent) return;
    if (const HWND osd = FindOsdWindow()) ::PostMessageW(osd, msg::kOsdShow, osd::kShowMessage, 0);
}

void COsdLink::ShowMacro(int button, std::u16string_view name) const {
    CIniSection section(index_path_, kMacroOsdSection);
    WriteInt(section, kMacroNumberKey, button);
    section.WriteString(kMacroNameKey, name);
    if (const HWND osd = FindOsdWindow()) ::PostMessageW(osd, msg::kOsdShow, osd::kShowMacro, 0);
}

void COsdLink::PostSettings() const {
    if (const HWND osd = FindOsdWindow())
        ::PostMessageW(osd, msg::kOsdSettings, 0, static_cast<LPARAM>(settings_.SettingsParam()));
}

}  // namespace tamber
