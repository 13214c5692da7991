"""Option's main window.

Above the red rule: the wordmark, the profile selector and the window's own
commands. Below it, three columns: the profile commands on the left, the
mouse (later the clickable layout page) in the middle, the lighting choices
on the right, whose legends the program writes at x = 599. Under them the
tab column and the content page, and the OK / Apply / Cancel row at the foot.
"""

import art
from layout import Area, Button, Outline, Rect, Window, bevel, round_
from windows.start import PAGE_OUTLINE

W, H = 784, 724
OUTLINE = Outline(W, H, (bevel(12), bevel(3), bevel(12), bevel(3)))

TITLE_H = 52          # title bar; the red rule lies on its last row
LEGEND_X = 599        # where the program writes the lighting legends
EFFECT_ROWS = (98, 120, 142)
COLOUR_ROWS = (206, 227, 248, 269, 290, 311, 332, 353)
ROW_H = 17            # one legend line

TAB_COLUMN = Rect(21, 379, 179, 257)
LAYOUT_PAGE = Rect(165, 63, 401, 299)
CONTENT_PAGE = Rect(209, 372, 551, 301)
TAB_OUTLINE = Outline(TAB_COLUMN.w, TAB_COLUMN.h, (round_(4),) * 4)

# Left column: profile commands, aligned with the tab column's left edge.
LEFT_X, LEFT_W = 21, 130
# Right column: the choice marks stand in front of the legends, each centred
# on its line; an odd height centres exactly on the 17 px line. Radios are
# as tall as their rows allow (22 apart), swatches likewise (21 apart).
MARK_X, MARK_W = 575, 21
RADIO_H, SWATCH_H = 21, 19


def _mark(line_y: int, h: int) -> Rect:
    return Rect(MARK_X, line_y - (h - ROW_H) // 2, MARK_W, h)


def _left(i: int) -> Rect:
    """The profile commands, stacked at the foot of the left column."""
    return Rect(LEFT_X + 8, 218 + i * 36, LEFT_W - 16, 28)


BUTTONS = [
    Button(1, "minimize", Rect(698, 12, 30, 28), art.icon_button("minimize")),
    Button(2, "close", Rect(730, 12, 30, 28), art.icon_button("close")),
    Button(3, "ok", Rect(470, 685, 90, 28), art.primary_button, "OK"),
    Button(4, "apply", Rect(570, 685, 90, 28), art.text_button, "Apply"),
    Button(5, "cancel", Rect(670, 685, 90, 28), art.text_button, "Cancel"),
    Button(6, "profile", Rect(302, 14, 180, 24), art.display_plate, "Profile 3/5"),
    Button(7, "profile_prev", Rect(272, 14, 26, 24), art.arrow_button(-1)),
    Button(8, "profile_next", Rect(486, 14, 26, 24), art.arrow_button(+1)),
    Button(9, "game", _left(0), art.text_button, "Link game"),
    Button(10, "rename", _left(1), art.text_button, "Rename"),
    Button(11, "import", _left(2), art.text_button, "Import"),
    Button(12, "export", _left(3), art.text_button, "Export"),
    Button(21, "settings", Rect(572, 13, 114, 26), art.settings_button, "Settings", "left"),
    Button(22, "effect_heading", Rect(570, 63, 190, 24), art.heading, "Lighting effect", "left"),
    *[Button(23 + i, f"effect{i + 1}" if i < 2 else "effect_off", _mark(y, RADIO_H), art.radio)
      for i, y in enumerate(EFFECT_ROWS)],
    Button(26, "color_heading", Rect(570, 172, 190, 24), art.heading, "Lighting color", "left"),
    *[Button(27 + i, f"color{i}", _mark(y, SWATCH_H), art.swatch(i))
      for i, y in enumerate(COLOUR_ROWS)],
]

LEGENDS = ["Breathing", "Steady", "Off", "Color cycle", "Red", "Yellow", "Green", "Cyan", "White", "Blue",
           "Magenta"]

AREAS = [
    Area("tab column", TAB_COLUMN, "child"),
    Area("layout page", LAYOUT_PAGE, "child"),
    Area("content page", CONTENT_PAGE, "child"),
    *[Area(f"legend '{text}'", Rect(LEGEND_X, y, W - 24 - LEGEND_X, ROW_H), sample=text)
      for text, y in zip(LEGENDS, EFFECT_ROWS + COLOUR_ROWS)],
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))

    # Title bar, its red rule and the light the rule throws downwards.
    top = svg.linear("main-top", [(0, "#2c2c2c"), (1, "#1f1f1f")])
    svg.add(art.rect(0, 0, W, TITLE_H, top))
    rule = svg.linear("main-rule", [(0, art.RED), (0.3, art.RED), (0.62, "#5a1010"), (1, "#333333")], 0, 0, 1, 0)
    svg.add(art.rect(0, TITLE_H - 1, W, 1, rule))
    spill = svg.linear("main-spill", [(0, art.RED, 0.16), (1, art.RED, 0)])
    fade = svg.linear("main-spill-fade", [(0, "#fff"), (0.25, "#fff"), (0.6, "#000")], 0, 0, 1, 0)
    svg.define("main-spill-mask", f'<mask id="main-spill-mask"><rect x="0" y="{TITLE_H}" width="{W}" height="9" '
                                  f'fill="{fade}"/></mask>')
    svg.add(f'<rect x="0" y="{TITLE_H}" width="{W}" height="9" fill="{spill}" mask="url(#main-spill-mask)"/>')

    # Wordmark.
    art.logo_mark(svg, 34, 26, 0.95)
    word = svg.linear("main-word", [(0, "#ffffff"), (1, "#bdbdbd")])
    svg.add(art.label(52, 36, "TAMBER", 27, word, 700, 3))

    # Stage for the mouse: a soft pool of light, edges fading into the window.
    stage = svg.radial("main-stage", [(0, "#2e2e2e"), (0.7, "#222222"), (1, art.BG)], 0.5, 0.55, 0.62)
    r = LAYOUT_PAGE
    svg.add(art.rect(r.x, r.y, r.w, r.h, stage))
    svg.define("main-stage-clip", f'<clipPath id="main-stage-clip"><rect x="{r.x}" y="{r.y}" width="{r.w}" '
                                  f'height="{r.h}"/></clipPath>')
    svg.add('<g clip-path="url(#main-stage-clip)">')
    arcs = "".join(f'<circle cx="{r.cx}" cy="{r.y + 170}" r="{rad}" fill="none" stroke="#ffffff" '
                   f'stroke-opacity="{op}" stroke-width="1"/>' for rad, op in ((118, 0.035), (150, 0.025)))
    svg.add(arcs)
    # The mouse itself is the layout page's, which covers this stage.
    svg.add("</g>")

    # Left column: the profile's emblem, the light badge of the mouse in a
    # gauge ring, above the profile commands.
    lx, ly = LEFT_X, LAYOUT_PAGE.y
    art.panel(svg, Outline(LEFT_W, LAYOUT_PAGE.h, (round_(4),) * 4), lx, ly)
    cx, cy = lx + LEFT_W / 2, ly + 76
    halo = svg.radial("main-emblem-halo", [(0, art.RED, 0.22), (1, art.RED, 0)])
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="50" fill="{halo}"/>')
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="44" fill="none" stroke="#2e2e2e" stroke-width="1"/>')
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="38" fill="#141414" stroke="#262626" stroke-width="1"/>')
    # The gauge: fine ticks all round, a red arc over the upper left.
    ticks = "".join(
        f'<path d="M{cx} {cy - 41}V{cy - 36}" transform="rotate({a} {cx} {cy})"/>' for a in range(0, 360, 15))
    svg.add(f'<g stroke="#3c3c3c" stroke-width="1.2">{ticks}</g>')
    svg.add(f'<path d="M{cx - 41} {cy}A41 41 0 0 1 {cx} {cy - 41}" fill="none" stroke="{art.RED}" '
            f'stroke-width="2.2"/>')
    glow = svg.blur("main-emblem-glow", 5)
    svg.add(f'<path d="M{cx} {cy - 24}L{cx + 20} {cy}L{cx} {cy + 24}L{cx - 20} {cy}Z" fill="{art.RED}" '
            f'opacity="0.55" filter="{glow}"/>')
    art.logo_mark(svg, cx, cy, 1.8)
    rule = svg.linear("main-left-rule", [(0, art.RED, 0), (0.5, art.RED), (1, art.RED, 0)], 0, 0, 1, 0)
    svg.add(art.rect(lx + 8, _left(0).y - 14, LEFT_W - 16, 1, rule))

    # Tab column and content page, shown until their windows cover them.
    art.panel(svg, TAB_OUTLINE, TAB_COLUMN.x, TAB_COLUMN.y)
    art.panel(svg, PAGE_OUTLINE, CONTENT_PAGE.x, CONTENT_PAGE.y)

    # Window frame: red along the top-left bevel, grey elsewhere.
    edge = svg.linear("main-edge", [(0, art.RED), (0.12, "#7a1414"), (0.3, "#3c3c3c"), (1, "#333333")],
                      0, 0, 0.6, 1)
    art.outline_ring(svg, OUTLINE, 0, 0, edge)
    art.outline_ring(svg, OUTLINE, 0, 0, "#000000", 1)


WINDOW = Window(
    name="main",
    outline=OUTLINE,
    mask="main_mask.bmp",
    pictures={"normal": "main_normal.JPG", "over": "main_over.JPG", "down": "main_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="skin_main.ini",
)
