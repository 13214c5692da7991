// The face of the display's text: the suite's own, or its stand-in.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/font_face.h"
#include "winlib/handles.h"

namespace tamber::vistel {

using win::kSuiteFace;
using DisplayFace = win::FontFace;

inline DisplayFace ChooseDisplayFace() { return win::SuiteFace(); }

// Smoothed but not ClearType: the text is drawn into a bitmap that is
// blended over whatever lies behind the panel, where colour fringes would show.
win::CFont CreateDisplayFont(const DisplayFace& face, int pixelHeight);

}  // namespace tamber::vistel
