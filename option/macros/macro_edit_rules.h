// What the macro manager does to a macro, apart from its windows: the rows
// of the event list, the edits of its context menu, and the bounds of the
// numbers the user types. The page shows these rows and sends the menu's
// commands here; every edit leaves the record within its 40 events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "macro_library.h"
#include "macro_record.h"
#include "option/assign/button_catalogue.h"

namespace tamber::macro_edit {

// The picture of a row, and the low half of its item data.
inline constexpr int kRowPressed = 141;
inline constexpr int kRowReleased = 142;
inline constexpr int kRowDelay = 143;
inline constexpr int kRowMouseButton = 150;

// Mouse-button key codes as a macro carries them.
inline constexpr std::uint8_t kFirstMouseCode = 0xF1;
inline constexpr std::uint8_t kLastMouseCode = 0xF5;

struct EventRow {
    std::u16string text;
    std::uint32_t data;  // (event index + 1) x 65536 + picture
};

inline constexpr std::uint32_t RowData(int event, int picture) {
    return static_cast<std::uint32_t>(event + 1) * 65536u + static_cast<std::uint32_t>(picture);
}
// The event a row stands for (-1 for none) and whether it is a pause row.
inline constexpr int EventOfRow(std::uint32_t data) { return static_cast<int>(data / 65536u) - 1; }
inline constexpr bool IsDelayRow(std::uint32_t data) { return (data & 0xFFFFu) == kRowDelay; }

std::u16string DelayText(unsigned ms);

// One row per event, then one for its pause when it has one. `focusRow`
// becomes the last row of `focusEvent` (unchanged when there is none).
std::vector<EventRow> BuildEventRows(const MacroRecord& macro, const catalogue::KeyLayout& layout, int focusEvent,
                                     int& focusRow);

// The row the list's caret goes to after a rebuild: the focus row, or the
// last row when it is negative or past the end; two further down when that
// keeps the rows after it in view. -1 for an empty list.
int CaretRow(int rowCount, int focusRow);

// --- The context menu's edits. Each returns false, changing nothing, when
// --- the command does not apply.

// A pause of 1 ms after the event before `event`, where there is none.
bool InsertPause(MacroRecord& macro, int event);
// A pause row loses its pause; an event row loses its event, with its pause.
bool DeleteRow(MacroRecord& macro, int event, bool delayRow);

enum class MouseInsert { Press, Release, Click };
// One event (press or release) or a click (press, release) of a mouse
// button before `position` (-1 or past the end: after the last event).
// The index of the first new event, or -1 when it does not fit.
int InsertMouseEvents(MacroRecord& macro, int position, std::uint8_t code, MouseInsert what);

// The mouse button and the kind of insertion of menu commands 1020..1034,
// three to a button in the order press, release, click.
struct MouseCommand {
    std::uint8_t code;
    MouseInsert what;
};
std::optional<MouseCommand> MouseCommandOf(unsigned command);

// --- Typed numbers.

// The repeat box: a decimal after leading white space, 1..255; what cannot
// be read counts as 0 and becomes 1.
int RepeatFromText(std::u16string_view text);
// A typed pause: 1..65535; nothing for a text without digits.
std::optional<std::uint16_t> PauseFromText(std::u16string_view text);
// The repeat toggle shows "on" only for a count that repeats the macro:
// 0 (new) and 1 (switched off) both play it once.
inline constexpr bool RepeatShownOn(std::int32_t count) { return count >= 2; }
inline constexpr std::int32_t StoredRepeat(bool toggleOn, int value) { return toggleOn ? value : 1; }

// A new macro's name: the typed text without the white space around it;
// nothing when that leaves no name or it is taken already.
std::optional<std::u16string> NewMacroName(std::u16string_view typed, const CMacroLibrary& library);

}  // namespace tamber::macro_edit
