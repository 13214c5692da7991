#include "reflect.h"

namespace tamber::win {

namespace {

constexpr wchar_t kTargetProperty[] = L"TamberReflectTarget";

// The control a parent's message is about, or null for messages that carry none.
HWND ControlOf(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        case WM_COMMAND:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_HSCROLL:
        case WM_VSCROLL: return reinterpret_cast<HWND>(lParam);
        default: return nullptr;
    }
}

}  // namespace

void SetReflectTarget(HWND control, IReflectTarget* target) {
    if (target)
        ::SetPropW(control, kTargetProperty, static_cast<HANDLE>(target));
    else
        ::RemovePropW(control, kTargetProperty);
}

bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (!lParam) return false;  // menus and accelerators send WM_COMMAND without a control
    const HWND control = ControlOf(message, wParam, lParam);
    if (!control) return false;
    auto* target = static_cast<IReflectTarget*>(::GetPropW(control, kTargetProperty));
    return target && target->OnReflected(message, wParam, lParam, result);
}

}  // namespace tamber::win
