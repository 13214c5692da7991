"""The mouse function page and the special function page: lists of
functions, each under a grey heading the program writes. The program
places its lists at the rectangles below and paints the headings; the
pictures give each list a recessed frame and each heading a red mark.
The two pages differ only in how many lists they have and in the drawing
that fills the space their lists leave."""

import art
from layout import Area, Rect, Window
from windows.start import H, PAGE_OUTLINE, W

LIST_W, LIST_H = 153, 113
HEADING_W, HEADING_H = 140, 15

# Where the program puts each list (left, top) and writes its heading.
MOUSE_LISTS = [((11, 27), (17, 10)), ((11, 169), (17, 153)), ((193, 27), (199, 10)), ((193, 169), (199, 153)),
               ((376, 27), (381, 10))]
SPECIAL_LISTS = MOUSE_LISTS[:4]

MOUSE_SAMPLES = [("Mouse buttons", "Left click"), ("Scrolling", "Scroll up"), ("Profiles", "Next profile"),
                 ("CPI", "Cycle CPI"), ("Lighting", "Lighting on/off")]
SPECIAL_SAMPLES = [("Windows", "Switch window"), ("Editing", "Cut (Ctrl+X)"), ("Internet", "Web browser"),
                   ("Media", "Play/Pause")]


def _areas(lists, samples) -> list[Area]:
    areas = []
    for ((lx, ly), (hx, hy)), (heading, row) in zip(lists, samples):
        areas.append(Area(f"heading {heading}", Rect(hx, hy, HEADING_W, HEADING_H), sample=heading, ground=art.BG))
        areas.append(Area(f"list {heading}", Rect(lx, ly, LIST_W, LIST_H), kind="child", sample=row))
    return areas


def _frames(svg: art.Svg, lists) -> None:
    for (lx, ly), (hx, hy) in lists:
        # The list's own border is the frame's inner edge: one pixel around it.
        svg.add(art.rect(lx - 1, ly - 1, LIST_W + 2, LIST_H + 2, art.PANEL))
        svg.add(art.frame(lx - 1, ly - 1, LIST_W + 2, LIST_H + 2, art.PANEL_LINE))
        svg.add(art.rect(hx - 6, hy + 3, 2, 11, art.RED))


def _mouse_background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    _frames(svg, MOUSE_LISTS)
    # Under the lighting list, where no list is: the mouse, small and dim.
    art.mouse(svg, 453, 176, 0.42)
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


def _special_background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    _frames(svg, SPECIAL_LISTS)
    # The right third is free on this page.
    art.mouse(svg, 458, 62, 0.6, rotate=12)
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


MOUSE = Window(
    name="mouse_functions",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "mouse_functions_normal.JPG"},
    background=_mouse_background,
    areas=_areas(MOUSE_LISTS, MOUSE_SAMPLES),
)

SPECIAL = Window(
    name="FUNCTIONS",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "FUNCTIONS_normal.JPG"},
    background=_special_background,
    areas=_areas(SPECIAL_LISTS, SPECIAL_SAMPLES),
)
