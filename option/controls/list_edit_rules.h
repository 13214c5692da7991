// What ending an in-place edit of a list row does to the row and to the
// list's owner. A new row (added to be named) that ends without a text goes
// again; an existing row that is cancelled or emptied comes back as it was,
// so an edit never loses an item behind the owner's back.
#pragma once

namespace tamber::controls {

enum class EditEnd {
    Enter,      // the user confirmed
    Escape,     // the user cancelled
    FocusBack,  // the focus went back to the list: taken as confirmed
};

enum class RowAction {
    Replace,  // the row gets the edited text, with its data
    Restore,  // the row keeps its original text and data
    Remove,   // the new, unnamed row is taken out again
};

struct EditOutcome {
    RowAction row = RowAction::Restore;
    bool select = false;  // the row becomes the selection
    bool notify = false;  // the owner hears of the edited row
    bool operator==(const EditOutcome&) const = default;
};

EditOutcome EndInPlaceEdit(EditEnd how, bool newRow, bool textEmpty);

// When a list that works as a drop-down loses the focus. Ending the edit is
// the default: only a list in a popup of its own may close that popup.
enum class FocusLoss { EndEdit, CloseParent };

}  // namespace tamber::controls
