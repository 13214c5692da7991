#!/usr/bin/env python3
"""Draws Option's skin: every picture, mask and description file of the
program folder's Skins\\ folder, the pictures and masks at each display
scale the program knows.

One source of truth per window. Each module in windows/ states its window's
size and outline, the rectangles of its buttons and the places the program
covers with child windows or writes on, and draws its background. From that
one statement this script derives, for each window:

  - an SVG per state (normal, over, down): the background, then every button
    in that state, each clipped to its own rectangle, so the state pictures
    cannot differ outside the buttons and the program's cut-outs line up;
  - the mask, written pixel by pixel from the same per-pixel outline that
    draws the window's frame, so the region and the frame agree exactly;
  - the description file ([BUTTONINFO] name,x,y,width,height), written from
    the very rectangles the pictures were clipped to.

Each picture and mask is drawn at 100 % into Skins\\ and at 125, 150 and
200 % under the same name into Skins\\125\\, 150\\ and 200\\; the description
files exist once, at 100 %, and the program scales what they say. A scaled
picture is the 100 % drawing in a scaling group on a canvas of the scaled
size, with the buttons clipped, the outline cut and whole-pixel edges
placed at exactly the pixels the program's rounding gives, so every check
below holds at every scale with the scaled rectangles.

rsvg-convert rasterises the SVGs, a few files at a time; ImageMagick writes
the JPEGs (quality 92, no chroma subsampling) and the controls' 24-bit
BMPs. Nothing reaches the output
folder before every check has passed: the layout (no button outside its
picture, in a cut corner, on another button, on a child window or on text
the program writes) and the rendered result (state pictures identical
outside the buttons, text places flat, masks exactly black and white and
equal to the outline, every file of its window's size).

    make_skin.py --out APP/Skins [--work DIR] [--preview DIR]
    make_skin.py --check           layout checks only, nothing drawn
    make_skin.py --list-outputs    the file names written to --out, those
                                   of a scale as 125/main_normal.JPG

--preview also writes, per window, <name>_demo.png (at 100 %): the window
cut by its mask on a grey desktop, put together from the finished JPEGs
with a few buttons pointed at or pressed and sample captions and texts in
the program's places, to judge the skin as it will be seen. test_make_skin.py
checks the checks on small made-up windows.
"""

import sys

sys.dont_write_bytecode = True  # keep the source tree free of __pycache__

import argparse
import os
import shutil
import struct
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor
from fractions import Fraction
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

import art  # noqa: E402
from layout import description_text  # noqa: E402
from layout import (SCALES, STATES, Picture, Window, check_picture, ini_text, scale_folder,  # noqa: E402
                    validate)
from windows import PICTURES, WINDOWS  # noqa: E402

JPEG_QUALITY = "92"


class SkinError(Exception):
    pass


# --- what gets written ------------------------------------------------------

def ini_files(windows: list[Window]) -> dict[str, str]:
    """Description file name -> text. Windows that share a file must
    describe it identically; that is checked in check_layout()."""
    files: dict[str, str] = {}
    for win in windows:
        if win.ini:
            files.setdefault(win.ini, description_text(win))
    return files


def output_names(windows: list[Window], pictures: list[Picture] = ()) -> list[str]:
    """Every file written, relative to the Skins folder: the set at 100 %
    with the description files, then each scale's pictures and masks in
    its sub-folder ("125/main_mask.bmp")."""
    drawn: list[str] = []
    for win in windows:
        drawn += [win.mask, *win.pictures.values()]
    drawn += [pic.name for pic in pictures]
    # A mask shared by windows of one outline is written once.
    drawn = list(dict.fromkeys(drawn))
    names = drawn + list(ini_files(windows))
    for percent in SCALES:
        if percent != 100:
            names += [scale_folder(percent) + name for name in drawn]
    return names


def check_layout(windows: list[Window]) -> list[str]:
    errors: list[str] = []
    for win in windows:
        own = validate(win)
        errors += own
        # Rounding moves edges by up to half a pixel: a button beside a cut
        # corner at 100 % may reach into it at a scale.
        for percent in SCALES:
            if not own and percent != 100:
                errors += [f"{e} at {percent} %" for e in validate(win.scaled(percent))]
    texts: dict[str, tuple[str, str]] = {}
    for win in windows:
        if not win.ini:
            continue
        text = description_text(win)
        if win.ini in texts and texts[win.ini][1] != text:
            errors.append(f"{win.name}: describes {win.ini} differently from {texts[win.ini][0]}")
        texts.setdefault(win.ini, (win.name, text))
    # Windows Explorer and Wine find files without regard to case.
    # Windows of one outline may share a mask (the content pages, the tab
    # pages): it is the same picture whoever draws it.
    seen: dict[str, str] = {}
    masks: dict[str, Window] = {}
    for win in windows:
        key = win.mask.lower()
        if key in masks and masks[key].outline != win.outline:
            errors.append(f"{win.name}: {win.mask} is shared with {masks[key].name}, whose outline differs")
        masks.setdefault(key, win)
    for win in windows:
        for name in win.pictures.values():
            key = name.lower()
            if key in seen or key in masks:
                errors.append(f"{win.name}: {name} is also written by {seen.get(key) or masks[key].name}")
            seen[key] = win.name
    return errors


# --- SVG --------------------------------------------------------------------

def _scaled(percent: int) -> tuple[str, str]:
    """The group that draws the 100 % artwork at `percent`."""
    if percent == 100:
        return "", ""
    return f'<g transform="scale({percent / 100})">', "</g>"


def background_svg(win: Window, percent: int = 100) -> str:
    """The window's background alone, which every state shows outside its
    buttons."""
    at = win.scaled(percent)
    svg = art.Svg(at.w, at.h)
    begin, end = _scaled(percent)
    with art.at_scale(percent):
        if begin:
            svg.add(begin)
        win.background(svg, win)
        if end:
            svg.add(end)
    return svg.text()


def state_svg(win: Window, state: str, percent: int = 100, background: str | None = None) -> str:
    """The window in `state` at `percent`. Each button is clipped to its
    rectangle scaled edge by edge, in whole device pixels, which is where
    the program cuts it. With `background`, the background is that picture
    of background_svg() (drawn once for all states) instead of drawn again."""
    at = win.scaled(percent)
    svg = art.Svg(at.w, at.h)
    begin, end = _scaled(percent)
    with art.at_scale(percent):
        if background is not None:
            svg.add(f'<image href="{background}" x="0" y="0" width="{at.w}" height="{at.h}"/>')
        else:
            if begin:
                svg.add(begin)
            win.background(svg, win)
            if end:
                svg.add(end)
        for b, device in zip(win.buttons, at.buttons):
            if not b.look:
                continue  # a marked area: the background shows there in every state
            clip = svg.clip_rect(f"button-{b.key}", device.rect)
            svg.add(f'<g clip-path="{clip}">{begin}')
            b.look(svg, b.rect, state)
            svg.add(f"{end}</g>")
    return svg.text()


def mask_bmp(win: Window) -> bytes:
    """The window's mask as a 24-bit bottom-up BMP: its outline's runs in
    black on white, pixel for pixel, with nothing drawn to blur an edge."""
    w, h = win.w, win.h
    stride = (w * 3 + 3) & ~3
    pad = b"\0" * (stride - w * 3)
    rows = []
    for run in reversed(win.outline.runs()):
        s, e = run or (0, 0)
        rows.append(b"\xff" * (3 * s) + b"\0" * (3 * (e - s)) + b"\xff" * (3 * (w - e)) + pad)
    pixels = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


# --- tools ------------------------------------------------------------------

class Tools:
    def __init__(self, rsvg: str, convert: str):
        self.rsvg, self.convert = rsvg, convert

    def run(self, args: list[str]) -> bytes:
        try:
            done = subprocess.run(args, capture_output=True, check=False)
        except OSError as e:
            raise SkinError(f"cannot run {args[0]}: {e}") from e
        if done.returncode != 0:
            raise SkinError(f"{' '.join(args)} failed:\n{done.stderr.decode(errors='replace')}")
        return done.stdout

    def check_font(self) -> None:
        """rsvg-convert quietly draws missing fonts in another face; the
        wordmark would change without anyone noticing."""
        fc_match = shutil.which("fc-match")
        if fc_match is None:
            return
        family = self.run([fc_match, "-f", "%{family}", f"{art.FONT}:bold"]).decode(errors="replace")
        if art.FONT not in family.split(","):
            raise SkinError(f"font '{art.FONT}' not found (fontconfig offers '{family}'); "
                            f"install Debian's fonts-roboto-unhinted")

    def rasterise(self, svg: Path, png: Path) -> None:
        self.run([self.rsvg, "--format=png", "--output", str(png), str(svg)])

    def jpeg(self, png: Path, out: Path, w: int, h: int) -> bytes:
        """Writes the JPEG and returns the pixels it was made from, for the
        checks (one run of convert for both)."""
        data = self.run([self.convert, str(png), "-background", art.BG, "-alpha", "remove", "-alpha", "off",
                         "-strip", "-sampling-factor", "1x1", "-quality", JPEG_QUALITY, "-write", f"JPEG:{out}",
                         "-depth", "8", "rgb:-"])
        if len(data) != w * h * 3:
            raise SkinError(f"{png.name}: {len(data)} bytes of pixels, expected {w}x{h}")
        return data

    def bmp(self, png: Path, out: Path) -> None:
        self.run([self.convert, str(png), "-background", "black", "-alpha", "remove", "-alpha", "off",
                  "-type", "TrueColor", f"BMP3:{out}"])

    def rgb(self, picture: Path, w: int, h: int) -> bytes:
        data = self.run([self.convert, str(picture), "-alpha", "off", "-depth", "8", "rgb:-"])
        if len(data) != w * h * 3:
            raise SkinError(f"{picture.name}: {len(data)} bytes of pixels, expected {w}x{h}")
        return data


# --- checks on rendered files -------------------------------------------------

def png_size(path: Path) -> tuple[int, int]:
    head = path.read_bytes()[:24]
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        raise SkinError(f"{path.name}: not a PNG")
    return struct.unpack(">II", head[16:24])


def jpeg_size(path: Path) -> tuple[int, int]:
    data = path.read_bytes()
    i = 2
    while i + 9 < len(data):
        if data[i] != 0xFF:
            raise SkinError(f"{path.name}: broken JPEG marker stream")
        marker = data[i + 1]
        length = struct.unpack(">H", data[i + 2:i + 4])[0]
        if marker in (0xC0, 0xC1, 0xC2):
            h, w = struct.unpack(">HH", data[i + 5:i + 9])
            comps = data[i + 9]
            factors = {data[i + 11 + 3 * c] for c in range(comps)}
            if factors != {0x11}:
                raise SkinError(f"{path.name}: colour is subsampled; the cut-outs would bleed")
            return w, h
        i += 2 + length
    raise SkinError(f"{path.name}: no frame header")


def check_mask_bmp(path: Path, win: Window) -> None:
    """24-bit uncompressed, the window's size, and each pixel exactly white
    outside the outline and exactly black inside it."""
    data = path.read_bytes()
    if data[:2] != b"BM":
        raise SkinError(f"{path.name}: not a BMP")
    offset = struct.unpack("<I", data[10:14])[0]
    w, h, planes, bpp, compression = struct.unpack("<iiHHI", data[18:34])
    if (w, abs(h), bpp, compression) != (win.w, win.h, 24, 0):
        raise SkinError(f"{path.name}: {w}x{abs(h)} {bpp}-bit compression {compression}, "
                        f"expected {win.w}x{win.h} 24-bit uncompressed")
    stride = (w * 3 + 3) & ~3
    runs = win.outline.runs()
    for y in range(win.h):
        row_at = offset + (win.h - 1 - y if h > 0 else y) * stride
        row = data[row_at:row_at + w * 3]
        run = runs[y] or (0, 0)
        expected = b"\xff" * (3 * run[0]) + b"\x00" * (3 * (run[1] - run[0])) + b"\xff" * (3 * (w - run[1]))
        if row != expected:
            bad = next(i for i in range(len(row)) if row[i] != expected[i]) // 3
            raise SkinError(f"{path.name}: pixel ({bad},{y}) is not the outline's exact black or white")


def check_states(win: Window, pixels: dict[str, bytes]) -> None:
    """The program pastes a cut-out of the over or down picture onto the
    normal one: outside the buttons the three must be the same."""
    base = pixels["normal"]
    for y in range(win.h):
        holes = sorted((b.rect.x, b.rect.right) for b in win.buttons if b.look and b.rect.y <= y < b.rect.bottom)
        spans, x = [], 0
        for s, e in holes:
            if s > x:
                spans.append((x, s))
            x = max(x, e)
        spans.append((x, win.w))
        for state in STATES[1:]:
            other = pixels[state]
            for s, e in spans:
                a, b = (y * win.w + s) * 3, (y * win.w + e) * 3
                if base[a:b] != other[a:b]:
                    col = s + next(i for i in range(b - a) if base[a + i] != other[a + i]) // 3
                    raise SkinError(f"{win.name}: {state} differs from normal at ({col},{y}), "
                                    f"outside every button")


def check_areas(win: Window, normal: bytes, border: int = 0) -> None:
    """The program writes text with a transparent or a fixed background:
    the picture must be one flat colour there (that colour, when fixed).
    `border` pixels round each place are left out, for a scale at which
    its edges fall inside pixels that artwork beside it may touch."""
    for area in win.areas:
        if area.kind != "text":
            continue
        r = area.rect.shrunk(border)
        if r.w == 0 or r.h == 0:
            continue
        first = normal[(r.y * win.w + r.x) * 3:(r.y * win.w + r.x) * 3 + 3]
        if area.ground is not None:
            want = bytes.fromhex(area.ground.lstrip("#"))
            if first != want:
                raise SkinError(f"{win.name}: behind '{area.what}' the picture is #{first.hex()}, "
                                f"the program paints {area.ground}")
        for y in range(r.y, r.bottom):
            row = normal[(y * win.w + r.x) * 3:(y * win.w + r.right) * 3]
            if row != first * r.w:
                col = r.x + next(i for i in range(len(row)) if row[i] != first[i % 3]) // 3
                raise SkinError(f"{win.name}: artwork at ({col},{y}) under the program's text '{area.what}'")


def area_border(percent: int) -> int:
    """Edges of text places fall on whole pixels at whole multiples of
    100 %; in between, the pixel on an edge may take a little of what lies
    beside it."""
    return 0 if percent % 100 == 0 else 1


# --- previews -----------------------------------------------------------------

# Which buttons a preview shows pointed at or pressed, to judge the states in
# place, with the program's captions and texts drawn on top.
DEMO = {
    "main": {4: "over", 10: "over", 24: "down", 28: "down", 7: "down", 2: "over"},
    "folder": {3: "over", 2: "down"},
    "bar": {1: "over"},
    "restore": {2: "down", 3: "over"},
}


def demo_svg(win: Window, pictures: dict[str, str]) -> str:
    svg = art.Svg(win.w, win.h)
    svg.add(f'<image href="{pictures["normal"]}" x="0" y="0" width="{win.w}" height="{win.h}"/>')
    for b in win.buttons:
        state = DEMO.get(win.name, {}).get(b.key)
        if state:
            clip = svg.clip_rect(f"demo-{b.key}", b.rect)
            svg.add(f'<image href="{pictures[state]}" x="0" y="0" width="{win.w}" height="{win.h}" '
                    f'clip-path="{clip}"/>')
    # The program's font is a medium condensed face about 18 px high.
    for b in win.buttons:
        if not b.sample:
            continue
        base = b.rect.cy + 5.3
        if b.align == "left":
            svg.add(art.label(b.rect.x + 5, base, b.sample, 15.5, art.WHITE, 500))
        else:
            svg.add(art.label(b.rect.cx, base, b.sample, 15.5, art.WHITE, 500, anchor="middle"))
    for area in win.areas:
        if area.sample:
            # Titles are red, or grey on a dialog that paints their background.
            if area.what == "title":
                colour = "#5b5b5b" if area.ground else art.RED
            else:
                colour = "#d0d0d0"
            for i, line in enumerate(area.sample.split("\n")):
                svg.add(art.label(area.rect.x, area.rect.y + 13 + i * 17, line, 14.5, colour, 500))
    return svg.text()


def write_previews(win: Window, work: Path, preview: Path, tools: Tools) -> None:
    preview.mkdir(parents=True, exist_ok=True)
    for png in (f"{win.name}_{state}.png" for state in win.pictures):
        shutil.copyfile(work / png, preview / png)
    mask = preview / f"{win.name}_mask.png"
    tools.run([tools.convert, str(work / "staged" / win.mask), f"PNG24:{mask}"])
    # The demo is put together from the JPEGs themselves, so compression
    # seams at the button edges show as they will in the program.
    demo = work / f"{win.name}_demo.svg"
    demo.write_text(demo_svg(win, {state: f"staged/{name}" for state, name in win.pictures.items()}),
                    encoding="utf-8")
    shaped = work / f"{win.name}_demo_full.png"
    tools.rasterise(demo, shaped)
    # On a desktop-grey ground, cut by the mask, as the window will appear.
    tools.run([tools.convert, "-size", f"{win.w + 40}x{win.h + 40}", "xc:#59606a",
               "(", str(shaped), "(", str(mask), "-alpha", "off", "-negate", ")",
               "-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
               "-compose", "Over", "-geometry", "+20+20", "-composite", str(preview / f"{win.name}_demo.png")])


# --- main -------------------------------------------------------------------

def picture_svg(pic: Picture, percent: int = 100) -> str:
    """A control's picture at `percent`. A grid is stretched so that every
    tile lands on its scaled tile exactly. A picture with a key colour is
    drawn without smoothing, so no edge pixel is a blend of the key (which
    the program would not cut away) and the artwork."""
    w, h = pic.size_at(percent)
    svg = art.Svg(w, h)
    fx, fy = Fraction(w, pic.w), Fraction(h, pic.h)
    crisp = pic.key is not None
    with art.at_scale(percent if fx == fy else None, fx, fy):
        if percent != 100:
            svg.add(f'<g transform="scale({float(fx)} {float(fy)})">')
        if crisp:
            svg.add('<g shape-rendering="crispEdges">')
        pic.draw(svg)
        if crisp:
            svg.add("</g>")
        if percent != 100:
            svg.add("</g>")
    return svg.text()


def _write(path: Path, text: str) -> Path:
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")
    return path


def _rasterise(tools: "Tools", svg: Path, size: tuple[int, int]) -> Path:
    png = svg.with_suffix(".png")
    tools.rasterise(svg, png)
    if png_size(png) != size:
        raise SkinError(f"{png.name}: {png_size(png)} instead of {size[0]}x{size[1]}")
    return png


def draw_window(win: Window, percent: int, work: Path, staged: Path, tools: "Tools") -> dict[str, bytes]:
    """The window's state pictures at `percent`, written as JPEGs; returns
    each state's pixels for the checks. A window with several states has
    its background drawn once and each state laid over that picture: the
    same pixels as drawing it again, for a third of the time."""
    at = win.scaled(percent)
    folder = scale_folder(percent)
    size = (at.w, at.h)
    background = None
    if len(win.pictures) > 1:
        _rasterise(tools, _write(work / f"{folder}{win.name}_background.svg", background_svg(win, percent)), size)
        background = f"{win.name}_background.png"
    pixels: dict[str, bytes] = {}
    for state, picture in win.pictures.items():
        png = _rasterise(tools, _write(work / f"{folder}{win.name}_{state}.svg",
                                       state_svg(win, state, percent, background)), size)
        out = staged / f"{folder}{picture}"
        out.parent.mkdir(parents=True, exist_ok=True)
        pixels[state] = tools.jpeg(png, out, *size)
        if jpeg_size(out) != size:
            raise SkinError(f"{folder}{picture}: not {at.w}x{at.h}")
    return pixels


def draw_picture(pic: Picture, percent: int, work: Path, staged: Path, tools: "Tools") -> bytes:
    """A control's picture at `percent`, written as a BMP; returns its pixels."""
    folder = scale_folder(percent)
    size = pic.size_at(percent)
    png = _rasterise(tools, _write(work / f"{folder}{Path(pic.name).stem}.svg", picture_svg(pic, percent)), size)
    out = staged / f"{folder}{pic.name}"
    out.parent.mkdir(parents=True, exist_ok=True)
    tools.bmp(png, out)
    return tools.rgb(out, *size)


def workers() -> int:
    """rsvg-convert and convert run in their own processes; one per core,
    and no more than a few."""
    return max(1, min(4, os.cpu_count() or 1))


def build(windows: list[Window], out: Path, work: Path, tools: Tools, preview: Path | None,
          pictures: list[Picture] = ()) -> None:
    tools.check_font()
    work.mkdir(parents=True, exist_ok=True)
    staged = work / "staged"
    if staged.exists():
        shutil.rmtree(staged)
    staged.mkdir()

    # Each window and picture at each scale is one job; the checks of one
    # run as soon as its files are there, while the next are drawn.
    checks = []
    with ThreadPoolExecutor(workers()) as pool:
        for percent in SCALES:
            for win in windows:
                at = win.scaled(percent)
                checks.append((percent, at, pool.submit(draw_window, win, percent, work, staged, tools)))
                # Windows of one outline share their mask: written once.
                mask = staged / scale_folder(percent) / win.mask
                if not mask.exists():
                    mask.parent.mkdir(parents=True, exist_ok=True)
                    mask.write_bytes(mask_bmp(at))
            for pic in pictures:
                checks.append((percent, pic, pool.submit(draw_picture, pic, percent, work, staged, tools)))
        try:
            for percent, thing, drawn in checks:
                if isinstance(thing, Picture):
                    errors = check_picture(thing, drawn.result(), percent)
                    if errors:
                        raise SkinError("; ".join(errors))
                    continue
                pixels = drawn.result()
                if any(b.look for b in thing.buttons):
                    check_states(thing, pixels)
                check_areas(thing, pixels["normal"], area_border(percent))
                check_mask_bmp(staged / scale_folder(percent) / thing.mask, thing)
        except BaseException:
            pool.shutdown(cancel_futures=True)
            raise

    if preview is not None:
        with ThreadPoolExecutor(workers()) as pool:
            for done in [pool.submit(write_previews, win, work, preview, tools) for win in windows]:
                done.result()
    for name, text in ini_files(windows).items():
        (staged / name).write_bytes(text.encode("ascii"))

    out.mkdir(parents=True, exist_ok=True)
    # Half-written copies of a run that was stopped.
    for stale in [*out.glob(".skin-*"), *out.glob("*/.skin-*")]:
        stale.unlink()
    for name in output_names(windows, pictures):
        # Replace each file whole, so the program never reads half of one.
        target = out / name
        target.parent.mkdir(parents=True, exist_ok=True)
        fd, tmp = tempfile.mkstemp(dir=target.parent, prefix=".skin-")
        os.close(fd)
        shutil.copyfile(staged / name, tmp)
        os.replace(tmp, target)


def main(argv: list[str]) -> int:
    ap = argparse.ArgumentParser(description="Draw Option's skin.")
    ap.add_argument("--out", type=Path, help="the program folder's Skins folder")
    ap.add_argument("--work", type=Path, help="for the SVGs and PNGs drawn on the way (default: OUT/../skins-work)")
    ap.add_argument("--preview", type=Path, help="also write PNG previews here")
    ap.add_argument("--rsvg", default="rsvg-convert")
    ap.add_argument("--convert", default="convert")
    ap.add_argument("--check", action="store_true", help="check the layout only")
    ap.add_argument("--list-outputs", action="store_true", help="print the names of the files written to --out")
    args = ap.parse_args(argv)

    if args.list_outputs:
        print("\n".join(output_names(WINDOWS, PICTURES)))
        return 0
    errors = check_layout(WINDOWS)
    if errors:
        print("make_skin: the skin's layout is inconsistent:", *errors, sep="\n  ", file=sys.stderr)
        return 1
    if args.check:
        return 0
    if args.out is None:
        ap.error("--out is required")
    work = args.work or args.out.parent / "skins-work"
    try:
        build(WINDOWS, args.out, work, Tools(args.rsvg, args.convert), args.preview, PICTURES)
    except SkinError as e:
        print(f"make_skin: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
