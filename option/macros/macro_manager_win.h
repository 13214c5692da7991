// CMacroManager: the page on which the user makes, records, edits and
// deletes macros, and gives the chosen button one. The library's macros
// are listed on the left, the selected macro's events with their pauses on
// the right. Every change is written into the library record at once and
// the macro given to the chosen button again.
//
// While it records, the keystroke hook sends it every key of the desktop
// and keeps them from other programs; whoever ends the recording (the
// record button, the fortieth key, the main window before it shows another
// page, refreshes, applies or closes) stores what was recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "macro_edit_rules.h"
#include "macro_recorder.h"
#include "option/assign/key_layout_win.h"
#include "option/controls/bmp_edit_win.h"
#include "option/controls/list_box_ex_win.h"
#include "option/shell/option_page_win.h"

namespace tamber {

class CMacroManager : public COptionPage {
public:
    static constexpr int kMacroListId = 4096;
    static constexpr int kEventListId = 4097;
    static constexpr int kRepeatBoxId = 4010;

    explicit CMacroManager(OptionContext& context);
    ~CMacroManager() override;

    // The library again in the macro list; then the macro the slot carries
    // selected, or none for a slot without a macro.
    void LoadSlot(int slot, const ButtonSlot& copy) override;
    void ReloadTexts() override;
    int StopRecording() override;

    bool Recording() const { return recording_; }
    int SelectedMacro() const { return selected_; }
    HWND MacroList() const { return macroList_.Handle(); }
    HWND EventList() const { return eventList_.Handle(); }
    // The event list's context menu at a screen point, as a right click
    // opens it; returns the chosen command (0 for none) after carrying it out.
    unsigned ShowEventMenu(POINT screen);

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PaintOver(HDC dc) override;
    void OnRescaled() override;

private:
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void CreateControls();
    void PlaceControls();
    void OnCommand(WPARAM wParam, HWND control);
    void OnRowEdited(int row, int list);
    void OnNewName(int row);
    void OnPauseEdited(int row);
    void OnRepeatBoxLeft();

    // The macro list.
    // The library's names in the list, then macro `select` shown (-1: none).
    void FillMacroList(int select);
    bool ListShowsLibrary() const;
    void SelectMacro(int n);  // list selection and the shown macro
    void ShowMacro(int n);
    void OnMacroPicked();
    void OnNewMacro();
    void OnDeleteMacro();

    // The event list.
    void RebuildEvents();
    void OnMenuCommand(unsigned command);
    void OnDeleteEvent(int row, std::uint32_t data);
    void EventsChanged(int focusEvent, int focusRow);

    // Recording.
    void OnRecordClicked();
    void TakeEdits();
    void StartRecording(int insertion);
    bool TakeKeystroke(std::uint32_t virtualKey, LPARAM param);
    void OnKeystroke();
    void ShowTakenKeys();  // the event list catches up with the keys the hook gave the recorder
    int EndRecording();
    void EnableEditing(bool enable);

    void StoreRepeat();
    void Assign() const;  // the selected macro to the chosen button
    MacroRecord* Current() const { return context_.macros.At(selected_); }

    skin::CBitmapBtn newMacro_, deleteMacro_, delayToggle_, repeatToggle_, record_, deleteEvent_;
    controls::CListBoxEx macroList_, eventList_;
    std::vector<std::u16string> listed_;  // the macro list's rows, as last put there
    controls::CBmpEdit repeatBox_;
    win::CBitmap scrollSkin_;
    win::CBitmap rowPictures_[4];
    win::CFont menuFont_;

    CWindowsKeyLayout layout_;
    CMacroRecorder recorder_{layout_};
    bool recording_ = false;
    bool keysTaken_ = false;  // the recorder took keys the event list does not show yet
    int selected_ = -1;
    int repeatValue_ = 1;
    int focusEvent_ = -1;
    int focusRow_ = -1;
    int delayEditEvent_ = -1;
    // What the event list's rows show, so that showing it again costs nothing.
    MacroRecord rowsOf_{};
    int rowsFocusEvent_ = -1;
    int rowsFocusRow_ = -1;
    bool rowsValid_ = false;
};

}  // namespace tamber
