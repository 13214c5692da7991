"""The two tab columns left of the content page: four tabs while no mouse
button is chosen, eight once one is (the last four lead to the pages that
give the button its function). The program writes each tab's caption on
its left; the checked tab shows its pressed picture. Both share one
outline and so one mask."""

import art
from layout import Button, Rect, Window
from windows.main import TAB_COLUMN, TAB_OUTLINE

W, H = TAB_COLUMN.w, TAB_COLUMN.h
TAB_X, TAB_W, TAB_H, TAB_GAP, TAB_TOP = 8, W - 16, 27, 3, 8
SAMPLES = ["Home", "Performance", "Pointer", "Buttons", "Mouse functions", "Key command", "Macros",
           "Special functions"]


def tab(svg: art.Svg, r: Rect, state: str) -> None:
    """A plate with a red mark on its left edge once chosen."""
    art.text_button(svg, r, state)
    if state == "down":
        svg.add(art.rect(r.x + 1, r.y + 4, 3, r.h - 8, "#ffffff"))


def _tabs(n: int) -> list[Button]:
    return [Button(1 + t, f"tab{t}", Rect(TAB_X, TAB_TOP + t * (TAB_H + TAB_GAP), TAB_W, TAB_H), tab,
                   SAMPLES[t], "left") for t in range(n)]


def _background(divider: bool):
    def draw(svg: art.Svg, win: Window) -> None:
        art.panel(svg, TAB_OUTLINE, 0, 0)
        if divider:
            # The four assignment tabs apart from the general ones.
            y = TAB_TOP + 4 * (TAB_H + TAB_GAP) - 2
            svg.add(art.rect(TAB_X, y, TAB_W, 1, art.RED))
    return draw


NO_BUTTON = Window(
    name="no_button_tab",
    outline=TAB_OUTLINE,
    mask="tab_mask.bmp",
    pictures={"normal": "no_button_tab_normal.JPG", "over": "no_button_tab_over.JPG",
              "down": "no_button_tab_down.JPG"},
    background=_background(False),
    buttons=_tabs(4),
    ini="skin_set_tab.ini",
)

BUTTON = Window(
    name="button_tab",
    outline=TAB_OUTLINE,
    mask="tab_mask.bmp",
    pictures={"normal": "button_tab_normal.JPG", "over": "button_tab_over.JPG", "down": "button_tab_down.JPG"},
    background=_background(True),
    buttons=_tabs(8),
    ini="skin_set_button_tab.ini",
)
