#include "option_dlg_win.h"

#include <algorithm>
#include <iterator>

#include "common/messages.h"
#include "common/profile_store_win.h"
#include "common/text_field.h"
#include "key_filter.h"
#include "option/pages/page_factory_win.h"
#include "option/resources/option_resources.h"
#include "resources/program_resources.h"
#include "winlib/debug_out.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr wchar_t kMainDescription[] = L"skin_main.ini";

// The pages a page number or a function code leads to.
constexpr PageSlot SlotOf(Page page) {
    switch (page) {
    case Page::Sensitivity: return PageSlot::Sensitivity;
    case Page::System: return PageSlot::System;
    case Page::MouseFunction: return PageSlot::MouseFunction;
    case Page::KeyCommand: return PageSlot::KeyCommand;
    case Page::MacroManager: return PageSlot::MacroManager;
    case Page::SpecialFunction: return PageSlot::SpecialFunction;
    case Page::Settings: return PageSlot::Settings;
    case Page::Start:
    case Page::None: break;
    }
    return PageSlot::Start;
}

// Shown one at a time in the content area.
constexpr PageSlot kContentPages[] = {PageSlot::Start,         PageSlot::System,     PageSlot::Sensitivity,
                                      PageSlot::MouseFunction, PageSlot::KeyCommand, PageSlot::MacroManager,
                                      PageSlot::SpecialFunction, PageSlot::Settings};

// Pages whose views are loaded again with every refresh of all views.
constexpr PageSlot kRefreshedPages[] = {PageSlot::Layout, PageSlot::System, PageSlot::Sensitivity};

// Pages that take the selected slot, with the page each stands for.
constexpr std::pair<PageSlot, Page> kSlotPages[] = {{PageSlot::MouseFunction, Page::MouseFunction},
                                                    {PageSlot::KeyCommand, Page::KeyCommand},
                                                    {PageSlot::MacroManager, Page::MacroManager},
                                                    {PageSlot::SpecialFunction, Page::SpecialFunction}};

}  // namespace

COptionDlg::COptionDlg() : context_(std::make_unique<OptionContext>()) {}

COptionDlg::~COptionDlg() = default;

INT_PTR COptionDlg::Run() { return DoModal(IDD_OPTION_MAIN, nullptr); }

LRESULT COptionDlg::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_INITDIALOG: return OnInitDialog(wParam, lParam);
    case WM_LBUTTONDOWN: DragFromBackground(Handle(), lParam); return 0;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(icon_.Get());
    case WM_COMMAND:
        if (lParam) OnCommand(reinterpret_cast<HWND>(lParam));
        return 0;
    case WM_SETCURSOR:
        if (!busy_) break;
        ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
        return TRUE;
    case WM_TIMER:
        if (wParam == kCreatePagesTimer) {
            CreateNextPage();
            return 0;
        }
        if (wParam != kApplyTimeoutTimer) break;
        // Monitor never answered: it was ended while applying. The window
        // must not stay captured with the wait cursor for ever.
        win::DebugOut(L"Apply not answered: cursor released\n");
        EndBusy();
        return 0;
    case WM_CLOSE: ::PostQuitMessage(-1); return 0;  // Monitor ends Option this way
    case WM_ACTIVATEAPP:
        // Another program came to the front: its keys must reach it again.
        if (!wParam) StopCapture(false);
        break;
    case WM_DESTROY: OnDestroy(); return 0;
    case msg::kReadBackDone: OnReadBackDone(); return 0;
    case msg::kProfileChanged: OnProfileChanged(); return 0;
    case msg::kApplyDone: EndBusy(); return 0;
    case msg::kSettingChanged: OnSettingChanged(); return 0;
    case msg::kShowPage:
        ShowPage(static_cast<int>(wParam));
        Button(MainButton::Settings).SetChecked(false);
        return 0;
    case msg::kSlotRequest: OnSlotRequest(wParam, lParam); return 0;
    case msg::kLanguageChange: OnLanguageChange(wParam, lParam); return 0;
    case msg::kSelectButton:
        if (wParam == msg::kSelectButtonTag) OnSelectButton(lParam);
        return 0;
    default: break;
    }
    return CSkinnedDialog::OnMessage(message, wParam, lParam);
}

// Enter, Escape and Space go to their window as plain key messages, never to
// the dialog manager, which would end the window on Enter or Escape.
bool COptionDlg::PreTranslateMessage(MSG& msg) {
    if (IsSwallowedKey(msg.message, msg.wParam)) {
        ::DispatchMessageW(&msg);
        return true;
    }
    // No skinned button has a mnemonic (their captions are drawn, their
    // window texts empty), and the dialog manager's search for one walks
    // into the hidden pages and never comes back under Wine: a typed
    // letter would hang the window.
    if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) return false;
    return CSkinnedDialog::PreTranslateMessage(msg);
}

// --- Creation and destruction ------------------------------------------------------

LRESULT COptionDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    context_->mainWindow = Handle();
    // Decoded while the pages are made: most of the window's start.
    DecodePicturesAhead(skin::SkinPictures::WithPrefix(L"main"));
    ClearBlock(context_->committed);
    AttachOrLoad();
    context_->working = context_->committed;
    macroStore_.emplace(CSequenceStore::ForUser());
    macroStore_->Load(context_->macros);
    SynchroniseMacros();
    context_->language.Load(ProgramFolder());
    CreatePages();
    BuildSkin();
    ShowPageWindow(PageSlot::Start, true);
    ApplyRegion(true);
    return 0;
}

// Monitor's block when Monitor runs, for the whole life of the window;
// otherwise the profile store, or the factory profiles when it cannot load,
// until a Monitor started later is met (AttachToLateMonitor).
void COptionDlg::AttachOrLoad() {
    if (shared_.Open()) {
        shared_.Fetch(context_->committed);
        ClearChangeFlags(context_->committed);
        return;
    }
    if (!CProfileStore(ProgramFolder()).LoadAll(context_->committed)) DefaultFillAll(context_->committed);
}

// Only the pages shown at start; the others follow (CreateNextPage).
void COptionDlg::CreatePages() {
    for (const PagePlace& place : kPageTable) {
        if (!place.shownAtStart) continue;
        if (COptionPage* page = CreatePage(place)) ::ShowWindow(page->Handle(), SW_SHOW);
    }
}

COptionPage* COptionDlg::CreatePage(const PagePlace& place) {
    const auto index = static_cast<std::size_t>(place.slot);
    pageTried_[index] = true;
    auto& page = pages_[index];
    page = MakePage(place.slot, *context_);
    if (!page) return nullptr;
    page->SetPlace(place);
    if (!page->Create(place.templateId, Handle())) {
        page.reset();
        return nullptr;
    }
    PlacePage(*page, place);
    return page.get();
}

// One page per tick of the timer: the window answers the user in between.
void COptionDlg::CreateNextPage() {
    for (const PagePlace& place : kPageTable)
        if (!pageTried_[static_cast<std::size_t>(place.slot)]) {
            PageMadeLate(place.slot);
            return;
        }
    ::KillTimer(Handle(), kCreatePagesTimer);
}

// The page of `slot`, made now if it was not yet, hidden and loaded as the
// pages made at start have been since: its tab, its views, the slot.
COptionPage* COptionDlg::PageMadeLate(PageSlot slot) {
    if (pageTried_[static_cast<std::size_t>(slot)]) return PageAt(slot);
    COptionPage* page = CreatePage(PlaceOf(slot));
    if (!page) return nullptr;
    // Above the main window's buttons, as the pages made before them are.
    ::SetWindowPos(page->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    page->SelectTab(tabPage_);
    if (std::ranges::find(kRefreshedPages, slot) != std::end(kRefreshedPages)) page->Refresh();
    const int selected = context_->selectedSlot;
    if (IsSlotIndex(selected)) page->LoadSlot(selected, context_->CurrentProfile().MacroKeyInfo[selected]);
    return page;
}

// At its place's scaled corner and at the size of its own pictures, which
// are the place's size scaled as a whole (scaling both edges could make it
// a pixel narrower or wider than them).
void COptionDlg::PlacePage(COptionPage& page, const PagePlace& place) {
    ::SetWindowPos(page.Handle(), nullptr, Scaled(place.x), Scaled(place.y), Scaled(place.width),
                   Scaled(place.height), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The pages follow the window to its new scale, each at its place.
void COptionDlg::OnRescaled() {
    for (const PagePlace& place : kPageTable) {
        COptionPage* page = pages_[static_cast<std::size_t>(place.slot)].get();
        if (!page) continue;
        page->Rescale(Scale());
        PlacePage(*page, place);
    }
}

void COptionDlg::BuildSkin() {
    LoadPictures(skin::SkinPictures::WithPrefix(L"main"));
    for (const MainButtonRow& row : kMainButtonTable) {
        skin::CBitmapBtn& button = Button(row.button);
        const skin::ButtonEntry entry = CreateButton(button, kMainDescription, row.key);
        if (row.caption) button.SetCaption(context_->Text(row.caption));
        if (row.leftAligned) button.captionAlignment = 1;
        if (row.captionRect) {
            button.captionRectSet = true;
            button.captionRect = {5, 0, entry.rect.Width(), entry.rect.Height()};
        }
        if (row.disabled && button.Handle()) ::EnableWindow(button.Handle(), FALSE);
    }
    SizeToBackground();
    ReleaseStatePictures();
}

LRESULT COptionDlg::OnInitDialog(WPARAM wParam, LPARAM lParam) {
    Default(WM_INITDIALOG, wParam, lParam);
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    icon_.Attach(static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, 0, 0,
                                                 LR_DEFAULTSIZE)));
    const auto small = static_cast<HICON>(::LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON,
                                                       ::GetSystemMetrics(SM_CXSMICON),
                                                       ::GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_.Get()));
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
    ::SetWindowTextW(Handle(), kOptionWindowTitle);

    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const SIZE size = BackgroundSize();
    ::SetWindowPos(Handle(), nullptr, work.left + (work.right - work.left - size.cx) / 2,
                   work.top + (work.bottom - work.top - size.cy) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    ShowPageWindow(PageSlot::NoButtonTabs, false);
    ShowPageWindow(PageSlot::ButtonTabs, false);
    ShowPageWindow(PageSlot::NoButtonTabs, true);
    if (COptionPage* tabs = PageAt(PageSlot::NoButtonTabs)) tabs->SelectTab(page_number::kStart);
    if (COptionPage* tabs = PageAt(PageSlot::ButtonTabs)) tabs->SelectTab(page_number::kStart);
    Button(MainButton::Settings).SetChecked(false);
    ShowPage(page_number::kStart);
    SetLanguage(0);
    RefreshAllViews();
    // Timers come after painting: the first tick finds the window drawn.
    ::SetTimer(Handle(), kCreatePagesTimer, USER_TIMER_MINIMUM, nullptr);
    return TRUE;
}

void COptionDlg::OnDestroy() {
    // Cancel, Close or Monitor ending the program: nothing was applied, so
    // what the pages only tried out goes (after OK, Monitor has it).
    DropLiveEdits();
    // Keys recorded until the window went are the user's too.
    StopRecording();
    Default(WM_DESTROY, 0, 0);
    shared_.Close();
    DeletePictures();
    SaveMacros();
    context_->macros.Clear();
    context_->language.Unload();
    for (auto& page : pages_) page.reset();
}

// --- Commands ----------------------------------------------------------------------

void COptionDlg::OnCommand(HWND control) {
    for (std::size_t i = 0; i < kMainButtons; ++i)
        if (buttons_[i].Handle() == control) return OnButton(static_cast<MainButton>(i));
}

void COptionDlg::OnButton(MainButton button) {
    switch (button) {
    case MainButton::Close:
    case MainButton::Cancel:
        StopCapture(false);
        ::PostQuitMessage(-1);  // nothing is applied
        return;
    case MainButton::Minimize: ::PostMessageW(Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0); return;
    case MainButton::PreviousProfile: StepProfile(-1); return;
    case MainButton::NextProfile: StepProfile(+1); return;
    case MainButton::GameProgram: ChooseGameProgram(); return;
    case MainButton::Rename: RenameProfile(); return;
    case MainButton::Import: Import(); return;
    case MainButton::Export: Export(); return;
    case MainButton::Effect1: ChooseLightingEffect(context_->CurrentProfile(), EffectButton::Effect1); break;
    case MainButton::Effect2: ChooseLightingEffect(context_->CurrentProfile(), EffectButton::Effect2); break;
    case MainButton::EffectOff: ChooseLightingEffect(context_->CurrentProfile(), EffectButton::Off); break;
    case MainButton::Settings: ShowSettingsPage(); return;
    case MainButton::Ok:
        StopCapture(true);
        Apply(msg::kApplyNormal);
        ::PostQuitMessage(-1);
        return;
    case MainButton::Apply:
        StopCapture(true);
        RefreshAllViews();
        Apply(msg::kApplyNormal);
        return;
    default:
        if (button >= MainButton::Colour0 && button <= MainButton::Colour7) {
            ChooseLightingColour(context_->CurrentProfile(),
                                 static_cast<int>(button) - static_cast<int>(MainButton::Colour0));
            UpdateColourSelector();
        }
        return;
    }
    UpdateEffectSelector();
}

// --- Apply -------------------------------------------------------------------------

void COptionDlg::Apply(unsigned kind) {
    ::SetCapture(Handle());
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
    SettingsBlock& working = context_->working;
    const HWND monitor = ::FindWindowW(nullptr, kMonitorWindowTitle);
    // A Monitor started after this window has its own block. Without the
    // edits in it, Monitor would apply nothing, and its next read-back
    // would overwrite what is saved below: the user's changes would be gone.
    if (monitor) AttachToLateMonitor();
    LiveEditsTakenOver();
    if (kind != msg::kApplyRestored) ComputeChangeFlags(working, context_->committed);
    if (shared_.IsMapped()) shared_.Publish(working);
    if (monitor) ::PostMessageW(monitor, msg::kApply, kind, 0);
    const bool profilesSaved = CProfileStore(ProgramFolder()).SaveAll(working) != 0;
    FinishApply(working, context_->committed);
    const bool macrosSaved =
        !macroStore_ || macroStore_->Save(context_->macros) != CSequenceStore::SaveResult::Failed;

    if (!monitor) {
        EndBusy();
    } else {
        // Monitor answers with 1256 once the mouse has everything.
        busy_ = true;
        ::SetTimer(Handle(), kApplyTimeoutTimer, kApplyTimeoutMs, nullptr);
    }
    // Monitor has its copy and the window keeps the edits, but the user
    // has to know that the disk has neither, or they go when the programs
    // end. The box needs the mouse, so the capture goes; the wait cursor
    // still ends with Monitor's answer, which the box's loop lets through.
    if (!profilesSaved || !macrosSaved) {
        if (::GetCapture() == Handle()) ::ReleaseCapture();
        Refuse(text::kSaveFailed, text::kApply);
    }
}

void COptionDlg::EndBusy() {
    ::KillTimer(Handle(), kApplyTimeoutTimer);
    busy_ = false;
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
    if (::GetCapture() == Handle()) ::ReleaseCapture();
}

bool COptionDlg::FetchShared(SettingsBlock& block) const { return shared_.IsMapped() && shared_.Fetch(block); }

// Monitor's block becomes the committed copy: the flags of the next Apply
// are then reckoned against what Monitor holds, not against the store this
// window loaded before Monitor ran. The working copy is left to the caller,
// which keeps or replaces the user's edits as its own rule says.
void COptionDlg::AttachToLateMonitor() {
    if (shared_.IsMapped() || !shared_.Open()) return;
    if (shared_.Fetch(context_->committed)) ClearChangeFlags(context_->committed);
}

void COptionDlg::LiveEditsTakenOver() {
    for (auto& page : pages_)
        if (page) page->LiveEditsTakenOver();
}

void COptionDlg::DropLiveEdits() {
    for (auto& page : pages_)
        if (page) page->DropLiveEdits();
}

// --- Monitor's notifications ------------------------------------------------------------

void COptionDlg::OnReadBackDone() {
    AttachToLateMonitor();  // it posted this, so it runs
    DropLiveEdits();  // the edits are replaced by what the mouse holds
    StopRecording();
    auto shared = std::make_unique<SettingsBlock>();
    ReloadAfterReadBack(FetchShared(*shared) ? shared.get() : nullptr, context_->committed, context_->working);
    // Before the views: the macro list shows what the buttons brought.
    SynchroniseMacros();
    RefreshAllViews();
}

void COptionDlg::OnProfileChanged() {
    AttachToLateMonitor();  // it posted this, so it runs
    LiveEditsTakenOver();  // Monitor has put the new profile's settings into effect
    auto shared = std::make_unique<SettingsBlock>();
    ReloadAfterProfileChange(FetchShared(*shared) ? shared.get() : nullptr, context_->committed,
                             context_->working);
    RefreshAllViews();
}

void COptionDlg::OnSettingChanged() {
    AttachToLateMonitor();  // it posted this, so it runs
    // The views are loaded again below and the user's edits are kept: a
    // key captured but not yet stored is one of them.
    StopCapture(true);
    auto shared = std::make_unique<SettingsBlock>();
    MergeDeviceValues(FetchShared(*shared) ? shared.get() : nullptr, context_->committed, context_->working);
    RefreshAllViews();
}

// --- The pages' requests -----------------------------------------------------------------

void COptionDlg::OnSlotRequest(WPARAM kind, LPARAM lParam) {
    SettingsBlock& working = context_->working;
    const int slot = context_->selectedSlot;
    RequestOutcome outcome;
    switch (ClassifySlotRequest(kind, lParam)) {
    case SlotRequest::Ignored: return;
    case SlotRequest::RestoreDefaults: outcome = RestoreDefaults(working, slot); break;
    case SlotRequest::ResetSlot: outcome = ResetSlot(working, slot); break;
    case SlotRequest::KeyCommand: {
        KeyCommandEntry entry;
        const COptionPage* page = PageAt(PageSlot::KeyCommand);
        if (!page || !page->EditedKeyCommand(entry)) return;
        outcome = StoreKeyCommand(working, slot, entry);
        break;
    }
    case SlotRequest::MouseFunction:
    case SlotRequest::SpecialFunction: {
        const bool mouse = ClassifySlotRequest(kind, lParam) == SlotRequest::MouseFunction;
        const COptionPage* page = PageAt(mouse ? PageSlot::MouseFunction : PageSlot::SpecialFunction);
        ButtonSlot edited{};
        if (!page || !page->EditedSlot(edited)) return;
        outcome = StoreEditedSlot(working, slot, edited, mouse ? Page::MouseFunction : Page::SpecialFunction);
        break;
    }
    case SlotRequest::Macro: {
        // A macro number the library does not have leaves the slot as it
        // was: marking it a macro would turn its key command into a
        // one-event macro of the key's code.
        const MacroRecord* record = context_->macros.At(static_cast<int>(lParam));
        if (!record) return;
        const MacroEntry entry{FieldText(record->Name), record->RepeatCount, record->EventCount,
                               std::span<const std::uint8_t, kSlotDataBytes>(
                                   reinterpret_cast<const std::uint8_t*>(record->Events), kSlotDataBytes)};
        outcome = StoreMacro(working, slot, &entry);
        break;
    }
    }
    if (outcome.refreshAllViews) RefreshAllViews();
    if (outcome.loadIntoKeyCommandPage && IsSlotIndex(slot))
        if (COptionPage* page = PageAt(PageSlot::KeyCommand))
            page->LoadSlot(slot, context_->CurrentProfile().MacroKeyInfo[slot]);
    if (outcome.loadIntoPages) LoadSlotIntoPages(outcome.skip);
    if (outcome.applyRestored) Apply(msg::kApplyRestored);
}

void COptionDlg::OnLanguageChange(WPARAM index, LPARAM lParam) {
    if (lParam == 1) return RefreshAllViews();
    if (lParam != 0) return;
    SetLanguage(static_cast<int>(index));
    ReloadCaptions();
}

void COptionDlg::SetLanguage(int index) {
    languageIndex_ = index;
    context_->language.Load(ProgramFolder());  // the index only picks the code shown
    Button(MainButton::LanguageCode).SetCaption(LanguageCode(languageIndex_));
    ::InvalidateRect(Button(MainButton::LanguageCode).Handle(), nullptr, FALSE);
    Button(MainButton::ProfileLabel)
        .SetCaption(win::ToWide(ProfileLabel(win::ToU16(context_->Text(text::kProfile)),
                                             EffectiveProfile(context_->working))));
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void COptionDlg::ReloadCaptions() {
    const std::pair<MainButton, unsigned> captions[] = {
        {MainButton::GameProgram, text::kGameProgram},
        {MainButton::Settings, text::kSettings},
        // The same text as at creation: the rename button must not change
        // its meaning with the language.
        {MainButton::Rename, text::kRename},
        {MainButton::Import, text::kImport},
        {MainButton::Export, text::kExport},
        {MainButton::ButtonAssignmentCaption, text::kButtonAssignment},
        {MainButton::ProfileSettingsCaption, text::kProfileSettings},
        {MainButton::LightingEffectCaption, text::kLightingEffect},
        {MainButton::LightingColourCaption, text::kLightingColour},
        {MainButton::Ok, text::kOk},
        {MainButton::Apply, text::kApply},
        {MainButton::Cancel, text::kCancel},
    };
    for (const auto& [button, caption] : captions) {
        Button(button).SetCaption(context_->Text(caption));
        ::InvalidateRect(Button(button).Handle(), nullptr, FALSE);
    }
    for (PageSlot slot : {PageSlot::Settings, PageSlot::KeyCommand, PageSlot::SpecialFunction,
                          PageSlot::MacroManager, PageSlot::NoButtonTabs, PageSlot::ButtonTabs})
        if (COptionPage* page = PageAt(slot)) page->ReloadTexts();
}

void COptionDlg::OnSelectButton(LPARAM slot) {
    win::DebugOut(L"Macro key message \n");
    context_->selectedSlot = static_cast<int>(slot);
    const int profile = context_->working.CurrentProfile;
    if (!IsProfileIndex(profile) && profile != -1) return;
    if (!IsSlotIndex(context_->selectedSlot)) return;
    const int pageNumber =
        PageNumberForFunctionCode(context_->CurrentProfile().MacroKeyInfo[context_->selectedSlot].FunctionCode);
    ShowPageWindow(PageSlot::NoButtonTabs, false);
    ShowPageWindow(PageSlot::ButtonTabs, true);
    for (PageSlot tabs : {PageSlot::NoButtonTabs, PageSlot::ButtonTabs})
        if (COptionPage* page = PageAt(tabs)) page->SelectTab(pageNumber);
    Button(MainButton::Settings).SetChecked(false);
    ShowPage(pageNumber);
    LoadSlotIntoPages(Page::None);
}

// Apply and OK take a key captured while capture was still on, as if it
// had been switched off first; everything else ends capture without it.
void COptionDlg::StopCapture(bool storeCaptured) {
    COptionPage* page = PageAt(PageSlot::KeyCommand);
    if (page && page->StopCapture() && storeCaptured) OnSlotRequest(slot_request::kKeyCommand, 0);
    StopRecording();
}

// Done here, not by a request the page posts: OK and Apply save the library
// and the slots right after, and a closing window handles no more messages.
void COptionDlg::StopRecording() {
    COptionPage* page = PageAt(PageSlot::MacroManager);
    if (!page) return;
    const int stored = page->StopRecording();
    if (stored >= 0) OnSlotRequest(slot_request::kMacro, stored);
}

// Macros that came with the buttons (from the mouse or a profile file)
// join the library; library macros take what their buttons now hold.
void COptionDlg::SynchroniseMacros() { context_->macros.Synchronise(context_->working); }

void COptionDlg::SaveMacros() {
    if (macroStore_) macroStore_->Save(context_->macros);
}

void COptionDlg::ShowPage(int pageNumber) {
    StopCapture(false);
    tabPage_ = pageNumber;
    // The checked tab follows the page, whoever asked for it.
    for (PageSlot tabs : {PageSlot::NoButtonTabs, PageSlot::ButtonTabs})
        if (COptionPage* page = PageAt(tabs)) page->SelectTab(pageNumber);
    for (PageSlot slot : kContentPages) ShowPageWindow(slot, false);
    ShowPageWindow(SlotOf(PageForNumber(pageNumber)), true);
}

void COptionDlg::ShowSettingsPage() {
    tabPage_ = page_number::kSettings;
    if (COptionPage* tabs = PageAt(PageSlot::NoButtonTabs)) tabs->SelectTab(page_number::kSettings);
    if (COptionPage* tabs = PageAt(PageSlot::ButtonTabs)) tabs->SelectTab(page_number::kSettings);
    StopCapture(false);
    for (PageSlot slot : kContentPages) ShowPageWindow(slot, false);
    ShowPageWindow(PageSlot::Settings, true);
    Button(MainButton::Settings).SetChecked(true);
}

void COptionDlg::ShowPageWindow(PageSlot slot, bool show) {
    if (COptionPage* page = show ? PageMadeLate(slot) : PageAt(slot))
        ::ShowWindow(page->Handle(), show ? SW_SHOW : SW_HIDE);
}

// --- Views -------------------------------------------------------------------------------

void COptionDlg::RefreshAllViews() {
    StopRecording();  // the pages are loaded again under it
    UpdateProfileLabel();
    for (PageSlot slot : kRefreshedPages)
        if (COptionPage* page = PageAt(slot)) page->Refresh();
    UpdateEffectSelector();
    UpdateColourSelector();
    LoadSlotIntoPages(Page::None);
}

void COptionDlg::UpdateProfileLabel() {
    const SettingsBlock& working = context_->working;
    if (HWND previous = Button(MainButton::PreviousProfile).Handle())
        ::EnableWindow(previous, CanStepPrevious(working));
    if (HWND next = Button(MainButton::NextProfile).Handle()) ::EnableWindow(next, CanStepNext(working));
    skin::CBitmapBtn& label = Button(MainButton::ProfileLabel);
    label.SetCaption(win::ToWide(
        ProfileLabel(FieldText(context_->CurrentProfile().ProFileName), EffectiveProfile(working))));
    ::InvalidateRect(label.Handle(), nullptr, FALSE);
}

void COptionDlg::UpdateEffectSelector() {
    const EffectButton checked = CheckedEffectButton(LightingEffectState(context_->CurrentProfile()));
    const std::pair<MainButton, EffectButton> buttons[] = {{MainButton::Effect1, EffectButton::Effect1},
                                                           {MainButton::Effect2, EffectButton::Effect2},
                                                           {MainButton::EffectOff, EffectButton::Off}};
    for (const auto& [button, effect] : buttons) Button(button).SetChecked(effect == checked);
}

void COptionDlg::UpdateColourSelector() {
    const int checked = CheckedColourChoice(LightingColourState(context_->CurrentProfile()));
    for (int choice = 0; choice < kColourChoices; ++choice) Button(ColourButton(choice)).SetChecked(choice == checked);
}

void COptionDlg::LoadSlotIntoPages(tamber::Page skip) {
    const int slot = context_->selectedSlot;
    if (!IsSlotIndex(slot)) return;
    const ButtonSlot& current = context_->CurrentProfile().MacroKeyInfo[slot];
    for (const auto& [pageSlot, page] : kSlotPages)
        if (page != skip)
            if (COptionPage* target = PageAt(pageSlot)) target->LoadSlot(slot, current);
}

// --- Paint ---------------------------------------------------------------------------------

// The legend beside the lighting selectors.
void COptionDlg::PaintOver(HDC dc) {
    const win::CFont font = skin::MakeSkinFont(skin::ScaleLength(17, Scale()), skin::ScaleLength(6, Scale()));
    const win::CSelectObject select(dc, font.Get());
    ::SetBkMode(dc, TRANSPARENT);
    for (const LegendRow& row : kLegend) {
        const std::wstring text = context_->Text(row.text);
        ::SetTextColor(dc, row.colour);
        ::TextOutW(dc, Scaled(kLegendX), Scaled(row.y), text.c_str(), static_cast<int>(text.size()));
    }
}

}  // namespace tamber
