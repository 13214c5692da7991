// mousectl: drives and examines the virtual mouse of this session from the
// console, for people and for tests.
//
//   mousectl status                      plugged or not, current profile, CPI stage
//   mousectl dump                        the five profiles as the mouse holds them
//   mousectl log                         every feature report since the virtual mouse started
//   mousectl plug | unplug
//   mousectl event CLASS VALUE           any device event, both in hex (mousectl event 3000 3)
//   mousectl fail-reads N                the next N reads fail
//   mousectl fail-writes N               the next N reports sent are refused
//   mousectl unplug-after N              the cable is pulled after the next N reports
//   mousectl reset                       factory profiles
//   mousectl press BUTTON                press button 1..15
//   mousectl profile P                   switch to profile 1..5 on the mouse
//   mousectl stage S                     switch to CPI stage 1..5 on the mouse
//   mousectl sensitivity X [Y]           1..20 each
//   mousectl polling R                   polling rate choice 0..3
//
// Profiles, stages and buttons are counted from 1, as on the mouse. Exit
// codes: 0 done, 1 usage, 2 no virtual mouse is running, 3 the mouse refused
// (unplugged, or a value out of range), 4 no valid answer in time.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "devices/firmware/firmware_model.h"
#include "devices/virtual/button_functions.h"
#include "devices/virtual/link_client_win.h"

using namespace tamber;
using namespace tamber::vmouse;

namespace {

// Ask turns every link failure into one of these codes, and Dispatch returns kExitUsage for any
// command line it cannot parse.
constexpr int kExitOk = 0;
constexpr int kExitUsage = 1;
constexpr int kExitNotRunning = 2;
constexpr int kExitRefused = 3;
constexpr int kExitNoAnswer = 4;

constexpr char kUsage[] =
    "usage: mousectl status | dump | log | plug | unplug | event CLASS VALUE | fail-reads N | fail-writes N | unplug-after N | reset\n"
    "                | press BUTTON | profile P | stage S | sensitivity X [Y] | polling R\n";

// Returns code 1, so each parse failure in Dispatch can simply be `return Usage();`.
int Usage() {
    std::fputs(kUsage, stderr);
    return kExitUsage;
}

// Sends one request; on failure says why and gives the exit code.
std::optional<vlink::Reply> Ask(const vlink::Request& request, int& exitCode) {
    // A reply exists only when the error is kNone; the reply's outcome is examined only after
    // that.
    const CallResult result = Call(request);
    switch (result.error) {
    case CallError::kNotRunning:
        std::fputs("mousectl: the virtual mouse is not running (start VirtualMouse.exe)\n", stderr);
        exitCode = kExitNotRunning;
        return std::nullopt;
    case CallError::kNoAnswer:
        std::fputs("mousectl: the virtual mouse did not answer\n", stderr);
        exitCode = kExitNoAnswer;
        return std::nullopt;
    case CallError::kNone: break;
    }
    // Only kOk hands back the reply; unplugged, refused and every other outcome give exit code 3.
    switch (result.reply.outcome) {
    case vlink::Outcome::kOk: exitCode = kExitOk; return result.reply;
    case vlink::Outcome::kUnplugged: std::fputs("mousectl: the mouse is unplugged\n", stderr); break;
    case vlink::Outcome::kRefused: std::fputs("mousectl: the mouse refused that value\n", stderr); break;
    // The default covers kBadRequest and any outcome not listed; it reads as "not understood" but
    // still exits with 3.
    default: std::fputs("mousectl: the virtual mouse did not understand the request\n", stderr); break;
    }
    exitCode = kExitRefused;
    return std::nullopt;
}

// Used for requests whose reply carries nothing to print, so the exit code alone reports the
// result.
int Simple(const vlink::Request& request) {
    int exitCode = kExitOk;
    Ask(request, exitCode);
    return exitCode;
}

// A whole number in `base` that fits 0..`largest`; hex may carry "0x".
std::optional<unsigned> Number(const wchar_t* text, int base, unsigned largest) {
    // The prefix is stripped only in base 16, so "0x10" given as a decimal count fails the end
    // check below.
    if (base == 16 && (std::wcsncmp(text, L"0x", 2) == 0 || std::wcsncmp(text, L"0X", 2) == 0)) text += 2;
    // Checked after the prefix strip so that both "" and a bare "0x" are rejected; wcstoul would
    // read either as 0.
    if (*text == 0) return std::nullopt;
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text, &end, base);
    // Trailing characters ("12x") reject the whole number; a negative number wraps to a huge
    // unsigned value and fails the limit.
    if (*end != 0 || value > largest) return std::nullopt;
    return static_cast<unsigned>(value);
}

// "1".."count" as an index from 0.
std::optional<std::uint8_t> Ordinal(const wchar_t* text, unsigned count) {
    // Example: "3" with count 5 gives index 2, while "0" and "6" both fail.
    const auto n = Number(text, 10, count);
    if (!n || *n == 0) return std::nullopt;
    return static_cast<std::uint8_t>(*n - 1);
}

const char* OriginText(vlink::StateOrigin origin) {
    switch (origin) {
    case vlink::StateOrigin::kLoaded: return "loaded from the state file";
    case vlink::StateOrigin::kFactory: return "started from factory profiles (there was no state file)";
    case vlink::StateOrigin::kDamaged: return "started from factory profiles: the state file was damaged";
    }
    // Reached only for an origin outside the three listed.
    return "";
}

int Status() {
    int exitCode = kExitOk;
    const auto reply = Ask(vlink::Status{}, exitCode);
    if (!reply) return exitCode;
    const auto s = vlink::DecodeStatusAnswer(reply->body);
    if (!s) {
        std::fputs("mousectl: the virtual mouse sent a status that does not decode\n", stderr);
        // A body that does not decode counts as no valid answer, exit code 4, just like a timeout.
        return kExitNoAnswer;
    }
    std::printf("plugged: %s\n", s->plugged ? "yes" : "no");
    // Profile and stage arrive counted from 0 and are printed counted from 1, as on the mouse.
    std::printf("profile: %d of %d\n", s->profile + 1, kProfileCount);
    std::printf("cpi stage: %d of %d (%d CPI)\n", s->cpiStage + 1, kCpiStageCount,
                CpiOfLevelByte(s->cpiLevelX, s->answersProbe));
    // Only the value 1 prints "running"; every other host mode prints "not running".
    std::printf("host program: %s\n", s->hostMode == 1 ? "running" : "not running");
    std::printf("memory: %s\n", OriginText(s->origin));
    std::printf("reports logged: %u\n", s->logLines);
    return kExitOk;
}

void PrintSettings(const StoredSettings& s, bool answersProbe) {
    std::printf("  sensitivity  x %d, y %d\n", s.sensitivityX, s.sensitivityY);
    std::printf("  cpi stages  ");
    // Bit i of stageMask enables stage i: with mask 0x1B, bit 2 is clear, so the third stage shows
    // "(off)"; "(active)" marks the stage equal to cpiStage, counted from 0.
    for (int i = 0; i < kCpiStageCount; ++i)
        std::printf(" %d%s%s", CpiOfLevelByte(s.levelX[static_cast<std::size_t>(i)], answersProbe),
                    (s.stageMask >> i & 1) ? "" : " (off)", i == s.cpiStage ? " (active)" : "");
    // After the CPI figures come the raw level bytes, x then y, with the stage byte and the mask
    // in hex.
    std::printf("\n  level bytes  x");
    for (const std::uint8_t b : s.levelX) std::printf(" %d", b);
    std::printf(", y");
    for (const std::uint8_t b : s.levelY) std::printf(" %d", b);
    std::printf(", stage byte %d, mask 0x%02X\n", s.cpiStage, s.stageMask);
    std::printf("  indicators   %d %d %d %d %d, type %d\n", s.indicators[0], s.indicators[1], s.indicators[2],
                s.indicators[3], s.indicators[4], s.indicationType);
    std::printf("  polling      %d (%d Hz)\n", s.pollingRate, PollingHz(s.pollingRate));
    // The colour is counted from 1 and LightingOf from 0; when no entry is found for colour - 1,
    // "cycle" is printed.
    const auto lighting = LightingOf(s.colour - 1);
    std::printf("  lighting     colour %d (%s), colour 2 %d, types %d %d, effects %d %d / %d %d, change modes %d %d\n",
                s.colour, lighting ? lighting->name : "cycle", s.colour2, s.color1Type, s.color2Type, s.effectSwitch1,
                s.effectSwitch2, s.effectType1, s.effectType2, s.colourChangeMode1, s.colourChangeMode2);
    std::printf("  other        button configuration %d, profile indicator %d\n", s.buttonConfiguration,
                s.profileIndicator);
}

void PrintMacro(int button, const MacroPayload& macro) {
    namespace m = firmware::macro;
    std::printf("  macro %2d     repeat %d, %d pairs:", button + 1, macro[m::kRepeat], macro[m::kPairCount]);
    // A stored count above kMaxPairs still prints only kMaxPairs pairs; each pair is two bytes at
    // kPairs + 2j, shown as four hex digits.
    const int pairs = std::min<int>(macro[m::kPairCount], m::kMaxPairs);
    for (int j = 0; j < pairs; ++j)
        std::printf(" %02X%02X", macro[static_cast<std::size_t>(m::kPairs + 2 * j)],
                    macro[static_cast<std::size_t>(m::kPairs + 2 * j + 1)]);
    std::printf("\n");
}

int Dump() {
    int exitCode = kExitOk;
    const auto reply = Ask(vlink::Dump{}, exitCode);
    if (!reply) return exitCode;
    // The image is the model's own; a model on this side reads it back.
    FirmwareModel mouse;
    // An image that fails to load exits with 4, like a status that does not decode.
    if (!mouse.Load(reply->body)) {
        std::fputs("mousectl: the virtual mouse sent a memory image that does not load\n", stderr);
        return kExitNoAnswer;
    }
    std::printf("current profile %d, host mode %d, %s the probe\n", mouse.CurrentProfile() + 1, mouse.HostMode(),
                mouse.AnswersProbe() ? "answers" : "does not answer");
    for (int p = 0; p < kProfileCount; ++p) {
        const ProfileMemory profile = *mouse.Profile(p);
        std::printf("\nprofile %d\n", p + 1);
        PrintSettings(profile.settings, mouse.AnswersProbe());
        std::printf("  otg speed    %d\n", profile.otgSpeed);
        for (int b = 0; b < kSlotCount; ++b) {
            const ButtonEntry& e = profile.buttons[static_cast<std::size_t>(b)];
            const MacroPayload& macro = profile.macros[static_cast<std::size_t>(b)];
            // The description uses the macro as well as the entry; the raw code and its two
            // parameters follow in parentheses.
            std::printf("  button %2d    %-32s (%d, %d, %d)\n", b + 1, DescribeButton(e, macro).c_str(), e.code,
                        e.param1, e.param2);
        }
        for (int b = 0; b < kSlotCount; ++b) {
            const MacroPayload& macro = profile.macros[static_cast<std::size_t>(b)];
            // An all-zero macro equals a value-initialised payload and is skipped, so only buttons
            // that hold a macro get a line.
            if (macro != MacroPayload{}) PrintMacro(b, macro);
        }
    }
    return kExitOk;
}

// Pages through the log until it has every line that existed when it began.
int Log() {
    // Index of the next line wanted; each request starts from it.
    std::uint32_t next = 0;
    for (;;) {
        int exitCode = kExitOk;
        const auto reply = Ask(vlink::Log{next}, exitCode);
        if (!reply) return exitCode;
        const auto chunk = vlink::DecodeLogAnswer(reply->body);
        // A chunk that does not begin at the line asked for ends the run with exit code 4.
        if (!chunk || chunk->firstLine != next) return kExitNoAnswer;
        for (const std::string& line : chunk->lines) std::printf("%s\n", line.c_str());
        next += static_cast<std::uint32_t>(chunk->lines.size());
        // Stops on an empty chunk, so a server that sends nothing cannot keep the loop going, or
        // once next reaches the latest total; with 250 lines sent as 100, 100 and 50, next goes
        // 100, 200, 250 and the loop ends.
        if (chunk->lines.empty() || next >= chunk->totalLines) return kExitOk;
    }
}

int Press(std::uint8_t button) {
    int exitCode = kExitOk;
    const auto reply = Ask(vlink::PressButton{button}, exitCode);
    if (!reply) return exitCode;
    const auto answer = vlink::DecodePressAnswer(reply->body);
    if (!answer) return kExitNoAnswer;
    // No events means the mouse handled the press itself; otherwise each event is printed as its
    // class and value in hex, with the button counted from 1.
    if (answer->events.empty()) std::printf("button %d: handled by the mouse, no event\n", button + 1);
    for (const MouseEvent& e : answer->events) std::printf("button %d: sent event %04X %04X\n", button + 1,
                                                             e.eventClass, e.value);
    return kExitOk;
}

int Dispatch(const std::vector<std::wstring>& args) {
    // wmain ensures at least one argument, so args[0] is always the command, and n counts the
    // command too.
    const std::wstring& command = args[0];
    const auto arg = [&](std::size_t i) { return args[i].c_str(); };
    const std::size_t n = args.size();
    // Single-word commands match only when nothing follows them; "status x" ends at Usage.
    if (n == 1) {
        if (command == L"status") return Status();
        if (command == L"dump") return Dump();
        if (command == L"log") return Log();
        if (command == L"plug") return Simple(vlink::Plug{});
        if (command == L"unplug") return Simple(vlink::Unplug{});
        if (command == L"reset") return Simple(vlink::Reset{});
    }
    if (n == 3 && command == L"event") {
        // Both are hex up to 0xFFFF: "event 3000 3" raises class 0x3000 with value 3.
        const auto eventClass = Number(arg(1), 16, 0xFFFF);
        const auto value = Number(arg(2), 16, 0xFFFF);
        if (!eventClass || !value) return Usage();
        return Simple(vlink::RaiseEvent{
            {static_cast<std::uint16_t>(*eventClass), static_cast<std::uint16_t>(*value)}});
    }
    if (n == 2 && command == L"fail-reads") {
        // The count is decimal, 0..65535; 0 is accepted and sent as it is.
        const auto count = Number(arg(1), 10, 0xFFFF);
        return count ? Simple(vlink::FailReads{static_cast<std::uint16_t>(*count)}) : Usage();
    }
    if (n == 2 && command == L"fail-writes") {
        const auto count = Number(arg(1), 10, 0xFFFF);
        return count ? Simple(vlink::FailWrites{static_cast<std::uint16_t>(*count)}) : Usage();
    }
    if (n == 2 && command == L"unplug-after") {
        const auto count = Number(arg(1), 10, 0xFFFF);
        return count ? Simple(vlink::UnplugAfter{static_cast<std::uint16_t>(*count)}) : Usage();
    }
    if (n == 2 && command == L"press") {
        // Ordinal accepts 1..kSlotCount and passes the index counted from 0.
        const auto button = Ordinal(arg(1), kSlotCount);
        return button ? Press(*button) : Usage();
    }
    if (n == 2 && command == L"profile") {
        const auto profile = Ordinal(arg(1), kProfileCount);
        return profile ? Simple(vlink::SelectProfile{*profile}) : Usage();
    }
    if (n == 2 && command == L"stage") {
        const auto stage = Ordinal(arg(1), kCpiStageCount);
        return stage ? Simple(vlink::SetCpiStage{*stage}) : Usage();
    }
    if ((n == 2 || n == 3) && command == L"sensitivity") {
        // Only 0..255 is checked here; any narrower range is left to the virtual mouse, whose
        // refusal Ask reports as exit code 3.
        const auto x = Number(arg(1), 10, 0xFF);
        // With a single value, Y takes the same value as X.
        const auto y = n == 3 ? Number(arg(2), 10, 0xFF) : x;
        if (!x || !y) return Usage();
        return Simple(vlink::SetSensitivity{static_cast<std::uint8_t>(*x), static_cast<std::uint8_t>(*y)});
    }
    if (n == 2 && command == L"polling") {
        const auto rate = Number(arg(1), 10, 0xFF);
        return rate ? Simple(vlink::SetPollingRate{static_cast<std::uint8_t>(*rate)}) : Usage();
    }
    // Reached for an unknown command or a known one with the wrong number of arguments.
    return Usage();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    // argv[0], the program path, is dropped so that the command is args[0].
    const int code = Dispatch(std::vector<std::wstring>(argv + 1, argv + argc));
    std::fflush(stdout);
    return code;
}
