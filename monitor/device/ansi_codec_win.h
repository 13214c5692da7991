// Macro names in the system's ANSI code page, as the mouse shows them.
#pragma once

#include "monitor/device/ansi_codec.h"

namespace tamber {

class CSystemAnsiCodec final : public AnsiCodec {
public:
    std::string ToAnsi(std::u16string_view text) const override;
    std::u16string FromAnsi(std::string_view bytes) const override;
};

}  // namespace tamber
