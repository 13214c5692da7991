// The keyboard layout of the calling thread, as the key catalogue asks it.
#pragma once

#include "button_catalogue.h"

namespace tamber {

class CWindowsKeyLayout : public catalogue::KeyLayout {
public:
    std::uint32_t ScanCodeOf(std::uint32_t virtualKey) const override;
    std::uint32_t VirtualKeyOf(std::uint32_t scanCode) const override;
    char16_t CharacterOf(std::uint32_t virtualKey) const override;
};

}  // namespace tamber
