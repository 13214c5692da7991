"""The rename dialog: a red title the program writes at (17,16) and the
name field it places at (18,48); OK, Cancel and close come from Restore.ini."""

import art
from layout import Area, Rect, Window
from windows import confirm, dialog

NAME_FIELD = Rect(18, 48, 278, 21)

AREAS = [
    Area("title", Rect(17, 16, 255, 18), sample="Rename profile"),
    Area("name field", NAME_FIELD, "child"),
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, confirm.W, confirm.H, art.BG))
    dialog.slot(svg, NAME_FIELD, "bar")
    # A pencil at the foot, on the left of the buttons.
    svg.add(art.pencil_glyph(25, 109, "#5b5b5b", "#8a1010"))
    dialog.frame(svg, confirm.OUTLINE, "bar")


WINDOW = Window(
    name="bar",
    outline=confirm.OUTLINE,
    mask="bar_mask.bmp",
    pictures={"normal": "bar_normal.JPG", "over": "bar_over.JPG", "down": "bar_down.JPG"},
    background=background,
    buttons=confirm.BUTTONS,
    areas=AREAS,
    ini=confirm.INI,
)
