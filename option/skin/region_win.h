// A skinned window's outline: the region of a mask picture's non-white pixels.
#pragma once

#include <windows.h>

#include "winlib/handles.h"

namespace tamber::skin {

// The caller owns the region; passing it to SetWindowRgn gives it to the
// system (Detach it then). An all-white mask gives an empty region; only an
// unreadable bitmap gives none, and the window then stays rectangular.
win::CRegion RegionFromMask(HBITMAP mask);

// The outline of a picture whose top-left pixel's colour is its outside.
win::CRegion RegionFromKeyColour(HBITMAP picture);

}  // namespace tamber::skin
