#include "macro_manager_win.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "common/messages.h"
#include "common/text_field.h"
#include "option/assign/keystroke_hook_win.h"
#include "option/controls/control_messages.h"
#include "option/controls/ex_menu_win.h"
#include "option/controls/skin_scroll_wnd_win.h"
#include "option/skin/picture_win.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr wchar_t kDescription[] = L"macro_manager.ini";
constexpr wchar_t kNewMacroKey[] = L"1";
constexpr wchar_t kDeleteMacroKey[] = L"2";
constexpr wchar_t kDelayToggleKey[] = L"3";
constexpr wchar_t kRepeatToggleKey[] = L"4";
constexpr wchar_t kRecordKey[] = L"5";
constexpr wchar_t kDeleteEventKey[] = L"6";
constexpr wchar_t kMacroListKey[] = L"7";
constexpr wchar_t kEventListKey[] = L"8";
constexpr wchar_t kRepeatBoxKey[] = L"9";

namespace text {
constexpr unsigned kMacros = 202, kEvents = 203, kRecord = 204, kStop = 205, kDelays = 206, kRepeat = 207;
constexpr unsigned kNew = 208, kDelete = 209;
constexpr unsigned kRecordBefore = 1700, kRecordAfter = 1701, kInsertPause = 1702, kEditPause = 1703;
constexpr unsigned kDeleteRow = 1704, kMouseButtons = 1705, kFirstButton = 1706, kFirstAction = 1711;
}  // namespace text

namespace command {
constexpr unsigned kRecordBefore = 1001, kRecordAfter = 1002, kInsertPause = 1003, kEditPause = 1004;
constexpr unsigned kDelete = 1005, kFirstMouse = 1020;
}  // namespace command

// The texts painted on the background, at 100 %.
struct PageText {
    unsigned text;
    int x, y, height, width;
    COLORREF colour;
};
constexpr PageText kTexts[] = {
    {text::kDelays, 206, 269, 16, 6, 0xFFFFFF},
    {text::kRepeat, 295, 269, 16, 6, 0xFFFFFF},
    {text::kMacros, 14, 12, 17, 6, 0x5B5B5B},
    {text::kEvents, 193, 12, 17, 6, 0x5B5B5B},
};
constexpr int kTextWidth = 170;

// The row pictures, by their number in the list.
constexpr std::pair<int, const wchar_t*> kRowPictures[] = {
    {macro_edit::kRowPressed, L"row_key_down.bmp"},
    {macro_edit::kRowReleased, L"row_key_up.bmp"},
    {macro_edit::kRowDelay, L"row_delay.bmp"},
    {macro_edit::kRowMouseButton, L"row_mouse.bmp"},
};

constexpr int kRepeatBoxChars = 3;

void Redraw(const skin::CBitmapBtn& button) {
    if (button.Handle()) ::InvalidateRect(button.Handle(), nullptr, FALSE);
}

void Enable(HWND window, bool enable) {
    if (window) ::EnableWindow(window, enable ? TRUE : FALSE);
}

std::wstring RowText(HWND list, int row) {
    const auto length = ::SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0);
    if (length == LB_ERR) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    ::SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

int RowCount(HWND list) { return static_cast<int>(::SendMessageW(list, LB_GETCOUNT, 0, 0)); }

// After a row goes: the selection stays where it was, within the rows left.
int KeptSelection(int selected, int rows) {
    if (rows <= 0) return -1;
    return std::min(selected, rows - 1);
}

}  // namespace

CMacroManager::CMacroManager(OptionContext& context) : COptionPage(context) {}

CMacroManager::~CMacroManager() {
    if (CKeystrokeHook::IsInstalledFor(Handle())) CKeystrokeHook::Remove();
}

LRESULT CMacroManager::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_COMMAND: OnCommand(wParam, reinterpret_cast<HWND>(lParam)); return 0;
    case kKeystrokeMessage: OnKeystroke(); return 0;
    case controls::kListRowEdited: OnRowEdited(static_cast<int>(wParam), static_cast<int>(lParam)); return 0;
    case controls::kListRightClick:
        if (lParam == kEventListId) {
            POINT cursor{};
            ::GetCursorPos(&cursor);
            ShowEventMenu(cursor);
        }
        return 0;
    case WM_DESTROY:
        // No hook may outlive its receiver; what was recorded is in the
        // record already if the main window stopped the recording first.
        if (CKeystrokeHook::IsInstalledFor(Handle())) CKeystrokeHook::Remove();
        break;
    default:
        if (message == controls::CBmpEdit::KillFocusMessage() && message != 0) {
            OnRepeatBoxLeft();
            return 0;
        }
        break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CMacroManager::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    ::SetWindowTextW(Handle(), L"Gaming Mouse Macro Manager");
    LoadPictures(skin::SkinPictures::FromScreen(kDescription));
    CreateButton(newMacro_, kDescription, kNewMacroKey);
    CreateButton(deleteMacro_, kDescription, kDeleteMacroKey);
    CreateButton(delayToggle_, kDescription, kDelayToggleKey);
    CreateButton(repeatToggle_, kDescription, kRepeatToggleKey);
    CreateButton(record_, kDescription, kRecordKey);
    CreateButton(deleteEvent_, kDescription, kDeleteEventKey);
    delayToggle_.toggleMode = true;
    repeatToggle_.toggleMode = true;
    for (skin::CBitmapBtn* button : {&newMacro_, &deleteMacro_, &record_, &deleteEvent_}) {
        button->captionFontHeight = 17;
        button->captionFontWidth = 6;
    }
    // Pauses are recorded unless the user says otherwise.
    delayToggle_.SetChecked(true);
    SizeToBackground();
    ReleaseStatePictures();
    ApplyRegion(false);
    CreateControls();
    ReloadTexts();
    FillMacroList(context_.macros.Count() > 0 ? 0 : -1);
    return 0;
}

void CMacroManager::CreateControls() {
    skin::LoadPicture(PictureFile(L"scroll_bar.bmp"), scrollSkin_);
    for (std::size_t i = 0; i < std::size(kRowPictures); ++i)
        skin::LoadPicture(PictureFile(kRowPictures[i].second), rowPictures_[i]);
    const std::pair<controls::CListBoxEx*, int> lists[] = {{&macroList_, kMacroListId}, {&eventList_, kEventListId}};
    for (const auto& [list, id] : lists) {
        list->scale = Scale();
        if (!list->Create(Handle(), {0, 0, 1, 1}, id, LBS_NOTIFY | WS_BORDER)) continue;
        list->listNumber = id;
        for (std::size_t i = 0; i < std::size(kRowPictures); ++i)
            list->SetPicture(kRowPictures[i].first, rowPictures_[i].Get());
    }
    repeatBox_.numbersOnly = true;
    repeatBox_.textColour = 0xFFFFFF;  // on the dark well the picture gives the box
    repeatBox_.backgroundColour = 0x1A1A1A;
    repeatBox_.scale = Scale();
    if (repeatBox_.Create(Handle(), {0, 0, 1, 1}, kRepeatBoxId))
        ::SendMessageW(repeatBox_.Handle(), EM_LIMITTEXT, kRepeatBoxChars, 0);
    PlaceControls();
    for (HWND list : {macroList_.Handle(), eventList_.Handle()})
        if (list && scrollSkin_) controls::CSkinScrollWnd::Wrap(list, scrollSkin_.Get());
    menuFont_ = skin::MakeSkinFont(Scaled(18), Scaled(7));
}

// The lists and the box where the description file puts them, at this
// window's scale; a wrapped list moves with its frame.
void CMacroManager::PlaceControls() {
    const std::pair<HWND, const wchar_t*> places[] = {{macroList_.Handle(), kMacroListKey},
                                                      {eventList_.Handle(), kEventListKey},
                                                      {repeatBox_.Handle(), kRepeatBoxKey}};
    for (const auto& [window, key] : places) {
        if (!window) continue;
        const skin::SkinRect rect = AreaRect(kDescription, key);
        HWND placed = window;
        if (controls::CSkinScrollWnd* frame = controls::CSkinScrollWnd::FrameOf(window)) placed = frame->Handle();
        ::SetWindowPos(placed, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void CMacroManager::OnRescaled() {
    PlaceControls();
    menuFont_ = skin::MakeSkinFont(Scaled(18), Scaled(7));
    macroList_.SetScale(Scale());
    eventList_.SetScale(Scale());
}

void CMacroManager::ReloadTexts() {
    newMacro_.SetCaption(context_.Text(text::kNew));
    deleteMacro_.SetCaption(context_.Text(text::kDelete));
    record_.SetCaption(context_.Text(recording_ ? text::kStop : text::kRecord));
    deleteEvent_.SetCaption(context_.Text(text::kDelete));
    for (const skin::CBitmapBtn* button : {&newMacro_, &deleteMacro_, &record_, &deleteEvent_}) Redraw(*button);
    ::InvalidateRect(Handle(), nullptr, FALSE);
}

void CMacroManager::PaintOver(HDC dc) {
    for (const PageText& row : kTexts) {
        skin::SkinText look;
        look.height = row.height;
        look.width = row.width;
        look.colour = row.colour;
        const RECT rect = Scaled(RECT{row.x, row.y, row.x + kTextWidth, row.y + row.height + 2});
        DrawSkinText(dc, context_.Text(row.text), rect, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX, look);
    }
}

// --- Commands ------------------------------------------------------------------------------------

void CMacroManager::OnCommand(WPARAM wParam, HWND control) {
    if (!control) return;
    if (control == macroList_.Handle()) {
        if (HIWORD(wParam) == LBN_SELCHANGE) OnMacroPicked();
        return;
    }
    if (control == newMacro_.Handle()) return OnNewMacro();
    if (control == deleteMacro_.Handle()) return OnDeleteMacro();
    if (control == record_.Handle()) return OnRecordClicked();
    if (control == deleteEvent_.Handle()) return OnMenuCommand(command::kDelete);
    if (control == delayToggle_.Handle()) {
        recorder_.SetRecordDelays(delayToggle_.Checked());
        return;
    }
    if (control == repeatToggle_.Handle()) {
        if (!Current()) return;
        StoreRepeat();
        Assign();
    }
}

void CMacroManager::OnRowEdited(int row, int list) {
    if (list == kMacroListId) return OnNewName(row);
    if (list == kEventListId) return OnPauseEdited(row);
}

void CMacroManager::Assign() const {
    if (selected_ >= 0)
        ::PostMessageW(context_.mainWindow, msg::kSlotRequest, slot_request::kMacro, static_cast<LPARAM>(selected_));
}

// --- The macro list ------------------------------------------------------------------------------

void CMacroManager::FillMacroList(int select) {
    const HWND list = macroList_.Handle();
    if (!list) return;
    const CMacroLibrary& library = context_.macros;
    // Every view is refreshed after each change of profile, import and
    // Apply; a list of a thousand names that is already right stays.
    if (!ListShowsLibrary()) {
        ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
        ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
        ::SendMessageW(list, LB_INITSTORAGE, static_cast<WPARAM>(library.Count()),
                       static_cast<LPARAM>(library.Count()) * kMacroNameChars * sizeof(wchar_t));
        listed_.clear();
        for (int n = 0; n < library.Count(); ++n) {
            listed_.emplace_back(FieldText(library.At(n)->Name));
            macroList_.AddRow(win::ToWide(listed_.back()), 0);
        }
        ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(list, nullptr, TRUE);
    }
    SelectMacro(select);
}

// The rows are the library's names in its order: what the page last put
// into the list, and nothing has changed it since but the page itself,
// which keeps this copy in step.
bool CMacroManager::ListShowsLibrary() const {
    const CMacroLibrary& library = context_.macros;
    if (static_cast<int>(listed_.size()) != library.Count() || RowCount(macroList_.Handle()) != library.Count())
        return false;
    for (int n = 0; n < library.Count(); ++n)
        if (listed_[static_cast<std::size_t>(n)] != FieldText(library.At(n)->Name)) return false;
    return true;
}

void CMacroManager::LoadSlot(int /*slot*/, const ButtonSlot& copy) {
    // The main window ends a recording before it loads a slot; one still
    // running here would be replaced under the user's hands.
    if (recording_) return;
    // The macro the button carries, matched by name as the library matches
    // a slot: the whole name, not the first one that begins like it.
    FillMacroList(copy.FunctionCode == fn::kMacro ? context_.macros.FindForSlot(copy).index : -1);
}

void CMacroManager::SelectMacro(int n) {
    const HWND list = macroList_.Handle();
    if (list && ::SendMessageW(list, LB_GETCURSEL, 0, 0) != n)
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(n), 0);
    ShowMacro(n);
}

void CMacroManager::ShowMacro(int n) {
    // Another macro in the recorder would end a recording unseen: it ends
    // here, and its keys go to the macro they were recorded for.
    if (recording_ && EndRecording() >= 0) Assign();
    selected_ = context_.macros.At(n) ? n : -1;
    MacroRecord empty{};
    const MacroRecord* record = Current();
    recorder_.Load(record ? *record : empty);
    repeatValue_ = record ? std::clamp<int>(record->RepeatCount, 1, 255) : 1;
    focusEvent_ = recorder_.Count() - 1;
    focusRow_ = -1;
    RebuildEvents();
    if (repeatBox_.Handle()) ::SetWindowTextW(repeatBox_.Handle(), std::to_wstring(repeatValue_).c_str());
    const bool on = record && macro_edit::RepeatShownOn(record->RepeatCount);
    if (repeatToggle_.Checked() != on) {
        repeatToggle_.SetChecked(on);
        Redraw(repeatToggle_);
    }
}

void CMacroManager::OnMacroPicked() {
    const auto row = static_cast<int>(::SendMessageW(macroList_.Handle(), LB_GETCURSEL, 0, 0));
    ShowMacro(row);
    Assign();
}

void CMacroManager::OnNewMacro() {
    if (recording_ || context_.macros.Full()) return;
    const HWND list = macroList_.Handle();
    if (!list) return;
    ::SendMessageW(list, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, RowCount(list) - 1)), 0);
    macroList_.AddAndEdit();
}

// A new row was named. A name that is empty once trimmed, or one the
// library has already, takes the row away again.
void CMacroManager::OnNewName(int row) {
    const HWND list = macroList_.Handle();
    const std::optional<std::u16string> name =
        macro_edit::NewMacroName(win::ToU16(RowText(list, row)), context_.macros);
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
    if (!name || !context_.macros.Add(*name)) {
        SelectMacro(KeptSelection(selected_, RowCount(list)));
        return;
    }
    // The row shows the name as stored, without the spaces typed around it.
    const int added = context_.macros.Count() - 1;
    ::SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(added),
                   reinterpret_cast<LPARAM>(win::ToWide(*name).c_str()));
    listed_.emplace_back(FieldText(context_.macros.At(added)->Name));
    SelectMacro(added);
    Assign();
}

void CMacroManager::OnDeleteMacro() {
    if (recording_ || selected_ < 0) return;
    const HWND list = macroList_.Handle();
    const int gone = selected_;
    if (!context_.macros.Remove(gone)) return;
    ::SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(gone), 0);
    if (gone < static_cast<int>(listed_.size())) listed_.erase(listed_.begin() + gone);
    SelectMacro(KeptSelection(gone, RowCount(list)));
}

// --- The event list ------------------------------------------------------------------------------

void CMacroManager::RebuildEvents() {
    const HWND list = eventList_.Handle();
    if (!list) return;
    MacroRecord shown{};
    recorder_.StoreTo(shown);
    // A refresh shows the same events again: the rows are right already.
    if (rowsValid_ && focusEvent_ == rowsFocusEvent_ && focusRow_ == rowsFocusRow_ &&
        shown.EventCount == rowsOf_.EventCount &&
        std::memcmp(shown.Events, rowsOf_.Events, sizeof shown.Events) == 0)
        return;
    rowsOf_ = shown;
    rowsFocusEvent_ = focusEvent_;
    rowsFocusRow_ = focusRow_;
    rowsValid_ = true;
    int focusRow = focusRow_;
    const std::vector<macro_edit::EventRow> rows =
        macro_edit::BuildEventRows(shown, layout_, focusEvent_, focusRow);
    ::SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const macro_edit::EventRow& row : rows) {
        const auto index = static_cast<int>(::SendMessageW(
            list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(win::ToWide(row.text).c_str())));
        if (index >= 0) ::SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), row.data);
    }
    ::SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    const int caret = macro_edit::CaretRow(static_cast<int>(rows.size()), focusRow);
    if (caret >= 0) {
        ::SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(caret), 0);
        ::SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(caret), FALSE);
    }
    ::InvalidateRect(list, nullptr, TRUE);
    if (auto* frame = controls::CSkinScrollWnd::FrameOf(list)) frame->Sync();
}

unsigned CMacroManager::ShowEventMenu(POINT screen) {
    // No edits under a recording, and none without a macro to edit.
    if (recording_ || !Current() || !eventList_.Handle()) return 0;
    const HWND list = eventList_.Handle();
    // The row under the pointer is the one the menu acts on.
    POINT client = screen;
    ::ScreenToClient(list, &client);
    const auto hit = static_cast<DWORD>(::SendMessageW(list, LB_ITEMFROMPOINT, 0, MAKELPARAM(client.x, client.y)));
    if (HIWORD(hit) == 0) ::SendMessageW(list, LB_SETCURSEL, LOWORD(hit), 0);
    const auto row = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    const bool onDelay =
        row >= 0 && macro_edit::IsDelayRow(static_cast<std::uint32_t>(::SendMessageW(list, LB_GETITEMDATA, row, 0)));

    controls::CExMenu menu(menuFont_.Get());
    menu.scale = Scale();
    std::array<std::unique_ptr<controls::CExMenu>, 6> submenus;
    menu.Append(command::kRecordBefore, context_.Text(text::kRecordBefore));
    menu.Append(command::kRecordAfter, context_.Text(text::kRecordAfter));
    menu.Append(command::kInsertPause, context_.Text(text::kInsertPause));
    submenus[5] = std::make_unique<controls::CExMenu>(menuFont_.Get());
    submenus[5]->scale = Scale();
    for (int button = 0; button < 5; ++button) {
        submenus[button] = std::make_unique<controls::CExMenu>(menuFont_.Get());
        submenus[button]->scale = Scale();
        for (unsigned action = 0; action < 3; ++action)
            submenus[button]->Append(command::kFirstMouse + static_cast<unsigned>(button) * 3 + action,
                                     context_.Text(text::kFirstAction + action));
        submenus[5]->Append(0, context_.Text(text::kFirstButton + static_cast<unsigned>(button)),
                            submenus[button].get());
    }
    menu.Append(0, context_.Text(text::kMouseButtons), submenus[5].get());
    if (onDelay) menu.Append(command::kEditPause, context_.Text(text::kEditPause));
    menu.Append(command::kDelete, context_.Text(text::kDeleteRow));
    const UINT chosen = menu.Track(Handle(), screen.x, screen.y);
    if (chosen != 0) OnMenuCommand(chosen);
    return chosen;
}

void CMacroManager::OnMenuCommand(unsigned id) {
    MacroRecord* record = Current();
    if (!record || recording_) return;
    const HWND list = eventList_.Handle();
    const auto row = static_cast<int>(::SendMessageW(list, LB_GETCURSEL, 0, 0));
    const std::uint32_t data =
        row >= 0 ? static_cast<std::uint32_t>(::SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(row), 0)) : 0;
    const int event = row >= 0 ? macro_edit::EventOfRow(data) : -1;
    switch (id) {
    case command::kRecordBefore: return StartRecording(event);
    case command::kRecordAfter: return StartRecording(row >= 0 ? event + 1 : kAppend);
    case command::kInsertPause:
        if (row < 0 || macro_edit::IsDelayRow(data) || !macro_edit::InsertPause(*record, event)) return;
        return EventsChanged(event - 1, row - 1);
    case command::kEditPause:
        if (row < 0 || !macro_edit::IsDelayRow(data)) return;
        delayEditEvent_ = event;
        eventList_.EditSelected();
        return;
    case command::kDelete: return OnDeleteEvent(row, data);
    default: break;
    }
    if (const auto mouse = macro_edit::MouseCommandOf(id)) {
        if (macro_edit::InsertMouseEvents(*record, event, mouse->code, mouse->what) < 0) return;
        EventsChanged(focusEvent_, focusRow_);
    }
}

void CMacroManager::OnDeleteEvent(int row, std::uint32_t data) {
    if (row < 0) return EventsChanged(focusEvent_, focusRow_);
    const int event = macro_edit::EventOfRow(data);
    macro_edit::DeleteRow(*Current(), event, macro_edit::IsDelayRow(data));
    EventsChanged(event, row);
}

void CMacroManager::OnPauseEdited(int row) {
    const HWND list = eventList_.Handle();
    const std::optional<std::uint16_t> pause = macro_edit::PauseFromText(win::ToU16(RowText(list, row)));
    const int event = delayEditEvent_;
    delayEditEvent_ = -1;
    rowsValid_ = false;  // the edit wrote into the list itself
    MacroRecord* record = Current();
    if (!pause || !record || event < 0 || event >= record->EventCount) {
        RebuildEvents();  // the old pause again
        return;
    }
    record->Events[event].Delay = *pause;
    EventsChanged(event, row);
}

// The record changed: the recorder and the list follow it, and the button
// gets the macro again.
void CMacroManager::EventsChanged(int focusEvent, int focusRow) {
    const MacroRecord* record = Current();
    if (!record) return;
    recorder_.Load(*record);
    focusEvent_ = focusEvent;
    focusRow_ = focusRow;
    RebuildEvents();
    Assign();
}

// --- Recording -----------------------------------------------------------------------------------

void CMacroManager::OnRecordClicked() {
    if (recording_) {
        if (EndRecording() >= 0) Assign();
        return;
    }
    TakeEdits();
    if (!Current()) return;
    // A new recording replaces the macro's events.
    MacroRecord empty{};
    recorder_.Load(empty);
    StartRecording(kAppend);
}

// A row still in its edit box, or edited but still waiting in the queue
// behind a click that was sent (a new macro's name, a pause): the recording
// is meant for the macros as the user left them, so the page takes the edit
// first. Otherwise it would record into the macro shown before, and the new
// name, coming in during the recording, would end it there.
void CMacroManager::TakeEdits() {
    for (controls::CListBoxEx* list : {&macroList_, &eventList_})
        if (list->Editing()) list->EndEdit(controls::EditEnd::FocusBack);
    MSG edited{};
    while (::PeekMessageW(&edited, Handle(), controls::kListRowEdited, controls::kListRowEdited, PM_REMOVE))
        OnRowEdited(static_cast<int>(edited.wParam), static_cast<int>(edited.lParam));
}

void CMacroManager::StartRecording(int insertion) {
    if (recording_ || !Current()) return;
    // A recording that cannot hear keys must not look as if it could.
    if (!CKeystrokeHook::Install(Handle(), [this](std::uint32_t virtualKey, LPARAM param) {
            return TakeKeystroke(virtualKey, param);
        }))
        return;
    recorder_.SetInsertionPosition(insertion);
    recorder_.SetRecordDelays(delayToggle_.Checked());
    recorder_.Start();
    recording_ = true;
    keysTaken_ = false;
    record_.SetCaption(context_.Text(text::kStop));
    Redraw(record_);
    focusEvent_ = recorder_.Count() - 1;
    focusRow_ = -1;
    RebuildEvents();
    EnableEditing(false);
    ::SetFocus(Handle());
}

// Called inside the keystroke hook, so the recorder takes each key as the
// system decides where it goes: once the recording is full, the very next
// key reaches other programs again instead of being kept and then dropped.
// While the recording lasts, the keys it ignores (a held key's repeats, a
// media key) are kept as well.
bool CMacroManager::TakeKeystroke(std::uint32_t virtualKey, LPARAM param) {
    if (!recorder_.Recording()) return false;
    const int before = recorder_.Count();
    const auto result = recorder_.OnKey(virtualKey, static_cast<std::uint32_t>(param & kKeystrokeFlags),
                                         KeystrokeTime(param));
    if (result == CMacroRecorder::KeyResult::Ignored) return true;
    keysTaken_ = true;
    return result == CMacroRecorder::KeyResult::Recorded || recorder_.Count() != before;
}

// The hook's message: the recorder has the key already; the event list
// catches up with it, and a full recording ends.
void CMacroManager::OnKeystroke() {
    if (!recording_) return;
    ShowTakenKeys();
    if (!recorder_.Recording() && EndRecording() >= 0) Assign();
}

void CMacroManager::ShowTakenKeys() {
    if (!keysTaken_) return;
    keysTaken_ = false;
    focusEvent_ = recorder_.FocusEvent();
    focusRow_ = -1;
    RebuildEvents();
}

int CMacroManager::StopRecording() { return EndRecording(); }

// The hook goes first, so the user's keys reach their programs again even
// if storing failed; then the recording goes into the library record.
int CMacroManager::EndRecording() {
    if (!recording_) return -1;
    recording_ = false;
    recorder_.Stop();
    if (CKeystrokeHook::IsInstalledFor(Handle())) CKeystrokeHook::Remove();
    ShowTakenKeys();  // keys taken just before the stop, whose messages are still queued
    record_.SetCaption(context_.Text(text::kRecord));
    Redraw(record_);
    EnableEditing(true);
    MacroRecord* record = Current();
    if (!record) return -1;
    recorder_.StoreTo(*record);
    return selected_;
}

// What changes the list of macros or the events goes quiet while keys are
// recorded into them.
void CMacroManager::EnableEditing(bool enable) {
    Enable(newMacro_.Handle(), enable);
    Enable(deleteMacro_.Handle(), enable);
    Enable(deleteEvent_.Handle(), enable);
    Enable(macroList_.Handle(), enable);
    for (const skin::CBitmapBtn* button : {&newMacro_, &deleteMacro_, &deleteEvent_}) Redraw(*button);
}

// --- Repeat ----------------------------------------------------------------------------------------

void CMacroManager::OnRepeatBoxLeft() {
    std::wstring typed(16, L'\0');
    typed.resize(static_cast<std::size_t>(
        ::GetWindowTextW(repeatBox_.Handle(), typed.data(), static_cast<int>(typed.size()))));
    repeatValue_ = macro_edit::RepeatFromText(win::ToU16(typed));
    const std::wstring shown = std::to_wstring(repeatValue_);
    if (shown != typed) ::SetWindowTextW(repeatBox_.Handle(), shown.c_str());
    if (!Current()) return;
    StoreRepeat();
    Assign();
}

void CMacroManager::StoreRepeat() {
    if (MacroRecord* record = Current()) record->RepeatCount = macro_edit::StoredRepeat(repeatToggle_.Checked(), repeatValue_);
}

}  // namespace tamber
