#include "devices/devgate/hid_input_report.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace tamber;
using tamber::devgate::input_report::DecodeInputReport;

namespace {

// Reports live on the heap at their exact length, so that AddressSanitizer
// stops a decoder that reads one byte too far.
using Bytes = std::vector<std::uint8_t>;

}  // namespace

TEST(HidInputReport, DecodesTheEventOfEveryClassTheMouseSends) {
    const struct {
        const char* name;
        Bytes report;
        std::uint16_t eventClass;
        std::uint16_t value;
    } cases[] = {
        {"tilt one way", {0x20, 0x10, 0x01, 0x00}, 0x1000, 0x0001},
        {"tilt the other way", {0x20, 0x10, 0xFF, 0x00}, 0x1000, 0x00FF},
        {"profile 5", {0x20, 0x30, 0x05, 0x00}, 0x3000, 0x0005},
        {"macro on button 15", {0x20, 0x40, 0x0F, 0x00}, 0x4000, 0x000F},
        {"class 0x5000", {0x20, 0x50, 0x00, 0x00}, 0x5000, 0x0000},
        {"program on button 1", {0x20, 0x60, 0x01, 0x00}, 0x6000, 0x0001},
        {"open configuration", {0x20, 0xA0, 0x01, 0x00}, 0xA000, 0x0001},
        {"CPI stage 3", {0x20, 0xB0, 0x03, 0x00}, 0xB000, 0x0003},
        {"sensitivity X 5, Y 10: low byte first", {0x20, 0xC0, 0x05, 0x0A}, 0xC000, 0x0A05},
        {"polling rate 4", {0x20, 0xD0, 0x04, 0x00}, 0xD000, 0x0004},
        {"media code 0x20, high byte 1", {0x20, 0xF0, 0x20, 0x01}, 0xF000, 0x0120},
        // Whether a value is acceptable is Monitor's to judge, not the decoder's.
        {"CPI stage 7", {0x20, 0xB0, 0x07, 0x00}, 0xB000, 0x0007},
        {"a class Monitor has no use for", {0x20, 0xE0, 0x34, 0x12}, 0xE000, 0x1234},
        // Windows pads every input report to the collection's longest.
        {"padded to 8 bytes", {0x20, 0x30, 0x02, 0x00, 0xAA, 0xBB, 0xCC, 0xDD}, 0x3000, 0x0002},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto event = DecodeInputReport(c.report);
        ASSERT_TRUE(event);
        EXPECT_EQ(event->eventClass, c.eventClass);
        EXPECT_EQ(event->value, c.value);
    }
}

TEST(HidInputReport, IgnoresWhatIsNotAnEvent) {
    const struct {
        const char* name;
        Bytes report;
    } cases[] = {
        {"empty", {}},
        {"id only", {0x20}},
        {"one byte short", {0x20, 0x30, 0x01}},
        {"another input report", {0x21, 0x30, 0x01, 0x00}},
        {"a feature report id", {0x06, 0x30, 0x01, 0x00}},
        {"no report id", {0x00, 0x30, 0x01, 0x00}},
        {"class 0", {0x20, 0x00, 0x01, 0x00}},
        {"class 0x3100", {0x20, 0x31, 0x01, 0x00}},
        {"class 0xB800", {0x20, 0xB8, 0x01, 0x00}},
        {"class 0x0F00", {0x20, 0x0F, 0x01, 0x00}},
        {"class 0xFF00", {0x20, 0xFF, 0x01, 0x00}},
        // Arrival and removal are the system's to tell, never the mouse's.
        {"presence: arrived", {0x20, 0x70, 0x01, 0x00}},
        {"presence: removed", {0x20, 0x70, 0x02, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeInputReport(c.report));
    }
}
