// CSensExDlg: the sensor of the current profile. Two sliders for the X and
// Y sensitivity, which a box ties together; four CPI stage rows, one of them
// the active stage; four polling buttons; and the OTG slider. Every control
// writes straight into the current profile of the working copy, and Refresh
// brings them all back into line with it. The meaning of each move lives in
// sensor_tables.
#pragma once

#include <array>

#include "dpi_row_win.h"
#include "option/controls/slider_win.h"
#include "option/sensor/sensor_tables.h"
#include "option/shell/option_page_win.h"

namespace tamber {

class CSensExDlg : public COptionPage {
public:
    using COptionPage::COptionPage;

    void Refresh() override;

    // For tests and benchmarks: the controls as the user meets them.
    controls::CClickHSlider& SliderX() { return sliderX_; }
    controls::CClickHSlider& SliderY() { return sliderY_; }
    controls::CClickHSlider& SliderOtg() { return sliderOtg_; }
    CDpiSettingWnd& Stage(int row) { return stages_[row]; }
    skin::CBitmapBtn& SyncBox() { return sync_; }
    skin::CBitmapBtn& PollingButton(int i) { return polling_[i]; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;
    void OnRescaled() override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void CreateSlidersAndStages();
    void CreateSlider(controls::CClickHSlider& slider, const wchar_t* key, const wchar_t* thumb, int id);
    void SetRanges();
    void OnSliderChanged(WPARAM value, LPARAM id);
    void OnCommand(HWND control);
    void OnStageNotice(WPARAM wParam, LPARAM lParam);
    void SelectStage(int row);
    void ShowStage(int row);
    void ShowPolling();
    void PlaceThumb(controls::CClickHSlider& slider, std::int32_t position);

    skin::CBitmapBtn sync_;
    controls::CClickHSlider sliderX_;
    controls::CClickHSlider sliderY_;
    std::array<CDpiSettingWnd, sensor::kStageRows> stages_;
    std::array<skin::CBitmapBtn, sensor::kPollingButtons> polling_;
    controls::CClickHSlider sliderOtg_;
};

}  // namespace tamber
