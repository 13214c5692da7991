// The suite draws its texts in its own face. A machine without it gets the
// nearest condensed face that Windows ships, and failing that the desktop's
// message font, so a text never ends up in whatever the font mapper picks
// for an unknown name (with a modern-family hint, often a typewriter face).
#pragma once

#include <windows.h>

#include <string>

namespace tamber::win {

inline constexpr wchar_t kSuiteFace[] = L"HelveticaNeueLT Com 67 MdCn";

struct FontFace {
    std::wstring name;
    int weight = FW_NORMAL;  // the suite's face carries its weight in its name; a plain stand-in is made bolder
};

bool IsFaceInstalled(const wchar_t* face);

// The face for the suite's texts, looked up once per process.
const FontFace& SuiteFace();

// `face` at `weight` as asked, unless it is the suite's face and this
// machine lacks it: then the stand-in SuiteFace chose.
FontFace ResolveFace(const std::wstring& face, int weight);

}  // namespace tamber::win
