/*
 * Copies one rectangle of a source bitmap into a new top-down 32-bit bitmap by selecting both into
 * memory device contexts and blitting.
 */
#include "cut_out_win.h"

#include "button_look.h"
#include "winlib/bitmap.h"

namespace tamber::skin {

win::CBitmap CutOut(HBITMAP source, const SkinRect& rect) {
    const CutArea area = CutAreaOf(rect);
    // Returns before any device context is made.
    if (!source || area.width == 0 || area.height == 0) return {};
    win::CBitmap piece = win::CreateTopDownBitmap(area.width, area.height);
    const win::CMemoryDc from(::CreateCompatibleDC(nullptr));
    const win::CMemoryDc to(::CreateCompatibleDC(nullptr));
    // Failing to create the bitmap or either context also yields an empty result.
    if (!piece || !from || !to) return {};
    const win::CSelectObject selectFrom(from.Get(), source);
    const win::CSelectObject selectTo(to.Get(), piece.Get());
    ::BitBlt(to.Get(), 0, 0, area.width, area.height, from.Get(), area.sourceLeft, area.sourceTop, SRCCOPY);
    return piece;
}

}  // namespace tamber::skin
