// What every skinned window of Option shares: a dialog whose background is a
// picture, whose outline is cut from a mask picture, and whose buttons are
// cut from full-window state pictures at the rectangles of a description
// file. The windows differ only in their file names, buttons and texts.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "bitmap_btn_win.h"
#include "shared_picture_win.h"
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

class CSkinnedDialog : public win::CDialog {
public:
    // The folder of the running program, with its trailing backslash.
    static const std::wstring& ProgramFolder();
    // Tests and tools point the skin at another program folder.
    static void SetProgramFolder(std::wstring folder);
    static std::wstring SkinFile(const std::wstring& name);
    // A picture of this window's scale: from the skin folder's set for it.
    std::wstring PictureFile(const std::wstring& name) const;
    // The display scale the system gives `window` (its monitor's DPI).
    static int ScaleOfWindow(HWND window);

    // Builds the window again at another scale: its pictures, region and
    // size, the buttons made by CreateButton, then OnRescaled for the rest.
    void Rescale(int scale);

    SIZE BackgroundSize() const { return backgroundSize_; }
    HBITMAP Background() const { return background_.Get(); }

    // The display scale of this window's pictures, in percent. Every
    // coordinate, size and font height the program has at 100 % goes
    // through Scaled() before it meets this window; rectangles from the
    // description file (CreateButton, AreaRect) come scaled already.
    int Scale() const {
        if (scale_ == 0 && Handle()) scale_ = ScaleOfWindow(Handle());
        return scale_ ? scale_ : 100;
    }
    int Scaled(int value) const { return ScaleCoordinate(value, Scale()); }
    RECT Scaled(const RECT& rect) const;
    SkinRect Scaled(const SkinRect& rect) const { return ScaleRect(rect, Scale()); }

protected:
    // Loads the mask, the background and the four state pictures of the
    // set for this window's display scale (the 100 % set where that set
    // lacks the window's mask or background). The mask and the background
    // are decoded now; the state pictures after the first paint, or when
    // something wants one before.
    void LoadPictures(const SkinPictures& pictures);
    // Has the decode thread start on those pictures, for a LoadPictures
    // that comes after other work: the mask, the background and the
    // pressed picture (a checked button shows it at once) first.
    void DecodePicturesAhead(const SkinPictures& pictures);

    // Creates `button` from entry `key` of section BUTTONINFO of the skin
    // file `descriptionFile`, with its four cut-outs, at this window's
    // scale; the entry comes back as the file has it, at 100 %. A missing
    // key gives an invisible, unclickable button that still exists.
    ButtonEntry CreateButton(CBitmapBtn& button, const std::wstring& descriptionFile, const wchar_t* key);

    // The rectangle of entry `key` of an area the description file only
    // marks (a hot spot, a place for a control): nothing is created and
    // nothing is cut. A missing key gives the empty rectangle.
    SkinRect AreaRect(const std::wstring& descriptionFile, const wchar_t* key) const;

    // The full-window state pictures are only needed while buttons are
    // cut. The window lets go of them here; the buttons cut what they have
    // not yet needed soon after the first paint, and the pictures go then.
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

    // After Rescale has done the pictures and buttons: places and sizes of
    // the window's other children, fonts, child skinned windows.
    virtual void OnRescaled() {}

    // Text in the skin's face at this window's scale; `rect` is in this
    // window's pixels, the look's font size at 100 %.
    void DrawSkinText(HDC dc, const std::wstring& text, const RECT& rect, UINT format, SkinText look) const;

    // Paint, no erasing, and the pictures deleted after the default
    // destruction; everything else as the base does.
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CSharedPicture mask_;
    CSharedPicture background_;
    CSharedPicture over_, down_, disabled_;  // the normal state is the background
    bool disabledIsBackground_ = false;
    SIZE backgroundSize_{};
    mutable int scale_ = 0;  // decided when first asked for, from the window's monitor

private:
    // Far from the numbers the windows give their own timers.
    static constexpr UINT_PTR kCutPicturesTimer = 0x5C17;
    static constexpr UINT kCutPicturesMs = 20;
    void CutWaitingPictures();

    struct MadeButton {
        CBitmapBtn* button;
        SkinRect rect;  // at 100 %
    };
    std::vector<MadeButton> madeButtons_;
    SkinPictures pictures_;
    bool rescaling_ = false;
    bool statePicturesReleased_ = false;
};

inline constexpr const wchar_t* kSkinFontFace = win::kSuiteFace;

}  // namespace tamber::skin
