// The link between the virtual mouse and its clients, and the mouse behind
// it, without Windows: messages are byte vectors written out in the test,
// and the mouse's windows, state file and clock are recorded by a fixture.
#include "devices/virtual/virtual_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "devices/virtual/button_functions.h"
#include "devices/virtual/virtual_mouse.h"

using namespace tamber;
using namespace tamber::vlink;

namespace {

// A settings report as the host writes it for profile `p`, with its own
// sensitivity so that an answer shows where it came from.
Bytes SettingsReport(std::uint8_t p, std::uint8_t sensitivity) {
    // Thirty-seven bytes: report id 6 and length 37, then the profile and the sensitivity twice;
    // the rest is fixed.
    return {6,  37, p, sensitivity, sensitivity, 0x0F, 18, 36, 55, 115, 115, 18, 36, 55, 115, 115, 1, 1, 2,
            3,  4,  5, 1,           2,           0,    2,  1,  1,  1,   0,   1,  1,  0,  0,   0,   4, 1};
}

// A button report giving every profile's button k the code codes[k].
Bytes ButtonReport(std::uint8_t p, const std::vector<ButtonEntry>& entries) {
    // Fifty bytes: id 7, length 50, the profile, then one three-byte entry per button from offset
    // 3 (code, param1, param2); buttons past the given list stay zero.
    Bytes r(50, 0);
    r[0] = 7;
    r[1] = 50;
    r[2] = p;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        r[3 + 3 * k] = entries[k].code;
        r[4 + 3 * k] = entries[k].param1;
        r[5 + 3 * k] = entries[k].param2;
    }
    return r;
}

// Takes the first vector by value so it can append to it and return it without touching the
// caller's copy.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every request kind with the bytes it travels as.
struct RequestCase {
    const char* name;
    Request request;
    // The exact message on the wire, operation code first.
    Bytes bytes;
    bool fixedLength;  // feature requests carry a report of any length 1..130
};

// Multi-byte fields travel little-endian after a one-byte operation code. Log{300} is 18 then 300
// = 0x012C as 2C 01 00 00. RegisterWindow sends the 8-byte window, both message numbers (1325 =
// 0x052D as 2D 05 00 00) and a 0/1 announce byte. Feature requests carry the connection as four
// bytes and then the report itself.
std::vector<RequestCase> RequestCases() {
    return {
        {"set feature", SetFeature{0x01020304, {5, 3, 2}}, {1, 4, 3, 2, 1, 5, 3, 2}, false},
        {"get feature", GetFeature{7, {8, 0, 0, 0, 0, 0}}, {2, 7, 0, 0, 0, 8, 0, 0, 0, 0, 0}, false},
        {"open feature", OpenFeature{}, {3}, true},
        {"register window",
         RegisterWindow{0x1122334455667788, 1325, 1326, true},
         {4, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x2D, 0x05, 0, 0, 0x2E, 0x05, 0, 0, 1},
         true},
        {"unregister window", UnregisterWindow{0xABCD}, {5, 0xCD, 0xAB, 0, 0, 0, 0, 0, 0}, true},
        {"status", Status{}, {16}, true},
        {"dump", Dump{}, {17}, true},
        {"log from line 300", Log{300}, {18, 0x2C, 0x01, 0, 0}, true},
        {"plug", Plug{}, {19}, true},
        {"unplug", Unplug{}, {20}, true},
        {"event 3000 3", RaiseEvent{{0x3000, 3}}, {21, 0x00, 0x30, 0x03, 0x00}, true},
        {"fail 258 reads", FailReads{258}, {22, 0x02, 0x01}, true},
        {"reset", Reset{}, {23}, true},
        {"press button 4", PressButton{4}, {24, 4}, true},
        {"select profile 2", SelectProfile{2}, {25, 2}, true},
        {"CPI stage 1", SetCpiStage{1}, {26, 1}, true},
        {"sensitivity 5, 10", SetSensitivity{5, 10}, {27, 5, 10}, true},
        {"polling rate 3", SetPollingRate{3}, {28, 3}, true},
        {"fail 2 writes", FailWrites{2}, {29, 2, 0}, true},
        {"unplug after 300 reports", UnplugAfter{300}, {30, 0x2C, 0x01}, true},
    };
}

}  // namespace

// --- Requests ------------------------------------------------------------------

TEST(LinkRequest, EveryKindTravelsAsItsBytesAndComesBackTheSame) {
    // Decoding must give back the same alternative of the Request variant, and re-encoding it the
    // same bytes, so encoder and decoder agree field by field.
    for (const RequestCase& c : RequestCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EncodeRequest(c.request), c.bytes);
        const std::optional<Request> decoded = DecodeRequest(c.bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->index(), c.request.index());
        EXPECT_EQ(EncodeRequest(*decoded), c.bytes);
    }
}

TEST(LinkRequest, AFixedRequestCutShortOrLengthenedIsRefused) {
    for (const RequestCase& c : RequestCases()) {
        if (!c.fixedLength) continue;
        SCOPED_TRACE(c.name);
        // Every prefix, from the empty message up to one byte short, is refused, and so is the
        // full message with one zero byte added.
        for (std::size_t n = 0; n < c.bytes.size(); ++n)
            EXPECT_FALSE(DecodeRequest(ByteView(c.bytes.data(), n))) << n << " bytes";
        EXPECT_FALSE(DecodeRequest(Concat(c.bytes, {0})));
    }
}

// A feature request is the operation byte, a four-byte connection and then one report of 1 to 130
// bytes; the loop tries each size for both set (1) and get (2).
TEST(LinkRequest, FeatureRequestsCarryOneWholeReport) {
    const Bytes header = {1, 9, 0, 0, 0};  // set feature, connection 9
    const struct {
        const char* name;
        std::size_t reportBytes;
        bool accepted;
    } cases[] = {
        {"no report", 0, false},
        {"one byte", 1, true},
        {"the macro report", 130, true},
        {"one byte past the longest report", 131, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::uint8_t op : {1, 2}) {
            Bytes message = Concat(header, Bytes(c.reportBytes, 0x09));
            message[0] = op;
            EXPECT_EQ(DecodeRequest(message).has_value(), c.accepted) << "op " << +op;
        }
    }
    EXPECT_FALSE(DecodeRequest(Bytes{1, 9, 0, 0})) << "connection number cut short";
}

TEST(LinkRequest, UnknownOperationsAndBadFlagsAreRefused) {
    // Codes 0, 6, 15 and 255 are no operation at all, and 29 alone is the fail-writes code without
    // the two bytes it needs.
    for (const std::uint8_t op : {0, 6, 15, 29, 255}) EXPECT_FALSE(DecodeRequest(Bytes{op})) << +op;
    Bytes announce = EncodeRequest(RegisterWindow{1, 2, 3, true});
    // The last byte of a register request is its announce flag.
    announce.back() = 2;  // a flag is 0 or 1
    EXPECT_FALSE(DecodeRequest(announce));
    // Refused by size alone, whatever the bytes.
    EXPECT_FALSE(DecodeRequest(Bytes(kMaxRequestBytes + 1, 1)));
}

// --- Replies --------------------------------------------------------------------

TEST(LinkReply, OutcomeByteThenABodyOnlyWhenOk) {
    // A reply is one outcome byte followed by the body; outcomes 0..4 are ok, refused, unplugged,
    // bad request and not open.
    EXPECT_EQ(EncodeReply({Outcome::kOk, {5, 3, 1}}), (Bytes{0, 5, 3, 1}));
    EXPECT_EQ(EncodeReply({Outcome::kNotOpen, {}}), (Bytes{4}));
    const struct {
        const char* name;
        Bytes message;
        bool accepted;
    } cases[] = {
        {"ok with a body", {0, 5, 3, 1}, true},
        {"ok without a body", {0}, true},
        {"refused", {1}, true},
        {"unplugged", {2}, true},
        {"bad request", {3}, true},
        {"not open", {4}, true},
        {"refused with a body", {1, 0}, false},
        {"unknown outcome 5", {5}, false},
        {"empty", {}, false},
        {"longer than any reply", Concat({0}, Bytes(kMaxReplyBytes, 0)), false},
    };
    // Whatever is accepted must encode back to the same bytes; only ok may carry a body, and the
    // longest case is one byte past kMaxReplyBytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Reply> reply = DecodeReply(c.message);
        ASSERT_EQ(reply.has_value(), c.accepted);
        if (reply) {
            EXPECT_EQ(EncodeReply(*reply), c.message);
        }
    }
}

TEST(LinkReply, AnswersTravelAsTheirBytesAndAreRefusedCutShortOrLengthened) {
    // The fields get distinct values, so their order in the encoded body can be read off the
    // expected bytes below.
    StatusAnswer status;
    status.plugged = true;
    status.profile = 2;
    status.cpiStage = 1;
    status.cpiLevelX = 36;
    status.answersProbe = true;
    status.hostMode = 1;
    status.origin = StateOrigin::kDamaged;
    status.logLines = 0x0102;
    status.processId = 0x0A0B0C0D;
    const struct {
        const char* name;
        Bytes bytes;
        Bytes (*encodeDecoded)(ByteView);  // decode, then encode again; empty when refused
    } cases[] = {
        {"open", EncodeBody(OpenAnswer{true, 0x11223344}),
         [](ByteView b) { auto a = DecodeOpenAnswer(b); return a ? EncodeBody(*a) : Bytes{}; }},
        {"register", EncodeBody(RegisterAnswer{false, 77}),
         [](ByteView b) { auto a = DecodeRegisterAnswer(b); return a ? EncodeBody(*a) : Bytes{}; }},
        {"status", EncodeBody(status),
         [](ByteView b) { auto a = DecodeStatusAnswer(b); return a ? EncodeBody(*a) : Bytes{}; }},
        {"press", EncodeBody(PressAnswer{{{0x4000, 3}, {0x1000, 255}}}),
         [](ByteView b) { auto a = DecodePressAnswer(b); return a ? EncodeBody(*a) : Bytes{}; }},
        {"log", EncodeBody(LogAnswer{9, 7, {"5 SET 05 03 02", "6 GET"}}),
         [](ByteView b) { auto a = DecodeLogAnswer(b); return a ? EncodeBody(*a) : Bytes{}; }},
    };
    // Open answer: the plugged byte, then the connection little-endian.
    EXPECT_EQ(cases[0].bytes, (Bytes{1, 0x44, 0x33, 0x22, 0x11}));
    // Status answer, in order: plugged, profile, CPI stage, X level, probe answer and host mode.
    // Then come the origin (kDamaged as 2, at the index the next test corrupts), the log line
    // count as four bytes (0x0102 as 02 01 00 00) and the process id as four bytes.
    EXPECT_EQ(cases[2].bytes, (Bytes{1, 2, 1, 36, 1, 1, 2, 0x02, 0x01, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A}));
    // Press answer: an event count, then for each event the class and the value, two little-endian
    // bytes each.
    EXPECT_EQ(cases[3].bytes, (Bytes{2, 0x00, 0x40, 3, 0, 0x00, 0x10, 255, 0}));
    // Log answer: total lines and first line as four bytes each, a two-byte line count, then each
    // line as a two-byte length and its characters; "5 SET 05 03 02" is 14 long.
    EXPECT_EQ(cases[4].bytes, (Bytes{9, 0, 0, 0, 7, 0, 0, 0, 2, 0, 14, 0, '5', ' ', 'S', 'E', 'T', ' ', '0', '5', ' ',
                                     '0', '3', ' ', '0', '2', 5, 0, '6', ' ', 'G', 'E', 'T'}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.encodeDecoded(c.bytes), c.bytes);
        // Every prefix and the message with one extra byte must come back empty from the round
        // trip, meaning the decoder refused them.
        for (std::size_t n = 0; n < c.bytes.size(); ++n)
            EXPECT_TRUE(c.encodeDecoded(ByteView(c.bytes.data(), n)).empty()) << n << " bytes";
        EXPECT_TRUE(c.encodeDecoded(Concat(c.bytes, {0})).empty());
    }
}

TEST(LinkReply, AnswersWithImpossibleValuesAreRefused) {
    const Bytes status = EncodeBody(StatusAnswer{});
    Bytes origin = status;
    origin[6] = 3;  // no such origin
    // Flag bytes must be 0 or 1, so a plugged byte of 2 is refused in both the status and the open
    // answer.
    Bytes plugged = status;
    plugged[0] = 2;
    EXPECT_FALSE(DecodeStatusAnswer(origin));
    EXPECT_FALSE(DecodeStatusAnswer(plugged));
    EXPECT_FALSE(DecodeOpenAnswer(Bytes{2, 0, 0, 0, 0}));

    // Five well-formed events behind a count of 5: the decoder refuses that many.
    Bytes fivePresses = {5};
    for (int i = 0; i < 5; ++i) fivePresses = Concat(fivePresses, {0x00, 0x40, 1, 0});
    EXPECT_FALSE(DecodePressAnswer(fivePresses));

    // Lines that would lie outside the log they claim to come from.
    EXPECT_FALSE(DecodeLogAnswer(EncodeBody(LogAnswer{1, 0, {"a", "b"}})));
    EXPECT_FALSE(DecodeLogAnswer(EncodeBody(LogAnswer{4, 5, {}})));
    // One byte past the line limit.
    const std::string tooLong(kMaxLogLineBytes + 1, '0');
    EXPECT_FALSE(DecodeLogAnswer(EncodeBody(LogAnswer{1, 0, {tooLong}})));
}

// Three hundred lines of one 130-byte report each are paged through LogChunk. Each chunk, wrapped
// in an ok reply, must fit kLogReplyBudget, start where the last one ended and hold at least one
// line, which also keeps the loop from spinning. Needing more than one chunk shows that the budget
// does the cutting.
TEST(LinkLog, ChunksStayWithinTheBudgetAndPageThroughTheWholeLog) {
    // The longest lines there are: a macro report each.
    std::vector<std::string> log;
    for (int i = 0; i < 300; ++i)
        log.push_back(vmouse::FormatLogLine(1000000 + i, vmouse::Direction::kSet, Bytes(130, 0x5A)));

    std::vector<std::string> paged;
    std::uint32_t next = 0;
    int chunks = 0;
    while (next < log.size()) {
        const LogAnswer chunk = LogChunk(log, next);
        const Bytes reply = EncodeReply({Outcome::kOk, EncodeBody(chunk)});
        EXPECT_LE(reply.size(), kLogReplyBudget);
        ASSERT_EQ(chunk.firstLine, next);
        ASSERT_FALSE(chunk.lines.empty());
        EXPECT_EQ(chunk.totalLines, 300u);
        paged.insert(paged.end(), chunk.lines.begin(), chunk.lines.end());
        next += static_cast<std::uint32_t>(chunk.lines.size());
        ++chunks;
    }
    EXPECT_EQ(paged, log);
    EXPECT_GT(chunks, 1);

    // Asking past the end gives no lines and a first line held at the total, 300, and that answer
    // still decodes.
    const LogAnswer past = LogChunk(log, 500);
    EXPECT_TRUE(past.lines.empty());
    EXPECT_EQ(past.firstLine, 300u);
    EXPECT_TRUE(DecodeLogAnswer(EncodeBody(past)));
}

// --- The mouse behind the link -------------------------------------------------

TEST(VirtualMouseLog, LinesShowMillisecondsDirectionAndUpperCaseHex) {
    // A line is the milliseconds in decimal, SET or GET, then each byte as two upper-case hex
    // digits separated by spaces; 16 prints as 10, and no bytes leave just the direction.
    const struct {
        std::int64_t ms;
        vmouse::Direction direction;
        Bytes bytes;
        const char* line;
    } cases[] = {
        {0, vmouse::Direction::kSet, {4, 0, 16}, "0 SET 04 00 10"},
        {123456, vmouse::Direction::kGet, {5, 3, 2}, "123456 GET 05 03 02"},
        {7, vmouse::Direction::kGet, {0xAB, 0x0F}, "7 GET AB 0F"},
        {9, vmouse::Direction::kGet, {}, "9 GET"},
    };
    for (const auto& c : cases) EXPECT_EQ(vmouse::FormatLogLine(c.ms, c.direction, c.bytes), c.line);
}

namespace {

// Arbitrary window handles, and the event and presence message numbers that a window registers
// with.
constexpr std::uint64_t kMonitorWindow = 0x10010;
constexpr std::uint64_t kOtherWindow = 0x20020;
constexpr std::uint32_t kEventMessage = 1325;
constexpr std::uint32_t kPresenceMessage = 1326;

// One call to the post hook, compared whole and printed in hex when a test fails.
struct Post {
    std::uint64_t window;
    std::uint32_t message;
    std::uint64_t wParam;
    std::int64_t lParam;
    bool operator==(const Post&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Post& p) {
    return out << "{window " << std::hex << p.window << std::dec << ", message " << p.message << ", " << std::hex
               << p.wParam << ", " << p.lParam << std::dec << "}";
}

// A presence post carries 1 for plugged and 0 for unplugged in wParam; an event goes to the
// monitor window with the event class in wParam and the value in lParam.
Post Presence(std::uint64_t window, int plugged) { return {window, kPresenceMessage, std::uint64_t(plugged), 0}; }
Post Event(std::uint16_t eventClass, std::uint16_t value) { return {kMonitorWindow, kEventMessage, eventClass, value}; }

// A virtual mouse whose windows, saves and clock are the test's. Requests go
// through the link's bytes, as they do from the pipe.
class VirtualMouseTest : public testing::Test {
protected:
    // 4321 becomes the process id that the status answer reports.
    VirtualMouseTest() : mouse_(Hooks(), 4321, 100) {}

    vmouse::Hooks Hooks() {
        vmouse::Hooks h;
        // Every post is recorded, and a window listed in gone_ makes the post fail, which is how a
        // closed window is staged.
        h.post = [this](std::uint64_t window, std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) {
            posts_.push_back({window, message, wParam, lParam});
            return gone_.count(window) == 0;
        };
        h.save = [this](const Bytes& image) { saves_.push_back(image); };
        h.now = [this] { return clock_; };
        return h;
    }

    // Every request takes the full byte path: encode, Handle, decode. A reply that does not decode
    // fails the test and is turned into a bad-request reply so the test carries on.
    Reply Ask(const Request& request) {
        const std::optional<Reply> reply = DecodeReply(mouse_.Handle(EncodeRequest(request)));
        EXPECT_TRUE(reply);
        return reply.value_or(Reply{Outcome::kBadRequest, {}});
    }
    Outcome Do(const Request& request) { return Ask(request).outcome; }

    // Returns 0 when the mouse answers unplugged, which the tests treat as no connection.
    std::uint32_t Open() {
        const Reply reply = Ask(OpenFeature{});
        const std::optional<OpenAnswer> answer = DecodeOpenAnswer(reply.body);
        EXPECT_TRUE(answer);
        return answer && answer->plugged ? answer->connection : 0;
    }
    void Register(std::uint64_t window, bool announce = false) {
        EXPECT_EQ(Do(RegisterWindow{window, kEventMessage, kPresenceMessage, announce}), Outcome::kOk);
    }
    Outcome Set(std::uint32_t connection, const Bytes& report) { return Do(SetFeature{connection, report}); }
    Reply Get(std::uint32_t connection, std::uint8_t id, std::size_t length) {
        Bytes buffer(length, 0);
        buffer[0] = id;
        return Ask(GetFeature{connection, buffer});
    }
    std::vector<MouseEvent> Press(std::uint8_t button) {
        const Reply reply = Ask(PressButton{button});
        EXPECT_EQ(reply.outcome, Outcome::kOk) << "button " << +button;
        const std::optional<PressAnswer> answer = DecodePressAnswer(reply.body);
        return answer ? answer->events : std::vector<MouseEvent>{};
    }
    // Gives button k of every profile entries[k].
    void AssignButtons(const std::vector<ButtonEntry>& entries) {
        // One connection writes a button report for each of the kProfileCount profiles.
        const std::uint32_t c = Open();
        for (std::uint8_t p = 0; p < kProfileCount; ++p) ASSERT_EQ(Set(c, ButtonReport(p, entries)), Outcome::kOk);
    }

    std::vector<Post> posts_;
    std::vector<Bytes> saves_;
    std::set<std::uint64_t> gone_;
    std::int64_t clock_ = 0;
    // Declared last, so the vectors, set and clock that the hooks capture are built before the
    // mouse and destroyed after it.
    vmouse::VirtualMouse mouse_;
};

}  // namespace

// The clock moves before each exchange, so each log line carries the time of its own exchange. The
// report-4 write with profile 3 comes before the report-6 read, which then answers with the
// settings written at 12.
TEST_F(VirtualMouseTest, ReportsReachTheModelAndEachExchangeIsLoggedAsItHappened) {
    const std::uint32_t c = Open();
    ASSERT_NE(c, 0u);
    clock_ = 12;
    EXPECT_EQ(Set(c, SettingsReport(3, 7)), Outcome::kOk);
    clock_ = 15;
    EXPECT_EQ(Set(c, {4, 3, 16}), Outcome::kOk);
    clock_ = 215;
    const Reply settings = Get(c, 6, 37);
    ASSERT_EQ(settings.outcome, Outcome::kOk);
    ASSERT_EQ(settings.body.size(), 37u);
    EXPECT_EQ((Bytes(settings.body.begin(), settings.body.begin() + 6)), (Bytes{6, 37, 3, 7, 7, 0x0F}));

    clock_ = 300;
    EXPECT_EQ(Set(c, {5, 3, 2}), Outcome::kOk);
    clock_ = 301;
    EXPECT_EQ(Get(c, 5, 3).body, (Bytes{5, 3, 2}));
    // Called on the mouse directly, not through the link, to fail the next read.
    mouse_.FailReads(1);
    clock_ = 302;
    EXPECT_EQ(Get(c, 5, 3).outcome, Outcome::kRefused);
    clock_ = 303;
    EXPECT_EQ(Set(c, {5, 3, 9}), Outcome::kRefused) << "the model refuses profile 9";

    const std::vector<std::string> log = mouse_.LogCopy();
    // A read failed by FailReads is logged with no bytes, and a write the model refuses is still
    // logged, unlike the writes refused by FailWrites in a later test.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_EQ(log[0], vmouse::FormatLogLine(12, vmouse::Direction::kSet, SettingsReport(3, 7)));
    EXPECT_EQ(log[1], "15 SET 04 03 10");
    EXPECT_EQ(log[2], vmouse::FormatLogLine(215, vmouse::Direction::kGet, settings.body));
    EXPECT_EQ(log[3], "300 SET 05 03 02");
    EXPECT_EQ(log[4], "301 GET 05 03 02");
    EXPECT_EQ(log[5], "302 GET") << "a read that failed returned nothing";
    EXPECT_EQ(log[6], "303 SET 05 03 09") << "a refused report still reached the mouse";
}

// Unplugging posts presence 0 to each registered window in the order they registered. While
// unplugged, no connection opens, feature requests on the old handle answer unplugged, every mouse
// action is refused as unplugged and nothing is logged.
TEST_F(VirtualMouseTest, UnpluggedNothingGetsThroughAndEveryWindowHearsOfIt) {
    Register(kMonitorWindow);
    Register(kOtherWindow);
    const std::uint32_t before = Open();
    ASSERT_NE(before, 0u);

    EXPECT_EQ(Do(Unplug{}), Outcome::kOk);
    EXPECT_EQ(posts_, (std::vector<Post>{Presence(kMonitorWindow, 0), Presence(kOtherWindow, 0)}));
    EXPECT_EQ(Open(), 0u);
    EXPECT_EQ(Set(before, {5, 3, 1}), Outcome::kUnplugged);
    EXPECT_EQ(Get(before, 5, 3).outcome, Outcome::kUnplugged);
    EXPECT_EQ(Do(SelectProfile{1}), Outcome::kUnplugged);
    EXPECT_EQ(Do(RaiseEvent{{0x3000, 2}}), Outcome::kUnplugged);
    EXPECT_EQ(Do(PressButton{0}), Outcome::kUnplugged);
    EXPECT_EQ(mouse_.LogLines(), 0u) << "nothing crossed the cable";
    EXPECT_EQ(Do(Unplug{}), Outcome::kOk);
    EXPECT_EQ(posts_.size(), 2u) << "a second unplug changes nothing";

    posts_.clear();
    // Plugging back in posts presence 1 to the same windows.
    EXPECT_EQ(Do(Plug{}), Outcome::kOk);
    EXPECT_EQ(posts_, (std::vector<Post>{Presence(kMonitorWindow, 1), Presence(kOtherWindow, 1)}));
    // The handle from before the unplug stays dead, as a real device's does.
    EXPECT_EQ(Set(before, {5, 3, 1}), Outcome::kNotOpen);
    EXPECT_EQ(Get(before, 5, 3).outcome, Outcome::kNotOpen);
    // A new open gets a different connection number, and only that one works.
    const std::uint32_t after = Open();
    EXPECT_NE(after, 0u);
    EXPECT_NE(after, before);
    EXPECT_EQ(Set(after, {5, 3, 1}), Outcome::kOk);
}

// The faults a campaign injects: refused writes leave the memory as it was
// and are not logged; a pull asked for comes right after the report that
// completes the count, whether sent or read, and a plug clears nothing else.
TEST_F(VirtualMouseTest, FailedWritesKeepTheMemoryAndAPullComesAfterItsCount) {
    // FailWrites{2} refuses exactly the next two writes without changing memory or logging, so the
    // three log lines are the first write, the read and the last write.
    Register(kMonitorWindow);
    std::uint32_t c = Open();
    ASSERT_EQ(Set(c, {5, 3, 1}), Outcome::kOk);
    EXPECT_EQ(Do(FailWrites{2}), Outcome::kOk);
    EXPECT_EQ(Set(c, {5, 3, 2}), Outcome::kRefused);
    EXPECT_EQ(Set(c, {5, 3, 3}), Outcome::kRefused);
    EXPECT_EQ(Get(c, 5, 3).body, (Bytes{5, 3, 1})) << "neither refused write was taken";
    EXPECT_EQ(Set(c, {5, 3, 4}), Outcome::kOk) << "only two were asked for";
    EXPECT_EQ(mouse_.LogLines(), 3u) << "refused writes never reached the mouse";

    posts_.clear();
    // UnplugAfter{2} counts reports crossing in either direction: the write is the first, the read
    // the second, and the pull follows the read's answer and posts presence 0.
    EXPECT_EQ(Do(UnplugAfter{2}), Outcome::kOk);
    EXPECT_EQ(Set(c, {5, 3, 2}), Outcome::kOk);
    EXPECT_TRUE(mouse_.Plugged());
    EXPECT_EQ(Get(c, 5, 3).body, (Bytes{5, 3, 2})) << "the second report is still answered";
    EXPECT_FALSE(mouse_.Plugged());
    EXPECT_EQ(posts_, std::vector<Post>{Presence(kMonitorWindow, 0)});
    EXPECT_EQ(Set(c, {5, 3, 3}), Outcome::kUnplugged);

    // The old handle died with the pull, so a fresh one is opened after plugging back in.
    Do(Plug{});
    c = Open();
    EXPECT_EQ(Do(UnplugAfter{1}), Outcome::kOk);
    // A count of 0 cancels the pull set just before, so the next write leaves the mouse plugged.
    EXPECT_EQ(Do(UnplugAfter{0}), Outcome::kOk);
    EXPECT_EQ(Set(c, {5, 3, 4}), Outcome::kOk);
    EXPECT_TRUE(mouse_.Plugged()) << "a pull taken back";
}

// The report-4 write sets up a read of report 6, but after an unplug and a plug that read is
// refused, so the setup did not survive the pull.
TEST_F(VirtualMouseTest, AnUnplugForgetsTheReadThatWasAnnounced) {
    std::uint32_t c = Open();
    ASSERT_EQ(Set(c, {4, 0, 16}), Outcome::kOk);
    Do(Unplug{});
    Do(Plug{});
    c = Open();
    EXPECT_EQ(Get(c, 6, 37).outcome, Outcome::kRefused);
}

// Each mouse-side change posts exactly one event. Stored indexes are shown one higher: profile
// index 2 posts 3, CPI stage 0 posts 1 and polling rate 3 posts 4. Sensitivity packs y into the
// high byte and x into the low one, so 10 and 5 give 0x0A05, and a raw event passes through with
// any class.
TEST_F(VirtualMouseTest, ChangesMadeOnTheMouseArePostedAsEventClassAndValue) {
    Register(kMonitorWindow);
    const struct {
        const char* name;
        Request request;
        Post posted;
    } cases[] = {
        {"profile 3", SelectProfile{2}, Event(0x3000, 3)},
        {"CPI stage 1", SetCpiStage{0}, Event(0xB000, 1)},
        {"sensitivity x 5, y 10", SetSensitivity{5, 10}, Event(0xC000, 0x0A05)},
        {"polling rate 3", SetPollingRate{3}, Event(0xD000, 4)},
        {"raw event", RaiseEvent{{0x3000, 3}}, Event(0x3000, 3)},
        {"raw event with any class", RaiseEvent{{0xA000, 1}}, Event(0xA000, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        posts_.clear();
        EXPECT_EQ(Do(c.request), Outcome::kOk);
        EXPECT_EQ(posts_, std::vector<Post>{c.posted});
    }
    // The model keeps the zero-based values that were selected.
    EXPECT_EQ(mouse_.Model().CurrentProfile(), 2);
    EXPECT_EQ(mouse_.Model().Profile(2)->settings.pollingRate, 3);
}

TEST_F(VirtualMouseTest, ValuesTheMouseDoesNotHaveAreRefusedAndChangeNothing) {
    Register(kMonitorWindow);
    // The memory image before the requests, to compare byte for byte afterwards.
    const Bytes before = mouse_.Model().Save();
    const struct {
        const char* name;
        Request request;
    } cases[] = {
        {"profile 6", SelectProfile{5}},      {"CPI stage 6", SetCpiStage{5}},
        {"sensitivity 0", SetSensitivity{0, 10}}, {"sensitivity 21", SetSensitivity{10, 21}},
        {"polling rate 4", SetPollingRate{4}}, {"button 16", PressButton{15}},
    };
    // Each value is one past what the mouse has (sensitivity also one below), and each is refused
    // with no post, no save and no change.
    for (const auto& c : cases) EXPECT_EQ(Do(c.request), Outcome::kRefused) << c.name;
    EXPECT_TRUE(posts_.empty());
    EXPECT_TRUE(saves_.empty());
    EXPECT_EQ(mouse_.Model().Save(), before);
}

TEST_F(VirtualMouseTest, AButtonPressSendsWhatItsFunctionAsksOfTheHost) {
    // The same nine functions go on every profile, so presses act the same whichever profile is
    // active.
    AssignButtons({
        {16, 0, 0},     // macro
        {17, 0, 0},     // run program
        {11, 0, 0},     // scroll left: tilt
        {12, 0, 0},     // scroll right: tilt
        {25, 0, 0},     // media player
        {29, 0, 0},     // media stop
        {1, 0, 0},      // left click
        {5, 1, 0x06},   // key command Ctrl+C
        {24, 0, 0},     // lighting on/off
    });
    // Expected events per button: the macro, program, tilt and media buttons send one event each,
    // while left click, key command and lighting send nothing to the host.
    const struct {
        std::uint8_t button;
        std::vector<MouseEvent> events;
    } cases[] = {
        {0, {{0x4000, 1}}}, {1, {{0x6000, 2}}}, {2, {{0x1000, 255}}}, {3, {{0x1000, 1}}},
        {4, {{0xF000, 0x20}}}, {5, {{0xF000, 0x24}}}, {6, {}},         {7, {}},
        {8, {}},
    };
    Register(kMonitorWindow);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << +c.button);
        // Cleared before each press, so posts_ must equal exactly that press's events, in order.
        posts_.clear();
        EXPECT_EQ(Press(c.button), c.events);
        std::vector<Post> expected;
        for (const MouseEvent& e : c.events) expected.push_back(Event(e.eventClass, e.value));
        EXPECT_EQ(posts_, expected);
    }
}

// CPI up and down stop at the ends of the enabled stages while the CPI cycle wraps; previous and
// next profile stop at the ends while the profile cycle wraps. Events show one-based numbers.
TEST_F(VirtualMouseTest, CpiAndProfileButtonsStepTheMouseAndStopOrWrapAtTheEnds) {
    // Factory: stage 2 of 5 active, stages 1..4 enabled; profile 1.
    AssignButtons({{14, 0, 0}, {15, 0, 0}, {13, 0, 0}, {18, 0, 0}, {19, 0, 0}, {20, 0, 0}});
    const struct {
        const char* name;
        std::uint8_t button;
        std::vector<MouseEvent> events;
    } steps[] = {
        {"CPI up", 0, {{0xB000, 3}}},
        {"CPI up", 0, {{0xB000, 4}}},
        {"CPI up past the last enabled stage", 0, {}},
        {"CPI cycle wraps to the first", 2, {{0xB000, 1}}},
        {"CPI down below the first", 1, {}},
        {"previous profile before the first", 4, {}},
        {"next profile", 3, {{0x3000, 2}}},
        {"previous profile", 4, {{0x3000, 1}}},
        {"cycle profiles", 5, {{0x3000, 2}}},
    };
    for (const auto& s : steps) EXPECT_EQ(Press(s.button), s.events) << s.name;

    // The cycle left index 1, so three nexts reach index 4, the fifth profile.
    for (int i = 0; i < 3; ++i) Press(3);
    EXPECT_EQ(mouse_.Model().CurrentProfile(), 4);
    EXPECT_TRUE(Press(3).empty()) << "next profile past the fifth";
    EXPECT_EQ(Press(5), (std::vector<MouseEvent>{{0x3000, 1}})) << "cycle wraps to the first";
}

// Registering twice keeps one entry, since the unplug below posts to the monitor window only once;
// asking to announce posts presence 1 to that window alone.
TEST_F(VirtualMouseTest, WindowsRegisterOnceAnnounceOnAskingAndLeaveWhenGone) {
    Register(kMonitorWindow);
    Register(kMonitorWindow);
    Register(kOtherWindow, true);
    EXPECT_EQ(posts_, std::vector<Post>{Presence(kOtherWindow, 1)}) << "announced to the asking window only";

    posts_.clear();
    // The gone window still receives the unplug post, which fails, and is then dropped, so the
    // plug reaches only the monitor window.
    gone_.insert(kOtherWindow);
    Do(Unplug{});
    EXPECT_EQ(posts_, (std::vector<Post>{Presence(kMonitorWindow, 0), Presence(kOtherWindow, 0)}));

    posts_.clear();
    // Registering while unplugged announces nothing, and unregistering removes the window before
    // the plug.
    Register(kOtherWindow + 1, true);
    EXPECT_TRUE(posts_.empty()) << "an unplugged mouse announces nothing";
    EXPECT_EQ(Do(UnregisterWindow{kOtherWindow + 1}), Outcome::kOk);
    Do(Plug{});
    EXPECT_EQ(posts_, std::vector<Post>{Presence(kMonitorWindow, 1)}) << "the gone window was dropped";
}

// The save hook fires once per change of memory. A changed settings report saves, and the saved
// image loads back with its sensitivity. The same report again, a report-4 write and a read save
// nothing, while a CPI stage change and a reset save once each, the reset writing the image of a
// new FirmwareModel.
TEST_F(VirtualMouseTest, MemoryIsSavedAfterEveryChangeAndOnlyThen) {
    const std::uint32_t c = Open();
    ASSERT_EQ(Set(c, SettingsReport(1, 12)), Outcome::kOk);
    ASSERT_EQ(saves_.size(), 1u);
    FirmwareModel reloaded;
    ASSERT_TRUE(reloaded.Load(saves_.back()));
    EXPECT_EQ(reloaded.Profile(1)->settings.sensitivityX, 12);

    Set(c, SettingsReport(1, 12));
    Set(c, {4, 1, 16});
    Get(c, 6, 37);
    EXPECT_EQ(saves_.size(), 1u) << "the same report again, a read request and a read change nothing";

    Do(SetCpiStage{3});
    Do(Reset{});
    ASSERT_EQ(saves_.size(), 3u);
    EXPECT_EQ(saves_.back(), FirmwareModel().Save()) << "reset is the factory memory";
}

// LoadState reports where the state came from. No file gives kFactory, and a valid image gives
// kLoaded with its profile. A flipped bit, a truncated image or an empty one gives kDamaged and
// falls back to profile 0.
TEST(VirtualMouseState, AFileLoadsOrFallsBackToFactory) {
    FirmwareModel kept;
    kept.SelectProfileOnMouse(3);
    const Bytes image = kept.Save();
    Bytes damaged = image;
    // One flipped bit at byte 20 is enough for the image to be rejected.
    damaged[20] ^= 0x01;
    const struct {
        const char* name;
        std::optional<Bytes> file;
        StateOrigin origin;
        int currentProfile;
    } cases[] = {
        {"no file", std::nullopt, StateOrigin::kFactory, 0},
        {"a saved image", image, StateOrigin::kLoaded, 3},
        {"one bit flipped", damaged, StateOrigin::kDamaged, 0},
        {"cut short", Bytes(image.begin(), image.end() - 1), StateOrigin::kDamaged, 0},
        {"empty", Bytes{}, StateOrigin::kDamaged, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> saves;
        vmouse::Hooks hooks;
        hooks.post = [](std::uint64_t, std::uint32_t, std::uint64_t, std::int64_t) { return true; };
        hooks.save = [&](const Bytes& image) { saves.push_back(image); };
        hooks.now = [] { return std::int64_t{0}; };
        // Each case gets its own mouse and hooks, so its saves start empty.
        vmouse::VirtualMouse mouse(hooks, 1, 1);
        EXPECT_EQ(mouse.LoadState(c.file), c.origin);
        EXPECT_EQ(mouse.Origin(), c.origin);
        EXPECT_EQ(mouse.Model().CurrentProfile(), c.currentProfile);
        EXPECT_TRUE(saves.empty()) << "loading is not a change";
    }
}

// The report-5 write sets profile 4 and is the only exchange logged; the CPI change and the unplug
// are mouse-side and add no log line. Status, dump and log still answer while the mouse is
// unplugged.
TEST_F(VirtualMouseTest, StatusDumpAndLogAnswerWhatTheMouseHolds) {
    const std::uint32_t c = Open();
    Set(c, {5, 3, 4});
    Do(SetCpiStage{0});
    Do(Unplug{});

    const std::optional<StatusAnswer> status = DecodeStatusAnswer(Ask(Status{}).body);
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->plugged);
    EXPECT_EQ(status->profile, 4);
    EXPECT_EQ(status->cpiStage, 0);
    EXPECT_EQ(status->cpiLevelX, 18) << "the factory level byte of stage 1";
    EXPECT_TRUE(status->answersProbe);
    EXPECT_EQ(status->logLines, 1u);
    EXPECT_EQ(status->processId, 4321u);

    FirmwareModel dumped;
    // Dump returns the whole memory image, which loads into a model that saves identically.
    ASSERT_TRUE(dumped.Load(Ask(Dump{}).body));
    EXPECT_EQ(dumped.Save(), mouse_.Model().Save());

    const std::optional<LogAnswer> log = DecodeLogAnswer(Ask(Log{0}).body);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->lines, std::vector<std::string>{"0 SET 05 03 04"});
}

TEST_F(VirtualMouseTest, ARequestThatDoesNotDecodeIsAnsweredAsSuch) {
    // An unknown operation or an empty message gets a one-byte bad-request reply.
    EXPECT_EQ(mouse_.Handle(Bytes{99}), (Bytes{static_cast<std::uint8_t>(Outcome::kBadRequest)}));
    EXPECT_EQ(mouse_.Handle(Bytes{}), (Bytes{static_cast<std::uint8_t>(Outcome::kBadRequest)}));
}

// --- What the window and mousectl say about a button ------------------------

TEST(VirtualMouseButtons, DescriptionsNameKeysWithTheirModifiersAndMacrosByName) {
    MacroPayload named{};
    const char name[] = "Pro1-M3   ";  // padded with spaces, as some hosts write it
    // Copied into the name field without the string's terminator; the expected description shows
    // the trailing spaces trimmed.
    std::copy(name, name + sizeof name - 1, named.begin() + firmware::macro::kName);
    named[firmware::macro::kPairCount] = 6;
    const struct {
        ButtonEntry entry;
        MacroPayload macro;
        const char* text;
    } cases[] = {
        {{5, 0x01, 0x06}, {}, "Key Ctrl+C"},
        {{5, 0x0F, 0x3E}, {}, "Key Ctrl+Shift+Alt+Win+F5"},
        {{5, 0x08, 0x07}, {}, "Key Win+D"},
        {{5, 0x00, 0x27}, {}, "Key 0"},
        {{5, 0x00, 0x62}, {}, "Key Num 0"},
        {{5, 0x00, 0x64}, {}, "Key 0x64"},
        {{16, 0, 0}, named, "Macro Pro1-M3 (6 steps)"},
        {{16, 0, 0}, {}, "Macro (unnamed) (0 steps)"},
        {{0, 0, 0}, {}, "Disabled"},
        {{11, 0, 0}, {}, "Scroll left"},
        {{70, 0, 0}, {}, "Function 70"},
    };
    // Modifier bits in param1 print as Ctrl, Shift, Alt and Win in that order (0x01 is Ctrl, 0x08
    // is Win, 0x0F is all four). A key code with no name prints in hex, an empty macro prints as
    // unnamed, and an unknown function prints by its number.
    for (const auto& c : cases) EXPECT_EQ(vmouse::DescribeButton(c.entry, c.macro), c.text);
}

TEST(VirtualMouseButtons, CpiShownIsTheLevelTheHostWouldReadBack) {
    EXPECT_EQ(vmouse::CpiOfLevelByte(18, true), 800);
    EXPECT_EQ(vmouse::CpiOfLevelByte(115, true), 5000);
    EXPECT_EQ(vmouse::CpiOfLevelByte(32, false), 1600);
}
