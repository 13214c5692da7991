"""The system page: the double-click, pointer speed, tilt and wheel-lines
sliders down the left with the program's grey titles over them, and two
boxes on the right (acceleration, a page per wheel notch) with the white
texts the program writes beside them. The sliders are places the program
fills; their grooves are drawn here, where it cuts the tracks. The page
names its own pictures in the file's SCREEN section."""

import art
from layout import Area, Button, Rect, Window, spot
from windows.speed import BOX, TRACK_H, check_box, groove
from windows.start import H, PAGE_OUTLINE, W

SLIDER_X, SLIDER_W = 13, 280
SLIDERS = [(5, "double_click", 32), (6, "pointer_speed", 100), (7, "tilt", 163), (8, "wheel_lines", 229)]

BUTTONS = [
    Button(2, "acceleration", Rect(308, 97, BOX, BOX), check_box),
    Button(4, "page_scroll", Rect(308, 227, BOX, BOX), check_box),
    *[spot(key, name, Rect(SLIDER_X, y, SLIDER_W, TRACK_H)) for key, name, y in SLIDERS],
]

AREAS = [
    Area("double-click", Rect(13, 10, 200, 18), sample="Double-click speed"),
    Area("speed", Rect(13, 78, 200, 18), sample="Pointer speed"),
    Area("tilt", Rect(13, 141, 200, 18), sample="Tilt scroll speed"),
    Area("lines", Rect(13, 207, 200, 18), sample="Wheel scroll lines"),
    Area("acceleration", Rect(331, 98, 200, 18), sample="Pointer acceleration"),
    Area("page", Rect(331, 228, 200, 18), sample="Scroll one page per notch"),
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    for _, _, y in SLIDERS:
        groove(svg, Rect(SLIDER_X, y, SLIDER_W, TRACK_H))
    # The slow and fast ends of each slider, as small wedges under the groove.
    for _, _, y in SLIDERS:
        svg.add(art.rect(SLIDER_X, y + TRACK_H + 2, 6, 2, "#4a4a4a"))
        svg.add(art.rect(SLIDER_X + SLIDER_W - 18, y + TRACK_H + 2, 18, 2, "#4a4a4a"))
    svg.add(art.rect(300, 10, 1, 270, "#2c2c2c"))
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


WINDOW = Window(
    name="system",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "system_normal.JPG", "over": "system_over.JPG", "down": "system_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="skin_system_page.ini",
    screen=True,
)
