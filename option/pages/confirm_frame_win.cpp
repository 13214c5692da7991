/*
 * Helpers shared by Option's small modal dialogs, and the frame that restore and rename share.
 * CentreOverOwner positions a dialog by its owner's rectangle but clamps it to the work area of
 * the monitor it lands on. CFieldColours hands out one black brush per dialog. CConfirmFrameDialog
 * builds its three buttons from Restore.ini when created, then sizes and centres itself. It turns
 * clicks into Accept (IDOK) or Reject (IDCANCEL) and passes every command on to the default
 * handling afterwards.
 */
#include "confirm_frame_win.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "option/shell/option_strings.h"

namespace tamber {

namespace {

constexpr wchar_t kDescriptionFile[] = L"Restore.ini";
constexpr COLORREF kFieldText = RGB(255, 255, 255);
constexpr COLORREF kFieldBackground = RGB(0, 0, 0);

}  // namespace

std::wstring WindowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // The extra element holds the terminator. The length reported may be larger than what is
    // copied, so the string is cut to `copied`, and a failed copy gives an empty string.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1);
    const int copied = ::GetWindowTextW(window, buffer.data(), static_cast<int>(buffer.size()));
    return std::wstring(buffer.data(), static_cast<std::size_t>(std::max(copied, 0)));
}

void CentreOverOwner(HWND dialog) {
    RECT box{};
    if (!::GetWindowRect(dialog, &box)) return;
    const HWND owner = ::GetWindow(dialog, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& work = monitor.rcWork;
    RECT around = work;
    if (owner) ::GetWindowRect(owner, &around);

    // Example: an owner 800 wide at left 100 and a dialog 300 wide give x = 100 + (800 - 300) / 2
    // = 350. On a work area from 0 to 1920, a dialog 2000 wide gives min(x, -80) = -80, raised to
    // 0.
    const int width = box.right - box.left, height = box.bottom - box.top;
    const int x = around.left + (around.right - around.left - width) / 2;
    const int y = around.top + (around.bottom - around.top - height) / 2;
    // A dialog larger than the work area keeps its top left corner visible.
    const int left = std::max(static_cast<int>(work.left), std::min(x, static_cast<int>(work.right) - width));
    const int top = std::max(static_cast<int>(work.top), std::min(y, static_cast<int>(work.bottom) - height));
    ::SetWindowPos(dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

HBRUSH CFieldColours::Apply(HDC dc) {
    ::SetTextColor(dc, kFieldText);
    ::SetBkColor(dc, kFieldBackground);
    // Made on the first call only and kept until Release, so each repaint reuses the same brush.
    if (!brush_) brush_.Attach(::CreateSolidBrush(kFieldBackground));
    return brush_.Get();
}

CConfirmFrameDialog::CConfirmFrameDialog(const win::CLanguage& language, skin::SkinPictures pictures)
    : language_(language), pictures_(std::move(pictures)) {}

LRESULT CConfirmFrameDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_LBUTTONDOWN:
        // Default handling still sees the click after the drag.
        DragFromBackground(Handle(), lParam);
        return Default(message, wParam, lParam);
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        // The command still reaches the default handling after it is answered here.
        return Default(message, wParam, lParam);
    default: return CSkinnedDialog::OnMessage(message, wParam, lParam);
    }
}

LRESULT CConfirmFrameDialog::OnCreate(WPARAM wParam, LPARAM lParam) {
    // The base window is set up first; -1 from it aborts creation.
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    LoadPictures(pictures_);
    CreateButton(ok_, kDescriptionFile, L"1");
    ok_.SetCaption(language_.Text(text::kDialogOk));
    CreateButton(cancel_, kDescriptionFile, L"2");
    cancel_.SetCaption(language_.Text(text::kDialogCancel));
    CreateButton(close_, kDescriptionFile, L"3");
    // Sizing needs the pictures loaded above, and centring comes last so it measures the final
    // size.
    SizeToBackground();
    ReleaseStatePictures();
    ApplyRegion(false);
    CentreOverOwner(Handle());
    return 0;
}

void CConfirmFrameDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The dialog manager's IDOK (Enter without a default button) is not
    // taken as consent: only the OK button, or a dialog's own Enter, is.
    if (IsFrom(lParam, ok_))
        Accept();
    else if (IsFrom(lParam, cancel_) || IsFrom(lParam, close_) || IsSystemCancel(wParam, lParam))
        Reject();
}

// Virtual: a derived dialog takes its text before calling this.
void CConfirmFrameDialog::Accept() { EndModal(IDOK); }

void CConfirmFrameDialog::Reject() { EndModal(IDCANCEL); }

}  // namespace tamber
