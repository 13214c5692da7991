"""The macro manager: the list of macros at the left under the grey heading
"Macros", the selected macro's events in the middle under "Events", the
record and delete-event buttons at the right, and along the foot the new
and delete buttons of the macro list, the delay toggle and the repeat
toggle with the box for the repeat count. The program writes the headings
and the toggles' legends and puts its lists and the box at the marked
places; its description file names the pictures itself. Beside the
window: the four small pictures of the event list's rows."""

import art
from layout import Area, Button, Picture, Rect, Window, spot
from windows.controls import ROW_KEY, ROW_PICTURE
from windows.start import H, PAGE_OUTLINE, W

MACRO_LIST = Rect(14, 34, 166, 218)
EVENT_LIST = Rect(193, 34, 190, 218)
REPEAT_BOX = Rect(348, 266, 35, 22)
TOGGLE = 17

BUTTONS = [
    Button(1, "new_macro", Rect(14, 260, 80, 28), art.text_button, "New"),
    Button(2, "delete_macro", Rect(100, 260, 80, 28), art.text_button, "Delete"),
    Button(3, "delays", Rect(186, 268, TOGGLE, TOGGLE), art.radio),
    Button(4, "repeat", Rect(274, 268, TOGGLE, TOGGLE), art.radio),
    Button(5, "record", Rect(396, 34, 140, 32), art.primary_button, "Record"),
    Button(6, "delete_event", Rect(396, 74, 140, 32), art.text_button, "Delete"),
    spot(7, "macro_list", MACRO_LIST),
    spot(8, "event_list", EVENT_LIST),
    spot(9, "repeat_box", REPEAT_BOX),
]

AREAS = [
    Area("heading macros", Rect(14, 12, 160, 20), sample="Macros", ground=art.BG),
    Area("heading events", Rect(193, 12, 160, 20), sample="Events", ground=art.BG),
    Area("legend delays", Rect(206, 269, 62, 18), sample="Delays", ground=art.BG),
    Area("legend repeat", Rect(295, 269, 50, 18), sample="Repeat", ground=art.BG),
]

HINTS = ["Choose a macro, press", "Record and type: the keys", "and the pauses between", "them are kept.",
         "", "Right-click an event to", "record before or after it,", "to add a pause or a mouse",
         "button, or to delete it."]


def _frame(svg: art.Svg, r: Rect) -> None:
    # The control's own border is the frame's inner edge: one pixel around it.
    svg.add(art.rect(r.x - 1, r.y - 1, r.w + 2, r.h + 2, art.PANEL))
    svg.add(art.frame(r.x - 1, r.y - 1, r.w + 2, r.h + 2, art.PANEL_LINE))


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    for r in (MACRO_LIST, EVENT_LIST, REPEAT_BOX):
        _frame(svg, r)
    for x in (8, 187):
        svg.add(art.rect(x, 15, 2, 11, art.RED))
    # The hints under the record buttons, and a red rule above them.
    svg.add(art.rect(396, 122, 56, 2, art.RED))
    for i, line in enumerate(HINTS):
        if line:
            svg.add(art.label(396, 142 + i * 15, line, 12, "#8a8a8a", 400, 0.2))
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


WINDOW = Window(
    name="macro_manager",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "macro_manager_normal.JPG", "over": "macro_manager_over.JPG",
              "down": "macro_manager_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="macro_manager.ini",
    screen=True,
)


# --- The event list's row pictures: 12 x 12 on black, which the list draws
# --- as transparent. Drawn pixel by pixel: a soft edge would blend into the
# --- key colour and leave a dark fringe.

CRISP = ' shape-rendering="crispEdges"'


def _pixels(svg: art.Svg, rows: list[str], colours: dict[str, str]) -> None:
    svg.add(art.rect(0, 0, ROW_PICTURE, ROW_PICTURE, "#000000", CRISP))
    for y, row in enumerate(rows):
        for x, c in enumerate(row):
            if c in colours:
                svg.add(art.rect(x, y, 1, 1, colours[c], CRISP))


KEY_CAP = ["............",
           "............",
           "............",
           "#######.....",
           "#.....#.....",
           "#.....#.....",
           "#.....#.....",
           "#.....#.....",
           "#.....#.....",
           "#######.....",
           "............",
           "............"]


def _with_arrow(arrow: list[str]) -> list[str]:
    return [cap[:7] + extra for cap, extra in zip(KEY_CAP, arrow)]


# The arrows keep a column clear of the cap: grey beside white on black
# would read as a blend of the two.
ARROW_DOWN = [".....", "..o..", "..o..", "..o..", "..o..", ".ooo.", "..o..", ".....", ".....", ".....",
              ".....", "....."]
ARROW_UP = [".....", "..o..", ".ooo.", "..o..", "..o..", "..o..", "..o..", ".....", ".....", ".....",
            ".....", "....."]


def row_pressed(svg: art.Svg) -> None:
    _pixels(svg, _with_arrow(ARROW_DOWN), {"#": art.GLYPH, "o": art.RED})


def row_released(svg: art.Svg) -> None:
    _pixels(svg, _with_arrow(ARROW_UP), {"#": art.GLYPH, "o": art.WHITE})


def row_delay(svg: art.Svg) -> None:
    _pixels(svg, ["...####.....",
                  "..#....#....",
                  ".#..o...#...",
                  "#...o....#..",
                  "#...o....#..",
                  "#...oooo.#..",
                  "#........#..",
                  ".#......#...",
                  "..#....#....",
                  "...####.....",
                  "............",
                  "............"], {"#": art.GLYPH, "o": art.RED})


def row_mouse(svg: art.Svg) -> None:
    _pixels(svg, ["...######...",
                  "..#..o...#..",
                  "..#..o...#..",
                  "..#..o...#..",
                  "..########..",
                  "..#......#..",
                  "..#......#..",
                  "..#......#..",
                  "..#......#..",
                  "...#....#...",
                  "....####....",
                  "............"], {"#": art.GLYPH, "o": art.RED})


PICTURES = [
    Picture("row_key_down.bmp", ROW_PICTURE, ROW_PICTURE, row_pressed, ROW_KEY),
    Picture("row_key_up.bmp", ROW_PICTURE, ROW_PICTURE, row_released, ROW_KEY),
    Picture("row_delay.bmp", ROW_PICTURE, ROW_PICTURE, row_delay, ROW_KEY),
    Picture("row_mouse.bmp", ROW_PICTURE, ROW_PICTURE, row_mouse, ROW_KEY),
]
