// The skinned controls and what the window layer does for them, with real
// windows under Wine.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bitmap_file.h"
#include "gui_counts.h"
#include "option/controls/bmp_edit_win.h"
#include "option/controls/control_messages.h"
#include "option/controls/ex_menu_win.h"
#include "option/controls/list_box_ex_win.h"
#include "option/controls/skin_scroll_bar_win.h"
#include "option/controls/skin_scroll_wnd_win.h"
#include "winlib/bitmap.h"
#include "option/controls/slider_win.h"
#include "option/controls/text_label_win.h"
#include "temp_folder.h"
#include "winlib/dialog.h"
#include "winlib/handles.h"
#include "winlib/reflect.h"
#include "winlib/window.h"

using namespace tamber;
using namespace tamber::controls;

namespace {

// A parent that keeps what its controls post to it and, like the main
// window, answers WM_COMMAND itself without passing it on.
class Owner final : public win::CWindow {
public:
    // Hidden unless asked for. The slider and list tests pass true because they move the cursor or
    // the focus, which needs a window on screen.
    bool Create(bool visible = false) {
        CreateArgs args;
        args.className = L"TamberControlsTestOwner";
        args.style = WS_POPUP | (visible ? WS_VISIBLE : 0);
        args.x = 100;
        args.y = 100;
        args.width = 300;
        args.height = 200;
        return CWindow::Create(args);
    }

    // One message as it reached the window procedure, for tests that check what a control reported
    // and with which arguments.
    struct Posted {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    // Everything posted so far, through the window procedure.
    std::vector<Posted> Drain() {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // Controls get their pre-translation first, so a key a control swallows never reaches
            // TranslateMessage or the control's procedure.
            if (win::CDialog::WalkPreTranslate(Handle(), msg)) continue;
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        // Hands back the record and leaves it empty, so each drain sees only what arrived since
        // the last one.
        return std::exchange(posted_, {});
    }
    // Keeps only one kind of message, but still drains the whole queue, so everything else is
    // dropped.
    std::vector<Posted> Drain(UINT message) {
        std::vector<Posted> only;
        for (const Posted& p : Drain())
            if (p.message == message) only.push_back(p);
        return only;
    }
    // Counts every WM_COMMAND that reached the owner itself, so tests can tell whether a control
    // let a command through to its parent.
    int commands = 0;

protected:
    // WM_COMMAND is swallowed here and never passed to CWindow::OnMessage, so any reflection to
    // controls must happen before this override runs.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND) {
            ++commands;
            return 0;
        }
        // Only the WM_USER range and above is recorded, which leaves out the system's own traffic.
        if (message >= WM_USER) posted_.push_back({message, wParam, lParam});
        return CWindow::OnMessage(message, wParam, lParam);
    }

private:
    std::vector<Posted> posted_;
};

// --- the window layer ------------------------------------------------------

class Recorder final : public win::IReflectTarget, public win::IPreTranslateTarget {
public:
    // Takes every reflected message and answers 7, so a test can see the sender got the target's
    // result and not the default one.
    bool OnReflected(UINT message, WPARAM, LPARAM, LRESULT& result) override {
        seen.push_back(message);
        result = 7;
        return true;
    }
    // Records each notification code. Returning true means the parent's own WM_COMMAND handling
    // never runs.
    bool OnCommandFirst(WPARAM wParam, LRESULT&) override {
        firstCodes.push_back(HIWORD(wParam));
        return takeCommands;
    }
    // Swallows every message offered, so WalkPreTranslate reports it as handled.
    bool PreTranslate(MSG& msg) override {
        pretranslated.push_back(msg.message);
        return true;
    }
    std::vector<UINT> seen, firstCodes, pretranslated;
    bool takeCommands = false;
};

// The list is found by its child identifier, 31, which is both its menu argument and
// measure.CtlID. Menu items are found through the OwnerDrawnMenuItem their itemData points at.
TEST(ControlLayer, MeasureItemReachesTheControlByIdentifierAndMenuItemsByTheirData) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    const HWND list = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD, 0, 0, 50, 50, owner.Handle(),
                                        reinterpret_cast<HMENU>(31), nullptr, nullptr);
    Recorder control, menu;
    win::SetReflectTarget(list, &control);

    // The result 7 can only come from Recorder::OnReflected, which shows the owner passed the
    // message on and returned the target's answer.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_LISTBOX;
    measure.CtlID = 31;
    EXPECT_EQ(::SendMessageW(owner.Handle(), WM_MEASUREITEM, 31, reinterpret_cast<LPARAM>(&measure)), 7);
    EXPECT_EQ(control.seen, std::vector<UINT>{WM_MEASUREITEM});

    // The item names its receiver through owner. Both the measure and the draw for a menu must
    // arrive at that Recorder, in that order.
    win::OwnerDrawnMenuItem item;
    item.owner = &menu;
    MEASUREITEMSTRUCT measureMenu{};
    measureMenu.CtlType = ODT_MENU;
    measureMenu.itemData = reinterpret_cast<ULONG_PTR>(&item);
    DRAWITEMSTRUCT drawMenu{};
    drawMenu.CtlType = ODT_MENU;
    drawMenu.hwndItem = reinterpret_cast<HWND>(::CreatePopupMenu());  // a menu, not a window
    drawMenu.itemData = reinterpret_cast<ULONG_PTR>(&item);
    ::SendMessageW(owner.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measureMenu));
    ::SendMessageW(owner.Handle(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&drawMenu));
    EXPECT_EQ(menu.seen, (std::vector<UINT>{WM_MEASUREITEM, WM_DRAWITEM}));

    // Data that other code put there is left alone.
    std::uint64_t foreign = 12345;
    // The data now points at something that is not an OwnerDrawnMenuItem, and the size check shows
    // nothing more was delivered.
    measureMenu.itemData = reinterpret_cast<ULONG_PTR>(&foreign);
    ::SendMessageW(owner.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measureMenu));
    EXPECT_EQ(menu.seen.size(), 2u);
    ::DestroyMenu(reinterpret_cast<HMENU>(drawMenu.hwndItem));
    win::SetReflectTarget(list, nullptr);
}

// The edit has no identifier, so the command finds it by the window handle in lParam.
TEST(ControlLayer, ACommandReachesItsControlThoughTheParentHandlesCommandsItself) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, owner.Handle(), nullptr,
                                        nullptr, nullptr);
    Recorder control;
    win::SetReflectTarget(edit, &control);
    ::SendMessageW(owner.Handle(), WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(control.firstCodes, std::vector<UINT>{EN_CHANGE});
    EXPECT_EQ(owner.commands, 1);  // the parent still hears of it

    // Once the control claims commands, the count stays at 1: the second command never reached the
    // owner.
    control.takeCommands = true;
    ::SendMessageW(owner.Handle(), WM_COMMAND, MAKEWPARAM(0, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(owner.commands, 1);
    win::SetReflectTarget(edit, nullptr);
}

// WalkPreTranslate looks up the target of the message's own window, even though it is given the
// owner.
TEST(ControlLayer, ControlsLookAtTheirMessagesBeforeTheDialogLoop) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 50, 20, owner.Handle(), nullptr,
                                        nullptr, nullptr);
    Recorder control;
    win::SetPreTranslateTarget(edit, &control);
    // Fields in order: window, message, wParam, lParam. The time and point stay zero.
    MSG msg{edit, WM_KEYDOWN, 'A', 0};
    EXPECT_TRUE(win::CDialog::WalkPreTranslate(owner.Handle(), msg));
    EXPECT_EQ(control.pretranslated, std::vector<UINT>{WM_KEYDOWN});
    win::SetPreTranslateTarget(edit, nullptr);
    // With the target removed, nothing claims the message and the walk reports it unhandled.
    EXPECT_FALSE(win::CDialog::WalkPreTranslate(owner.Handle(), msg));
}

// --- CBmpEdit ----------------------------------------------------------------

std::wstring TextOf(HWND hwnd) {
    // 64 characters is enough for every text these tests read back; longer text would come back
    // cut short.
    wchar_t text[64] = {};
    ::GetWindowTextW(hwnd, text, 64);
    return text;
}

// Key presses as the keyboard delivers them: down (translated into a
// character), then up, through the window layer's message loop.
void Type(HWND target, std::initializer_list<UINT> keys) {
    for (UINT key : keys) {
        // With its scan code, as the keyboard sends it: the number block's
        // keys make no character without one.
        const LPARAM scan = static_cast<LPARAM>(::MapVirtualKeyW(key, MAPVK_VK_TO_VSC)) << 16;
        ::PostMessageW(target, WM_KEYDOWN, key, scan | 1);
        ::PostMessageW(target, WM_KEYUP, key, scan | 0xC0000001);
    }
}

// A window just shown becomes the active one only when the display says
// so; until then a focus given to a child may be taken back.
void Settle(HWND window) {
    ::SetForegroundWindow(window);
    ::SetActiveWindow(window);
    // Ten rounds of emptying the queue, 10 ms apart, give activation and focus messages time to
    // arrive before a test relies on the focus.
    for (int i = 0; i < 10; ++i) {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

// Each test gets a fresh owner with a numbers-only edit, identifier 5, and an empty queue. The
// messages from creating the edit are drained in SetUp so they are not counted.
class NumbersOnlyEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner_.Create());
        // The rectangle is left, top, right, bottom in the owner's client area: 100 by 20.
        ASSERT_TRUE(edit_.Create(owner_.Handle(), {10, 10, 110, 30}, 5));
        edit_.numbersOnly = true;
        owner_.Drain();
    }
    Owner owner_;
    CBmpEdit edit_;
};

// Letters go; the period and comma keys stay, so the filter passes separators as well as digits.
TEST_F(NumbersOnlyEdit, TakesDigitsAndRefusesLetters) {
    Type(edit_.Handle(), {'1', 'A', '2', VK_OEM_PERIOD, '7', 'Q', VK_OEM_COMMA});
    owner_.Drain();
    EXPECT_EQ(TextOf(edit_.Handle()), L"12.7,");
}

// Which keys going down reach the edit at all: the number block's digits,
// Tab and the paste keys do; letters do not.
TEST_F(NumbersOnlyEdit, KeysThatCanMakeANumberPass) {
    // passes means the key is not swallowed on its way to the edit. control sets Ctrl as held in
    // the keyboard state for that case.
    const struct {
        UINT key;
        bool control;
        bool passes;
    } cases[] = {
        {'5', false, true},        {VK_NUMPAD0, false, true}, {VK_NUMPAD9, false, true}, {VK_DECIMAL, false, true},
        {VK_TAB, false, true},     {VK_BACK, false, true},    {VK_DELETE, false, true},  {'V', true, true},
        {VK_INSERT, true, true},   {'A', false, false},       {'V', false, false},       {VK_SPACE, false, false},
        {VK_UP, false, false},     {VK_OEM_MINUS, false, false},
    };
    for (const auto& c : cases) {
        BYTE keys[256] = {};
        // 0x80 marks a key as down in the state that GetKeyState reads, which is how Ctrl+V and
        // Ctrl+Insert are recognised without a real key press.
        if (c.control) keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        MSG msg{edit_.Handle(), WM_KEYDOWN, c.key, 1};
        // WalkPreTranslate returns true when the edit swallowed the key, so a key that passes is
        // the negated result.
        EXPECT_EQ(!win::CDialog::WalkPreTranslate(owner_.Handle(), msg), c.passes) << "key " << c.key;
    }
    BYTE none[256] = {};
    ::SetKeyboardState(none);
    // With the filter off, the same letter is no longer swallowed.
    edit_.numbersOnly = false;
    MSG letter{edit_.Handle(), WM_KEYDOWN, 'A', 1};
    EXPECT_FALSE(win::CDialog::WalkPreTranslate(owner_.Handle(), letter));
}

// The paste goes through EM_REPLACESEL straight to the edit, bypassing the key filter, so the edit
// must clean the inserted text itself.
TEST_F(NumbersOnlyEdit, APasteKeepsItsDigitsTheCaretStaysAndTheOwnerHearsOfBoth) {
    ::SetWindowTextW(edit_.Handle(), L"19");
    owner_.Drain();
    ::SendMessageW(edit_.Handle(), EM_SETSEL, 1, 1);
    ::SendMessageW(edit_.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"2x3"));
    // The caret sits between 1 and 9; "2x3" loses its x, which gives "1239".
    EXPECT_EQ(TextOf(edit_.Handle()), L"1239");
    DWORD start = 0, end = 0;
    ::SendMessageW(edit_.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(end, 3u);  // after the pasted digits, before the 9
    // Two change notifications reach the owner for the paste, after the queue was emptied
    // following SetWindowTextW.
    EXPECT_EQ(owner_.Drain(CBmpEdit::ChangeMessage()).size(), 2u);
}

// Enter comes through the loop as a posted key. Focus loss comes as the EN_KILLFOCUS command an
// edit sends its parent, which reaches the edit through reflection.
TEST_F(NumbersOnlyEdit, EnterAndFocusLossAreReported) {
    Type(edit_.Handle(), {VK_RETURN});
    const auto enter = owner_.Drain(kEditEnter);
    ASSERT_EQ(enter.size(), 1u);
    // kEditEnter carries which key ended the input in wParam.
    EXPECT_EQ(enter[0].wParam, kEnterKey);
    ::SendMessageW(owner_.Handle(), WM_COMMAND, MAKEWPARAM(5, EN_KILLFOCUS), reinterpret_cast<LPARAM>(edit_.Handle()));
    // The owner hears of the focus loss as a message of its own with wParam 1, besides having the
    // command swallowed.
    const auto lost = owner_.Drain(CBmpEdit::KillFocusMessage());
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].wParam, 1u);
}

// Without numbersOnly, both keys reach the edit. 'A' comes out as "a" because no Shift is held
// when TranslateMessage turns the key into a character.
TEST(BmpEdit, PlainEditTakesLetters) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    CBmpEdit edit;
    ASSERT_TRUE(edit.Create(owner.Handle(), {10, 10, 110, 30}, 5));
    Type(edit.Handle(), {'A', '1'});
    owner.Drain();
    EXPECT_EQ(TextOf(edit.Handle()), L"a1");
}

// --- the slider --------------------------------------------------------------

// A 10 x 16 thumb: magenta key colour in the top-left pixel and the
// corners, red inside.
constexpr int kThumbWidth = 10, kThumbHeight = 16;
// kKey is the magenta cut away from the thumb, and kBody the red that stays.
constexpr std::uint32_t kKey = 0xFF00FF, kBody = 0xC01010;

// Writes the 10 x 16 thumb into the test's temporary folder and returns its path. Each 2 x 2
// corner block is the key colour, and the rest is body colour.
std::wstring WriteThumb(const test::TempFolder& folder) {
    const std::wstring path = folder.Path() + L"thumb.bmp";
    test::WriteBytes(path, test::BitmapFile(kThumbWidth, kThumbHeight, [](int x, int y) {
                         // A pixel is a corner only when it is within 2 of a side both across and
                         // down, so (0,0) and (9,15) are cut away while (2,0) is not.
                         const bool corner = (x < 2 || x >= kThumbWidth - 2) && (y < 2 || y >= kThumbHeight - 2);
                         return corner ? kKey : kBody;
                     }));
    return path;
}

constexpr int kSliderId = 77;
// The track is 200 wide and the thumb 10 wide, so the thumb's left edge runs from 0 to 190.
constexpr RECT kTrack{20, 20, 220, 36};  // 200 wide: the thumb's left edge travels 190

class Slider : public ::testing::Test {
protected:
    void SetUp() override {
        // The owner is made visible because the drag tests move the real cursor and map points to
        // the screen. Range 0..10 with rounding off.
        ASSERT_TRUE(owner_.Create(true));
        ASSERT_TRUE(slider_.Create(WriteThumb(folder_), owner_.Handle(), kSliderId, kTrack));
        slider_.SetRange(0, 10, false);
        owner_.Drain();
    }
    // The thumb's left edge in the slider's client coordinates, which is what the tests compare
    // positions against.
    int ThumbLeft() {
        RECT r;
        ::GetWindowRect(slider_.Thumb().Handle(), &r);
        POINT p{r.left, r.top};
        ::ScreenToClient(slider_.Handle(), &p);
        return p.x;
    }
    // A point on the track at height 5, in screen coordinates, for SetCursorPos during a drag.
    POINT TrackToScreen(int x) {
        POINT p{x, 5};
        ::ClientToScreen(slider_.Handle(), &p);
        return p;
    }
    test::TempFolder folder_;
    Owner owner_;
    CClickHSlider slider_;
};

// The region is in the thumb's window coordinates. Corners must be outside it and the rest of the
// picture inside.
TEST_F(Slider, TheKeyColourIsCutAwayFromTheThumb) {
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(slider_.Thumb().Handle(), region), ERROR);
    // Both opposite corners are tested, so the cut applies to every corner and not just the one
    // the key colour was taken from.
    EXPECT_FALSE(::PtInRegion(region, 0, 0));
    EXPECT_FALSE(::PtInRegion(region, kThumbWidth - 1, kThumbHeight - 1));
    EXPECT_TRUE(::PtInRegion(region, 2, 0));
    EXPECT_TRUE(::PtInRegion(region, 5, 8));
    ::DeleteObject(region);
}

TEST_F(Slider, AClickOnTheTrackJumpsTheThumbAndTellsTheOwner) {
    // The expectations fit value = x * 10 / 200, cut down to a whole number, with the thumb placed
    // at value * 19. For example, x 199 gives 9.95, so 9, so left 171. x 140 gives 7, so 133.
    const struct {
        int x, value, left;
    } cases[] = {{100, 5, 95}, {0, 0, 0}, {199, 9, 171}, {140, 7, 133}};
    for (const auto& c : cases) {
        ::SendMessageW(slider_.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(c.x, 5));
        const auto posted = owner_.Drain(kSliderChanged);
        ASSERT_EQ(posted.size(), 1u) << "x " << c.x;
        EXPECT_EQ(posted[0].wParam, static_cast<WPARAM>(c.value)) << "x " << c.x;
        EXPECT_EQ(posted[0].lParam, kSliderId);
        EXPECT_EQ(ThumbLeft(), c.left) << "x " << c.x;
    }
}

// The button goes down 5 pixels into the thumb. The cursor positions -80, 100 and 400 then take
// the left edge past the start, to 95 (value 5), and past the end.
TEST_F(Slider, ADragStopsAtBothEndsAndEveryStepReachesTheOwner) {
    const HWND thumb = slider_.Thumb().Handle();
    ::SendMessageW(thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ASSERT_TRUE(slider_.Thumb().Dragging());
    // Moving the cursor may bring a move of its own besides ours: the
    // values reported are compared without repeats.
    std::vector<WPARAM> values;
    // Each move sets the real cursor first. The thumb is given no coordinates, so it has to read
    // the cursor position itself.
    for (int x : {-80, 100, 400}) {
        const POINT p = TrackToScreen(x);
        ::SetCursorPos(p.x, p.y);
        ::SendMessageW(thumb, WM_MOUSEMOVE, MK_LBUTTON, 0);
        for (const auto& posted : owner_.Drain(kSliderChanged)) {
            EXPECT_EQ(posted.lParam, kSliderId);
            if (values.empty() || values.back() != posted.wParam) values.push_back(posted.wParam);
        }
        if (x < 0) EXPECT_EQ(ThumbLeft(), 0);
        // Clamped at 190, the full travel, however far the cursor goes beyond the track.
        if (x > 200) EXPECT_EQ(ThumbLeft(), 190);
    }
    // Only the values 0, 5 and 10, in that order, once repeats are dropped.
    EXPECT_EQ(values, (std::vector<WPARAM>{0, 5, 10}));
    ::SendMessageW(thumb, WM_LBUTTONUP, 0, 0);
    const auto dropped = owner_.Drain(kSliderChanged);
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].wParam, 10u);
    EXPECT_FALSE(slider_.Thumb().Dragging());
}

// Rounding is turned on here, and the thumb is held at its own left edge so the cursor position
// becomes its left edge.
TEST_F(Slider, RoundingSnapsADroppedThumbToTheNearerValue) {
    slider_.SetRange(0, 10, true);
    const HWND thumb = slider_.Thumb().Handle();
    ::SendMessageW(thumb, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(0, 5));
    const POINT p = TrackToScreen(105);  // left edge 105 of 190: 5.53
    ::SetCursorPos(p.x, p.y);
    ::SendMessageW(thumb, WM_MOUSEMOVE, MK_LBUTTON, 0);
    ::SendMessageW(thumb, WM_LBUTTONUP, 0, 0);
    const auto posted = owner_.Drain(kSliderChanged);
    ASSERT_FALSE(posted.empty());
    // 105 of 190 is 5.53 of 10, which rounds to 6. The dropped thumb is then placed at 6 * 19 =
    // 114.
    EXPECT_EQ(posted.back().wParam, 6u);
    EXPECT_EQ(ThumbLeft(), 114);
}

// Z:\nowhere names no real file, so loading the thumb fails and Create must leave no window
// behind.
TEST(SliderPicture, AThumbThatCannotBeLoadedMakesNoSlider) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    CClickHSlider slider;
    EXPECT_FALSE(slider.Create(L"Z:\\nowhere\\thumb.bmp", owner.Handle(), 1, kTrack));
    EXPECT_EQ(slider.Handle(), nullptr);
}

// --- CListBoxEx --------------------------------------------------------------

std::vector<std::wstring> Rows(HWND list) {
    // Reads every row's text as the list box holds it, up to 64 characters each.
    std::vector<std::wstring> rows;
    const auto count = static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[64] = {};
        ::SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        rows.push_back(text);
    }
    return rows;
}

// The list has identifier 9 and list number 4, which comes back as lParam in its notifications.
// The rows are "Alpha" (data 0) and "500" (data 7). The owner is visible and settled so focus
// changes in the tests behave as on screen.
class ListEdit : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner_.Create(true));
        ASSERT_TRUE(list_.Create(owner_.Handle(), {10, 10, 160, 110}, 9));
        list_.listNumber = 4;
        list_.AddRow(L"Alpha", 0);
        list_.AddRow(L"500", 7);
        Settle(owner_.Handle());
        owner_.Drain();
    }
    // Text typed into the open edit, then the key that ends it: through
    // the dialog loop, or straight to the edit as a loop without
    // pre-translation delivers it.
    // Returns the row-edited notifications the owner received.
    std::vector<Owner::Posted> TypeAndEnd(const std::wstring& text, UINT endKey, bool throughLoop) {
        // The in-place edit must exist when this is called. Afterwards it must be gone and editing
        // over, whichever way the key was delivered.
        const HWND edit = list_.EditWindow();
        EXPECT_TRUE(edit);
        ::SetWindowTextW(edit, text.c_str());
        // Through the loop, the key is posted and drained, so pre-translation sees it. Otherwise
        // only a key-up arrives at the edit, so the edit must end the input on the key-up itself.
        if (throughLoop)
            Type(edit, {endKey});
        else
            ::SendMessageW(edit, WM_KEYUP, endKey, 0xC0000001);
        // Drained before the checks below, so the edit's ending messages have been handled and its
        // window destroyed.
        const std::vector<Owner::Posted> notified = owner_.Drain(kListRowEdited);
        EXPECT_FALSE(list_.Editing());
        EXPECT_FALSE(::IsWindow(edit));
        return notified;
    }
    Owner owner_;
    CListBoxEx list_;
};

// Every case runs twice, once with the key through the dialog loop and once straight to the edit.
// The list is rebuilt before each run so the cases do not affect one another.
TEST_F(ListEdit, EnterAndEscapeOnANewRowAndAnExistingOne) {
    const struct {
        const char* name;
        bool newRow;
        std::wstring text;
        UINT key;
        std::vector<std::wstring> rows;
        int selected;
        // selected is the list's selection afterwards, and -1 means none. A cancelled or empty new
        // row is removed again and leaves no selection. An existing row keeps its selection and
        // its old text.
        int notifiedRow;  // -1: the owner hears nothing
    } cases[] = {
        {"named new row", true, L"Beta", VK_RETURN, {L"Alpha", L"500", L"Beta"}, 2, 2},
        {"new row cancelled", true, L"Beta", VK_ESCAPE, {L"Alpha", L"500"}, -1, -1},
        {"new row left empty", true, L"", VK_RETURN, {L"Alpha", L"500"}, -1, -1},
        {"renumbered row", false, L"750", VK_RETURN, {L"Alpha", L"750"}, 1, 1},
        {"renumbering cancelled", false, L"750", VK_ESCAPE, {L"Alpha", L"500"}, 1, -1},
        {"renumbered to nothing", false, L"", VK_RETURN, {L"Alpha", L"500"}, 1, -1},
    };
    // The key is delivered both ways, because the list must end the edit identically whether or
    // not a loop pre-translates for it.
    for (bool throughLoop : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (throughLoop ? ", through the loop" : ", straight to the edit"));
            ::SendMessageW(list_.Handle(), LB_RESETCONTENT, 0, 0);
            list_.AddRow(L"Alpha", 0);
            list_.AddRow(L"500", 7);
            ::SendMessageW(list_.Handle(), LB_SETCURSEL, c.newRow ? -1 : 1, 0);
            if (c.newRow)
                ASSERT_TRUE(list_.AddAndEdit());
            else
                ASSERT_EQ(list_.EditSelected(), 7);
            const std::vector<Owner::Posted> notified = TypeAndEnd(c.text, c.key, throughLoop);
            EXPECT_EQ(Rows(list_.Handle()), c.rows);
            EXPECT_EQ(::SendMessageW(list_.Handle(), LB_GETCURSEL, 0, 0), c.selected);
            // The edited row keeps the data it had: 0 for the new row and 7 for "500".
            if (c.notifiedRow >= 0)
                EXPECT_EQ(::SendMessageW(list_.Handle(), LB_GETITEMDATA, c.notifiedRow, 0), c.newRow ? 0 : 7);
            if (c.notifiedRow < 0) {
                EXPECT_TRUE(notified.empty());
            } else {
                ASSERT_EQ(notified.size(), 1u);
                EXPECT_EQ(notified[0].wParam, static_cast<WPARAM>(c.notifiedRow));
                EXPECT_EQ(notified[0].lParam, 4);
            }
        }
    }
}

// With no selection, EditSelected gives -1. While an edit is open, neither a second AddAndEdit nor
// EditSelected starts another.
TEST_F(ListEdit, OnlyOneEditAtATimeAndNoneWithoutASelection) {
    ::SendMessageW(list_.Handle(), LB_SETCURSEL, -1, 0);
    EXPECT_EQ(list_.EditSelected(), -1);
    ASSERT_TRUE(list_.AddAndEdit());
    // The first AddAndEdit already added a row, which is why three rows remain below.
    EXPECT_FALSE(list_.AddAndEdit());
    ::SendMessageW(list_.Handle(), LB_SETCURSEL, 0, 0);
    // Still -1 although a row is selected now, because the open edit blocks a second one.
    EXPECT_EQ(list_.EditSelected(), -1);
    EXPECT_EQ(Rows(list_.Handle()).size(), 3u);
}

// Moving the focus from the edit to the list ends the edit as Enter would: the text is kept and
// the owner is told about row 2.
TEST_F(ListEdit, TheFocusGoingBackToTheListKeepsTheTextAndTheParentStays) {
    ASSERT_TRUE(list_.AddAndEdit());
    ::SetWindowTextW(list_.EditWindow(), L"Gamma");
    ::SetFocus(list_.Handle());
    // The new row was appended after "Alpha" and "500", which makes it row 2.
    const auto notified = owner_.Drain(kListRowEdited);
    EXPECT_FALSE(list_.Editing());
    EXPECT_EQ(Rows(list_.Handle()).back(), L"Gamma");
    ASSERT_EQ(notified.size(), 1u);
    EXPECT_EQ(notified[0].wParam, 2u);
    // The list losing the focus closes nothing unless asked to.
    ::SetFocus(owner_.Handle());
    owner_.Drain();
    EXPECT_TRUE(::IsWindowVisible(owner_.Handle()));
    EXPECT_TRUE(::IsWindow(list_.Handle()));
}

// 32 rows do not fit in a list 100 high, so the new last row must be scrolled up for its edit to
// lie inside the list's client area.
TEST_F(ListEdit, ANewRowBelowTheVisibleOnesIsScrolledIntoView) {
    // The second argument of AddRow is left out here, so these rows take its default data.
    for (int i = 0; i < 30; ++i) list_.AddRow(L"row " + std::to_wstring(i));
    ASSERT_TRUE(list_.AddAndEdit());
    RECT edit, rows;
    ::GetWindowRect(list_.EditWindow(), &edit);
    ::GetClientRect(list_.Handle(), &rows);
    ::MapWindowPoints(list_.Handle(), nullptr, reinterpret_cast<POINT*>(&rows), 2);
    EXPECT_GE(edit.top, rows.top);
    EXPECT_LE(edit.bottom, rows.bottom);
    list_.EndEdit(EditEnd::Escape);
}

// SetOwnerEdit names an edit of the owner's and a row position, -1 meaning append. When the focus
// moves from that edit to the list, its text becomes a row there and the edit is destroyed, even
// when it is empty and adds no row.
TEST_F(ListEdit, TheOwnersEditBecomesARowWhenTheFocusComesBack) {
    const struct {
        const char* name;
        std::wstring text;
        int position;
        std::vector<std::wstring> rows;
    } cases[] = {
        {"inserted", L"Gamma", 1, {L"Alpha", L"Gamma", L"500"}},
        {"appended", L"Gamma", -1, {L"Alpha", L"500", L"Gamma"}},
        {"empty", L"", 0, {L"Alpha", L"500"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ::SendMessageW(list_.Handle(), LB_RESETCONTENT, 0, 0);
        list_.AddRow(L"Alpha", 0);
        list_.AddRow(L"500", 7);
        const HWND edit = ::CreateWindowExW(0, L"EDIT", c.text.c_str(), WS_CHILD | WS_VISIBLE, 10, 120, 100, 20,
                                            owner_.Handle(), nullptr, nullptr, nullptr);
        ASSERT_TRUE(edit);
        // The edit is registered before the focus moves through it; the two SetFocus calls stand
        // for the user moving from the edit to the list.
        list_.SetOwnerEdit(edit, c.position);
        ::SetFocus(edit);
        ::SetFocus(list_.Handle());
        EXPECT_EQ(Rows(list_.Handle()), c.rows);
        EXPECT_FALSE(::IsWindow(edit));
    }
    // Once taken, the focus coming from another window adds nothing.
    const HWND other = ::CreateWindowExW(0, L"EDIT", L"Delta", WS_CHILD | WS_VISIBLE, 10, 120, 100, 20,
                                         owner_.Handle(), nullptr, nullptr, nullptr);
    ::SetFocus(other);
    ::SetFocus(list_.Handle());
    // The rows are still the two from the last case, and the other edit survives, so only the
    // registered edit is taken.
    EXPECT_EQ(Rows(list_.Handle()).size(), 2u);
    EXPECT_TRUE(::IsWindow(other));
    ::DestroyWindow(other);
}

// The right-click goes to the row under (5,5), row 0, and is reported with the list number 4. Each
// wheel notch moves the top row by one.
TEST_F(ListEdit, RightClickAndWheel) {
    for (int i = 0; i < 30; ++i) list_.AddRow(L"row " + std::to_wstring(i));
    ::SendMessageW(list_.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(list_.Handle(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    const auto right = owner_.Drain(kListRightClick);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0].wParam, 0u);
    EXPECT_EQ(right[0].lParam, 4);
    ::SendMessageW(list_.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    ::SendMessageW(list_.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // Two notches down go from row 0 to row 2, one row per notch.
    EXPECT_EQ(::SendMessageW(list_.Handle(), LB_GETTOPINDEX, 0, 0), 2);
    ::SendMessageW(list_.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    // One notch up moves back from 2 to 1.
    EXPECT_EQ(::SendMessageW(list_.Handle(), LB_GETTOPINDEX, 0, 0), 1);
}

// --- CExMenu -----------------------------------------------------------------

TEST(ExMenu, SeparatorsAndHiddenItemsHaveNoCommand) {
    Owner owner;
    ASSERT_TRUE(owner.Create());
    CExMenu menu(nullptr);
    ASSERT_TRUE(menu.Append(10, L"Open"));
    ASSERT_TRUE(menu.Append(CExMenu::kSeparator, L""));
    ASSERT_TRUE(menu.Append(CExMenu::kHiddenItem, L"hidden"));
    // The separator and the hidden item are given no command identifier, so GetMenuItemID reads 0
    // at position 1.
    EXPECT_EQ(::GetMenuItemID(menu.Handle(), 1), 0u);
    EXPECT_TRUE(::GetMenuState(menu.Handle(), 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_TRUE(::GetMenuState(menu.Handle(), 2, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_FALSE(::GetMenuState(menu.Handle(), 0, MF_BYPOSITION) & MF_GRAYED);
    // TextOf looks items up by command: 99 is none of them and gives an empty string.
    EXPECT_EQ(menu.TextOf(10), L"Open");
    EXPECT_EQ(menu.TextOf(99), L"");

    // Heights through the owner's reflection, by each item's data.
    const struct {
        int position;
        UINT height;
    } cases[] = {{0, 20}, {1, 5}, {2, 0}};
    // Each item's data is sent through the owner as an owner-drawn measure, which reaches the menu
    // by reflection. Plain items are 20 high, separators 5 and hidden items 0, and all share the
    // menu's width.
    for (const auto& c : cases) {
        MENUITEMINFOW info{sizeof info, MIIM_DATA};
        ASSERT_TRUE(::GetMenuItemInfoW(menu.Handle(), c.position, TRUE, &info));
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = info.dwItemData;
        ::SendMessageW(owner.Handle(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        EXPECT_EQ(measure.itemHeight, c.height) << "item " << c.position;
        EXPECT_EQ(measure.itemWidth, static_cast<UINT>(menu.Width()));
    }
    // The menu's width for these items, which every measured item also reported.
    EXPECT_EQ(menu.Width(), 16 + 6 * 6);
}

// The owner is visible and in front so the menu can take keyboard input while it tracks.
TEST(ExMenu, ASubmenuOpensAndTheChosenCommandComesBack) {
    Owner owner;
    ASSERT_TRUE(owner.Create(true));
    ::SetForegroundWindow(owner.Handle());
    CExMenu menu(nullptr), sub(nullptr);
    ASSERT_TRUE(sub.Append(21, L"First"));
    ASSERT_TRUE(sub.Append(22, L"Second"));
    ASSERT_TRUE(menu.Append(10, L"Open"));
    ASSERT_TRUE(menu.Append(11, L"More", &sub));
    ASSERT_TRUE(menu.Append(CExMenu::kSeparator, L""));
    // The keys wait in the queue; the menu's own loop reads them.
    for (UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_RETURN})
        ::PostMessageW(owner.Handle(), WM_KEYDOWN, key, 1);
    // Track runs its own loop over the queued keys and returns the chosen command. Down, down
    // reaches "More", right opens it, and down moves on to "Second", which is 22.
    EXPECT_EQ(menu.Track(owner.Handle(), 150, 150), 22u);
    EXPECT_GT(menu.TotalHeight(), 0);
}

// --- scroll bars -------------------------------------------------------------

// A 117 x 48 skin: 9 x 3 tiles of 13 x 16, each a colour of its own.
win::CBitmap ScrollSkin() {
    // A top-down bitmap, so row 0 of the pixel buffer is the top of the picture.
    void* bits = nullptr;
    win::CBitmap skin = win::CreateTopDownBitmap(117, 48, &bits);
    auto* px = static_cast<std::uint32_t*>(bits);
    // Red rises by 20 per 13-pixel column and blue by 60 per 16-pixel row, so all 27 tiles differ
    // and a wrong tile would show as a wrong colour.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 117; ++x) px[y * 117 + x] = static_cast<std::uint32_t>(((x / 13) * 20) << 16 | (y / 16) * 60);
    return skin;
}

// A parent that scrolls a pretend document of 100 lines, 10 to a page, as
// a list would, and puts the result back on the bar.
class ScrollOwner final : public win::CWindow {
public:
    // Visible, so the bar inside it lays itself out and is drawn as it would be on screen.
    bool Create() {
        CreateArgs args;
        args.className = L"TamberScrollTestOwner";
        args.style = WS_POPUP | WS_VISIBLE;
        args.x = 50;
        args.y = 50;
        args.width = 200;
        args.height = 200;
        return CWindow::Create(args);
    }
    CSkinScrollBar bar;
    std::vector<int> codes;

protected:
    // Every scroll code the bar sends is recorded. The position is moved the way a list would move
    // it and handed back to the bar, so the bar's state after a test reflects the owner's answers.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message != WM_VSCROLL) return CWindow::OnMessage(message, wParam, lParam);
        codes.push_back(LOWORD(wParam));
        ScrollState s = bar.State();
        switch (LOWORD(wParam)) {
        case SB_LINEUP: --s.position; break;
        case SB_LINEDOWN: ++s.position; break;
        case SB_PAGEUP: s.position -= s.page; break;
        case SB_PAGEDOWN: s.position += s.page; break;
        // The target position comes in the high word of wParam. SB_THUMBTRACK falls through to the
        // default and moves nothing, so only the drop changes the position.
        case SB_THUMBPOSITION: s.position = HIWORD(wParam); break;
        default: break;
        }
        // Clamped to the range the bar allows. With 0..99 and a page of 10, LastPosition is 90 in
        // these tests.
        s.position = std::clamp(s.position, s.minimum, s.LastPosition());
        bar.SetState(s);
        return 0;
    }
};

// A vertical bar, 13 wide and 100 long, identifier 101, with the tiled skin. The state is minimum
// 0, maximum 99, page 10, position 0.
class ScrollBar : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner_.Create());
        ASSERT_TRUE(owner_.bar.Create(owner_.Handle(), {0, 0, 13, 100}, 101, true));
        owner_.bar.SetSkin(skin_.Get());
        // The fields in order are minimum, maximum, page and position.
        owner_.bar.SetState({0, 99, 10, 0});
    }
    // The presses are sent straight to the bar at x 5, with y along its length.
    void Press(int y) { ::SendMessageW(owner_.bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, y)); }
    void Release(int y) { ::SendMessageW(owner_.bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, y)); }
    // Stands in for the bar's repeat timer, id 1, firing once, without waiting.
    void Tick() { ::SendMessageW(owner_.bar.Handle(), WM_TIMER, 1, 0); }
    win::CBitmap skin_ = ScrollSkin();
    ScrollOwner owner_;
};

TEST_F(ScrollBar, HoldingAnArrowStepsUntilTheEnd) {
    // Starting at 87: the press moves to 88, and the first two ticks move to 89 and 90.
    owner_.bar.SetState({0, 99, 10, 87});
    Press(95);  // the second arrow
    EXPECT_EQ(owner_.codes, std::vector<int>{SB_LINEDOWN});
    Tick();
    Tick();
    Tick();  // at 90, the last position: no more steps
    Tick();
    Release(95);
    // Three steps: the press and two ticks. The fourth tick and the release add nothing once the
    // last position is reached.
    EXPECT_EQ(owner_.codes, (std::vector<int>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN}));
    EXPECT_EQ(owner_.bar.State().position, 90);
}

// The real timer runs here. The first step comes from the press itself, and the first repeat waits
// at least 450 ms.
TEST_F(ScrollBar, TheRepeatWaitsLongerBeforeItsFirstStep) {
    Press(95);
    std::vector<DWORD> ticks;
    const DWORD start = ::GetTickCount();
    MSG msg;
    // The loop waits for three timer messages, for at most 3 seconds, dispatching each as it comes
    // so the bar can restart its timer at the faster rate.
    while (ticks.size() < 3 && ::GetTickCount() - start < 3000) {
        if (::PeekMessageW(&msg, owner_.bar.Handle(), WM_TIMER, WM_TIMER, PM_REMOVE)) {
            ticks.push_back(::GetTickCount() - start);
            ::DispatchMessageW(&msg);
        } else {
            ::Sleep(5);
        }
    }
    Release(95);
    ASSERT_EQ(ticks.size(), 3u);
    // Measured from just after the press, so the first repeat's delay includes the wait before
    // repeating starts.
    EXPECT_GE(ticks[0], 450u);
    EXPECT_LT(ticks[2] - ticks[1], 400u);  // the later steps come much faster
    // The press plus three repeats. The position starts at 0, so nothing stops the steps early.
    EXPECT_EQ(owner_.codes.size(), 4u);
}

TEST_F(ScrollBar, TheTrackPagesAndADragEndsAtTheLastPosition) {
    // With the thumb at the top, 80 lies in the track below it, which pages down by one page.
    Press(80);  // after the thumb
    Release(80);
    // One page from 0 is 10.
    EXPECT_EQ(owner_.bar.State().position, 10);
    // Drag the thumb (now at 13 + 10 * 62 / 90 = 19) far past the end.
    const int thumb = owner_.bar.Layout().thumbStart + 2;
    Press(thumb);
    ::SendMessageW(owner_.bar.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, thumb + 500));
    Release(thumb + 500);
    EXPECT_EQ(owner_.codes, (std::vector<int>{SB_PAGEDOWN, SB_THUMBTRACK, SB_THUMBPOSITION}));
    // The drag stops at the last position, 90, and not at the maximum, 99.
    EXPECT_EQ(owner_.bar.State().position, 90);
}

// Row texts "row 0" to "row count-1", for filling lists.
std::vector<std::wstring> Numbered(int count) {
    std::vector<std::wstring> rows;
    for (int i = 0; i < count; ++i) rows.push_back(L"row " + std::to_wstring(i));
    return rows;
}

// Three pages, each holding a wrapped list, show that every frame keeps its own page as first
// parent. A click on the middle list reaches only its own page.
TEST(SkinScrollWnd, TheWrappedListScrollsFromItsBarAndTheWheelAndStillTalksToItsPage) {
    Owner pages[3];
    CListBoxEx lists[3];
    win::CBitmap skin = ScrollSkin();
    // Each frame is kept as the raw pointer Wrap returns, and is used only while the pages exist.
    CSkinScrollWnd* frames[3] = {};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(pages[i].Create(true));
        ASSERT_TRUE(lists[i].Create(pages[i].Handle(), {10, 10, 160, 10 + 18 * 5}, 40 + i));
        for (const auto& row : Numbered(50)) lists[i].AddRow(row);
        // Wrap puts a frame with a skinned bar around the existing list and returns it. A null
        // result means the wrap failed.
        frames[i] = CSkinScrollWnd::Wrap(lists[i].Handle(), skin.Get());
        ASSERT_NE(frames[i], nullptr);
    }
    // FirstParent is the page the list had before it was wrapped, not the frame.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frames[i]->FirstParent(), pages[i].Handle());

    CListBoxEx& list = lists[1];
    CSkinScrollBar& bar = frames[1]->VerticalBar();
    EXPECT_TRUE(::IsWindowVisible(bar.Handle()));
    // 50 rows give the skinned bar a maximum of 49, taken from the list's own scroll range.
    EXPECT_EQ(bar.State().maximum, 49);

    // The skinned bar's second arrow scrolls the list one row.
    const int length = bar.Layout().length;
    ::SendMessageW(bar.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, length - 2));
    ::SendMessageW(bar.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, length - 2));
    // length is the bar's full length, so length - 2 lies in the second arrow. One step there
    // scrolls the list by a row, and the bar follows.
    EXPECT_EQ(::SendMessageW(list.Handle(), LB_GETTOPINDEX, 0, 0), 1);
    EXPECT_EQ(bar.State().position, 1);

    // The wheel on the list moves the skinned thumb along.
    ::SendMessageW(list.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    // The wheel goes to the list, not the bar, yet the bar's position follows it to 2.
    EXPECT_EQ(::SendMessageW(list.Handle(), LB_GETTOPINDEX, 0, 0), 2);
    EXPECT_EQ(bar.State().position, 2);

    // A click on a row reaches the list's own page, not another.
    for (auto& page : pages) page.commands = 0;
    // Emptied first, so only what the click causes is counted.
    pages[1].Drain();
    ::SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 5));
    ::SendMessageW(list.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(20, 5));
    pages[1].Drain();
    // The commands come from the click on the row, and only the page holding the middle list
    // receives them.
    EXPECT_GE(pages[1].commands, 1);
    EXPECT_EQ(pages[0].commands + pages[2].commands, 0);
    // The right-click is reported with the list number that is current when it happens.
    list.listNumber = 3;
    ::SendMessageW(list.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(20, 5));
    EXPECT_EQ(pages[1].Drain(kListRightClick).size(), 1u);
}

// A list with its scroll bar on the left is wrapped. The frame must put the skinned bar on the
// left and the rows to its right.
TEST(SkinScrollWnd, AWindowWithItsBarAtTheLeftGetsTheSkinnedBarThere) {
    Owner page;
    ASSERT_TRUE(page.Create(true));
    CListBoxEx list;
    ASSERT_TRUE(list.Create(page.Handle(), {10, 10, 160, 10 + 18 * 5}, 40));
    for (const auto& row : Numbered(50)) list.AddRow(row);
    ::SetWindowLongPtrW(list.Handle(), GWL_EXSTYLE,
                        ::GetWindowLongPtrW(list.Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
    ::SetWindowPos(list.Handle(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    // The extended style and SWP_FRAMECHANGED come before the wrap, so the frame sees the list
    // with its bar already on the left.
    win::CBitmap skin = ScrollSkin();
    CSkinScrollWnd* frame = CSkinScrollWnd::Wrap(list.Handle(), skin.Get());
    ASSERT_NE(frame, nullptr);

    RECT frameRect, barRect;
    ::GetWindowRect(frame->Handle(), &frameRect);
    ::GetWindowRect(frame->VerticalBar().Handle(), &barRect);
    // The bar lies along the frame's left edge and reaches its bottom.
    EXPECT_EQ(barRect.left, frameRect.left);
    EXPECT_EQ(barRect.bottom, frameRect.bottom);
    // The rows begin right after the skinned bar and reach the frame's
    // right edge: the list's own bar is out of sight.
    POINT origin{0, 0};
    ::ClientToScreen(list.Handle(), &origin);
    EXPECT_EQ(origin.x, barRect.right);
    RECT rows;
    ::GetClientRect(list.Handle(), &rows);
    EXPECT_EQ(origin.x + rows.right, frameRect.right);

    ::SendMessageW(frame->VerticalBar().Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
                   MAKELPARAM(5, frame->VerticalBar().Layout().length - 2));
    ::SendMessageW(frame->VerticalBar().Handle(), WM_LBUTTONUP, 0,
                   MAKELPARAM(5, frame->VerticalBar().Layout().length - 2));
    EXPECT_EQ(::SendMessageW(list.Handle(), LB_GETTOPINDEX, 0, 0), 1);
}

// Three endings of a raw wrapped list box: the page destroyed while wrapped, the list destroyed
// before the page, or an explicit Unwrap. In each, the frame window is gone by the end.
TEST(SkinScrollWnd, EveryWayOfEndingLeavesOneFrameFreedOnce) {
    win::CBitmap skin = ScrollSkin();
    // 0: the page goes with the list still wrapped; 1: the list goes
    // alone, then the page; 2: the owner unwraps, then the page goes.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        Owner page;
        ASSERT_TRUE(page.Create());
        // A plain system list box, not a CListBoxEx, with identifier 12 and its own vertical
        // scroll bar.
        const HWND list = ::CreateWindowExW(0, L"LISTBOX", L"", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER, 10, 10,
                                            100, 60, page.Handle(), reinterpret_cast<HMENU>(12), nullptr, nullptr);
        for (const auto& row : Numbered(20))
            ::SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
        CSkinScrollWnd* frame = CSkinScrollWnd::Wrap(list, skin.Get());
        ASSERT_NE(frame, nullptr);
        const HWND frameWindow = frame->Handle();
        // The frame takes over the list's identifier as a child of the page.
        EXPECT_EQ(::GetDlgCtrlID(frameWindow), 12);
        // Destroying the list alone leaves the frame in place but clears what it wraps.
        if (way == 1) {
            ::DestroyWindow(list);
            EXPECT_TRUE(::IsWindow(frameWindow));
            EXPECT_EQ(frame->Wrapped(), nullptr);
        }
        // Unwrap destroys the frame, puts the list back under the page, and forgets the link, so
        // FrameOf gives null.
        if (way == 2) {
            CSkinScrollWnd::Unwrap(list);
            EXPECT_FALSE(::IsWindow(frameWindow));
            EXPECT_EQ(::GetParent(list), page.Handle());
            EXPECT_EQ(CSkinScrollWnd::FrameOf(list), nullptr);
            // Its own procedure again: it still answers as a list.
            EXPECT_EQ(::SendMessageW(list, LB_GETCOUNT, 0, 0), 20);
        }
        ::DestroyWindow(page.Handle());
        // Every way ends with the frame and the list gone once the page is destroyed.
        EXPECT_FALSE(::IsWindow(frameWindow));
        EXPECT_FALSE(::IsWindow(list));
    }
}

// --- resources ---------------------------------------------------------------

TEST(ControlResources, CreatingAndDestroyingLeavesNothingBehind) {
    // Every control is made, used and destroyed in a loop. The GDI and USER object counts must be
    // the same after 200 rounds as after the first.
    test::TempFolder folder;
    const std::wstring thumb = WriteThumb(folder);
    const win::CBitmap skin = ScrollSkin();
    Owner owner;
    ASSERT_TRUE(owner.Create());
    // Each control lives only for one call of this lambda, so their destructors run at its end.
    // The frame is the one window destroyed explicitly, and the list inside it goes with it.
    auto cycle = [&] {
        CTextLabel label;
        label.Create(owner.Handle(), {0, 0, 80, 20});
        label.SetText(L"label", 1);
        ::UpdateWindow(label.Handle());
        CBmpEdit edit;
        edit.Create(owner.Handle(), {0, 20, 80, 40}, 1);
        // A DC of the edit, released when the lambda ends. It is passed with WM_CTLCOLOREDIT so
        // the edit's colour answer runs in every round.
        const win::CWindowDc dc(edit.Handle());
        ::SendMessageW(owner.Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.Get()),
                       reinterpret_cast<LPARAM>(edit.Handle()));
        CClickHSlider slider;
        slider.Create(thumb, owner.Handle(), 2, {0, 40, 200, 56});
        CListBoxEx list;
        list.Create(owner.Handle(), {0, 60, 100, 120}, 3);
        list.AddRow(L"row", 0);
        list.AddAndEdit();
        ::UpdateWindow(list.Handle());
        CExMenu menu(nullptr), sub(nullptr);
        sub.Append(5, L"sub");
        menu.Append(4, L"item", &sub);
        CSkinScrollWnd* frame = CSkinScrollWnd::Wrap(list.Handle(), skin.Get());
        ::UpdateWindow(owner.Handle());
        if (frame) ::DestroyWindow(frame->Handle());  // with the list inside it
    };
    cycle();  // classes registered, fonts looked up once
    const test::GuiCounts before = test::CountGuiObjects();
    ASSERT_GT(before.gdi, 0u);
    ASSERT_GT(before.user, 0u);
    // Any object left over per round would add up over 200 rounds and show as a difference in the
    // counts.
    for (int i = 0; i < 200; ++i) cycle();
    const test::GuiCounts after = test::CountGuiObjects();
    // Compared exactly: after the warm-up round, no round may create an object it does not
    // destroy.
    EXPECT_EQ(after.gdi, before.gdi);
    EXPECT_EQ(after.user, before.user);
}

}  // namespace
