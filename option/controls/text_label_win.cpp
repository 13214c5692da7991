/*
 * A child window that paints one line of white text in the skin's font over a solid background
 * colour, sized by `scale` and either left-aligned or centred. Paint draws into an off-screen
 * bitmap and copies it in one step; SetText only stores the text and invalidates.
 */
#include "text_label_win.h"

#include "option/skin/skinned_dialog_win.h"

namespace tamber::controls {

bool CTextLabel::Create(HWND parent, const RECT& rect) {
    CreateArgs args;
    args.className = L"TamberTextLabel";
    args.style = WS_CHILD | WS_VISIBLE;
    args.x = rect.left;
    args.y = rect.top;
    args.width = rect.right - rect.left;
    args.height = rect.bottom - rect.top;
    args.parent = parent;
    return CWindow::Create(args);
}

void CTextLabel::SetText(std::wstring text, int number) {
    text_ = std::move(text);
    number_ = number;
    if (Handle()) ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CTextLabel::Paint() {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(Handle(), &ps);
    RECT client;
    ::GetClientRect(Handle(), &client);
    win::CMemoryDc canvas(::CreateCompatibleDC(dc));
    win::CBitmap bitmap(::CreateCompatibleBitmap(dc, client.right, client.bottom));
    // If the memory DC or the bitmap cannot be made, nothing is drawn, but EndPaint still
    // validates the area.
    if (canvas && bitmap) {
        const win::CSelectObject select(canvas.Get(), bitmap.Get());
        win::CBrush brush(::CreateSolidBrush(background));
        ::FillRect(canvas.Get(), &client, brush.Get());
        skin::SkinText look;
        // The text cell starts at 16 high and 6 wide, and ScaleLength adjusts both by `scale`.
        look.height = skin::ScaleLength(16, scale);
        look.width = skin::ScaleLength(6, scale);
        look.colour = RGB(255, 255, 255);
        skin::DrawSkinText(canvas.Get(), text_, client,
                           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (leftAlign ? DT_LEFT : DT_CENTER), look);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, canvas.Get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(Handle(), &ps);
}

LRESULT CTextLabel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    // Erasing is skipped because Paint fills the whole client area with the background colour.
    case WM_ERASEBKGND: return TRUE;
    default: return CWindow::OnMessage(message, wParam, lParam);
    }
}

}  // namespace tamber::controls
