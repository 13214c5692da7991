#include "osd_wnd_win.h"

#include <utility>

#include "applets/vistel/osd_record.h"
#include "applets/vistel/osd_texts.h"
#include "common/messages.h"
#include "monitor/events/osd_link_win.h"
#include "winlib/wide.h"

namespace tamber::vistel {

namespace {

constexpr wchar_t kWindowClass[] = L"TamberOsdWnd";

// Layered for the per-pixel-alpha panel; topmost to stay over the game; a
// tool window so it has no task-bar button; never activated, so the game
// keeps the keyboard; transparent to the mouse, so a click on the panel
// reaches the game beneath it.
constexpr DWORD kExStyle = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;

constexpr UINT_PTR kHideTimer = 1;

// Placing the window never moves the focus or the other windows' order.
constexpr UINT kQuietPlacing = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

}  // namespace

COsdWnd::COsdWnd(std::wstring indexPath) : config_(std::move(indexPath)) {}

bool COsdWnd::CreateHidden() {
    // Before the window exists: whoever finds the window finds the record written.
    settings_ = config_.LoadSettings();
    CreateArgs args;
    args.className = kWindowClass;
    args.title = kOsdWindowTitle;
    args.style = WS_POPUP;
    args.exStyle = kExStyle;
    args.x = 0;
    args.y = 0;
    args.width = 1;
    args.height = 1;
    return Create(args);
}

LRESULT COsdWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE: return OnCreate();
        case WM_TIMER: OnTimer(wParam); return 0;
        case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
        case msg::kOsdShow: OnShowRequest(wParam, lParam); return 0;
        case msg::kOsdSettings: TakeSettingsParam(settings_, static_cast<std::uint32_t>(lParam)); return 0;
        default: return Default(message, wParam, lParam);  // WM_CLOSE destroys the window
    }
}

void COsdWnd::OnFinalMessage() { ::PostQuitMessage(0); }

LRESULT COsdWnd::OnCreate() {
    shown_text_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, Handle(),
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kShownTextId)),
                                    ::GetModuleHandleW(nullptr), nullptr);
    return 0;
}

// Monitor checks the record's display switches before it asks, and the
// messages other applets hand it arrive as 50 whatever the switches say:
// every request with something to say is shown.
void COsdWnd::OnShowRequest(WPARAM what, LPARAM lParam) {
    const std::u16string text = TextFor(what, lParam);
    if (!text.empty()) Show(text);
}

std::u16string COsdWnd::TextFor(WPARAM what, LPARAM lParam) const {
    switch (what) {
        case osd::kShowProfile: return ProfileText(HIWORD(lParam));
        case osd::kShowMessage: return MessageText(config_.Message());
        case osd::kShowMacro: {
            const COsdConfig::StartedMacro macro = config_.Macro();
            return MacroText(macro.button, macro.name);
        }
        default: return {};
    }
}

void COsdWnd::Show(const std::u16string& text) {
    const std::wstring wide = win::ToWide(text);
    if (!painter_.Paint(Handle(), wide)) return;
    // The text before the window: whoever sees the window shown also sees what it says.
    if (shown_text_) ::SetWindowTextW(shown_text_, wide.c_str());
    ::SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, kQuietPlacing | SWP_SHOWWINDOW);
    ::SetTimer(Handle(), kHideTimer, kShowMs, nullptr);  // the same id: a new show restarts the wait
}

// The text goes first: whoever sees the window hidden also sees it empty.
void COsdWnd::Hide() {
    ::KillTimer(Handle(), kHideTimer);
    if (shown_text_) ::SetWindowTextW(shown_text_, L"");
    ::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, kQuietPlacing | SWP_NOZORDER | SWP_HIDEWINDOW);
}

void COsdWnd::OnTimer(UINT_PTR id) {
    if (id == kHideTimer) Hide();
}

}  // namespace tamber::vistel
