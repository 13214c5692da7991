// What every skinned window of Option shares: a dialog whose background is a
// picture, whose outline is cut from a mask picture, and whose buttons are
// cut from full-window state pictures at the rectangles of a description
// file. The windows differ only in their file names, buttons and texts.
#pragma once

#include <windows.h>

#include <string>

#include "bitmap_btn_win.h"
#include "skin_description.h"
#include "skin_scale.h"
#include "winlib/dialog.h"
#include "winlib/font_face.h"
#include "winlib/handles.h"

namespace tamber::skin {

// The picture files of one window, by the naming of the skin folder.
struct SkinPictures {
    std::wstring mask;
    std::wstring normal;    // also the background
    std::wstring over;
    std::wstring down;
    std::wstring disabled;  // differs from normal only in case: the same file on Windows

    // "<prefix>_mask.bmp", "<prefix>_normal.JPG", "_over.JPG", "_down.JPG", "_normal.jpg".
    static SkinPictures WithPrefix(const std::wstring& prefix);
    // The files the SCREEN section of a description file names; a key
    // that is missing names no file, and that picture stays empty.
    static SkinPictures FromScreen(const std::wstring& descriptionFile);
};

class CSkinnedDialog : public win::CDialog {
public:
    // The folder of the running program, with its trailing backslash.
    static const std::wstring& ProgramFolder();
    // Tests and tools point the skin at another program folder.
    static void SetProgramFolder(std::wstring folder);
    static std::wstring SkinFile(const std::wstring& name);

    SIZE BackgroundSize() const { return backgroundSize_; }
    HBITMAP Background() const { return background_.Get(); }

    // The display scale of this window's pictures, in percent. Every
    // coordinate, size and font height the program has at 100 % goes
    // through Scaled() before it meets this window; rectangles from the
    // description file (CreateButton, AreaRect) come scaled already.
    int Scale() const { return scale_; }
    int Scaled(int value) const { return ScaleCoordinate(value, scale_); }
    RECT Scaled(const RECT& rect) const;
    SkinRect Scaled(const SkinRect& rect) const { return ScaleRect(rect, scale_); }

protected:
    // Loads the mask, the background and the four state pictures.
    void LoadPictures(const SkinPictures& pictures);

    // Creates `button` from entry `key` of section BUTTONINFO of the skin
    // file `descriptionFile`, with its four cut-outs. A missing key gives an
    // invisible, unclickable button that still exists.
    ButtonEntry CreateButton(CBitmapBtn& button, const std::wstring& descriptionFile, const wchar_t* key);

    // The rectangle of entry `key` of an area the description file only
    // marks (a hot spot, a place for a control): nothing is created and
    // nothing is cut. A missing key gives the empty rectangle.
    SkinRect AreaRect(const std::wstring& descriptionFile, const wchar_t* key) const;

    // The full-window state pictures are only needed while buttons are cut.
    void ReleaseStatePictures();

    // Moves the window to (0,0) of its parent (or the screen) at the
    // background's size.
    void SizeToBackground();

    // The outline from the mask; a mask that yields nothing leaves the
    // window rectangular.
    void ApplyRegion(bool redraw);

    // Background picture, then PaintOver on the same off-screen bitmap, then
    // one copy to the screen, so nothing flickers.
    void Paint();
    virtual void PaintOver(HDC) {}

    // A press on the background drags `target` (this dialog or the main
    // window) as if its caption were held.
    void DragFromBackground(HWND target, LPARAM lParam);

    void DeletePictures();

    // Paint, no erasing, and the pictures deleted after the default
    // destruction; everything else as the base does.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    win::CBitmap mask_;
    win::CBitmap background_;
    win::CBitmap over_, down_, disabled_;  // the normal state is the background
    bool disabledIsBackground_ = false;
    SIZE backgroundSize_{};
    int scale_ = 100;
};

// Draws one line or a wrapped block of text in the skin's face. The font
// is made per call: these windows paint rarely and their texts are few.
struct SkinText {
    int height = 18;
    int width = 7;
    COLORREF colour = 0xFDFDFD;
    bool transparent = true;
    COLORREF background = 0x1F1F1F;  // when not transparent
};
void DrawSkinText(HDC dc, const std::wstring& text, const RECT& rect, UINT format, const SkinText& look);
win::CFont MakeSkinFont(int height, int width);

inline constexpr const wchar_t* kSkinFontFace = win::kSuiteFace;

}  // namespace tamber::skin
