// What a bitmap button shows, decided without the platform: which of its four
// cut-outs, where each cut-out comes from, the caption's colour and the
// caption's rectangle and layout. The button's drawing code only carries out
// these answers.
#pragma once

#include <cstdint>

#include "skin_rect.h"

namespace tamber::skin {

// Margin kept free on the left and right of a caption without its own rectangle.
inline constexpr std::int32_t kCaptionMargin = 5;

enum class ButtonPicture { Normal, Hover, Pressed, Disabled };

// Every state picture is a picture of the whole window, so each cut-out is
// the button's own rectangle of its picture: the same place in all four.
struct CutArea {
    std::int32_t sourceLeft = 0;
    std::int32_t sourceTop = 0;
    std::int32_t width = 0;   // never negative: a reversed rectangle cuts nothing
    std::int32_t height = 0;
    bool operator==(const CutArea&) const = default;
};
CutArea CutAreaOf(const SkinRect& buttonRect);

struct ButtonState {
    bool disabled = false;   // from the draw request
    bool selected = false;   // from the draw request: the mouse is pressing it
    bool checked = false;
    bool hover = false;
    bool toggleMode = false;
    bool keepStateWhenInactive = true;
    bool parentActive = true;  // the active window is the button's parent
};

ButtonPicture ChoosePicture(const ButtonState& state);

// Colour references 0x00BBGGRR.
struct CaptionColours {
    std::uint32_t normal = 0xFDFDFD;
    std::uint32_t hover = 0xFDFDFD;
    std::uint32_t disabled = 0xFDFDFD;
    std::uint32_t pressed = 0xFDFDFD;
};

std::uint32_t CaptionColour(const CaptionColours& colours, const ButtonState& state);

enum class CaptionAlign : std::int32_t { Centre = 0, Left = 1, Right = 2 };

struct CaptionFormat {
    CaptionAlign align = CaptionAlign::Centre;
    bool singleLine = false;
    bool wordBreak = false;
    bool endEllipsis = false;
    bool noPrefix = false;
    bool noClip = false;
    bool editControl = false;  // break lines as an edit control does
    // Every layout is centred vertically.
    bool operator==(const CaptionFormat&) const = default;
};

struct CaptionSettings {
    std::int32_t alignment = 0;  // 0 centre, 1 left, 2 right; others have their own layout
    bool rectSet = false;
    SkinRect rect;               // button client coordinates
    bool multiLine = false;
    std::int32_t indent = 0;     // left-aligned captions without their own rectangle
};

struct CaptionLayout {
    SkinRect rect;
    CaptionFormat format;
    bool operator==(const CaptionLayout&) const = default;
};

CaptionLayout PlaceCaption(const SkinRect& client, const CaptionSettings& settings);

}  // namespace tamber::skin
