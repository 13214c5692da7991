/*
 * Runs a skinned modal dialog in which the user types a program path or browses for one. OnCreate
 * builds the four skin buttons from one description file, and OnInitDialog then moves the path box
 * onto the skin's frame and fills it from path_. Button clicks arrive through OnCommand, while
 * keys are sorted earlier in PreTranslateMessage. Both lead either to Accept, which copies the box
 * into path_ and ends with IDOK, or to EndModal(IDCANCEL). Browse writes a chosen file into both
 * path_ and the box, so path_ can change even when the dialog is cancelled afterwards.
 */
#include "prog_sel_dlg_win.h"

#include <commdlg.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "option/resources/option_resources.h"
#include "option/shell/option_strings.h"

namespace tamber {

namespace {

constexpr wchar_t kDescriptionFile[] = L"ProgSel.ini";
// Unscaled place of the path box, written as left and top plus width 261 and height 17, so right
// is 279 and bottom 61; OnInitDialog passes it through Scaled before use.
constexpr RECT kPathBoxPlace{18, 44, 18 + 261, 44 + 17};
// Unscaled places and colours of PaintOver's help text and title; the rectangle and point are
// scaled when drawn.
constexpr RECT kHelpRect{17, 72, 328, 108};
constexpr POINT kTitleAt{17, 15};
constexpr COLORREF kHelpColour = 0xFDFDFD;
constexpr COLORREF kTitleColour = 0x0807FF;

// The file dialog fails outright when the chosen path does not fit its
// buffer, so the buffer takes the longest path the system has.
constexpr std::size_t kBrowseBufferChars = 32768;

}  // namespace

CDlgProgSel::CDlgProgSel(const win::CLanguage& language) : language_(language) {}

INT_PTR CDlgProgSel::Run(HWND owner) { return DoModal(IDD_PROGRAM_SELECTION, owner); }

HWND CDlgProgSel::PathBox() const { return Item(IDC_PROGRAM_PATH); }

LRESULT CDlgProgSel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_INITDIALOG: return OnInitDialog(wParam, lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:  // what a read-only or disabled box asks
        // Only the path box gets pathColours_'s brush; colour requests from other boxes break out
        // and fall to the base class.
        if (reinterpret_cast<HWND>(lParam) == PathBox())
            return reinterpret_cast<LRESULT>(pathColours_.Apply(reinterpret_cast<HDC>(wParam)));
        break;
    case WM_LBUTTONDOWN:
        // DragFromBackground sees each press on the dialog body, and Default still handles the
        // press afterwards.
        DragFromBackground(Handle(), lParam);
        return Default(message, wParam, lParam);
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        return Default(message, wParam, lParam);
    case WM_DESTROY: {
        // The base class handles WM_DESTROY first, so pathColours_ is still intact during that
        // handling; the base's result is returned unchanged.
        const LRESULT result = CSkinnedDialog::OnMessage(message, wParam, lParam);
        pathColours_.Release();
        return result;
    }
    }
    return CSkinnedDialog::OnMessage(message, wParam, lParam);
}

LRESULT CDlgProgSel::OnCreate(WPARAM wParam, LPARAM lParam) {
    // If default handling refuses creation with -1, no pictures are loaded and no buttons are
    // made.
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    LoadPictures(skin::SkinPictures::WithPrefix(L"folder"));
    ApplyRegion(false);
    // The keys "1" to "4" pick each button's entry in ProgSel.ini; only ok and cancel are given
    // captions, taken from the language.
    CreateButton(close_, kDescriptionFile, L"1");
    CreateButton(browse_, kDescriptionFile, L"2");
    CreateButton(ok_, kDescriptionFile, L"3");
    ok_.SetCaption(language_.Text(text::kDialogOk));
    CreateButton(cancel_, kDescriptionFile, L"4");
    cancel_.SetCaption(language_.Text(text::kDialogCancel));
    // Sizing, releasing the state pictures and centring come only after every button has been made
    // from the loaded pictures.
    SizeToBackground();
    ReleaseStatePictures();
    CentreOverOwner(Handle());
    return 0;
}

LRESULT CDlgProgSel::OnInitDialog(WPARAM wParam, LPARAM lParam) {
    // The default result is not used; OnInitDialog always returns TRUE.
    Default(WM_INITDIALOG, wParam, lParam);
    // The template's place for the box is only a placeholder: the skin's
    // picture has its frame here.
    const RECT pathBox = Scaled(kPathBoxPlace);
    ::MoveWindow(PathBox(), pathBox.left, pathBox.top, pathBox.right - pathBox.left, pathBox.bottom - pathBox.top,
                 FALSE);
    ::SetWindowTextW(PathBox(), path_.c_str());
    return TRUE;  // the focus goes to the box, its text selected
}

void CDlgProgSel::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Close, cancel and the system's own cancel all end with IDCANCEL; any other command is left
    // to Default, which OnMessage calls after this.
    if (IsFrom(lParam, ok_))
        Accept();
    else if (IsFrom(lParam, browse_))
        Browse();
    else if (IsFrom(lParam, close_) || IsFrom(lParam, cancel_) || IsSystemCancel(wParam, lParam))
        EndModal(IDCANCEL);
}

bool CDlgProgSel::PreTranslateMessage(MSG& msg) {
    // Keys are sorted by AnswerKeyOf before the dialog sees them: Accept and Reject end the dialog
    // as OK and Cancel would, Ignore swallows the key, and None passes it on to the base class.
    switch (AnswerKeyOf(msg.message, msg.wParam)) {
    case AnswerKey::Accept: Accept(); return true;
    case AnswerKey::Reject: EndModal(IDCANCEL); return true;
    case AnswerKey::Ignore: return true;
    case AnswerKey::None: break;
    }
    return CSkinnedDialog::PreTranslateMessage(msg);
}

void CDlgProgSel::Accept() {
    // The box's text is what is kept, so an edit typed after browsing replaces the browsed path.
    path_ = WindowText(PathBox());
    EndModal(IDOK);
}

void CDlgProgSel::Browse() {
    // A zeroed buffer of 32768 characters, seeded with "*.exe" and its terminator as the name the
    // dialog starts with.
    std::vector<wchar_t> file(kBrowseBufferChars, L'\0');
    const wchar_t pattern[] = L"*.exe";
    std::copy(std::begin(pattern), std::end(pattern), file.begin());

    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = Handle();
    request.lpstrFilter = L"Exe file(*.exe)\0*.exe\0";  // the literal's own terminator ends the list
    request.lpstrFile = file.data();
    request.nMaxFile = static_cast<DWORD>(file.size());
    request.lpstrDefExt = L"exe";
    request.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
    if (!::GetOpenFileNameW(&request)) return;  // cancelled: the box keeps what was typed
    // On success the buffer holds the chosen full path, and both path_ and the box take it at
    // once.
    path_ = file.data();
    ::SetWindowTextW(PathBox(), path_.c_str());
}

// Draws the help text, wrapped inside its scaled rectangle, and then the title on one line at its
// scaled point, each with its own height, width and colour.
void CDlgProgSel::PaintOver(HDC dc) {
    skin::SkinText help;
    help.height = 16;
    help.width = 6;
    help.colour = kHelpColour;
    DrawSkinText(dc, language_.Text(text::kSelectProgramHelp), Scaled(kHelpRect), DT_WORDBREAK | DT_NOPREFIX, help);

    skin::SkinText title;
    title.height = 18;
    title.width = 7;
    title.colour = kTitleColour;
    DrawSkinText(dc, language_.Text(text::kSelectProgramTitle), LineAt(Scaled(kTitleAt.x), Scaled(kTitleAt.y)), kLineFormat,
                       title);
}

}  // namespace tamber
