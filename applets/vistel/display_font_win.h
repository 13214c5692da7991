// The face of the display's text. The suite draws its texts in its own
// face; a machine without it gets the nearest condensed face that Windows
// ships, and failing that the desktop's message font, so the text never ends
// up in whatever the font mapper happens to pick for an unknown name.
#pragma once

#include <windows.h>

#include <string>

#include "winlib/handles.h"

namespace tamber::vistel {

inline constexpr wchar_t kSuiteFace[] = L"HelveticaNeueLT Com 67 MdCn";

struct DisplayFace {
    std::wstring name;
    int weight = FW_NORMAL;  // the suite's face carries its weight in its name; a plain fallback is made bolder
};

DisplayFace ChooseDisplayFace();

// Smoothed but not ClearType: the text is drawn into a bitmap that is
// blended over whatever lies behind the panel, where colour fringes would show.
win::CFont CreateDisplayFont(const DisplayFace& face, int pixelHeight);

}  // namespace tamber::vistel
