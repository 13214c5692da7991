// CTextLabel: one line of white text on a flat colour, centred or
// left-aligned, drawn off-screen so it never flickers. It carries a number
// beside its text for its owner; the number is not drawn.
#pragma once

#include <string>

#include "option/skin/skin_scale.h"
#include "winlib/window.h"

namespace tamber::controls {

class CTextLabel : public win::CWindow {
public:
    // The display scale in percent, set before Create: the font grows with it.
    int scale = 100;
    bool Create(HWND parent, const RECT& rect);

    // Stores both and repaints.
    void SetText(std::wstring text, int number);
    const std::wstring& Text() const { return text_; }
    int Number() const { return number_; }

    COLORREF background = 0x020202;
    bool leftAlign = false;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();

    std::wstring text_;
    int number_ = 0;
};

}  // namespace tamber::controls
