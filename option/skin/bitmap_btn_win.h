// CBitmapBtn: the owner-drawn push button of every skinned window. It shows
// one of four cut-outs of the window's state pictures (normal, hover,
// pressed, disabled) with an optional caption over it. All buttons have
// control identifier 0; their parents tell them apart by window handle.
//
// A window of the window layer hands WM_DRAWITEM back to the button, which
// draws itself; clicks reach the parent as WM_COMMAND carrying the button's
// handle in lParam.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "button_look.h"
#include "shared_picture_win.h"
#include "skin_rect.h"
#include "winlib/font_face.h"
#include "winlib/handles.h"
#include "winlib/reflect.h"

namespace tamber::skin {

class CBitmapBtn : public win::IReflectTarget {
public:
    CBitmapBtn() = default;
    CBitmapBtn(const CBitmapBtn&) = delete;
    CBitmapBtn& operator=(const CBitmapBtn&) = delete;
    ~CBitmapBtn() override;

    // A visible owner-drawn child push button with an empty text at `rect`
    // of `parent`, identifier 0.
    bool Create(HWND parent, const SkinRect& rect);

    // Takes over an existing button window: owner-drawn from now on, no tab stop.
    bool Attach(HWND button);

    HWND Handle() const { return hwnd_; }

    // Cuts `rect` out of each given full-window picture; a null picture
    // leaves that cut-out as it was. The sources stay the caller's.
    void SetStatePictures(HBITMAP normal, HBITMAP hover, HBITMAP pressed, HBITMAP disabled, const SkinRect& rect);
    // The same from shared pictures, each cut when the button first shows
    // it (or by CutWaitingPictures): a hover or pressed picture need not be
    // decoded before the window first paints. A picture without a file, or
    // whose file gives no bitmap, leaves that cut-out as it was.
    void SetStatePictures(const CSharedPicture& normal, const CSharedPicture& hover, const CSharedPicture& pressed,
                          const CSharedPicture& disabled, const SkinRect& rect);
    // Cuts what still waits for its picture: all of it when `wait`, else
    // only what is decoded already. True when nothing waits any more.
    bool CutWaitingPictures(bool wait);

    // Repaints only when the flag changes.
    void SetChecked(bool checked);
    bool Checked() const { return checked_; }
    bool Hover() const { return hover_; }

    void SetCaption(std::wstring caption);

    // Ignored without a text. The tooltip is made on first use.
    void SetTooltipText(const wchar_t* text, bool active);
    HWND Tooltip() const { return tooltip_; }

    // For the parent's WM_DRAWITEM: true when the item was one of these buttons.
    static bool ReflectDrawItem(const DRAWITEMSTRUCT* item);
    static CBitmapBtn* FromHandle(HWND button);

    // WM_DRAWITEM only: commands stay with the parent.
    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Set by the owning window before the button is first drawn. Places
    // and font sizes are at 100 %; the button draws them at `scale`.
    int scale = 100;
    void SetScale(int newScale);  // a font made for the old scale goes
    bool multiLineCaption = false;        // with a caption rectangle: wrap instead of one line
    std::int32_t hoverStartX = 0;         // hover only where the cursor's x in the button is at least this
    std::int32_t captionIndent = 0;       // left-aligned captions without a caption rectangle
    std::int32_t captionFontHeight = 18;
    std::int32_t captionFontWidth = 6;
    CaptionColours captionColours;
    bool toggleMode = false;              // a click inverts "checked" and reports itself
    bool captionRectSet = false;
    SkinRect captionRect;                 // button client coordinates
    bool keepStateWhenInactive = true;    // false: look normal while the parent is not active
    std::int32_t captionAlignment = 0;    // 0 centre, 1 left, 2 right
    std::wstring captionFontFace = win::kSuiteFace;  // a machine without it gets the stand-in

protected:
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void DrawItem(const DRAWITEMSTRUCT& item);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void OnMouseMove(WPARAM wParam, LPARAM lParam);
    void OnLButtonDown();
    bool OnLButtonUp();
    void RelayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
    void CreateTooltip();
    HWND OwnerOrParent() const;
    void Repaint();
    ButtonState StateFor(const DRAWITEMSTRUCT& item) const;
    HBITMAP Picture(ButtonPicture which);
    void CutWaiting(std::size_t slot);
    void Frameless();
    void DrawCaption(HDC dc, const RECT& client);

    HWND hwnd_ = nullptr;
    WNDPROC buttonProc_ = nullptr;
    HWND tooltip_ = nullptr;
    bool toolAdded_ = false;
    bool checked_ = false;
    bool hover_ = false;
    std::wstring caption_;
    win::CFont font_;
    std::array<win::CBitmap, 4> pictures_;  // by ButtonPicture
    struct WaitingCut {
        CSharedPicture source;  // no file: nothing waits
        SkinRect rect;
    };
    std::array<WaitingCut, 4> waiting_;  // by ButtonPicture
};

}  // namespace tamber::skin
