#include "layout_page_win.h"

#include <string>

#include "button_catalogue.h"
#include "common/messages.h"
#include "winlib/wide.h"

namespace tamber {

namespace {

constexpr wchar_t kDescription[] = L"skin_mouse.ini";
constexpr wchar_t kDefaultCaptionKey[] = L"20";
constexpr wchar_t kDefaultFunctionKey[] = L"21";
constexpr unsigned kDefaultCaptionText = 1601;

void Redraw(const skin::CBitmapBtn& button) {
    if (button.Handle()) ::InvalidateRect(button.Handle(), nullptr, FALSE);
}

}  // namespace

LRESULT CDlgLayout::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: return OnCreate(wParam, lParam);
    case WM_COMMAND:
        for (int slot = 0; slot < kSlotCount; ++slot)
            if (lParam && reinterpret_cast<HWND>(lParam) == spots_[slot].Handle()) {
                OnHotSpot(slot);
                return 0;
            }
        break;
    default: break;
    }
    return COptionPage::OnMessage(message, wParam, lParam);
}

LRESULT CDlgLayout::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (Default(WM_CREATE, wParam, lParam) == -1) return -1;
    LoadPictures(skin::SkinPictures::WithPrefix(L"mouse"));
    CreateLabel(defaultCaption_, kDefaultCaptionKey);
    CreateLabel(defaultFunction_, kDefaultFunctionKey);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        skin::CBitmapBtn& spot = spots_[slot];
        const std::wstring key = std::to_wstring(slot + 1);
        const skin::ButtonEntry entry = CreateButton(spot, kDescription, key.c_str());
        spot.captionRectSet = true;
        spot.captionRect = {2, 0, entry.rect.Width(), entry.rect.Height()};
        spot.captionAlignment = 1;
        spot.captionFontHeight = 16;
        spot.captionFontWidth = 6;
    }
    Refresh();
    SizeToBackground();
    ReleaseStatePictures();
    ApplyRegion(false);
    return 0;
}

// The labels show the pressed picture in every state, never react and stay
// hidden until a button is chosen.
void CDlgLayout::CreateLabel(skin::CBitmapBtn& label, const wchar_t* key) {
    CreateButton(label, kDescription, key);
    CutLabel(label, key);
    label.captionAlignment = 1;
    label.captionFontHeight = 16;
    label.captionFontWidth = 6;
    if (label.Handle()) {
        ::EnableWindow(label.Handle(), FALSE);
        ::ShowWindow(label.Handle(), SW_HIDE);
    }
}

void CDlgLayout::CutLabel(skin::CBitmapBtn& label, const wchar_t* key) {
    // Cut when first shown: the labels stay hidden at start, and their
    // picture need not be decoded before the first paint.
    label.SetStatePictures(down_, down_, down_, down_, AreaRect(kDescription, key));
}

void CDlgLayout::OnRescaled() {
    CutLabel(defaultCaption_, kDefaultCaptionKey);
    CutLabel(defaultFunction_, kDefaultFunctionKey);
}

void CDlgLayout::Refresh() {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        spots_[slot].SetCaption(context_.Text(catalogue::SlotLabel(slot)));
        if (spots_[slot].Handle()) ::InvalidateRect(spots_[slot].Handle(), nullptr, FALSE);
    }
}

void CDlgLayout::OnHotSpot(int slot) {
    // The only primary click of a profile cannot be chosen, so it cannot
    // be given another function.
    if (!CanSelectSlot(context_.CurrentProfile(), slot)) return;
    // The captions are the slot names, set at creation and on every
    // refresh: a click changes none of them, so none is drawn again.
    if (selected_ != kNoSlot) spots_[selected_].SetChecked(false);
    selected_ = slot;
    spots_[slot].SetChecked(true);

    defaultCaption_.SetCaption(context_.Text(kDefaultCaptionText));
    const ButtonSlot& current = context_.CurrentProfile().MacroKeyInfo[slot];
    const auto text = [this](unsigned id) { return win::ToU16(context_.Text(id)); };
    defaultFunction_.SetCaption(
        win::ToWide(catalogue::FunctionName(catalogue::DefaultFunction(slot), current, text)));
    for (skin::CBitmapBtn* label : {&defaultCaption_, &defaultFunction_}) {
        Redraw(*label);
        if (label->Handle()) ::ShowWindow(label->Handle(), SW_SHOW);
    }
    ::PostMessageW(context_.mainWindow, msg::kSelectButton, msg::kSelectButtonTag, slot);
}

}  // namespace tamber
