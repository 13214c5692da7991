/*
 * Gives each CWindow object its own window. Create registers the class on first use and passes the
 * object as the creation parameter. The shared window procedure stores the object at WM_NCCREATE,
 * routes every message through OnMessage and detaches the object after WM_NCDESTROY.
 */
#include "window.h"

#include "reflect.h"

namespace tamber::win {

CWindow::~CWindow() {
    if (hwnd_) {
        // Destroyed with its window still up: make sure no message finds a dead object.
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
    }
}

bool CWindow::Create(const CreateArgs& args) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    // An already registered class is used as it is, so only the first Create's icon takes effect.
    if (!::GetClassInfoExW(instance, args.className, &wc)) {
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = &CWindow::WindowProc;
        wc.hInstance = instance;
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.hIcon = args.icon;
        wc.lpszClassName = args.className;
        if (!::RegisterClassExW(&wc)) return false;
    }
    // `this` becomes lpCreateParams, which WindowProc reads at WM_NCCREATE; a child's identifier
    // goes in the menu parameter.
    return ::CreateWindowExW(args.exStyle, args.className, args.title, args.style, args.x, args.y, args.width,
                             args.height, args.parent,
                             (args.style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)) : nullptr,
                             instance, this) != nullptr;
}

// A window that does not handle a message about one of its controls lets the
// control's own object have it first.
LRESULT CWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (ReflectToControl(hwnd_, message, wParam, lParam, result)) return result;
    return Default(message, wParam, lParam);
}

LRESULT CWindow::Default(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK CWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<CWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = hwnd;
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<CWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Messages that arrive before WM_NCCREATE, after WM_NCDESTROY or after the destructor detached
    // the object go to DefWindowProc.
    if (!self) return ::DefWindowProcW(hwnd, message, wParam, lParam);

    // Menus and accelerators send WM_COMMAND with lParam 0, so only control notifications are
    // offered to the control first.
    if (LRESULT first = 0; message == WM_COMMAND && lParam && ReflectCommandFirst(wParam, lParam, first))
        return first;
    const LRESULT result = self->OnMessage(message, wParam, lParam);
    // The object is detached before OnFinalMessage, so nothing after that hook touches the object,
    // and the destructor later finds hwnd_ null and destroys nothing.
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        self->OnFinalMessage();
    }
    return result;
}

}  // namespace tamber::win
