/*
 * Shows the virtual mouse's state in a fixed 800×630 window laid out at 96 dpi and turns clicks on
 * its controls into calls on VirtualMouse. LayOutControls builds the list of controls once at
 * WM_CREATE. ControlAt hit-tests that list for hover and clicks, after FromScreen has taken the
 * cursor back to 96-dpi pixels. Painting draws every section into an off-screen bitmap under a
 * world transform that scales it to the window's dpi, then copies it in one go. NotifyChanged only
 * sets atomic flags and posts a message, so each repaint it causes is started by Refresh on the
 * window's own thread.
 */
#include "devices/virtual/mouse_window_win.h"

#include <windowsx.h>
#include <dwmapi.h>

#include <algorithm>
#include <cstdio>

#include "devices/virtual/button_functions.h"

namespace tamber::vmouse {

namespace {

// Window class name handed to CWindow::Create.
constexpr wchar_t kClassName[] = L"TamberVirtualMouse";
// Posted by NotifyChanged; OnMessage answers it with Refresh on the window's thread.
constexpr UINT kRefreshMessage = WM_APP + 1;
// Repaints follow changes at most this often: a storm of events from the
// mouse would otherwise keep the window painting all the time, and take the
// machine from the programs it feeds.
constexpr UINT_PTR kRefreshTimer = 1;
// At 50 ms, changes cause at most about twenty repaints a second.
constexpr UINT kRefreshMs = 50;

// Our dark look: the suite's background and red accent, light text.
constexpr COLORREF kBackground = 0x1F1F1F;
constexpr COLORREF kPanel = 0x262626;
constexpr COLORREF kControl = 0x333333;
constexpr COLORREF kControlHot = 0x454545;
constexpr COLORREF kBorder = 0x3C3C3C;
constexpr COLORREF kText = 0xF0F0F0;
constexpr COLORREF kMuted = 0x9C9C9C;
constexpr COLORREF kDim = 0x5E5E5E;
constexpr COLORREF kAccent = 0x0808FF;

// Layout of the client area, in pixels.
constexpr int kWidth = 800;
// Client size at 96 dpi; FrameFor scales it to the real dpi and adds the frame.
constexpr int kHeight = 630;
constexpr int kMargin = 20;
constexpr int kHeaderHeight = 64;
constexpr int kLeft = kMargin;             // settings column
// kLeftRight is the right edge of the settings column and kRight the left edge of the buttons
// column, leaving a 20-pixel gap.
constexpr int kLeftRight = 380;
constexpr int kRight = 400;                // buttons column
constexpr int kRightRight = kWidth - kMargin;
constexpr int kTop = 84;
// Each settings row is 54 pixels tall; kStagesHeight is the extra room for the stage chips under
// the CPI row.
constexpr int kRowHeight = 54;
constexpr int kStagesHeight = 36;
constexpr int kButtonRowHeight = 28;
constexpr int kFooterTop = 570;
constexpr int kSmallButton = 32;

// Rows of the settings column, top to bottom.
enum Row { kProfileRow, kCpiRow, kSensitivityRow, kPollingRow, kLightingRow, kHostRow, kFaultRow, kRequestRow };
// Rows below the CPI row are pushed down by the chips' height: the profile row starts at 84, the
// CPI row at 138, and the sensitivity row at 84 + 2 × 54 + 36 = 228.
int RowTop(int row) { return kTop + row * kRowHeight + (row > kCpiRow ? kStagesHeight : 0); }

// Control argument of the two fault buttons: how many reads should fail.
constexpr int kFailFew = 1;
constexpr int kFailMany = 5;

RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

// The first face of these that the system has: Segoe UI on Windows, the
// others where it is missing (Wine on Linux brings DejaVu).
std::wstring FontFace(HDC dc) {
    // Faces are tried in this order, and the first the system has wins.
    for (const wchar_t* face : {L"Segoe UI", L"Tahoma", L"DejaVu Sans"}) {
        LOGFONTW query{};
        query.lfCharSet = DEFAULT_CHARSET;
        lstrcpynW(query.lfFaceName, face, LF_FACESIZE);
        bool found = false;
        ::EnumFontFamiliesExW(
            dc, &query,
            [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) -> int {
                *reinterpret_cast<bool*>(found) = true;
                // The callback only runs for a family that exists, so setting the flag marks the
                // face as present; returning 0 stops the enumeration at the first match.
                return 0;
            },
            reinterpret_cast<LPARAM>(&found), 0);
        if (found) return face;
    }
    // No face found: the empty name leaves GDI's font mapping to choose by the other attributes.
    return L"";
}

win::CFont MakeFont(const std::wstring& face, int height, int weight) {
    // A negative height asks for the character height rather than the cell height; heights are in
    // 96-dpi pixels and get scaled by OnPaint's transform.
    return win::CFont(::CreateFontW(-height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                    CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str()));
}

// Uses the stock DC brush with its colour set per call, so no brush is created or freed.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
    ::SetDCBrushColor(dc, colour);
    ::FillRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void Frame(HDC dc, const RECT& r, COLORREF colour) {
    ::SetDCBrushColor(dc, colour);
    ::FrameRect(dc, &r, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
}

void Text(HDC dc, const std::wstring& text, RECT r, HFONT font, COLORREF colour, UINT format = DT_LEFT) {
    win::CSelectObject select(dc, font);
    ::SetTextColor(dc, colour);
    // Callers that ask for a path ellipsis keep it; all other text gets an end ellipsis.
    // DT_VCENTER only works together with DT_SINGLELINE.
    if (!(format & DT_PATH_ELLIPSIS)) format |= DT_END_ELLIPSIS;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// Each char becomes one wchar_t of the same value, so ASCII text passes through unchanged.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Both ints are always passed, and formats that use only one ignore the second; the result holds
// at most 127 characters.
std::wstring Format(const wchar_t* format, int a, int b = 0) {
    wchar_t text[128];
    std::swprintf(text, 128, format, a, b);
    return text;
}

}  // namespace

// statePath_ is only shown in the footer.
CMouseWnd::CMouseWnd(VirtualMouse& mouse, std::wstring statePath) : mouse_(mouse), statePath_(std::move(statePath)) {}

// The window is laid out at 96 dpi and drawn scaled to its monitor's.
int CMouseWnd::ToScreen(int pixelsAt96) const { return ::MulDiv(pixelsAt96, dpi_, USER_DEFAULT_SCREEN_DPI); }

// Inverse of ToScreen: at 144 dpi a cursor at x = 300 maps to 200. The {-1, -1} that WM_MOUSELEAVE
// passes stays negative, so ControlAt finds no control there.
POINT CMouseWnd::FromScreen(POINT point) const {
    if (point.x < 0 || point.y < 0) return point;  // "nowhere" stays nowhere
    return {::MulDiv(point.x, USER_DEFAULT_SCREEN_DPI, dpi_), ::MulDiv(point.y, USER_DEFAULT_SCREEN_DPI, dpi_)};
}

// The client size is scaled first and then grown by the frame for that dpi: at 144 dpi the client
// is 1200×945 before the frame is added.
RECT CMouseWnd::FrameFor(int dpi) const {
    RECT frame = Rect(0, 0, ::MulDiv(kWidth, dpi, USER_DEFAULT_SCREEN_DPI),
                      ::MulDiv(kHeight, dpi, USER_DEFAULT_SCREEN_DPI));
    ::AdjustWindowRectExForDpi(&frame, kStyle, FALSE, 0, static_cast<UINT>(dpi));
    return frame;
}

// The size has to be known before the window exists, so it starts from the system dpi and corrects
// it once the window's own monitor is known.
bool CMouseWnd::Create() {
    const HDC screen = ::GetDC(nullptr);
    // LOGPIXELSY of the screen DC gives the system dpi.
    dpi_ = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    const RECT frame = FrameFor(dpi_);
    CreateArgs args;
    args.className = kClassName;
    args.title = kMouseWindowTitle;
    args.style = kStyle;
    args.width = frame.right - frame.left;
    args.height = frame.bottom - frame.top;
    if (!CWindow::Create(args)) return false;
    // WM_CREATE has already run inside Create; until this line window_ is null, and NotifyChanged
    // only records changes without posting.
    window_ = Handle();
    // The monitor the window opened on may have a scale of its own.
    if (const int dpi = static_cast<int>(::GetDpiForWindow(Handle())); dpi > 0 && dpi != dpi_) {
        dpi_ = dpi;
        const RECT sized = FrameFor(dpi_);
        ::SetWindowPos(Handle(), nullptr, 0, 0, sized.right - sized.left, sized.bottom - sized.top,
                       SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ::ShowWindow(Handle(), SW_SHOW);
    return true;
}

// changed_ is always set, but a message is only posted when refreshing_ was clear, so at most one
// refresh cycle runs at a time however many threads report changes.
void CMouseWnd::NotifyChanged() {
    changed_ = true;
    const HWND window = window_.load();
    if (window && !refreshing_.exchange(true)) ::PostMessageW(window, kRefreshMessage, 0, 0);
}

// A change shows at once; more changes within kRefreshMs show together when
// the timer ends the interval, and an interval without any ends the timer.
void CMouseWnd::Refresh() {
    // The first change invalidates the window and starts the timer. A tick that finds new changes
    // invalidates again and resets the same timer id. A tick without changes ends the cycle.
    if (changed_.exchange(false)) {
        ::InvalidateRect(Handle(), nullptr, FALSE);
        ::SetTimer(Handle(), kRefreshTimer, kRefreshMs, nullptr);
        return;
    }
    ::KillTimer(Handle(), kRefreshTimer);
    refreshing_ = false;
    // A change between the test and the flag found the flag still set.
    if (changed_ && !refreshing_.exchange(true)) Refresh();
}

LRESULT CMouseWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(); return 0;
    case WM_ERASEBKGND: return 1;  // the whole client area is painted in one go
    case WM_PAINT: OnPaint(); return 0;
    // Cursor positions are turned into 96-dpi layout pixels before hit-testing.
    case WM_MOUSEMOVE: OnMouseMove(FromScreen({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})); return 0;
    case WM_MOUSELEAVE:
        // Leave tracking ends after one WM_MOUSELEAVE, so the flag is cleared and the next move
        // re-arms it.
        trackingLeave_ = false;
        OnMouseMove({-1, -1});
        return 0;
    // Controls act when the button is released, not when it is pressed.
    case WM_LBUTTONUP: OnClick(FromScreen({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)})); return 0;
    case WM_DPICHANGED: {
        // The new dpi is in the low word of wParam.
        dpi_ = LOWORD(wParam);
        RECT place = FrameFor(dpi_);
        // The system's suggested rectangle is used as it is; FrameFor's size only applies when
        // none is given, and then the window keeps its position.
        if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) place = *suggested;
        ::SetWindowPos(Handle(), nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | (lParam ? 0 : SWP_NOMOVE));
        ::InvalidateRect(Handle(), nullptr, FALSE);
        return 0;
    }
    case kRefreshMessage: Refresh(); return 0;
    case WM_TIMER:
        // Other timer ids are ignored.
        if (wParam == kRefreshTimer) Refresh();
        return 0;
    case WM_DESTROY:
        // Cleared so NotifyChanged stops posting to a destroyed window; closing the window also
        // ends the message loop.
        window_ = nullptr;
        ::PostQuitMessage(0);
        return 0;
    default: return Default(message, wParam, lParam);
    }
}

// --- the controls -------------------------------------------------------------------

void CMouseWnd::OnCreate() {
    // A dark title bar where the system offers one; elsewhere the call fails
    // and the caption keeps the system's colours.
    const BOOL dark = TRUE;
    // Attribute number passed to DwmSetWindowAttribute for the dark caption.
    constexpr DWORD kUseImmersiveDarkMode = 20;
    ::DwmSetWindowAttribute(Handle(), kUseImmersiveDarkMode, &dark, sizeof dark);
    CreateFonts();
    LayOutControls();
}

void CMouseWnd::CreateFonts() {
    // This window DC is only needed for font enumeration.
    win::CWindowDc dc(Handle());
    const std::wstring face = FontFace(dc.Get());
    // Font heights are in 96-dpi pixels.
    fonts_.title = MakeFont(face, 22, FW_BOLD);
    fonts_.text = MakeFont(face, 15, FW_NORMAL);
    fonts_.value = MakeFont(face, 18, FW_SEMIBOLD);
    fonts_.small = MakeFont(face, 12, FW_BOLD);
}

void CMouseWnd::LayOutControls() {
    // Puts two 32-pixel buttons at the row's right edge, 6 pixels apart, with the lowering action
    // on the left: right = 368, so "down" spans 298..330 and "up" spans 336..368, both 28 pixels
    // tall and 10 below the row top.
    const auto pair = [&](int row, Action down, Action up, const wchar_t* downLabel, const wchar_t* upLabel) {
        const int top = RowTop(row) + 10;
        const int right = kLeftRight - 12;
        controls_.push_back({Rect(right - 2 * kSmallButton - 6, top, right - kSmallButton - 6, top + 28), down, 0,
                             downLabel});
        controls_.push_back({Rect(right - kSmallButton, top, right, top + 28), up, 0, upLabel});
    };
    // The plug toggle has no label, so Paint's control loop skips it and PaintHeader draws it
    // instead; PaintHeader's find_if expects this entry to exist.
    controls_.push_back({Rect(kRightRight - 120, 16, kRightRight, 48), Action::kTogglePlug, 0, nullptr});
    pair(kProfileRow, Action::kPreviousProfile, Action::kNextProfile, L"\u2039", L"\u203A");
    pair(kCpiRow, Action::kCpiDown, Action::kCpiUp, L"\u2212", L"+");
    pair(kSensitivityRow, Action::kSensitivityDown, Action::kSensitivityUp, L"\u2212", L"+");
    pair(kPollingRow, Action::kPollingDown, Action::kPollingUp, L"\u2039", L"\u203A");
    // The fault buttons sit 22 pixels into their row, below the FAULTS caption.
    const int faults = RowTop(kFaultRow) + 22;
    controls_.push_back({Rect(kLeft + 12, faults, kLeft + 168, faults + 26), Action::kFailReads, kFailFew,
                         L"Fail next read"});
    controls_.push_back({Rect(kLeft + 176, faults, kLeftRight - 12, faults + 26), Action::kFailReads, kFailMany,
                         L"Fail next 5 reads"});
    const int request = RowTop(kRequestRow) + 22;
    controls_.push_back({Rect(kLeft + 12, request, kLeftRight - 12, request + 26), Action::kOpenConfiguration, 0,
                         L"Ask the host to open its configuration"});
    // One control per button slot, with the zero-based slot index as its argument; rows start 26
    // pixels below kTop to leave room for the column heading.
    for (int b = 0; b < kSlotCount; ++b) {
        const int top = kTop + 26 + b * kButtonRowHeight;
        controls_.push_back(
            {Rect(kRight + 8, top, kRightRight - 8, top + kButtonRowHeight - 2), Action::kPressButton, b, nullptr});
    }
}

// Returns the index of the first control under the point, or -1 if there is none.
int CMouseWnd::ControlAt(POINT point) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (::PtInRect(&controls_[i].rect, point)) return static_cast<int>(i);
    return -1;
}

void CMouseWnd::OnMouseMove(POINT point) {
    // A negative x is the leave notice itself, so it must not re-arm tracking.
    if (!trackingLeave_ && point.x >= 0) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
        trackingLeave_ = ::TrackMouseEvent(&track) != FALSE;
    }
    const int hot = ControlAt(point);
    // Repaints only when the hovered control changes, not on every move.
    if (hot == hot_) return;
    hot_ = hot;
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CMouseWnd::OnClick(POINT point) {
    const int index = ControlAt(point);
    // The window is always repainted, since an action may change both the mouse's state and
    // lastAction_.
    if (index >= 0) Perform(controls_[static_cast<std::size_t>(index)]);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CMouseWnd::Perform(const Control& control) {
    const FirmwareModel& model = mouse_.Model();
    // A copy of the current profile's settings, taken before the action, is the base for the
    // sensitivity and polling steps.
    const StoredSettings settings = model.Profile(model.CurrentProfile())->settings;
    // Clamping to the firmware's range means a step past either end asks for the value that is
    // already there.
    const auto sensitivity = [](int v) { return std::clamp(v, firmware::kSensitivityMin, firmware::kSensitivityMax); };
    vlink::Outcome outcome = vlink::Outcome::kOk;
    // Cleared so an old message never outlives the next action; only some branches write a new
    // one.
    lastAction_.clear();
    switch (control.action) {
    case Action::kTogglePlug: outcome = mouse_.Plugged() ? mouse_.Unplug() : mouse_.Plug(); break;
    case Action::kPreviousProfile: outcome = mouse_.StepProfile(-1, true); break;
    case Action::kNextProfile: outcome = mouse_.StepProfile(+1, true); break;
    case Action::kCpiDown: outcome = mouse_.StepCpiStage(-1); break;
    case Action::kCpiUp: outcome = mouse_.StepCpiStage(+1); break;
    case Action::kSensitivityDown:
    case Action::kSensitivityUp: {
        // Both axes move by the same step, each clamped on its own.
        const int step = control.action == Action::kSensitivityUp ? 1 : -1;
        outcome = mouse_.SetSensitivity(sensitivity(settings.sensitivityX + step),
                                        sensitivity(settings.sensitivityY + step));
        break;
    }
    case Action::kPollingDown:
    case Action::kPollingUp: {
        const int step = control.action == Action::kPollingUp ? 1 : -1;
        // The polling choice stays within 0..kPollingRates-1.
        outcome = mouse_.SetPollingRate(std::clamp(settings.pollingRate + step, 0, firmware::kPollingRates - 1));
        break;
    }
    // Returns at once because PressButton writes its own message, including the unplugged one.
    case Action::kPressButton: PressButton(control.arg); return;
    case Action::kFailReads:
        mouse_.FailReads(control.arg);
        // A count of 1 gets the singular wording; any other count is formatted into the plural
        // text.
        lastAction_ = Format(control.arg == 1 ? L"The next read fails." : L"The next %d reads fail.", control.arg);
        return;
    case Action::kOpenConfiguration:
        // Asks the host to open its configuration through a device event.
        outcome = mouse_.RaiseEvent({event_class::kOpenConfiguration, kOpenConfigurationValue});
        if (outcome == vlink::Outcome::kOk) lastAction_ = L"Sent event A000 0001.";
        break;
    }
    // Any action whose outcome is kUnplugged ends with this message in place of whatever it set.
    if (outcome == vlink::Outcome::kUnplugged) lastAction_ = L"The mouse is unplugged: plug it in first.";
}

void CMouseWnd::PressButton(int button) {
    // An empty optional means the mouse is unplugged, while an empty list means the press changed
    // the mouse without telling the host.
    const auto events = mouse_.PressButton(button);
    if (!events) {
        lastAction_ = L"The mouse is unplugged: plug it in first.";
        return;
    }
    // Slots are shown 1-based, and each event sent is appended as two four-digit hex numbers.
    lastAction_ = Format(L"Button %d pressed: ", button + 1);
    if (events->empty()) lastAction_ += L"the mouse handles it by itself.";
    for (const MouseEvent& e : *events) lastAction_ += Format(L"sent event %04X %04X. ", e.eventClass, e.value);
}

// --- painting ---------------------------------------------------------------------------

void CMouseWnd::OnPaint() {
    // BeginPaint's DC, handed back by EndPaint at the end of the scope.
    struct PaintDc {
        // dc is declared after ps, so ps already exists when BeginPaint fills it in.
        explicit PaintDc(HWND w) : window(w), dc(::BeginPaint(w, &ps)) {}
        ~PaintDc() { ::EndPaint(window, &ps); }
        HWND window;
        PAINTSTRUCT ps{};
        HDC dc;
    } paint(Handle());
    // Drawn off screen and copied in one go, so a repaint never flickers.
    const int width = ToScreen(kWidth), height = ToScreen(kHeight);
    win::CMemoryDc memory(::CreateCompatibleDC(paint.dc));
    win::CBitmap bitmap(::CreateCompatibleBitmap(paint.dc, width, height));
    win::CSelectObject select(memory.Get(), bitmap.Get());
    // Everything below is drawn in 96-dpi pixels; the transform scales
    // shapes and text alike.
    ::SetGraphicsMode(memory.Get(), GM_ADVANCED);
    const float scale = static_cast<float>(dpi_) / USER_DEFAULT_SCREEN_DPI;
    // At 144 dpi the scale is 1.5, so a 32-pixel control is drawn 48 pixels wide.
    const XFORM transform{scale, 0, 0, scale, 0, 0};
    ::SetWorldTransform(memory.Get(), &transform);
    // Paint runs after the transform is set, so it and everything it draws use layout pixels.
    Paint(memory.Get());
    ::ModifyWorldTransform(memory.Get(), nullptr, MWT_IDENTITY);
    ::BitBlt(paint.dc, 0, 0, width, height, memory.Get(), 0, 0, SRCCOPY);
}

// Draws the background first, then the sections, then the labelled controls on top of the panels.
void CMouseWnd::Paint(HDC dc) const {
    ::SetBkMode(dc, TRANSPARENT);
    Fill(dc, Rect(0, 0, kWidth, kHeight), kBackground);
    const FirmwareModel& model = mouse_.Model();
    // The current profile is copied once per paint, so every section shows the same state.
    const ProfileMemory profile = *model.Profile(model.CurrentProfile());
    PaintHeader(dc);
    PaintSettings(dc, profile);
    PaintButtons(dc, profile);
    PaintFooter(dc);
    // Only labelled controls are drawn here; the plug toggle and the button rows are drawn by
    // their own sections.
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (controls_[i].label) PaintControl(dc, static_cast<int>(i));
}

void CMouseWnd::PaintHeader(HDC dc) const {
    Text(dc, L"VIRTUAL MOUSE", Rect(kMargin, 14, 400, 44), fonts_.title.Get(), kText);
    Fill(dc, Rect(kMargin, 46, kMargin + 48, 49), kAccent);

    const bool plugged = mouse_.Plugged();
    // The cable's state as a lamp: lit in the accent colour while plugged.
    const RECT lamp = Rect(kRightRight - 300, 26, kRightRight - 288, 38);
    ::SetDCBrushColor(dc, plugged ? kAccent : kDim);
    ::SetDCPenColor(dc, plugged ? kAccent : kDim);
    {
        win::CSelectObject brush(dc, ::GetStockObject(DC_BRUSH));
        win::CSelectObject pen(dc, ::GetStockObject(DC_PEN));
        ::Ellipse(dc, lamp.left, lamp.top, lamp.right, lamp.bottom);
    }
    Text(dc, plugged ? L"Plugged in" : L"Unplugged", Rect(lamp.right + 10, 16, kRightRight - 130, 48),
         fonts_.value.Get(), plugged ? kText : kMuted);

    const auto toggle = std::find_if(controls_.begin(), controls_.end(),
                                     [](const Control& c) { return c.action == Action::kTogglePlug; });
    // Its position in controls_ is compared with hot_ to show hover.
    const bool hot = hot_ == toggle - controls_.begin();
    Fill(dc, toggle->rect, hot ? kAccent : kControl);
    Text(dc, plugged ? L"Unplug" : L"Plug in", toggle->rect, fonts_.text.Get(), kText, DT_CENTER);
    Fill(dc, Rect(0, kHeaderHeight, kWidth, kHeaderHeight + 1), kBorder);
}

void CMouseWnd::PaintSettings(HDC dc, const ProfileMemory& profile) const {
    const FirmwareModel& model = mouse_.Model();
    const StoredSettings& s = profile.settings;
    // Values turn muted while the mouse is unplugged.
    const COLORREF value = mouse_.Plugged() ? kText : kMuted;
    const auto row = [&](int r, const wchar_t* label, const std::wstring& text) {
        const int top = RowTop(r);
        Text(dc, label, Rect(kLeft + 12, top, kLeftRight, top + 18), fonts_.small.Get(), kMuted);
        // The value text stops 90 pixels short of the column edge (at 290), clear of the step
        // buttons that start at 298.
        Text(dc, text, Rect(kLeft + 12, top + 18, kLeftRight - 90, top + 44), fonts_.value.Get(), value);
    };
    // One panel spans from the profile row down to the end of the request row.
    Fill(dc, Rect(kLeft, kTop - 8, kLeftRight, RowTop(kRequestRow) + kRowHeight), kPanel);

    row(kProfileRow, L"PROFILE", Format(L"%d of %d", model.CurrentProfile() + 1, kProfileCount));

    // A stage byte outside the known stages is shown raw, without looking up its level.
    const bool known = s.cpiStage < kCpiStageCount;
    // The CPI shown is the X axis level of the active stage.
    const int cpi = known ? CpiOfLevelByte(s.levelX[s.cpiStage], model.AnswersProbe()) : 0;
    row(kCpiRow, L"CPI STAGE",
        known ? Format(L"Stage %d \u00B7 %d CPI", s.cpiStage + 1, cpi) : Format(L"Stage byte %d", s.cpiStage));
    // The chips fill the extra kStagesHeight under the CPI row.
    PaintStages(dc, profile, RowTop(kCpiRow) + kRowHeight - 4);

    row(kSensitivityRow, L"SENSITIVITY", Format(L"X %d \u00B7 Y %d", s.sensitivityX, s.sensitivityY));
    // PollingHz gives 0 for an unknown choice, and then the raw byte is shown instead.
    const int hz = PollingHz(s.pollingRate);
    row(kPollingRow, L"POLLING RATE", hz ? Format(L"%d Hz", hz) : Format(L"Rate byte %d", s.pollingRate));

    PaintLighting(dc, RowTop(kLightingRow));

    row(kHostRow, L"HOST PROGRAM",
        model.HostMode() == 1 ? std::wstring(L"Running") : Format(L"Not running (mode %d)", model.HostMode()));
    const int faults = RowTop(kFaultRow);
    Text(dc, L"FAULTS", Rect(kLeft + 12, faults, kLeftRight, faults + 18), fonts_.small.Get(), kMuted);
    const int request = RowTop(kRequestRow);
    Text(dc, L"REQUEST", Rect(kLeft + 12, request, kLeftRight, request + 18), fonts_.small.Get(), kMuted);
}

// The lighting colour as a swatch; a colour cycle shows the colours it runs through.
void CMouseWnd::PaintLighting(HDC dc, int top) const {
    // When the model reports no colour it becomes -1, and any index for which LightingOf gives
    // nothing is drawn as the colour cycle.
    const std::optional<Lighting> lighting = LightingOf(mouse_.Model().LightingColour().value_or(-1));
    const COLORREF value = mouse_.Plugged() ? kText : kMuted;
    Text(dc, L"LIGHTING", Rect(kLeft + 12, top, kLeftRight, top + 18), fonts_.small.Get(), kMuted);
    const RECT swatch = Rect(kLeft + 12, top + 22, kLeft + 52, top + 42);
    const RECT name = Rect(swatch.right + 12, top + 18, kLeftRight, top + 44);
    if (lighting) {
        Fill(dc, swatch, lighting->colourRef);
        Text(dc, Wide(lighting->name), name, fonts_.value.Get(), value);
    } else {
        const int width = swatch.right - swatch.left;
        // Seven strips cover the 40-pixel swatch exactly; integer division makes them 5 or 6
        // pixels wide: 0..5, 5..11, …, 34..40.
        for (int i = 0; i < kLightingColours; ++i)
            Fill(dc,
                 Rect(swatch.left + i * width / kLightingColours, swatch.top,
                      swatch.left + (i + 1) * width / kLightingColours, swatch.bottom),
                 LightingOf(i)->colourRef);
        Text(dc, L"Colour cycle", name, fonts_.value.Get(), value);
    }
    // The border is drawn last, over the fill or the strips.
    Frame(dc, swatch, kBorder);
}

// The five stages as chips: the active one lit, switched-off ones dimmed.
void CMouseWnd::PaintStages(HDC dc, const ProfileMemory& profile, int top) const {
    const StoredSettings& s = profile.settings;
    // Five 62-pixel chips with 6-pixel gaps take 334 pixels, from x = 32 to 366.
    constexpr int kChip = 62;
    constexpr int kGap = 6;
    for (int stage = 0; stage < kCpiStageCount; ++stage) {
        const RECT chip = Rect(kLeft + 12 + stage * (kChip + kGap), top, kLeft + 12 + stage * (kChip + kGap) + kChip,
                               top + 26);
        // Bit n of stageMask marks stage n as enabled.
        const bool enabled = (s.stageMask >> stage & 1) != 0;
        const bool active = stage == s.cpiStage;
        if (active) Fill(dc, chip, kAccent);
        else Frame(dc, chip, enabled ? kBorder : kPanel);
        const int cpi = CpiOfLevelByte(s.levelX[stage], mouse_.Model().AnswersProbe());
        Text(dc, Format(L"%d", cpi), chip, fonts_.text.Get(), active ? kText : enabled ? kMuted : kDim, DT_CENTER);
    }
}

void CMouseWnd::PaintButtons(HDC dc, const ProfileMemory& profile) const {
    // The panel is tall enough for every slot row plus the heading.
    Fill(dc, Rect(kRight, kTop - 8, kRightRight, kTop + 26 + kSlotCount * kButtonRowHeight + 8), kPanel);
    Text(dc, L"BUTTONS \u00B7 CLICK ONE TO PRESS IT", Rect(kRight + 12, kTop, kRightRight, kTop + 18),
         fonts_.small.Get(), kMuted);
    const COLORREF value = mouse_.Plugged() ? kText : kMuted;
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const Control& c = controls_[i];
        if (c.action != Action::kPressButton) continue;
        const bool hot = hot_ == static_cast<int>(i);
        if (hot) {
            Fill(dc, c.rect, kControlHot);
            Fill(dc, Rect(c.rect.left, c.rect.top, c.rect.left + 3, c.rect.bottom), kAccent);
        }
        // Buttons and macros are indexed by the same slot number.
        const ButtonEntry& entry = profile.buttons[static_cast<std::size_t>(c.arg)];
        const std::string what = DescribeButton(entry, profile.macros[static_cast<std::size_t>(c.arg)]);
        RECT r = c.rect;
        // The 1-based slot number sits right-aligned in its own 26-pixel column.
        Text(dc, Format(L"%d", c.arg + 1), Rect(r.left + 8, r.top, r.left + 34, r.bottom), fonts_.value.Get(),
             kAccent, DT_RIGHT);
        Text(dc, Wide(what), Rect(r.left + 46, r.top, r.right - 70, r.bottom), fonts_.text.Get(), value);
        Text(dc, Format(L"code %d", entry.code), Rect(r.right - 70, r.top, r.right - 8, r.bottom), fonts_.text.Get(),
             kDim, DT_RIGHT);
    }
}

void CMouseWnd::PaintFooter(HDC dc) const {
    // A one-pixel line separates the footer from the panels.
    Fill(dc, Rect(0, kFooterTop - 8, kWidth, kFooterTop - 7), kBorder);
    // The note first and the path shortened in its middle, so both stay readable.
    const wchar_t* note = L"Profiles kept in ";
    // The wording depends on where the state came from; a damaged state file is shown in the
    // accent colour.
    switch (mouse_.Origin()) {
    case vlink::StateOrigin::kLoaded: break;
    case vlink::StateOrigin::kFactory: note = L"Started with factory profiles; kept in "; break;
    case vlink::StateOrigin::kDamaged: note = L"State file damaged, started with factory profiles; kept in "; break;
    }
    Text(dc, note + statePath_, Rect(kMargin, kFooterTop, kRightRight, kFooterTop + 18), fonts_.text.Get(),
         mouse_.Origin() == vlink::StateOrigin::kDamaged ? kAccent : kMuted, DT_LEFT | DT_PATH_ELLIPSIS);
    // The last report line is only added once at least one report has been logged.
    const std::wstring reports = Format(L"%d reports exchanged", static_cast<int>(mouse_.LogLines())) +
                                 (mouse_.LogLines() ? L" \u00B7 last: " + Wide(mouse_.LastLogLine()) : L"");
    Text(dc, reports, Rect(kMargin, kFooterTop + 18, kRightRight, kFooterTop + 36), fonts_.text.Get(), kMuted);
    if (!lastAction_.empty())
        Text(dc, lastAction_, Rect(kMargin, kFooterTop + 36, kRightRight, kFooterTop + 56), fonts_.text.Get(), kText);
}

void CMouseWnd::PaintControl(HDC dc, int index) const {
    const Control& c = controls_[static_cast<std::size_t>(index)];
    const bool hot = index == hot_;
    Fill(dc, c.rect, hot ? kControlHot : kControl);
    if (hot) Frame(dc, c.rect, kAccent);
    // Labels longer than one character use the text font; single-glyph labels such as arrows, +
    // and − use the larger value font.
    Text(dc, c.label, c.rect, (c.label[1] ? fonts_.text : fonts_.value).Get(), kText, DT_CENTER);
}

}  // namespace tamber::vmouse
