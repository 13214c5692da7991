// The mouse's answer to a settings read, taken in both CPI modes.
#include "fuzz/fuzz_answer.h"
#include "monitor/device/report_protocol.h"

using namespace tamber;

namespace {

// The fields a settings answer may set, put back to the pattern so that the
// rest of the record can be compared whole.
void RestoreAnsweredFields(ProfileRecord& p, const ProfileRecord& pattern) {
    p.Sensitivity_X = pattern.Sensitivity_X;
    p.Sensitivity_Y = pattern.Sensitivity_Y;
    std::memcpy(p.dpiStepFlag, pattern.dpiStepFlag, sizeof p.dpiStepFlag);
    std::memcpy(p.CpiLevel_X, pattern.CpiLevel_X, sizeof p.CpiLevel_X);
    std::memcpy(p.dpiIndicator, pattern.dpiIndicator, sizeof p.dpiIndicator);
    p.CpiStep = pattern.CpiStep;
    p.DpiIndicationType = pattern.DpiIndicationType;
    p.PollingRate = pattern.PollingRate;
    p.ColorFlag = pattern.ColorFlag;
    // BtnConfiguration .. ProfileSwitchIndictor are one run of bytes.
    const auto first = offsetof(ProfileRecord, BtnConfiguration);
    // The copy runs up to and including the byte at ProfileSwitchIndictor's offset, so that field
    // is taken as one byte wide.
    const auto last = offsetof(ProfileRecord, ProfileSwitchIndictor);
    std::memcpy(reinterpret_cast<char*>(&p) + first, reinterpret_cast<const char*>(&pattern) + first,
                last - first + 1);
}

// Applies the answer to one pattern profile and keeps a second, untouched one. After the range
// checks and after the answered fields are put back, every other byte must still match.
void Check(const report::SettingsReport& answer, bool encodedMode) {
    const auto profile = fuzz::PatternProfile();
    const auto pattern = fuzz::PatternProfile();
    report::ApplySettingsAnswer(answer, *profile, encodedMode);

    for (int i = 0; i < kCpiStageCount; ++i) {
        fuzz::Require(profile->dpiStepFlag[i] <= 1, "a stage flag other than 0 or 1");
        const std::int32_t level = profile->CpiLevel_X[i];
        // Encoded mode must give levels 4..50 and plain mode 0..127. The check fails for a level
        // outside the range of the mode in use.
        fuzz::Require(encodedMode ? level >= 4 && level <= 50 : level >= 0 && level <= 127,
                      "a CPI level the mode cannot produce");
    }
    fuzz::Require(profile->ColorFlag == 0 || profile->ColorFlag == 1, "a colour flag other than 0 or 1");
    // Colour options may be nonzero only with the flag set. With the flag at 0 they must read 0.
    fuzz::Require(profile->ColorFlag == 1 || profile->ColorOptions1 == 0, "a colour without the flag");
    // The sensitivity comes from one answer byte, so a value below 0 shows it was widened as
    // signed.
    fuzz::Require(profile->Sensitivity_X >= 0 && profile->Sensitivity_X <= 255, "a byte stored signed");

    RestoreAnsweredFields(*profile, *pattern);
    fuzz::Require(std::memcmp(profile.get(), pattern.get(), sizeof *profile) == 0,
                  "a field outside the answer changed (Y levels, slots, ...)");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto answer = fuzz::AnswerFrom<report::SettingsReport>(data, size);
    // The same bytes go through both modes, since the mode is not taken from the answer itself.
    Check(*answer, false);
    Check(*answer, true);
    return 0;
}
