/*
 * Tests the skin helpers: parsing a button entry into name, rectangle and text, building skin
 * paths, turning mask bitmaps into per-row runs of inside pixels, and choosing a button's picture,
 * caption colour and caption layout from its state. Masks are built in memory as four-byte pixels
 * from rows of characters through Mask, whose black padding exposes any walk past the width.
 * Expected results are compared as whole vectors or structs, so order and every member count.
 */
#include "option/skin/button_look.h"
#include "option/skin/mask_region.h"
#include "option/skin/skin_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace tamber::skin;

namespace {

// Cuts each code unit to a char; only used to label failures.
std::string Narrow(std::u16string_view s) { return std::string(s.begin(), s.end()); }

// Masks written as rows of characters: '.' exact white (outside), '#' black,
// 'n' (255,255,254) — one short of white — and 'a' white with a non-zero
// fourth byte. Rows are padded past the width, with black padding, so a walk
// that reads the padding shows up as an extra run.
struct Mask {
    // Owns the pixel bytes that pixels points into; a copied Mask would still point at the
    // original's bytes.
    std::vector<std::uint8_t> bytes;
    MaskPixels pixels;

    explicit Mask(const std::vector<std::string>& rows, std::size_t padPixels = 1) {
        const auto width = static_cast<std::int32_t>(rows.empty() ? 0 : rows[0].size());
        // Each row holds width plus padPixels pixels of four bytes; width 3 with one pad pixel
        // gives a stride of 16.
        const std::size_t stride = (width + padPixels) * 4;
        // Zero fill makes '#' and all padding black with a zero fourth byte.
        bytes.assign(stride * rows.size(), 0);
        for (std::size_t y = 0; y < rows.size(); ++y) {
            for (std::size_t x = 0; x < rows[y].size(); ++x) {
                std::uint8_t* p = &bytes[y * stride + x * 4];
                switch (rows[y][x]) {
                case '.': p[0] = p[1] = p[2] = 255; p[3] = 0; break;
                case 'a': p[0] = p[1] = p[2] = 255; p[3] = 0x80; break;
                case 'n': p[0] = 254; p[1] = p[2] = 255; break;  // blue byte first
                default: break;
                }
            }
        }
        // Width comes from the first row; an empty list gives a 0 × 0 mask with no bytes.
        pixels = {bytes.data(), width, static_cast<std::int32_t>(rows.size()), stride};
    }
};

}  // namespace

// The value splits at commas into name, x, y, width and height; right and bottom are x + width and
// y + height, and figures that are never scanned count as 0. So "b, 10, 20 ,30,40" stops after 20
// and gives {10, 20, 10, 20}. In every case here the text is the trimmed part after the last
// comma, or the whole value when there is no comma.
TEST(ButtonEntry, ParsesNameRectangleAndText) {
    const struct {
        std::u16string value;
        std::u16string name;
        SkinRect rect;
        std::u16string text;
    } cases[] = {
        // Without a sixth field the text is the height figure.
        {u"A,10,20,30,40", u"A", {10, 20, 40, 60}, u"40"},
        {u"ok,1,2,3,4,  Apply now \t", u"ok", {1, 2, 4, 6}, u"Apply now"},
        {u"neg,-5,-6,10,10,x", u"neg", {-5, -6, 5, 4}, u"x"},
        // Blanks before a figure are skipped; after one they end the scan.
        {u"b, 10, 20 ,30,40", u"b", {10, 20, 10, 20}, u"40"},
        // Scanning stops at the first figure that is not one.
        {u"c,10,20,x,40", u"c", {10, 20, 10, 20}, u"40"},
        {u"d,7", u"d", {7, 0, 7, 0}, u"7"},
        {u"e,", u"e", {}, u""},
        {u",1,1,1,1,t", u"", {1, 1, 2, 2}, u"t"},
        // No comma: no name, no rectangle, the whole value is the text.
        {u"  lonely  ", u"", {}, u"lonely"},
        {u"", u"", {}, u""},
        // Digits run on into letters: the figure is taken, the rest stops the scan.
        {u"f,12px,3,4,5", u"f", {12, 0, 12, 0}, u"5"},
    };
    for (const auto& c : cases) {
        const ButtonEntry e = ParseButtonEntry(c.value);
        EXPECT_EQ(e.name, c.name) << Narrow(c.value);
        EXPECT_EQ(e.rect, c.rect) << Narrow(c.value);
        EXPECT_EQ(e.text, c.text) << Narrow(c.value);
    }
}

// Name and text are cut to kButtonNameMaxChars and kButtonTextMaxChars; cutting the name does not
// shift the figures.
TEST(ButtonEntry, LongNamesAndTextsAreCutToTheirFields) {
    const std::u16string name(60, u'n');
    const std::u16string text(150, u't');
    const ButtonEntry e = ParseButtonEntry(name + u",1,2,3,4," + text);
    EXPECT_EQ(e.name, name.substr(0, kButtonNameMaxChars));
    EXPECT_EQ(e.text, text.substr(0, kButtonTextMaxChars));
    EXPECT_EQ(e.rect, (SkinRect{1, 2, 4, 6}));
}

// Each figure saturates to the int32 range and so do the sums: 2147483647 + 10 stays at
// 2147483647, while top 2147483647 with height -10 gives 2147483637.
TEST(ButtonEntry, HugeFiguresClampInsteadOfWrapping) {
    const ButtonEntry e = ParseButtonEntry(u"h,2147483647,99999999999,10,-10");
    EXPECT_EQ(e.rect.left, 2147483647);
    EXPECT_EQ(e.rect.right, 2147483647);  // x + width past the top stays at the top
    EXPECT_EQ(e.rect.top, 2147483647);
    EXPECT_EQ(e.rect.bottom, 2147483637);
}

// The folder is joined as given, so it must already end in a backslash.
TEST(SkinPath, FolderThenSkinsThenName) {
    EXPECT_EQ(SkinPath(u"C:\\Prog\\", u"main_mask.bmp"), u"C:\\Prog\\Skins\\main_mask.bmp");
}

// White with a non-zero fourth byte is still outside, 'n' is inside, so the second row is one full
// run; an empty mask yields none.
TEST(MaskRuns, WholeMasks) {
    EXPECT_TRUE(MaskRuns(Mask({"...", "...", "aaa"}).pixels).empty());
    EXPECT_EQ(MaskRuns(Mask({"###", "#n#"}).pixels),
              (std::vector<SkinRect>{{0, 0, 3, 1}, {0, 1, 3, 2}}));
    EXPECT_TRUE(MaskRuns(Mask({}).pixels).empty());
}

TEST(MaskRuns, OnlyExactWhiteIsOutside) {
    // One short of white in any of the three colour bytes is inside; the
    // fourth byte does not matter.
    std::uint8_t pixels[][4] = {
        {255, 255, 255, 0}, {255, 255, 255, 255}, {254, 255, 255, 0}, {255, 254, 255, 0}, {255, 255, 254, 0}, {0, 0, 0, 255},
    };
    const bool outside[] = {true, true, false, false, false, false};
    for (std::size_t i = 0; i < std::size(pixels); ++i) EXPECT_EQ(IsOutside(pixels[i]), outside[i]) << i;
}

// Runs come out row by row and left to right, each one pixel high with an exclusive right edge.
TEST(MaskRuns, RunsPerRowFromTheTop) {
    const Mask mask({
        "..##..#",
        "n......",
        ".......",
        "#.#.##.",
    });
    EXPECT_EQ(MaskRuns(mask.pixels), (std::vector<SkinRect>{
                                         {2, 0, 4, 1}, {6, 0, 7, 1},  // a run reaching the right edge ends there
                                         {0, 1, 1, 2},                // 'n' is inside
                                         {0, 3, 1, 4}, {2, 3, 3, 4}, {4, 3, 6, 4},
                                     }));
}

// A picture that carries its own outline: the top-left pixel's colour is
// outside wherever it appears, whatever the fourth byte says.
TEST(MaskRuns, KeyColourOfTheTopLeftPixelIsOutside) {
    // In the first mask the key is black, so black is outside and everything else, white included,
    // is inside: row 2 "a.#." gives runs 0..2 and 3..4. In the second the key is white and 'a'
    // matches it despite its fourth byte.
    EXPECT_EQ(KeyColourRuns(Mask({"#..#", "#n##", "a.#."}).pixels),
              (std::vector<SkinRect>{{1, 0, 3, 1}, {1, 1, 2, 2}, {0, 2, 2, 3}, {3, 2, 4, 3}}));
    EXPECT_EQ(KeyColourRuns(Mask({".#a#", "n..."}).pixels),
              (std::vector<SkinRect>{{1, 0, 2, 1}, {3, 0, 4, 1}, {0, 1, 1, 2}}));
    // A picture made only of the key colour has no inside pixels.
    EXPECT_TRUE(KeyColourRuns(Mask({"##", "##"}).pixels).empty());
    EXPECT_TRUE(KeyColourRuns(Mask({}).pixels).empty());
}

TEST(MaskRuns, RowPaddingIsNeverRead) {
    // Width 3 padded to 4 pixels of black: a walk past the width would add
    // or lengthen runs.
    const Mask mask({"..#", "...", "#.."}, 1);
    // The first run stops at the width, 3; reading the black padding would have stretched it to 4.
    EXPECT_EQ(MaskRuns(mask.pixels), (std::vector<SkinRect>{{2, 0, 3, 1}, {0, 2, 1, 3}}));
}

// The union of all rectangles; an empty list gives a zero rectangle.
TEST(MaskRuns, BoundingRectangle) {
    const std::vector<SkinRect> rects{{2, 0, 4, 1}, {0, 3, 1, 4}, {5, 1, 9, 2}};
    EXPECT_EQ(BoundingRect(rects), (SkinRect{0, 0, 9, 4}));
    EXPECT_EQ(BoundingRect({}), SkinRect{});
}

// CutArea is x, y, width, height; a rectangle whose right or bottom is below its origin gives zero
// size, never a negative one.
TEST(ButtonLook, EveryStateCutsTheButtonsOwnRectangle) {
    EXPECT_EQ(CutAreaOf({10, 20, 40, 60}), (CutArea{10, 20, 30, 40}));
    EXPECT_EQ(CutAreaOf({}), (CutArea{0, 0, 0, 0}));
    EXPECT_EQ(CutAreaOf({50, 50, 40, 40}), (CutArea{50, 50, 0, 0}));
}

// Outside toggle mode, disabled beats every other state, and checked or selected with hover shows
// Pressed. In toggle mode checked beats disabled, and selection alone shows only Hover. With an
// inactive parent and keepStateWhenInactive false, a normal button falls back to Normal unless
// disabled, while a checked toggle button stays Pressed.
TEST(ButtonLook, PictureChoice) {
    using P = ButtonPicture;
    struct Case {
        const char* what;
        ButtonState state;
        P picture;
    };
    // Builds a default ButtonState and applies one lambda to it, so each case names only the flags
    // it sets.
    auto st = [](auto&& set) {
        ButtonState s;
        set(s);
        return s;
    };
    const Case cases[] = {
        {"plain", {}, P::Normal},
        {"hover", st([](auto& s) { s.hover = true; }), P::Hover},
        {"pressed by the mouse", st([](auto& s) { s.selected = s.hover = true; }), P::Pressed},
        {"checked keeps pressed under the cursor", st([](auto& s) { s.checked = s.hover = true; }), P::Pressed},
        {"disabled beats checked", st([](auto& s) { s.disabled = s.checked = true; }), P::Disabled},
        {"inactive parent, keep state", st([](auto& s) { s.checked = true; s.parentActive = false; }), P::Pressed},
        {"inactive parent, plain look", st([](auto& s) {
             s.checked = true;
             s.parentActive = false;
             s.keepStateWhenInactive = false;
         }),
         P::Normal},
        {"inactive parent, plain look, disabled", st([](auto& s) {
             s.disabled = true;
             s.parentActive = false;
             s.keepStateWhenInactive = false;
         }),
         P::Disabled},
        {"active parent ignores the plain look", st([](auto& s) { s.hover = true; s.keepStateWhenInactive = false; }),
         P::Hover},
        {"toggle: checked beats disabled", st([](auto& s) { s.toggleMode = s.checked = s.disabled = true; }), P::Pressed},
        {"toggle: pressing alone shows hover", st([](auto& s) { s.toggleMode = s.selected = s.hover = true; }), P::Hover},
        {"toggle: disabled", st([](auto& s) { s.toggleMode = s.disabled = s.hover = true; }), P::Disabled},
        {"toggle: inactive parent keeps checked", st([](auto& s) {
             s.toggleMode = s.checked = true;
             s.parentActive = s.keepStateWhenInactive = false;
         }),
         P::Pressed},
    };
    for (const auto& c : cases) EXPECT_EQ(ChoosePicture(c.state), c.picture) << c.what;
}

// Colours are given as normal, hover, disabled, pressed: hover wins over everything, then
// disabled, and selected or checked gives pressed. The default normal colour is 0xFDFDFD.
TEST(ButtonLook, CaptionColourHoverFirstThenDisabledThenPressed) {
    const CaptionColours colours{1, 2, 3, 4};
    auto colour = [&](bool hover, bool disabled, bool selected, bool checked) {
        ButtonState s;
        s.hover = hover;
        s.disabled = disabled;
        s.selected = selected;
        s.checked = checked;
        return CaptionColour(colours, s);
    };
    EXPECT_EQ(colour(false, false, false, false), 1u);
    EXPECT_EQ(colour(true, true, true, true), 2u);
    EXPECT_EQ(colour(false, true, false, true), 3u);
    EXPECT_EQ(colour(false, false, true, false), 4u);
    EXPECT_EQ(colour(false, false, false, true), 4u);
    EXPECT_EQ(CaptionColours{}.normal, 0xFDFDFDu);
}

// Without rectSet the caption uses the client rectangle inset 5 on each side, or 12 on the left
// and 10 on the right for left alignment; with rectSet it uses the button's own rectangle.
// Alignment 0 centres, 1 aligns left, and any other value aligns right. Multi-line wraps only with
// rectSet and only when centred or left-aligned. Alignment 3 with rectSet also adds word break and
// no clipping and drops no-prefix.
TEST(ButtonLook, CaptionPlacement) {
    const SkinRect client{0, 0, 100, 30};
    const SkinRect own{10, 5, 60, 25};
    // The single-line, end-ellipsis, no-prefix format that every non-wrapped case expects.
    CaptionFormat oneLine;
    oneLine.singleLine = oneLine.endEllipsis = oneLine.noPrefix = true;
    auto aligned = [](CaptionFormat f, CaptionAlign a) {
        f.align = a;
        return f;
    };
    CaptionFormat wrapped;
    wrapped.wordBreak = wrapped.editControl = true;
    CaptionFormat odd = aligned(oneLine, CaptionAlign::Right);
    odd.noPrefix = false;
    odd.wordBreak = odd.noClip = true;

    const struct {
        CaptionSettings settings;
        CaptionLayout layout;
    } cases[] = {
        {{0, false, own, true, 7}, {{5, 0, 95, 30}, aligned(oneLine, CaptionAlign::Centre)}},
        {{1, false, own, false, 7}, {{12, 0, 90, 30}, aligned(oneLine, CaptionAlign::Left)}},
        {{2, false, own, false, 7}, {{5, 0, 95, 30}, aligned(oneLine, CaptionAlign::Right)}},
        {{-1, false, own, true, 7}, {{5, 0, 95, 30}, aligned(oneLine, CaptionAlign::Right)}},
        {{0, true, own, false, 7}, {own, aligned(oneLine, CaptionAlign::Centre)}},
        {{0, true, own, true, 7}, {own, aligned(wrapped, CaptionAlign::Centre)}},
        {{1, true, own, false, 7}, {own, aligned(oneLine, CaptionAlign::Left)}},
        {{1, true, own, true, 7}, {own, aligned(wrapped, CaptionAlign::Left)}},
        {{2, true, own, true, 7}, {own, aligned(oneLine, CaptionAlign::Right)}},
        {{3, true, own, true, 7}, {own, odd}},
    };
    for (const auto& c : cases) {
        const CaptionSettings& s = c.settings;
        EXPECT_EQ(PlaceCaption(client, s), c.layout)
            << "alignment " << s.alignment << " rect " << s.rectSet << " multi " << s.multiLine;
    }
}
