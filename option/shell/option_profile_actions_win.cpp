// The profile buttons of the main window: previous and next, the game
// program, rename, import and export.
#include <windows.h>

#include <commdlg.h>

#include "common/ini_file_win.h"
#include "common/profile_store_win.h"
#include "common/text_field.h"
#include "option/assign/prog_sel_dlg_win.h"
#include "option/pages/rename_dlg_win.h"
#include "option_dlg_win.h"
#include "option_strings.h"
#include "winlib/handles.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr wchar_t kProfileFilter[] = L"Gaming Mouse Profile(*.gmp)\0*.GMP\0\0";
constexpr wchar_t kProfileExtension[] = L"gmp";
constexpr wchar_t kInitialProfileName[] = L"config\\.gmp";
constexpr wchar_t kExportCopyFormat[] = L"config\\Default%d.gkp";

// The common file dialog's answer, or the empty path on cancel.
std::wstring AskForProfileFile(HWND owner, const std::wstring& folder, bool save) {
    std::wstring file = folder + kInitialProfileName;
    file.resize(MAX_PATH * 4, L'\0');
    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = kProfileFilter;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrDefExt = kProfileExtension;
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR |
                (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST);
    const BOOL chosen = save ? ::GetSaveFileNameW(&ofn) : ::GetOpenFileNameW(&ofn);
    if (!chosen) return {};
    file.resize(file.find(L'\0'));
    return file;
}

bool CanRead(const std::wstring& path) {
    const win::CFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    return static_cast<bool>(file);
}

// "C:\games\Sniper.gmp" -> "Sniper".
std::wstring BareName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    if (const std::size_t dot = name.find_last_of(L'.'); dot != std::wstring::npos) name.resize(dot);
    return name;
}

}  // namespace

// What was tried out on the profile left goes: it was not applied.
void COptionDlg::StepProfile(int step) {
    if (!tamber::StepProfile(context_->working, step)) return;
    DropLiveEdits();
    RefreshAllViews();
}

void COptionDlg::ChooseGameProgram() {
    ProfileRecord& profile = context_->CurrentProfile();
    CDlgProgSel dialog(context_->language);
    dialog.SetPath(win::ToWide(FieldText(profile.GameFile)));
    if (dialog.Run(Handle()) != IDOK) return;
    const std::u16string path = win::ToU16(dialog.Path());
    if (!FitsField(profile.GameFile, path)) return Refuse(text::kGamePathTooLong, text::kSelectProgramTitle);
    SetFieldText(profile.GameFile, path);
}

void COptionDlg::RenameProfile() {
    ProfileRecord& profile = context_->CurrentProfile();
    CDlgRename dialog(context_->language);
    dialog.SetText(win::ToWide(FieldText(profile.ProFileName)));
    if (dialog.Run(Handle()) != IDOK) return;
    SetFieldText(profile.ProFileName, win::ToU16(dialog.Text()));
    UpdateProfileLabel();
}

// The file goes into the current profile of the working copy; it reaches
// the mouse with the next Apply.
void COptionDlg::Import() {
    const std::wstring path = AskForProfileFile(Handle(), ProgramFolder(), false);
    if (path.empty() || !CanRead(path)) return;
    CIniSection section(path);
    if (!HasProfileSettings(section)) return Refuse(text::kNotAProfileFile, text::kImport);
    StopRecording();
    CProfileStore::ReadProfileFile(context_->CurrentProfile(), path);
    DropLiveEdits();
    MarkImported(context_->working);
    SynchroniseMacros();
    RefreshAllViews();
}

void COptionDlg::Export() {
    const std::wstring path = AskForProfileFile(Handle(), ProgramFolder(), true);
    if (path.empty()) return;
    const ProfileRecord& profile = context_->CurrentProfile();
    const int index = EffectiveProfile(context_->working);
    // The file is made anew, as the user asked to replace it, and replaces
    // the old one only when complete. One that could not be written is not
    // recorded as the export, and the user is told: a silent failure would
    // look like a saved profile.
    if (!CProfileStore::WriteNewProfileFile(profile, path)) return Refuse(text::kExportFailed, text::kExport);

    CIniSection section(ProgramFolder() + kIndexFileName, u"Profile" + DecimalText(index + 1));
    section.WriteString(u"FileName", win::ToU16(BareName(path)));

    // A program folder that has never been saved to has no config\ yet.
    ::CreateDirectoryW((ProgramFolder() + kProfileFolderName).c_str(), nullptr);
    wchar_t copy[32];
    std::swprintf(copy, std::size(copy), kExportCopyFormat, index);
    CProfileStore::WriteNewProfileFile(profile, ProgramFolder() + copy);
}

void COptionDlg::Refuse(unsigned message, unsigned title) {
    ::MessageBoxW(Handle(), context_->Text(message).c_str(), context_->Text(title).c_str(),
                  MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace tamber
