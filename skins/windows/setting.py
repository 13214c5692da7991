"""The settings page: three value lines at the top (the program writes the
captions in grey at x 16 and the values in white at x 190), the web site's
button with its heading and explanation beside it, and the restore button
at the foot under the program's line about it. All texts are the program's;
the picture is flat wherever it writes."""

import art
from layout import Area, Button, Rect, Window
from windows.start import H, PAGE_OUTLINE, W

WEB = Rect(16, 106, 50, 50)
RESTORE = Rect(16, 264, 150, 28)


def web_button(svg: art.Svg, r: Rect, state: str) -> None:
    """A globe on a plate."""
    art.text_button(svg, r, state)
    colour = art.GLYPH if state == "normal" else art.WHITE
    cx, cy, rad = r.cx, r.cy, 14
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="{rad}" fill="none" stroke="{colour}" stroke-width="1.6"/>')
    svg.add(f'<ellipse cx="{cx}" cy="{cy}" rx="6" ry="{rad}" fill="none" stroke="{colour}" stroke-width="1.3"/>')
    svg.add(f'<path d="M{cx - rad} {cy}H{cx + rad}M{cx - 12} {cy - 7}H{cx + 12}M{cx - 12} {cy + 7}H{cx + 12}" '
            f'stroke="{colour}" stroke-width="1.1"/>')


BUTTONS = [
    Button(1, "web", WEB, web_button),
    Button(2, "restore", RESTORE, art.text_button, "Restore defaults"),
]

AREAS = [
    Area("versions", Rect(16, 8, 300, 48), sample="Software version\nFirmware version\nModel"),
    Area("support", Rect(76, 106, 200, 18), sample="Support"),
    Area("explanation", Rect(76, 124, 346, 42),
         sample="Visit our website for software updates, user guides\nand help with your mouse."),
    Area("reset", Rect(16, 244, 400, 18), sample="Reset all five profiles to their factory settings."),
]


def background(svg: art.Svg, win: Window) -> None:
    svg.add(art.rect(0, 0, W, H, art.BG))
    for y in (84, 226):
        svg.add(art.rect(16, y, 519, 1, "#2c2c2c"))
        svg.add(art.rect(16, y, 36, 1, art.RED))
    art.outline_ring(svg, PAGE_OUTLINE, 0, 0, "#303030")


WINDOW = Window(
    name="Settings",
    outline=PAGE_OUTLINE,
    mask="page_mask.bmp",
    pictures={"normal": "Settings_normal.JPG", "over": "Settings_over.JPG", "down": "Settings_down.JPG"},
    background=background,
    buttons=BUTTONS,
    areas=AREAS,
    ini="Setting.ini",
)
