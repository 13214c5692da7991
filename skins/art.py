"""The drawing kit shared by every window: colours, an SVG document builder,
the looks of the button kinds and the decorative pieces (icons, wordmark,
the drawn mouse).

A look is `look(svg, rect, state)` with state "normal", "over" or "down".
Looks draw in window coordinates at 100 %; the caller clips them to the
button rectangle. Button looks that fill their whole rectangle keep their edge on
the rectangle's edge, so the seam where the program pastes a cut-out over
the background falls on a drawn edge; looks that float on the background
keep a margin of plain background inside the rectangle instead.

Every picture is drawn in coordinates at 100 %; at a larger scale the
caller puts the drawing in a scaling group and says so with at_scale().
Whole-pixel edges at 100 % then still land on whole pixels: rect(),
frame() and chamfer_path() move each edge with a whole coordinate to the
pixel edge the program's own rounding gives (layout.scale), and the
outlines are cut at the scale itself, so a frame agrees with the mask.
Everything else (curves, text, glyphs) is simply drawn larger.
"""

from __future__ import annotations

import math
import threading
from contextlib import contextmanager
from functools import lru_cache
from fractions import Fraction
from xml.sax.saxutils import escape

from layout import Outline, Rect, band, ring, runs_path, scale

# --- colours ----------------------------------------------------------------

BG = "#1f1f1f"          # window background; the program paints text on it
PANEL = "#1a1a1a"       # recessed panels
PANEL_LINE = "#2d2d2d"  # their 1 px edge
RED = "#ff0808"         # the suite's accent, as the program's own frame
RED_HI = "#ff4a3a"
RED_DARK = "#a80404"
GLYPH = "#9e9e9e"       # icons at rest
WHITE = "#fdfdfd"

FONT = "Roboto Condensed"

LED_COLOURS = ["#ff1010", "#ffe20a", "#18e030", "#12e0e8", "#f6f6f6", "#1c4cff", "#f01cf0"]


# --- scale ------------------------------------------------------------------

# Device pixels per unit along x and y while a picture is drawn, and the
# scale in percent when both are the same. Pictures are drawn on several
# threads at once, each at its own scale.
_drawing = threading.local()
_UNSCALED = (Fraction(1), Fraction(1))


def _factors() -> tuple[Fraction, Fraction]:
    return getattr(_drawing, "factors", _UNSCALED)


def _percent() -> int | None:
    return getattr(_drawing, "percent", 100)


@contextmanager
def at_scale(percent: int | None = 100, fx: Fraction | None = None, fy: Fraction | None = None):
    """Draw at `percent` (a window or a plain picture), or with the exact
    factors fx, fy (a grid of tiles, whose tiles are scaled on their own)."""
    saved = _factors(), _percent()
    if percent is not None:
        _drawing.factors, _drawing.percent = (Fraction(percent, 100), Fraction(percent, 100)), percent
    else:
        _drawing.factors, _drawing.percent = (fx, fy), None
    try:
        yield
    finally:
        _drawing.factors, _drawing.percent = saved


def _device(v, f: Fraction):
    """The device pixel edge of a whole coordinate: v * f to the nearest
    whole, halves up (layout.scale); None for any other coordinate."""
    if v != int(v):
        return None
    return (2 * int(v) * f.numerator + f.denominator) // (2 * f.denominator)


def _snap(v, f: Fraction):
    """A whole coordinate moved to where its pixel edge falls at the scale;
    other coordinates (and every coordinate at 100 %) as they are."""
    device = None if f == 1 else _device(v, f)
    return v if device is None else device * f.denominator / f.numerator


def snap_x(v):
    return _snap(v, _factors()[0])


def snap_y(v):
    return _snap(v, _factors()[1])


def _edges(x, y, w, h):
    """x, y, w, h with each edge snapped on its own; a size between two
    snapped edges is their distance in whole device pixels."""
    fx, fy = _factors()
    if fx == fy == 1:
        return x, y, w, h
    out = []
    for start, size, f in ((x, w, fx), (y, h, fy)):
        a, b = _device(start, f), _device(start + size, f)
        if a is not None and b is not None:
            out.append((a * f.denominator / f.numerator, (b - a) * f.denominator / f.numerator))
        else:
            lo = _snap(start, f)
            out.append((lo, _snap(start + size, f) - lo))
    (x, w), (y, h) = out
    return x, y, w, h


# --- document ---------------------------------------------------------------

class Svg:
    """One SVG document: a definitions table (shared gradients, filters and
    clip paths, each written once) and the drawing in painting order."""

    def __init__(self, w: int, h: int):
        self.w, self.h = w, h
        self.defs: dict[str, str] = {}
        self.parts: list[str] = []

    def add(self, xml: str) -> None:
        self.parts.append(xml)

    def define(self, ident: str, xml: str) -> str:
        self.defs.setdefault(ident, xml)
        return f"url(#{ident})"

    def linear(self, ident: str, stops, x1=0, y1=0, x2=0, y2=1) -> str:
        """Coordinates are fractions of the painted shape's bounding box."""
        return self.define(ident, f'<linearGradient id="{ident}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">'
                           + _stops(stops) + "</linearGradient>")

    def radial(self, ident: str, stops, cx=0.5, cy=0.5, r=0.5) -> str:
        return self.define(ident, f'<radialGradient id="{ident}" cx="{cx}" cy="{cy}" r="{r}">'
                           + _stops(stops) + "</radialGradient>")

    def blur(self, ident: str, sd: float) -> str:
        return self.define(ident, f'<filter id="{ident}" x="-50%" y="-50%" width="200%" height="200%">'
                           f'<feGaussianBlur stdDeviation="{sd}"/></filter>')

    def clip_rect(self, ident: str, r: Rect) -> str:
        return self.define(ident, f'<clipPath id="{ident}"><rect x="{r.x}" y="{r.y}" width="{r.w}" '
                           f'height="{r.h}"/></clipPath>')

    def text(self) -> str:
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {self.w} {self.h}">\n<defs>\n' + "\n".join(self.defs.values())
                + "\n</defs>\n" + "\n".join(self.parts) + "\n</svg>\n")


def _stops(stops) -> str:
    out = []
    for stop in stops:
        offset, colour = stop[0], stop[1]
        opacity = f' stop-opacity="{stop[2]}"' if len(stop) > 2 else ""
        out.append(f'<stop offset="{offset}" stop-color="{colour}"{opacity}/>')
    return "".join(out)


def rect(x, y, w, h, fill, extra: str = "") -> str:
    x, y, w, h = _edges(x, y, w, h)
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"{extra}/>'


def frame(x, y, w, h, colour, t: int = 1, extra: str = "") -> str:
    """A crisp rectangular frame `t` pixels wide lying inside x, y, w, h."""
    if _factors() != _UNSCALED:
        ox, oy, ow, oh = _edges(x, y, w, h)
        ix, iy, iw, ih = _edges(x + t, y + t, w - 2 * t, h - 2 * t)
        return (f'<path fill-rule="evenodd" fill="{colour}"{extra} d="M{ox} {oy}h{ow}v{oh}h{-ow}z'
                f'M{ix} {iy}v{ih}h{iw}v{-ih}z"/>')
    return (f'<path fill-rule="evenodd" fill="{colour}"{extra} d="M{x} {y}h{w}v{h}h{-w}z'
            f'M{x + t} {y + t}v{h - 2 * t}h{w - 2 * t}v{2 * t - h}z"/>')


def hline(x0, x1, y: int, colour, opacity) -> str:
    """A line of `colour` at `opacity` over pixel row `y`, from x0 to x1."""
    if _factors() != _UNSCALED:
        top, bottom = snap_y(y), snap_y(y + 1)
        return f'<path d="M{x0} {top}H{x1}V{bottom}H{x0}Z" fill="{colour}" fill-opacity="{opacity}"/>'
    return f'<path d="M{x0} {y + 0.5}H{x1}" stroke="{colour}" stroke-opacity="{opacity}"/>'


def label(x, y, s, size, fill, weight=400, spacing=0.0, anchor="start", extra="") -> str:
    return (f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" font-weight="{weight}" '
            f'letter-spacing="{spacing}" text-anchor="{anchor}" fill="{fill}"{extra}>{escape(s)}</text>')


def chamfer_path(x, y, w, h, c) -> str:
    """A rectangle with its top-left and bottom-right corners cut at 45
    degrees: the window outline's own gesture, repeated on the controls."""
    x, y, w, h = _edges(x, y, w, h)
    return (f"M{x + c} {y}H{x + w}V{y + h - c}L{x + w - c} {y + h}H{x}V{y + c}Z")


# --- outlines drawn in pictures -------------------------------------------

def _outline_path(svg: Svg, o: Outline, ox: int, oy: int, fill: str, depth: int | None) -> None:
    """The outline's pixels (or its `depth`-th ring) at ox, oy. At a scale
    the outline is cut at that scale, its place scaled, and a ring of 100 %
    becomes the rings between its scaled inner and outer edges; drawn in
    device pixels, so it is exactly what a mask of that scale cuts."""
    percent = _percent()
    if percent is None:
        raise ValueError("outlines are drawn in windows, whose scale is the same along x and y")
    d = _outline_data(o, ox, oy, depth, percent)
    if percent == 100:
        svg.add(f'<path fill="{fill}" d="{d}"/>')
    else:
        svg.add(f'<g transform="scale({100 / percent})"><path fill="{fill}" d="{d}"/></g>')


@lru_cache(maxsize=None)
def _outline_data(o: Outline, ox: int, oy: int, depth: int | None, p: int) -> str:
    rows = o.runs() if p == 100 else o.scaled(p).runs()
    if depth is not None:
        rows = ring(rows, depth) if p == 100 else band(rows, scale(depth, p), scale(depth + 1, p))
    return runs_path(rows, scale(ox, p), scale(oy, p))


def outline_fill(svg: Svg, o: Outline, ox: int, oy: int, fill: str) -> None:
    _outline_path(svg, o, ox, oy, fill, None)


def outline_ring(svg: Svg, o: Outline, ox: int, oy: int, fill: str, depth: int = 0) -> None:
    _outline_path(svg, o, ox, oy, fill, depth)


def panel(svg: Svg, o: Outline, ox: int, oy: int, fill: str = PANEL, edge: str = PANEL_LINE) -> None:
    """A recessed panel: the same pixel outline as a mask would give, so a
    child window cut by that mask sits on it without a seam."""
    outline_fill(svg, o, ox, oy, fill)
    outline_ring(svg, o, ox, oy, edge)


# --- glyphs -------------------------------------------------------------------

def gear_path(cx, cy, r_out, r_in, teeth=8, hole=0.0) -> str:
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        for da, rr in ((-0.30, r_out), (0.30, r_out), (0.5 - 0.18, r_in), (0.5 + 0.18, r_in)):
            t = a + da * step
            pts.append((cx + rr * math.cos(t), cy + rr * math.sin(t)))
    d = "M" + "L".join(f"{px:.2f} {py:.2f}" for px, py in pts) + "Z"
    if hole:
        d += (f"M{cx + hole:.2f} {cy}A{hole} {hole} 0 1 0 {cx - hole:.2f} {cy}"
              f"A{hole} {hole} 0 1 0 {cx + hole:.2f} {cy}Z")
    return d


def folder_glyph(cx, cy, colour, accent) -> str:
    x, y = cx - 9, cy - 7
    return (f'<path d="M{x} {y + 1.5}v12a1 1 0 0 0 1 1h16a1 1 0 0 0 1-1v-9a1 1 0 0 0-1-1h-8l-2-3h-6a1 1 0 0 0-1 1z" '
            f'fill="none" stroke="{colour}" stroke-width="1.5" stroke-linejoin="round"/>'
            f'<path d="M{x + 1} {y + 6.5}h16" stroke="{accent}" stroke-width="1.5"/>')


def pencil_glyph(cx, cy, colour, accent) -> str:
    return (f'<g transform="translate({cx} {cy}) rotate(-40)" fill="none" stroke="{colour}" stroke-width="1.4" '
            f'stroke-linejoin="round"><path d="M-8 -2.5H3L8 0L3 2.5H-8Z"/><path d="M-5 -2.5V2.5"/></g>'
            f'<g transform="translate({cx} {cy}) rotate(-40)"><path d="M6 -0.9L8 0L6 0.9Z" fill="{accent}" '
            f'stroke="{accent}" stroke-width="1"/></g>')


def restore_glyph(cx, cy, colour, r=6.5) -> str:
    """A ring turning clockwise back to its start, arrow at the top right."""
    a0, a1 = math.radians(40), math.radians(320)
    x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
    x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
    tx, ty = -math.sin(a1), math.cos(a1)          # direction of travel at the end
    nx, ny = math.cos(a1), math.sin(a1)           # outwards
    tip = (x1 + 4 * tx, y1 + 4 * ty)
    b1 = (x1 + 3.2 * nx - 0.5 * tx, y1 + 3.2 * ny - 0.5 * ty)
    b2 = (x1 - 3.2 * nx - 0.5 * tx, y1 - 3.2 * ny - 0.5 * ty)
    return (f'<path d="M{x0:.2f} {y0:.2f}A{r} {r} 0 1 1 {x1:.2f} {y1:.2f}" fill="none" stroke="{colour}" '
            f'stroke-width="1.6" stroke-linecap="round"/>'
            f'<path d="M{tip[0]:.2f} {tip[1]:.2f}L{b1[0]:.2f} {b1[1]:.2f}L{b2[0]:.2f} {b2[1]:.2f}Z" '
            f'fill="{colour}"/>')


def chevron(cx, cy, direction, colour, size=4.5) -> str:
    s = size * direction
    return (f'<path d="M{cx - s / 2:.2f} {cy - size:.2f}L{cx + s / 2:.2f} {cy:.2f}L{cx - s / 2:.2f} {cy + size:.2f}" '
            f'fill="none" stroke="{colour}" stroke-width="2" stroke-linecap="square" stroke-linejoin="miter"/>')


def logo_mark(svg: Svg, cx, cy, s=1.0) -> None:
    """The suite's mark: the light badge of the mouse's palm rest."""
    g = svg.linear("logo-red", [(0, "#ff6a58"), (1, RED)])
    svg.add(f'<g transform="translate({cx} {cy}) scale({s})">'
            f'<path d="M0 -13L11 0L0 13L-11 0Z" fill="{g}"/>'
            f'<path d="M0 -6L5 0L0 6L-5 0Z" fill="#1a1a1a"/>'
            f'</g>')


# --- button looks -----------------------------------------------------------

def _plate(svg: Svg, r: Rect, state: str, c: int = 4) -> None:
    """The body shared by text buttons and small command buttons."""
    x, y, w, h = r.x, r.y, r.w, r.h
    if state == "normal":
        edge = svg.linear("btn-edge", [(0, "#5a5a5a"), (1, "#3a3a3a")])
        body = svg.linear("btn-body", [(0, "#353535"), (1, "#262626")])
        shine = "#ffffff"
        shine_op = 0.07
    elif state == "over":
        edge = svg.linear("btn-edge-over", [(0, RED_HI), (1, RED)])
        body = svg.linear("btn-body-over", [(0, "#432222"), (1, "#2b1818")])
        shine = "#ff6a5a"
        shine_op = 0.22
    else:
        edge = svg.linear("btn-edge-down", [(0, "#ff6050"), (1, "#ff2010")])
        body = svg.linear("btn-body-down", [(0, "#d80808"), (1, "#9c0303")])
        shine = "#000000"
        shine_op = 0.25
    svg.add(f'<path d="{chamfer_path(x, y, w, h, c)}" fill="{edge}"/>')
    # The body 1 px inside the edge: the cut corner's line moves in by 1 px
    # too, which leaves a chamfer of c + sqrt(2) - 2 from the inner corner.
    svg.add(f'<path d="{chamfer_path(x + 1, y + 1, w - 2, h - 2, c + math.sqrt(2) - 2)}" fill="{body}"/>')
    # A 1 px line under the top edge: light on a raised button, shadow on a pressed one.
    svg.add(hline(x + c + 0.5, x + w - 1.5, y + 1, shine, shine_op))


def text_button(svg: Svg, r: Rect, state: str) -> None:
    """A button whose caption the program centres on it: a shape only."""
    _plate(svg, r, state)


def primary_button(svg: Svg, r: Rect, state: str) -> None:
    """A text button marked as the default choice by a red foot."""
    _plate(svg, r, state)
    if state != "down":
        x0, x1 = r.x + 4, r.right - 7
        svg.add(hline(x0, x1, r.bottom - 3, RED, 0.9))


def settings_button(svg: Svg, r: Rect, state: str) -> None:
    """A text button with its caption on the left and a gear on the right."""
    _plate(svg, r, state)
    colour = GLYPH if state == "normal" else WHITE
    cx, cy = r.right - 15, r.cy
    svg.add(f'<path fill-rule="evenodd" fill="{colour}" d="{gear_path(cx, cy, 7, 5.2, 8, 2.3)}"/>')


def browse_button(svg: Svg, r: Rect, state: str) -> None:
    _plate(svg, r, state)
    colour = "#c8c8c8" if state == "normal" else WHITE
    accent = RED if state != "down" else WHITE
    svg.add(folder_glyph(r.cx, r.cy, colour, accent))


def arrow_button(direction: int):
    """-1 points left (previous), +1 points right (next)."""
    def look(svg: Svg, r: Rect, state: str) -> None:
        _plate(svg, r, state, c=3)
        colour = "#c8c8c8" if state == "normal" else WHITE
        svg.add(chevron(r.cx + direction * 0.5, r.cy, direction, colour))
    return look


def display_plate(svg: Svg, r: Rect, state: str) -> None:
    """Shows a value the program writes on it; it never reacts, so it looks
    the same in every state: a dark inset slot."""
    x, y, w, h = r.x, r.y, r.w, r.h
    svg.add(rect(x, y, w, h, "#3b3b3b"))
    svg.add(rect(x, y, w, h - 1, "#0c0c0c"))
    body = svg.linear("plate-body", [(0, "#101010"), (1, "#171717")])
    svg.add(rect(x + 1, y + 1, w - 2, h - 2, body))
    # Red ticks at both ends mark it as the current choice between the arrows.
    svg.add(rect(x + 1, y + 7, 2, h - 14, RED))
    svg.add(rect(x + w - 3, y + 7, 2, h - 14, RED))


def heading(svg: Svg, r: Rect, state: str) -> None:
    """A group heading the program writes 5 px from the left: a soft strip
    with a red rule fading to the right, the same in every state."""
    x, y, w, h = r.x, r.y, r.w, r.h
    fill = svg.linear("head-fill", [(0, "#ffffff", 0.075), (1, "#ffffff", 0)], 0, 0, 1, 0)
    rule = svg.linear("head-rule", [(0, RED), (0.55, RED, 0.35), (1, RED, 0)], 0, 0, 1, 0)
    svg.add(rect(x, y, w, h - 2, fill))
    svg.add(rect(x, y + h - 2, w, 1, rule))


def icon_button(kind: str):
    """Title bar buttons: a bare glyph at rest, a filled square under the
    pointer and when pressed."""
    def look(svg: Svg, r: Rect, state: str) -> None:
        x, y, w, h = r.x, r.y, r.w, r.h
        if state == "over":
            svg.add(rect(x, y, w, h, RED if kind == "close" else "#3a3a3a"))
            if kind != "close":
                svg.add(rect(x, y + h - 2, w, 2, RED))
        elif state == "down":
            svg.add(rect(x, y, w, h, RED_DARK if kind == "close" else "#a00404"))
        colour = GLYPH if state == "normal" else WHITE
        cx, cy = r.cx, r.cy
        if kind == "close":
            s = 5
            svg.add(f'<path d="M{cx - s} {cy - s}L{cx + s} {cy + s}M{cx + s} {cy - s}L{cx - s} {cy + s}" '
                    f'stroke="{colour}" stroke-width="1.6" stroke-linecap="round"/>')
        else:
            svg.add(rect(cx - 5, cy + 3, 10, 2, colour))
    return look


def radio(svg: Svg, r: Rect, state: str) -> None:
    """A ring; checked fills it with a red dot. Floats on the background."""
    cx, cy = r.cx, r.cy
    if state == "normal":
        svg.add(f'<circle cx="{cx}" cy="{cy}" r="6.25" fill="#141414" stroke="#767676" stroke-width="1.5"/>')
        return
    halo = svg.radial("radio-halo", [(0, RED, 0.45), (0.6, RED, 0.12), (1, RED, 0)])
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="{min(r.w, r.h) / 2}" fill="{halo}"/>')
    svg.add(f'<circle cx="{cx}" cy="{cy}" r="6.25" fill="#141414" stroke="{RED_HI if state == "over" else RED}" '
            f'stroke-width="1.5"/>')
    if state == "down":
        dot = svg.radial("radio-dot", [(0, "#ff8a7a"), (0.55, RED), (1, "#c00404")], 0.4, 0.35, 0.6)
        svg.add(f'<circle cx="{cx}" cy="{cy}" r="3.6" fill="{dot}"/>')


def swatch(choice: int):
    """A lighting colour: choice 0 cycles through all, then the LED colours.
    Hover rings it in grey, checked in red with a white inner line."""
    def look(svg: Svg, r: Rect, state: str) -> None:
        x, y, w, h = r.x, r.y, r.w, r.h
        if choice == 0:
            hues = ["#ff1010", "#ffe20a", "#18e030", "#12e0e8", "#1c4cff", "#f01cf0", "#ff1010"]
            fill = svg.linear("rainbow", [(i / 6, c) for i, c in enumerate(hues)], 0, 0, 1, 0)
        else:
            fill = LED_COLOURS[choice - 1]
        if state == "over":
            svg.add(frame(x + 1, y + 1, w - 2, h - 2, "#b8b8b8"))
        elif state == "down":
            svg.add(frame(x, y, w, h, RED, 2))
            svg.add(frame(x + 2, y + 2, w - 4, h - 4, WHITE))
        sx, sy, sw, sh = x + 4, y + 4, w - 8, h - 8
        svg.add(rect(sx - 1, sy - 1, sw + 2, sh + 2, "#0a0a0a"))
        svg.add(rect(sx, sy, sw, sh, fill))
        gloss = svg.linear("swatch-gloss", [(0, "#ffffff", 0.35), (0.5, "#ffffff", 0.08), (0.51, "#000000", 0),
                                            (1, "#000000", 0.18)])
        svg.add(rect(sx, sy, sw, sh, gloss))
    return look


# --- the drawn mouse --------------------------------------------------------

# The body of the program icon's mouse, in its 256-unit drawing: two button
# tips at the front, a waist, a flared rear. Front centre is (128, 30).
MOUSE_BODY = ("M128 30 C140 17 156 11 172 12 C190 15 198 34 200 60 L202 104 "
              "C202 122 193 132 193 146 C193 160 210 170 208 196 "
              "C206 226 172 246 128 246 C84 246 50 226 48 196 "
              "C46 170 63 160 63 146 C63 132 54 122 54 104 L56 60 "
              "C58 34 66 15 84 12 C100 11 116 17 128 30 Z")


def mouse(svg: Svg, cx: float, top: float, scale: float, rotate: float = 0.0, cable: float = 0.0) -> None:
    """A top view of the gaming mouse, front up, its nose centred at `cx`
    and its front edge at `top`. `cable` is how far the cable runs on from
    the nose (in the drawing's units), to leave the picture."""
    sid = "m"
    body = svg.linear(f"{sid}-body", [(0, "#46464d"), (0.45, "#232327"), (1, "#0c0c0e")], 0, 0, 1, 1)
    rim = svg.linear(f"{sid}-rim", [(0, "#ff4a3a"), (0.6, "#e00808"), (1, "#8c0303")], 0, 0, 0, 1)
    glow = svg.linear(f"{sid}-glow", [(0, "#ff6a58"), (1, RED)], 0, 0, 0, 1)
    side = svg.linear(f"{sid}-side", [(0, "#3a3a40"), (1, "#141416")], 0, 0, 1, 0)
    soft = svg.blur(f"{sid}-soft", 6)
    softer = svg.blur(f"{sid}-softer", 14)
    fine = svg.blur(f"{sid}-fine", 2.2)

    g = [f'<g transform="translate({cx} {top}) rotate({rotate}) scale({scale}) translate(-128 -12)">']
    # Its shadow on the floor and the light its lamps throw round it.
    g.append(f'<ellipse cx="128" cy="238" rx="96" ry="16" fill="#000" opacity="0.55" filter="{soft}"/>')
    g.append(f'<ellipse cx="128" cy="150" rx="96" ry="112" fill="{RED}" opacity="0.10" filter="{softer}"/>')
    if cable:
        g.append(f'<path d="M128 26 C128 {26 - cable * 0.45} 146 {26 - cable * 0.55} 146 {26 - cable}" fill="none" '
                 f'stroke="#0b0b0c" stroke-width="7" stroke-linecap="round"/>'
                 f'<path d="M128 26 C128 {26 - cable * 0.45} 146 {26 - cable * 0.55} 146 {26 - cable}" fill="none" '
                 f'stroke="#3c3c42" stroke-width="2.2" stroke-linecap="round"/>')
    # Thumb buttons stand a little out of the left flank; the body covers
    # the rest of them.
    for y0, length in ((64, 30), (98, 27)):
        g.append(f'<rect x="44" y="{y0}" width="17" height="{length}" rx="6" fill="{side}" stroke="#6a0a0a" '
                 f'stroke-width="1.6"/>')
        g.append(f'<path d="M47.5 {y0 + 5}V{y0 + length - 5}" stroke="{RED_HI}" stroke-opacity="0.7" '
                 f'stroke-width="1.2" stroke-linecap="round"/>')
    # A dark outline keeps the red rim apart from the stage.
    g.append(f'<path d="{MOUSE_BODY}" fill="none" stroke="#050506" stroke-width="7" stroke-linejoin="round"/>')
    g.append(f'<path d="{MOUSE_BODY}" fill="{body}" stroke="{rim}" stroke-width="3.2" stroke-linejoin="round"/>')
    # Light pooling on the palm rest.
    pool = svg.radial(f"{sid}-pool", [(0, "#ffffff", 0.08), (1, "#ffffff", 0)])
    g.append(f'<ellipse cx="122" cy="188" rx="58" ry="46" fill="{pool}"/>')
    # The inner edge of the rim catches a little light.
    g.append(f'<path d="{MOUSE_BODY}" fill="none" stroke="#ffffff" stroke-opacity="0.07" stroke-width="1.2" '
             f'transform="translate(128 129) scale(0.955) translate(-128 -129)"/>')
    # Sheen on the buttons, brighter on the left where the light comes from.
    g.append('<path d="M120 37 C110 27 98 22 87 24 C74 29 68 44 67 62 L66 100 L114 110 Z" fill="#fff" '
             'opacity="0.07"/>')
    g.append('<path d="M136 37 C146 27 158 22 169 24 C182 29 188 44 189 62 L190 100 L142 110 Z" fill="#fff" '
             'opacity="0.03"/>')
    # Button split and the angled rear edge of the buttons, with a light line.
    g.append('<path d="M128 33 L128 42" stroke="#050506" stroke-width="4" stroke-linecap="round"/>')
    g.append('<path d="M62 103 L110 115 L128 127 L146 115 L194 103" fill="none" stroke="#050506" '
             'stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>')
    g.append(f'<path d="M66 107 L109 118 L128 131 L147 118 L190 107" fill="none" stroke="{RED}" '
             f'stroke-width="1.3" stroke-linejoin="round" opacity="0.85"/>')
    g.append(f'<path d="M66 107 L109 118 L128 131 L147 118 L190 107" fill="none" stroke="{RED}" '
             f'stroke-width="4" stroke-linejoin="round" opacity="0.5" filter="{fine}"/>')
    # Wheel in its slot, with ridges.
    g.append('<rect x="114" y="42" width="28" height="52" rx="14" fill="#050506"/>')
    g.append(f'<rect x="119" y="47" width="18" height="42" rx="9" fill="{glow}"/>')
    ridges = "".join(f"M121 {y}H135" for y in range(52, 86, 5))
    g.append(f'<path d="{ridges}" stroke="#7a0202" stroke-width="1.4" opacity="0.75"/>')
    g.append('<rect x="122" y="49" width="5" height="38" rx="2.5" fill="#fff" opacity="0.22"/>')
    # Two sensitivity buttons behind the wheel.
    for y0 in (98, 110):
        g.append(f'<rect x="121" y="{y0}" width="14" height="9" rx="3" fill="#111113" stroke="#4a4a50" '
                 f'stroke-width="1.2"/>')
        g.append(f'<rect x="125" y="{y0 + 3.5}" width="6" height="2" rx="1" fill="{RED}"/>')
    # Light strips along the flanks of the palm rest.
    for d in ("M72 150 C66 170 66 196 80 218", "M184 150 C190 170 190 196 176 218"):
        g.append(f'<path d="{d}" fill="none" stroke="{RED}" stroke-width="6" opacity="0.55" filter="{fine}"/>')
        g.append(f'<path d="{d}" fill="none" stroke="#ff7a6a" stroke-width="1.6" stroke-linecap="round"/>')
    # The light badge on the palm rest.
    g.append(f'<path d="M128 150 L158 175 L128 215 L98 175 Z" fill="{RED}" opacity="0.6" filter="{soft}"/>')
    g.append(f'<path d="M128 150 L158 175 L128 215 L98 175 Z" fill="{glow}" stroke="#050506" stroke-width="4" '
             f'stroke-linejoin="round"/>')
    g.append('<path d="M128 166 L144 178 L128 200 L112 178 Z" fill="#1a0000" opacity="0.55"/>')
    g.append('<path d="M128 153 L154 175 L128 175 L102 175 Z" fill="#fff" opacity="0.12"/>')
    g.append("</g>")
    svg.add("".join(g))
