/*
 * Builds the sensitivity page from its skin description and keeps its controls in step with the
 * current profile. OnCreate loads the pictures and makes the sync box, the polling buttons, the X
 * and Y sliders, the stage rows and the OTG slider; WM_INITDIALOG then gives the sliders their
 * ranges. User moves arrive as slider messages, WM_COMMAND or stage notices, a sensor function
 * writes each into the profile, and its outcome says which other controls to bring up to date.
 * OnRescaled makes the sliders and rows anew and then calls Refresh.
 */
#include "sens_page_win.h"

#include "option/controls/control_messages.h"
#include "option/skin/cut_out_win.h"
#include "option/skin/skin_scale.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

// The skin description file; the keys below name its entries, which CreateButton and AreaRect look
// up.
constexpr wchar_t kDescription[] = L"skin_speed_page.ini";
constexpr wchar_t kSyncKey[] = L"2";
constexpr wchar_t kSliderXKey[] = L"3";
constexpr wchar_t kSliderYKey[] = L"4";
constexpr wchar_t kOtgKey[] = L"14";
// The X slider takes the up-arrow thumb; the Y and OTG sliders and every stage row take the
// down-arrow one.
constexpr wchar_t kThumbUp[] = L"scroll_arrow_up.bmp";
constexpr wchar_t kThumbDown[] = L"scroll_arrow_down.bmp";

constexpr COLORREF kGrey = 0x5B5B5B;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kFontHeight = 17;
constexpr int kFontWidth = 6;

// What the page writes on its picture, at 100 %.
struct PageText {
    unsigned text;
    int x, y;
    COLORREF colour;
};
// Positions are at 100 % and scaled in PaintOver; each text is a language string number.
constexpr PageText kTexts[] = {
    {1402, 4, 21, kGrey},    {1403, 95, 10, kGrey},   {1404, 95, 38, kGrey},   {1405, 455, 24, kWhite},
    {1410, 4, 225, kGrey},   {1411, 127, 224, kWhite}, {1412, 204, 224, kWhite}, {1413, 281, 224, kWhite},
    {1414, 358, 224, kWhite}, {1415, 4, 259, kGrey},   {1416, 110, 278, kGrey}, {1417, 230, 278, kGrey},
    {1418, 350, 278, kGrey},
};
// The unit beside each stage row.
constexpr unsigned kUnitText = 1419;
constexpr int kUnitX = 484;
// One y for each stage row, so the unit is written once beside every row.
constexpr int kUnitY[sensor::kStageRows] = {82, 115, 150, 183};

void Redraw(HWND window) {
    // No erase is asked for, so the control paints over its own background; a window that was
    // never made is skipped.
    if (window) ::InvalidateRect(window, nullptr, FALSE);
}

// The entry's text as the button's tooltip. An entry without a text of its
// own ends with its height, which is no tooltip.
void SetTooltip(skin::CBitmapBtn& button, const skin::ButtonEntry& entry) {
    // For example, an entry 21 pixels high whose text reads "21" gets no tooltip; an empty text
    // gets none either.
    if (entry.text.empty() || win::ToWide(entry.text) == std::to_wstring(entry.rect.Height())) return;
    button.SetTooltipText(win::ToWide(entry.text).c_str(), true);
}

}  // namespace

LRESULT CSensExDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_INITDIALOG:
        Default(message, wParam, lParam);
        SetRanges();
        return TRUE;
    // Both slider messages carry the new value in wParam and the slider's id in lParam.
    case controls::kSliderChanged:
    case sensor::kSliderChangedToo: OnSliderChanged(wParam, lParam); return 0;
    case sensor::kStageNotice: OnStageNotice(wParam, lParam); return 0;
    case WM_COMMAND:
        // Only control notifications carry the control's window in lParam; menu and accelerator
        // commands are not handled here. Either way the base still sees the message.
        if (lParam) OnCommand(reinterpret_cast<HWND>(lParam));
        break;
    default: break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CSensExDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
    // If Default fails, creation ends with -1 before any picture is loaded.
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    // The pictures come first, because SizeToBackground, the buttons, the sliders and the rows all
    // take their looks from them.
    LoadPictures(skin::SkinPictures::FromScreen(kDescription));
    SizeToBackground();

    const skin::ButtonEntry sync = CreateButton(sync_, kDescription, kSyncKey);
    // The box keeps its state between clicks, and OnCommand reads that state through Checked().
    sync_.toggleMode = true;
    SetTooltip(sync_, sync);
    // Each table row gives its button's index and skin key; the index picks the polling_ slot that
    // is made.
    for (const sensor::PollingButton& row : sensor::PollingButtons()) {
        const std::wstring key = win::ToWide(std::u16string(row.skinKey));
        const skin::ButtonEntry entry = CreateButton(polling_[row.index], kDescription, key.c_str());
        SetTooltip(polling_[row.index], entry);
    }
    CreateSlidersAndStages();

    // The state pictures are let go only after every button and stage row has taken its cut-outs
    // from them.
    ReleaseStatePictures();
    ApplyRegion(false);
    return 0;
}

// The sliders and the stage rows are placed, and cut from the pictures, at
// the page's scale.
void CSensExDlg::CreateSlidersAndStages() {
    CreateSlider(sliderX_, kSliderXKey, kThumbUp, sensor::kSliderX);
    CreateSlider(sliderY_, kSliderYKey, kThumbDown, sensor::kSliderY);

    for (int row = 0; row < sensor::kStageRows; ++row) {
        const std::wstring key(win::ToWide(std::u16string(sensor::StageSkinKey(row))));
        const skin::SkinRect at = AreaRect(kDescription, key.c_str());
        const RECT rect{at.left, at.top, at.right, at.bottom};
        CDpiSettingWnd& stage = stages_[row];
        // Row ids run on from kFirstStageControl, so row 2 gets kFirstStageControl + 2. A row
        // whose window cannot be made keeps no handle, and ShowStage, SelectStage and Refresh all
        // pass over it.
        if (!stage.Create(Handle(), sensor::kFirstStageControl + row, rect, Scale(),
                          context_.Text(sensor::StageNameString(row)), PictureFile(kThumbDown)))
            continue;
        // A switched-off stage shows its normal look; only its parts are disabled.
        stage.SetPictures(background_.Get(), over_.Get(), down_.Get(), background_.Get(), rect);
    }
    CreateSlider(sliderOtg_, kOtgKey, kThumbDown, sensor::kSliderOtg);
}

// At another scale the sliders and the stage rows are made again: their
// places, thumbs and cut-outs belong to the scale they were made at.
void CSensExDlg::OnRescaled() {
    // The old windows are destroyed before new ones are made under the same ids.
    for (controls::CClickHSlider* slider : {&sliderX_, &sliderY_, &sliderOtg_})
        if (slider->Handle()) ::DestroyWindow(slider->Handle());
    for (CDpiSettingWnd& stage : stages_)
        if (stage.Handle()) ::DestroyWindow(stage.Handle());
    CreateSlidersAndStages();
    // WM_INITDIALOG set ranges only on the first sliders, so SetRanges runs again, and Refresh
    // puts the thumbs and rows back from the profile.
    SetRanges();
    Refresh();
}

// A slider whose thumb picture is missing is not made; the page goes on
// without it.
void CSensExDlg::CreateSlider(controls::CClickHSlider& slider, const wchar_t* key, const wchar_t* thumb, int id) {
    const skin::SkinRect at = AreaRect(kDescription, key);
    const RECT rect{at.left, at.top, at.right, at.bottom};
    // A slider that is made gets its track cut from the normal picture at its own area. One that
    // fails keeps no handle, and the page's later calls skip it.
    if (slider.Create(PictureFile(thumb), Handle(), id, rect)) slider.SetBackground(skin::CutOut(background_.Get(), at));
}

void CSensExDlg::SetRanges() {
    for (const sensor::SliderRange& range : sensor::PageSliders()) {
        // Any range whose control is neither X nor Y goes to the OTG slider.
        controls::CClickHSlider* slider = range.control == sensor::kSliderX   ? &sliderX_
                                          : range.control == sensor::kSliderY ? &sliderY_
                                                                              : &sliderOtg_;
        if (slider->Handle()) slider->SetRange(range.minimum, range.maximum, range.rounding);
    }
}

void CSensExDlg::PlaceThumb(controls::CClickHSlider& slider, std::int32_t position) {
    if (!slider.Handle()) return;
    slider.Thumb().SetPosition(position);
    Redraw(slider.Handle());
}

void CSensExDlg::OnSliderChanged(WPARAM value, LPARAM id) {
    const sensor::AxisFollow follow =
        sensor::ApplySliderChange(context_.CurrentProfile(), static_cast<int>(id), static_cast<std::int32_t>(value));
    if (follow.slider == sensor::kSliderX) PlaceThumb(sliderX_, follow.position);
    if (follow.slider == sensor::kSliderY) PlaceThumb(sliderY_, follow.position);
}

void CSensExDlg::OnCommand(HWND control) {
    ProfileRecord& profile = context_.CurrentProfile();
    if (control == sync_.Handle()) {
        const sensor::SyncOutcome outcome = sensor::ApplySyncBox(profile, sync_.Checked());
        // When the outcome asks for it, both thumbs go to the one position it gives.
        if (outcome.placeBoth) {
            PlaceThumb(sliderX_, outcome.position);
            PlaceThumb(sliderY_, outcome.position);
        }
        return;
    }
    // The clicked polling button is found by its handle. The checks are then redrawn from whatever
    // the profile now holds, not from the click.
    for (int i = 0; i < sensor::kPollingButtons; ++i)
        if (control == polling_[i].Handle()) {
            sensor::ChoosePollingButton(profile, i);
            ShowPolling();
            return;
        }
}

void CSensExDlg::OnStageNotice(WPARAM wParam, LPARAM lParam) {
    const auto notice = sensor::DecodeStageNotice(wParam, lParam);
    // A notice that does not decode is dropped before the profile is touched.
    if (!notice) return;
    const sensor::StageOutcome outcome = sensor::ApplyStageNotice(context_.CurrentProfile(), *notice);
    // The row can be put back in line with the profile as ApplyStageNotice left it, and it can be
    // made the only current row.
    if (outcome.restoreRow) ShowStage(outcome.row);
    if (outcome.selectStage) SelectStage(outcome.row);
}

void CSensExDlg::ShowStage(int row) {
    const ProfileRecord& profile = context_.CurrentProfile();
    CDpiSettingWnd& stage = stages_[row];
    if (!stage.Handle()) return;
    // The row shows its stage's X CPI, and the switch is on for any nonzero dpiStepFlag.
    stage.SetCpiValue(profile.CpiLevel_X[row]);
    stage.SetEnabled(profile.dpiStepFlag[row] != 0);
    stage.SetCurrent(row == sensor::ActiveStageRow(profile));
}

void CSensExDlg::SelectStage(int row) {
    // Every row that was made is set, so the chosen row becomes current and all the others stop
    // being current. A row number outside the stages leaves none current.
    for (int j = 0; j < sensor::kStageRows; ++j)
        if (stages_[j].Handle()) stages_[j].SetCurrent(j == row);
}

void CSensExDlg::ShowPolling() {
    const int checked = sensor::CheckedPollingButton(context_.CurrentProfile());
    // A checked index outside the buttons leaves every one of them unchecked.
    for (int i = 0; i < sensor::kPollingButtons; ++i) polling_[i].SetChecked(i == checked);
}

void CSensExDlg::Refresh() {
    const ProfileRecord& profile = context_.CurrentProfile();
    sync_.SetChecked(sensor::AxesTied(profile));
    PlaceThumb(sliderX_, sensor::PositionOfSensitivity(profile.Sensitivity_X));
    PlaceThumb(sliderY_, sensor::PositionOfSensitivity(profile.Sensitivity_Y));
    // The rows get their values here without SetCurrent; the SelectStage call below sets the
    // current mark on all of them in one pass.
    for (int row = 0; row < sensor::kStageRows; ++row) {
        if (!stages_[row].Handle()) continue;
        stages_[row].SetCpiValue(profile.CpiLevel_X[row]);
        stages_[row].SetEnabled(profile.dpiStepFlag[row] != 0);
    }
    SelectStage(sensor::ActiveStageRow(profile));
    ShowPolling();
    PlaceThumb(sliderOtg_, sensor::OtgThumb(profile.OTGSpeed));
}

void CSensExDlg::PaintOver(HDC dc) {
    // The font is made at the page's scale on every paint and stays selected for the whole pass.
    const win::CFont font = skin::MakeSkinFont(skin::ScaleLength(kFontHeight, Scale()),
                                               skin::ScaleLength(kFontWidth, Scale()));
    const win::CSelectObject select(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    const auto line = [&](unsigned id, int x, int y, COLORREF colour) {
        const std::wstring text = context_.Text(id);
        ::SetTextColor(dc, colour);
        ::TextOutW(dc, Scaled(x), Scaled(y), text.c_str(), static_cast<int>(text.size()));
    };
    for (const PageText& row : kTexts) line(row.text, row.x, row.y, row.colour);
    for (const int y : kUnitY) line(kUnitText, kUnitX, y, kGrey);
}

}  // namespace tamber
