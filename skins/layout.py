"""Geometry of a skinned window: its outline, its buttons and the places the
program covers or writes on, with the checks that keep them apart.

Everything here is in client pixels of the window at 100 %, which are also
pixel positions in its pictures at 100 %. A rectangle is x, y, width, height
with the right and bottom edges excluded, exactly as the description files
state it. The pictures are also drawn at larger scales; the program turns
each coordinate of the description files into pixels of such a set with
scale(), so every size and place at a scale comes from it too.
"""

from __future__ import annotations

import math
from functools import lru_cache
from dataclasses import dataclass, field, replace
from typing import Callable, Optional

STATES = ("normal", "over", "down")

# The scales the pictures are drawn at, in percent. 100 % is the Skins
# folder itself, every other scale a sub-folder named after it.
SCALES = (100, 125, 150, 200)


def scale(v: int, percent: int) -> int:
    """A coordinate at 100 % in pixels of `percent`: to the nearest pixel,
    halves up, exactly as the program rounds it."""
    return (v * percent + 50) // 100


def scale_folder(percent: int) -> str:
    """Where the pictures of a scale go inside the Skins folder."""
    return "" if percent == 100 else f"{percent}/"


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

    def scaled(self, percent: int) -> "Rect":
        """Edge by edge, so rectangles that touch at 100 % still touch."""
        x, y = scale(self.x, percent), scale(self.y, percent)
        return Rect(x, y, scale(self.right, percent) - x, scale(self.bottom, percent) - y)

    def shrunk(self, n: int) -> "Rect":
        return Rect(self.x + n, self.y + n, max(0, self.w - 2 * n), max(0, self.h - 2 * n))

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

    def scaled(self, percent: int) -> "Outline":
        """The outline of the picture at `percent`: its size and every
        corner's size scaled, then cut pixel by pixel as at 100 %."""
        return Outline(scale(self.w, percent), scale(self.h, percent),
                       tuple(Corner(c.kind, scale(c.size, percent)) for c in self.corners))

    def runs(self) -> list[Run]:
        return list(_runs(self))

    def contains(self, r: Rect) -> bool:
        rows = self.runs()
        if not r.within(self.w, self.h):
            return False
        for y in range(r.y, r.bottom):
            run = rows[y]
            if run is None or r.x < run[0] or r.right > run[1]:
                return False
        return True


@lru_cache(maxsize=None)
def _runs(o: Outline) -> tuple[Run, ...]:
    tl, tr, br, bl = o.corners
    rows: list[Run] = []
    for y in range(o.h):
        up, down = y, o.h - 1 - y
        start = max(tl.cut(up), bl.cut(down))
        end = o.w - max(tr.cut(up), br.cut(down))
        rows.append((start, end) if start < end else None)
    return tuple(rows)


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


def band(rows: list[Run], outer: int, inner: int) -> list[list[tuple[int, int]]]:
    """Per row, the segments of the rings `outer` to `inner` - 1 inside the
    outline (ring 0 = the pixels that touch the outside)."""
    for _ in range(outer):
        rows = erode(rows)
    core = rows
    for _ in range(inner - outer):
        core = erode(core)
    result: list[list[tuple[int, int]]] = []
    for run, hole in zip(rows, core):
        if run is None:
            result.append([])
        elif hole is None:
            result.append([run])
        else:
            result.append([seg for seg in ((run[0], hole[0]), (hole[1], run[1])) if seg[0] < seg[1]])
    return result


def ring(rows: list[Run], depth: int = 0) -> list[list[tuple[int, int]]]:
    """Per row, the segments of the `depth`-th ring of pixels inside the
    outline (0 = the pixels that touch the outside)."""
    return band(rows, depth, depth + 1)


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
    program cuts every pixel of it away. With `grid` (columns, rows), the
    picture is that many equal tiles, whose size the program takes from
    the bitmap's: at every scale it stays an exact grid of scaled tiles."""
    name: str
    w: int
    h: int
    draw: Callable
    key: Optional[tuple[int, int, int]] = None
    grid: Optional[tuple[int, int]] = None

    def size_at(self, percent: int) -> tuple[int, int]:
        if self.grid is None:
            return scale(self.w, percent), scale(self.h, percent)
        columns, rows = self.grid
        return (columns * scale(self.w // columns, percent), rows * scale(self.h // rows, percent))


def key_fringe(rgb: bytes, w: int, h: int, key: tuple[int, int, int]) -> Optional[tuple[int, int]]:
    """The first pixel beside the key colour that is a blend of the key and
    a neighbouring colour: anti-aliasing into the key, which the program
    does not cut away and shows as a halo. None when the edges are clean."""
    def at(x: int, y: int) -> tuple[int, ...]:
        return tuple(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3])

    for y in range(h):
        for x in range(w):
            c = at(x, y)
            if c == key:
                continue
            around = [(x + dx, y + dy) for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                      if (dx or dy) and 0 <= x + dx < w and 0 <= y + dy < h]
            if not any(at(*n) == key for n in around if n[0] == x or n[1] == y):
                continue
            for n in around:
                q = at(*n)
                if q in (key, c):
                    continue
                # c = key + t (q - key) for one t strictly between 0 and 1?
                axis = max(range(3), key=lambda i: abs(q[i] - key[i]))
                span = q[axis] - key[axis]
                t = (c[axis] - key[axis]) / span
                if 0.02 < t < 0.98 and all(abs(c[i] - (key[i] + t * (q[i] - key[i]))) <= 2 for i in range(3)):
                    return x, y
    return None


def check_picture(pic: Picture, rgb: bytes, percent: int = 100) -> list[str]:
    """What would make the program show a picture wrongly: a wrong size
    (at a scale: not the scaled size, or for a grid not whole scaled
    tiles), a key colour that is not exactly in the top-left pixel, or
    edges blended into the key colour."""
    w, h = pic.size_at(percent)
    where = pic.name if percent == 100 else f"{percent}/{pic.name}"
    if pic.grid is not None and (pic.w % pic.grid[0] or pic.h % pic.grid[1]):
        return [f"{where}: {pic.w}x{pic.h} is not {pic.grid[0]}x{pic.grid[1]} equal tiles"]
    if len(rgb) != w * h * 3:
        return [f"{where}: not {w}x{h}"]
    if pic.key is not None:
        if tuple(rgb[0:3]) != pic.key:
            return [f"{where}: top-left pixel {tuple(rgb[0:3])} is not the key colour {pic.key}"]
        fringe = key_fringe(rgb, w, h, pic.key)
        if fringe is not None:
            return [f"{where}: pixel {fringe} blends into the key colour {pic.key}"]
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
    screen: bool = False            # the description file names the pictures ([SCREEN])

    @property
    def w(self) -> int:
        return self.outline.w

    @property
    def h(self) -> int:
        return self.outline.h

    def scaled(self, percent: int) -> "Window":
        """The window's geometry in pixels of `percent`: what its pictures
        at that scale are checked against. The drawing stays at 100 %."""
        if percent == 100:
            return self
        return replace(self, outline=self.outline.scaled(percent),
                       buttons=[replace(b, rect=b.rect.scaled(percent)) for b in self.buttons],
                       areas=[replace(a, rect=a.rect.scaled(percent)) for a in self.areas])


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


def description_text(win: Window) -> str:
    """The window's description file: its buttons, and for a window that
    names its own pictures a SCREEN section with the mask and the four state
    pictures (the disabled one is the normal one, its extension in lower
    case: the same file to the program)."""
    text = ini_text(win.buttons)
    if not win.screen:
        return text
    normal = win.pictures["normal"]
    stem, dot, ext = normal.rpartition(".")
    lines = ["[SCREEN]", f"Mask={win.mask}", f"Normal={normal}", f"Over={win.pictures['over']}",
             f"Down={win.pictures['down']}", f"Disable={stem}{dot}{ext.lower()}"]
    return text + "\r\n".join(lines) + "\r\n"
