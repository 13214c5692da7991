/*
 * Builds the system page and ties its two boxes and four sliders to the current profile. OnCreate
 * makes the acceleration and page-scroll boxes and the double-click, speed, tilt and lines sliders
 * from the skin description, and WM_INITDIALOG gives the sliders their ranges. A slider move is
 * written into the profile. A double-click move is also tried out at once as the Windows
 * double-click time, through preview_, and WM_DESTROY hands the earlier time back through
 * DropLiveEdits. Refresh and OnRescaled bring the controls back in line with the profile.
 */
#include "system_page_win.h"

#include "option/controls/control_messages.h"
#include "option/pages/system_tables.h"
#include "option/skin/cut_out_win.h"
#include "option/skin/skin_scale.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr wchar_t kDescription[] = L"skin_system_page.ini";
constexpr wchar_t kAccelerationKey[] = L"2";
constexpr wchar_t kPageScrollKey[] = L"4";
constexpr wchar_t kDoubleClickKey[] = L"5";
constexpr wchar_t kSpeedKey[] = L"6";
constexpr wchar_t kTiltKey[] = L"7";
constexpr wchar_t kLinesKey[] = L"8";
// One thumb picture serves all four sliders.
constexpr wchar_t kThumb[] = L"scroll_arrow_down.bmp";

constexpr COLORREF kGrey = 0x5B5B5B;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kFontHeight = 17;
constexpr int kFontWidth = 6;

struct PageText {
    unsigned text;
    int x, y;
    COLORREF colour;
};
// Positions are at 100 % and are scaled in PaintOver.
constexpr PageText kTexts[] = {
    {1502, 13, 10, kGrey}, {1503, 13, 78, kGrey},   {1505, 13, 141, kGrey},
    {1506, 13, 207, kGrey}, {1504, 331, 98, kWhite}, {1507, 331, 228, kWhite},
};

// The entry's text as the button's tooltip. An entry without a text of its
// own ends with its height, which is no tooltip.
void SetTooltip(skin::CBitmapBtn& button, const skin::ButtonEntry& entry) {
    // For example, an entry 21 pixels high whose text reads "21" gets no tooltip, and an empty
    // text gets none either.
    if (entry.text.empty() || win::ToWide(entry.text) == std::to_wstring(entry.rect.Height())) return;
    button.SetTooltipText(win::ToWide(entry.text).c_str(), true);
}

}  // namespace

LRESULT CSystemExDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_INITDIALOG:
        Default(message, wParam, lParam);
        SetRanges();
        return TRUE;
    // The new value arrives in wParam and the slider's id in lParam.
    case controls::kSliderChanged: OnSliderChanged(wParam, lParam); return 0;
    case WM_COMMAND:
        // Only control notifications carry the control's window; the base still sees every
        // WM_COMMAND.
        if (lParam) OnCommand(reinterpret_cast<HWND>(lParam));
        break;
    case WM_DESTROY:
        // Cancel, Close, or Monitor ending Option: what was only tried goes.
        DropLiveEdits();
        // The base still handles the destruction, after the earlier time is back.
        break;
    default: break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CSystemExDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    // The pictures are loaded before sizing and before any control cuts its look from them. The
    // state pictures are let go only after the boxes and sliders are made.
    LoadPictures(skin::SkinPictures::FromScreen(kDescription));
    SizeToBackground();
    CreateBox(acceleration_, kAccelerationKey);
    CreateBox(pageScroll_, kPageScrollKey);
    CreateSliders();
    ReleaseStatePictures();
    ApplyRegion(false);
    return 0;
}

void CSystemExDlg::CreateSliders() {
    CreateSlider(doubleClick_, kDoubleClickKey, system_page::kDoubleClickSlider);
    CreateSlider(speed_, kSpeedKey, system_page::kSpeedSlider);
    CreateSlider(tilt_, kTiltKey, system_page::kTiltSlider);
    CreateSlider(lines_, kLinesKey, system_page::kLinesSlider);
}

// At another scale the sliders are made again: their places, thumbs and
// tracks belong to the scale they were made at.
void CSystemExDlg::OnRescaled() {
    // The two boxes are left as they are; only the sliders are destroyed and made anew. After
    // that, the ranges come again from the tables and the thumbs from the profile.
    for (controls::CClickHSlider* slider : {&doubleClick_, &speed_, &tilt_, &lines_})
        if (slider->Handle()) ::DestroyWindow(slider->Handle());
    CreateSliders();
    SetRanges();
    Refresh();
}

void CSystemExDlg::CreateBox(skin::CBitmapBtn& box, const wchar_t* key) {
    const skin::ButtonEntry entry = CreateButton(box, kDescription, key);
    // The box keeps its state between clicks, and OnCommand reads that state through Checked().
    box.toggleMode = true;
    SetTooltip(box, entry);
}

void CSystemExDlg::CreateSlider(controls::CClickHSlider& slider, const wchar_t* key, int id) {
    const skin::SkinRect at = AreaRect(kDescription, key);
    const RECT rect{at.left, at.top, at.right, at.bottom};
    // A slider that cannot be made keeps no handle, and SetRanges and PlaceThumb skip it.
    if (slider.Create(PictureFile(kThumb), Handle(), id, rect)) slider.SetBackground(skin::CutOut(background_.Get(), at));
}

controls::CClickHSlider* CSystemExDlg::SliderOf(int id) {
    switch (id) {
    case system_page::kDoubleClickSlider: return &doubleClick_;
    case system_page::kSpeedSlider: return &speed_;
    case system_page::kLinesSlider: return &lines_;
    case system_page::kTiltSlider: return &tilt_;
    // Any other id gives nullptr, and SetRanges skips it.
    default: return nullptr;
    }
}

void CSystemExDlg::SetRanges() {
    for (const system_page::SliderRange& range : system_page::Sliders())
        if (controls::CClickHSlider* slider = SliderOf(range.control); slider && slider->Handle())
            slider->SetRange(range.minimum, range.maximum, range.rounding);
}

void CSystemExDlg::PlaceThumb(controls::CClickHSlider& slider, std::int32_t position) {
    if (!slider.Handle()) return;
    slider.Thumb().SetPosition(position);
    ::InvalidateRect(slider.Handle(), nullptr, FALSE);
}

void CSystemExDlg::OnSliderChanged(WPARAM value, LPARAM id) {
    const system_page::SliderOutcome outcome = system_page::ApplySliderChange(
        context_.CurrentProfile(), static_cast<int>(id), static_cast<std::int32_t>(value));
    // A zero time in the outcome means there is nothing to try out, and the Windows setting is
    // left alone.
    if (outcome.doubleClickTime == 0) return;
    const std::int32_t before =
        preview_.NeedsTimeBefore() ? static_cast<std::int32_t>(::GetDoubleClickTime()) : 0;
    preview_.Preview(before, outcome.doubleClickTime);
    ::SetDoubleClickTime(static_cast<UINT>(outcome.doubleClickTime));
}

void CSystemExDlg::DropLiveEdits() {
    // Drop gives back the time to return to, if there is one; with none, the Windows time stays as
    // it is.
    if (const auto before = preview_.Drop()) ::SetDoubleClickTime(static_cast<UINT>(*before));
}

void CSystemExDlg::OnCommand(HWND control) {
    ProfileRecord& profile = context_.CurrentProfile();
    if (control == pageScroll_.Handle()) {
        system_page::ApplyPageScrollBox(profile, pageScroll_.Checked());
        // Unticked, the lines come back and are at least one.
        PlaceThumb(lines_, system_page::LinesThumb(profile.ScrollWheelSpeed));
    } else if (control == acceleration_.Handle()) {
        // The acceleration box changes only the profile, and no thumb depends on it.
        system_page::ApplyAccelerationBox(profile, acceleration_.Checked());
    }
}

// The Windows double-click time is not touched here: only moving the slider
// tries a time out.
void CSystemExDlg::Refresh() {
    const ProfileRecord& profile = context_.CurrentProfile();
    // Each thumb and each box state is derived from the profile through its own mapping in
    // system_page.
    PlaceThumb(doubleClick_, system_page::DoubleClickThumb(profile.DbleClickSpeed));
    PlaceThumb(speed_, system_page::PositionOfMouseSpeed(profile.MouseSpeed));
    PlaceThumb(lines_, system_page::LinesThumb(profile.ScrollWheelSpeed));
    PlaceThumb(tilt_, system_page::TiltThumb(profile.TiltSpeed));
    acceleration_.SetChecked(system_page::AccelerationChecked(profile));
    pageScroll_.SetChecked(system_page::PageScrollChecked(profile));
}

void CSystemExDlg::PaintOver(HDC dc) {
    // The font is made at the page's scale on every paint and stays selected while the texts are
    // written.
    const win::CFont font = skin::MakeSkinFont(skin::ScaleLength(kFontHeight, Scale()),
                                               skin::ScaleLength(kFontWidth, Scale()));
    const win::CSelectObject select(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    for (const PageText& row : kTexts) {
        const std::wstring text = context_.Text(row.text);
        ::SetTextColor(dc, row.colour);
        ::TextOutW(dc, Scaled(row.x), Scaled(row.y), text.c_str(), static_cast<int>(text.size()));
    }
}

}  // namespace tamber
