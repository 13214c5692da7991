/*
 * Encodes and decodes the pipe messages between the virtual mouse and its clients. Writer appends
 * little-endian integers and raw bytes, and Reader takes them back in the same order. Each request
 * kind has one Put overload for encoding and one case in Take for decoding, both keyed by the
 * operation byte. A decode succeeds only when every field was read and no byte is left over.
 * Answer bodies follow the same pattern, and LogChunk picks the log lines that fit in one reply.
 */
#include "devices/virtual/virtual_link.h"

#include <algorithm>

namespace tamber::vlink {

namespace {

// Builds a message by appending, so the fields land in the order the Put calls make them. Wider
// integers are split low half first: U16(0x1234) pushes 0x34, then 0x12.
class Writer {
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v) {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v) {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void Append(ByteView bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }
    // Moves the bytes out, so a Writer gives one message.
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

// Reads fields front to back; once a read runs past the end every later
// read fails as well, so a decoder checks Done() once at the end.
class Reader {
public:
    explicit Reader(ByteView bytes) : bytes_(bytes) {}

    // Fail returns 0, so a read past the end yields 0 and clears ok_. Every later Has then fails
    // as well.
    std::uint8_t U8() { return Has(1) ? bytes_[at_++] : Fail(); }
    std::uint16_t U16() {
        // The low byte is read into a local first because the two reads in one expression would
        // have no fixed order, and the bytes could swap.
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | U8() << 8);
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | static_cast<std::uint32_t>(U16()) << 16;
    }
    std::uint64_t U64() {
        const std::uint64_t low = U32();
        return low | static_cast<std::uint64_t>(U32()) << 32;
    }
    Bytes Take(std::size_t n) {
        if (!Has(n)) {
            Fail();
            return {};
        }
        Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                  bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
        at_ += n;
        return out;
    }
    // Takes every byte that is left, so the size of a report or buffer is whatever follows its
    // fixed fields.
    Bytes Rest() { return Take(Remaining()); }
    // Gives 0 after a failure, so loops that test it stop once a read has gone wrong.
    std::size_t Remaining() const { return ok_ ? bytes_.size() - at_ : 0; }
    bool Flag() {
        const std::uint8_t v = U8();
        // Only 0 and 1 are flags. Any other byte fails the whole decode, though the call still
        // returns false.
        if (v > 1) Fail();
        return v == 1;
    }
    // True when every read succeeded and nothing is left over.
    bool Done() const { return ok_ && at_ == bytes_.size(); }

private:
    // at_ never passes the end, so the subtraction cannot wrap.
    bool Has(std::size_t n) const { return ok_ && bytes_.size() - at_ >= n; }
    std::uint8_t Fail() {
        ok_ = false;
        return 0;
    }

    ByteView bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// A report carries at least its id byte and at most the longest report.
bool IsReportLength(std::size_t n) { return n >= 1 && n <= static_cast<std::size_t>(kLongestReport); }

// --- one function per request kind, both directions -------------------------

void Put(Writer& w, const SetFeature& r) {
    // Each Put writes the operation byte, then the fields in exactly the order the matching case
    // in Take reads them. The two must change together.
    w.U8(static_cast<std::uint8_t>(Op::kSetFeature));
    w.U32(r.connection);
    // The report has no length field. Its length is the rest of the message.
    w.Append(r.report);
}
void Put(Writer& w, const GetFeature& r) {
    w.U8(static_cast<std::uint8_t>(Op::kGetFeature));
    w.U32(r.connection);
    w.Append(r.buffer);
}
void Put(Writer& w, const OpenFeature&) { w.U8(static_cast<std::uint8_t>(Op::kOpenFeature)); }
void Put(Writer& w, const RegisterWindow& r) {
    w.U8(static_cast<std::uint8_t>(Op::kRegisterWindow));
    w.U64(r.window);
    w.U32(r.eventMessage);
    w.U32(r.presenceMessage);
    // A flag travels as one byte, 0 or 1, so that Flag on the other side accepts it.
    w.U8(r.announce ? 1 : 0);
}
void Put(Writer& w, const UnregisterWindow& r) {
    w.U8(static_cast<std::uint8_t>(Op::kUnregisterWindow));
    w.U64(r.window);
}
void Put(Writer& w, const Status&) { w.U8(static_cast<std::uint8_t>(Op::kStatus)); }
void Put(Writer& w, const Dump&) { w.U8(static_cast<std::uint8_t>(Op::kDump)); }
void Put(Writer& w, const Log& r) {
    w.U8(static_cast<std::uint8_t>(Op::kLog));
    w.U32(r.fromLine);
}
void Put(Writer& w, const Plug&) { w.U8(static_cast<std::uint8_t>(Op::kPlug)); }
void Put(Writer& w, const Unplug&) { w.U8(static_cast<std::uint8_t>(Op::kUnplug)); }
void Put(Writer& w, const RaiseEvent& r) {
    w.U8(static_cast<std::uint8_t>(Op::kRaiseEvent));
    w.U16(r.event.eventClass);
    w.U16(r.event.value);
}
void Put(Writer& w, const FailReads& r) {
    w.U8(static_cast<std::uint8_t>(Op::kFailReads));
    w.U16(r.count);
}
void Put(Writer& w, const FailWrites& r) {
    w.U8(static_cast<std::uint8_t>(Op::kFailWrites));
    w.U16(r.count);
}
void Put(Writer& w, const UnplugAfter& r) {
    w.U8(static_cast<std::uint8_t>(Op::kUnplugAfter));
    w.U16(r.count);
}
void Put(Writer& w, const Reset&) { w.U8(static_cast<std::uint8_t>(Op::kReset)); }
void Put(Writer& w, const PressButton& r) {
    w.U8(static_cast<std::uint8_t>(Op::kPressButton));
    w.U8(r.button);
}
void Put(Writer& w, const SelectProfile& r) {
    w.U8(static_cast<std::uint8_t>(Op::kSelectProfile));
    w.U8(r.profile);
}
void Put(Writer& w, const SetCpiStage& r) {
    w.U8(static_cast<std::uint8_t>(Op::kSetCpiStage));
    w.U8(r.stage);
}
void Put(Writer& w, const SetSensitivity& r) {
    w.U8(static_cast<std::uint8_t>(Op::kSetSensitivity));
    w.U8(r.x);
    w.U8(r.y);
}
void Put(Writer& w, const SetPollingRate& r) {
    w.U8(static_cast<std::uint8_t>(Op::kSetPollingRate));
    w.U8(r.rate);
}

// The body of a request after its operation byte.
std::optional<Request> Take(Op op, Reader& r) {
    switch (op) {
    case Op::kSetFeature: {
        SetFeature q;
        q.connection = r.U32();
        // With 1 + 4 + 3 bytes in the message, the report is the last 3 bytes, and it is refused
        // if that is zero.
        q.report = r.Rest();
        if (!IsReportLength(q.report.size())) return std::nullopt;
        return q;
    }
    case Op::kGetFeature: {
        GetFeature q;
        q.connection = r.U32();
        q.buffer = r.Rest();
        if (!IsReportLength(q.buffer.size())) return std::nullopt;
        return q;
    }
    case Op::kOpenFeature: return OpenFeature{};
    case Op::kRegisterWindow: {
        RegisterWindow q;
        q.window = r.U64();
        q.eventMessage = r.U32();
        q.presenceMessage = r.U32();
        // A flag byte above 1 fails the reader, and DecodeRequest then refuses the request.
        q.announce = r.Flag();
        return q;
    }
    case Op::kUnregisterWindow: return UnregisterWindow{r.U64()};
    case Op::kStatus: return Status{};
    case Op::kDump: return Dump{};
    case Op::kLog: return Log{r.U32()};
    case Op::kPlug: return Plug{};
    case Op::kUnplug: return Unplug{};
    case Op::kRaiseEvent: {
        RaiseEvent q;
        q.event.eventClass = r.U16();
        q.event.value = r.U16();
        return q;
    }
    case Op::kFailReads: return FailReads{r.U16()};
    case Op::kFailWrites: return FailWrites{r.U16()};
    case Op::kUnplugAfter: return UnplugAfter{r.U16()};
    case Op::kReset: return Reset{};
    case Op::kPressButton: return PressButton{r.U8()};
    case Op::kSelectProfile: return SelectProfile{r.U8()};
    case Op::kSetCpiStage: return SetCpiStage{r.U8()};
    case Op::kSetSensitivity: {
        SetSensitivity q;
        q.x = r.U8();
        q.y = r.U8();
        return q;
    }
    case Op::kSetPollingRate: return SetPollingRate{r.U8()};
    }
    return std::nullopt;
}

// The outcomes run without gaps from 0 to kNotOpen, so one comparison checks that a byte is an
// Outcome.
bool IsOutcome(std::uint8_t v) { return v <= static_cast<std::uint8_t>(Outcome::kNotOpen); }

}  // namespace

Bytes EncodeRequest(const Request& request) {
    Writer w;
    // The visit calls the Put overload for whichever request kind the variant holds.
    std::visit([&](const auto& r) { Put(w, r); }, request);
    return w.Take();
}

std::optional<Request> DecodeRequest(ByteView message) {
    // Oversized or empty messages are refused before any field is read.
    if (message.empty() || message.size() > kMaxRequestBytes) return std::nullopt;
    Reader r(message);
    // The byte is cast even when it names no operation. Take then returns nothing for it.
    const auto op = static_cast<Op>(r.U8());
    std::optional<Request> request = Take(op, r);
    // Done also refuses trailing bytes, so a longer message of a known operation is turned away.
    if (!request || !r.Done()) return std::nullopt;
    return request;
}

Bytes EncodeReply(const Reply& reply) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(reply.outcome));
    w.Append(reply.body);
    return w.Take();
}

std::optional<Reply> DecodeReply(ByteView message) {
    // The first byte must be a known outcome, and the rest is kept as the body.
    if (message.empty() || message.size() > kMaxReplyBytes || !IsOutcome(message[0])) return std::nullopt;
    Reply reply{static_cast<Outcome>(message[0]), Bytes(message.begin() + 1, message.end())};
    // Only kOk may carry a body, matching what EncodeReply is given by the virtual mouse.
    if (reply.outcome != Outcome::kOk && !reply.body.empty()) return std::nullopt;
    return reply;
}

// --- answers --------------------------------------------------------------------

Bytes EncodeBody(const OpenAnswer& a) {
    Writer w;
    w.U8(a.plugged ? 1 : 0);
    w.U32(a.connection);
    return w.Take();
}

std::optional<OpenAnswer> DecodeOpenAnswer(ByteView body) {
    Reader r(body);
    OpenAnswer a;
    a.plugged = r.Flag();
    a.connection = r.U32();
    if (!r.Done()) return std::nullopt;
    return a;
}

Bytes EncodeBody(const RegisterAnswer& a) {
    Writer w;
    w.U8(a.plugged ? 1 : 0);
    w.U32(a.processId);
    return w.Take();
}

std::optional<RegisterAnswer> DecodeRegisterAnswer(ByteView body) {
    Reader r(body);
    RegisterAnswer a;
    a.plugged = r.Flag();
    a.processId = r.U32();
    if (!r.Done()) return std::nullopt;
    return a;
}

Bytes EncodeBody(const StatusAnswer& a) {
    Writer w;
    w.U8(a.plugged ? 1 : 0);
    w.U8(a.profile);
    w.U8(a.cpiStage);
    w.U8(a.cpiLevelX);
    w.U8(a.answersProbe ? 1 : 0);
    w.U8(a.hostMode);
    w.U8(static_cast<std::uint8_t>(a.origin));
    w.U32(a.logLines);
    w.U32(a.processId);
    return w.Take();
}

std::optional<StatusAnswer> DecodeStatusAnswer(ByteView body) {
    Reader r(body);
    StatusAnswer a;
    a.plugged = r.Flag();
    a.profile = r.U8();
    a.cpiStage = r.U8();
    a.cpiLevelX = r.U8();
    a.answersProbe = r.Flag();
    a.hostMode = r.U8();
    const std::uint8_t origin = r.U8();
    a.origin = static_cast<StateOrigin>(origin);
    a.logLines = r.U32();
    a.processId = r.U32();
    // The origin byte is range-checked only after all reads, and the cast value is dropped unless
    // it is at most kDamaged.
    if (!r.Done() || origin > static_cast<std::uint8_t>(StateOrigin::kDamaged)) return std::nullopt;
    return a;
}

// Two counts, then each line as its length and its characters.
Bytes EncodeBody(const LogAnswer& a) {
    Writer w;
    w.U32(a.totalLines);
    w.U32(a.firstLine);
    // The count and each length are 16-bit. LogChunk keeps both within range.
    w.U16(static_cast<std::uint16_t>(a.lines.size()));
    for (const std::string& line : a.lines) {
        w.U16(static_cast<std::uint16_t>(line.size()));
        w.Append({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
    }
    return w.Take();
}

std::optional<LogAnswer> DecodeLogAnswer(ByteView body) {
    Reader r(body);
    LogAnswer a;
    a.totalLines = r.U32();
    a.firstLine = r.U32();
    const std::uint16_t count = r.U16();
    // Stops early once the bytes run out. The count check below then refuses the short body.
    for (std::uint16_t i = 0; i < count && r.Remaining() > 0; ++i) {
        const std::uint16_t length = r.U16();
        // Each line length is checked against the cap before its bytes are taken.
        if (length > kMaxLogLineBytes) return std::nullopt;
        const Bytes text = r.Take(length);
        a.lines.emplace_back(text.begin(), text.end());
    }
    // The lines must be the ones announced, and lie inside the log.
    if (!r.Done() || a.lines.size() != count) return std::nullopt;
    // Written as a subtraction so a large firstLine cannot overflow. With 10 total lines,
    // firstLine 8 and count 3, the difference is 2, which is less than 3, so the body is refused.
    if (a.firstLine > a.totalLines || a.totalLines - a.firstLine < count) return std::nullopt;
    return a;
}

Bytes EncodeBody(const PressAnswer& a) {
    Writer w;
    w.U8(static_cast<std::uint8_t>(a.events.size()));
    for (const MouseEvent& e : a.events) {
        w.U16(e.eventClass);
        w.U16(e.value);
    }
    return w.Take();
}

std::optional<PressAnswer> DecodePressAnswer(ByteView body) {
    Reader r(body);
    const std::uint8_t count = r.U8();
    // The count is checked before the loop, so at most kMaxPressEvents events are read.
    if (count > kMaxPressEvents) return std::nullopt;
    PressAnswer a;
    for (std::uint8_t i = 0; i < count; ++i) {
        MouseEvent e;
        e.eventClass = r.U16();
        e.value = r.U16();
        a.events.push_back(e);
    }
    if (!r.Done()) return std::nullopt;
    return a;
}

LogAnswer LogChunk(const std::vector<std::string>& log, std::uint32_t fromLine) {
    LogAnswer a;
    a.totalLines = static_cast<std::uint32_t>(log.size());
    // A start past the end is clamped. For a 10-line log and fromLine 50, firstLine becomes 10 and
    // no lines follow, which still passes the checks in DecodeLogAnswer.
    a.firstLine = std::min(fromLine, a.totalLines);
    // Outcome byte, two counts and the line count.
    std::size_t used = 1 + 4 + 4 + 2;
    // At most 0xFFFF lines fit the 16-bit count. A caller can continue from firstLine plus the
    // number of lines returned.
    for (std::size_t i = a.firstLine; i < log.size() && a.lines.size() < 0xFFFF; ++i) {
        // Overlong lines are cut to kMaxLogLineBytes so their length passes DecodeLogAnswer.
        const std::string& line = log[i].size() <= kMaxLogLineBytes ? log[i] : log[i].substr(0, kMaxLogLineBytes);
        // Each line costs its 2-byte length plus its text. The first line that would pass
        // kLogReplyBudget ends the chunk, so the returned lines stay consecutive.
        if (used + 2 + line.size() > kLogReplyBudget) break;
        used += 2 + line.size();
        a.lines.push_back(line);
    }
    return a;
}

}  // namespace tamber::vlink
