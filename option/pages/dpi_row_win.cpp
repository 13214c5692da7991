/*
 * One stage row of the DPI page, made up of a name button that marks the active stage, a switch
 * that turns the stage on or off, a slider for its level and a label showing the value. Every
 * place is given at 100 % and scaled by `scale_`. Create stores what WM_CREATE needs, and
 * SetPictures later supplies the row's cut-outs of the page pictures. The setters (SetCpiValue,
 * SetEnabled, SetCurrent) reflect state set from code and post nothing. The user's changes reach
 * the parent as posted kStageNotice messages carrying the kind, the value and the row's id.
 */
#include "dpi_row_win.h"

#include "option/controls/control_messages.h"
#include "option/sensor/sensor_tables.h"
#include "option/skin/cut_out_win.h"
#include "option/skin/skin_scale.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

// Places in the row, at 100 %.
constexpr RECT kNameRect{0, 5, 105, 25};
constexpr RECT kNameCaptionRect{4, 0, 105, 20};
constexpr RECT kSliderRect{110, 5, 378, 25};
// The switch sits between the slider and the value, where the row has room
// for it: a stage that can only be switched from a file is no choice.
constexpr RECT kSwitchRect{381, 7, 397, 23};
constexpr RECT kLabelRect{401, 13, 468, 31};
constexpr int kNameFontHeight = 17;
constexpr int kNameFontWidth = 6;

constexpr skin::CaptionColours kNameColours{0x5B5B5B, 0x746E45, 0x363636, 0x0808FF};

skin::SkinRect ToSkin(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

void Redraw(HWND window) {
    if (window) ::InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

bool CDpiSettingWnd::Create(HWND page, int id, const RECT& rect, int scale, std::wstring name,
                            std::wstring thumbFile) {
    // Stored before the window exists because WM_CREATE, which runs inside CWindow::Create, reads
    // the scale, the name and the thumb file.
    id_ = id;
    scale_ = scale;
    nameText_ = std::move(name);
    thumbFile_ = std::move(thumbFile);
    CreateArgs args;
    args.className = L"TamberDpiSettingWnd";
    args.style = WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN;
    args.x = rect.left;
    args.y = rect.top;
    args.width = rect.right - rect.left;
    args.height = rect.bottom - rect.top;
    args.parent = page;
    args.id = id;
    return CWindow::Create(args);
}

RECT CDpiSettingWnd::Scaled(const RECT& r) const {
    const skin::SkinRect s = skin::ScaleRect(ToSkin(r), scale_);
    return {s.left, s.top, s.right, s.bottom};
}

LRESULT CDpiSettingWnd::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        if (Default(message, wParam, lParam) == -1) return -1;
        return OnCreate();
    case WM_PAINT: Paint(); return 0;
    // The background is not erased here; Paint covers it with the row's picture.
    case WM_ERASEBKGND: return TRUE;
    case controls::kSliderChanged:
        // Only the stage slider's notices count; the slider's id travels in lParam.
        if (static_cast<int>(lParam) == sensor::kStageSlider) OnSliderChanged(static_cast<std::int32_t>(wParam));
        return 0;
    case WM_COMMAND:
        // Commands without a control handle carry nothing for this row to match.
        if (lParam) OnCommand(reinterpret_cast<HWND>(lParam));
        break;
    default: break;
    }
    return CWindow::OnMessage(message, wParam, lParam);
}

LRESULT CDpiSettingWnd::OnCreate() {
    const RECT name = Scaled(kNameRect);
    name_.Create(Handle(), ToSkin(name));
    name_.SetCaption(nameText_);
    name_.captionColours = kNameColours;
    name_.captionAlignment = 1;
    name_.captionRectSet = true;
    // The button scales its caption's place and font itself.
    name_.scale = scale_;
    name_.captionRect = ToSkin(kNameCaptionRect);
    name_.captionFontHeight = kNameFontHeight;
    name_.captionFontWidth = kNameFontWidth;

    // In toggle mode each click flips Checked, which OnCommand reads. The state set by SetEnabled
    // before creation is applied here.
    switch_.Create(Handle(), ToSkin(Scaled(kSwitchRect)));
    switch_.scale = scale_;
    switch_.toggleMode = true;
    switch_.SetChecked(enabled_);

    // Without its thumb picture the row has no slider; name and value still work.
    if (slider_.Create(thumbFile_, Handle(), sensor::kStageSlider, Scaled(kSliderRect))) {
        const sensor::SliderRange range = sensor::StageSliderRange();
        slider_.SetRange(range.minimum, range.maximum, range.rounding);
    }
    label_.scale = scale_;
    label_.Create(Handle(), Scaled(kLabelRect));
    return 0;
}

void CDpiSettingWnd::SetPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled,
                                 const RECT& rectInPage) {
    const skin::SkinRect at = ToSkin(rectInPage);
    // Each state picture is cut from the page's full picture at this row's place in the page, so
    // the row blends with the page. The cut-outs are kept as members because Paint and the
    // children draw from them.
    normal_ = skin::CutOut(normal, at);
    hover_ = skin::CutOut(hover, at);
    pressed_ = skin::CutOut(pressed, at);
    disabled_ = skin::CutOut(disabled, at);
    const LONG_PTR style = ::GetWindowLongPtrW(Handle(), GWL_STYLE);
    ::SetWindowLongPtrW(Handle(), GWL_STYLE, style & ~(WS_BORDER | WS_TABSTOP));

    // The children's pictures are cut from the row's own cut-outs at their scaled places in the
    // row.
    name_.SetStatePictures(normal_.Get(), hover_.Get(), pressed_.Get(), disabled_.Get(), ToSkin(Scaled(kNameRect)));
    // A new picture set starts unchosen; SetCurrent marks the active stage.
    name_.SetChecked(false);
    // On shows the pressed look, also while the switch cannot be used.
    switch_.SetStatePictures(normal_.Get(), hover_.Get(), pressed_.Get(), pressed_.Get(), ToSkin(Scaled(kSwitchRect)));
    // The slider's background is the normal look under its own rectangle.
    slider_.SetBackground(skin::CutOut(normal_.Get(), ToSkin(Scaled(kSliderRect))));
    Redraw(Handle());
}

void CDpiSettingWnd::SetCpiValue(std::int32_t level) {
    // Set from code, so nothing is posted. The label is updated even when the slider could not be
    // made.
    level_ = level;
    if (slider_.Handle()) {
        slider_.Thumb().SetPosition(sensor::CpiThumb(level));
        Redraw(slider_.Handle());
    }
    ShowLevel();
}

void CDpiSettingWnd::SetEnabled(bool enabled) {
    // No notice is posted here; only a click on the switch in OnCommand reports a change.
    enabled_ = enabled;
    switch_.SetChecked(enabled);
    EnableControls();
}

// A switched-off stage can neither be chosen nor dragged: its name, its
// slider with the thumb, and its value are disabled together.
void CDpiSettingWnd::EnableControls() {
    if (name_.Handle()) ::EnableWindow(name_.Handle(), enabled_);
    if (slider_.Handle()) {
        slider_.Thumb().enabled = enabled_;
        ::EnableWindow(slider_.Handle(), enabled_);
        if (slider_.Thumb().Handle()) ::EnableWindow(slider_.Thumb().Handle(), enabled_);
    }
    if (label_.Handle()) ::EnableWindow(label_.Handle(), enabled_);
}

void CDpiSettingWnd::SetCurrent(bool current) {
    current_ = current;
    name_.SetChecked(current);
    // The active stage cannot be switched off: the mouse would be left on
    // a stage it skips.
    if (switch_.Handle()) ::EnableWindow(switch_.Handle(), !current);
    // Every child is invalidated too, since the row's background under them changes between the
    // normal and pressed pictures.
    if (Handle()) ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

void CDpiSettingWnd::ShowLevel() { label_.SetText(win::ToWide(sensor::CpiLabel(level_)), level_); }

void CDpiSettingWnd::OnSliderChanged(std::int32_t value) {
    // An unchanged value is dropped, so the parent gets no duplicate notice. A slider at 800
    // reporting 800 again posts nothing.
    if (value == level_) return;
    level_ = value;
    ShowLevel();
    Notify(sensor::stage_kind::kLevel, value);
}

void CDpiSettingWnd::OnCommand(HWND control) {
    if (control == name_.Handle()) {
        // The button's own checked state after the click becomes the row's choice and is reported
        // as 1 or 0.
        current_ = name_.Checked();
        Notify(sensor::stage_kind::kChosen, current_ ? 1 : 0);
    } else if (control == switch_.Handle()) {
        enabled_ = switch_.Checked();
        EnableControls();
        Notify(sensor::stage_kind::kEnabled, enabled_ ? 1 : 0);
    }
}

// Posted rather than sent, so the parent handles the notice after this message returns. wParam
// packs the kind and the value, and lParam carries the row's id so the parent can tell rows apart.
void CDpiSettingWnd::Notify(int kind, std::int32_t value) {
    ::PostMessageW(::GetParent(Handle()), sensor::kStageNotice, sensor::StageNoticeWParam(kind, value), id_);
}

// The active stage is the highlighted row; the children draw over it.
void CDpiSettingWnd::Paint() {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(Handle(), &ps);
    // Without pictures nothing is drawn, and the children still paint themselves.
    const HBITMAP picture = current_ ? pressed_.Get() : normal_.Get();
    if (picture) {
        RECT client;
        ::GetClientRect(Handle(), &client);
        win::CMemoryDc source(::CreateCompatibleDC(dc));
        // Declared after the memory DC, so it is destroyed before that DC.
        const win::CSelectObject select(source.Get(), picture);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, source.Get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(Handle(), &ps);
}

}  // namespace tamber
