/*
 * Tests CMediaActions, which sends previous, next, play/pause and stop to the player chosen by the
 * profile. Windows of this process registered under the players' class names stand in for the
 * players; RecordingProc appends each command, key or app-command message they or the owner window
 * receive to a shared list under a mutex. The fixture's Run empties that list, runs one action,
 * pumps messages and returns what arrived. HungPlayer puts a player window on its own thread that
 * stops pumping, to show an action does not wait on a player that never answers.
 */
#include "monitor/events/media_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "common/settings_block.h"
#include "monitor_harness.h"
#include "winlib/handles.h"

// Stand-in player windows of the classes and titles the media actions look
// for, in this process: what arrives at them is recorded. A stand-in on a
// thread that stops pumping messages is a player that hangs.

using namespace tamber;

namespace {

// Defaulted equality lets whole vectors of arrivals be compared in one EXPECT_EQ.
struct Arrival {
    HWND wnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Arrival&) const = default;
};

// Guarded because a HungPlayer window's procedure runs on that player's own thread.
std::mutex g_mutex;
std::vector<Arrival> g_arrivals;

std::vector<Arrival> TakeArrivals() {
    const std::lock_guard lock(g_mutex);
    // Leaves the list empty, so each call returns only what arrived since the previous call.
    return std::exchange(g_arrivals, {});
}

LRESULT CALLBACK RecordingProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_APPCOMMAND: {
            const std::lock_guard lock(g_mutex);
            g_arrivals.push_back({wnd, message, wParam, lParam});
            // Returning TRUE keeps WM_APPCOMMAND from reaching DefWindowProcW, which would pass it
            // on beyond this window.
            return message == WM_APPCOMMAND ? TRUE : 0;
        }
    }
    return ::DefWindowProcW(wnd, message, wParam, lParam);
}

constexpr wchar_t kRealPlayerClass[] = L"GeminiWindowClass";
constexpr wchar_t kWinampClass[] = L"Winamp v1.x";
constexpr wchar_t kITunes[] = L"iTunes";  // class and title alike
constexpr wchar_t kOwnerClass[] = L"TamberMediaTestOwner";

bool RegisterClasses() {
    // Runs once per process, because registering a class a second time fails; if any registration
    // fails, every later call returns false.
    static const bool registered = [] {
        for (const wchar_t* name : {kRealPlayerClass, kWinampClass, kITunes, kOwnerClass}) {
            WNDCLASSW wc{};
            wc.lpfnWndProc = RecordingProc;
            wc.hInstance = ::GetModuleHandleW(nullptr);
            wc.lpszClassName = name;
            if (!::RegisterClassW(&wc)) return false;
        }
        return true;
    }();
    return registered;
}

struct WindowDestroyer {
    // DestroyWindow only destroys windows of the calling thread, so a Window must go out of scope
    // on the thread that made it, as HungPlayer's does.
    void operator()(HWND wnd) const { ::DestroyWindow(wnd); }
};
using Window = std::unique_ptr<HWND__, WindowDestroyer>;

Window MakeWindow(const wchar_t* windowClass, const wchar_t* title = L"") {
    // Top-level windows with no parent, so FindWindowW by class can find them.
    return Window(::CreateWindowExW(0, windowClass, title, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr));
}

Window MakePlayer(MediaPlayer player) {
    switch (player) {
        case MediaPlayer::RealPlayer: return MakeWindow(kRealPlayerClass);
        case MediaPlayer::Winamp: return MakeWindow(kWinampClass);
        case MediaPlayer::ITunes: return MakeWindow(kITunes, kITunes);
        // The option that gets app commands has no window of its own; they go to the owner window
        // instead.
        default: return nullptr;
    }
}

// Keystroke lParams: repeat count 1, the scan code, the extended bit for the
// arrows; a key-up adds the previous-state and transition bits.
constexpr LPARAM kCtrlDown = 0x001D0001, kCtrlUp = static_cast<LPARAM>(0xC01D0001u);
constexpr LPARAM kLeftDown = 0x014B0001, kLeftUp = static_cast<LPARAM>(0xC14B0001u);
constexpr LPARAM kRightDown = 0x014D0001, kRightUp = static_cast<LPARAM>(0xC14D0001u);
constexpr LPARAM kSpaceDown = 0x00390001, kSpaceUp = static_cast<LPARAM>(0xC0390001u);

// A message as the player (or, for app commands, Monitor's window) gets it;
// the window is filled in by the test.
struct Expected {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MediaActionsTest : public testing::Test {
protected:
    // Messages from creating the owner are pumped and discarded so they do not appear in the first
    // Run.
    void SetUp() override {
        ASSERT_TRUE(RegisterClasses());
        owner_ = MakeWindow(kOwnerClass);
        ASSERT_TRUE(owner_);
        test::PumpMessages(0);
        TakeArrivals();
    }

    // Runs one action and collects what arrived once the posted part is in.
    std::vector<Arrival> Run(CMediaActions& actions, int code, MediaPlayer player) {
        TakeArrivals();
        actions.Run(code, static_cast<int>(player));
        // Posted messages arrive only when pumped, so what Run returns includes the posted part of
        // the action.
        test::PumpMessages(20);
        return TakeArrivals();
    }

    // Stands for Monitor's window: CMediaActions is built on it, and app commands are expected to
    // arrive here.
    Window owner_;
};

TEST_F(MediaActionsTest, EachCommandReachesThePlayerOfTheProfile) {
    using P = MediaPlayer;
    const struct {
        const char* what;
        P player;
        int code;
        std::vector<Expected> expected;
    } cases[] = {
        {"media player previous", P::WindowsMedia, fn::kMediaPrevious, {{WM_APPCOMMAND, 0, 12 << 16}}},
        {"media player next", P::WindowsMedia, fn::kMediaNext, {{WM_APPCOMMAND, 0, 11 << 16}}},
        {"media player play/pause", P::WindowsMedia, fn::kMediaPlayPause, {{WM_APPCOMMAND, 0, 14 << 16}}},
        {"media player stop", P::WindowsMedia, fn::kMediaStop, {{WM_APPCOMMAND, 0, 13 << 16}}},
        {"itunes previous", P::ITunes, fn::kMediaPrevious,
         {{WM_KEYDOWN, VK_CONTROL, kCtrlDown}, {WM_KEYDOWN, VK_LEFT, kLeftDown}, {WM_KEYUP, VK_LEFT, kLeftUp},
          {WM_KEYUP, VK_CONTROL, kCtrlUp}}},
        {"itunes next", P::ITunes, fn::kMediaNext,
         {{WM_KEYDOWN, VK_CONTROL, kCtrlDown}, {WM_KEYDOWN, VK_RIGHT, kRightDown}, {WM_KEYUP, VK_RIGHT, kRightUp},
          {WM_KEYUP, VK_CONTROL, kCtrlUp}}},
        {"itunes play/pause", P::ITunes, fn::kMediaPlayPause,
         {{WM_KEYDOWN, VK_SPACE, kSpaceDown}, {WM_KEYUP, VK_SPACE, kSpaceUp}}},
        {"itunes stop", P::ITunes, fn::kMediaStop, {{WM_KEYDOWN, VK_SPACE, kSpaceDown}, {WM_KEYUP, VK_SPACE, kSpaceUp}}},
        {"realplayer previous", P::RealPlayer, fn::kMediaPrevious, {{WM_COMMAND, 65740, 0}}},
        {"realplayer next", P::RealPlayer, fn::kMediaNext, {{WM_COMMAND, 65739, 0}}},
        {"realplayer play/pause", P::RealPlayer, fn::kMediaPlayPause, {{WM_COMMAND, 65736, 0}}},
        {"realplayer stop", P::RealPlayer, fn::kMediaStop, {{WM_COMMAND, 65737, 0}}},
        {"winamp previous", P::Winamp, fn::kMediaPrevious, {{WM_COMMAND, 40044, 0}}},
        {"winamp next", P::Winamp, fn::kMediaNext, {{WM_COMMAND, 40048, 0}}},
        {"winamp play/pause", P::Winamp, fn::kMediaPlayPause, {{WM_COMMAND, 40045, 0}}},
        {"winamp stop", P::Winamp, fn::kMediaStop, {{WM_COMMAND, 40047, 0}}},
        {"a code that is no media function", P::Winamp, fn::kMediaStop + 1, {}},
        {"no player option of that number", static_cast<P>(4), fn::kMediaNext, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every player's window is there: only the profile's player is told.
        const Window players[] = {MakePlayer(P::ITunes), MakePlayer(P::RealPlayer), MakePlayer(P::Winamp)};
        // Cases for a player option of no known number fall to the last branch, but their expected
        // list is empty, so the target is never used.
        const HWND to = c.player == P::WindowsMedia ? owner_.get()
                                                    : ::FindWindowW(c.player == P::ITunes ? kITunes
                                                                    : c.player == P::RealPlayer ? kRealPlayerClass
                                                                                                : kWinampClass,
                                                                    nullptr);
        std::vector<Arrival> expected;
        for (const Expected& e : c.expected) {
            // For app commands the expected wParam is the owner's own handle, not the value in the
            // table.
            const WPARAM wParam = e.message == WM_APPCOMMAND ? reinterpret_cast<WPARAM>(owner_.get()) : e.wParam;
            expected.push_back({to, e.message, wParam, e.lParam});
        }
        CMediaActions actions(owner_.get());
        EXPECT_EQ(Run(actions, c.code, c.player), expected);
    }
}

TEST_F(MediaActionsTest, WithoutThePlayersWindowNothingIsSent) {
    // Only the owner window exists, so the expected result is that nothing arrives anywhere, the
    // owner included.
    for (const MediaPlayer player : {MediaPlayer::ITunes, MediaPlayer::RealPlayer, MediaPlayer::Winamp}) {
        SCOPED_TRACE(static_cast<int>(player));
        CMediaActions actions(owner_.get());
        for (int code = fn::kMediaPrevious; code <= fn::kMediaStop; ++code)
            EXPECT_TRUE(Run(actions, code, player).empty()) << "code " << code;
    }
}

TEST_F(MediaActionsTest, WinampPlayPauseAlternatesAndNothingElseTurnsIt) {
    const Window winamp = MakePlayer(MediaPlayer::Winamp);
    const Window real = MakePlayer(MediaPlayer::RealPlayer);
    // One CMediaActions for every press, because the play/pause alternation is state kept in that
    // object.
    CMediaActions actions(owner_.get());
    // Other commands and another player's play/pause between the presses do
    // not turn the alternation; it starts with play.
    const struct {
        MediaPlayer player;
        int code;
        WPARAM command;
    } presses[] = {
        {MediaPlayer::Winamp, fn::kMediaPlayPause, 40045}, {MediaPlayer::Winamp, fn::kMediaPlayPause, 40046},
        {MediaPlayer::Winamp, fn::kMediaNext, 40048},      {MediaPlayer::RealPlayer, fn::kMediaPlayPause, 65736},
        {MediaPlayer::Winamp, fn::kMediaPlayPause, 40045}, {MediaPlayer::Winamp, fn::kMediaStop, 40047},
        {MediaPlayer::RealPlayer, fn::kMediaPlayPause, 65736}, {MediaPlayer::Winamp, fn::kMediaPlayPause, 40046},
    };
    for (std::size_t i = 0; i < std::size(presses); ++i) {
        const auto& p = presses[i];
        const HWND to = p.player == MediaPlayer::Winamp ? winamp.get() : real.get();
        // The table traces it: play/pause gives 40045 then 40046; next and the other player's
        // play/pause leave it, so the next play/pause gives 40045 again.
        EXPECT_EQ(Run(actions, p.code, p.player), (std::vector<Arrival>{{to, WM_COMMAND, p.command, 0}}))
            << "press " << i;
    }
}

// A player window whose thread stops taking messages once it is made, until
// it is let go.
class HungPlayer {
public:
    explicit HungPlayer(MediaPlayer player)
        : made_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), release_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        // The thread uses made_ and release_ through this, which stay alive because the destructor
        // joins before the members go.
        thread_ = std::thread([this, player] {
            Window wnd = MakePlayer(player);
            ::SetEvent(made_.Get());
            ::WaitForSingleObject(release_.Get(), INFINITE);
            // After release, pending messages are handled before the window is destroyed on this
            // thread.
            test::PumpMessages(50);
        });
        ::WaitForSingleObject(made_.Get(), INFINITE);
    }
    ~HungPlayer() {
        // Release must come before join, or the thread would wait forever.
        Release();
        thread_.join();
    }
    void Release() { ::SetEvent(release_.Get()); }

private:
    win::CHandle made_, release_;
    std::thread thread_;
};

TEST_F(MediaActionsTest, AHungPlayerDoesNotHoldMonitorsWindowThread) {
    const struct {
        MediaPlayer player;
        int code;
    } cases[] = {
        {MediaPlayer::Winamp, fn::kMediaNext},
        {MediaPlayer::Winamp, fn::kMediaPlayPause},
        {MediaPlayer::RealPlayer, fn::kMediaStop},
        {MediaPlayer::ITunes, fn::kMediaPrevious},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << static_cast<int>(c.player) << " code " << c.code);
        HungPlayer hung(c.player);
        CMediaActions actions(owner_.get());
        win::CHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        // The action runs on its own thread so the test can time it and still end if it blocks.
        std::thread action([&] {
            actions.Run(c.code, static_cast<int>(c.player));
            ::SetEvent(done.Get());
        });
        // Far longer than an action with a few waits for the player; an
        // action waiting for the hung player would wait until it is let go.
        EXPECT_EQ(::WaitForSingleObject(done.Get(), 10000), WAIT_OBJECT_0) << "the action waited for the hung player";
        // Released before join: an action stuck waiting on the hung window would otherwise never
        // return and join would hang.
        hung.Release();
        action.join();
    }
    // Discards what the released players handled, since the list is shared with later tests.
    TakeArrivals();
}

}  // namespace
