// CDpiSettingWnd: one CPI stage of the sensitivity page, a row with the
// stage's name (a button that makes the stage the active one), a slider for
// its CPI in hundreds, the CPI as text and a small switch that turns the
// stage on or off. The row never writes the profile: it tells the page
// every change with the stage notice (kind << 16 | value, its identifier),
// and the page tells it what the profile holds.
#pragma once

#include <cstdint>
#include <string>

#include "option/controls/slider_win.h"
#include "option/controls/text_label_win.h"
#include "option/skin/bitmap_btn_win.h"
#include "winlib/handles.h"
#include "winlib/window.h"

namespace tamber {

class CDpiSettingWnd : public win::CWindow {
public:
    // A visible child of `page` at `rect` (page pixels) with identifier
    // `id`. `scale` is the page's display scale in percent: the row's own
    // places are given at 100 %. `thumbFile` is the slider thumb's picture.
    bool Create(HWND page, int id, const RECT& rect, int scale, std::wstring name, std::wstring thumbFile);

    // The row's own cut-outs of the page's four state pictures at `rectInPage`.
    void SetPictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled, const RECT& rectInPage);

    // What the page sets from the profile; nothing is reported back.
    void SetCpiValue(std::int32_t level);
    void SetEnabled(bool enabled);
    void SetCurrent(bool current);

    std::int32_t CpiValue() const { return level_; }
    bool Enabled() const { return enabled_; }
    bool Current() const { return current_; }
    controls::CClickHSlider& Slider() { return slider_; }
    skin::CBitmapBtn& NameButton() { return name_; }
    skin::CBitmapBtn& Switch() { return switch_; }
    const std::wstring& LabelText() const { return label_.Text(); }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    LRESULT OnCreate();
    void OnSliderChanged(std::int32_t value);
    void OnCommand(HWND control);
    void EnableControls();
    void ShowLevel();
    void Notify(int kind, std::int32_t value);
    void Paint();
    RECT Scaled(const RECT& rect) const;

    int id_ = 0;
    int scale_ = 100;
    std::wstring nameText_;
    std::wstring thumbFile_;
    win::CBitmap normal_, hover_, pressed_, disabled_;
    skin::CBitmapBtn name_;
    skin::CBitmapBtn switch_;
    controls::CClickHSlider slider_;
    controls::CTextLabel label_;
    std::int32_t level_ = 8;
    bool enabled_ = true;
    bool current_ = false;
};

}  // namespace tamber
