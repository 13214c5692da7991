// The mouse's answer to an OTG read.
#include "fuzz/fuzz_answer.h"
#include "monitor/device/report_protocol.h"

using namespace tamber;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = fuzz::AnswerFrom<report::OtgReport>(data, size);
    const auto profile = fuzz::PatternProfile();
    const auto before = fuzz::PatternProfile();
    // Only OTGSpeed may take the answer's byte 2; an input under three bytes leaves that byte
    // zero.
    report::ApplyOtgAnswer(*answer, *profile);

    fuzz::Require(profile->OTGSpeed == (*answer)[2], "the speed is not the answer's byte 2");
    // Putting the speed back lets one comparison of the whole record catch a write to any other
    // field.
    profile->OTGSpeed = before->OTGSpeed;
    fuzz::Require(std::memcmp(profile.get(), before.get(), sizeof *profile) == 0, "another field changed");
    return 0;
}
