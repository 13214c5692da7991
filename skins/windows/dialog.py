"""What the small dialogs share: the outline's gesture, the frame and the
framed slot around an edit box the program places."""

import art
from layout import Outline, Rect, bevel


def outline(w: int, h: int) -> Outline:
    return Outline(w, h, (bevel(8), bevel(2), bevel(8), bevel(2)))


def frame(svg: art.Svg, o: Outline, name: str) -> None:
    """Red along the top-left bevel fading to grey, as on the main window,
    with a black line inside so the edge stays crisp on any desktop."""
    edge = svg.linear(f"{name}-edge", [(0, art.RED), (0.22, "#7a1414"), (0.5, "#3c3c3c"), (1, "#333333")],
                      0, 0, 0.7, 1)
    art.outline_ring(svg, o, 0, 0, edge)
    art.outline_ring(svg, o, 0, 0, "#000000", 1)


def slot(svg: art.Svg, box: Rect, name: str) -> None:
    """A recess two pixels wider than the black edit box on every side, so
    the box reads as its bottom; a red hairline lights its foot."""
    x, y, w, h = box.x - 2, box.y - 2, box.w + 4, box.h + 4
    svg.add(art.frame(x, y, w, h, "#454545"))
    svg.add(art.rect(x + 1, y, w - 2, 1, "#101010"))
    svg.add(art.rect(x + 1, y + 1, w - 2, h - 2, "#000000"))
    foot = svg.linear(f"{name}-foot", [(0, art.RED), (0.5, art.RED, 0.4), (1, art.RED, 0)], 0, 0, 1, 0)
    svg.add(art.rect(x, y + h - 1, w, 1, foot))
