// ControlGallery: every skinned control of Option in its states, on the
// skin's background, with the pictures of a program folder's skin.
//
//   ControlGallery.exe PROGRAM-FOLDER OUTPUT-FOLDER
//
// Writes OUTPUT-FOLDER\controls.bmp: the gallery window as the screen shows
// it, with the owner-drawn menu and its submenu open over it.
#include <windows.h>

#include <objbase.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "option/controls/bmp_edit_win.h"
#include "option/controls/ex_menu_win.h"
#include "option/controls/list_box_ex_win.h"
#include "option/controls/skin_scroll_bar_win.h"
#include "option/controls/skin_scroll_wnd_win.h"
#include "option/controls/slider_win.h"
#include "option/controls/text_label_win.h"
#include "option/skin/cut_out_win.h"
#include "option/skin/picture_win.h"
#include "option/skin/skinned_dialog_win.h"
#include "winlib/bitmap.h"
#include "winlib/window.h"

using namespace tamber;
using namespace tamber::controls;

namespace {

// The size of the window, of its background bitmap and of the area WM_PAINT copies.
constexpr int kWidth = 620, kHeight = 400;
// Red, green and blue are all 0x1F, so the value means the same colour whether read as a COLORREF
// or as a bitmap pixel.
constexpr COLORREF kBackground = 0x1F1F1F;  // the skin's window background
// The id of the one-shot timer that takes the photograph while the menu is open.
constexpr UINT_PTR kPhotoTimer = 1;
// The keys under which each list stores its two row pictures; AddRow picks one of them per row.
constexpr int kMacroPicture = 2, kKeyPicture = 3;

// Dispatches every queued message, sleeps 10 ms and repeats until ms have passed. The unsigned
// difference stays correct across tick wraparound.
void Pump(DWORD ms) {
    const DWORD start = ::GetTickCount();
    MSG msg;
    while (::GetTickCount() - start < ms) {
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageW(&msg);
        }
        ::Sleep(10);
    }
}

// Build creates the window and its controls. ShowMenu then runs the menu, and the timer that fires
// inside the menu's loop takes the photograph and ends the menu. output must end in a separator,
// and ok reports whether the picture was written.
class CGallery : public win::CWindow {
public:
    std::wstring output;
    bool ok = false;

    // The order matters: the slider backgrounds are cut from the finished background, and AddLists
    // loads scrollSkin_, which AddBars then uses.
    bool Build() {
        CreateArgs args;
        args.className = L"TamberControlGallery";
        args.title = L"Control gallery";
        args.style = WS_POPUP | WS_CLIPCHILDREN;
        args.x = 20;
        args.y = 20;
        args.width = kWidth;
        args.height = kHeight;
        if (!Create(args)) return false;
        MakeBackground();
        AddLabels();
        AddEdits();
        AddSliders();
        AddLists();
        AddBars();
        return true;
    }

    // Opens the menu with its submenu and photographs it all.
    void ShowMenu() {
        // Held as a member so that the font outlives both menus drawn with it.
        menuFont_ = skin::MakeSkinFont(17, 6);
        menu_ = std::make_unique<CExMenu>(menuFont_.Get());
        sub_ = std::make_unique<CExMenu>(menuFont_.Get());
        sub_->Append(31, L"Record keys");
        sub_->Append(32, L"Insert a pause");
        menu_->Append(21, L"New macro");
        menu_->Append(22, L"Edit", sub_.get());
        menu_->Append(CExMenu::kSeparator, L"");
        menu_->Append(23, L"Delete", nullptr, true);
        menu_->Append(24, L"Sensor", nullptr, false, true);
        menu_->Append(CExMenu::kHiddenItem, L"hidden");
        // The keys are posted before Track, so they wait in the queue until the menu's loop reads
        // them: down, down, right leads toward the submenu of "Edit", the second item.
        for (UINT key : {VK_DOWN, VK_DOWN, VK_RIGHT}) ::PostMessageW(Handle(), WM_KEYDOWN, key, 1);
        ::SetTimer(Handle(), kPhotoTimer, 600, nullptr);
        // Given in client coordinates and turned into screen coordinates, which is what Track
        // takes.
        POINT at{430, 250};
        ::ClientToScreen(Handle(), &at);
        // Returns only after the timer's EndMenu, so by then the photograph has already been
        // taken.
        menu_->Track(Handle(), at.x, at.y);
    }

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        // Copies the whole background bitmap. WS_CLIPCHILDREN keeps that copy off the controls.
        case WM_PAINT: {
            PAINTSTRUCT ps;
            const HDC dc = ::BeginPaint(Handle(), &ps);
            win::CMemoryDc source(::CreateCompatibleDC(dc));
            const win::CSelectObject select(source.Get(), background_.Get());
            ::BitBlt(dc, 0, 0, kWidth, kHeight, source.Get(), 0, 0, SRCCOPY);
            ::EndPaint(Handle(), &ps);
            return 0;
        }
        // WM_PAINT covers the whole client area, so the erase is skipped.
        case WM_ERASEBKGND: return TRUE;
        case WM_TIMER:
            // The timer is killed first so that it fires only once, even though the menu's loop
            // keeps dispatching.
            if (wParam == kPhotoTimer) {
                ::KillTimer(Handle(), kPhotoTimer);
                PhotographAs(L"controls.bmp");
                ::EndMenu();
            }
            return 0;
        default: return CWindow::OnMessage(message, wParam, lParam);
        }
    }

private:
    // Skin picture paths come from CSkinnedDialog::SkinFile, after wmain has set the program
    // folder.
    static std::wstring Skin(const wchar_t* name) { return skin::CSkinnedDialog::SkinFile(name); }

    void MakeBackground() {
        void* bits = nullptr;
        // A top-down bitmap, so pixel (x, y) is px[y * kWidth + x], counted from the top row.
        background_ = win::CreateTopDownBitmap(kWidth, kHeight, &bits);
        auto* px = static_cast<std::uint32_t*>(bits);
        // The grooves lie on rows 128, 162 and 196, each 8 rows below a slider's top at 120 + 34i,
        // and run over x 24 to 223, the width of the slider rectangles.
        for (int i = 0; i < kWidth * kHeight; ++i) px[i] = 0x1F1F1F;
        // The grooves the sliders run in, as a page's picture has them.
        for (int row = 0; row < 3; ++row)
            for (int x = 24; x < 224; ++x) px[(128 + row * 34) * kWidth + x] = 0x3A3A3A;
    }

    // A left-aligned label, 260 by 18, drawn on the skin's background colour.
    void Heading(int x, int y, const wchar_t* text) {
        auto label = std::make_unique<CTextLabel>();
        label->background = kBackground;
        label->leftAlign = true;
        label->Create(Handle(), {x, y, x + 260, y + 18});
        label->SetText(text, 0);
        labels_.push_back(std::move(label));
    }

    void AddLabels() {
        Heading(16, 8, L"CTextLabel: centred and left-aligned");
        for (int i = 0; i < 2; ++i) {
            auto label = std::make_unique<CTextLabel>();
            label->leftAlign = i == 1;
            label->Create(Handle(), {16 + i * 130, 28, 136 + i * 130, 48});
            label->SetText(i == 0 ? L"1600 CPI" : L"Profile 2", i);
            labels_.push_back(std::move(label));
        }
    }

    // Control ids 10 to 12. The middle edit takes numbers only and the third is disabled.
    void AddEdits() {
        Heading(16, 56, L"CBmpEdit: text, numbers only, disabled");
        const wchar_t* texts[] = {L"My profile", L"1600", L"800"};
        for (int i = 0; i < 3; ++i) {
            auto edit = std::make_unique<CBmpEdit>();
            edit->numbersOnly = i == 1;
            edit->Create(Handle(), {16 + i * 90, 76, 96 + i * 90, 98}, 10 + i);
            ::SetWindowTextW(edit->Handle(), texts[i]);
            if (i == 2) ::EnableWindow(edit->Handle(), FALSE);
            edits_.push_back(std::move(edit));
        }
    }

    void AddSliders() {
        Heading(16, 104, L"CClickHSlider: minimum, middle, maximum");
        const int values[] = {0, 5, 10};
        for (int i = 0; i < 3; ++i) {
            const RECT rect{24, 120 + i * 34, 224, 140 + i * 34};
            auto slider = std::make_unique<CClickHSlider>();
            // A slider whose thumb picture fails to load is left out, so sliders_ can hold fewer
            // than three.
            if (!slider->Create(Skin(L"slider_thumb.bmp"), Handle(), 20 + i, rect)) continue;
            // The slider's own background is cut from the same rectangle of the page picture, so
            // its groove shows behind the thumb.
            slider->SetBackground(skin::CutOut(background_.Get(), {rect.left, rect.top, rect.right, rect.bottom}));
            slider->SetRange(0, 10, true);
            slider->Thumb().SetPosition(values[i]);
            sliders_.push_back(std::move(slider));
        }
    }

    // Both lists share the scroll bar picture, which AddBars reuses later.
    void AddLists() {
        Heading(300, 8, L"CListBoxEx in CSkinScrollWnd (bar right, bar left); in-place edit");
        skin::LoadPicture(Skin(L"scroll_bar.bmp"), scrollSkin_);
        skin::LoadPicture(Skin(L"row_macro.bmp"), macroPicture_);
        skin::LoadPicture(Skin(L"row_key.bmp"), keyPicture_);
        for (int i = 0; i < 2; ++i) {
            auto list = std::make_unique<CListBoxEx>();
            // Each list is 146 wide and 9 rows of 18 tall, with ids 30 and 31.
            list->Create(Handle(), {300 + i * 156, 28, 446 + i * 156, 28 + 18 * 9}, 30 + i);
            list->SetPicture(kMacroPicture, macroPicture_.Get());
            list->SetPicture(kKeyPicture, keyPicture_.Get());
            // 24 rows, more than the 9 visible, so the bars can scroll. Every third row is a key
            // with the key picture: row index 2 reads "Key 3".
            for (int row = 0; row < 24; ++row)
                list->AddRow((row % 3 == 2 ? L"Key " : L"Macro ") + std::to_wstring(row + 1),
                             row % 3 == 2 ? kKeyPicture : kMacroPicture);
            // The first list selects row index 2, "Key 3".
            if (i == 0) {
                ::SendMessageW(list->Handle(), LB_SETCURSEL, 2, 0);
                CSkinScrollWnd::Wrap(list->Handle(), scrollSkin_.Get());
            } else {
                // The second list keeps its bar at the left.
                ::SetWindowLongPtrW(list->Handle(), GWL_EXSTYLE,
                                    ::GetWindowLongPtrW(list->Handle(), GWL_EXSTYLE) | WS_EX_LEFTSCROLLBAR);
                ::SetWindowPos(list->Handle(), nullptr, 0, 0, 0, 0,
                               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
                // The frame change above is applied before wrapping, so that Wrap sees the bar on
                // the left.
                CSkinScrollWnd::Wrap(list->Handle(), scrollSkin_.Get());
                // Starts an in-place edit on a new row and fills the edit box.
                list->AddAndEdit();
                ::SetWindowTextW(list->EditWindow(), L"New macro");
            }
            lists_.push_back(std::move(list));
        }
    }

    void AddBars() {
        Heading(16, 228, L"CSkinScrollBar: normal, hover, pressed, dragging");
        for (int i = 0; i < 4; ++i) {
            auto bar = std::make_unique<CSkinScrollBar>();
            // Four vertical bars, 13 by 120, with ids 40 to 43.
            bar->Create(Handle(), {16 + i * 60, 250, 16 + 13 + i * 60, 370}, 40 + i, true);
            bar->SetSkin(scrollSkin_.Get());
            bar->SetState({0, 99, 20, 30});
            bars_.push_back(std::move(bar));
        }
        auto horizontal = std::make_unique<CSkinScrollBar>();
        // One horizontal bar, 240 by 13, with id 45; its last state value is 60 where the vertical
        // bars have 30.
        horizontal->Create(Handle(), {16, 378, 256, 391}, 45, false);
        horizontal->SetSkin(scrollSkin_.Get());
        horizontal->SetState({0, 99, 20, 60});
        bars_.push_back(std::move(horizontal));
    }

    // The states that need the mouse, set just before the photograph; the
    // last one keeps the capture.
    void PoseBars() {
        // The hover bar gets a mouse move at (5, 3). The pressed bar is clicked at y 117, near the
        // far end of its 120-pixel height; its timer 1 is then killed and its capture released, so
        // the drag bar can take the capture.
        const HWND hover = bars_[1]->Handle(), pressed = bars_[2]->Handle(), drag = bars_[3]->Handle();
        ::SendMessageW(hover, WM_MOUSEMOVE, 0, MAKELPARAM(5, 3));
        ::SendMessageW(pressed, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 117));
        ::KillTimer(pressed, 1);
        ::ReleaseCapture();
        // Grabs the drag bar 3 pixels into its thumb, as Layout places it, then moves 30 pixels
        // with the button held.
        const int thumb = bars_[3]->Layout().thumbStart + 3;
        ::SendMessageW(drag, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, thumb));
        ::SendMessageW(drag, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, thumb + 30));
        ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }

    void PhotographAs(const wchar_t* name) {
        // Runs from the timer inside the menu's loop, so the open menu is on screen when the
        // capture is taken.
        PoseBars();
        ::RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
        ::GdiFlush();
        // What a window paints reaches the display only while the thread
        // waits for messages.
        Pump(300);
        RECT r;
        ::GetWindowRect(Handle(), &r);

        // Captures the window's rectangle from the screen, including whatever lies over it, such
        // as the menu.
        std::vector<std::uint32_t> pixels = win::CaptureScreen(r);
        // The screen has no alpha and GDI's fills leave the fourth byte 0: a
        // picture written as it comes would read as fully transparent.
        for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
        // ok is true only when the capture is not empty and the file was written.
        ok = !pixels.empty() && win::WriteBitmapFile(output + name, r.right - r.left, r.bottom - r.top, pixels);
    }

    // Members are destroyed in reverse order: the menus and controls first, then the font, then
    // the bitmaps, so every picture outlives the controls that draw with it.
    win::CBitmap background_, scrollSkin_, macroPicture_, keyPicture_;
    win::CFont menuFont_;
    std::vector<std::unique_ptr<CTextLabel>> labels_;
    std::vector<std::unique_ptr<CBmpEdit>> edits_;
    std::vector<std::unique_ptr<CClickHSlider>> sliders_;
    std::vector<std::unique_ptr<CListBoxEx>> lists_;
    std::vector<std::unique_ptr<CSkinScrollBar>> bars_;
    std::unique_ptr<CExMenu> menu_, sub_;
};

}  // namespace

// Exit code 2 is for usage errors; 1 means the window could not be built or the photograph was not
// written.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fwprintf(stderr, L"usage: ControlGallery PROGRAM-FOLDER OUTPUT-FOLDER\n");
        return 2;
    }
    std::wstring folder = argv[1], output = argv[2];
    // A trailing backslash is added so that file names can be appended directly; output +
    // L"controls.bmp" relies on it.
    if (folder.back() != L'\\') folder += L'\\';
    if (output.back() != L'\\') output += L'\\';
    ::CoInitialize(nullptr);
    // Set before Build, which loads skin pictures through the program folder.
    skin::CSkinnedDialog::SetProgramFolder(folder);
    CGallery gallery;
    gallery.output = output;
    if (!gallery.Build()) return 1;
    ::ShowWindow(gallery.Handle(), SW_SHOW);
    ::SetForegroundWindow(gallery.Handle());
    ::UpdateWindow(gallery.Handle());
    // Gives the window half a second to paint before the menu opens.
    Pump(500);
    // Blocks until the menu ends, so ok is final when it returns.
    gallery.ShowMenu();
    ::CoUninitialize();
    if (!gallery.ok) std::fwprintf(stderr, L"ControlGallery: the photograph was not written\n");
    return gallery.ok ? 0 : 1;
}
