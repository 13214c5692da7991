"""The rename and restore dialogs read their buttons from one description
file, Restore.ini, so they share their size, outline and button places.
Both window modules take them from here; the generator also checks that
they describe Restore.ini identically."""

import art
from layout import Button, Rect
from windows import dialog

W, H = 312, 132
OUTLINE = dialog.outline(W, H)
INI = "Restore.ini"

BUTTONS = [
    Button(1, "ok", Rect(128, 96, 80, 26), art.primary_button, "OK"),
    Button(2, "cancel", Rect(216, 96, 80, 26), art.text_button, "Cancel"),
    Button(3, "close", Rect(280, 4, 28, 20), art.icon_button("close")),
]
