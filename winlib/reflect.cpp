/*
 * Routes messages that a parent receives to the objects behind its controls. Those objects are
 * found through window properties holding raw pointers or, for owner-drawn menu items, through a
 * tagged struct in the item data. The window procedures call ReflectCommandFirst before their own
 * handling and ReflectToControl from their default OnMessage, and the dialog loop calls
 * PreTranslateControl while walking up from a message's target.
 */
#include "reflect.h"

namespace tamber::win {

namespace {

constexpr wchar_t kTargetProperty[] = L"TamberReflectTarget";
constexpr wchar_t kPreTranslateProperty[] = L"TamberPreTranslateTarget";

IReflectTarget* TargetOf(HWND control) {
    return control ? static_cast<IReflectTarget*>(::GetPropW(control, kTargetProperty)) : nullptr;
}

IReflectTarget* MenuItemOwner(ULONG_PTR itemData) {
    const auto* item = reinterpret_cast<const OwnerDrawnMenuItem*>(itemData);
    // Data that is null, or that does not start with the tag, gives no owner, so item data put
    // there by other code is left alone.
    return item && item->tag == OwnerDrawnMenuItem::kTag ? item->owner : nullptr;
}

// The control a parent's message is about, or null for messages that carry none.
HWND ControlOf(UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        // For these two messages lParam points to a structure that names the control, rather than
        // being a handle itself.
        case WM_DRAWITEM: return reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        case WM_NOTIFY: return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        case WM_COMMAND:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
        case WM_HSCROLL:
        // For these messages lParam is the control's window handle.
        case WM_VSCROLL: return reinterpret_cast<HWND>(lParam);
        default: return nullptr;
    }
}

}  // namespace

void SetReflectTarget(HWND control, IReflectTarget* target) {
    // The property stores only the pointer, and the control takes no ownership of it; null removes
    // the property.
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

bool ReflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    IReflectTarget* target = nullptr;
    // A control's WM_MEASUREITEM names it only by identifier, so the parent's child with that
    // identifier is looked up.
    if (message == WM_MEASUREITEM && lParam) {
        const auto* item = reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam);
        target = item->CtlType == ODT_MENU ? MenuItemOwner(item->itemData)
                                           : TargetOf(::GetDlgItem(parent, static_cast<int>(item->CtlID)));
    } else if (message == WM_DRAWITEM && lParam) {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // A control's WM_DRAWITEM needs no lookup here, because the general overload finds the
        // control through hwndItem.
        if (item->CtlType == ODT_MENU) target = MenuItemOwner(item->itemData);
    }
    // A menu owner's answer is final; without an owner, the general overload decides.
    if (target) return target->OnReflected(message, wParam, lParam, result);
    return ReflectToControl(message, wParam, lParam, result);
}

bool ReflectCommandFirst(WPARAM wParam, LPARAM lParam, LRESULT& result) {
    // A null lParam finds no property, and so no target.
    IReflectTarget* target = TargetOf(reinterpret_cast<HWND>(lParam));
    return target && target->OnCommandFirst(wParam, result);
}

void SetPreTranslateTarget(HWND control, IPreTranslateTarget* target) {
    if (target)
        ::SetPropW(control, kPreTranslateProperty, static_cast<HANDLE>(target));
    else
        ::RemovePropW(control, kPreTranslateProperty);
}

bool PreTranslateControl(HWND wnd, MSG& msg) {
    auto* target = static_cast<IPreTranslateTarget*>(::GetPropW(wnd, kPreTranslateProperty));
    return target && target->PreTranslate(msg);
}

}  // namespace tamber::win
