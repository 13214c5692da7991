// Draws the display's panel — a dark rounded plate with a red accent bar and
// the text in white — into a per-pixel-alpha bitmap, and puts it on screen
// centred near the bottom of the primary screen's work area, above the task bar.
#pragma once

#include <windows.h>

#include <string_view>

#include "applets/vistel/display_font_win.h"
#include "winlib/handles.h"

namespace tamber::vistel {

class CPanelPainter {
public:
    CPanelPainter();

    // Paint `text` into the layered window `wnd` and move the window into
    // place; it does not show the window. False, with the window unchanged,
    // when the drawing resources could not be had.
    bool Paint(HWND wnd, std::wstring_view text);

private:
    HFONT FontFor(UINT dpi);

    DisplayFace face_;
    win::CFont font_;
    UINT font_dpi_ = 0;
};

}  // namespace tamber::vistel
