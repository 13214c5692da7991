// The virtual mouse's window: what a user would see on the real mouse (the
// cable, the profile, the CPI stage, the lighting, what each button does)
// and the hand that acts on it.
//
// Everything is drawn in WM_PAINT; the clickable parts are a table of
// (rectangle, action) rather than child controls, so the window keeps one
// look on every system and one place that decides what a click does.
#pragma once

#include <windows.h>

#include <atomic>
#include <string>
#include <vector>

#include "devices/virtual/virtual_mouse.h"
#include "winlib/handles.h"
#include "winlib/window.h"

namespace tamber::vmouse {

inline constexpr wchar_t kMouseWindowTitle[] = L"Tamber Virtual Mouse";

class CMouseWnd final : public win::CWindow {
public:
    CMouseWnd(VirtualMouse& mouse, std::wstring statePath);

    bool Create();

    // From any thread: what the window shows has changed. A burst of calls
    // (a read-all is a hundred reports, a storm of events a thousand a
    // second) costs a repaint every 50 ms at most.
    void NotifyChanged();

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    enum class Action {
        kTogglePlug,
        kPreviousProfile,
        kNextProfile,
        kCpiDown,
        kCpiUp,
        kSensitivityDown,
        kSensitivityUp,
        kPollingDown,
        kPollingUp,
        kPressButton,  // arg: button 0..14
        kFailReads,    // arg: how many
        kOpenConfiguration,
    };
    struct Control {
        RECT rect;
        Action action;
        int arg;
        const wchar_t* label;  // nullptr: drawn by its section
    };
    struct Fonts {
        win::CFont title, text, value, small;
    };

    void OnCreate();
    void CreateFonts();
    void LayOutControls();
    void OnPaint();
    void Refresh();
    void OnMouseMove(POINT point);
    void OnClick(POINT point);
    void Perform(const Control& control);
    void PressButton(int button);
    int ControlAt(POINT point) const;

    void Paint(HDC dc) const;
    void PaintHeader(HDC dc) const;
    void PaintSettings(HDC dc, const ProfileMemory& profile) const;
    void PaintStages(HDC dc, const ProfileMemory& profile, int top) const;
    void PaintLighting(HDC dc, int top) const;
    void PaintButtons(HDC dc, const ProfileMemory& profile) const;
    void PaintFooter(HDC dc) const;
    void PaintControl(HDC dc, int index) const;

    VirtualMouse& mouse_;
    const std::wstring statePath_;
    std::vector<Control> controls_;
    Fonts fonts_;
    int hot_ = -1;  // control under the pointer
    int dpi_ = USER_DEFAULT_SCREEN_DPI;
    static constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    int ToScreen(int pixelsAt96) const;
    POINT FromScreen(POINT point) const;
    RECT FrameFor(int dpi) const;
    bool trackingLeave_ = false;
    std::wstring lastAction_;  // what the last click did, shown in the footer

    std::atomic<HWND> window_{nullptr};  // read by NotifyChanged on other threads
    std::atomic<bool> changed_{false};     // since the last repaint was asked for
    std::atomic<bool> refreshing_{false};  // a refresh is posted or the timer runs
};

}  // namespace tamber::vmouse
