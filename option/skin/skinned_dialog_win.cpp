/*
 * Builds a skinned dialog. It picks the picture set for the window's DPI, shares those pictures
 * with the buttons it creates from a description file, gives the window its mask outline and
 * paints the background. All of this is rebuilt when the window moves to a monitor of another
 * scale. Ahead decodes are found again only by their exact path, so DecodePicturesAhead must use
 * the scale of the LoadPictures that follows. LoadPictures must run before CreateButton, which
 * hands each button the loaded pictures.
 */
#include "skinned_dialog_win.h"

#include <utility>

#include "common/program_folder_win.h"
#include "picture_win.h"
#include "skin_file_win.h"
#include "winlib/font_face.h"
#include "winlib/wide.h"

namespace tamber::skin {

// The disabled name differs from the normal one only in the case of its extension. LoadPictures
// detects this and uses the background for the disabled look.
SkinPictures SkinPictures::WithPrefix(const std::wstring& prefix) {
    return {prefix + L"_mask.bmp", prefix + L"_normal.JPG", prefix + L"_over.JPG", prefix + L"_down.JPG",
            prefix + L"_normal.jpg"};
}

// The five names come from the SCREEN section of the description file in the skin folder; a
// missing key leaves its name empty.
SkinPictures SkinPictures::FromScreen(const std::wstring& descriptionFile) {
    const ScreenFiles files = ReadScreenFiles(CSkinnedDialog::SkinFile(descriptionFile));
    return {win::ToWide(files.mask), win::ToWide(files.normal), win::ToWide(files.over), win::ToWide(files.down),
            win::ToWide(files.disable)};
}

namespace {

std::wstring& Folder() {
    static std::wstring folder = tamber::ProgramFolder();
    return folder;
}

}  // namespace

const std::wstring& CSkinnedDialog::ProgramFolder() { return Folder(); }

RECT CSkinnedDialog::Scaled(const RECT& rect) const {
    const SkinRect scaled = ScaleRect({rect.left, rect.top, rect.right, rect.bottom}, Scale());
    return {scaled.left, scaled.top, scaled.right, scaled.bottom};
}

void CSkinnedDialog::SetProgramFolder(std::wstring folder) { Folder() = std::move(folder); }

std::wstring CSkinnedDialog::SkinFile(const std::wstring& name) {
    return win::ToWide(SkinPath(win::ToU16(ProgramFolder()), win::ToU16(name)));
}

std::wstring CSkinnedDialog::PictureFile(const std::wstring& name) const {
    // Pictures sit in the current scale's folder: at 125 % a name is found under "Skins\125\".
    return win::ToWide(
        SkinPath(win::ToU16(ProgramFolder()), SkinScaleFolder(Scale()) + win::ToU16(name)));
}

int CSkinnedDialog::ScaleOfWindow(HWND window) {
    // Windows 10 1607 and later know each monitor's DPI; before, the
    // system's is all there is.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    // The function is looked up once by name, so the program still runs where it is missing. A
    // null pointer, a null window or a DPI of 0 falls back to the screen's vertical DPI.
    static const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    int dpi = dpiForWindow && window ? static_cast<int>(dpiForWindow(window)) : 0;
    if (dpi <= 0) {
        const HDC screen = ::GetDC(nullptr);
        dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
        ::ReleaseDC(nullptr, screen);
    }
    return SkinScaleForDpi(dpi);
}

void CSkinnedDialog::LoadPictures(const SkinPictures& pictures) {
    pictures_ = pictures;
    Scale();
    // A name a SCREEN section left out is no file: the picture stays empty.
    auto picture = [this](const std::wstring& name, DecodeWhen when) {
        return name.empty() ? CSharedPicture() : CSharedPicture::Of(PictureFile(name), when);
    };
    // The disabled picture's name differs only in case: on Windows (and
    // under Wine) that is the same file again.
    disabledIsBackground_ = ::lstrcmpiW(pictures.disabled.c_str(), pictures.normal.c_str()) == 0;
    // What the first paint shows is decoded now; the state pictures after
    // it, or when a button wants one before. The normal picture and the
    // background are the same file: decoded once, it serves as both.
    mask_ = picture(pictures.mask, DecodeWhen::OnFirstUse);
    background_ = picture(pictures.normal, DecodeWhen::OnFirstUse);
    down_ = picture(pictures.down, DecodeWhen::Later);
    over_ = picture(pictures.over, DecodeWhen::Later);
    disabled_ = disabledIsBackground_ ? CSharedPicture() : picture(pictures.disabled, DecodeWhen::Later);
    // Size goes through Get, so the background is decoded here on this thread, or waited for if
    // the decode thread has already begun on it.
    backgroundSize_ = background_.Size();
    // A set that lacks this window's outline or background would mix
    // scales: the window takes the 100 % set whole instead.
    if (scale_ != 100 && ((!pictures.mask.empty() && !mask_) || (!pictures.normal.empty() && !background_))) {
        scale_ = 100;
        LoadPictures(pictures);
    }
}

void CSkinnedDialog::DecodePicturesAhead(const SkinPictures& pictures) {
    const bool disabledIsBackground = ::lstrcmpiW(pictures.disabled.c_str(), pictures.normal.c_str()) == 0;
    const std::pair<const std::wstring*, DecodeWhen> order[] = {
        {&pictures.mask, DecodeWhen::Ahead},
        {&pictures.normal, DecodeWhen::Ahead},
        {&pictures.down, DecodeWhen::Ahead},
        {&pictures.over, DecodeWhen::Later},
        {disabledIsBackground ? nullptr : &pictures.disabled, DecodeWhen::Later},
    };
    // Only the mask is asked for with its outline, picked by address. The down picture goes ahead
    // because a checked button shows it at the first paint; over and disabled wait for
    // StartLaterDecodes.
    for (const auto& [name, when] : order)
        if (name && !name->empty()) DecodeAhead(PictureFile(*name), when, name == &pictures.mask);
}

ButtonEntry CSkinnedDialog::CreateButton(CBitmapBtn& button, const std::wstring& descriptionFile,
                                         const wchar_t* key) {
    const ButtonEntry entry = ReadButtonEntry(SkinFile(descriptionFile), key);
    // The 100 % rectangle is kept so Rescale can place the button again at another scale.
    madeButtons_.push_back({&button, entry.rect});
    const SkinRect rect = Scaled(entry.rect);
    button.scale = Scale();
    // A button whose creation fails gets no pictures but stays in the list; Rescale skips it while
    // it has no handle.
    if (button.Create(Handle(), rect))
        button.SetStatePictures(background_, over_, down_, disabledIsBackground_ ? background_ : disabled_, rect);
    return entry;
}

void CSkinnedDialog::Rescale(int scale) {
    // The flag makes any nested call return at once while the rebuild is in progress.
    if (scale == Scale() || rescaling_) return;
    rescaling_ = true;
    scale_ = scale;
    LoadPictures(pictures_);
    for (const MadeButton& made : madeButtons_) {
        if (!made.button->Handle()) continue;
        const SkinRect rect = Scaled(made.rect);
        made.button->SetScale(Scale());
        ::MoveWindow(made.button->Handle(), rect.left, rect.top, rect.Width(), rect.Height(), FALSE);
        made.button->SetStatePictures(background_, over_, down_, disabledIsBackground_ ? background_ : disabled_,
                                      rect);
    }
    ::SetWindowRgn(Handle(), nullptr, FALSE);
    ::SetWindowPos(Handle(), nullptr, 0, 0, backgroundSize_.cx, backgroundSize_.cy,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The old outline was dropped before the resize, so the window is not clipped to the previous
    // scale's shape. The new outline is set without a redraw, because one invalidation at the end
    // repaints everything.
    ApplyRegion(false);
    OnRescaled();
    // LoadPictures has just loaded the state pictures again, so if they were released before, they
    // are released once more and the cut timer restarts.
    if (statePicturesReleased_) ReleaseStatePictures();
    ::InvalidateRect(Handle(), nullptr, TRUE);
    rescaling_ = false;
}

void CSkinnedDialog::DrawSkinText(HDC dc, const std::wstring& text, const RECT& rect, UINT format,
                                  SkinText look) const {
    // ScaleLength keeps a nonzero height or width at least one pixel. A width of 0 stays 0, which
    // leaves the width to the font mapper.
    look.height = ScaleLength(look.height, Scale());
    look.width = ScaleLength(look.width, Scale());
    skin::DrawSkinText(dc, text, rect, format, look);
}

SkinRect CSkinnedDialog::AreaRect(const std::wstring& descriptionFile, const wchar_t* key) const {
    return Scaled(ReadButtonEntry(SkinFile(descriptionFile), key).rect);
}

void CSkinnedDialog::ReleaseStatePictures() {
    // The flag lets Rescale release them again. Buttons may still hold copies, and a picture goes
    // only with its last holder.
    statePicturesReleased_ = true;
    over_.Close();
    down_.Close();
    disabled_.Close();
    // A timer's turn comes only once the windows have painted.
    if (Handle()) ::SetTimer(Handle(), kCutPicturesTimer, kCutPicturesMs, nullptr);
}

// The later decodes start with the first turn; each turn cuts what their
// pictures allow, until no button waits.
void CSkinnedDialog::CutWaitingPictures() {
    StartLaterDecodes();
    bool done = true;
    // The call is on the left of &&, so every button gets its turn even after one reports that it
    // still waits.
    for (const MadeButton& made : madeButtons_) done = made.button->CutWaitingPictures(false) && done;
    // The timer stops only once every button reports done; until then each tick tries again.
    if (done) ::KillTimer(Handle(), kCutPicturesTimer);
}

void CSkinnedDialog::SizeToBackground() {
    ::SetWindowPos(Handle(), nullptr, 0, 0, backgroundSize_.cx, backgroundSize_.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinnedDialog::ApplyRegion(bool redraw) {
    // A region made with an ahead decode is taken from it; otherwise one is made now from the
    // mask. If the system refuses it, it stays with the CRegion.
    win::CRegion region = mask_.TakeRegion();
    // The system owns a region once it is set.
    if (region && ::SetWindowRgn(Handle(), region.Get(), redraw)) region.Detach();
}

void CSkinnedDialog::Paint() {
    PAINTSTRUCT ps;
    const HDC dc = ::BeginPaint(Handle(), &ps);
    RECT client;
    ::GetClientRect(Handle(), &client);
    const int width = client.right, height = client.bottom;
    // Drawing goes to a memory bitmap the size of the client area and reaches the window in one
    // copy, so the background and what PaintOver adds never show half drawn. If either object
    // cannot be made, nothing is drawn, but the paint still ends.
    win::CMemoryDc canvas(::CreateCompatibleDC(dc));
    win::CBitmap bitmap(::CreateCompatibleBitmap(dc, width, height));
    if (canvas && bitmap) {
        const win::CSelectObject selectBitmap(canvas.Get(), bitmap.Get());
        // Black where the background does not reach.
        if (backgroundSize_.cx < width || backgroundSize_.cy < height || !background_)
            ::FillRect(canvas.Get(), &client, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        if (background_) {
            win::CMemoryDc source(::CreateCompatibleDC(dc));
            const win::CSelectObject selectSource(source.Get(), background_.Get());
            ::BitBlt(canvas.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
        }
        PaintOver(canvas.Get());
        ::BitBlt(dc, 0, 0, width, height, canvas.Get(), 0, 0, SRCCOPY);
    }
    ::EndPaint(Handle(), &ps);
}

void CSkinnedDialog::DragFromBackground(HWND target, LPARAM lParam) {
    ::PostMessageW(target, WM_NCLBUTTONDOWN, HTCAPTION, lParam);
}

void CSkinnedDialog::DeletePictures() {
    for (CSharedPicture* picture : {&mask_, &background_, &over_, &down_, &disabled_}) picture->Close();
}

LRESULT CSkinnedDialog::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(); return 0;
    case WM_ERASEBKGND: return TRUE;  // the paint covers everything
    case WM_TIMER:
        if (wParam != kCutPicturesTimer) break;
        CutWaitingPictures();
        return 0;
    case WM_DPICHANGED:
        // Moved to a monitor of another scale: the window is built again
        // in that scale's pictures where the system suggests.
        if ((::GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_CHILD) == 0) {
            // LOWORD of wParam is the new horizontal DPI. Only the suggested position is used,
            // since the size comes from the new scale's background; child windows pass the message
            // on to CDialog.
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            Rescale(SkinScaleForDpi(LOWORD(wParam)));
            if (suggested)
                ::SetWindowPos(Handle(), nullptr, suggested->left, suggested->top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        break;
    case WM_DESTROY: {
        // Default handling runs first, while the pictures still exist, and they are closed after
        // it.
        const LRESULT result = Default(message, wParam, lParam);
        DeletePictures();
        return result;
    }
    default: break;
    }
    return CDialog::OnMessage(message, wParam, lParam);
}

win::CFont MakeSkinFont(int height, int width) {
    const win::FontFace face = win::ResolveFace(kSkinFontFace, FW_NORMAL);
    return win::CFont(::CreateFontW(height, width, 0, 0, face.weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                    FF_MODERN | DEFAULT_PITCH, face.name.c_str()));
}

void DrawSkinText(HDC dc, const std::wstring& text, const RECT& rect, UINT format, const SkinText& look) {
    const win::CFont font = MakeSkinFont(look.height, look.width);
    const win::CSelectObject select(dc, font.Get());
    ::SetBkMode(dc, look.transparent ? TRANSPARENT : OPAQUE);
    ::SetBkColor(dc, look.background);
    ::SetTextColor(dc, look.colour);
    RECT r = rect;
    ::DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format);
}

}  // namespace tamber::skin
