// COptionDlg: Option's one top-level window. It attaches to the block that
// Monitor publishes (or loads the profile store when Monitor is not
// running), keeps the working and committed copies, hosts the pages, and
// carries the profile selector, the lighting selectors, import and export,
// rename, the game program, OK, Apply, Cancel, Close and Minimize.
//
// Its message table is Option's side of the conversation with Monitor:
// Apply posts 1224; Monitor answers 1256 and tells of its own changes with
// 1254, 1255 and 1257.
#pragma once

#include <array>
#include <memory>
#include <optional>

#include "common/shared_block_win.h"
#include "main_buttons.h"
#include "option/macros/sequence_store_win.h"
#include "option/skin/skinned_dialog_win.h"
#include "option_context.h"
#include "option_page_win.h"
#include "page_table.h"

namespace tamber {

class COptionDlg : public skin::CSkinnedDialog {
public:
    COptionDlg();
    ~COptionDlg() override;

    // Runs the window modally until Close, OK, Cancel or Monitor's WM_CLOSE.
    INT_PTR Run();

    bool IsAttached() const { return shared_.IsMapped(); }
    OptionContext& Context() { return *context_; }

    // Longer than the longest apply's mandated pauses (every profile's
    // buttons, macros and settings take under ten seconds), so only a
    // Monitor that went away while applying ever meets it.
    static constexpr UINT kApplyTimeoutMs = 60'000;
    static constexpr UINT_PTR kApplyTimeoutTimer = 1;
    // The pages not shown at start are made one at a time after the window
    // is first painted, so the window comes up without waiting for them.
    static constexpr UINT_PTR kCreatePagesTimer = 2;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& msg) override;
    void PaintOver(HDC dc) override;

private:
    // Creation and destruction.
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    void AttachOrLoad();
    void CreatePages();
    COptionPage* CreatePage(const PagePlace& place);
    void CreateNextPage();
    COptionPage* PageMadeLate(PageSlot slot);
    void PlacePage(COptionPage& page, const PagePlace& place);
    void OnRescaled() override;
    void BuildSkin();
    LRESULT OnInitDialog(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    // Commands of the skinned buttons, matched by window handle.
    void OnCommand(HWND control);
    void OnButton(MainButton button);

    // Monitor's notifications.
    void OnReadBackDone();
    void OnProfileChanged();
    void OnSettingChanged();
    void EndBusy();

    // The pages' requests.
    void OnSlotRequest(WPARAM kind, LPARAM lParam);
    void OnLanguageChange(WPARAM index, LPARAM lParam);
    void SetLanguage(int index);
    void OnSelectButton(LPARAM slot);
    void ShowPage(int pageNumber);
    void StopCapture(bool storeCaptured);
    // Ends a macro recording and gives the chosen button what was recorded,
    // before anything reloads, applies or saves the library.
    void StopRecording();
    void SynchroniseMacros();
    void SaveMacros();
    void ShowSettingsPage();

    // Views.
    void RefreshAllViews();
    void UpdateProfileLabel();
    void UpdateEffectSelector();
    void UpdateColourSelector();
    void LoadSlotIntoPages(Page skip);
    void ReloadCaptions();

    // Apply: hand the working copy to Monitor and the profile store.
    void Apply(unsigned kind);
    bool FetchShared(SettingsBlock& block) const;
    // Attaches to the block of a Monitor started after this window, if any.
    void AttachToLateMonitor();
    // What pages put into effect before Apply: kept once Monitor has the
    // profile, put back when the edit is dropped.
    void LiveEditsTakenOver();
    void DropLiveEdits();

    // Profile buttons (option_profile_actions_win.cpp).
    void StepProfile(int step);
    void ChooseGameProgram();
    void RenameProfile();
    void Import();
    void Export();
    // Says in a message box why a choice was not taken; nothing changed.
    void Refuse(unsigned message, unsigned title);

    skin::CBitmapBtn& Button(MainButton button) { return buttons_[static_cast<std::size_t>(button)]; }
    // The page if it was made; views of a page made later are loaded then.
    COptionPage* PageAt(PageSlot slot) const { return pages_[static_cast<std::size_t>(slot)].get(); }
    void ShowPageWindow(PageSlot slot, bool show);

    std::unique_ptr<OptionContext> context_;
    std::array<skin::CBitmapBtn, kMainButtons> buttons_;
    std::array<std::unique_ptr<COptionPage>, kPageSlots> pages_;
    std::array<bool, kPageSlots> pageTried_{};
    int tabPage_ = page_number::kStart;  // the tab checked on both tab pages
    CSharedBlock shared_;
    std::optional<CSequenceStore> macroStore_;
    win::CIcon icon_;
    int languageIndex_ = 0;
    bool busy_ = false;  // Apply holds the capture until Monitor answers
};

}  // namespace tamber
