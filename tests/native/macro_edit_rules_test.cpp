/*
 * Tests the rules behind the macro editor. BuildEventRows turns a macro's events into list rows,
 * one per event plus one for each event with a pause, and RowData packs each row's event index and
 * kind. InsertPause, DeleteRow and InsertMouseEvents edit the event array in place within its 40
 * events. Other helpers clamp typed repeat and pause numbers, map menu commands to mouse button
 * codes, and check new macro names. RecordOf builds the macros and Show prints them as
 * code/action/delay words, so that a failed comparison shows the whole array.
 */
#include "option/macros/macro_edit_rules.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace tamber;
using namespace tamber::macro_edit;

namespace {

// No key has a character: names come from the key table alone.
class NoCharacters : public catalogue::KeyLayout {
public:
    // All three lookups return 0, so row text cannot depend on a keyboard layout.
    std::uint32_t ScanCodeOf(std::uint32_t) const override { return 0; }
    std::uint32_t VirtualKeyOf(std::uint32_t) const override { return 0; }
    char16_t CharacterOf(std::uint32_t) const override { return 0; }
};

using Events = std::vector<MacroEvent>;

MacroRecord RecordOf(const Events& events) {
    MacroRecord record;
    // Zeroes every event place, unused ones too, so a test can see that a freed place is cleared.
    std::memset(&record, 0, sizeof record);
    // Callers pass at most 40 events, the array's size in these tests.
    record.EventCount = static_cast<std::int32_t>(events.size());
    std::copy(events.begin(), events.end(), record.Events);
    return record;
}

// Events as "code/action/delay" words, so a failure shows the whole macro.
std::string Show(const MacroRecord& record) {
    std::string text;
    for (int i = 0; i < record.EventCount; ++i) {
        const MacroEvent& e = record.Events[i];
        char word[24];
        // Code in hex, action 1 for down and 2 for up, delay in milliseconds.
        std::snprintf(word, sizeof word, "%s%02X/%d/%d", text.empty() ? "" : " ", e.KeyCode, e.KeyState, e.Delay);
        text += word;
    }
    return text;
}

constexpr std::uint8_t kA = 0x04, kB = 0x05, kShift = 0xE1;

// Five events: Shift down, A down (80 ms), A up, B down (20 ms), B up.
MacroRecord Five() {
    return RecordOf({{kShift, 1, 0}, {kA, 1, 80}, {kA, 2, 0}, {kB, 1, 20}, {kB, 2, 0}});
}

// n identical presses of A, used to fill the array to its limit.
Events Full(int n) { return Events(static_cast<std::size_t>(n), MacroEvent{kA, 1, 0}); }

}  // namespace

TEST(MacroEventRows, OneRowPerEventAndOnePerPauseWithTheirPicturesAndEvents) {
    // A pause on events 0 and 3 only, so 4 events make 6 rows.
    MacroRecord macro = RecordOf({{kA, 1, 100}, {kA, 2, 0}, {0xF1, 1, 0}, {0xF1, 2, 65535}});
    // Starts at -7 to show that BuildEventRows overwrites it.
    int focusRow = -7;
    const std::vector<EventRow> rows = BuildEventRows(macro, NoCharacters{}, 3, focusRow);
    ASSERT_EQ(rows.size(), 6u);
    const std::uint32_t expected[] = {RowData(0, kRowPressed),    RowData(0, kRowDelay),
                                      RowData(1, kRowReleased),   RowData(2, kRowMouseButton),
                                      RowData(3, kRowMouseButton), RowData(3, kRowDelay)};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].data, expected[i]) << i;
    EXPECT_EQ(rows[1].text, u"100 ms");
    EXPECT_EQ(rows[5].text, u"65535 ms");
    EXPECT_EQ(rows[0].text, rows[2].text);  // the key's name, pressed or released
    EXPECT_TRUE(rows[3].text.ends_with(u" Down"));
    EXPECT_TRUE(rows[4].text.ends_with(u" Up"));
    // Focus on event 3 lands on its last row, its pause row 5.
    EXPECT_EQ(focusRow, 5);  // the focus event's last row: its pause
    EXPECT_EQ(EventOfRow(rows[5].data), 3);
    EXPECT_TRUE(IsDelayRow(rows[5].data));
    EXPECT_FALSE(IsDelayRow(rows[4].data));
}

TEST(MacroEventRows, ADamagedCountShowsNoMoreThanFortyEvents) {
    MacroRecord macro = RecordOf(Full(40));
    // The count claims 5000 events but rows stop at the array's 40.
    macro.EventCount = 5000;
    int focusRow = -1;
    EXPECT_EQ(BuildEventRows(macro, NoCharacters{}, -1, focusRow).size(), 40u);
    // A focus of -1 leaves no focus row.
    EXPECT_EQ(focusRow, -1);
}

TEST(MacroEventRows, CaretRow) {
    struct Case {
        int rows, focus, caret;
    } cases[] = {
        {0, 3, -1},   // empty list
        {10, -1, 9},  // no focus: the last row
        {10, 12, 9},  // past the end: the last row
        {10, 4, 4},   // near the top: as it is
        {10, 5, 7},   // in the middle: two further, so the rows after it show
        {10, 6, 6},   // near the end: as it is
    };
    // With 10 rows, focus 5 moves two further to 7, while 4 and 6 stay; no focus or one past the
    // end gives the last row, and no rows gives -1.
    for (const Case& c : cases) EXPECT_EQ(CaretRow(c.rows, c.focus), c.caret) << c.rows << " " << c.focus;
}

TEST(MacroMenuEdits, InsertPause) {
    struct Case {
        int event;
        bool done;
        const char* after;
    } cases[] = {
        {0, false, "E1/1/0 04/1/80 04/2/0 05/1/20 05/2/0"},   // nothing before event 0
        {2, false, "E1/1/0 04/1/80 04/2/0 05/1/20 05/2/0"},   // event 1 has its pause already
        {1, true, "E1/1/1 04/1/80 04/2/0 05/1/20 05/2/0"},
        {5, false, "E1/1/0 04/1/80 04/2/0 05/1/20 05/2/0"},   // past the events
    };
    for (const Case& c : cases) {
        MacroRecord macro = Five();
        // A pause before event n goes into event n - 1's delay as 1 ms, so event 1 sets Shift's
        // delay; event 0 has nothing before it, event 2's slot already holds 80, and 5 is past the
        // count.
        EXPECT_EQ(InsertPause(macro, c.event), c.done) << c.event;
        EXPECT_EQ(Show(macro), c.after) << c.event;
    }
}

TEST(MacroMenuEdits, DeleteTakesAPauseOrAnEventWithItsPause) {
    MacroRecord macro = Five();
    // A pause row clears that event's own delay, 20 to 0.
    EXPECT_TRUE(DeleteRow(macro, 3, true));
    EXPECT_EQ(Show(macro), "E1/1/0 04/1/80 04/2/0 05/1/0 05/2/0");
    // An event row removes the event with its 80 ms pause, shifts the rest down and lowers the
    // count to 4.
    EXPECT_TRUE(DeleteRow(macro, 1, false));
    EXPECT_EQ(Show(macro), "E1/1/0 04/2/0 05/1/0 05/2/0");
    EXPECT_EQ(macro.Events[4].KeyCode, 0) << "the freed place is cleared";
    // Index 4 is now past the count, and -1 is never a row.
    EXPECT_FALSE(DeleteRow(macro, 4, false));
    EXPECT_FALSE(DeleteRow(macro, -1, true));
    EXPECT_EQ(macro.EventCount, 4);
}

TEST(MacroMenuEdits, MouseButtonEventsGoBeforeTheRowOrAtTheEnd) {
    struct Case {
        int position;
        MouseInsert what;
        int first;
        const char* after;
    } cases[] = {
        {0, MouseInsert::Click, 0, "F1/1/0 F1/2/0 E1/1/0 04/1/80 04/2/0 05/1/20 05/2/0"},
        {-1, MouseInsert::Press, 5, "E1/1/0 04/1/80 04/2/0 05/1/20 05/2/0 F1/1/0"},
        {3, MouseInsert::Release, 3, "E1/1/0 04/1/80 04/2/0 F1/2/0 05/1/20 05/2/0"},
    };
    for (const Case& c : cases) {
        MacroRecord macro = Five();
        // Returns the index of the first inserted event; -1 appends at the end, and a click
        // inserts a down and an up.
        EXPECT_EQ(InsertMouseEvents(macro, c.position, 0xF1, c.what), c.first) << c.position;
        EXPECT_EQ(Show(macro), c.after) << c.position;
    }
}

TEST(MacroMenuEdits, NothingIsInsertedPastFortyEvents) {
    MacroRecord full = RecordOf(Full(40));
    EXPECT_EQ(InsertMouseEvents(full, 0, 0xF2, MouseInsert::Press), -1);
    MacroRecord oneFree = RecordOf(Full(39));
    // A click needs two places; with one free it is refused whole and the count stays 39, while a
    // single release still fits.
    EXPECT_EQ(InsertMouseEvents(oneFree, 0, 0xF2, MouseInsert::Click), -1);
    EXPECT_EQ(oneFree.EventCount, 39);
    EXPECT_EQ(InsertMouseEvents(oneFree, 0, 0xF2, MouseInsert::Release), 0);
    EXPECT_EQ(oneFree.EventCount, 40);
}

TEST(MacroMenuEdits, MouseCommandsMapToTheirButtons) {
    // Only commands 1020 to 1034 are mouse commands.
    EXPECT_FALSE(MouseCommandOf(1019));
    EXPECT_FALSE(MouseCommandOf(1035));
    struct Case {
        unsigned command;
        std::uint8_t code;
        MouseInsert what;
    } cases[] = {{1020, 0xF1, MouseInsert::Press},  {1022, 0xF1, MouseInsert::Click},
                 {1024, 0xF2, MouseInsert::Release}, {1029, 0xF5, MouseInsert::Press},
                 {1034, 0xF4, MouseInsert::Click}};
    for (const Case& c : cases) {
        const auto command = MouseCommandOf(c.command);
        ASSERT_TRUE(command) << c.command;
        EXPECT_EQ(command->code, c.code) << c.command;
        EXPECT_EQ(command->what, c.what) << c.command;
    }
}

TEST(MacroTypedNumbers, RepeatAndPauseStayInTheirRanges) {
    struct Case {
        const char16_t* text;
        int repeat;
        int pause;  // 0: no pause
    } cases[] = {
        {u"0", 1, 1},          {u"999", 255, 999},     {u"  12", 12, 12}, {u"", 1, 0},
        {u"abc", 1, 0},        {u"-5", 1, 1},          {u"70000", 255, 65535},
        {u"99999999999999999999", 255, 65535},          {u"7x", 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RepeatFromText(c.text), c.repeat);
        // Repeat clamps to 1–255 and falls to 1 when there is no number; pause clamps to 1–65535
        // and has no value for empty or non-numeric text. Leading spaces are skipped, digits stop
        // at the first letter, and too many digits clamp to the top.
        EXPECT_EQ(PauseFromText(c.text).value_or(0), c.pause);
    }
}

TEST(MacroTypedNumbers, TheRepeatToggleShowsOnOnlyForARepeat) {
    // Only a stored count above 1 shows the toggle on.
    EXPECT_FALSE(RepeatShownOn(0));  // a new macro
    EXPECT_FALSE(RepeatShownOn(1));  // switched off
    EXPECT_TRUE(RepeatShownOn(2));
    // Off stores 1 whatever count was typed.
    EXPECT_EQ(StoredRepeat(false, 9), 1);
    EXPECT_EQ(StoredRepeat(true, 9), 9);
}

TEST(MacroNames, ANewNameIsTrimmedAndMustBeNewAndNotEmpty) {
    CMacroLibrary library;
    library.Add(u"Fireball");
    // Spaces and tabs are trimmed from both ends.
    EXPECT_EQ(NewMacroName(u"  Fire \t", library), u"Fire");
    EXPECT_FALSE(NewMacroName(u"   ", library));
    // Comparison with existing names ignores case once trimmed.
    EXPECT_FALSE(NewMacroName(u" fireball", library));
    library.Add(u"Fire");
    // Index 1 is the second name added; FindByName matches the whole name only.
    EXPECT_EQ(library.FindByName(u"Fire"), 1) << "the exact name, not the first that begins with it";
}
