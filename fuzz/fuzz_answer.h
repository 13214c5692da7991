// What the fuzz targets share: an answer from the mouse made of the fuzzer's
// bytes, a profile to apply it to, and the check that turns a broken
// invariant into a crash the fuzzer keeps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "common/settings_block.h"
#include "common/text_field.h"

namespace tamber::fuzz {

// The answer sits on the heap at its exact length, so AddressSanitizer stops
// any read past its end. Bytes the input lacks stay zero, as in the
// zero-filled buffer a read fills.
template <typename Report>
std::unique_ptr<Report> AnswerFrom(const std::uint8_t* data, std::size_t size) {
    auto report = std::make_unique<Report>();
    report->fill(0);
    std::memcpy(report->data(), data, std::min(size, report->size()));
    return report;
}

// Every byte a known pattern: a parser that writes where it should not
// leaves a trace the target can find.
inline std::unique_ptr<ProfileRecord> PatternProfile() {
    auto profile = std::make_unique<ProfileRecord>();
    std::memset(profile.get(), 0xA5, sizeof *profile);
    return profile;
}

inline void Require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

inline bool NameTerminated(const ButtonSlot& slot) {
    return FieldText(slot.SlotName).size() < static_cast<std::size_t>(kSlotNameChars);
}

}  // namespace tamber::fuzz
