// The conversation between the virtual mouse and its clients: devgate's
// virtual backend, and mousectl.
//
// A client opens the virtual mouse's message-mode pipe, writes one request,
// reads one reply and closes; every request and every reply is exactly one
// pipe message. Both sides decode what they receive strictly: a message whose
// length is not exactly what its operation carries is refused, so a client of
// another build or a stray writer on the pipe is turned away rather than
// misread. Integers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "devices/firmware/firmware_model.h"
#include "devices/firmware/firmware_reports.h"

namespace tamber::vlink {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// The longest feature report (the macro report); a feature request carries
// one report, so it bounds every request.
inline constexpr int kLongestReport = firmware::report_length::kLongest;
// Operation byte, connection number, the report.
inline constexpr std::size_t kMaxRequestBytes = 1 + 4 + kLongestReport;
// A reply has room for the mouse's whole memory image (about 10 KB) with
// margin; clients read with a buffer of this size, so a larger message is a
// fault, never a partial read.
inline constexpr std::size_t kMaxReplyBytes = 32 * 1024;
// Log replies stay well below the limit: a client pages through the log.
inline constexpr std::size_t kLogReplyBudget = 16 * 1024;
// A log line: milliseconds, direction, three characters a byte.
inline constexpr std::size_t kMaxLogLineBytes = 24 + 3 * kLongestReport;

enum class Op : std::uint8_t {
    // What devgate needs.
    kSetFeature = 1,
    kGetFeature = 2,
    kOpenFeature = 3,
    kRegisterWindow = 4,
    kUnregisterWindow = 5,
    // What mousectl and tests need.
    kStatus = 16,
    kDump = 17,
    kLog = 18,
    kPlug = 19,
    kUnplug = 20,
    kRaiseEvent = 21,
    kFailReads = 22,
    kReset = 23,
    kPressButton = 24,
    kSelectProfile = 25,
    kSetCpiStage = 26,
    kSetSensitivity = 27,
    kSetPollingRate = 28,
    kFailWrites = 29,
    kUnplugAfter = 30,
};

// --- Requests -----------------------------------------------------------------

// Feature reports travel with the connection number that OpenFeature gave:
// a number from before an unplug is refused after the re-plug, as the handle
// of a real device that was pulled out stays dead.
struct SetFeature {
    std::uint32_t connection = 0;
    Bytes report;  // 1..kLongestReport bytes, byte 0 the report id
};
struct GetFeature {
    std::uint32_t connection = 0;
    Bytes buffer;  // the caller's buffer: report id in byte 0, length as wanted
};
struct OpenFeature {};
// A window of another process, told about the mouse by posted messages.
struct RegisterWindow {
    std::uint64_t window = 0;
    std::uint32_t eventMessage = 0;
    std::uint32_t presenceMessage = 0;
    // Post the presence message (1) to this window at once when the mouse is
    // plugged: for a client that finds the virtual mouse after it was plugged.
    bool announce = false;
};
struct UnregisterWindow {
    std::uint64_t window = 0;
};
struct Status {};
struct Dump {};
struct Log {
    std::uint32_t fromLine = 0;
};
struct Plug {};
struct Unplug {};
struct RaiseEvent {
    MouseEvent event;
};
struct FailReads {
    std::uint16_t count = 0;
};
// The next `count` feature reports sent are refused: the mouse keeps what
// it had, as when a write fails on the way.
struct FailWrites {
    std::uint16_t count = 0;
};
// The cable is pulled right after the next `count` feature reports (sent or
// read) reached the mouse; 0 takes back one that was asked for.
struct UnplugAfter {
    std::uint16_t count = 0;
};
struct Reset {};
struct PressButton {
    std::uint8_t button = 0;  // 0..14
};
struct SelectProfile {
    std::uint8_t profile = 0;  // 0..4
};
struct SetCpiStage {
    std::uint8_t stage = 0;  // 0..4
};
struct SetSensitivity {
    std::uint8_t x = 0;
    std::uint8_t y = 0;
};
struct SetPollingRate {
    std::uint8_t rate = 0;  // 0..3
};

using Request = std::variant<SetFeature, GetFeature, OpenFeature, RegisterWindow, UnregisterWindow, Status, Dump,
                             Log, Plug, Unplug, RaiseEvent, FailReads, Reset, PressButton, SelectProfile,
                             SetCpiStage, SetSensitivity, SetPollingRate, FailWrites, UnplugAfter>;

Bytes EncodeRequest(const Request& request);
std::optional<Request> DecodeRequest(ByteView message);

// --- Replies --------------------------------------------------------------------

// A reply is the outcome byte, then a body whose form depends on the request;
// only a kOk reply has a body.
enum class Outcome : std::uint8_t {
    kOk = 0,
    kRefused = 1,     // the mouse did not take it (value out of range, report refused)
    kUnplugged = 2,   // nothing reaches an unplugged mouse
    kBadRequest = 3,  // the request did not decode
    kNotOpen = 4,     // a feature report on a connection that an unplug ended
};

struct Reply {
    Outcome outcome = Outcome::kOk;
    Bytes body;
};

Bytes EncodeReply(const Reply& reply);
std::optional<Reply> DecodeReply(ByteView message);

struct OpenAnswer {
    bool plugged = false;
    std::uint32_t connection = 0;  // 0 when not plugged
};
struct RegisterAnswer {
    bool plugged = false;
    std::uint32_t processId = 0;  // of the virtual mouse, so a client can watch it end
};
// Where the mouse's memory came from when the virtual mouse started.
enum class StateOrigin : std::uint8_t {
    kLoaded = 0,   // the state file
    kFactory = 1,  // no state file yet
    kDamaged = 2,  // the state file did not load: factory profiles instead
};
struct StatusAnswer {
    bool plugged = false;
    std::uint8_t profile = 0;
    std::uint8_t cpiStage = 0;
    std::uint8_t cpiLevelX = 0;  // level byte of the active stage, as stored
    bool answersProbe = false;
    std::uint8_t hostMode = 0;
    StateOrigin origin = StateOrigin::kLoaded;
    std::uint32_t logLines = 0;
    std::uint32_t processId = 0;
};
struct LogAnswer {
    std::uint32_t totalLines = 0;  // in the whole log at the time of the reply
    std::uint32_t firstLine = 0;   // index of lines[0]
    std::vector<std::string> lines;
};
// The events a button press sent, at most one per press today; room for more.
inline constexpr std::size_t kMaxPressEvents = 4;
struct PressAnswer {
    std::vector<MouseEvent> events;
};

// The answer to GetFeature is the report itself; to Dump, the memory image.
Bytes EncodeBody(const OpenAnswer& answer);
Bytes EncodeBody(const RegisterAnswer& answer);
Bytes EncodeBody(const StatusAnswer& answer);
Bytes EncodeBody(const LogAnswer& answer);
Bytes EncodeBody(const PressAnswer& answer);

std::optional<OpenAnswer> DecodeOpenAnswer(ByteView body);
std::optional<RegisterAnswer> DecodeRegisterAnswer(ByteView body);
std::optional<StatusAnswer> DecodeStatusAnswer(ByteView body);
std::optional<LogAnswer> DecodeLogAnswer(ByteView body);
std::optional<PressAnswer> DecodePressAnswer(ByteView body);

// The lines of `log` from `fromLine` on that fit in one log reply; none
// when `fromLine` is at or past the end.
LogAnswer LogChunk(const std::vector<std::string>& log, std::uint32_t fromLine);

}  // namespace tamber::vlink
