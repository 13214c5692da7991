// What the skinned controls tell their owners, by number. Posted, never
// sent: an owner sees them after the control has finished its own handling.
#pragma once

#include "common/messages.h"

namespace tamber::controls {

// Slider: wParam the value, lParam the control identifier; while the thumb
// is dragged, when it is dropped, and when the track is clicked.
inline constexpr unsigned kSliderChanged = kWmUser + 70;  // 1094
// Edit: wParam 13 when Enter is released in it.
inline constexpr unsigned kEditEnter = kWmUser + 92;  // 1116
inline constexpr unsigned kEnterKey = 13;
// Scroll frame, to itself: lay out again (wParam 1 with a vertical bar,
// lParam 1 when that bar is at the left).
inline constexpr unsigned kScrollFrameLayout = kWmUser + 100;  // 1124
// List: an in-place edit ended with a text (wParam the row); the right
// button was pressed on the list (wParam 0). lParam the list's number.
inline constexpr unsigned kListRowEdited = kWmUser + 500;   // 1524
inline constexpr unsigned kListRightClick = kWmUser + 700;  // 1724

// Registered by name when first used: the edit's text changed (0, 0); the
// edit lost the focus (1, 0).
inline constexpr wchar_t kEditChangeName[] = L"BitmapEdit_Change";
inline constexpr wchar_t kEditKillFocusName[] = L"BitmapEdit_KillFocus";

}  // namespace tamber::controls
