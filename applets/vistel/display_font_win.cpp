/*
 * Turns a display face and a pixel height into a GDI font handle owned by win::CFont.
 */
#include "display_font_win.h"

namespace tamber::vistel {

win::CFont CreateDisplayFont(const DisplayFace& face, int pixelHeight) {
    // A negative height asks for that character height, without internal leading; width 0 lets GDI
    // choose.
    return win::CFont(::CreateFontW(-pixelHeight, 0, 0, 0, face.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                    DEFAULT_PITCH | FF_SWISS, face.name.c_str()));
}

}  // namespace tamber::vistel
