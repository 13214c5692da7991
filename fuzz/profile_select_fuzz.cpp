// The mouse's answer to "which profile is current?".
#include "fuzz/fuzz_answer.h"
#include "monitor/device/report_protocol.h"

using namespace tamber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = fuzz::AnswerFrom<report::ProfileSelectReport>(data, size);
    const std::optional<int> profile = report::ParseProfileSelect(*answer);
    // A profile that comes out must lie in 0..4.
    fuzz::Require(!profile || IsProfileIndex(*profile), "a profile outside 0..4 is taken");
    // Together with the check above, a profile comes out exactly when byte 2 of the answer is a
    // profile index.
    fuzz::Require(profile.has_value() == IsProfileIndex((*answer)[2]), "a valid profile is dropped");
    return 0;
}
