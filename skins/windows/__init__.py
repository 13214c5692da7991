"""One module per window of Option's skin. Each holds the window's size,
outline, the places the program fills itself and the button rectangles, and
draws the window's background; make_skin.py derives the pictures, the mask
and the description file from it."""

from windows import main, start, progsel, rename, restore
from windows import keycom, tabs, mouse

WINDOWS = [main.WINDOW, start.WINDOW, progsel.WINDOW, rename.WINDOW, restore.WINDOW]
WINDOWS += [keycom.WINDOW, tabs.NO_BUTTON, tabs.BUTTON, mouse.WINDOW]

# Bitmaps the controls name, drawn beside the windows' pictures.
from windows import controls  # noqa: E402

PICTURES = controls.PICTURES
