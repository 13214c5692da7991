#include "monitor/events/tilt_scroll_win.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "winlib/handles.h"

// Real windows of the listed classes, the real cursor and real injected
// clicks, in this process: a tilt is scrolled, the queue is pumped, and the
// recording window procedure tells what arrived where. The cursor is shared
// by every program of the Wine prefix, so these tests want no other program
// of the prefix moving it while they run.

using namespace tamber;

// Beside POINT in the global namespace, where the assertions look for it.
bool operator==(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

namespace {

struct Arrival {
    HWND wnd;  // null: a thread message, posted to no window
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool duringCall;  // arrived before TiltScroll returned: sent, not posted
};

std::vector<Arrival> g_arrivals;
bool g_inCall = false;

LRESULT CALLBACK RecordingProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_KEYDOWN:
        case WM_KEYUP:
            g_arrivals.push_back({wnd, message, wParam, lParam, g_inCall});
            break;
    }
    return ::DefWindowProcW(wnd, message, wParam, lParam);
}

// Clicks as the input system saw them, before any window got them.
struct Click {
    WPARAM message;
    POINT at;
    bool injected;
};

std::vector<Click> g_clicks;

LRESULT CALLBACK ClickHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && wParam != WM_MOUSEMOVE && wParam != WM_MOUSEWHEEL) {
        const auto& info = *reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        g_clicks.push_back({wParam, info.pt, (info.flags & LLMHF_INJECTED) != 0});
    }
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

// "TiltTestPlain" stands for any program's window; the rest are the classes
// the scroll treats apart (ScrollBar is the system's own control).
constexpr const wchar_t* kTestClasses[] = {
    L"TiltTestPlain", L"_WwG", L"AVL_AVView", L"EXCEL7", L"paneClassDC", L"VISIOG", L"PSViewC", L"EditControl",
    L"FrontPageEditorDocumentView", L"OGrid", L"OFormSub", L"OPrtPrevPage", L"MozillaWindowClass",
    L"Internet Explorer_Server", L"AVL_AVScrollBar", L"AfxWnd42", L"AfxWnd70", L"NUIScrollbar", L"Progman",
    L"SHELLDLL_DefView", L"SysListView32",
};
constexpr const wchar_t kPlain[] = L"TiltTestPlain";

bool RegisterTestClasses() {
    static const bool registered = [] {
        for (const wchar_t* name : kTestClasses) {
            WNDCLASSEXW wc{};
            wc.cbSize = sizeof wc;
            wc.lpfnWndProc = RecordingProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
            wc.lpszClassName = name;
            if (!::RegisterClassExW(&wc)) return false;
        }
        return true;
    }();
    return registered;
}

HWND MakeChild(HWND parent, const wchar_t* windowClass, int x, int y, int width, int height, DWORD style = 0) {
    return ::CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

int BarHeight() { return ::GetSystemMetrics(SM_CYHSCROLL); }

// A horizontal scroll-bar control with a range, so that its arrows work.
HWND MakeBar(HWND parent, int x, int y, int width, DWORD style = SBS_HORZ) {
    const bool vertical = (style & SBS_VERT) != 0;
    const HWND bar = MakeChild(parent, L"ScrollBar", x, y, vertical ? BarHeight() : width,
                               vertical ? width : BarHeight(), style);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 10, 50, 0};
    ::SetScrollInfo(bar, SB_CTL, &info, FALSE);
    return bar;
}

RECT WindowRect(HWND wnd) {
    RECT r{};
    ::GetWindowRect(wnd, &r);
    return r;
}

POINT CursorPos() {
    POINT p{};
    ::GetCursorPos(&p);
    return p;
}

std::string Describe(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

// Posted messages are all there after one pass; injected clicks may take the
// input system a moment.
void Pump(DWORD milliseconds = 100) {
    const DWORD end = ::GetTickCount() + milliseconds;
    do {
        MSG msg;
        while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!msg.hwnd) g_arrivals.push_back({nullptr, msg.message, msg.wParam, msg.lParam, false});
            ::DispatchMessageW(&msg);
        }
        ::Sleep(5);
    } while (static_cast<LONG>(end - ::GetTickCount()) > 0);
}

std::vector<Arrival> Tilt(int step, int speed) {
    g_arrivals.clear();
    g_clicks.clear();
    g_inCall = true;
    TiltScroll(step, speed);
    g_inCall = false;
    Pump();
    return g_arrivals;
}

// Each of `seen` is `message` with these parameters, posted to `to`, and
// there are `count` of them.
void ExpectPosted(const std::vector<Arrival>& seen, HWND to, UINT message, WPARAM wParam, LPARAM lParam,
                  std::size_t count) {
    EXPECT_EQ(seen.size(), count);
    for (const Arrival& a : seen) {
        EXPECT_EQ(a.wnd, to);
        EXPECT_EQ(a.message, message);
        EXPECT_EQ(a.wParam, wParam);
        EXPECT_EQ(a.lParam, lParam);
        EXPECT_FALSE(a.duringCall) << "sent instead of posted";
    }
}

class SwappedButtons {
public:
    SwappedButtons() : was_(::GetSystemMetrics(SM_SWAPBUTTON) != 0) { ::SwapMouseButton(TRUE); }
    ~SwappedButtons() { ::SwapMouseButton(was_); }
    SwappedButtons(const SwappedButtons&) = delete;
    SwappedButtons& operator=(const SwappedButtons&) = delete;

private:
    BOOL was_;
};

struct WindowDestroyer {
    void operator()(HWND wnd) const { ::DestroyWindow(wnd); }
};

class TiltScrollTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(RegisterTestClasses());
        saved_cursor_ = CursorPos();
        Pump(20);
        g_arrivals.clear();
        g_clicks.clear();
    }

    void TearDown() override {
        DestroyWindows();
        ::SetCursorPos(saved_cursor_.x, saved_cursor_.y);
        Pump(20);
    }

    // Top-level windows lie above anything else on the display; their
    // children go with them. They are shown without activation: Wine hands an
    // activated window to the window manager and, when it is destroyed,
    // waits two seconds for a manager that a bare X server does not have.
    HWND TopLevel(const wchar_t* windowClass, int x, int y, int width, int height, DWORD style = 0) {
        const HWND wnd = ::CreateWindowExW(WS_EX_TOPMOST, windowClass, L"", WS_POPUP | style, x, y, width, height,
                                           nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
        if (!wnd) return nullptr;
        windows_.emplace_back(wnd);
        ::SetWindowPos(wnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        return wnd;
    }

    // The usual frame of a test: 480 × 320 at (200, 150).
    HWND Frame(const wchar_t* windowClass, DWORD style = 0) { return TopLevel(windowClass, 200, 150, 480, 320, style); }

    void DestroyWindows() {
        windows_.clear();
        Pump(20);
        g_arrivals.clear();
    }

    // Puts the cursor on a point of `wnd`'s client area and makes sure that
    // `under` is the window there.
    void PointAt(HWND wnd, int x, int y, HWND under) {
        POINT p{x, y};
        ::ClientToScreen(wnd, &p);
        ASSERT_TRUE(::SetCursorPos(p.x, p.y));
        ASSERT_EQ(CursorPos(), p);
        ASSERT_EQ(::WindowFromPoint(p), under);
    }
    void PointAt(HWND wnd, int x, int y) { PointAt(wnd, x, y, wnd); }

    POINT saved_cursor_{};
    std::vector<std::unique_ptr<HWND__, WindowDestroyer>> windows_;
};

TEST_F(TiltScrollTest, ListedClassesScrollTheBarsParent) {
    constexpr const wchar_t* kClasses[] = {
        L"_WwG", L"AVL_AVView", L"paneClassDC", L"VISIOG", L"PSViewC", L"EditControl",
        L"FrontPageEditorDocumentView", L"OGrid", L"OFormSub", L"OPrtPrevPage",
    };
    const struct {
        int step, speed;
        WPARAM code;
        std::size_t count;
    } tilts[] = {{1, 3, SB_LINELEFT, 3}, {-1, 2, SB_LINERIGHT, 2}, {-2, 3, SB_LINERIGHT, 6}};
    for (const wchar_t* windowClass : kClasses) {
        for (const auto& t : tilts) {
            SCOPED_TRACE(testing::Message() << windowClass << " step " << t.step);
            const HWND view = Frame(windowClass);
            const HWND bar = MakeBar(view, 0, 320 - BarHeight(), 480);
            PointAt(view, 240, 100);
            ExpectPosted(Tilt(t.step, t.speed), view, WM_HSCROLL, t.code, reinterpret_cast<LPARAM>(bar), t.count);
            DestroyWindows();
        }
    }
}

TEST_F(TiltScrollTest, OtherClassesGetTheScrollThemselves) {
    // The window under the cursor is told, with lParam 0, whichever target
    // the search found for it.
    const struct {
        const char* what;
        const wchar_t* windowClass;
        DWORD style;
        bool barInside;
    } cases[] = {
        {"a window with its own horizontal bar", kPlain, WS_HSCROLL, false},
        {"a window with a bar control inside", kPlain, 0, true},
        {"a browser view, which needs no bar", L"Internet Explorer_Server", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND wnd = Frame(c.windowClass, c.style);
        if (c.barInside) MakeBar(wnd, 0, 320 - BarHeight(), 480);
        PointAt(wnd, 240, 100);
        ExpectPosted(Tilt(1, 3), wnd, WM_HSCROLL, SB_LINELEFT, 0, 3);
        ExpectPosted(Tilt(-1, 1), wnd, WM_HSCROLL, SB_LINERIGHT, 0, 1);
        DestroyWindows();
    }
}

TEST_F(TiltScrollTest, NothingHappensWithoutSpeedOrTarget) {
    win::CHook hook(::SetWindowsHookExW(WH_MOUSE_LL, ClickHook, ::GetModuleHandleW(nullptr), 0));
    ASSERT_TRUE(hook);
    const struct {
        const char* what;
        const wchar_t* windowClass;
        DWORD style;
        std::function<void(HWND)> inside;
        int step, speed;
    } cases[] = {
        {"no scroll bar at all", kPlain, 0, {}, 1, 3},
        {"only a vertical bar", kPlain, WS_VSCROLL, {}, 1, 3},
        {"a vertical bar control inside", kPlain, 0, [](HWND w) { MakeBar(w, 400, 0, 200, SBS_VERT); }, 1, 3},
        {"a bar control ending left of the cursor", kPlain, 0, [](HWND w) { MakeBar(w, 0, 280, 200); }, 1, 3},
        {"speed 0", kPlain, WS_HSCROLL, {}, 1, 0},
        {"negative speed", kPlain, WS_HSCROLL, {}, -1, -2},
        {"no step", kPlain, WS_HSCROLL, {}, 0, 3},
        {"speed 0 over a spreadsheet", L"EXCEL7", 0, [](HWND w) { MakeBar(w, 0, 300, 480); }, 1, 0},
        {"a spreadsheet without a bar", L"EXCEL7", 0, {}, 1, 3},
        // A click lands in whatever window is at the arrow: with no bar
        // control there, it would click into the sheet.
        {"a spreadsheet with its own bar style", L"EXCEL7", WS_HSCROLL, {}, 1, 3},
        {"a spreadsheet whose bar control is hidden", L"EXCEL7", 0,
         [](HWND w) { ::ShowWindow(MakeBar(w, 0, 300, 480), SW_HIDE); }, 1, 3},
        {"a spreadsheet whose bar's arrow a document window covers", L"EXCEL7", 0,
         [](HWND w) {
             // Made first, it lies above the bar made after it.
             MakeChild(w, kPlain, 0, 280, 60, 40);
             MakeBar(w, 0, 300, 480);
         },
         1, 3},
        // Top-level windows with their own bar: the parent they would be
        // scrolled through does not exist.
        {"a listed class without a parent", L"_WwG", WS_HSCROLL, {}, 1, 3},
        {"a browser window without parent or children", L"MozillaWindowClass", WS_HSCROLL, {}, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND wnd = Frame(c.windowClass, c.style);
        if (c.inside) c.inside(wnd);
        PointAt(wnd, 240, 100);
        const POINT before = CursorPos();
        EXPECT_TRUE(Tilt(c.step, c.speed).empty());
        EXPECT_TRUE(g_clicks.empty());
        EXPECT_EQ(CursorPos(), before);
        DestroyWindows();
    }
}

TEST_F(TiltScrollTest, DesktopIsNeverScrolled) {
    // A topmost window with a horizontal bar is the desktop's first child:
    // a search that went into the desktop would find it.
    TopLevel(kPlain, 700, 100, 300, 200, WS_HSCROLL);
    const POINT bare{20, 780};
    ASSERT_TRUE(::SetCursorPos(bare.x, bare.y));
    if (::WindowFromPoint(bare) != ::GetDesktopWindow())
        GTEST_SKIP() << "another program's window covers " << Describe(bare);

    EXPECT_EQ(CFindScrollBar(bare).FindHorizontalTarget(::GetDesktopWindow()), nullptr);
    // What the desktop window itself receives cannot be seen from this
    // process; nothing reaches these windows or this thread.
    EXPECT_TRUE(Tilt(1, 3).empty());
    EXPECT_EQ(CursorPos(), bare);
}

TEST_F(TiltScrollTest, DesktopIconViewIsNeverScrolled) {
    // The same list view with a horizontal bar, under the shell window and
    // under an ordinary one.
    const struct {
        const wchar_t* topClass;
        std::size_t count;
    } cases[] = {{L"Progman", 0}, {kPlain, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.topClass);
        const HWND top = Frame(c.topClass);
        const HWND shellView = MakeChild(top, L"SHELLDLL_DefView", 0, 0, 480, 320);
        const HWND list = MakeChild(shellView, L"SysListView32", 0, 0, 480, 320, WS_HSCROLL);
        PointAt(list, 200, 100);
        ExpectPosted(Tilt(1, 3), list, WM_HSCROLL, SB_LINELEFT, 0, c.count);
        DestroyWindows();
    }
}

TEST_F(TiltScrollTest, SpreadsheetBarIsClickedAtItsArrow) {
    win::CHook hook(::SetWindowsHookExW(WH_MOUSE_LL, ClickHook, ::GetModuleHandleW(nullptr), 0));
    ASSERT_TRUE(hook);
    const struct {
        int step, speed;
        bool leftArrow;
        WPARAM code;
    } cases[] = {{1, 3, true, SB_LINELEFT}, {-1, 2, false, SB_LINERIGHT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        const HWND sheet = Frame(L"EXCEL7");
        const HWND bar = MakeBar(sheet, 0, 320 - BarHeight(), 480);
        PointAt(sheet, 240, 100);
        const POINT before = CursorPos();
        const RECT r = WindowRect(bar);
        const POINT arrow{c.leftArrow ? r.left + 5 : r.right - 5, r.top + 5};

        g_arrivals.clear();
        g_clicks.clear();
        TiltScroll(c.step, c.speed);
        EXPECT_EQ(CursorPos(), before) << "cursor not put back";
        Pump(300);
        EXPECT_EQ(CursorPos(), before) << "cursor moved by the clicks";

        // A down and an up of the left button for each unit, at the arrow.
        ASSERT_EQ(g_clicks.size(), 2u * c.speed);
        for (std::size_t i = 0; i < g_clicks.size(); ++i) {
            const WPARAM button = i % 2 ? WM_LBUTTONUP : WM_LBUTTONDOWN;
            EXPECT_EQ(g_clicks[i].message, button) << "click event " << i;
            EXPECT_EQ(g_clicks[i].at, arrow) << Describe(g_clicks[i].at) << ", event " << i;
            EXPECT_TRUE(g_clicks[i].injected);
        }
        // The bar did what a click on its arrow does: one line per click,
        // told to the sheet. No scroll message of the sheet's own was posted.
        std::size_t lines = 0;
        for (const Arrival& a : g_arrivals) {
            EXPECT_EQ(a.wnd, sheet);
            EXPECT_EQ(a.message, static_cast<UINT>(WM_HSCROLL));
            EXPECT_EQ(a.lParam, reinterpret_cast<LPARAM>(bar));
            if (LOWORD(a.wParam) == c.code) {
                ++lines;
            } else {
                EXPECT_EQ(LOWORD(a.wParam), SB_ENDSCROLL);
            }
        }
        EXPECT_EQ(lines, static_cast<std::size_t>(c.speed));
        DestroyWindows();
    }
}

TEST_F(TiltScrollTest, SwappedButtonsClickWithTheRightButton) {
    SwappedButtons swapped;
    if (!::GetSystemMetrics(SM_SWAPBUTTON)) GTEST_SKIP() << "buttons cannot be swapped here";
    win::CHook hook(::SetWindowsHookExW(WH_MOUSE_LL, ClickHook, ::GetModuleHandleW(nullptr), 0));
    ASSERT_TRUE(hook);
    const HWND sheet = Frame(L"EXCEL7");
    const HWND bar = MakeBar(sheet, 0, 320 - BarHeight(), 480);
    PointAt(sheet, 240, 100);
    const POINT before = CursorPos();
    const RECT r = WindowRect(bar);

    Tilt(1, 2);
    // The hook sees the physical button. With swapped buttons the right one
    // makes the primary click; the bar's reaction is not checked, because
    // Wine hands injected buttons to windows unswapped.
    ASSERT_EQ(g_clicks.size(), 4u);
    for (std::size_t i = 0; i < g_clicks.size(); ++i) {
        const WPARAM button = i % 2 ? WM_RBUTTONUP : WM_RBUTTONDOWN;
        EXPECT_EQ(g_clicks[i].message, button) << "click event " << i;
        EXPECT_EQ(g_clicks[i].at, (POINT{r.left + 5, r.top + 5})) << Describe(g_clicks[i].at);
    }
    EXPECT_EQ(CursorPos(), before);
}

TEST_F(TiltScrollTest, BrowserWindowsGetArrowKeysThroughTheParent) {
    const struct {
        int step, speed;
        WPARAM key;
        LPARAM down, up;  // repeat 1, scan code, extended; the up adds bits 30 and 31
    } cases[] = {
        {1, 2, VK_LEFT, 0x014B0001, static_cast<LPARAM>(0xC14B0001u)},
        {-1, 1, VK_RIGHT, 0x014D0001, static_cast<LPARAM>(0xC14D0001u)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        const HWND outer = Frame(kPlain);
        const HWND content = MakeChild(outer, L"MozillaWindowClass", 0, 0, 480, 320);
        PointAt(content, 240, 100);
        const std::vector<Arrival> seen = Tilt(c.step, c.speed);
        ASSERT_EQ(seen.size(), 2u * c.speed);
        for (std::size_t i = 0; i < seen.size(); ++i) {
            const bool down = i % 2 == 0;
            EXPECT_EQ(seen[i].wnd, outer);
            EXPECT_EQ(seen[i].message, static_cast<UINT>(down ? WM_KEYDOWN : WM_KEYUP));
            EXPECT_EQ(seen[i].wParam, c.key);
            EXPECT_EQ(seen[i].lParam, down ? c.down : c.up);
            EXPECT_FALSE(seen[i].duringCall);
        }
        DestroyWindows();
    }
}

// The bar beside the window under the cursor. Every layout sits in a plain
// 480 × 320 frame; the window under the cursor is a "_WwG" view at (0, 0,
// 400 × 200) with the cursor at (100, 100) of it, so that the scroll goes
// to the found bar's parent with lParam the bar.
struct Found {
    HWND view;
    HWND parent;  // null: nothing may arrive
    HWND bar;
};

HWND View(HWND frame, DWORD style = 0) { return MakeChild(frame, L"_WwG", 0, 0, 400, 200, style); }

TEST_F(TiltScrollTest, BarAmongTheSiblings) {
    // Children are created in sibling order: a window made before the view
    // lies before it.
    const struct {
        const char* what;
        std::function<Found(HWND)> build;
    } cases[] = {
        {"the view's own bar style",
         [](HWND f) {
             const HWND v = View(f, WS_HSCROLL);
             MakeBar(f, 0, 260, 400);
             return Found{v, f, v};
         }},
        {"a bar after the view",
         [](HWND f) {
             const HWND v = View(f);
             return Found{v, f, MakeBar(f, 0, 260, 400)};
         }},
        {"a bar before the view",
         [](HWND f) {
             const HWND b = MakeBar(f, 0, 260, 400);
             return Found{View(f), f, b};
         }},
        {"a bar after the view that ends left of the cursor",
         [](HWND f) {
             const HWND v = View(f);
             MakeBar(f, 0, 260, 90);
             return Found{v, nullptr, nullptr};
         }},
        {"a bar in a frame after the view",
         [](HWND f) {
             const HWND v = View(f);
             const HWND frame = MakeChild(f, L"AVL_AVScrollBar", 0, 250, 400, 30);
             return Found{v, frame, MakeBar(frame, 0, 0, 400)};
         }},
        {"a bar in a frame before the view",
         [](HWND f) {
             const HWND frame = MakeChild(f, L"AVL_AVScrollBar", 0, 250, 400, 30);
             const HWND b = MakeBar(frame, 0, 0, 400);
             return Found{View(f), frame, b};
         }},
        {"a vertical bar in a frame",
         [](HWND f) {
             const HWND v = View(f);
             MakeBar(MakeChild(f, L"AVL_AVScrollBar", 420, 0, 30, 300), 0, 0, 200, SBS_VERT);
             return Found{v, nullptr, nullptr};
         }},
        {"a size box in a frame",
         [](HWND f) {
             const HWND v = View(f);
             MakeBar(MakeChild(f, L"AVL_AVScrollBar", 0, 250, 400, 30), 0, 0, 400, SBS_SIZEBOX);
             return Found{v, nullptr, nullptr};
         }},
        {"the other scroll-bar class after the view",
         [](HWND f) {
             const HWND v = View(f);
             return Found{v, f, MakeChild(f, L"NUIScrollbar", 0, 260, 400, 17)};
         }},
        {"the other scroll-bar class before the view",
         [](HWND f) {
             MakeChild(f, L"NUIScrollbar", 0, 260, 400, 17);
             return Found{View(f), nullptr, nullptr};
         }},
        {"a bar first in a container before the view",
         [](HWND f) {
             const HWND box = MakeChild(f, L"AfxWnd70", 0, 220, 400, 60);
             const HWND b = MakeBar(box, 0, 0, 400);
             return Found{View(f), box, b};
         }},
        {"a bar second in a container before the view",
         [](HWND f) {
             const HWND box = MakeChild(f, kPlain, 0, 220, 400, 60);
             MakeChild(box, kPlain, 0, 0, 400, 20);
             const HWND b = MakeBar(box, 0, 30, 400);
             return Found{View(f), box, b};
         }},
        {"a bar in a container of the skipped kind",
         [](HWND f) {
             MakeBar(MakeChild(f, L"AfxWnd42", 0, 220, 400, 60), 0, 0, 400);
             return Found{View(f), nullptr, nullptr};
         }},
        {"a view with children of its own looks among them, not beside",
         [](HWND f) {
             const HWND v = View(f);
             MakeChild(v, kPlain, 0, 0, 400, 10);
             MakeBar(f, 0, 260, 400);
             return Found{v, nullptr, nullptr};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HWND frame = Frame(kPlain);
        const Found found = c.build(frame);
        PointAt(found.view, 100, 100);
        ExpectPosted(Tilt(1, 2), found.parent, WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(found.bar),
                     found.parent ? 2 : 0);
        DestroyWindows();
    }
}

TEST_F(TiltScrollTest, PaneTakesTheBarLyingAlongIt) {
    // A pane at (50, 0, 300 × 200) of the frame, with a ruler of its own so
    // that its siblings are not searched; the cursor at (150, 100) of it.
    const struct {
        const char* what;
        const wchar_t* paneClass;
        std::function<Found(HWND frame, HWND pane)> bars;
    } cases[] = {
        {"the first bar within 25 pixels", L"VISIOG",
         [](HWND f, HWND p) {
             MakeBar(f, 24, 220, 300);  // starts 26 pixels left of the pane
             return Found{p, f, MakeBar(f, 25, 250, 350)};
         }},
        {"the first bar within 25 pixels", L"paneClassDC",
         [](HWND f, HWND p) {
             MakeBar(f, 24, 220, 300);
             return Found{p, f, MakeBar(f, 25, 250, 350)};
         }},
        {"a bar ending 26 pixels right of the pane", L"paneClassDC",
         [](HWND f, HWND p) {
             MakeBar(f, 50, 250, 326);
             return Found{p, nullptr, nullptr};
         }},
        {"a bar further down, inside a container", L"VISIOG",
         [](HWND f, HWND p) {
             const HWND box = MakeChild(f, kPlain, 50, 240, 300, 40);
             return Found{p, box, MakeBar(box, 0, 0, 300)};
         }},
        {"no such search for other classes", L"_WwG",
         [](HWND f, HWND p) {
             MakeBar(f, 25, 250, 350);
             return Found{p, nullptr, nullptr};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.what << " " << c.paneClass);
        const HWND frame = Frame(kPlain);
        const HWND pane = MakeChild(frame, c.paneClass, 50, 0, 300, 200);
        MakeChild(pane, kPlain, 0, 0, 300, 10);
        const Found found = c.bars(frame, pane);
        PointAt(pane, 150, 100);
        ExpectPosted(Tilt(1, 2), found.parent, WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(found.bar),
                     found.parent ? 2 : 0);
        DestroyWindows();
    }
}

TEST_F(TiltScrollTest, ChildUnderTheCursorIsFoundInClientCoordinates) {
    // A disabled bar is not what the window-from-point answers, but it is the
    // child under the cursor. Far from the screen's origin, the cursor's
    // screen position taken as a client one would miss it, and the view's
    // own bar style would be taken instead, with no parent to tell.
    const HWND view = TopLevel(L"_WwG", 300, 200, 600, 400, WS_HSCROLL);
    const HWND bar = MakeBar(view, 100, 150, 400, SBS_HORZ | WS_DISABLED);
    PointAt(view, 200, 158, view);
    const POINT cursor = CursorPos();
    EXPECT_EQ(CFindScrollBar(cursor).FindHorizontalTarget(view), bar);
    ExpectPosted(Tilt(1, 1), view, WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(bar), 1);
}

TEST_F(TiltScrollTest, OtherTopLevelWindowsAreNotSiblings) {
    // A window of another program lies above the view, its first child a bar
    // that would fit the cursor. The view has no bar, and nothing is sent.
    const HWND view = TopLevel(L"_WwG", 100, 100, 300, 200);
    const HWND other = TopLevel(kPlain, 700, 100, 400, 200);
    MakeBar(other, 0, 180, 400);
    ASSERT_EQ(::GetWindow(view, GW_HWNDPREV), other);
    PointAt(view, 150, 100);
    EXPECT_TRUE(Tilt(1, 3).empty());
}

}  // namespace
