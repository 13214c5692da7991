"""Geometry of a skinned window: its outline, its buttons and the places the
program covers or writes on, with the checks that keep them apart.

Everything here is in client pixels of the window, which are also pixel
positions in its pictures. A rectangle is x, y, width, height with the right
and bottom edges excluded, exactly as the description files state it.
"""

from __future__ import annotations

import math
from dataclasses import dataclass, field
from typing import Callable, Optional

STATES = ("normal", "over", "down")


@dataclass(frozen=True)
class Rect:
    x: int
    y: int
    w: int
    h: int

    @property
    def right(self) -> int:
        return self.x + self.w

    @property
    def bottom(self) -> int:
        return self.y + self.h

    @property
    def cx(self) -> float:
        return self.x + self.w / 2

    @property
    def cy(self) -> float:
        return self.y + self.h / 2

    def overlaps(self, other: "Rect") -> bool:
        return (self.x < other.right and other.x < self.right
                and self.y < other.bottom and other.y < self.bottom)

    def within(self, w: int, h: int) -> bool:
        return self.x >= 0 and self.y >= 0 and self.right <= w and self.bottom <= h

    def __str__(self) -> str:
        return f"({self.x},{self.y} {self.w}x{self.h})"


# --- outlines ---------------------------------------------------------------

@dataclass(frozen=True)
class Corner:
    """How one corner of an outline is cut: "square", "bevel" (45 degrees,
    `size` pixels cut on the outermost row) or "round" (radius `size`)."""
    kind: str = "square"
    size: int = 0

    def cut(self, row: int) -> int:
        """Pixels cut from the side on the `row`-th row counted from the
        corner's own edge. Decided per pixel centre, so that the mask and the
        frame drawn in the pictures come out of the same numbers."""
        if self.kind == "square" or self.size <= 0 or row >= self.size:
            return 0
        if self.kind == "bevel":
            return self.size - row
        if self.kind == "round":
            r = self.size
            dy = row + 0.5 - r
            return max(0, math.ceil(r - 0.5 - math.sqrt(r * r - dy * dy) - 1e-9))
        raise ValueError(f"unknown corner kind {self.kind!r}")


SQUARE = Corner()


def bevel(n: int) -> Corner:
    return Corner("bevel", n)


def round_(r: int) -> Corner:
    return Corner("round", r)


Run = Optional[tuple[int, int]]  # [start, end) of a row, or None for an empty row


@dataclass(frozen=True)
class Outline:
    """A w x h rectangle with cut corners (top-left, top-right, bottom-right,
    bottom-left). Every row of it is one run of pixels."""
    w: int
    h: int
    corners: tuple[Corner, Corner, Corner, Corner] = (SQUARE, SQUARE, SQUARE, SQUARE)

    def runs(self) -> list[Run]:
        tl, tr, br, bl = self.corners
        rows: list[Run] = []
        for y in range(self.h):
            up, down = y, self.h - 1 - y
            start = max(tl.cut(up), bl.cut(down))
            end = self.w - max(tr.cut(up), br.cut(down))
            rows.append((start, end) if start < end else None)
        return rows

    def contains(self, r: Rect) -> bool:
        rows = self.runs()
        if not r.within(self.w, self.h):
            return False
        for y in range(r.y, r.bottom):
            run = rows[y]
            if run is None or r.x < run[0] or r.right > run[1]:
                return False
        return True


def erode(rows: list[Run]) -> list[Run]:
    """The runs left after peeling one pixel off wherever a pixel touches the
    outside by an edge (not by a corner): the next ring inwards."""
    out: list[Run] = []
    for y, run in enumerate(rows):
        above = rows[y - 1] if y > 0 else None
        below = rows[y + 1] if y + 1 < len(rows) else None
        if run is None or above is None or below is None:
            out.append(None)
            continue
        s = max(run[0] + 1, above[0], below[0])
        e = min(run[1] - 1, above[1], below[1])
        out.append((s, e) if s < e else None)
    return out


def ring(rows: list[Run], depth: int = 0) -> list[list[tuple[int, int]]]:
    """Per row, the segments of the `depth`-th ring of pixels inside the
    outline (0 = the pixels that touch the outside)."""
    for _ in range(depth):
        rows = erode(rows)
    inner = erode(rows)
    result: list[list[tuple[int, int]]] = []
    for run, core in zip(rows, inner):
        if run is None:
            result.append([])
        elif core is None:
            result.append([run])
        else:
            result.append([seg for seg in ((run[0], core[0]), (core[1], run[1])) if seg[0] < seg[1]])
    return result


def runs_path(rows, ox: int = 0, oy: int = 0) -> str:
    """SVG path data of pixel runs. Whole-pixel rectangles come out of the
    rasteriser exactly, anti-aliasing or not."""
    parts = []
    for y, segs in enumerate(rows):
        if segs is None:
            continue
        if isinstance(segs, tuple):
            segs = [segs]
        for s, e in segs:
            parts.append(f"M{ox + s} {oy + y}h{e - s}v1h{s - e}z")
    return "".join(parts)


# --- windows ----------------------------------------------------------------

@dataclass(frozen=True)
class Button:
    """One [BUTTONINFO] entry and how it is drawn. `look(svg, rect, state)`
    draws the button in one state; whatever it draws is clipped to the
    rectangle, so the state pictures cannot differ outside it. An entry
    without a look only marks an area (see spot())."""
    key: int
    name: str
    rect: Rect
    look: Optional[Callable]
    sample: str = ""        # a caption the program may write on it (previews only)
    align: str = "centre"   # how the program places that caption: "centre" or "left"


def spot(key: int, name: str, rect: Rect) -> Button:
    """An entry that only marks an area for the program (a hot spot on a
    drawing, a place for a control): written to the description file like a
    button, but nothing is drawn for it, so every state picture shows the
    background there. It is kept apart from buttons, areas and other spots
    like a button."""
    return Button(key, name, rect, None)


@dataclass(frozen=True)
class Area:
    """A place the program itself fills. "child": a child window covers it;
    no button may lie there. "text": the program writes there; no button may
    lie there and the picture must be one flat colour there (`ground`, when
    the program paints the text's background in a known colour)."""
    what: str
    rect: Rect
    kind: str = "text"
    ground: Optional[str] = None
    sample: str = ""        # what the program writes there (previews only)


@dataclass(frozen=True)
class Picture:
    """A bitmap a control names by file (a scroll bar's tiles, a slider's
    thumb, a list row's picture): drawn by `draw(svg)` on a w x h canvas
    and written as a 24-bit BMP. With `key`, the picture carries its own
    outline: its top-left pixel must be exactly that colour, and the
    program cuts every pixel of it away."""
    name: str
    w: int
    h: int
    draw: Callable
    key: Optional[tuple[int, int, int]] = None


def check_picture(pic: Picture, rgb: bytes) -> list[str]:
    """What would make the program show a picture wrongly: a wrong size, or
    a key colour that is not exactly in the top-left pixel."""
    if len(rgb) != pic.w * pic.h * 3:
        return [f"{pic.name}: not {pic.w}x{pic.h}"]
    if pic.key is not None and tuple(rgb[0:3]) != pic.key:
        return [f"{pic.name}: top-left pixel {tuple(rgb[0:3])} is not the key colour {pic.key}"]
    return []


@dataclass
class Window:
    name: str
    outline: Outline
    mask: str                       # mask file name
    pictures: dict[str, str]        # state -> picture file name
    background: Callable            # background(svg, window): drawn in every state
    buttons: list[Button] = field(default_factory=list)
    areas: list[Area] = field(default_factory=list)
    ini: Optional[str] = None       # description file with [BUTTONINFO]

    @property
    def w(self) -> int:
        return self.outline.w

    @property
    def h(self) -> int:
        return self.outline.h


def validate(win: Window) -> list[str]:
    """Everything that would make the window's pictures and description
    disagree with each other or with the program; empty when all is well."""
    errors: list[str] = []
    where = win.name

    def err(msg: str) -> None:
        errors.append(f"{where}: {msg}")

    if win.w <= 0 or win.h <= 0:
        err(f"size {win.w}x{win.h} is empty")
        return errors
    if "normal" not in win.pictures:
        err("has no normal picture")
    if any(b.look for b in win.buttons) and (set(win.pictures) != set(STATES) or win.ini is None):
        err("has buttons, so it needs normal, over and down pictures and a description file")
    if win.buttons and win.ini is None:
        err("marks areas, so it needs a description file")
    if win.ini is not None and not win.buttons:
        err(f"{win.ini} would list no buttons")

    keys: set[int] = set()
    names: set[str] = set()
    for b in win.buttons:
        label = f"button {b.key} ({b.name})"
        if b.key < 1:
            err(f"{label}: key must be 1 or more (key 0 is for invisible buttons)")
        if b.key in keys:
            err(f"{label}: key {b.key} is used twice")
        keys.add(b.key)
        if not b.name or not b.name.isascii() or "," in b.name or len(b.name) > 39 or b.name in names:
            err(f"{label}: name must be unique ASCII without commas, at most 39 characters")
        names.add(b.name)
        if b.rect.w <= 0 or b.rect.h <= 0:
            err(f"{label}: rectangle {b.rect} is empty")
        elif not b.rect.within(win.w, win.h):
            err(f"{label}: rectangle {b.rect} leaves the {win.w}x{win.h} picture")
        elif not win.outline.contains(b.rect):
            err(f"{label}: rectangle {b.rect} reaches into a cut corner of the outline")

    for i, a in enumerate(win.buttons):
        for b in win.buttons[i + 1:]:
            if a.rect.overlaps(b.rect):
                err(f"button {a.key} ({a.name}) {a.rect} overlaps button {b.key} ({b.name}) {b.rect}")

    for area in win.areas:
        if area.kind not in ("child", "text"):
            err(f"{area.what}: unknown kind {area.kind!r}")
        if not area.rect.within(win.w, win.h):
            err(f"{area.what} {area.rect} leaves the {win.w}x{win.h} picture")
        for b in win.buttons:
            if b.rect.overlaps(area.rect):
                what = "child window" if area.kind == "child" else "program text"
                err(f"button {b.key} ({b.name}) {b.rect} overlaps the {what} '{area.what}' {area.rect}")
    return errors


def ini_text(buttons: list[Button]) -> str:
    lines = ["[BUTTONINFO]"]
    for b in sorted(buttons, key=lambda b: b.key):
        r = b.rect
        lines.append(f"{b.key}={b.name},{r.x},{r.y},{r.w},{r.h}")
    return "\r\n".join(lines) + "\r\n"
