"""The restore confirmation: the program writes a grey title at (9,9) and
wraps its message in (15,24)-(296,88), both on a 0x1F1F1F background, so
the picture is plain there. OK, Cancel and close come from Restore.ini."""

import art
from layout import Area, Rect, Window
from windows import confirm, dialog

AREAS = [
    Area("title", Rect(9, 9, 263, 17), ground=art.BG, sample="Restore"),
    Area("message", Rect(15, 24, 281, 64), ground=art.BG,
         sample="All settings of this profile return to their\nfactory values. Continue?"),
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, confirm.W, confirm.H, art.BG))
    # A turning arrow at the foot: going back to the saved settings.
    svg.add(art.restore_glyph(25, 109, "#5b5b5b"))
    dialog.frame(svg, confirm.OUTLINE, "restore")


WINDOW = Window(
    name="restore",
    outline=confirm.OUTLINE,
    mask="restore_mask.bmp",
    pictures={"normal": "restore_normal.JPG", "over": "restore_over.JPG", "down": "restore_down.JPG"},
    background=background,
    buttons=confirm.BUTTONS,
    areas=AREAS,
    ini=confirm.INI,
)
