// Messages a parent gets about a child control go back to the control's own
// object, so that skinned buttons, lists and sliders draw and handle
// themselves. Controls all have identifier 0 and are told apart by handle.
#pragma once

#include <windows.h>

namespace tamber::win {

class IReflectTarget {
public:
    virtual ~IReflectTarget() = default;
    // True when the control handled the message; `result` is then the answer.
    virtual bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;
};

// Registers the object behind a control window; nullptr unregisters.
void SetReflectTarget(HWND control, IReflectTarget* target);

// For a message a parent received: hands it to the object of the control it
// is about (WM_DRAWITEM, WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_HSCROLL,
// WM_VSCROLL). False when no registered control took it.
bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace tamber::win
