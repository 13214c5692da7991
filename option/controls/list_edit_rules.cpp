#include "list_edit_rules.h"

namespace tamber::controls {

EditOutcome EndInPlaceEdit(EditEnd how, bool newRow, bool textEmpty) {
    const bool confirmed = how != EditEnd::Escape;
    if (confirmed && !textEmpty) return {RowAction::Replace, how == EditEnd::Enter, true};
    if (newRow) return {RowAction::Remove, false, false};
    // The original row was never changed: nothing for the owner to hear.
    return {RowAction::Restore, how == EditEnd::Enter, false};
}

}  // namespace tamber::controls
