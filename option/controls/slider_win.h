// The skinned slider: CClickHSlider, the track, which shows the part of its
// window's background it covers and jumps to a clicked place, and
// CPHSlider, its thumb, a picture shaped by its key colour (the colour of
// its top-left pixel) that is dragged along the track. Both report with
// kSliderChanged (value, identifier); the thumb to the track, the track to
// its owner.
#pragma once

#include <string>

#include "slider_geometry.h"
#include "winlib/handles.h"
#include "winlib/window.h"

namespace tamber::controls {

class CPHSlider : public win::CWindow {
public:
    // A thumb on `track` (in `parent`'s coordinates) from `pictureFile`;
    // false, with no window, when the picture cannot be loaded.
    bool Create(const std::wstring& pictureFile, HWND parent, int id, const RECT& track);

    // Clamped to the range; the thumb moves to the value's place.
    void SetPosition(std::int32_t value);
    std::int32_t Value() const { return value_; }
    bool Dragging() const { return dragging_; }
    SliderTrack Geometry() const;

    std::int32_t minimum = 0;
    std::int32_t maximum = 10;
    bool rounding = false;
    bool enabled = true;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Drag();
    void Drop();
    void MoveTo(std::int32_t left);
    void Report();
    void Paint();

    int id_ = 0;
    RECT track_{};
    SIZE size_{};
    win::CBitmap picture_;
    bool dragging_ = false;
    POINT grab_{};
    std::int32_t left_ = 0;
    std::int32_t value_ = 0;
};

class CClickHSlider : public win::CWindow {
public:
    // The track at `rect` of `parent` with its thumb from `thumbFile`; false,
    // with no window, when the thumb picture cannot be loaded.
    bool Create(const std::wstring& thumbFile, HWND parent, int id, const RECT& rect);

    // The range and rounding of the thumb; the thumb keeps its value, clamped.
    void SetRange(std::int32_t minimum, std::int32_t maximum, bool rounding = false);
    // What the track shows: usually the cut-out of the window's background
    // at the track's rectangle. The slider owns it from now on.
    void SetBackground(win::CBitmap picture);

    CPHSlider& Thumb() { return thumb_; }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnClick(LPARAM lParam);
    void Paint();

    int id_ = 0;
    std::wstring thumbFile_;
    win::CBitmap background_;
    CPHSlider thumb_;
};

}  // namespace tamber::controls
