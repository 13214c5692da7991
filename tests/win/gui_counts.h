// How many GDI and USER objects this process holds, for tests that create
// and destroy windows in a loop and must end where they began.
#pragma once

#include <windows.h>

namespace tamber::test {

struct GuiCounts {
    DWORD gdi = 0, user = 0;
    bool operator==(const GuiCounts&) const = default;
};

// The system's own figures where it keeps them; where it answers 0 for both
// (Wine does), a count of the live entries of the process's GDI handle table
// and of the windows and menus this process owns.
GuiCounts CountGuiObjects();

}  // namespace tamber::test
