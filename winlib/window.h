// The window base both programs build on: one static window procedure that
// finds the object through GWLP_USERDATA (stored at WM_NCCREATE) and hands
// every message to its OnMessage, which reads like the window's message table.
#pragma once

#include <windows.h>

namespace tamber::win {

class CWindow {
public:
    CWindow() = default;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;
    virtual ~CWindow();

    struct CreateArgs {
        const wchar_t* className = nullptr;  // registered on first use with default attributes
        const wchar_t* title = L"";
        DWORD style = WS_OVERLAPPEDWINDOW;
        DWORD exStyle = 0;
        int x = CW_USEDEFAULT, y = CW_USEDEFAULT, width = CW_USEDEFAULT, height = CW_USEDEFAULT;
        HWND parent = nullptr;
        HICON icon = nullptr;
        int id = 0;  // control identifier of a child window
    };

    // False when the window could not be made (including a refusal in WM_CREATE).
    bool Create(const CreateArgs& args);

    HWND Handle() const { return hwnd_; }

protected:
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

    // After the last message: the object no longer has a window.
    virtual void OnFinalMessage() {}

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_ = nullptr;
};

}  // namespace tamber::win
