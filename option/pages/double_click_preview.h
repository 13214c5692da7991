// The double-click time while its slider moves. The system page puts each
// new time into effect at once, so the user can try it; until Apply hands
// the profile to Monitor that is only a preview, and a preview that is
// dropped (Cancel, Close, another profile shown, the profile replaced)
// must give the desktop back the time it had, or every program would keep
// a time nobody chose.
#pragma once

#include <cstdint>
#include <optional>

namespace tamber::system_page {

class DoubleClickPreview {
public:
    // Whether the next preview needs the time in effect now: only the first
    // one since the last Apply or drop does.
    bool NeedsTimeBefore() const { return !before_; }

    // `milliseconds` is put into effect; `timeBefore` is what was in effect
    // before the first preview (ignored afterwards).
    void Preview(std::int32_t timeBefore, std::int32_t milliseconds);

    // Monitor has the profile and keeps its time in effect from now on.
    void TakenOver() { before_.reset(); }

    // The time to put back when the preview is dropped, if one is shown;
    // afterwards there is none.
    std::optional<std::int32_t> Drop();

private:
    std::optional<std::int32_t> before_;
    std::int32_t shown_ = 0;
};

}  // namespace tamber::system_page
