#include "key_command_page_win.h"

#include "common/messages.h"
#include "key_layout_win.h"
#include "keystroke_hook_win.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr wchar_t kDescription[] = L"KeyCom.ini";
constexpr const wchar_t* kToggleKeys[] = {L"1", L"2", L"3", L"4", L"5"};
constexpr wchar_t kKeyDisplayKey[] = L"6";
constexpr wchar_t kCaptureKey[] = L"7";
constexpr wchar_t kResetKey[] = L"8";

constexpr unsigned kCaptureText = 104;
constexpr unsigned kResetText = 903;

// The title and the toggles' legends, painted on the background.
struct PageText {
    unsigned text;
    int x, y, height, width;
    COLORREF colour;
};
constexpr PageText kTexts[] = {
    {601, 15, 16, 18, 7, 0x5B5B5B}, {602, 28, 38, 17, 6, 0xFDFDFD}, {603, 83, 38, 17, 6, 0xFDFDFD},
    {604, 131, 38, 17, 6, 0xFDFDFD}, {605, 185, 38, 17, 6, 0xFDFDFD}, {606, 227, 38, 17, 6, 0xFDFDFD},
};
// Where those texts lie, redrawn after a language change.
constexpr RECT kTextArea{8, 10, 297, 59};

void Redraw(const skin::CBitmapBtn& button) {
    if (button.Handle()) ::InvalidateRect(button.Handle(), nullptr, FALSE);
}

}  // namespace

CDlgKeyCommand::~CDlgKeyCommand() {
    if (CKeystrokeHook::IsInstalledFor(Handle())) CKeystrokeHook::Remove();
}

LRESULT CDlgKeyCommand::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_INITDIALOG:
        Default(message, wParam, lParam);
        Refresh();
        return TRUE;
    case WM_COMMAND:
        if (lParam) OnCommand(reinterpret_cast<HWND>(lParam));
        return 0;
    case kKeystrokeMessage: OnKeystroke(static_cast<std::uint32_t>(wParam), lParam); return 0;
    case WM_DESTROY:
        // Whatever ends the page ends the capture: no hook may outlive its receiver.
        if (CKeystrokeHook::IsInstalledFor(Handle())) CKeystrokeHook::Remove();
        break;
    default: break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CDlgKeyCommand::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    // The content pages share one outline and so one mask.
    LoadPictures({L"page_mask.bmp", L"key_shortcut_normal.JPG", L"key_shortcut_over.JPG",
                  L"key_shortcut_down.JPG", L"key_shortcut_normal.jpg"});
    for (int i = 0; i < kToggles; ++i) CreateButton(toggles_[i], kDescription, kToggleKeys[i]);
    CreateButton(keyDisplay_, kDescription, kKeyDisplayKey);
    CreateButton(capture_, kDescription, kCaptureKey);
    CreateButton(reset_, kDescription, kResetKey);
    if (keyDisplay_.Handle()) ::EnableWindow(keyDisplay_.Handle(), FALSE);
    keyDisplay_.captionFontHeight = 20;
    keyDisplay_.captionFontWidth = 8;
    capture_.SetCaption(context_.Text(kCaptureText));
    reset_.SetCaption(context_.Text(kResetText));
    SizeToBackground();
    ReleaseStatePictures();
    ApplyRegion(false);
    return 0;
}

void CDlgKeyCommand::OnCommand(HWND control) {
    if (control == capture_.Handle()) return OnCaptureClicked();
    if (control == reset_.Handle()) {
        ::PostMessageW(context_.mainWindow, msg::kSlotRequest, slot_request::kRestoreOrReset,
                       slot_request::kResetSlot);
        return;
    }
    for (int i = 0; i < kToggles; ++i)
        if (control == toggles_[i].Handle()) return OnToggleClicked(i);
}

void CDlgKeyCommand::OnCaptureClicked() {
    if (capture_.Checked()) {
        if (StopCapture()) RequestStore();
        return;
    }
    // A capture that cannot hear keys must not look as if it could.
    if (!CKeystrokeHook::Install(Handle())) return;
    captured_ = false;
    capture_.SetChecked(true);
}

bool CDlgKeyCommand::StopCapture() {
    if (CKeystrokeHook::IsInstalledFor(Handle())) CKeystrokeHook::Remove();
    const bool captured = capture_.Checked() && captured_;
    capture_.SetChecked(false);
    captured_ = false;
    return captured;
}

void CDlgKeyCommand::OnToggleClicked(int toggle) {
    flags_[toggle] = !toggles_[toggle].Checked();
    UpdateToggles();
    // Modifiers without a key are no key command: they wait for the key.
    if (key_ != 0) RequestStore();
}

void CDlgKeyCommand::OnKeystroke(std::uint32_t virtualKey, LPARAM flags) {
    if (!capture_.Checked()) return;  // left over from a capture that ended
    // Keypad Enter is Enter with the extended bit; the table knows it by
    // the separator code.
    if (virtualKey == catalogue::kVirtualKeyEnter && (flags & kKeystrokeExtended))
        virtualKey = catalogue::kVirtualKeySeparator;
    // The modifiers come from the toggles only; Windows sends the generic
    // Shift, Ctrl and Alt codes for injected keys, so those are modifiers too.
    if (catalogue::IsModifierVirtualKey(virtualKey)) return;
    const CWindowsKeyLayout layout;
    key_ = catalogue::UsageOfVirtualKey(virtualKey, layout).value_or(0);
    captured_ = true;
    ShowKey();
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CDlgKeyCommand::RequestStore() {
    ::PostMessageW(context_.mainWindow, msg::kSlotRequest, slot_request::kKeyCommand, 0);
}

void CDlgKeyCommand::UpdateToggles() {
    if (flags_[0]) {
        toggles_[0].SetChecked(true);
        for (int i = 1; i < kToggles; ++i)
            if (toggles_[i].Handle()) ::EnableWindow(toggles_[i].Handle(), FALSE);
        return;
    }
    for (int i = 0; i < kToggles; ++i) {
        toggles_[i].SetChecked(flags_[i]);
        if (toggles_[i].Handle()) ::EnableWindow(toggles_[i].Handle(), TRUE);
    }
}

void CDlgKeyCommand::ShowKey() {
    const CWindowsKeyLayout layout;
    keyDisplay_.SetCaption(win::ToWide(catalogue::UsageName(key_, layout)));
    Redraw(keyDisplay_);
}

void CDlgKeyCommand::Refresh() {
    ShowKey();
    UpdateToggles();
}

void CDlgKeyCommand::LoadSlot(int /*slot*/, const ButtonSlot& copy) {
    const KeyCommandEntry entry = KeyCommandFromSlot(copy);
    key_ = entry.key;
    flags_[0] = false;
    for (int bit = 0; bit < 4; ++bit) flags_[bit + 1] = entry.modifiers[bit];
    captured_ = false;
    Refresh();
}

bool CDlgKeyCommand::EditedKeyCommand(KeyCommandEntry& entry) const {
    entry.key = key_;
    entry.noModifier = flags_[0];
    for (int bit = 0; bit < 4; ++bit) entry.modifiers[bit] = flags_[bit + 1];
    return true;
}

// The capture button keeps "capture" after a language change: the text
// that once took its place belongs to the rename button.
void CDlgKeyCommand::ReloadTexts() {
    capture_.SetCaption(context_.Text(kCaptureText));
    reset_.SetCaption(context_.Text(kResetText));
    Redraw(capture_);
    Redraw(reset_);
    const RECT textArea = Scaled(kTextArea);
    ::InvalidateRect(Handle(), &textArea, FALSE);
    ::UpdateWindow(Handle());
}

void CDlgKeyCommand::PaintOver(HDC dc) {
    for (const PageText& row : kTexts) {
        skin::SkinText look;
        look.height = row.height;
        look.width = row.width;
        look.colour = row.colour;
        const RECT rect = Scaled(RECT{row.x, row.y, row.x + 200, row.y + row.height + 2});
        DrawSkinText(dc, context_.Text(row.text), rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX,
                           look);
    }
}

}  // namespace tamber
