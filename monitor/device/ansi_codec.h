// Macro names travel to the mouse in the system's ANSI code page. Behind an
// interface so that the portable code and its tests use a fixed code page
// while Windows uses the real one.
#pragma once

#include <string>
#include <string_view>

namespace tamber {

class AnsiCodec {
public:
    virtual ~AnsiCodec() = default;
    virtual std::string ToAnsi(std::u16string_view text) const = 0;
    virtual std::u16string FromAnsi(std::string_view bytes) const = 0;
};

// Windows-1252, the code page of an English or Western European system:
// characters it lacks become '?'. For the portable build and its tests.
class Cp1252Codec final : public AnsiCodec {
public:
    std::string ToAnsi(std::u16string_view text) const override;
    std::u16string FromAnsi(std::string_view bytes) const override;
};

}  // namespace tamber
