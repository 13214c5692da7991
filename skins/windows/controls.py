"""The pictures the skinned controls name: the scroll bars' tiles, the
slider's thumb and the list rows' small pictures. They belong to no window;
each is one bitmap drawn here and written beside the window pictures."""

import art
from layout import Picture

# The scroll bar: 9 columns x 3 rows of 13 x 16 tiles. Columns 0-3 are the
# vertical bar's up arrow, down arrow, thumb and track, 4-7 the horizontal
# bar's, 8 the corner between two bars; rows normal, hover, pressed.
TILE_W, TILE_H = 13, 16
ROWS = ("normal", "over", "down")

TRACK = "#141414"
PLATE = {"normal": "#2c2c2c", "over": "#3a3a3a", "down": art.RED_DARK}
GLYPH = {"normal": art.GLYPH, "over": art.WHITE, "down": art.WHITE}
THUMB = {"normal": "#4a4a4a", "over": "#5e5e5e", "down": art.RED}


def _arrow(svg: art.Svg, x: int, y: int, state: str, direction: str) -> None:
    svg.add(art.rect(x, y, TILE_W, TILE_H, TRACK))
    svg.add(art.rect(x + 1, y + 1, TILE_W - 2, TILE_H - 2, PLATE[state], ' shape-rendering="crispEdges"'))
    cx, cy = x + TILE_W / 2, y + TILE_H / 2
    points = {"up": [(cx - 3.5, cy + 2), (cx, cy - 2), (cx + 3.5, cy + 2)],
              "down": [(cx - 3.5, cy - 2), (cx, cy + 2), (cx + 3.5, cy - 2)],
              "left": [(cx + 2, cy - 3.5), (cx - 2, cy), (cx + 2, cy + 3.5)],
              "right": [(cx - 2, cy - 3.5), (cx + 2, cy), (cx - 2, cy + 3.5)]}[direction]
    d = "M" + "L".join(f"{px:.1f} {py:.1f}" for px, py in points) + "Z"
    svg.add(f'<path d="{d}" fill="{GLYPH[state]}"/>')


def _thumb(svg: art.Svg, x: int, y: int, state: str, vertical: bool) -> None:
    svg.add(art.rect(x, y, TILE_W, TILE_H, TRACK))
    if vertical:
        svg.add(f'<rect x="{x + 2}" y="{y}" width="{TILE_W - 4}" height="{TILE_H}" rx="2" fill="{THUMB[state]}"/>')
    else:
        svg.add(f'<rect x="{x}" y="{y + 2}" width="{TILE_W}" height="{TILE_H - 4}" rx="2" fill="{THUMB[state]}"/>')


def _track(svg: art.Svg, x: int, y: int, vertical: bool) -> None:
    svg.add(art.rect(x, y, TILE_W, TILE_H, TRACK))
    if vertical:
        svg.add(art.rect(x + TILE_W // 2, y, 1, TILE_H, "#222222"))
    else:
        svg.add(art.rect(x, y + TILE_H // 2, TILE_W, 1, "#222222"))


def scroll_bar(svg: art.Svg) -> None:
    for row, state in enumerate(ROWS):
        y = row * TILE_H
        for base, vertical, first, second in ((0, True, "up", "down"), (4, False, "left", "right")):
            _arrow(svg, (base + 0) * TILE_W, y, state, first)
            _arrow(svg, (base + 1) * TILE_W, y, state, second)
            _thumb(svg, (base + 2) * TILE_W, y, state, vertical)
            _track(svg, (base + 3) * TILE_W, y, vertical)
        svg.add(art.rect(8 * TILE_W, y, TILE_W, TILE_H, TRACK))


# The slider's thumb: magenta all round is cut away by the program.
THUMB_W, THUMB_H = 12, 20
KEY = (255, 0, 255)


def slider_thumb(svg: art.Svg) -> None:
    svg.add(art.rect(0, 0, THUMB_W, THUMB_H, "#ff00ff", ' shape-rendering="crispEdges"'))
    body = art.chamfer_path(1, 0, THUMB_W - 2, THUMB_H, 3)
    svg.add(f'<path d="{body}" fill="#6a6a6a" shape-rendering="crispEdges"/>')
    svg.add(f'<path d="{art.chamfer_path(2, 1, THUMB_W - 4, THUMB_H - 2, 2)}" fill="#3c3c3c" '
            f'shape-rendering="crispEdges"/>')
    svg.add(art.rect(THUMB_W // 2 - 1, 4, 2, THUMB_H - 8, art.RED, ' shape-rendering="crispEdges"'))


# List rows: 12 x 12 on black, which the list draws as transparent.
ROW_PICTURE = 12
ROW_KEY = (0, 0, 0)


def row_macro(svg: art.Svg) -> None:
    svg.add(art.rect(0, 0, ROW_PICTURE, ROW_PICTURE, "#000000"))
    svg.add(f'<circle cx="6" cy="6" r="4.5" fill="none" stroke="{art.RED}" stroke-width="1.6"/>')
    svg.add(f'<circle cx="6" cy="6" r="1.6" fill="{art.RED}"/>')


def row_key(svg: art.Svg) -> None:
    svg.add(art.rect(0, 0, ROW_PICTURE, ROW_PICTURE, "#000000"))
    svg.add(f'<rect x="1.5" y="2.5" width="9" height="7" rx="1.5" fill="none" stroke="{art.GLYPH}" '
            f'stroke-width="1.2"/>')
    svg.add(art.rect(4, 5, 4, 1.2, art.GLYPH))


PICTURES = [
    Picture("scroll_bar.bmp", 9 * TILE_W, 3 * TILE_H, scroll_bar, grid=(9, 3)),
    Picture("slider_thumb.bmp", THUMB_W, THUMB_H, slider_thumb, KEY),
    Picture("row_macro.bmp", ROW_PICTURE, ROW_PICTURE, row_macro, ROW_KEY),
    Picture("row_key.bmp", ROW_PICTURE, ROW_PICTURE, row_key, ROW_KEY),
]
