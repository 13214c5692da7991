"""The start page: the first content page, shown until a button of the mouse
is chosen. It has no buttons and no text of its own, so its picture may
carry a short hint. Its mask is the one every content page is cut with."""

import art
from layout import Outline, Window, round_

W, H = 551, 301
# Every content page has this outline; the main window draws its placeholder
# with the same one so the corners agree pixel for pixel.
PAGE_OUTLINE = Outline(W, H, (round_(6),) * 4)


def background(svg: art.Svg, win: Window) -> None:
    base = svg.linear("start-base", [(0, "#232323"), (1, "#161616")], 0, 0, 0.35, 1)
    svg.add(art.rect(0, 0, W, H, base))

    # A stylised light streak sweeping under the mouse from the left.
    glow = svg.blur("start-glow", 9)
    haze = svg.blur("start-haze", 26)
    streak = svg.linear("start-streak", [(0, art.RED, 0), (0.35, art.RED, 0.9), (0.7, "#ff6a50", 1),
                                         (1, art.RED, 0)], 0, 0, 1, 0)
    svg.add(f'<ellipse cx="420" cy="170" rx="150" ry="110" fill="{art.RED}" opacity="0.13" filter="{haze}"/>')
    curves = ["M-20 262 C120 250 260 210 360 150 C430 108 500 80 600 70",
              "M-20 286 C140 272 280 236 380 178 C450 136 520 112 600 104",
              "M-20 240 C100 234 230 196 330 132 C400 88 470 54 600 40"]
    for i, d in enumerate(curves):
        width = (6, 3, 2)[i]
        op = (0.75, 0.45, 0.35)[i]
        svg.add(f'<path d="{d}" fill="none" stroke="{streak}" stroke-width="{width * 3}" opacity="{op * 0.6}" '
                f'filter="{glow}"/>')
        svg.add(f'<path d="{d}" fill="none" stroke="{streak}" stroke-width="{width / 3:.2f}" opacity="{op}"/>')

    art.mouse(svg, 424, 46, 0.84, rotate=14)

    # Wordmark and hint, on the calm left half.
    shine = svg.linear("start-word", [(0, "#ffffff"), (1, "#b8b8b8")])
    art.logo_mark(svg, 55, 101, 1.5)
    svg.add(art.label(80, 121, "TAMBER", 54, shine, 700, 5))
    svg.add(art.rect(40, 140, 44, 3, art.RED))
    svg.add(art.rect(88, 140, 12, 3, art.RED, ' opacity="0.5"'))
    svg.add(art.rect(104, 140, 4, 3, art.RED, ' opacity="0.3"'))
    svg.add(art.label(40, 172, "Select a button on the mouse to assign it.", 15, "#9a9a9a", 400, 0.3))

    # The page's own edge, a hair lighter than the panel it lies on.
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


WINDOW = Window(
    name="start",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "start.JPG"},
    background=background,
)
