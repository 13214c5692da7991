"""The key command page: a grey title the program writes at (15,16), the
five modifier legends it writes in white at y 38, the modifier toggles
under them, the plate on which it shows the captured key, the capture
button beside it and the button that gives the mouse button its default
back at the foot."""

import art
from layout import Area, Button, Rect, Window
from windows.start import H, PAGE_OUTLINE, W

LEGEND_X = (28, 83, 131, 185, 227)   # where the program writes "None", "Ctrl", ...
LEGEND_W = (52, 45, 51, 39, 50)
TOGGLE = 21


def _toggle(i: int) -> Rect:
    return Rect(LEGEND_X[i] + 2, 62, TOGGLE, TOGGLE)


BUTTONS = [
    *[Button(1 + i, f"modifier{i}", _toggle(i), art.radio) for i in range(5)],
    Button(6, "key", Rect(28, 110, 250, 36), art.display_plate, "Ctrl + B", "centre"),
    Button(7, "capture", Rect(292, 110, 120, 36), art.text_button, "Capture key"),
    Button(8, "default", Rect(28, 248, 160, 30), art.text_button, "Restore defaults"),
]

AREAS = [
    Area("title", Rect(15, 16, 260, 20), sample="Key command", ground=art.BG),
    *[Area(f"legend {i}", Rect(x, 38, w, 19), sample=s, ground=art.BG)
      for i, (x, w, s) in enumerate(zip(LEGEND_X, LEGEND_W, ["None", "Ctrl", "Shift", "Alt", "Win"]))],
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    # A recessed strip under the key and its capture button.
    svg.add(art.rect(16, 98, 408, 60, art.PANEL))
    svg.add(art.frame(16, 98, 408, 60, art.PANEL_LINE))
    svg.add(art.label(30, 186, "Switch capture on, press the key, switch it off.", 14, "#8a8a8a", 400, 0.2))
    svg.add(art.rect(28, 196, 56, 2, art.RED))
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


WINDOW = Window(
    name="key_shortcut",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "key_shortcut_normal.JPG", "over": "key_shortcut_over.JPG",
              "down": "key_shortcut_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="KeyCom.ini",
)
