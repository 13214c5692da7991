#!/usr/bin/env python3
"""Checks of the skin generator's own checks, on small made-up windows:
each case is a fault the program would show (a cut-out that drifts, a
button on text, a mask with a grey fringe) and must be caught.

    python3 skins/test_make_skin.py
"""

import sys

sys.dont_write_bytecode = True

import struct  # noqa: E402
import unittest  # noqa: E402
from pathlib import Path  # noqa: E402
from tempfile import TemporaryDirectory  # noqa: E402

sys.path.insert(0, str(Path(__file__).resolve().parent))

import make_skin  # noqa: E402
from layout import (Area, Button, Corner, Outline, Picture, Rect, Window, bevel, check_picture,  # noqa: E402
                    ini_text, ring, round_, spot, validate)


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


if __name__ == "__main__":
    unittest.main()
