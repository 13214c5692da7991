/*
 * Checks the arithmetic and rules behind the skinned controls with no window. It covers how a
 * slider maps between values and thumb positions, how a scroll bar lays out its arrows, track and
 * thumb, and what a coordinate hits there. It also covers how a drag turns into a position, what
 * ending an in-place list edit does to the row, and how number-only edit text is filtered. Each
 * test is a table of inputs with the exact integers expected, including degenerate ranges and
 * tracks.
 */
#include "option/controls/edit_rules.h"
#include "option/controls/list_edit_rules.h"
#include "option/controls/scroll_geometry.h"
#include "option/controls/slider_geometry.h"

#include <gtest/gtest.h>

using namespace tamber::controls;

namespace {

// A track from x 10 to 110 with a 20-pixel thumb: the thumb's left edge
// travels 80 pixels, 8 per value over 0..10.
SliderTrack Track(std::int32_t minimum = 0, std::int32_t maximum = 10, bool rounding = false) {
    // Travel is right - left - thumbWidth = 80, so each of the 10 steps moves the thumb 8 pixels.
    SliderTrack t;
    t.left = 10;
    t.right = 110;
    t.thumbWidth = 20;
    t.minimum = minimum;
    t.maximum = maximum;
    t.rounding = rounding;
    return t;
}

TEST(SliderGeometry, ValueToThumbPosition) {
    const struct {
        std::int32_t value, left;
    } cases[] = {{0, 10}, {10, 90}, {5, 50}, {3, 34}, {-3, 10}, {15, 90}};
    // Value 3 gives 10 + 3*8 = 34. Values outside 0..10 clamp to the ends, so -3 gives 10 and 15
    // gives 90.
    for (const auto& c : cases) EXPECT_EQ(ThumbLeftFor(Track(), c.value), c.left) << "value " << c.value;
    // On the range -5..5, value 0 is half way: 10 + 40 = 50.
    SliderTrack shifted = Track(-5, 5);
    EXPECT_EQ(ThumbLeftFor(shifted, 0), 50);
}

// A click counts over the whole 100-pixel track, 10 pixels per value, not over the thumb's travel.
// x 66 gives 5.6, which truncates to 5 or rounds to 6; x 109 gives 9.9, which still truncates to
// 9.
TEST(SliderGeometry, ClickOnTheTrack) {
    const struct {
        std::int32_t x;
        bool rounding;
        std::int32_t value;
    } cases[] = {
        {10, false, 0},  {110, false, 10}, {60, false, 5},  {66, false, 5}, {66, true, 6},
        {64, true, 5},   {0, false, 0},    {200, true, 10}, {109, false, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ValueAtClick(Track(0, 10, c.rounding), c.x), c.value) << "x " << c.x << " rounding " << c.rounding;
}

TEST(SliderGeometry, DragKeepsTheThumbOnTheTrackAndDropSnapsWhenRounding) {
    EXPECT_EQ(ClampThumbLeft(Track(), 0), 10);
    EXPECT_EQ(ClampThumbLeft(Track(), 200), 90);
    EXPECT_EQ(ClampThumbLeft(Track(), 50), 50);
    const struct {
        std::int32_t left;
        std::int32_t dragging, dropped, droppedRounding;
    } cases[] = {{10, 0, 0, 0}, {90, 10, 10, 10}, {54, 5, 5, 6}, {53, 5, 5, 5}, {-40, 0, 0, 0}, {300, 10, 10, 10}};
    // The thumb's left edge at 54 is (54-10)/8 = 5.5 values. That gives 5 while dragging and at a
    // plain drop, and 6 only when the track rounds; 53 is 5.375 and gives 5 either way.
    for (const auto& c : cases) {
        EXPECT_EQ(ValueWhileDragging(Track(), c.left), c.dragging) << "left " << c.left;
        EXPECT_EQ(ValueAtDrop(Track(), c.left), c.dropped) << "left " << c.left;
        EXPECT_EQ(ValueAtDrop(Track(0, 10, true), c.left), c.droppedRounding) << "left " << c.left;
    }
}

// Ranges and tracks come from skin files: a range of one value or a track
// no wider than its thumb must give the minimum and the track's left end,
// not a division by zero.
TEST(SliderGeometry, DegenerateRangesAndTracks) {
    SliderTrack single = Track(5, 5);
    SliderTrack inverted = Track(5, 2);
    SliderTrack tight = Track();
    // The track is exactly one thumb wide, so travel is 0; a click 4 pixels in still reads 4/20 of
    // the range, which is 2.
    tight.right = tight.left + tight.thumbWidth;
    SliderTrack narrow = Track();
    // The track is only 8 pixels wide, narrower than the thumb; 4 of 8 pixels is half the range,
    // which is 5.
    narrow.right = narrow.left + 8;
    SliderTrack flat = Track();
    flat.right = flat.left;
    flat.thumbWidth = 0;
    // A click still counts along the whole track, however narrow.
    const struct {
        const char* name;
        SliderTrack track;
        std::int32_t value, clicked;
    } cases[] = {{"min = max", single, 5, 5}, {"max < min", inverted, 5, 5}, {"track = thumb", tight, 0, 2},
                 {"track < thumb", narrow, 0, 5}, {"no track", flat, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ThumbLeftFor(c.track, 7), c.track.left);
        EXPECT_EQ(ValueAtClick(c.track, c.track.left + 4), c.clicked);
        EXPECT_EQ(ValueWhileDragging(c.track, c.track.left + 4), c.value);
        EXPECT_EQ(ValueAtDrop(c.track, c.track.left + 4), c.value);
        // The thumb moves only where the track has room beyond it.
        EXPECT_EQ(ClampThumbLeft(c.track, c.track.left + 4), c.track.left + (c.track.Travel() > 0 ? 4 : 0));
    }
}

// A 100-pixel bar with 13-pixel arrows: a 74-pixel track.
constexpr std::int32_t kBar = 100, kTile = 13;

// With kBar and kTile the track is 100 - 2*13 = 74 pixels. A page of 50 in 100 values gives 37. A
// page of 10 would give 7.4, yet the thumb is 12, so short thumbs are raised to that length.
// Position 45 of the 90 scrollable steps puts the thumb 62*45/90 = 31 pixels in, at 44. When
// nothing can scroll the thumb has length 0 at the bar's middle. A bar shorter than two arrows
// splits its length between them.
TEST(ScrollGeometry, ThumbSizeAndPlace) {
    const struct {
        const char* name;
        std::int32_t length;
        ScrollState state;
        std::int32_t arrow, thumbStart, thumbLength;
    } cases[] = {
        {"at the start", kBar, {0, 99, 10, 0}, 13, 13, 12},
        {"at the end", kBar, {0, 99, 10, 90}, 13, 75, 12},
        {"past the end", kBar, {0, 99, 10, 500}, 13, 75, 12},
        {"before the start", kBar, {0, 99, 10, -4}, 13, 13, 12},
        {"half way", kBar, {0, 99, 10, 45}, 13, 44, 12},
        {"half a page", kBar, {0, 99, 50, 0}, 13, 13, 37},
        {"range from 100", kBar, {100, 199, 50, 150}, 13, 50, 37},
        {"page covers the range", kBar, {0, 9, 10, 0}, 13, 50, 0},
        {"page larger than the range", kBar, {0, 9, 40, 0}, 13, 50, 0},
        {"empty range", kBar, {0, -1, 0, 0}, 13, 50, 0},
        {"no page", kBar, {0, 99, 0, 0}, 13, 13, 12},
        {"no room for a thumb", 30, {0, 99, 10, 0}, 13, 13, 0},
        {"shorter than two arrows", 20, {0, 99, 10, 0}, 10, 10, 0},
        {"no length", 0, {0, 99, 10, 0}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The last argument is the position to draw, passed apart from state.position.
        const ScrollLayout l = LayOutBar(c.length, kTile, c.state, c.state.position);
        EXPECT_EQ(l.arrow, c.arrow);
        EXPECT_EQ(l.thumbStart, c.thumbStart);
        EXPECT_EQ(l.thumbLength, c.thumbLength);
        EXPECT_LE(l.ThumbEnd(), l.TrackEnd());
    }
}

TEST(ScrollGeometry, HitTestFindsThePartDrawnThere) {
    // For this layout the first arrow is 0..12, the page before 13..43, the thumb 44..55, the page
    // after 56..86 and the second arrow 87..99. Both ends are exclusive on the right, and anything
    // outside the bar is None.
    const ScrollLayout l = LayOutBar(kBar, kTile, {0, 99, 10, 45}, 45);  // thumb 44..56
    const struct {
        std::int32_t c;
        ScrollPart part;
    } cases[] = {
        {-1, ScrollPart::None},       {0, ScrollPart::FirstArrow},  {12, ScrollPart::FirstArrow},
        {13, ScrollPart::PageBefore}, {43, ScrollPart::PageBefore}, {44, ScrollPart::Thumb},
        {55, ScrollPart::Thumb},      {56, ScrollPart::PageAfter},  {86, ScrollPart::PageAfter},
        {87, ScrollPart::SecondArrow}, {99, ScrollPart::SecondArrow}, {100, ScrollPart::None},
    };
    for (const auto& c : cases) EXPECT_EQ(HitTest(l, c.c), c.part) << "at " << c.c;

    // At the ends the thumb touches the arrows.
    EXPECT_EQ(HitTest(LayOutBar(kBar, kTile, {0, 99, 10, 0}, 0), 13), ScrollPart::Thumb);
    EXPECT_EQ(HitTest(LayOutBar(kBar, kTile, {0, 99, 10, 90}, 90), 86), ScrollPart::Thumb);
    // Nothing to scroll: no thumb to grab anywhere on the track.
    const ScrollLayout none = LayOutBar(kBar, kTile, {0, 9, 10, 0}, 0);
    // When the page covers the range the thumb has length 0, so no coordinate on the track can
    // grab it.
    for (std::int32_t c = none.TrackStart(); c < none.TrackEnd(); ++c) ASSERT_NE(HitTest(none, c), ScrollPart::Thumb);
}

TEST(ScrollGeometry, DragMovesInProportionAndStopsAtTheEnds) {
    const ScrollState state{0, 99, 10, 45};
    const ScrollLayout l = LayOutBar(kBar, kTile, state, 45);  // 62 pixels of room for 90 steps
    const struct {
        std::int32_t delta, position;
    } cases[] = {{0, 45}, {31, 90}, {1000, 90}, {-31, 0}, {-1000, 0}, {10, 59}};
    for (const auto& c : cases) EXPECT_EQ(DragPosition(l, state, 45, c.delta), c.position) << "delta " << c.delta;

    // With nothing to scroll, or with no room for a thumb, a drag leaves the position where it
    // was.
    const ScrollState covered{0, 9, 10, 0};
    EXPECT_EQ(DragPosition(LayOutBar(kBar, kTile, covered, 0), covered, 0, 30), 0);
    const ScrollState tiny{0, 99, 10, 7};
    EXPECT_EQ(DragPosition(LayOutBar(20, kTile, tiny, 7), tiny, 7, 30), 7);
    EXPECT_TRUE(CanScroll(state));
    EXPECT_FALSE(CanScroll(covered));
}

// Each row is how the edit ended, whether the row was new, whether the text was empty, and the
// expected row action, select flag and notify flag. Escape removes a new row and restores an old
// one without notifying. Emptying a new row removes it. Enter selects, and also selects when it
// restores an emptied old row. Ending by losing focus replaces a filled new row without selecting
// it.
TEST(ListEditRules, EndingAnInPlaceEdit) {
    const struct {
        EditEnd how;
        bool newRow, empty;
        EditOutcome outcome;
    } cases[] = {
        {EditEnd::Enter, true, false, {RowAction::Replace, true, true}},
        {EditEnd::Enter, true, true, {RowAction::Remove, false, false}},
        {EditEnd::Enter, false, false, {RowAction::Replace, true, true}},
        {EditEnd::Enter, false, true, {RowAction::Restore, true, false}},
        {EditEnd::Escape, true, false, {RowAction::Remove, false, false}},
        {EditEnd::Escape, true, true, {RowAction::Remove, false, false}},
        {EditEnd::Escape, false, false, {RowAction::Restore, false, false}},
        {EditEnd::Escape, false, true, {RowAction::Restore, false, false}},
        {EditEnd::FocusBack, true, false, {RowAction::Replace, false, true}},
        {EditEnd::FocusBack, true, true, {RowAction::Remove, false, false}},
        {EditEnd::FocusBack, false, true, {RowAction::Restore, false, false}},
    };
    for (const auto& c : cases) {
        const EditOutcome got = EndInPlaceEdit(c.how, c.newRow, c.empty);
        EXPECT_EQ(got, c.outcome) << "end " << static_cast<int>(c.how) << " new " << c.newRow << " empty " << c.empty
                                  << ": row " << static_cast<int>(got.row) << " select " << got.select << " notify "
                                  << got.notify;
    }
}

}  // namespace

namespace {

// Digits, commas and dots stay, while letters, minus signs and spaces go. The caret moves left by
// the characters removed before it: "-7 " with the caret at 3 loses both the minus and the space,
// leaving "7" with the caret at 1. A caret past the end lands at the end, and changed is true only
// when something was removed.
TEST(EditRules, NumbersOnlyKeepsDigitsAndTheCaretsPlace) {
    const struct {
        std::u16string text;
        std::size_t caret;
        std::u16string kept;
        std::size_t keptCaret;
        bool changed;
    } cases[] = {
        {u"12a3", 4, u"123", 3, true},    {u"12a3", 3, u"123", 2, true},  // the typed letter goes, the caret stays after 2
        {u"1a2", 1, u"12", 1, true},      {u"x", 1, u"", 0, true},
        {u"3,5.0", 2, u"3,5.0", 2, false}, {u"-7 ", 3, u"7", 1, true},
        {u"", 0, u"", 0, false},          {u"42", 99, u"42", 2, false},
    };
    for (const auto& c : cases) {
        const NumberText got = KeepNumberCharacters(c.text, c.caret);
        EXPECT_EQ(got.text, c.kept) << "caret " << c.caret;
        EXPECT_EQ(got.caret, c.keptCaret) << "caret " << c.caret;
        EXPECT_EQ(got.changed, c.changed) << "caret " << c.caret;
    }
}

}  // namespace
