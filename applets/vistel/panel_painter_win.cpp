#include "panel_painter_win.h"

#include <algorithm>
#include <cstdint>

#include "applets/vistel/panel_alpha.h"
#include "winlib/bitmap.h"

namespace tamber::vistel {

namespace {

// The look, in pixels at 96 dpi.
constexpr int kPanelHeight = 76;
constexpr int kTextHeight = 40;
constexpr int kCornerRadius = 14;
constexpr int kAccentWidth = 8;
constexpr int kTextPadding = 36;  // between the text and either side of the plate
constexpr int kMinPanelWidth = 260;
constexpr int kBottomGap = 96;    // from the bottom of the work area
constexpr int kMaxWidthPercent = 90;  // of the work area; longer texts end in an ellipsis

constexpr COLORREF kPanelColour = 0x1F1F1F;
constexpr COLORREF kAccentColour = 0x0808FF;
constexpr COLORREF kTextColour = 0xFFFFFF;
// Slightly see-through, so the panel reads as an overlay rather than a window.
constexpr std::uint8_t kPanelOpacity = 240;

constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX;

int Scaled(int pixelsAt96, UINT dpi) { return ::MulDiv(pixelsAt96, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI); }

UINT DpiOf(HWND wnd) {
    const UINT dpi = ::GetDpiForWindow(wnd);
    return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
}

RECT PrimaryWorkArea() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info)) return info.rcWork;
    return RECT{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

SIZE PanelSize(HDC dc, std::wstring_view text, UINT dpi, const RECT& work) {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    const int wanted = extent.cx + 2 * Scaled(kTextPadding, dpi) + Scaled(kAccentWidth, dpi);
    const int widest = (work.right - work.left) * kMaxWidthPercent / 100;
    const int width = std::max(1, std::min(std::max(wanted, Scaled(kMinPanelWidth, dpi)), widest));
    return SIZE{width, Scaled(kPanelHeight, dpi)};
}

POINT PanelPlace(const SIZE& size, UINT dpi, const RECT& work) {
    const int x = work.left + (work.right - work.left - size.cx) / 2;
    const int y = std::max(work.top, work.bottom - Scaled(kBottomGap, dpi) - size.cy);
    return POINT{x, y};
}

void Fill(HDC dc, const RECT& area, COLORREF colour) {
    win::CBrush brush(::CreateSolidBrush(colour));
    ::FillRect(dc, &area, brush.Get());
}

void DrawPanel(HDC dc, const SIZE& size, std::wstring_view text, UINT dpi) {
    Fill(dc, RECT{0, 0, size.cx, size.cy}, kPanelColour);
    // The accent runs down the left edge; the rounded shape curves its corners.
    const int accent = Scaled(kAccentWidth, dpi);
    Fill(dc, RECT{0, 0, accent, size.cy}, kAccentColour);
    const int padding = Scaled(kTextPadding, dpi);
    RECT textArea{accent + padding, 0, size.cx - padding, size.cy};
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, kTextColour);
    ::DrawTextW(dc, text.data(), static_cast<int>(text.size()), &textArea, kTextFormat);
}

}  // namespace

CPanelPainter::CPanelPainter() : face_(ChooseDisplayFace()) {}

HFONT CPanelPainter::FontFor(UINT dpi) {
    if (!font_ || font_dpi_ != dpi) {
        font_ = CreateDisplayFont(face_, Scaled(kTextHeight, dpi));
        font_dpi_ = dpi;
    }
    return font_.Get();
}

bool CPanelPainter::Paint(HWND wnd, std::wstring_view text) {
    const UINT dpi = DpiOf(wnd);
    const RECT work = PrimaryWorkArea();
    const HFONT font = FontFor(dpi);
    win::CMemoryDc dc(::CreateCompatibleDC(nullptr));
    if (!dc || !font) return false;
    win::CSelectObject selectFont(dc.Get(), font);
    const SIZE size = PanelSize(dc.Get(), text, dpi, work);

    // Top-down 32-bit rows, so the pixels read in screen order.
    void* bits = nullptr;
    const win::CBitmap bitmap = win::CreateTopDownBitmap(size.cx, size.cy, &bits);
    if (!bitmap || !bits) return false;
    win::CSelectObject selectBitmap(dc.Get(), bitmap.Get());

    DrawPanel(dc.Get(), size, text, dpi);
    ::GdiFlush();  // GDI may batch its drawing; the pixels are reshaped directly next
    ShapeRoundedPanel(static_cast<std::uint32_t*>(bits), size.cx, size.cy, Scaled(kCornerRadius, dpi),
                      kPanelOpacity);

    POINT to = PanelPlace(size, dpi, work);
    POINT from{0, 0};
    SIZE extent = size;
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    win::CWindowDc screen(nullptr);
    return ::UpdateLayeredWindow(wnd, screen.Get(), &to, &extent, dc.Get(), &from, 0, &blend, ULW_ALPHA) != FALSE;
}

}  // namespace tamber::vistel
