/*
 * Checks the UTF-16 field helpers: SetFieldText copies text into a fixed char16_t array, always
 * leaving a terminator and never splitting a surrogate pair. FieldText reads back up to the
 * terminator or a given length, and ParseDecimal reads a leading integer.
 */
#include "common/text_field.h"

#include <gtest/gtest.h>

#include <climits>

using namespace tamber;

TEST(TextField, CutsToFitWithTerminatorAndWholeCharacters) {
    const struct {
        std::u16string text;
        std::u16string stored;
        bool fitted;
    } cases[] = {
        {u"", u"", true},
        {u"abcd", u"abcd", true},     // capacity - 1 units fit
        {u"abcde", u"abcd", false},   // one too many
        {u"abc\U0001F3AE", u"abc", false},  // a pair across the cut is dropped whole
        {u"ab\U0001F3AE", u"ab\U0001F3AE", true},
    };
    for (const auto& c : cases) {
        // Five units hold four of text plus the terminator, and the '#' fill would show any unit
        // the copy failed to write.
        char16_t field[5];
        std::fill(std::begin(field), std::end(field), u'#');
        EXPECT_EQ(SetFieldText(field, c.text), c.fitted);
        EXPECT_EQ(FieldText(field), c.stored);
        EXPECT_EQ(field[4], u'\0');
    }
}

TEST(TextField, UnterminatedFieldIsReadToItsEndOnly) {
    char16_t guarded[6] = {u'a', u'b', u'c', u'd', u'X', u'\0'};
    EXPECT_EQ(FieldText(guarded, 4), u"abcd");
}

// Leading spaces and a sign are accepted, digits stop at the first non-digit, no digits give 0,
// and values past the int32 range clamp to its ends.
TEST(TextField, ParsesDecimalLikeTheProfileFunctions) {
    const struct {
        std::u16string text;
        std::int32_t value;
    } cases[] = {
        {u"42", 42},          {u"-1", -1},       {u"  7", 7},
        {u"+3", 3},           {u"12abc", 12},    {u"abc", 0},
        {u"", 0},             {u"-", 0},         {u"99999999999", INT_MAX},
        {u"-99999999999", INT_MIN},              {u"-2147483648", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDecimal(c.text), c.value) << std::string(c.text.begin(), c.text.end());
}
