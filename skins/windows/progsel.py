"""The program selection dialog: a red title the program writes at (17,15),
the path field it places at (18,44), a browse button beside it, and a help
text it wraps in (17,72)-(328,108); OK and Cancel at the foot."""

import art
from layout import Area, Button, Rect, Window
from windows import dialog

W, H = 345, 154
OUTLINE = dialog.outline(W, H)
PATH_FIELD = Rect(18, 44, 261, 17)

BUTTONS = [
    Button(1, "close", Rect(309, 8, 28, 24), art.icon_button("close")),
    Button(2, "browse", Rect(285, 40, 44, 24), art.browse_button),
    Button(3, "ok", Rect(153, 118, 84, 26), art.primary_button, "OK"),
    Button(4, "cancel", Rect(245, 118, 84, 26), art.text_button, "Cancel"),
]

AREAS = [
    Area("title", Rect(17, 15, 283, 18), sample="Link a game"),
    Area("path field", PATH_FIELD, "child"),
    Area("help text", Rect(17, 72, 311, 36),
         sample="The profile is switched on when this program\nstarts."),
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    dialog.slot(svg, PATH_FIELD, "folder")
    dialog.frame(svg, OUTLINE, "folder")


WINDOW = Window(
    name="folder",
    outline=OUTLINE,
    mask="folder_mask.bmp",
    pictures={"normal": "folder_normal.JPG", "over": "folder_over.JPG", "down": "folder_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="ProgSel.ini",
)
