/*
 * Builds the display's three texts: captions are joined to 1-based decimal numbers, and stored
 * texts are passed through a fixed char16_t buffer that cuts them.
 */
#include "osd_texts.h"

#include "common/text_field.h"

namespace tamber::vistel {

namespace {

constexpr char16_t kProfileCaption[] = u"PROFILE ";
constexpr char16_t kMacroCaption[] = u"MACRO  ";
constexpr char16_t kButtonCaption[] = u"BUTTON ";

// N is the buffer length in units, terminator included, so the result holds at most N - 1 units;
// for example, N 150 keeps 149.
template <std::size_t N>
std::u16string CutToBuffer(std::u16string_view text) {
    char16_t buffer[N];
    SetFieldText(buffer, text);
    return std::u16string(FieldText(buffer));
}

}  // namespace

std::u16string ProfileText(int index) {
    if (index < 0 || index >= kProfileCount) return {};
    return kProfileCaption + DecimalText(index + 1);
}

std::u16string MessageText(std::u16string_view stored) { return CutToBuffer<kMessageUnits>(stored); }

std::u16string MacroText(int button, std::u16string_view name) {
    const std::u16string cut = CutToBuffer<kMacroNameUnits>(name);
    if (!cut.empty()) return kMacroCaption + cut;
    if (button < 0 || button >= kSlotCount) return {};
    return kMacroCaption + (kButtonCaption + DecimalText(button + 1));
}

}  // namespace tamber::vistel
