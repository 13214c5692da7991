// A piece of a full-window picture, for a control that shows the part of
// its window's background it covers (a slider's track) or one tile of a
// skin bitmap.
#pragma once

#include <windows.h>

#include "skin_rect.h"
#include "winlib/handles.h"

namespace tamber::skin {

// A 32-bit copy of `rect` of `source`, pixel for pixel. Empty without a
// source or for an empty rectangle.
win::CBitmap CutOut(HBITMAP source, const SkinRect& rect);

}  // namespace tamber::skin
