"""One module per window of Option's skin. Each holds the window's size,
outline, the places the program fills itself and the button rectangles, and
draws the window's background; make_skin.py derives the pictures, the mask
and the description file from it."""

from windows import main, start, progsel, rename, restore
from windows import keycom, tabs, mouse, functions
from windows import speed, system, setting
from windows import macro

WINDOWS = [main.WINDOW, start.WINDOW, progsel.WINDOW, rename.WINDOW, restore.WINDOW]
WINDOWS += [keycom.WINDOW, tabs.NO_BUTTON, tabs.BUTTON, mouse.WINDOW]
WINDOWS += [functions.MOUSE, functions.SPECIAL]
WINDOWS += [speed.WINDOW, system.WINDOW, setting.WINDOW]
WINDOWS += [macro.WINDOW]

# Bitmaps the controls name, drawn beside the windows' pictures.
from windows import controls  # noqa: E402

PICTURES = controls.PICTURES + speed.PICTURES + macro.PICTURES
