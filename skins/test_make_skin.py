#!/usr/bin/env python3
"""Checks of the skin generator's own checks, on small made-up windows:
each case is a fault the program would show (a cut-out that drifts, a
button on text, a mask with a grey fringe) and must be caught.

    python3 skins/test_make_skin.py
"""

import sys

sys.dont_write_bytecode = True

import shutil  # noqa: E402
import struct  # noqa: E402
import threading  # noqa: E402
import unittest  # noqa: E402
from pathlib import Path  # noqa: E402
from tempfile import TemporaryDirectory  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))

import art  # noqa: E402
import make_skin  # noqa: E402
from layout import (SCALES, Area, Button, Corner, Outline, Picture, Rect, Window, bevel,  # noqa: E402
                    check_picture, ini_text, key_fringe, ring, round_, scale, spot, validate)


def nothing(*_):
    pass


def window(buttons=(), areas=(), outline=None, ini="x.ini", name="w", pictures=None):
    return Window(
        name=name,
        outline=outline or Outline(100, 60),
        mask=f"{name}_mask.bmp",
        pictures=pictures or {s: f"{name}_{s}.JPG" for s in ("normal", "over", "down")},
        background=nothing,
        buttons=list(buttons),
        areas=list(areas),
        ini=ini,
    )


def button(key, x, y, w, h, name=None):
    return Button(key, name or f"b{key}", Rect(x, y, w, h), nothing)


def inside_by_runs(o: Outline) -> set:
    return {(x, y) for y, run in enumerate(o.runs()) if run for x in range(*run)}


class OutlineTest(unittest.TestCase):
    def test_bevel_cuts_one_pixel_less_per_row(self):
        for size, expected in ((1, [1, 0]), (3, [3, 2, 1, 0]), (0, [0])):
            with self.subTest(size=size):
                self.assertEqual([bevel(size).cut(y) for y in range(len(expected))], expected)

    def test_corners_are_symmetric_about_their_diagonal(self):
        # A pixel cut at column x of row y must also be cut at column y of
        # row x, or the corner leans to one side.
        for corner in (bevel(5), round_(3), round_(6), round_(11)):
            with self.subTest(corner=corner):
                n = corner.size
                cut = {(x, y) for y in range(n) for x in range(corner.cut(y))}
                self.assertEqual(cut, {(y, x) for x, y in cut})

    def test_round_corner_keeps_its_straight_edges(self):
        for r in (2, 4, 6, 9):
            with self.subTest(r=r):
                self.assertGreater(round_(r).cut(0), 0)
                self.assertEqual(round_(r).cut(r - 1), 0)

    def test_each_corner_is_cut_at_its_own_place(self):
        o = Outline(10, 8, (bevel(3), bevel(1), Corner(), bevel(2)))
        inside = inside_by_runs(o)
        cases = [((0, 0), False), ((2, 0), False), ((3, 0), True), ((9, 0), False), ((8, 0), True),
                 ((9, 7), True), ((0, 7), False), ((1, 7), False), ((0, 6), False), ((2, 7), True)]
        for pixel, expected in cases:
            with self.subTest(pixel=pixel):
                self.assertEqual(pixel in inside, expected)

    def test_rings_are_the_pixels_at_that_distance_from_outside(self):
        for o in (Outline(12, 9, (bevel(3), round_(4), bevel(2), Corner())), Outline(7, 5),
                  Outline(20, 14, (round_(6),) * 4)):
            inside = inside_by_runs(o)

            def touches(pixels, x, y):
                return any((x + dx, y + dy) not in pixels for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

            remaining = set(inside)
            for depth in range(3):
                with self.subTest(outline=o, depth=depth):
                    expected = {p for p in remaining if touches(remaining, *p)}
                    got = {(x, y) for y, segs in enumerate(ring(o.runs(), depth)) for s, e in segs
                           for x in range(s, e)}
                    self.assertEqual(got, expected)
                    remaining -= expected


class LayoutTest(unittest.TestCase):
    def test_faults_are_reported(self):
        text = Area("legend", Rect(60, 10, 30, 12))
        child = Area("page", Rect(0, 30, 50, 30), "child")
        cases = [
            ("leaves the 100x60 picture", [button(1, 90, 5, 11, 10)], []),
            ("leaves the 100x60 picture", [button(1, -1, 5, 10, 10)], []),
            ("is empty", [button(1, 5, 5, 0, 10)], []),
            ("overlaps button 2", [button(1, 5, 5, 10, 10), button(2, 14, 14, 10, 10)], []),
            ("overlaps the child window", [button(1, 45, 25, 10, 10)], [child]),
            ("overlaps the program text", [button(1, 55, 15, 6, 6)], [text]),
            ("key must be 1 or more", [button(0, 5, 5, 10, 10)], []),
            ("used twice", [button(1, 5, 5, 10, 10), button(1, 20, 5, 10, 10, "other")], []),
            ("name must be unique", [button(1, 5, 5, 10, 10, "a,b")], []),
            ("name must be unique", [button(1, 5, 5, 10, 10, "a"), button(2, 20, 5, 10, 10, "a")], []),
            ("far (95,0 10x10) leaves", [], [Area("far", Rect(95, 0, 10, 10))]),
            ("would list no buttons", [], []),
        ]
        for fragment, buttons, areas in cases:
            with self.subTest(fragment=fragment, buttons=buttons):
                errors = validate(window(buttons, areas))
                self.assertTrue(any(fragment in e for e in errors), errors)

    def test_touching_is_not_overlapping(self):
        # Neighbours on every side of each other, buttons and areas alike.
        buttons = [button(1, 0, 0, 10, 10), button(2, 10, 0, 10, 10), button(3, 0, 10, 10, 10),
                   button(4, 30, 0, 10, 10), button(5, 10, 20, 10, 10)]
        areas = [Area("right", Rect(20, 0, 10, 10)), Area("below", Rect(10, 10, 10, 10), "child")]
        self.assertEqual(validate(window(buttons, areas)), [])

    def test_button_in_a_cut_corner(self):
        o = Outline(100, 60, (bevel(8), Corner(), Corner(), Corner()))
        self.assertTrue(validate(window([button(1, 2, 2, 10, 10)], outline=o)))
        self.assertEqual(validate(window([button(1, 6, 2, 10, 10)], outline=o)), [])

    def test_buttons_without_state_pictures(self):
        errors = validate(window([button(1, 5, 5, 10, 10)], pictures={"normal": "w.JPG"}))
        self.assertTrue(any("needs normal, over and down" in e for e in errors), errors)

    def test_description_lists_keys_in_number_order_with_crlf(self):
        text = ini_text([button(10, 1, 2, 3, 4, "ten"), button(2, 5, 6, 7, 8, "two"), button(9, 0, 0, 1, 1)])
        self.assertEqual(text, "[BUTTONINFO]\r\n2=two,5,6,7,8\r\n9=b9,0,0,1,1\r\n10=ten,1,2,3,4\r\n")

    def test_windows_sharing_a_description_must_agree(self):
        a = window([button(1, 5, 5, 10, 10)], name="a", ini="Shared.ini")
        b = window([button(1, 5, 5, 10, 11)], name="b", ini="Shared.ini")
        c = window([button(1, 5, 5, 10, 10)], name="c", ini="Shared.ini")
        self.assertTrue(any("differently" in e for e in make_skin.check_layout([a, b])))
        self.assertEqual(make_skin.check_layout([a, c]), [])

    def test_file_names_differing_in_case_collide(self):
        a = window([button(1, 5, 5, 10, 10)], name="a", ini="a.ini")
        b = window([button(1, 5, 5, 10, 10)], name="b", ini="b.ini",
                   pictures={"normal": "A_NORMAL.jpg", "over": "b_over.JPG", "down": "b_down.JPG"})
        self.assertTrue(any("also written" in e for e in make_skin.check_layout([a, b])))

    def test_marked_areas(self):
        # Entries that only mark an area need no state pictures of their
        # own but are kept apart from everything else like buttons.
        normal_only = {"normal": "w.JPG"}
        child = Area("list", Rect(0, 40, 100, 20), "child")
        cases = [
            ("", [spot(1, "hot", Rect(5, 5, 10, 10))], [], normal_only, "x.ini"),
            ("overlaps button 2", [spot(1, "hot", Rect(5, 5, 10, 10)), button(2, 14, 14, 10, 10)], [], None,
             "x.ini"),
            ("overlaps button 2", [spot(1, "a", Rect(5, 5, 10, 10)), spot(2, "b", Rect(14, 5, 10, 10))], [],
             normal_only, "x.ini"),
            ("overlaps the child window", [spot(1, "hot", Rect(5, 35, 10, 10))], [child], normal_only, "x.ini"),
            ("needs a description file", [spot(1, "hot", Rect(5, 5, 10, 10))], [], normal_only, None),
            ("needs normal, over and down", [spot(1, "hot", Rect(5, 5, 10, 10)), button(2, 30, 5, 10, 10)], [],
             normal_only, "x.ini"),
        ]
        for fragment, buttons, areas, pictures, ini in cases:
            with self.subTest(fragment=fragment or "accepted", buttons=buttons):
                errors = validate(window(buttons, areas, pictures=pictures, ini=ini))
                if fragment:
                    self.assertTrue(any(fragment in e for e in errors), errors)
                else:
                    self.assertEqual(errors, [])

    def test_marked_areas_are_described_but_not_drawn(self):
        drawn = []
        win = window([spot(3, "hot", Rect(5, 6, 7, 8)), Button(1, "b1", Rect(40, 5, 10, 10),
                                                                 lambda svg, r, st: drawn.append(r))])
        self.assertEqual(ini_text(win.buttons), "[BUTTONINFO]\r\n1=b1,40,5,10,10\r\n3=hot,5,6,7,8\r\n")
        svg = make_skin.state_svg(win, "over")
        self.assertEqual(drawn, [Rect(40, 5, 10, 10)])
        self.assertNotIn("button-3", svg)

    def test_windows_of_one_outline_share_a_mask(self):
        same = Outline(100, 60)
        other = Outline(100, 61)
        a = window([button(1, 5, 5, 10, 10)], name="a", ini="a.ini", outline=same)
        for outline, error in ((same, None), (other, "outline differs")):
            with self.subTest(outline=outline):
                b = window([button(1, 5, 5, 10, 10)], name="b", ini="b.ini", outline=outline)
                b.mask = a.mask
                errors = make_skin.check_layout([a, b])
                if error:
                    self.assertTrue(any(error in e for e in errors), errors)
                else:
                    self.assertEqual(errors, [])
                    self.assertEqual(make_skin.output_names([a, b]).count(a.mask), 1)

    def test_a_picture_is_never_a_mask_of_another_window(self):
        a = window([button(1, 5, 5, 10, 10)], name="a", ini="a.ini")
        b = window([button(1, 5, 5, 10, 10)], name="b", ini="b.ini",
                   pictures={"normal": "a_mask.bmp", "over": "b_over.JPG", "down": "b_down.JPG"})
        self.assertTrue(any("also written" in e for e in make_skin.check_layout([a, b])))

    def test_the_real_windows_pass(self):
        self.assertEqual(make_skin.check_layout(make_skin.WINDOWS), [])


def pixels(w, h, colour=b"\x1f\x1f\x1f"):
    return bytearray(colour * (w * h))


def paint(data, w, x, y, colour):
    data[(y * w + x) * 3:(y * w + x) * 3 + 3] = colour


class RenderedTest(unittest.TestCase):
    W, H = 8, 5

    def win(self, areas=()):
        # A marked area at the right: nothing is drawn for it, so the states
        # must agree there as well.
        return window([button(1, 2, 1, 3, 2), spot(2, "hot", Rect(6, 3, 2, 2))], areas,
                      outline=Outline(self.W, self.H))

    def test_states_may_differ_only_inside_buttons(self):
        cases = [((2, 1), True), ((4, 2), True), ((5, 1), False), ((1, 1), False), ((2, 3), False),
                 ((2, 0), False), ((7, 4), False)]
        for pixel, allowed in cases:
            for state in ("over", "down"):
                with self.subTest(pixel=pixel, state=state):
                    normal = pixels(self.W, self.H)
                    other = pixels(self.W, self.H)
                    paint(other, self.W, *pixel, b"\xff\x08\x08")
                    states = {"normal": bytes(normal), "over": bytes(normal), "down": bytes(normal),
                              state: bytes(other)}
                    if allowed:
                        make_skin.check_states(self.win(), states)
                    else:
                        with self.assertRaisesRegex(make_skin.SkinError, "outside every button"):
                            make_skin.check_states(self.win(), states)

    def test_text_places_must_be_flat(self):
        flat = Area("legend", Rect(0, 3, 8, 2))
        grounded = Area("message", Rect(0, 3, 8, 2), ground="#1f1f1f")
        cases = [
            (flat, None, None),
            (flat, (7, 4), "artwork at \\(7,4\\)"),
            (grounded, None, None),
            (grounded, (0, 3), "the program paints"),
            (Area("message", Rect(0, 3, 8, 2), ground="#000000"), None, "the program paints"),
        ]
        for area, spot, error in cases:
            with self.subTest(area=area, spot=spot):
                data = pixels(self.W, self.H)
                if spot:
                    paint(data, self.W, *spot, b"\x20\x1f\x1f")
                if error is None:
                    make_skin.check_areas(self.win([area]), bytes(data))
                else:
                    with self.assertRaisesRegex(make_skin.SkinError, error):
                        make_skin.check_areas(self.win([area]), bytes(data))


class PictureTest(unittest.TestCase):
    def test_a_shaped_picture_keeps_its_key_colour_in_the_corner(self):
        key = (255, 0, 255)
        shaped = Picture("thumb.bmp", 2, 2, nothing, key)
        plain = Picture("tiles.bmp", 2, 2, nothing)
        magenta_corner = bytes(key) + b"\x10\x10\x10" * 3
        fringe = bytes((250, 0, 255)) + b"\x10\x10\x10" * 3  # anti-aliased: would show as a pink pixel
        cases = [
            (shaped, magenta_corner, None),
            (shaped, fringe, "not the key colour"),
            (shaped, magenta_corner[:9], "not 2x2"),
            (plain, fringe, None),
        ]
        for pic, rgb, error in cases:
            with self.subTest(pic=pic.name, error=error):
                errors = check_picture(pic, rgb)
                if error:
                    self.assertTrue(any(error in e for e in errors), errors)
                else:
                    self.assertEqual(errors, [])

    def test_the_control_pictures_are_written(self):
        names = make_skin.output_names(make_skin.WINDOWS, make_skin.PICTURES)
        for name in ("scroll_bar.bmp", "slider_thumb.bmp"):
            self.assertIn(name, names)


def bmp(w, h, pixel, bpp=24):
    """A bottom-up uncompressed BMP whose pixel(x, y) gives each colour."""
    stride = (w * 3 + 3) & ~3
    rows = b""
    for y in reversed(range(h)):
        row = b"".join(pixel(x, y) for x in range(w))
        rows += row + b"\0" * (stride - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(rows), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 54) + header + rows


class MaskTest(unittest.TestCase):
    def test_mask_must_be_exactly_the_outline(self):
        o = Outline(9, 6, (bevel(3), Corner(), round_(3), Corner()))
        inside = inside_by_runs(o)

        def exact(x, y):
            return b"\0\0\0" if (x, y) in inside else b"\xff\xff\xff"

        def fringe(x, y):
            return b"\x80\x80\x80" if (x, y) == (2, 1) else exact(x, y)

        def off_by_one(x, y):
            return b"\0\0\0" if (x, y) == (0, 2) else exact(x, y)

        win = window(outline=o, ini=None)
        cases = [
            (bmp(9, 6, exact), None),
            (bmp(9, 6, fringe), "pixel \\(2,1\\)"),
            (bmp(9, 6, off_by_one), "pixel \\(0,2\\)"),
            (bmp(8, 6, exact), "expected 9x6 24-bit"),
            (bmp(9, 6, exact, bpp=32), "expected 9x6 24-bit"),
            (b"PK" + bmp(9, 6, exact)[2:], "not a BMP"),
        ]
        with TemporaryDirectory() as tmp:
            path = Path(tmp) / "mask.bmp"
            for data, error in cases:
                with self.subTest(error=error):
                    path.write_bytes(data)
                    if error is None:
                        make_skin.check_mask_bmp(path, win)
                    else:
                        with self.assertRaisesRegex(make_skin.SkinError, error):
                            make_skin.check_mask_bmp(path, win)


# --- the sets at 125, 150 and 200 % -----------------------------------------

class ScaleTest(unittest.TestCase):
    def test_coordinates_round_halves_up_as_the_program_does(self):
        cases = [(1, 150, 2), (3, 150, 5), (2, 125, 3), (6, 125, 8), (13, 125, 16), (7, 200, 14), (0, 150, 0),
                 (-1, 150, -1), (-3, 125, -4), (784, 125, 980), (724, 150, 1086)]
        for v, percent, expected in cases:
            with self.subTest(v=v, percent=percent):
                self.assertEqual(scale(v, percent), expected)

    def test_rectangles_are_scaled_edge_by_edge_so_neighbours_keep_touching(self):
        # 1 px wide columns side by side: at 150 % they come out 2, 1, 2, 1 wide,
        # never overlapping and never leaving a gap.
        row = [Rect(x, 0, 1, 1) for x in range(6)]
        for percent in SCALES:
            with self.subTest(percent=percent):
                scaled = [r.scaled(percent) for r in row]
                for a, b in zip(scaled, scaled[1:]):
                    self.assertEqual(a.right, b.x)
                self.assertEqual(scaled[-1].right, scale(6, percent))
        self.assertEqual([r.scaled(150).w for r in row], [2, 1, 2, 1, 2, 1])
        # Width comes from the edges, not from scaling the width.
        self.assertEqual(Rect(1, 1, 2, 2).scaled(150), Rect(2, 2, 3, 3))

    def test_outline_size_and_corners_are_scaled(self):
        o = Outline(9, 6, (bevel(3), round_(2), Corner(), bevel(1)))
        self.assertEqual(o.scaled(200), Outline(18, 12, (bevel(6), round_(4), Corner(), bevel(2))))
        self.assertEqual(o.scaled(125), Outline(11, 8, (bevel(4), round_(3), Corner("square", 0), bevel(1))))
        win = window()
        self.assertIs(win.scaled(100), win)

    def test_window_geometry_at_a_scale(self):
        win = window([button(1, 2, 1, 3, 2)], [Area("legend", Rect(0, 3, 8, 2))], outline=Outline(8, 5))
        at = win.scaled(150)
        self.assertEqual((at.w, at.h), (12, 8))
        self.assertEqual(at.buttons[0].rect, Rect(3, 2, 5, 3))
        self.assertEqual(at.areas[0].rect, Rect(0, 5, 12, 3))
        self.assertEqual(win.buttons[0].rect, Rect(2, 1, 3, 2), "the window itself stays at 100 %")

    def test_a_button_that_reaches_into_a_corner_only_at_a_scale_is_reported(self):
        o = Outline(40, 30, (round_(5), Corner(), Corner(), Corner()))
        win = window([button(1, 1, 1, 4, 4)], outline=o)
        self.assertEqual(validate(win), [])
        errors = make_skin.check_layout([win])
        for percent in (125, 200):
            self.assertTrue(any("cut corner" in e and e.endswith(f"at {percent} %") for e in errors), errors)
        self.assertFalse(any("at 150 %" in e for e in errors), errors)

    def test_each_scale_lists_every_picture_and_mask_but_no_description(self):
        a = window([button(1, 5, 5, 10, 10)], name="a", ini="a.ini")
        b = window([button(1, 5, 5, 10, 10)], name="b", ini="b.ini")
        b.mask = a.mask
        pic = Picture("tiles.bmp", 2, 2, nothing)
        names = make_skin.output_names([a, b], [pic])
        at_100 = ["a_mask.bmp", "a_normal.JPG", "a_over.JPG", "a_down.JPG", "b_normal.JPG", "b_over.JPG",
                  "b_down.JPG", "tiles.bmp"]
        self.assertEqual(names[:len(at_100) + 2], at_100 + ["a.ini", "b.ini"])
        for percent in (125, 150, 200):
            self.assertEqual([n for n in names if n.startswith(f"{percent}/")],
                             [f"{percent}/{n}" for n in at_100])
        self.assertEqual(len(names), len(at_100) * 4 + 2)

    def test_the_real_skin_lists_every_scale(self):
        names = set(make_skin.output_names(make_skin.WINDOWS, make_skin.PICTURES))
        drawn = [n for n in names if "/" not in n and not n.endswith(".ini")]
        for percent in (125, 150, 200):
            self.assertEqual({f"{percent}/{n}" for n in drawn}, {n for n in names if n.startswith(f"{percent}/")})


class ScaledChecksTest(unittest.TestCase):
    """The checks on rendered pictures, run on a window's geometry at a
    scale: 8 x 5 at 100 % is 12 x 8 at 150 %, its button (2,1 3x2) is
    (3,2 5x3) there."""

    def win(self, areas=()):
        return window([button(1, 2, 1, 3, 2)], areas, outline=Outline(8, 5)).scaled(150)

    def test_states_may_differ_only_inside_the_scaled_buttons(self):
        # (7,4) and (3,2) lie in the scaled button although (7,4) / 1.5 is
        # outside the button at 100 %; the others are just outside it.
        cases = [((3, 2), True), ((7, 4), True), ((8, 2), False), ((2, 3), False), ((5, 1), False),
                 ((5, 5), False)]
        for pixel, allowed in cases:
            with self.subTest(pixel=pixel):
                normal = pixels(12, 8)
                over = pixels(12, 8)
                paint(over, 12, *pixel, b"\xff\x08\x08")
                states = {"normal": bytes(normal), "over": bytes(over), "down": bytes(normal)}
                if allowed:
                    make_skin.check_states(self.win(), states)
                else:
                    with self.assertRaisesRegex(make_skin.SkinError, "outside every button"):
                        make_skin.check_states(self.win(), states)

    def test_text_places_may_take_artwork_on_their_edge_pixels_only_between_whole_scales(self):
        legend = Area("legend", Rect(0, 3, 8, 2))   # (0,5 12x3) at 150 %
        cases = [
            (150, (0, 5), None),          # a corner of the place: an edge pixel
            (150, (11, 6), None),         # its right edge
            (150, (5, 6), "artwork at \\(5,6\\)"),
            (200, (15, 9), "artwork at \\(15,9\\)"),
        ]
        for percent, spot_at, error in cases:
            with self.subTest(percent=percent, spot=spot_at):
                at = window([button(1, 2, 1, 3, 2)], [legend], outline=Outline(8, 5)).scaled(percent)
                data = pixels(at.w, at.h)
                paint(data, at.w, *spot_at, b"\x30\x1f\x1f")
                border = make_skin.area_border(percent)
                if error is None:
                    make_skin.check_areas(at, bytes(data), border)
                else:
                    with self.assertRaisesRegex(make_skin.SkinError, error):
                        make_skin.check_areas(at, bytes(data), border)

    def test_the_scaled_mask_is_the_scaled_outline_exactly(self):
        o = Outline(9, 6, (bevel(3), Corner(), round_(3), Corner()))
        for percent in SCALES:
            at = window(outline=o, ini=None).scaled(percent)
            with TemporaryDirectory() as tmp:
                path = Path(tmp) / "mask.bmp"
                with self.subTest(percent=percent, mask="written"):
                    path.write_bytes(make_skin.mask_bmp(at))
                    make_skin.check_mask_bmp(path, at)
                if percent == 100:
                    continue
                # The corners left at their 100 % size: the outline of a
                # window merely made larger.
                unscaled_corners = window(outline=Outline(at.w, at.h, o.corners), ini=None)
                with self.subTest(percent=percent, mask="corners not scaled"):
                    path.write_bytes(make_skin.mask_bmp(unscaled_corners))
                    with self.assertRaisesRegex(make_skin.SkinError, "not the outline's exact"):
                        make_skin.check_mask_bmp(path, at)


class ScaledPictureTest(unittest.TestCase):
    def test_a_grid_stays_whole_tiles(self):
        tiles = Picture("scroll.bmp", 9 * 13, 3 * 16, nothing, grid=(9, 3))
        plain = Picture("plain.bmp", 9 * 13, 3 * 16, nothing)
        cases = [(tiles, 100, (117, 48)), (tiles, 125, (144, 60)), (tiles, 150, (180, 72)),
                 (tiles, 200, (234, 96)), (plain, 125, (146, 60))]
        for pic, percent, size in cases:
            with self.subTest(pic=pic.name, percent=percent):
                self.assertEqual(pic.size_at(percent), size)
                self.assertEqual(check_picture(pic, b"\0" * (size[0] * size[1] * 3), percent), [])
        # The picture scaled as a whole is two columns too wide for 16 px tiles.
        self.assertTrue(any("not 144x60" in e for e in check_picture(tiles, b"\0" * (146 * 60 * 3), 125)))
        uneven = Picture("uneven.bmp", 10, 6, nothing, grid=(3, 2))
        self.assertTrue(any("equal tiles" in e for e in check_picture(uneven, b"\0" * 180)))

    def test_edges_blended_into_the_key_colour_are_found(self):
        black, magenta = (0, 0, 0), (255, 0, 255)

        def picture(row, key):
            return b"".join(bytes(c) for c in row), len(row), 1, key

        red, grey, white, body = (255, 8, 8), (158, 158, 158), (253, 253, 253), (106, 106, 106)
        cases = [
            ("crisp on black", [black, red, red, black], black, None),
            ("smoothed into black", [black, (96, 3, 3), red, black], black, (1, 0)),
            ("smoothed into magenta", [magenta, (180, 53, 180), body, magenta], magenta, (1, 0)),
            ("crisp on magenta", [magenta, body, (60, 60, 60), magenta], magenta, None),
            # Grey between black and white cannot be told from a blend.
            ("grey beside white", [black, grey, white, black], black, (1, 0)),
            ("dark red away from the key", [black, red, (96, 3, 3), red, black], black, None),
        ]
        for what, row, key, fringe in cases:
            with self.subTest(what):
                rgb, w, h, key = picture(row, key)
                self.assertEqual(key_fringe(rgb, w, h, key), fringe)
        pic = Picture("thumb.bmp", 4, 1, nothing, magenta)
        rgb = b"".join(bytes(c) for c in [magenta, (180, 53, 180), body, magenta])
        self.assertTrue(any("blends into the key colour" in e for e in check_picture(pic, rgb)))

    def test_the_real_grid_and_key_pictures_say_so(self):
        named = {pic.name: pic for pic in make_skin.PICTURES}
        self.assertEqual(named["scroll_bar.bmp"].grid, (9, 3))
        self.assertEqual(named["slider_thumb.bmp"].key, (255, 0, 255))
        for name in ("row_macro.bmp", "row_key.bmp"):
            self.assertEqual(named[name].key, (0, 0, 0))


class SnapTest(unittest.TestCase):
    def test_whole_pixel_edges_land_on_the_programs_pixels(self):
        # (2,1 1x1) has its edges at 2, 3 and 1, 2: at 125 % 2.5, 3.75 and
        # 1.25, 2.5, which the program rounds to 3, 4 and 1, 3. A rectangle
        # drawn in between would leave a blended pixel on each side.
        cases = [(100, (2, 1, 3, 2)), (125, (3, 1, 4, 3)), (150, (3, 2, 5, 3)), (200, (4, 2, 6, 4))]
        for percent, device in cases:
            with self.subTest(percent=percent), art.at_scale(percent):
                xml = art.rect(2, 1, 1, 1, "#fff")
                x, y, w, h = (float(xml.split(f'{a}="')[1].split('"')[0]) for a in ("x", "y", "width", "height"))
                f = percent / 100
                self.assertEqual(tuple(round(v * f, 9) for v in (x, y, x + w, y + h)), device)
        with art.at_scale(125):
            self.assertIn('x="2.5"', art.rect(2.5, 1, 1, 1, "#fff"), "only whole coordinates move")

    def test_each_thread_draws_at_its_own_scale(self):
        # The windows are drawn on several threads at once, each at its own
        # scale: one's scale must not move another's edges.
        seen = []
        with art.at_scale(125):
            worker = threading.Thread(target=lambda: seen.append(art.rect(2, 1, 1, 1, "#fff")))
            worker.start()
            worker.join()
            here = art.rect(2, 1, 1, 1, "#fff")
        self.assertEqual(seen, ['<rect x="2" y="1" width="1" height="1" fill="#fff"/>'])
        self.assertNotEqual(here, seen[0])



TOOLS = shutil.which("rsvg-convert") and shutil.which("convert")


@unittest.skipUnless(TOOLS, "rsvg-convert and ImageMagick draw the pictures")
class RenderedAtScaleTest(unittest.TestCase):
    """Small pictures drawn through the generator's own path at every
    scale, to see the pixels the program will get."""

    def render(self, svg_text, w, h):
        tools = make_skin.Tools("rsvg-convert", "convert")
        with TemporaryDirectory() as tmp:
            svg = Path(tmp) / "p.svg"
            svg.write_text(svg_text, encoding="utf-8")
            tools.rasterise(svg, Path(tmp) / "p.png")
            return tools.rgb(Path(tmp) / "p.png", w, h)

    def test_buttons_are_cut_at_whole_pixels_and_the_frame_follows_the_mask(self):
        red, white, grey = b"\xff\x00\x00", b"\xff\xff\xff", b"\x1f\x1f\x1f"
        o = Outline(23, 14, (bevel(4), round_(3), bevel(2), round_(5)))

        def background(svg, win):
            art.outline_fill(svg, o, 0, 0, "#1f1f1f")
            art.outline_ring(svg, o, 0, 0, "#ff0000")

        def look(svg, r, state):
            # Spills a pixel beyond its rectangle on every side: the clip
            # must hold it exactly at the scaled edges.
            if state != "normal":
                svg.add(art.rect(r.x - 1, r.y - 1, r.w + 2, r.h + 2, "#ffffff"))

        win = Window("w", o, "w_mask.bmp", {s: f"w_{s}.JPG" for s in ("normal", "over", "down")}, background,
                     [Button(1, "b", Rect(5, 3, 7, 5), look)], [], "w.ini")
        for percent in SCALES:
            with self.subTest(percent=percent):
                at = win.scaled(percent)
                states = {state: self.render(make_skin.state_svg(win, state, percent), at.w, at.h)
                          for state in ("normal", "over", "down")}
                make_skin.check_states(at, states)
                inside = at.buttons[0].rect
                rows = at.outline.runs()
                frame = {(x, y) for y, segs in enumerate(ring(rows, 0) if percent == 100 else
                                                          art.band(rows, 0, scale(1, percent)))
                         for a, b in segs for x in range(a, b)}
                for y in range(at.h):
                    for x in range(at.w):
                        got = states["over"][(y * at.w + x) * 3:(y * at.w + x) * 3 + 3]
                        if inside.x <= x < inside.right and inside.y <= y < inside.bottom:
                            want = white
                        elif rows[y] is None or not rows[y][0] <= x < rows[y][1]:
                            want = b"\0\0\0"  # outside the outline: nothing drawn
                        else:
                            want = red if (x, y) in frame else grey
                        self.assertEqual(got, want, (x, y))

    def test_a_grid_keeps_every_tile_in_its_own_cell(self):
        colours = ["#ff0000", "#00ff00", "#0000ff", "#ffff00", "#00ffff", "#ff00ff"]

        def draw(svg):
            for i, colour in enumerate(colours):
                svg.add(art.rect((i % 3) * 13, (i // 3) * 16, 13, 16, colour))

        pic = Picture("tiles.bmp", 39, 32, draw, grid=(3, 2))
        for percent in SCALES:
            with self.subTest(percent=percent):
                w, h = pic.size_at(percent)
                tile_w, tile_h = w // 3, h // 2
                rgb = self.render(make_skin.picture_svg(pic, percent), w, h)
                for y in range(h):
                    for x in range(w):
                        i = (y // tile_h) * 3 + x // tile_w
                        self.assertEqual(rgb[(y * w + x) * 3:(y * w + x) * 3 + 3].hex(), colours[i][1:], (x, y))

    def test_a_key_coloured_picture_keeps_clean_edges(self):
        def draw(svg):
            svg.add(art.rect(0, 0, 12, 12, "#000000"))
            svg.add('<circle cx="6" cy="6" r="4.5" fill="none" stroke="#ff0808" stroke-width="1.6"/>')

        for key in ((0, 0, 0), None):
            pic = Picture("row.bmp", 12, 12, draw, key)
            for percent in SCALES:
                with self.subTest(key=key, percent=percent):
                    w, h = pic.size_at(percent)
                    rgb = self.render(make_skin.picture_svg(pic, percent), w, h)
                    fringe = key_fringe(rgb, w, h, (0, 0, 0))
                    if key:
                        self.assertIsNone(fringe)
                    else:
                        self.assertIsNotNone(fringe, "without a key the ring is smoothed, and the check sees it")


if __name__ == "__main__":
    unittest.main()
