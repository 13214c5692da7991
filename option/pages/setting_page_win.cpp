/*
 * Builds the settings page and handles its buttons. OnCreate makes the page-colour brush, loads
 * the shared mask and the page's pictures, and makes the web and restore buttons from the
 * description file plus a second web button that stays hidden; then it sizes the window and sets
 * its region. Either web button opens the address WebAddress builds. The restore button asks
 * CDlgRestore first and only on IDOK posts a request to the main window. PaintOver writes the
 * fixed values and the language texts over the picture at the page's scale.
 */
#include "setting_page_win.h"

#include <shellapi.h>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "option/skin/skin_scale.h"
#include "web_address.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

// The description file and keys of the two skinned buttons, then the ini section and key that the
// web address is read from.
constexpr wchar_t kDescription[] = L"Setting.ini";
constexpr wchar_t kWebKey[] = L"1";
constexpr wchar_t kRestoreKey[] = L"2";
constexpr wchar_t kAddressSection[] = L"Setting";
constexpr wchar_t kAddressKey[] = L"WebAddress";

constexpr unsigned kRestoreCaption = 1110;
constexpr unsigned kSecondWebCaption = 1108;
constexpr RECT kSecondWebRect{276, 156, 422, 170};
constexpr skin::CaptionColours kSecondWebColours{0xFDFDFD, 0x1F1F9B, 0x363636, 0x1F1F9B};

constexpr COLORREF kValueColour = 0xFDFDFD;
constexpr COLORREF kCaptionColour = 0x5B5B5B;
constexpr COLORREF kPageColour = 0x1F1F1F;

// The version this program is and the model it is made for: fixed, neither
// read from the mouse nor from a file.
constexpr wchar_t kVersion[] = L"1.2";
constexpr wchar_t kModel[] = L"QX-418200-GR";

struct Font {
    int height, width;
};
// Font sizes are at 100 % and are scaled in PaintOver.
constexpr Font kValueFont{16, 6};
constexpr Font kCaptionFont{17, 7};

struct Line {
    // When this is set, it is drawn as it stands and text is not used.
    const wchar_t* fixed;  // or a language string
    unsigned text;
    int x, y;
    Font font;
    COLORREF colour;
};
// Each line is drawn from one point in its own font and colour.
constexpr Line kLines[] = {
    {kVersion, 0, 190, 12, kValueFont, kValueColour},  {kVersion, 0, 190, 25, kValueFont, kValueColour},
    {kModel, 0, 190, 38, kValueFont, kValueColour},    {nullptr, 1109, 16, 244, kValueFont, kValueColour},
    {nullptr, 1103, 16, 10, kCaptionFont, kCaptionColour}, {nullptr, 1104, 16, 23, kCaptionFont, kCaptionColour},
    {nullptr, 1105, 16, 36, kCaptionFont, kCaptionColour}, {nullptr, 1106, 76, 106, kCaptionFont, kCaptionColour},
};
// The explanation, wrapped.
constexpr unsigned kExplanation = 1107;
constexpr RECT kExplanationRect{76, 124, 422, 166};

}  // namespace

std::wstring CDlgSetting::WebAddress(const std::wstring& programFolder) {
    // The buffer holds kMaxWebAddressChars + 1 characters and the terminator, so a value longer
    // than the limit reads back one character over it instead of fitting exactly. A missing key
    // comes back with length 0.
    std::wstring configured(settings_page::kMaxWebAddressChars + 2, L'\0');
    const DWORD length = ::GetPrivateProfileStringW(kAddressSection, kAddressKey, L"", configured.data(),
                                                    static_cast<DWORD>(configured.size()),
                                                    (programFolder + kIndexFileName).c_str());
    // The returned count leaves out the terminator, so the string is cut to exactly what was read.
    configured.resize(length);
    return win::ToWide(settings_page::WebAddressToOpen(win::ToU16(configured)));
}

LRESULT CDlgSetting::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_COMMAND:
        if (lParam) OnCommand(reinterpret_cast<HWND>(lParam));
        break;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    // The page and its static, button and scroll bar children get white text on a transparent
    // background. The returned brush in the page colour fills whatever they erase.
    case WM_CTLCOLORSTATIC: {
        const HDC dc = reinterpret_cast<HDC>(wParam);
        ::SetTextColor(dc, RGB(255, 255, 255));
        ::SetBkColor(dc, kPageColour);
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(brush_.Get());
    }
    case WM_DESTROY: {
        // The brush is closed only after the base has handled WM_DESTROY, so it stays valid
        // through that handling.
        const LRESULT result = COptionPage::OnMessage(message, wParam, lParam);
        brush_.Close();
        return result;
    }
    default: break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CDlgSetting::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    // The brush is made before any child exists, because the WM_CTLCOLOR* replies hand it out.
    brush_ = win::CBrush(::CreateSolidBrush(kPageColour));
    // The content pages share one outline and so one mask.
    LoadPictures({L"page_mask.bmp", L"Settings_normal.JPG", L"Settings_over.JPG", L"Settings_down.JPG",
                  L"Settings_normal.jpg"});
    CreateButton(web_, kDescription, kWebKey);
    CreateButton(restoreButton_, kDescription, kRestoreKey);
    restoreButton_.SetCaption(context_.Text(kRestoreCaption));

    // It is made at an empty rectangle and hidden at once, and PlaceSecondWebButton gives it its
    // place and pictures. If it cannot be made, the page goes on without it.
    if (secondWeb_.Create(Handle(), {})) {
        secondWeb_.SetCaption(context_.Text(kSecondWebCaption));
        secondWeb_.captionAlignment = 2;
        secondWeb_.captionColours = kSecondWebColours;
        ::ShowWindow(secondWeb_.Handle(), SW_HIDE);
        PlaceSecondWebButton();
    }
    SizeToBackground();
    // The state pictures are let go only after both skinned buttons and the second web button have
    // taken theirs.
    ReleaseStatePictures();
    ApplyRegion(false);
    return 0;
}

// The second web button is at a place of its own, not in the description
// file, so it follows the scale here.
void CDlgSetting::PlaceSecondWebButton() {
    if (!secondWeb_.Handle()) return;
    // kSecondWebRect is at 100 %. Scaled turns it into page pixels, and the same rectangle picks
    // the button's cut-outs from the page's pictures.
    const RECT second = Scaled(kSecondWebRect);
    const skin::SkinRect at{second.left, second.top, second.right, second.bottom};
    secondWeb_.SetScale(Scale());
    ::MoveWindow(secondWeb_.Handle(), at.left, at.top, at.Width(), at.Height(), FALSE);
    secondWeb_.SetStatePictures(background_.Get(), over_.Get(), down_.Get(), background_.Get(), at);
}

// Only the second web button is placed again here; the two skinned buttons are not touched.
void CDlgSetting::OnRescaled() { PlaceSecondWebButton(); }

void CDlgSetting::OnCommand(HWND control) {
    // lParam was checked to be nonzero, so a button that was never made, with a null handle,
    // cannot match.
    if (control == web_.Handle() || control == secondWeb_.Handle()) return OpenWebSite();
    if (control == restoreButton_.Handle()) return AskToRestore();
}

// Only a plain https address ever reaches the shell: config.ini is the
// user's to write, and "open" would start whatever it names.
void CDlgSetting::OpenWebSite() {
    const std::wstring address = WebAddress(ProgramFolder());
    ::ShellExecuteW(Handle(), L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Posted, not sent: the main window takes the request after this command
// has returned and applies the factory profiles at once.
void CDlgSetting::AskToRestore() {
    // The dialog's owner is the page's parent window. IDCANCEL and -1 both return here without any
    // request.
    if (restore_.Run(::GetParent(Handle())) != IDOK) return;
    ::PostMessageW(::GetParent(Handle()), msg::kSlotRequest, slot_request::kRestoreOrReset,
                   slot_request::kRestoreDefaults);
}

void CDlgSetting::ReloadTexts() {
    restoreButton_.SetCaption(context_.Text(kRestoreCaption));
    // The caption is set even without a window; a button that exists is redrawn at once with the
    // new caption. The page is then invalidated and updated so that PaintOver writes its texts in
    // the new language.
    if (restoreButton_.Handle())
        ::RedrawWindow(restoreButton_.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    ::InvalidateRect(Handle(), nullptr, FALSE);
    ::UpdateWindow(Handle());
}

void CDlgSetting::PaintOver(HDC dc) {
    for (const Line& line : kLines) {
        skin::SkinText look;
        look.height = skin::ScaleLength(line.font.height, Scale());
        look.width = skin::ScaleLength(line.font.width, Scale());
        look.colour = line.colour;
        const std::wstring text = line.fixed ? std::wstring(line.fixed) : context_.Text(line.text);
        // Each line gets an empty rectangle at its scaled point; DT_NOCLIP lets the text run past
        // it.
        const RECT at{Scaled(line.x), Scaled(line.y), Scaled(line.x), Scaled(line.y)};
        skin::DrawSkinText(dc, text, at, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX, look);
    }
    skin::SkinText look;
    look.height = skin::ScaleLength(kValueFont.height, Scale());
    look.width = skin::ScaleLength(kValueFont.width, Scale());
    look.colour = kValueColour;
    // The explanation wraps inside its scaled box, in the value font and colour.
    skin::DrawSkinText(dc, context_.Text(kExplanation), Scaled(kExplanationRect), DT_WORDBREAK | DT_NOPREFIX, look);
}

}  // namespace tamber
