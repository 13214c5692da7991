// CSystemExDlg: the Windows pointer settings that go with the current
// profile: double-click speed, pointer speed with acceleration, tilt-wheel
// speed, and wheel lines or a page per notch. Every control writes straight
// into the current profile of the working copy; Monitor puts the values
// into effect when the profile is applied. The double-click time alone is
// tried out at once while its slider moves, and given back when the edit is
// dropped (see DoubleClickPreview).
#pragma once

#include "double_click_preview.h"
#include "option/controls/slider_win.h"
#include "option/shell/option_page_win.h"

namespace tamber {

class CSystemExDlg : public COptionPage {
public:
    using COptionPage::COptionPage;

    void Refresh() override;
    void LiveEditsTakenOver() override { preview_.TakenOver(); }
    void DropLiveEdits() override;

    controls::CClickHSlider& DoubleClickSlider() { return doubleClick_; }
    controls::CClickHSlider& SpeedSlider() { return speed_; }
    controls::CClickHSlider& LinesSlider() { return lines_; }
    controls::CClickHSlider& TiltSlider() { return tilt_; }
    skin::CBitmapBtn& AccelerationBox() { return acceleration_; }
    skin::CBitmapBtn& PageScrollBox() { return pageScroll_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;
    void OnRescaled() override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void CreateSliders();
    void CreateSlider(controls::CClickHSlider& slider, const wchar_t* key, int id);
    void CreateBox(skin::CBitmapBtn& box, const wchar_t* key);
    controls::CClickHSlider* SliderOf(int id);
    void SetRanges();
    void OnSliderChanged(WPARAM value, LPARAM id);
    void OnCommand(HWND control);
    void PlaceThumb(controls::CClickHSlider& slider, std::int32_t position);

    skin::CBitmapBtn acceleration_;
    skin::CBitmapBtn pageScroll_;
    controls::CClickHSlider doubleClick_;
    controls::CClickHSlider speed_;
    controls::CClickHSlider tilt_;
    controls::CClickHSlider lines_;
    system_page::DoubleClickPreview preview_;
};

}  // namespace tamber
