// CBmpEdit: a system edit in the skin's colours. In numbers-only mode it
// keeps digits, comma and full stop, whether typed on either digit row,
// pasted or set. It tells its parent of every change, of losing the focus
// and of the release of Enter, by posted messages.
#pragma once

#include <windows.h>

#include "option/skin/skin_scale.h"
#include "winlib/handles.h"
#include "winlib/reflect.h"

namespace tamber::controls {

class CBmpEdit : public win::IReflectTarget, public win::IPreTranslateTarget {
public:
    // The display scale in percent, set before Create: the font grows with it.
    int scale = 100;
    CBmpEdit() = default;
    CBmpEdit(const CBmpEdit&) = delete;
    CBmpEdit& operator=(const CBmpEdit&) = delete;
    ~CBmpEdit() override;

    // A visible child edit at `rect` with the skin's font; `style` adds to
    // WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL.
    bool Create(HWND parent, const RECT& rect, int id, DWORD style = 0);
    HWND Handle() const { return hwnd_; }
    HFONT Font() const { return font_.Get(); }

    // The messages this control posts, registered by name on first use.
    static UINT ChangeMessage();
    static UINT KillFocusMessage();

    COLORREF textColour = 0x242424;
    COLORREF backgroundColour = 0xFFFFFF;
    bool numbersOnly = false;

    bool OnReflected(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool OnCommandFirst(WPARAM wParam, LRESULT& result) override;
    bool PreTranslate(MSG& msg) override;

    // Whether a key going down reaches a numbers-only edit.
    static bool IsNumberKey(UINT key, bool control, bool shift);

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void OnTextChanged();
    void Detach();

    HWND hwnd_ = nullptr;
    WNDPROC editProc_ = nullptr;
    win::CBrush brush_;
    win::CFont font_;
};

}  // namespace tamber::controls
