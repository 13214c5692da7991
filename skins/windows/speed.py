"""The sensitivity page: the X and Y sliders with the box that ties them,
four CPI stage rows, the polling choices and the rapid-fire (OTG) slider.
The program writes every text itself, in grey or white on the flat ground,
and makes the sliders from the marked places, cutting their tracks from the
normal picture: the grooves are drawn here. Each stage row is one entry
whose pictures the row cuts again for its name and its on/off switch; the
pressed picture of the whole row is the active stage's highlight. The page
names its own pictures in the file's SCREEN section."""

import art
from layout import Area, Button, Picture, Rect, Window, spot
from windows.start import H, PAGE_OUTLINE, W

TRACK_H = 20
SLIDER_X, SLIDER_W = 145, 280
ROW_X, ROW_W, ROW_H = 4, 476, 33
ROW_Y = (70, 103, 138, 171)
# Inside a row, at 100 % (the program has the same numbers).
NAME = Rect(0, 5, 105, 20)
ROW_SLIDER = Rect(110, 5, 268, 20)
SWITCH = Rect(381, 7, 16, 16)
LABEL = Rect(401, 13, 67, 18)
POLL_X = (106, 183, 260, 337)
POLL_Y, BOX = 223, 18
OTG = Rect(110, 256, 300, TRACK_H)


def groove(svg: art.Svg, r: Rect) -> None:
    """The track a thumb runs on: a recessed line with ticks at the ends.
    Nothing on it marks a value: the picture stays while the thumb moves."""
    y = r.y + r.h // 2
    svg.add(art.rect(r.x, y - 2, r.w, 4, "#0e0e0e"))
    svg.add(art.rect(r.x, y + 2, r.w, 1, "#343434"))
    for x in (r.x, r.right - 1):
        svg.add(art.rect(x, r.y + 3, 1, r.h - 6, "#4a4a4a"))


def check_box(svg: art.Svg, r: Rect, state: str) -> None:
    """A square that fills red when ticked."""
    edge = {"normal": "#767676", "over": art.RED_HI, "down": art.RED}[state]
    svg.add(art.rect(r.x, r.y, r.w, r.h, edge))
    svg.add(art.rect(r.x + 2, r.y + 2, r.w - 4, r.h - 4, "#141414"))
    if state == "down":
        svg.add(art.rect(r.x + 4, r.y + 4, r.w - 8, r.h - 8, art.RED))


def stage_row(svg: art.Svg, r: Rect, state: str) -> None:
    """One CPI stage. Normal: a quiet strip with the name plate, the groove
    and the switch. Over: the name plate and switch lit. Down: the active
    stage, a red-tinted strip with a red edge, and the switch ticked (the
    row cuts its "on" look from here); the slider's strip stays as normal,
    since the slider shows the normal picture in every row."""
    x, y = r.x, r.y
    ground = "#2a1515" if state == "down" else art.PANEL
    svg.add(art.rect(x, y, r.w, r.h, ground))
    if state == "down":
        svg.add(art.rect(x, y, 3, r.h, art.RED))
    svg.add(art.rect(x, y + r.h - 1, r.w, 1, "#2a2a2a"))
    name = Rect(x + NAME.x, y + NAME.y, NAME.w, NAME.h)
    plate = {"normal": "#242424", "over": "#3a2a2a", "down": "#0e0e0e"}[state]
    svg.add(art.rect(name.x + 3, name.y, name.w - 3, name.h, plate))
    if state != "normal":
        svg.add(art.rect(name.x + 3, name.bottom - 2, name.w - 3, 2, art.RED if state == "down" else art.RED_HI))
    track = Rect(x + ROW_SLIDER.x, y + ROW_SLIDER.y, ROW_SLIDER.w, ROW_SLIDER.h)
    svg.add(art.rect(track.x, track.y, track.w, track.h, art.PANEL))
    groove(svg, track)
    check_box(svg, Rect(x + SWITCH.x, y + SWITCH.y, SWITCH.w, SWITCH.h), state)


BUTTONS = [
    Button(2, "sync", Rect(432, 23, BOX, BOX), check_box),
    spot(3, "sensitivity_x", Rect(SLIDER_X, 9, SLIDER_W, TRACK_H)),
    spot(4, "sensitivity_y", Rect(SLIDER_X, 37, SLIDER_W, TRACK_H)),
    *[Button(5 + i, f"stage{i + 1}", Rect(ROW_X, y, ROW_W, ROW_H), stage_row) for i, y in enumerate(ROW_Y)],
    *[Button(10 + i, f"polling{i}", Rect(x, POLL_Y, BOX, BOX), art.radio) for i, x in enumerate(POLL_X)],
    spot(14, "otg", OTG),
]

AREAS = [
    Area("title", Rect(4, 21, 88, 19), sample="Sensitivity"),
    Area("x", Rect(95, 10, 48, 18), sample="X axis"),
    Area("y", Rect(95, 38, 48, 18), sample="Y axis"),
    Area("link", Rect(455, 24, 90, 18), sample="Link X and Y"),
    *[Area(f"unit {i}", Rect(484, y + 12, 40, 18), sample="CPI") for i, y in enumerate(ROW_Y)],
    Area("polling", Rect(4, 225, 98, 18), sample="Polling rate"),
    *[Area(f"rate {i}", Rect(x + 21, 224, 52, 18), sample=s)
      for i, (x, s) in enumerate(zip(POLL_X, ["125 Hz", "250 Hz", "500 Hz", "1000 Hz"]))],
    Area("otg", Rect(4, 259, 104, 18), sample="Rapid-fire speed"),
    *[Area(f"otg {s}", Rect(x, 278, 50, 17), sample=s) for x, s in ((110, "Low"), (230, "Medium"), (350, "High"))],
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    for r in (Rect(SLIDER_X, 9, SLIDER_W, TRACK_H), Rect(SLIDER_X, 37, SLIDER_W, TRACK_H), OTG):
        groove(svg, r)
    # Rules between the groups, clear of every text.
    for y in (62, 212, 250):
        svg.add(art.rect(4, y, 540, 1, "#2c2c2c"))
        svg.add(art.rect(4, y, 36, 1, art.RED))
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


WINDOW = Window(
    name="speed",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "speed_normal.JPG", "over": "speed_over.JPG", "down": "speed_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="skin_speed_page.ini",
    screen=True,
)

# The sliders' thumbs: magenta all round is cut away by the program. The
# sensitivity page's X slider points up at its track, every other slider
# points down.
THUMB_W, THUMB_H = 12, 20
KEY = (255, 0, 255)


def _thumb(up: bool):
    def draw(svg: art.Svg) -> None:
        crisp = ' shape-rendering="crispEdges"'
        svg.add(art.rect(0, 0, THUMB_W, THUMB_H, "#ff00ff", crisp))
        top, bottom = (4, THUMB_H) if up else (0, THUMB_H - 4)
        svg.add(art.rect(1, top, THUMB_W - 2, bottom - top, "#6a6a6a", crisp))
        svg.add(art.rect(2, top + 1, THUMB_W - 4, bottom - top - 2, "#3c3c3c", crisp))
        # The point, in whole-pixel steps so no edge blends into the key.
        for i in range(4):
            y = 3 - i if up else THUMB_H - 4 + i
            svg.add(art.rect(1 + i, y, THUMB_W - 2 - 2 * i, 1, "#6a6a6a", crisp))
        svg.add(art.rect(THUMB_W // 2 - 1, top + 4, 2, bottom - top - 8, art.RED, crisp))
    return draw


PICTURES = [
    Picture("scroll_arrow_up.bmp", THUMB_W, THUMB_H, _thumb(True), KEY),
    Picture("scroll_arrow_down.bmp", THUMB_W, THUMB_H, _thumb(False), KEY),
]
