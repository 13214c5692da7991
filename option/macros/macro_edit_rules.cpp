/*
 * Turns a macro record into list rows whose item data packs the event index and picture, edits the
 * record in place for the context menu, and reads typed repeat and pause numbers. The page finds a
 * row's event again through its data, so each edit takes an event index, not a row.
 */
#include "macro_edit_rules.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace tamber::macro_edit {

namespace {

bool IsMouseCode(std::uint8_t code) { return code >= kFirstMouseCode && code <= kLastMouseCode; }

int PictureOf(const MacroEvent& event) {
    if (IsMouseCode(event.KeyCode)) return kRowMouseButton;
    return event.KeyState == kKeyRelease ? kRowReleased : kRowPressed;
}

std::u16string EventText(const MacroEvent& event, const catalogue::KeyLayout& layout) {
    std::u16string text = catalogue::UsageName(event.KeyCode, layout);
    // Press and release of a mouse button share one usage name, so the suffix tells the two rows
    // apart.
    if (IsMouseCode(event.KeyCode)) text += event.KeyState == kKeyRelease ? u" Up" : u" Down";
    return text;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// The leading decimal of `text` after white space, saturated far above any
// bound the callers apply; nothing when no digit follows.
std::optional<long long> LeadingNumber(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    // The sign is read here so that "-5" yields -5, which RepeatFromText then clamps to 1.
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    if (i >= text.size() || text[i] < u'0' || text[i] > u'9') return std::nullopt;
    long long value = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), 1'000'000'000LL);
    return negative ? -value : value;
}

}  // namespace

std::u16string DelayText(unsigned ms) {
    std::u16string text;
    for (const char c : std::to_string(ms)) text += static_cast<char16_t>(c);
    return text + u" ms";
}

std::vector<EventRow> BuildEventRows(const MacroRecord& macro, const catalogue::KeyLayout& layout, int focusEvent,
                                     int& focusRow) {
    std::vector<EventRow> rows;
    // Clamping keeps a record with a bad count from reading past Events.
    const int count = std::clamp(macro.EventCount, 0, kMaxMacroEvents);
    rows.reserve(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        const MacroEvent& event = macro.Events[i];
        rows.push_back({EventText(event, layout), RowData(i, PictureOf(event))});
        if (event.Delay != 0) rows.push_back({DelayText(event.Delay), RowData(i, kRowDelay)});
        // Set after the pause row is pushed, so an event with a pause focuses its pause: event 0
        // with a delay gives rows 0 and 1, and focusRow 1.
        if (i == focusEvent) focusRow = static_cast<int>(rows.size()) - 1;
    }
    return rows;
}

int CaretRow(int rowCount, int focusRow) {
    if (rowCount <= 0) return -1;
    int row = (focusRow < 0 || focusRow >= rowCount) ? rowCount - 1 : focusRow;
    // With 20 rows and focus 10 the caret goes to 12, so two rows after the focus stay in view;
    // rows within four of either end are left as they are.
    if (row > 4 && row < rowCount - 4) row += 2;
    return row;
}

bool InsertPause(MacroRecord& macro, int event) {
    // Event 0 has no event before it to carry the pause, so it is refused.
    if (event < 1 || event >= macro.EventCount) return false;
    MacroEvent& before = macro.Events[event - 1];
    if (before.Delay != 0) return false;
    before.Delay = 1;
    return true;
}

bool DeleteRow(MacroRecord& macro, int event, bool delayRow) {
    if (event < 0 || event >= macro.EventCount) return false;
    if (delayRow) {
        macro.Events[event].Delay = 0;
        return true;
    }
    // Later events shift down one place; the vacated last slot is then zeroed.
    std::copy(macro.Events + event + 1, macro.Events + macro.EventCount, macro.Events + event);
    --macro.EventCount;
    macro.Events[macro.EventCount] = MacroEvent{};
    return true;
}

int InsertMouseEvents(MacroRecord& macro, int position, std::uint8_t code, MouseInsert what) {
    const int count = std::clamp(macro.EventCount, 0, kMaxMacroEvents);
    const int adding = what == MouseInsert::Click ? 2 : 1;
    if (count + adding > kMaxMacroEvents) return -1;
    // A negative or too-large position appends after the last event.
    const int at = (position < 0 || position > count) ? count : position;
    std::array<MacroEvent, 2> added{};
    if (what == MouseInsert::Click) {
        added = {MacroEvent{code, kKeyPress, 0}, MacroEvent{code, kKeyRelease, 0}};
    } else {
        added[0] = MacroEvent{code, what == MouseInsert::Press ? kKeyPress : kKeyRelease, 0};
    }
    // copy_backward because the source and destination overlap when shifting right.
    std::copy_backward(macro.Events + at, macro.Events + count, macro.Events + count + adding);
    std::copy(added.begin(), added.begin() + adding, macro.Events + at);
    macro.EventCount = count + adding;
    return at;
}

std::optional<MouseCommand> MouseCommandOf(unsigned command) {
    // Submenus in the menu's order: left, right, middle, then the fifth
    // button's code before the fourth's.
    constexpr std::uint8_t kCodes[] = {0xF1, 0xF2, 0xF3, 0xF5, 0xF4};
    constexpr unsigned kFirst = 1020;
    // Fifteen commands, three per button: 1029 gives n = 9, kCodes[3] (0xF5) and Press.
    if (command < kFirst || command >= kFirst + 3 * std::size(kCodes)) return std::nullopt;
    const unsigned n = command - kFirst;
    constexpr MouseInsert kKinds[] = {MouseInsert::Press, MouseInsert::Release, MouseInsert::Click};
    return MouseCommand{kCodes[n / 3], kKinds[n % 3]};
}

int RepeatFromText(std::u16string_view text) {
    const long long value = LeadingNumber(text).value_or(0);
    // Text without digits counts as 0 and so becomes 1.
    return static_cast<int>(std::clamp<long long>(value, 1, 255));
}

std::optional<std::uint16_t> PauseFromText(std::u16string_view text) {
    const std::optional<long long> value = LeadingNumber(text);
    if (!value) return std::nullopt;
    return static_cast<std::uint16_t>(std::clamp<long long>(*value, 1, 65535));
}

std::optional<std::u16string> NewMacroName(std::u16string_view typed, const CMacroLibrary& library) {
    const std::u16string_view name = TrimmedName(typed);
    if (name.empty() || library.FindByName(name) >= 0) return std::nullopt;
    // Cut to one unit less than the field, leaving room for its terminator.
    return std::u16string(name.substr(0, kMacroNameChars - 1));
}

}  // namespace tamber::macro_edit
