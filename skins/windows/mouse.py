"""The layout page: the mouse drawn in the middle of the stage above the
content page, with one labelled hot spot per button slot beside it (the
program writes each slot's name on its left), and two labels at the foot
on which the program writes the chosen button's default function."""

import art
from layout import Button, Outline, Rect, Window, round_

W, H = 401, 299
OUTLINE = Outline(W, H, (round_(2),) * 4)
SPOT_W, SPOT_H, ROW = 104, 18, 26
LEFT_X, RIGHT_X, TOP = 6, W - 6 - SPOT_W, 26
# Slots 0..7 down the left, 8..14 down the right: the side buttons (6..12)
# sit together, the wheel's tilt (13, 14) at the top right.
PLACES = [(LEFT_X, TOP + i * ROW) for i in range(8)] + [(RIGHT_X, TOP + i * ROW) for i in range(7)]
SAMPLES = ["Left button", "Right button", "Wheel button", "Back button", "Forward button", "CPI button",
           "Side button", "Side button", "Side button", "Side button", "Side button", "Side button",
           "Side button", "Wheel up", "Wheel down"]


def spot(svg: art.Svg, r: Rect, state: str) -> None:
    """A slim plate with a red tick; chosen, it fills red."""
    if state == "normal":
        svg.add(art.rect(r.x, r.y, r.w, r.h, "#262626"))
        svg.add(art.rect(r.x, r.y + r.h - 1, r.w, 1, "#3a3a3a"))
    elif state == "over":
        svg.add(art.rect(r.x, r.y, r.w, r.h, "#3a2020"))
        svg.add(art.rect(r.x, r.y + r.h - 1, r.w, 1, art.RED_HI))
    else:
        svg.add(art.rect(r.x, r.y, r.w, r.h, "#b00404"))
    svg.add(art.rect(r.x, r.y + 4, 2, r.h - 8, art.RED if state != "down" else "#ffffff"))


def plain(svg: art.Svg, r: Rect, state: str) -> None:
    """A label the program writes on. It shows its pressed picture in every
    state and stays hidden until a button is chosen, so only that picture
    has the plate: the others show the stage where the hidden label is."""
    if state == "down":
        svg.add(art.rect(r.x, r.y, r.w, r.h, "#1b1b1b"))


BUTTONS = [
    *[Button(1 + n, f"slot{n}", Rect(x, y, SPOT_W, SPOT_H), spot, SAMPLES[n], "left")
      for n, (x, y) in enumerate(PLACES)],
    Button(20, "default_caption", Rect(LEFT_X, H - 28, 118, 20), plain, "Default function:", "left"),
    Button(21, "default_function", Rect(LEFT_X + 122, H - 28, 200, 20), plain, "Left click", "left"),
]


def background(svg: art.Svg, win: Window) -> None:
    stage = svg.radial("mouse-stage", [(0, "#2e2e2e"), (0.7, "#222222"), (1, art.BG)], 0.5, 0.55, 0.62)
    svg.add(art.rect(0, 0, W, H, stage))
    arcs = "".join(f'<circle cx="{W / 2}" cy="170" r="{rad}" fill="none" stroke="#ffffff" '
                   f'stroke-opacity="{op}" stroke-width="1"/>' for rad, op in ((118, 0.035), (150, 0.025)))
    svg.add(arcs)
    art.mouse(svg, W / 2, 24, 0.9, cable=40)


WINDOW = Window(
    name="mouse",
    outline=OUTLINE,
    mask="mouse_mask.bmp",
    pictures={"normal": "mouse_normal.JPG", "over": "mouse_over.JPG", "down": "mouse_down.JPG"},
    background=background,
    buttons=BUTTONS,
    ini="skin_mouse.ini",
)
