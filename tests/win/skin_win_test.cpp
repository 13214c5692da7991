/*
 * Exercises the skin layer: pictures loaded from bitmap and JPEG files, regions built from the
 * non-white pixels of a mask, and button and screen entries read from a skin description file. It
 * also covers the owner-drawn CBitmapBtn, which cuts one picture per look out of full-window
 * pictures at its own rectangle. Test pictures encode their state and their place in every pixel,
 * so one pixel proves both which picture and which part was drawn. A hidden top-level window plays
 * the skinned parent: it passes WM_DRAWITEM back to the buttons and records their WM_COMMAND
 * messages. Shared pictures cover decoding on first use, decoding ahead, and outlines made from
 * masks.
 */
#include "option/skin/bitmap_btn_win.h"
#include "option/skin/picture_win.h"
#include "option/skin/region_win.h"
#include "option/skin/skin_file_win.h"
#include "option/skin/skinned_dialog_win.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "temp_folder.h"
#include "winlib/bitmap.h"
#include "winlib/font_face.h"

using namespace tamber;
using namespace tamber::skin;

namespace {

struct Rgb {
    std::uint8_t r, g, b;
};

// A bitmap file of `rows`, given from the top.
std::string BitmapFile(const std::vector<std::vector<Rgb>>& rows) {
    // The width comes from the first row, so rows must be non-empty and of equal length. Each
    // pixel is packed as 0x00RRGGBB; R packs to 0x00C80A14.
    return test::BitmapFile(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), [&](int x, int y) {
        const Rgb& p = rows[y][x];
        return static_cast<std::uint32_t>(p.r << 16 | p.g << 8 | p.b);
    });
}

std::string FromHex(const char* hex) {
    std::string bytes;
    // Takes two hex digits per byte; a lone last digit is dropped by the loop test.
    for (; hex[0] && hex[1]; hex += 2) bytes.push_back(static_cast<char>(std::stoi(std::string(hex, 2), nullptr, 16)));
    return bytes;
}

// 4 x 2 pixels of pure blue, baseline JPEG without colour subsampling.
const char kBlueJpeg[] =
    "ffd8ffe000104a46494600010100000100010000ffdb0043000201010101"
    "010201010102020202020403020202020504040304060506060605060606"
    "070908060709070606080b08090a0a0a0a0a06080b0c0b0a0c090a0a0aff"
    "db004301020202020202050303050a0706070a0a0a0a0a0a0a0a0a0a0a0a"
    "0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a0a"
    "0a0a0a0a0a0a0a0affc00011080002000403011100021101031101ffc400"
    "14000100000000000000000000000000000009ffc4001410010000000000"
    "0000000000000000000000ffc40015010101000000000000000000000000"
    "00000709ffc40014110100000000000000000000000000000000ffda000c"
    "03010002110311003f001cd7f056ffd9";

// Four bytes per pixel, stored blue, green, red. Pixel (1,1) of a 3-wide picture starts at byte
// (1*3+1)*4 = 16.
Rgb PixelAt(const PicturePixels& p, int x, int y) {
    const std::uint8_t* px = &p.bits[(static_cast<std::size_t>(y) * p.width + x) * 4];
    return {px[2], px[1], px[0]};
}

bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// N differs from white only in blue, which shows that only exact white counts as background.
constexpr Rgb W{255, 255, 255}, K{0, 0, 0}, N{255, 255, 254}, R{200, 10, 20}, G{5, 180, 60};

// Every call reuses one file name, so a second call overwrites the first mask; this works because
// LoadPicture does not keep the file open.
win::CRegion RegionOfFile(const test::TempFolder& folder, const std::vector<std::vector<Rgb>>& rows) {
    const std::wstring path = folder.Path() + L"mask.bmp";
    test::WriteBytes(path, BitmapFile(rows));
    win::CBitmap mask;
    LoadPicture(path, mask);
    return RegionFromMask(mask.Get());
}

}  // namespace

TEST(SkinPicture, LoadsABitmapFileTopRowFirst) {
    test::TempFolder folder;
    const std::wstring path = folder.Path() + L"state.bmp";
    // Width 3: the file's rows carry padding, which must not shift pixels.
    test::WriteBytes(path, BitmapFile({{R, G, W}, {K, N, R}}));

    win::CBitmap picture;
    const SIZE size = LoadPicture(path, picture);
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 2);
    ASSERT_TRUE(picture);

    // ReadPixels returns rows top first whatever the file's row order, which is why row 0 must be
    // R, G, W.
    const PicturePixels pixels = ReadPixels(picture.Get());
    ASSERT_EQ(pixels.width, 3);
    ASSERT_EQ(pixels.height, 2);
    EXPECT_TRUE(PixelAt(pixels, 0, 0) == R);
    EXPECT_TRUE(PixelAt(pixels, 1, 0) == G);
    EXPECT_TRUE(PixelAt(pixels, 2, 0) == W);
    EXPECT_TRUE(PixelAt(pixels, 0, 1) == K);
    EXPECT_TRUE(PixelAt(pixels, 1, 1) == N);  // one short of white survives the copy
    EXPECT_TRUE(PixelAt(pixels, 2, 1) == R);

    // The file is not kept open: it can be replaced at once.
    EXPECT_TRUE(::DeleteFileW(path.c_str()));
}

TEST(SkinPicture, LoadsAJpeg) {
    test::TempFolder folder;
    const std::wstring path = folder.Path() + L"main_normal.JPG";
    test::WriteBytes(path, FromHex(kBlueJpeg));
    win::CBitmap picture;
    const SIZE size = LoadPicture(path, picture);
    EXPECT_EQ(size.cx, 4);
    EXPECT_EQ(size.cy, 2);
    const PicturePixels pixels = ReadPixels(picture.Get());
    // 4 by 2 pixels at 4 bytes each is 32 bytes. The colour check allows a margin because JPEG is
    // lossy.
    ASSERT_EQ(pixels.bits.size(), 4u * 2 * 4);
    const Rgb corner = PixelAt(pixels, 3, 1);
    EXPECT_LT(corner.r, 16);
    EXPECT_LT(corner.g, 16);
    EXPECT_GT(corner.b, 239);
}

TEST(SkinPicture, UnreadableFilesLeaveTheTargetEmpty) {
    test::TempFolder folder;
    const std::wstring good = folder.Path() + L"good.bmp";
    test::WriteBytes(good, BitmapFile({{R}}));
    const std::wstring garbage = folder.Path() + L"garbage.jpg";
    test::WriteBytes(garbage, "not a picture at all, just text");
    const std::wstring empty = folder.Path() + L"empty.bmp";
    test::WriteBytes(empty, "");

    for (const std::wstring& path : {folder.Path() + L"missing.JPG", garbage, empty}) {
        win::CBitmap picture;
        // The target is filled first, so each round shows a failed load clearing an existing
        // bitmap, not just leaving an empty one empty.
        ASSERT_EQ(LoadPicture(good, picture).cx, 1);
        // The previous picture goes even when the new one cannot be read.
        const SIZE size = LoadPicture(path, picture);
        EXPECT_EQ(size.cx, 0);
        EXPECT_EQ(size.cy, 0);
        EXPECT_FALSE(picture);
    }
    // A null bitmap gives no pixels rather than an error.
    EXPECT_TRUE(ReadPixels(nullptr).bits.empty());
}

TEST(SkinRegion, NonWhitePixelsAreInside) {
    test::TempFolder folder;
    const win::CRegion region = RegionOfFile(folder, {
                                                         {W, K, K, W, W},
                                                         {K, W, N, R, W},
                                                         {W, W, W, W, G},
                                                     });
    ASSERT_TRUE(region);
    const struct {
        int x, y;
        bool inside;
    } points[] = {
        {0, 0, false}, {1, 0, true}, {2, 0, true}, {3, 0, false}, {4, 0, false},
        {0, 1, true},  {1, 1, false}, {2, 1, true}, {3, 1, true},  {4, 1, false},
        {0, 2, false}, {3, 2, false}, {4, 2, true}, {5, 2, false}, {4, 3, false},
    };
    // Points (5,2) and (4,3) lie one past the right and bottom edges, so the region must not reach
    // beyond the mask.
    for (const auto& p : points)
        EXPECT_EQ(::PtInRegion(region.Get(), p.x, p.y) != FALSE, p.inside) << p.x << "," << p.y;
}

TEST(SkinRegion, AllWhiteIsEmptyAndNoWhiteIsTheWholeRectangle) {
    test::TempFolder folder;
    RECT box{};
    const win::CRegion none = RegionOfFile(folder, {{W, W, W}, {W, W, W}});
    ASSERT_TRUE(none);
    // All white still gives a region handle, just an empty one, which callers can tell apart from
    // a failure.
    EXPECT_EQ(::GetRgnBox(none.Get(), &box), NULLREGION);

    const win::CRegion full = RegionOfFile(folder, {{K, N, R}, {G, K, N}});
    ASSERT_TRUE(full);
    // A mask without a single white pixel gives one 3 by 2 rectangle.
    EXPECT_EQ(::GetRgnBox(full.Get(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, 3);
    EXPECT_EQ(box.bottom, 2);

    EXPECT_FALSE(RegionFromMask(nullptr));
}

TEST(SkinRegion, ManyRunsAreJoinedAcrossBatches) {
    // One row of alternating black and white: 5000 one-pixel runs, three
    // batches. A batch lost or overwritten leaves holes at its runs.
    constexpr int kRuns = 5000;
    void* bits = nullptr;
    const win::CBitmap mask = win::CreateTopDownBitmap(kRuns * 2, 1, &bits);
    ASSERT_TRUE(mask);
    auto* px = static_cast<std::uint32_t*>(bits);
    // Black at even x and white at odd x, so run n is pixel 2n; the runs checked sit on both sides
    // of 2000 and 4000.
    for (int x = 0; x < kRuns * 2; ++x) px[x] = x % 2 ? 0x00FFFFFF : 0;
    ::GdiFlush();

    // The GdiFlush above makes GDI finish queued work before the pixels written through the
    // pointer are read as a mask.
    const win::CRegion region = RegionFromMask(mask.Get());
    ASSERT_TRUE(region);
    for (int run : {0, 1999, 2000, 3999, 4000, kRuns - 1}) {
        EXPECT_TRUE(::PtInRegion(region.Get(), run * 2, 0)) << run;
        EXPECT_FALSE(::PtInRegion(region.Get(), run * 2 + 1, 0)) << run;
    }
    RECT box{};
    ::GetRgnBox(region.Get(), &box);
    // The last pixel, x 9999, is white, so the last run ends before it and the box's right edge is
    // 9999.
    EXPECT_EQ(box.right, kRuns * 2 - 1);
}

// The project's Wine prefix maps the suite's face onto Roboto Condensed: if
// that set-up breaks, every text would quietly fall back to a stand-in.
TEST(SkinFont, TheSuitesFaceIsThereAndOtherFacesPassThrough) {
    EXPECT_TRUE(win::IsFaceInstalled(win::kSuiteFace));
    // An unknown face is reported as absent rather than matched to a fallback.
    EXPECT_FALSE(win::IsFaceInstalled(L"No Such Face Anywhere 4711"));
    EXPECT_EQ(win::SuiteFace().name, win::kSuiteFace);
    // A face other than the suite's comes back with its name and weight unchanged.
    const win::FontFace other = win::ResolveFace(L"Tahoma", FW_BOLD);
    EXPECT_EQ(other.name, L"Tahoma");
    EXPECT_EQ(other.weight, FW_BOLD);
}

TEST(SkinDescription, ReadsButtonsAndScreenFromAFile) {
    test::TempFolder folder;
    const std::wstring file = folder.Path() + L"skin_test.ini";
    test::WriteBytes(file,
                     "[BUTTONINFO]\r\n"
                     "0=close,10,20,30,40\r\n"
                     "1=apply, 5, 6, 7, 8, Apply \r\n"
                     "2=\r\n"
                     "[SCREEN]\r\n"
                     "Mask=macro_mask.bmp\r\n"
                     "Normal=macro_normal.JPG\r\n"
                     "Down=macro_down.JPG\r\n");

    // The four numbers are left, top, width and height: "10,20,30,40" gives right 10+30 = 40 and
    // bottom 20+40 = 60.
    const ButtonEntry close = ReadButtonEntry(file, L"0");
    EXPECT_EQ(close.name, u"close");
    EXPECT_EQ(close.rect, (SkinRect{10, 20, 40, 60}));
    EXPECT_EQ(close.text, u"40");
    const ButtonEntry apply = ReadButtonEntry(file, L"1");
    // Spaces around the fields are trimmed: " 5, 6, 7, 8, Apply " gives {5, 6, 12, 14} and
    // "Apply".
    EXPECT_EQ(apply.rect, (SkinRect{5, 6, 12, 14}));
    EXPECT_EQ(apply.text, u"Apply");
    // An empty entry and an absent key both give an empty name and a zero rectangle, and so does a
    // missing file below.
    for (const wchar_t* key : {L"2", L"34"}) {
        const ButtonEntry missing = ReadButtonEntry(file, key);
        EXPECT_TRUE(missing.name.empty());
        EXPECT_EQ(missing.rect, SkinRect{});
    }
    EXPECT_EQ(ReadButtonEntry(folder.Path() + L"absent.ini", L"0").rect, SkinRect{});

    const ScreenFiles screen = ReadScreenFiles(file);
    EXPECT_EQ(screen.mask, u"macro_mask.bmp");
    EXPECT_EQ(screen.normal, u"macro_normal.JPG");
    // Keys absent from [SCREEN] read as empty strings.
    EXPECT_EQ(screen.over, u"");
    EXPECT_EQ(screen.down, u"macro_down.JPG");
    EXPECT_EQ(screen.disable, u"");

    // A skinned window that names its own pictures takes them from its
    // description file in the skin folder.
    ::CreateDirectoryW((folder.Path() + L"Skins").c_str(), nullptr);
    test::WriteBytes(folder.Path() + L"Skins\\screen.ini", test::ReadBytes(file));
    const std::wstring programFolder = CSkinnedDialog::ProgramFolder();
    // The program folder is shared by every skinned window, so it is saved and restored right
    // after FromScreen, which reads Skins\screen.ini below it.
    CSkinnedDialog::SetProgramFolder(folder.Path());
    const SkinPictures pictures = SkinPictures::FromScreen(L"screen.ini");
    CSkinnedDialog::SetProgramFolder(programFolder);
    EXPECT_EQ(pictures.mask, L"macro_mask.bmp");
    EXPECT_EQ(pictures.normal, L"macro_normal.JPG");
    EXPECT_EQ(pictures.over, L"");
    EXPECT_EQ(pictures.down, L"macro_down.JPG");
}

namespace {

// A parent window as every skinned window is one: it reflects WM_DRAWITEM
// to the buttons and records the commands it receives.
struct Command {
    WPARAM wParam;
    HWND from;
};
// Cleared in SetUp, so each test sees only the commands its own clicks produced.
std::vector<Command> g_commands;

LRESULT CALLBACK ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DRAWITEM:
        // Returns TRUE only when a CBitmapBtn drew the item; anything else goes on to
        // DefWindowProcW.
        if (CBitmapBtn::ReflectDrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
        break;
    case WM_COMMAND:
        // lParam carries the sender's handle. Every button here has identifier 0, so the handle is
        // what tells them apart.
        g_commands.push_back({wParam, reinterpret_cast<HWND>(lParam)});
        return 0;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// Hidden unless a test needs the screen: under Wine without a window
// manager, destroying a visible active window waits two seconds.
HWND MakeTopWindow(const wchar_t* title) {
    // The class is registered once per run, by the static's initialiser.
    static const ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = ParentProc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SkinTestParent";
        return ::RegisterClassW(&wc);
    }();
    // Created without WS_VISIBLE, so it stays hidden until a test shows it.
    return ::CreateWindowExW(0, MAKEINTATOM(atom), title, WS_OVERLAPPEDWINDOW, 100, 100, 200, 150,
                             nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

// A 32-bit picture rows-from-the-top with its pixels at hand.
struct Dib {
    win::CBitmap bitmap;
    std::uint32_t* px = nullptr;
    int width = 0;

    // CreateTopDownBitmap hands back the pixel memory, so At reads and writes pixels without GDI
    // calls.
    Dib(int w, int h) : width(w) {
        void* bits = nullptr;
        bitmap = win::CreateTopDownBitmap(w, h, &bits);
        px = static_cast<std::uint32_t*>(bits);
    }
    std::uint32_t& At(int x, int y) { return px[y * width + x]; }  // 0x00RRGGBB
};

constexpr int kWindowWidth = 60, kWindowHeight = 40;
// Left, top, right, bottom: 30 by 20, matching kButtonWidth and kButtonHeight.
constexpr SkinRect kButtonRect{10, 5, 40, 25};
constexpr int kButtonWidth = 30, kButtonHeight = 20;

// A full-window state picture whose every pixel tells its state and place:
// red is the state's mark, green x, blue y.
std::uint32_t Marked(int mark, int x, int y) { return (mark << 16) | (x << 8) | y; }

Dib StatePicture(int mark) {
    Dib dib(kWindowWidth, kWindowHeight);
    for (int y = 0; y < kWindowHeight; ++y)
        for (int x = 0; x < kWindowWidth; ++x) dib.At(x, y) = Marked(mark, x, y);
    return dib;
}

// The marks lie far apart, so a wrong picture is never taken for the right one.
constexpr int kNormal = 10, kHover = 50, kPressed = 90, kDisabled = 130;

class SkinButton : public ::testing::Test {
protected:
    void SetUp() override {
        g_commands.clear();
        parent_ = MakeTopWindow(L"skin button test");
        ASSERT_TRUE(parent_);
        ::SetActiveWindow(parent_);
        // The button exists before the pictures are set; SetStatePictures then cuts the
        // kButtonRect part out of each full-window picture.
        ASSERT_TRUE(button_.Create(parent_, kButtonRect));
        button_.SetStatePictures(normal_.bitmap.Get(), hover_.bitmap.Get(), pressed_.bitmap.Get(),
                                 disabled_.bitmap.Get(), kButtonRect);
    }
    void TearDown() override { ::DestroyWindow(parent_); }

    // What the button paints for a draw request with `itemState`.
    Dib Draw(UINT itemState) {
        Dib out(kButtonWidth, kButtonHeight);
        // The output bitmap is selected into a memory DC and ReflectDrawItem is called directly,
        // as the parent would on WM_DRAWITEM, so no paint cycle or visible window is needed.
        const win::CMemoryDc dc(::CreateCompatibleDC(nullptr));
        const win::CSelectObject select(dc.Get(), out.bitmap.Get());
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.hwndItem = button_.Handle();
        item.hDC = dc.Get();
        item.itemState = itemState;
        item.rcItem = {0, 0, kButtonWidth, kButtonHeight};
        EXPECT_TRUE(CBitmapBtn::ReflectDrawItem(&item));
        ::GdiFlush();
        return out;
    }

    // The state mark of a drawn picture, after checking the cut-out lies
    // where the button lies in the window.
    int MarkOf(UINT itemState) {
        Dib out = Draw(itemState);
        // The red channel of the top-left pixel gives the mark. The corner checks then require
        // that corner to be window pixel (10,5) and the opposite corner (39,24), so an offset or
        // scaled cut-out fails.
        const int mark = static_cast<int>(out.At(0, 0) >> 16);
        EXPECT_EQ(out.At(0, 0), Marked(mark, kButtonRect.left, kButtonRect.top));
        EXPECT_EQ(out.At(kButtonWidth - 1, kButtonHeight - 1),
                  Marked(mark, kButtonRect.right - 1, kButtonRect.bottom - 1));
        return mark;
    }

    // A press and release at (5,5), inside the button, make the standard button send BN_CLICKED.
    void Click(HWND button) {
        ::SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // Declared before button_, so they outlive it; SetUp takes the button's cut-outs from them.
    Dib normal_ = StatePicture(kNormal), hover_ = StatePicture(kHover), pressed_ = StatePicture(kPressed),
        disabled_ = StatePicture(kDisabled);
    HWND parent_ = nullptr;
    CBitmapBtn button_;
};

}  // namespace

TEST_F(SkinButton, IsAnOwnerDrawnChildWithIdentifierZero) {
    const HWND hwnd = button_.Handle();
    EXPECT_EQ(::GetParent(hwnd), parent_);
    // Every skin button has identifier 0, which is why clicks are told apart by handle.
    EXPECT_EQ(::GetDlgCtrlID(hwnd), 0);
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd, GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_OWNERDRAW);
    EXPECT_EQ(style & (WS_TABSTOP | WS_BORDER), 0);
    EXPECT_EQ(CBitmapBtn::FromHandle(hwnd), &button_);

    // A button made elsewhere becomes owner-drawn and leaves the tab order.
    const HWND plain = ::CreateWindowExW(0, L"BUTTON", L"x", WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 10, 10,
                                         parent_, nullptr, nullptr, nullptr);
    CBitmapBtn attached;
    // A second Attach of the same window is refused.
    ASSERT_TRUE(attached.Attach(plain));
    EXPECT_FALSE(attached.Attach(plain));
    // The type bits become BS_OWNERDRAW, dropping BS_DEFPUSHBUTTON, and WS_TABSTOP is cleared.
    EXPECT_EQ(::GetWindowLongPtrW(plain, GWL_STYLE) & (BS_TYPEMASK | WS_TABSTOP), BS_OWNERDRAW);
}

TEST_F(SkinButton, EachStateShowsItsCutOut) {
    EXPECT_EQ(MarkOf(0), kNormal);
    EXPECT_EQ(MarkOf(ODS_SELECTED), kPressed);
    EXPECT_EQ(MarkOf(ODS_DISABLED), kDisabled);
    // Disabled outranks selected.
    EXPECT_EQ(MarkOf(ODS_DISABLED | ODS_SELECTED), kDisabled);
    button_.SetChecked(true);
    // Checked shows the pressed look even without ODS_SELECTED.
    EXPECT_EQ(MarkOf(0), kPressed);
    button_.SetChecked(false);
    EXPECT_EQ(MarkOf(0), kNormal);
}

TEST_F(SkinButton, AMissingSourceKeepsTheOldCutOut) {
    const Dib otherDisabled = StatePicture(170);
    // A null source leaves that look's cut-out as it was; only the disabled one changes, to mark
    // 170.
    button_.SetStatePictures(nullptr, nullptr, nullptr, otherDisabled.bitmap.Get(), kButtonRect);
    EXPECT_EQ(MarkOf(0), kNormal);
    EXPECT_EQ(MarkOf(ODS_SELECTED), kPressed);
    EXPECT_EQ(MarkOf(ODS_DISABLED), 170);
}

TEST_F(SkinButton, CaptionIsDrawnOverThePictureInTheStatesColour) {
    // Without a caption the picture is copied unchanged.
    Dib plain = Draw(0);
    for (int y = 0; y < kButtonHeight; ++y)
        for (int x = 0; x < kButtonWidth; ++x) ASSERT_EQ(plain.At(x, y), Marked(kNormal, x + 10, y + 5)) << x << "," << y;

    button_.captionColours = {0x0000FF00, 0x00FF0000, 0x000000FF, 0x00FF0000};  // normal green, disabled red
    button_.captionFontHeight = 16;
    button_.captionFontWidth = 7;
    button_.SetCaption(L"MMM");
    // The picture's green never passes 49 nor its red 130 (blue is low too):
    // a strong channel can only come from the caption.
    auto strongest = [](Dib& d, int shift) {
        // The largest value of one channel over the whole button: shift 8 reads green, shift 16
        // reads red.
        int best = 0;
        for (int y = 0; y < kButtonHeight; ++y)
            for (int x = 0; x < kButtonWidth; ++x) best = std::max(best, static_cast<int>((d.At(x, y) >> shift) & 0xFF));
        return best;
    };
    Dib normal = Draw(0);
    // Green above 128 can only be caption pixels in the normal colour.
    EXPECT_GT(strongest(normal, 8), 128);
    EXPECT_EQ(normal.At(0, 0), Marked(kNormal, 10, 5));  // outside the text, the picture
    Dib disabled = Draw(ODS_DISABLED);
    // The disabled picture's red is 130, so red above 200 is caption in the disabled colour. Green
    // under 60 shows that the normal colour was not used.
    EXPECT_GT(strongest(disabled, 16), 200);
    EXPECT_LT(strongest(disabled, 8), 60);
}

TEST_F(SkinButton, ClicksReachTheParentWithTheButtonsHandle) {
    CBitmapBtn second;
    // A second button beside the first; only its click is recorded, carrying its own handle.
    ASSERT_TRUE(second.Create(parent_, {40, 5, 55, 25}));
    Click(second.Handle());
    ASSERT_EQ(g_commands.size(), 1u);
    EXPECT_EQ(g_commands[0].from, second.Handle());
    EXPECT_EQ(g_commands[0].wParam, MAKEWPARAM(0, BN_CLICKED));
    EXPECT_FALSE(second.Checked());  // a normal button does not toggle
}

TEST_F(SkinButton, ToggleModeInvertsCheckedAndReportsEachClick) {
    button_.toggleMode = true;
    Click(button_.Handle());
    // Each click flips Checked and still sends BN_CLICKED.
    EXPECT_TRUE(button_.Checked());
    Click(button_.Handle());
    EXPECT_FALSE(button_.Checked());
    ASSERT_EQ(g_commands.size(), 2u);
    for (const Command& c : g_commands) {
        EXPECT_EQ(c.from, button_.Handle());
        EXPECT_EQ(c.wParam, MAKEWPARAM(0, BN_CLICKED));
    }
}

TEST_F(SkinButton, HoverFollowsTheCursorFromTheHoverStart) {
    // The cursor must really be over the button: hover ends on a move
    // whose point lies in another window.
    ::ShowWindow(parent_, SW_SHOW);
    ASSERT_EQ(::GetActiveWindow(), parent_);
    // Hover starts at x 8 of the button. A move to x 7 does not start it, and a later move to x 3
    // ends it even though that point is still inside the button.
    button_.hoverStartX = 8;
    const HWND hwnd = button_.Handle();
    POINT centre{15, 10};
    ::ClientToScreen(hwnd, &centre);
    ::SetCursorPos(centre.x, centre.y);

    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(7, 10));
    EXPECT_FALSE(button_.Hover());
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(15, 10));
    EXPECT_TRUE(button_.Hover());
    // Capture lets the button see the move that takes the cursor away; ending the hover releases
    // it.
    EXPECT_EQ(::GetCapture(), hwnd);
    EXPECT_EQ(MarkOf(0), kHover);
    button_.SetChecked(true);
    EXPECT_EQ(MarkOf(0), kPressed);  // checked stays pressed under the cursor

    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(16, 10));
    EXPECT_TRUE(button_.Hover());  // still over the button
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(3, 10));
    EXPECT_FALSE(button_.Hover());
    EXPECT_EQ(::GetCapture(), nullptr);

    // Losing the focus ends the hover too.
    ::SendMessageW(hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(15, 10));
    ASSERT_TRUE(button_.Hover());
    ::SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(button_.Hover());
    ::ReleaseCapture();
}

TEST_F(SkinButton, PlainLookWhileTheParentIsInactive) {
    button_.SetChecked(true);
    const HWND other = MakeTopWindow(L"another window");
    ::SetActiveWindow(other);
    ASSERT_EQ(::GetActiveWindow(), other);

    EXPECT_EQ(MarkOf(0), kPressed);  // kept by default
    button_.keepStateWhenInactive = false;
    // With keepStateWhenInactive off, a checked button looks normal while another window is
    // active, but a disabled one still looks disabled.
    EXPECT_EQ(MarkOf(0), kNormal);
    EXPECT_EQ(MarkOf(ODS_DISABLED), kDisabled);
    ::DestroyWindow(other);
}

TEST_F(SkinButton, TooltipHasOneToolWhoseTextFollows) {
    // No text creates no tooltip window.
    button_.SetTooltipText(nullptr, true);
    EXPECT_EQ(button_.Tooltip(), nullptr);

    button_.SetTooltipText(L"Apply", true);
    button_.SetTooltipText(L"Close", false);
    const HWND tip = button_.Tooltip();
    ASSERT_TRUE(tip);
    // Two calls leave a single tool, and its text is the later one.
    EXPECT_EQ(::SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    wchar_t text[80] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = button_.Handle();
    // The button's tool is queried under id 1 on the button's own window.
    tool.uId = 1;
    tool.lpszText = text;
    ::SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    EXPECT_STREQ(text, L"Close");
}

TEST_F(SkinButton, TheWindowAndTheObjectEndTogether) {
    {
        CBitmapBtn shortLived;
        ASSERT_TRUE(shortLived.Create(parent_, kButtonRect));
        shortLived.SetTooltipText(L"tip", true);
        const HWND hwnd = shortLived.Handle();
        const HWND tip = shortLived.Tooltip();
        ::DestroyWindow(hwnd);
        // Destroying the window detaches the object: its handle is cleared, its tooltip window
        // goes, and FromHandle no longer finds it.
        EXPECT_EQ(shortLived.Handle(), nullptr);
        EXPECT_FALSE(::IsWindow(tip));
        EXPECT_EQ(CBitmapBtn::FromHandle(hwnd), nullptr);
    }
    HWND hwnd = nullptr;
    {
        CBitmapBtn scoped;
        ASSERT_TRUE(scoped.Create(parent_, kButtonRect));
        hwnd = scoped.Handle();
    }
    // The object's end destroys its window as well.
    EXPECT_FALSE(::IsWindow(hwnd));
}

namespace {

// The state pictures as files, for pictures shared with the buttons.
std::wstring StatePictureFile(const test::TempFolder& folder, int mark) {
    // One file per mark, each a full-window picture built with Marked, so the shared-picture tests
    // can use the same checks as the bitmap ones.
    const std::wstring path = folder.Path() + L"state" + std::to_wstring(mark) + L".bmp";
    test::WriteBytes(path, test::BitmapFile(kWindowWidth, kWindowHeight, [mark](int x, int y) {
                         return Marked(mark, x, y);
                     }));
    return path;
}

}  // namespace

// Shared pictures are cut when the button first shows them: a look wanted
// before its picture is decoded is decoded then, never shown wrong or empty.
TEST_F(SkinButton, SharedPicturesShowTheRightLookBeforeTheyAreDecoded) {
    test::TempFolder folder;
    // Decoded on first use only: nothing decodes them behind the test's back.
    CSharedPicture shared[4];
    const int marks[] = {20, 60, 100, 140};
    // With OnFirstUse nothing is decoded until a look needs it.
    for (int i = 0; i < 4; ++i) shared[i] = CSharedPicture::Of(StatePictureFile(folder, marks[i]), DecodeWhen::OnFirstUse);
    button_.SetStatePictures(shared[0], shared[1], shared[2], shared[3], kButtonRect);
    for (const CSharedPicture& picture : shared) EXPECT_FALSE(picture.Decoded());
    // CutWaitingPictures(false) returns false while any picture still waits; with true it decodes
    // and cuts what remains.
    EXPECT_FALSE(button_.CutWaitingPictures(false));  // nothing decoded: nothing cut

    button_.SetChecked(true);  // a tab checked at start shows its pressed look at once
    // Showing the pressed look decodes that picture on the spot.
    EXPECT_EQ(MarkOf(0), 100);
    EXPECT_TRUE(shared[2].Decoded());
    EXPECT_FALSE(shared[1].Decoded());  // only what was shown
    button_.SetChecked(false);
    EXPECT_EQ(MarkOf(0), 20);
    EXPECT_EQ(MarkOf(ODS_DISABLED), 140);

    // What no state asked for yet is cut in one go; afterwards nothing waits.
    EXPECT_FALSE(button_.CutWaitingPictures(false));
    // After the normal, pressed and disabled looks, only the hover picture waits, so the first
    // call is false; true then decodes and cuts it.
    EXPECT_TRUE(button_.CutWaitingPictures(true));
    EXPECT_TRUE(shared[1].Decoded());
    EXPECT_TRUE(button_.CutWaitingPictures(false));
    // Closed after cutting, yet the hover look below still shows mark 60, because the button keeps
    // its own cut-outs.
    for (CSharedPicture& picture : shared) picture.Close();  // the button has its cut-outs
    ::ShowWindow(parent_, SW_SHOW);
    POINT centre{15, 10};
    ::ClientToScreen(button_.Handle(), &centre);
    ::SetCursorPos(centre.x, centre.y);
    ::SendMessageW(button_.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(15, 10));
    ASSERT_TRUE(button_.Hover());
    EXPECT_EQ(MarkOf(0), 60);
    ::ReleaseCapture();
}

TEST_F(SkinButton, ASharedPictureWithoutABitmapKeepsTheOldCutOut) {
    test::TempFolder folder;
    const CSharedPicture none;
    const CSharedPicture missing = CSharedPicture::Of(folder.Path() + L"missing.JPG", DecodeWhen::OnFirstUse);
    const CSharedPicture disabled = CSharedPicture::Of(StatePictureFile(folder, 180), DecodeWhen::OnFirstUse);
    button_.SetStatePictures(none, none, missing, disabled, kButtonRect);
    // A picture that decodes to nothing keeps the previous cut-out, so pressed stays 90, while the
    // disabled one is replaced by 180.
    EXPECT_EQ(MarkOf(0), kNormal);
    EXPECT_EQ(MarkOf(ODS_SELECTED), kPressed);
    EXPECT_EQ(MarkOf(ODS_DISABLED), 180);
    // Nothing is left waiting once the looks have been drawn, the missing file included.
    EXPECT_TRUE(button_.CutWaitingPictures(false));
}

TEST(SkinSharedPicture, AskedAheadIsDecodedByTheDecodeThreadAndServesOneWindow) {
    test::TempFolder folder;
    const std::wstring path = folder.Path() + L"main_normal.JPG";
    test::WriteBytes(path, FromHex(kBlueJpeg));
    // Ahead hands the file to the decode thread; the Of below receives that decode.
    DecodeAhead(path, DecodeWhen::Ahead);
    const CSharedPicture asked = CSharedPicture::Of(path, DecodeWhen::OnFirstUse);
    // Polls for up to ten seconds; the signed difference keeps the deadline right when the tick
    // count wraps.
    const DWORD end = ::GetTickCount() + 10000;
    while (!asked.Decoded() && static_cast<LONG>(end - ::GetTickCount()) > 0) ::Sleep(5);
    EXPECT_TRUE(asked.Decoded());  // without anyone asking for the bitmap
    EXPECT_EQ(asked.Size().cx, 4);
    EXPECT_EQ(asked.Size().cy, 2);
    const PicturePixels pixels = ReadPixels(asked.Get());
    ASSERT_EQ(pixels.bits.size(), 4u * 2 * 4);
    EXPECT_GT(PixelAt(pixels, 3, 1).b, 239);

    // The next window decodes its own.
    const CSharedPicture next = CSharedPicture::Of(path, DecodeWhen::OnFirstUse);
    EXPECT_FALSE(next.Decoded());
    // A second Of gets a bitmap of its own, not the one already decoded.
    EXPECT_NE(next.Get(), asked.Get());
    EXPECT_EQ(next.Size().cx, 4);

    // Asked for later and wanted now: decoded on the spot.
    DecodeAhead(path, DecodeWhen::Later);
    EXPECT_EQ(CSharedPicture::Of(path, DecodeWhen::Later).Size().cy, 2);
}

TEST(SkinSharedPicture, NoFileOrAnUnreadableOneGivesNoBitmap) {
    test::TempFolder folder;
    const std::wstring garbage = folder.Path() + L"garbage.jpg";
    test::WriteBytes(garbage, "not a picture at all, just text");
    const CSharedPicture none;
    // A default CSharedPicture names no file, counts as decoded, and has neither a bitmap nor a
    // region.
    EXPECT_FALSE(none.Named());
    EXPECT_TRUE(none.Decoded());
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_FALSE(none.TakeRegion());
    for (const std::wstring& path : {folder.Path() + L"missing.JPG", garbage}) {
        DecodeAhead(path, DecodeWhen::Ahead, true);
        const CSharedPicture picture = CSharedPicture::Of(path, DecodeWhen::OnFirstUse);
        EXPECT_TRUE(picture.Named());
        // A named file that cannot be read gives an empty picture of 0 by 0.
        EXPECT_FALSE(picture);
        EXPECT_EQ(picture.Size().cx, 0);
        EXPECT_EQ(picture.Size().cy, 0);
        EXPECT_FALSE(picture.TakeRegion());  // the window stays rectangular
    }
}

// A mask's outline made with its decode is the one made from it later.
TEST(SkinSharedPicture, AnOutlineMadeAheadIsTheMasksAndIsMadeAgainWhenTaken) {
    test::TempFolder folder;
    const std::wstring path = folder.Path() + L"mask.bmp";
    test::WriteBytes(path, BitmapFile({{W, K, K, W}, {K, W, W, R}}));
    DecodeAhead(path, DecodeWhen::Ahead, true);
    const CSharedPicture mask = CSharedPicture::Of(path, DecodeWhen::OnFirstUse);
    for (int taken = 0; taken < 2; ++taken) {  // the second is made on the spot
        // Each take hands over the region: the first is the one made ahead, the second is made
        // again from the mask.
        const win::CRegion region = mask.TakeRegion();
        ASSERT_TRUE(region) << taken;
        // White pixels lie outside; black and the red R lie inside.
        const bool inside[2][4] = {{false, true, true, false}, {true, false, false, true}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(::PtInRegion(region.Get(), x, y) != FALSE, inside[y][x]) << taken << ": " << x << "," << y;
    }
}
