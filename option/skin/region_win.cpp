/*
 * Turns a picture's pixels into a window region. The pixels are read into rows of four bytes per
 * pixel, a run builder reduces them to rectangles, and the rectangles are handed to the system in
 * batches that are then joined. A picture whose pixels cannot be read, or any batch the system
 * refuses, gives no region at all rather than part of an outline.
 */
#include "region_win.h"

#include <algorithm>
#include <span>
#include <vector>

#include "mask_region.h"
#include "picture_win.h"

namespace tamber::skin {

namespace {

win::CRegion RegionFromRects(std::span<const SkinRect> rects) {
    // One buffer holds the header followed directly by the rectangles, which is the layout
    // ExtCreateRegion reads, and the whole buffer's size is passed with it.
    std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT));
    auto* region = reinterpret_cast<RGNDATA*>(data.data());
    region->rdh.dwSize = sizeof(RGNDATAHEADER);
    region->rdh.iType = RDH_RECTANGLES;
    region->rdh.nCount = static_cast<DWORD>(rects.size());
    region->rdh.nRgnSize = static_cast<DWORD>(rects.size() * sizeof(RECT));
    const SkinRect bound = BoundingRect(rects);
    region->rdh.rcBound = {bound.left, bound.top, bound.right, bound.bottom};
    auto* out = reinterpret_cast<RECT*>(region->Buffer);
    for (std::size_t i = 0; i < rects.size(); ++i) out[i] = {rects[i].left, rects[i].top, rects[i].right, rects[i].bottom};
    return win::CRegion(::ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), region));
}

win::CRegion RegionFromRuns(const std::vector<SkinRect>& runs) {
    const std::span<const SkinRect> all(runs);
    win::CRegion result = RegionFromRects(all.first(std::min(all.size(), kRegionBatchRects)));
    // Each later batch is made on its own and OR-ed into the first. The loop ends as soon as the
    // result is null, so a failed first batch is returned as it is.
    for (std::size_t from = kRegionBatchRects; result && from < all.size(); from += kRegionBatchRects) {
        const win::CRegion batch = RegionFromRects(all.subspan(from, std::min(kRegionBatchRects, all.size() - from)));
        if (!batch || ::CombineRgn(result.Get(), result.Get(), batch.Get(), RGN_OR) == ERROR) return {};
    }
    return result;
}

template <typename MakeRuns>
win::CRegion RegionFromPicture(HBITMAP picture, MakeRuns makeRuns) {
    const PicturePixels pixels = ReadPixels(picture);
    if (pixels.bits.empty()) return {};
    return RegionFromRuns(
        makeRuns(MaskPixels{pixels.bits.data(), pixels.width, pixels.height, static_cast<std::size_t>(pixels.width) * 4}));
}

}  // namespace

win::CRegion RegionFromMask(HBITMAP mask) { return RegionFromPicture(mask, MaskRuns); }

win::CRegion RegionFromKeyColour(HBITMAP picture) { return RegionFromPicture(picture, KeyColourRuns); }

}  // namespace tamber::skin
