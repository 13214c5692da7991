/*
 * Turns a button's state and caption settings into plain answers: the area to cut from each state
 * picture, which of the four pictures to show, the caption colour, and the caption rectangle with
 * its text format. None of these functions use the platform or keep state, so each answer depends
 * only on its arguments.
 */
#include "button_look.h"

#include <algorithm>

namespace tamber::skin {

// A reversed rectangle gets width or height 0 rather than a negative size, so the cut-out code
// sees it as empty.
CutArea CutAreaOf(const SkinRect& r) {
    return {r.left, r.top, std::max(0, r.Width()), std::max(0, r.Height())};
}

ButtonPicture ChoosePicture(const ButtonState& s) {
    if (s.toggleMode) {
        // A toggle shows its checked state above everything, even disabled.
        if (s.checked) return ButtonPicture::Pressed;
        if (s.disabled) return ButtonPicture::Disabled;
        return s.hover ? ButtonPicture::Hover : ButtonPicture::Normal;
    }
    ButtonPicture choice = ButtonPicture::Normal;
    if (s.disabled) choice = ButtonPicture::Disabled;
    else if (s.checked || s.selected) choice = ButtonPicture::Pressed;
    else if (s.hover) choice = ButtonPicture::Hover;
    // Tabs of a window in the background may be asked to look plain.
    if (!s.parentActive && !s.keepStateWhenInactive) choice = ButtonPicture::Normal;
    // Disabled is applied again after the inactive-parent rule, so a disabled button stays
    // Disabled in a background window whose rule would otherwise reset it to Normal.
    if (s.disabled) choice = ButtonPicture::Disabled;
    return choice;
}

// Hover is tested first, so a hovered button takes the hover colour even when it is disabled or
// pressed; checked and selected share the pressed colour.
std::uint32_t CaptionColour(const CaptionColours& c, const ButtonState& s) {
    if (s.hover) return c.hover;
    if (s.disabled) return c.disabled;
    if (s.selected || s.checked) return c.pressed;
    return c.normal;
}

namespace {

CaptionFormat OneLine(CaptionAlign align) {
    CaptionFormat f;
    f.align = align;
    f.singleLine = true;
    f.endEllipsis = true;
    f.noPrefix = true;
    return f;
}

CaptionFormat Wrapped(CaptionAlign align) {
    CaptionFormat f;
    f.align = align;
    f.wordBreak = true;
    f.editControl = true;
    return f;
}

}  // namespace

// Without a caption rectangle the caption fills the client area less kCaptionMargin on each side.
// Left alignment also shifts the left edge by the indent and takes a second margin off the right:
// a client 0..100 wide with indent 8 gives left 13 and right 90.
CaptionLayout PlaceCaption(const SkinRect& client, const CaptionSettings& s) {
    if (!s.rectSet) {
        SkinRect r{client.left + kCaptionMargin, client.top, client.right - kCaptionMargin, client.bottom};
        switch (s.alignment) {
        case 0: return {r, OneLine(CaptionAlign::Centre)};
        case 1:
            r.left += s.indent;
            r.right -= kCaptionMargin;
            return {r, OneLine(CaptionAlign::Left)};
        // Every alignment other than 0 or 1, including unknown values, is drawn right-aligned
        // here.
        default: return {r, OneLine(CaptionAlign::Right)};
        }
    }
    switch (s.alignment) {
    case 0: return {s.rect, s.multiLine ? Wrapped(CaptionAlign::Centre) : OneLine(CaptionAlign::Centre)};
    case 1: return {s.rect, s.multiLine ? Wrapped(CaptionAlign::Left) : OneLine(CaptionAlign::Left)};
    // Right alignment inside a caption rectangle stays on one line even when multiLine is set.
    case 2: return {s.rect, OneLine(CaptionAlign::Right)};
    default: {
        // Kept as the windows were drawn with it: no prefix handling here,
        // and the text may run past the rectangle.
        CaptionFormat f = OneLine(CaptionAlign::Right);
        f.noPrefix = false;
        f.wordBreak = true;
        f.noClip = true;
        return {s.rect, f};
    }
    }
}

}  // namespace tamber::skin
