// Messages a parent gets about a child control go back to the control's own
// object, so that skinned buttons, lists and sliders draw and handle
// themselves. Controls all have identifier 0 and are told apart by handle.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tamber::win {

class IReflectTarget {
public:
    virtual ~IReflectTarget() = default;
    // True when the control handled the message; `result` is then the answer.
    virtual bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) = 0;

    // A command notification of this control, offered before the parent's
    // own handling sees it, so a control keeps working inside a window that
    // handles WM_COMMAND itself. True takes it away from the parent.
    virtual bool OnCommandFirst(WPARAM, LRESULT&) { return false; }
};

// An owner-drawn menu item has no window: the system names a menu in
// WM_DRAWITEM and nothing at all in WM_MEASUREITEM. Such an item's data
// points to one of these, which leads to the object that draws the menu.
struct OwnerDrawnMenuItem {
    static constexpr std::uint32_t kTag = 0x4D454E55;  // told apart from data other code may put there
    std::uint32_t tag = kTag;
    IReflectTarget* owner = nullptr;
};

// Registers the object behind a control window; nullptr unregisters.
void SetReflectTarget(HWND control, IReflectTarget* target);

// For a message a parent received: hands it to the object of the control it
// is about (WM_DRAWITEM, WM_COMMAND, WM_NOTIFY, WM_CTLCOLOR*, WM_HSCROLL,
// WM_VSCROLL). False when no registered control took it.
bool ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// The same for a message `parent` received, with what needs the parent:
// WM_MEASUREITEM of a control (found by its identifier) and WM_MEASUREITEM
// and WM_DRAWITEM of owner-drawn menu items (found by their data).
bool ReflectToControl(HWND parent, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

// Offers a command notification to its control before the parent's own
// handling (see IReflectTarget::OnCommandFirst); the window procedures of
// the window layer call it for every WM_COMMAND.
bool ReflectCommandFirst(WPARAM wParam, LPARAM lParam, LRESULT& result);

// Controls that look at their keyboard and mouse messages before they are
// translated and dispatched (a numbers-only edit, a list's key filter).
class IPreTranslateTarget {
public:
    virtual ~IPreTranslateTarget() = default;
    // True when the message was handled or dropped: it goes no further.
    virtual bool PreTranslate(MSG& msg) = 0;
};

// Registers the object behind a control window; nullptr unregisters.
void SetPreTranslateTarget(HWND control, IPreTranslateTarget* target);

// Offers `msg` to the control registered for `wnd`; the dialog loop calls
// it for each window from the message's target up.
bool PreTranslateControl(HWND wnd, MSG& msg);

}  // namespace tamber::win
