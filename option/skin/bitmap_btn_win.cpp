#include "bitmap_btn_win.h"

#include <commctrl.h>
#include <windowsx.h>

#include <utility>

#include "cut_out_win.h"
#include "skin_scale.h"
#include "winlib/bitmap.h"

namespace tamber::skin {

namespace {

// Where a button window finds its object; the button's own user data stays free.
constexpr wchar_t kObjectProperty[] = L"tamber.CBitmapBtn";
constexpr UINT_PTR kToolId = 1;
constexpr UINT kButtonIdentifier = 0;

std::size_t Slot(ButtonPicture p) { return static_cast<std::size_t>(p); }

UINT TextFormat(const CaptionFormat& f) {
    UINT format = DT_VCENTER;
    switch (f.align) {
    case CaptionAlign::Centre: format |= DT_CENTER; break;
    case CaptionAlign::Left: format |= DT_LEFT; break;
    case CaptionAlign::Right: format |= DT_RIGHT; break;
    }
    if (f.singleLine) format |= DT_SINGLELINE;
    if (f.wordBreak) format |= DT_WORDBREAK;
    if (f.endEllipsis) format |= DT_END_ELLIPSIS;
    if (f.noPrefix) format |= DT_NOPREFIX;
    if (f.noClip) format |= DT_NOCLIP;
    if (f.editControl) format |= DT_EDITCONTROL;
    return format;
}

void CopyPicture(HDC target, int width, int height, HBITMAP picture) {
    if (!picture) return;  // a picture that did not load shows nothing
    win::CMemoryDc source(::CreateCompatibleDC(target));
    const win::CSelectObject select(source.Get(), picture);
    ::BitBlt(target, 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
}

}  // namespace

CBitmapBtn::~CBitmapBtn() {
    if (hwnd_) ::DestroyWindow(hwnd_);
}

bool CBitmapBtn::Create(HWND parent, const SkinRect& rect) {
    const HWND button = ::CreateWindowExW(0, WC_BUTTONW, L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_OWNERDRAW,
                                          rect.left, rect.top, rect.Width(), rect.Height(), parent,
                                          reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kButtonIdentifier)),
                                          ::GetModuleHandleW(nullptr), nullptr);
    return button && Attach(button);
}

bool CBitmapBtn::Attach(HWND button) {
    if (hwnd_ || !button || !::SetPropW(button, kObjectProperty, this)) return false;
    hwnd_ = button;
    win::SetReflectTarget(button, this);
    buttonProc_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CBitmapBtn::SubclassProc)));
    // Owner-drawn whatever type of push button it was made as; the tab stop
    // goes because a skinned window has no focus frame to show it.
    // A button made by Create has that style already, and every call to the
    // system counts when a window makes thirty of them at start.
    const LONG_PTR style = ::GetWindowLongPtrW(button, GWL_STYLE);
    const LONG_PTR wanted = (style & ~(BS_TYPEMASK | WS_TABSTOP)) | BS_OWNERDRAW;
    if (wanted != style) {
        ::SetWindowLongPtrW(button, GWL_STYLE, wanted);
        ::SetWindowPos(button, nullptr, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    Repaint();
    return true;
}

CBitmapBtn* CBitmapBtn::FromHandle(HWND button) {
    return button ? static_cast<CBitmapBtn*>(::GetPropW(button, kObjectProperty)) : nullptr;
}

bool CBitmapBtn::OnReflected(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_DRAWITEM) return false;
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    result = TRUE;
    return true;
}

bool CBitmapBtn::ReflectDrawItem(const DRAWITEMSTRUCT* item) {
    CBitmapBtn* self = item && item->CtlType == ODT_BUTTON ? FromHandle(item->hwndItem) : nullptr;
    if (!self) return false;
    self->DrawItem(*item);
    return true;
}

void CBitmapBtn::SetStatePictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled,
                                  const SkinRect& rect) {
    const HBITMAP sources[] = {normal, hover, pressed, disabled};
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        if (sources[i]) {
            pictures_[i] = CutOut(sources[i], rect);
            waiting_[i] = {};
        }
    Frameless();
}

void CBitmapBtn::SetStatePictures(const CSharedPicture& normal, const CSharedPicture& hover,
                                  const CSharedPicture& pressed, const CSharedPicture& disabled, const SkinRect& rect) {
    const CSharedPicture* sources[] = {&normal, &hover, &pressed, &disabled};
    for (std::size_t i = 0; i < waiting_.size(); ++i)
        if (sources[i]->Named()) waiting_[i] = {*sources[i], rect};
    Frameless();
}

// The picture is the whole face: no frame, and no focus to tab to.
void CBitmapBtn::Frameless() {
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE);
    ::SetWindowLongPtrW(hwnd_, GWL_STYLE, style & ~(WS_BORDER | WS_TABSTOP));
}

void CBitmapBtn::CutWaiting(std::size_t slot) {
    WaitingCut& cut = waiting_[slot];
    if (!cut.source.Named()) return;
    if (const HBITMAP source = cut.source.Get()) pictures_[slot] = CutOut(source, cut.rect);
    cut = {};
}

bool CBitmapBtn::CutWaitingPictures(bool wait) {
    bool waiting = false;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        if (wait || waiting_[i].source.Decoded()) CutWaiting(i);
        waiting = waiting || waiting_[i].source.Named();
    }
    return !waiting;
}

// The cut-out, cut now if it waited for this.
HBITMAP CBitmapBtn::Picture(ButtonPicture which) {
    CutWaiting(Slot(which));
    return pictures_[Slot(which)].Get();
}

void CBitmapBtn::SetScale(int newScale) {
    if (scale == newScale) return;
    scale = newScale;
    font_.Close();
}

void CBitmapBtn::SetChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    Repaint();
}

void CBitmapBtn::SetCaption(std::wstring caption) {
    caption_ = std::move(caption);
    Repaint();
}

void CBitmapBtn::CreateTooltip() {
    if (tooltip_) return;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&controls);
    // TTS_ALWAYSTIP: tips show over a window in the background too.
    tooltip_ = ::CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    if (tooltip_) ::SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
}

void CBitmapBtn::SetTooltipText(const wchar_t* text, bool active) {
    if (!text || !hwnd_) return;
    CreateTooltip();
    if (!tooltip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = hwnd_;
    tool.uId = kToolId;
    tool.lpszText = const_cast<wchar_t*>(text);
    if (!toolAdded_) {
        ::GetClientRect(hwnd_, &tool.rect);
        toolAdded_ = ::SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) != FALSE;
    }
    ::SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    ::SendMessageW(tooltip_, TTM_ACTIVATE, active, 0);
}

LRESULT CALLBACK CBitmapBtn::SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CBitmapBtn* self = FromHandle(hwnd);
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message != WM_NCDESTROY) return self->OnMessage(message, wParam, lParam);

    // Last message: give the window back to the button class and forget it.
    const WNDPROC buttonProc = std::exchange(self->buttonProc_, nullptr);
    ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(buttonProc));
    ::RemovePropW(hwnd, kObjectProperty);
    win::SetReflectTarget(hwnd, nullptr);
    if (self->tooltip_) ::DestroyWindow(std::exchange(self->tooltip_, nullptr));
    self->toolAdded_ = false;
    self->hwnd_ = nullptr;
    return ::CallWindowProcW(buttonProc, hwnd, message, wParam, lParam);
}

LRESULT CBitmapBtn::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(buttonProc_, hwnd_, message, wParam, lParam);
}

LRESULT CBitmapBtn::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    RelayToTooltip(message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE: {
        const LRESULT result = Default(message, wParam, lParam);
        OnMouseMove(wParam, lParam);
        return result;
    }
    case WM_CAPTURECHANGED:
        // Another window took the capture: the hover state cannot be
        // followed any more, so it ends here.
        if (hover_) {
            hover_ = false;
            Repaint();
        }
        break;
    case WM_KILLFOCUS:
        hover_ = false;
        Repaint();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnLButtonDown();
        break;
    case WM_LBUTTONUP:
        if (OnLButtonUp()) return 0;
        break;
    case WM_ERASEBKGND:
        return TRUE;  // the picture covers everything: erasing would only flicker
    }
    return Default(message, wParam, lParam);
}

// Tips need to see the mouse messages of the tool's window.
void CBitmapBtn::RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!tooltip_ || message < WM_MOUSEFIRST || message > WM_MOUSELAST) return;
    MSG msg{hwnd_, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
    ::SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

HWND CBitmapBtn::OwnerOrParent() const {
    const HWND owner = ::GetWindow(hwnd_, GW_OWNER);
    return owner ? owner : ::GetParent(hwnd_);
}

// Hover follows the cursor through the mouse capture: while hovering the
// button sees every move, also those that leave it, and ends the hover then.
// A child window can never be the active window, so the button does not try
// to activate itself when hover starts.
void CBitmapBtn::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const bool leftHeld = (wParam & MK_LBUTTON) != 0;
    if (leftHeld && !hover_) return;
    const int x = GET_X_LPARAM(lParam);
    if (::GetCapture() != hwnd_ && ::GetActiveWindow() && OwnerOrParent()) {
        if (x >= ScaleCoordinate(hoverStartX, scale)) {
            hover_ = true;
            ::SetCapture(hwnd_);
            Repaint();
        }
        return;
    }
    POINT cursor{x, GET_Y_LPARAM(lParam)};
    ::ClientToScreen(hwnd_, &cursor);
    if (::WindowFromPoint(cursor) != hwnd_ || x < ScaleCoordinate(hoverStartX, scale)) {
        if (std::exchange(hover_, false)) Repaint();
        if (!leftHeld) ::ReleaseCapture();
    }
}

void CBitmapBtn::OnLButtonDown() {
    // A click on a window in the background acts at once, not after a
    // first click that only activates it.
    const HWND owner = OwnerOrParent();
    if (owner && ::GetActiveWindow() != owner) ::SetActiveWindow(owner);
}

// True when the release was handled here instead of by the button class.
bool CBitmapBtn::OnLButtonUp() {
    if (!toggleMode) return false;
    checked_ = !checked_;
    Repaint();
    const auto id = static_cast<UINT>(::GetDlgCtrlID(hwnd_));
    ::SendMessageW(::GetParent(hwnd_), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd_));
    return true;
}

void CBitmapBtn::Repaint() {
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

ButtonState CBitmapBtn::StateFor(const DRAWITEMSTRUCT& item) const {
    ButtonState state;
    state.disabled = (item.itemState & ODS_DISABLED) != 0;
    state.selected = (item.itemState & ODS_SELECTED) != 0;
    state.checked = checked_;
    state.hover = hover_;
    state.toggleMode = toggleMode;
    state.keepStateWhenInactive = keepStateWhenInactive;
    state.parentActive = ::GetActiveWindow() == ::GetParent(hwnd_);
    return state;
}

void CBitmapBtn::DrawItem(const DRAWITEMSTRUCT& item) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const ButtonState state = StateFor(item);
    const HBITMAP picture = Picture(ChoosePicture(state));
    if (caption_.empty()) {
        CopyPicture(item.hDC, client.right, client.bottom, picture);
        return;
    }
    // Composed off-screen and copied in one step, so the caption never
    // flickers over a bare picture.
    const win::CMemoryDc canvas(::CreateCompatibleDC(item.hDC));
    const win::CBitmap surface(::CreateCompatibleBitmap(item.hDC, client.right, client.bottom));
    const win::CSelectObject selectSurface(canvas.Get(), surface.Get());
    CopyPicture(canvas.Get(), client.right, client.bottom, picture);

    ::SetTextColor(canvas.Get(), CaptionColour(captionColours, state));
    DrawCaption(canvas.Get(), client);
    ::BitBlt(item.hDC, 0, 0, client.right, client.bottom, canvas.Get(), 0, 0, SRCCOPY);
}

void CBitmapBtn::DrawCaption(HDC dc, const RECT& client) {
    if (!font_) {
        const win::FontFace face = win::ResolveFace(captionFontFace, FW_NORMAL);
        font_.Attach(::CreateFontW(ScaleLength(captionFontHeight, scale), ScaleLength(captionFontWidth, scale), 0, 0, face.weight, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                   FF_MODERN, face.name.c_str()));
    }
    CaptionSettings settings;
    settings.alignment = captionAlignment;
    settings.rectSet = captionRectSet;
    settings.rect = ScaleRect(captionRect, scale);
    settings.multiLine = multiLineCaption;
    settings.indent = ScaleCoordinate(captionIndent, scale);
    const CaptionLayout layout = PlaceCaption({client.left, client.top, client.right, client.bottom}, settings);
    RECT rect{layout.rect.left, layout.rect.top, layout.rect.right, layout.rect.bottom};

    const win::CSelectObject selectFont(dc, font_.Get());
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &rect, TextFormat(layout.format));
}

}  // namespace tamber::skin
