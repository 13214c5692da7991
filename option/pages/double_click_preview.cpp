#include "double_click_preview.h"

namespace tamber::system_page {

void DoubleClickPreview::Preview(std::int32_t timeBefore, std::int32_t milliseconds) {
    if (!before_) before_ = timeBefore;
    shown_ = milliseconds;
}

std::optional<std::int32_t> DoubleClickPreview::Drop() {
    const std::optional<std::int32_t> before = before_;
    before_.reset();
    // A preview that ended where it began changed nothing to put back.
    if (before && *before == shown_) return std::nullopt;
    return before;
}

}  // namespace tamber::system_page
