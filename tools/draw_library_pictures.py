#!/usr/bin/env python3
"""Draws the pictures of the fastener library tools, of the drawer kinds and their fields,
and the program's icon as PNG files.

The pictures are simple schematic sketches made for this program: panels as grey
rectangles, holes as dark circles and their drilling as lines. Run from the tree's root;
the files land in fastenerlib/widgets/resources/, boxes/widgets/resources/ (whose Qt
resource file is written as well) and app/desktop/icons/. Only the standard library is
used.
"""
import math
import os
import sys
import struct
import zlib

PANEL = (0xDE, 0xC8, 0x9E, 255)
EDGE = (0x6B, 0x55, 0x30, 255)
HOLE = (0x30, 0x30, 0x30, 255)
METAL = (0x90, 0x90, 0x98, 255)
BLUE = (0x20, 0x50, 0xB0, 255)
RED = (0xC0, 0x20, 0x20, 255)
GREEN = (0x20, 0x90, 0x30, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


class Canvas:
    def __init__(self, w, h, bg=CLEAR):
        self.w, self.h = w, h
        self.px = [[bg] * w for _ in range(h)]

    def dot(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill_rect(self, x0, y0, x1, y1, c):
        for y in range(int(y0), int(y1)):
            for x in range(int(x0), int(x1)):
                self.dot(x, y, c)

    def rect(self, x0, y0, x1, y1, fill, edge=EDGE):
        self.fill_rect(x0, y0, x1, y1, fill)
        self.line(x0, y0, x1 - 1, y0, edge)
        self.line(x0, y1 - 1, x1 - 1, y1 - 1, edge)
        self.line(x0, y0, x0, y1 - 1, edge)
        self.line(x1 - 1, y0, x1 - 1, y1 - 1, edge)

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(width):
                for dy in range(width):
                    self.dot(x + dx - width // 2, y + dy - width // 2, c)

    def circle(self, cx, cy, r, c, filled=True):
        for y in range(int(cy - r) - 1, int(cy + r) + 2):
            for x in range(int(cx - r) - 1, int(cx + r) + 2):
                d = math.hypot(x - cx, y - cy)
                if (filled and d <= r) or (not filled and abs(d - r) < 0.6):
                    self.dot(x, y, c)

    def png(self, path):
        raw = b"".join(b"\0" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

        data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


# --- tree pictures, 16 x 16, index order of the browser's table -----------------------

def tree_picture(i):
    c = Canvas(16, 16)
    if i == 0:      # anything else: a small box
        c.rect(3, 3, 13, 13, METAL)
    elif i == 1:    # folder
        c.rect(1, 4, 15, 14, (0xF0, 0xC8, 0x50, 255), EDGE)
        c.fill_rect(2, 2, 7, 4, (0xF0, 0xC8, 0x50, 255))
    elif i == 4:    # two faces at a corner
        c.rect(1, 9, 15, 14, PANEL); c.rect(1, 1, 6, 9, PANEL); c.rect(6, 5, 10, 9, METAL)
    elif i == 5:    # face to butt: screw
        c.rect(1, 1, 15, 6, PANEL); c.rect(5, 6, 11, 15, PANEL); c.line(8, 2, 8, 13, HOLE, 2)
    elif i == 6:    # shelf pin
        c.rect(1, 1, 7, 15, PANEL); c.line(7, 8, 14, 8, METAL, 3)
    elif i == 7:    # pin
        c.rect(1, 1, 15, 6, PANEL); c.rect(5, 6, 11, 15, PANEL); c.rect(7, 3, 10, 12, (0xC8, 0xA0, 0x60, 255))
    elif i == 8:    # minifix
        c.rect(1, 1, 15, 6, PANEL); c.rect(5, 6, 11, 15, PANEL); c.circle(8, 10, 3, METAL); c.line(8, 2, 8, 8, HOLE)
    elif i == 9:    # hole
        c.rect(1, 1, 15, 15, PANEL); c.circle(8, 8, 4, HOLE)
    elif i == 10:   # hinge
        c.rect(1, 1, 6, 15, PANEL); c.circle(10, 8, 4, METAL); c.line(6, 8, 14, 8, EDGE)
    elif i == 12:   # face edge / double minifix
        c.rect(1, 6, 15, 10, PANEL); c.circle(4, 8, 2, METAL); c.circle(12, 8, 2, METAL)
    elif i == 13:   # face / cabinet handle
        c.rect(1, 10, 15, 15, PANEL); c.line(3, 9, 3, 4, METAL, 2); c.line(13, 9, 13, 4, METAL, 2); c.line(3, 4, 13, 4, METAL, 2)
    elif i == 14:   # knob handle
        c.rect(1, 10, 15, 15, PANEL); c.circle(8, 6, 4, METAL)
    elif i == 15:   # joint scheme
        c.rect(1, 1, 15, 5, PANEL); c.rect(1, 5, 5, 15, PANEL)
        for y in (7, 10, 13):
            c.dot(3, y, RED); c.dot(3, y + 1, RED)
    else:           # 2, 3, 11: spare pictures
        c.rect(2, 2, 14, 14, (0xD0, 0xD8, 0xF0, 255), BLUE)
    return c


def mark():
    c = Canvas(7, 7)
    c.circle(3, 3, 3, GREEN)
    c.line(1, 3, 5, 3, WHITE); c.line(3, 1, 3, 5, WHITE)
    return c


# --- kind pictures of the group editor, 200 x 160 -------------------------------------

def kind_picture(name):
    c = Canvas(200, 160, WHITE)

    def dim(x0, y0, x1, y1, label_color=BLUE):
        c.line(x0, y0, x1, y1, label_color)
        for x, y in ((x0, y0), (x1, y1)):
            c.circle(x, y, 2, label_color)

    if name in ("SCREW", "PIN", "MINIFIX", "DBLMINIFIX"):
        c.rect(20, 20, 180, 56, PANEL)              # the panel laid on the edge of
        c.rect(80, 56, 120, 150, PANEL)             # the panel standing on its edge
        if name == "SCREW":
            c.fill_rect(96, 22, 104, 130, HOLE); c.fill_rect(90, 20, 110, 28, HOLE)
        elif name == "PIN":
            c.fill_rect(94, 30, 106, 120, (0xC8, 0xA0, 0x60, 255))
        elif name == "MINIFIX":
            c.circle(100, 38, 14, METAL); c.fill_rect(97, 38, 103, 120, HOLE)
        else:
            c.rect(10, 56, 50, 150, PANEL); c.rect(150, 56, 190, 150, PANEL)
            c.circle(30, 90, 10, METAL); c.circle(170, 90, 10, METAL); c.fill_rect(30, 88, 170, 92, HOLE)
        dim(20, 10, 180, 10)
    elif name in ("HINGE", "HINGE180"):
        c.rect(20, 20, 60, 150, PANEL)
        c.rect(60, 20, 180, 60 if name == "HINGE" else 50, PANEL)
        c.circle(110, 40, 17, METAL); c.rect(60, 70, 140, 90, METAL)
        dim(70, 110, 140, 110)
    elif name in ("HOLE", "BLINDHOLE"):
        c.rect(20, 50, 180, 110, PANEL)
        depth = 110 if name == "HOLE" else 85
        c.fill_rect(90, 50, 110, depth, HOLE)
        dim(90, 40, 110, 40); dim(125, 50, 125, depth)
    elif name == "LCORNER":
        c.rect(20, 110, 180, 146, PANEL); c.rect(20, 14, 56, 110, PANEL)
        c.rect(56, 70, 100, 110, METAL); c.line(78, 70, 78, 146, HOLE, 3); c.line(20, 90, 100, 90, HOLE, 3)
    elif name == "SHELFPIN":
        c.rect(20, 14, 70, 150, PANEL); c.rect(70, 60, 180, 80, METAL)
        c.fill_rect(40, 62, 70, 78, HOLE); dim(20, 100, 70, 100)
    elif name == "KNOBHANDLE":
        c.rect(20, 110, 180, 146, PANEL); c.circle(100, 60, 30, METAL); c.fill_rect(95, 90, 105, 140, HOLE)
    elif name == "CABINETHANDLE":
        c.rect(20, 110, 180, 146, PANEL)
        c.line(50, 110, 50, 50, METAL, 6); c.line(150, 110, 150, 50, METAL, 6); c.line(50, 50, 150, 50, METAL, 6)
        dim(50, 30, 150, 30)
    return c


KINDS = ["SCREW", "MINIFIX", "PIN", "HINGE", "HINGE180", "HOLE", "BLINDHOLE", "LCORNER", "SHELFPIN",
         "DBLMINIFIX", "KNOBHANDLE", "CABINETHANDLE"]


# --- pictures of the drawer kinds and their fields -------------------------------------
#
# Each picture is a schematic of the drawer part a field or a choice is about: panels in
# section (grey-brown), metal parts (grey), the part in question in colour and the
# dimension the field sets as a blue arrow with its letter.

FACADE = (0xE8, 0xD8, 0xB0, 255)
NICHE = (0xF4, 0xF4, 0xF4, 255)
FOCUS = (0xF0, 0xB0, 0x40, 255)     # the part a choice is about
GROOVE = (0x50, 0x50, 0x50, 255)

# A 3 x 5 font for the letters of the dimensions.
GLYPHS = {
    "0": ["111", "101", "101", "101", "111"], "1": ["010", "110", "010", "010", "111"],
    "2": ["111", "001", "111", "100", "111"], "3": ["111", "001", "111", "001", "111"],
    "X": ["101", "101", "010", "101", "101"], "Y": ["101", "101", "010", "010", "010"],
    "H": ["101", "101", "111", "101", "101"], "G": ["111", "100", "101", "101", "111"],
    "L": ["100", "100", "100", "100", "111"], "Z": ["111", "001", "010", "100", "111"],
    "A": ["010", "101", "111", "101", "101"], "B": ["110", "101", "110", "101", "110"],
    "S": ["111", "100", "111", "001", "111"], "F": ["111", "100", "110", "100", "100"],
    "N": ["101", "111", "111", "111", "101"], "D": ["110", "101", "101", "101", "110"],
    "-": ["000", "000", "111", "000", "000"], "+": ["000", "010", "111", "010", "000"],
    "=": ["000", "111", "000", "111", "000"], " ": ["000", "000", "000", "000", "000"],
}


def text(c, x, y, label, color=BLUE, scale=2):
    for ch in label:
        rows = GLYPHS.get(ch, GLYPHS[" "])
        for j, row in enumerate(rows):
            for i, bit in enumerate(row):
                if bit == "1":
                    c.fill_rect(x + i * scale, y + j * scale, x + (i + 1) * scale, y + (j + 1) * scale, color)
        x += 4 * scale


def arrow(c, x0, y0, x1, y1, label="", color=BLUE):
    """A dimension: a line with a head at each end and its letter beside the middle."""
    c.line(x0, y0, x1, y1, color)
    length = math.hypot(x1 - x0, y1 - y0) or 1
    ux, uy = (x1 - x0) / length, (y1 - y0) / length
    for (px, py, sx) in ((x0, y0, 1), (x1, y1, -1)):
        for k in range(1, 5):
            c.dot(px + sx * ux * k - uy * k * 0.6, py + sx * uy * k + ux * k * 0.6, color)
            c.dot(px + sx * ux * k + uy * k * 0.6, py + sx * uy * k - ux * k * 0.6, color)
    if label:
        mx, my = (x0 + x1) / 2, (y0 + y1) / 2
        if abs(ux) > abs(uy):
            text(c, mx - len(label) * 4, my - 13, label, color)
        else:
            text(c, mx + 4, my - 5, label, color)


def drawer_front(c, x0, y0, x1, y1, bottom, rails):
    """A drawer box in front section: two sides, a bottom of the kind given, rails."""
    t = 8                                   # panel thickness
    c.rect(x0, y0, x0 + t, y1, PANEL)
    c.rect(x1 - t, y0, x1, y1, PANEL)
    if bottom == "cuts":                    # in grooves of the sides
        c.rect(x0 + t - 4, y1 - 16, x1 - t + 4, y1 - 12, FOCUS)
        c.fill_rect(x0 + t - 4, y1 - 17, x0 + t, y1 - 11, GROOVE)
        c.fill_rect(x1 - t, y1 - 17, x1 - t + 4, y1 - 11, GROOVE)
        c.rect(x0 + t - 4, y1 - 16, x1 - t + 4, y1 - 12, FOCUS)
    elif bottom == "dvp":                   # thin board under the sides
        c.rect(x0, y1, x1, y1 + 4, FOCUS)
    elif bottom == "dsp":                   # chipboard under the sides
        c.rect(x0, y1, x1, y1 + 9, FOCUS)
    elif bottom == "insert":                # between the sides
        c.rect(x0 + t, y1 - 9, x1 - t, y1, FOCUS)
    low = y1 + (4 if bottom == "dvp" else 9 if bottom == "dsp" else 0)
    if rails == "bottom":
        c.rect(x0 - 2, low, x0 + 14, low + 6, METAL); c.rect(x1 - 14, low, x1 + 2, low + 6, METAL)
    elif rails == "side":
        c.rect(x0 - 6, (y0 + y1) // 2, x0, (y0 + y1) // 2 + 14, METAL)
        c.rect(x1, (y0 + y1) // 2, x1 + 6, (y0 + y1) // 2 + 14, METAL)
    elif rails == "under":
        c.rect(x0 + 10, low, x0 + 24, low + 8, METAL); c.rect(x1 - 24, low, x1 - 10, low + 8, METAL)


def drawer_side(c, x0, y0, x1, y1, facade=True, color=PANEL):
    """A drawer in side section, its facade on the left: side, bottom, facade."""
    c.rect(x0 + 8, y0, x1, y1, NICHE, EDGE)                 # the side seen from within
    c.rect(x0 + 8, y1 - 8, x1, y1, color)                   # the bottom
    c.rect(x1 - 8, y0, x1, y1, PANEL)                        # the back panel
    c.rect(x0 + 8, y0, x0 + 16, y1, PANEL)                   # the front panel
    if facade:
        c.rect(x0, y0 - 8, x0 + 8, y1 + 8, FACADE)


def holes_row(c, x0, x1, y, n=3, r=3):
    for i in range(n):
        c.circle(x0 + (x1 - x0) * (i + 0.5) / n, y, r, HOLE)


def bottom_picture(name):
    c = Canvas(180, 135, WHITE)
    bottom = ("cuts" if "CutsPanels" in name else "dvp" if "DVP" in name else "dsp" if "DSP" in name
              else "insert")
    rails = "under" if "UnderBottom" in name else "side" if "RailSide" in name else "bottom"
    drawer_front(c, 30, 20, 150, 100, bottom, rails)
    if name.endswith("_Cut"):               # a groove in the facade as well
        c.rect(4, 14, 16, 118, FACADE); c.fill_rect(10, 96, 16, 102, GROOVE)
    return c


def construction_picture(n):
    """The seven constructions, top view: facade below, sides, front and back panels."""
    c = Canvas(40, 40, WHITE)
    front_over = n in (1, 3, 5)             # front and back run over the sides' ends
    false_panel = n <= 4
    # sides
    sy0, sy1 = (9, 31) if front_over else (5, 35)
    c.rect(6, sy0, 10, sy1, PANEL); c.rect(30, sy0, 34, sy1, PANEL)
    # back
    if front_over or n in (3, 4):
        c.rect(6, 5, 34, 9, PANEL)
    else:
        c.rect(10, 5, 30, 9, PANEL)
    # front: a false panel, or the facade itself
    if false_panel:
        if front_over or n == 3:
            c.rect(6, 31, 34, 35, FOCUS)
        else:
            c.rect(10, 31, 30, 35, FOCUS)
        c.rect(3, 35, 37, 39, FACADE)
    else:
        c.rect(3, 35 if n != 7 else 31, 37, 39, FACADE)
    return c


def facade_cut_picture(name):
    c = Canvas(120, 90, WHITE)
    c.rect(10, 10, 110, 80, FACADE)
    if name == "FacadeCutType1":            # sawn through from edge to edge
        c.fill_rect(10, 56, 110, 62, GROOVE)
    else:                                   # milled, stopped Y short of the edges
        c.fill_rect(30, 56, 90, 62, GROOVE)
        arrow(c, 10, 70, 30, 70, "Y")
    return c


def adv_picture(name):
    c = Canvas(120, 90, WHITE)
    if name == "StandartAdv1":              # niche depth = box length + value
        c.rect(10, 20, 110, 70, NICHE, EDGE); c.rect(14, 26, 90, 64, PANEL)
        arrow(c, 90, 78, 110, 78, "L")
    elif name == "StandartAdv2":            # box length = rail length - value
        c.rect(10, 60, 110, 66, METAL); c.rect(10, 24, 92, 58, PANEL)
        arrow(c, 92, 76, 110, 76, "L")
    elif name == "StandartAdv3":            # gap of a laid-on bottom
        c.rect(20, 20, 30, 60, PANEL); c.rect(90, 20, 100, 60, PANEL)
        c.rect(24, 64, 96, 70, FOCUS)
        arrow(c, 104, 60, 104, 64, "Z"); c.line(100, 60, 110, 60, BLUE); c.line(96, 64, 110, 64, BLUE)
    elif name == "BoardAdv1":               # the shelf in its niche
        c.rect(10, 20, 110, 74, NICHE, EDGE); c.rect(14, 50, 106, 58, FOCUS)
        arrow(c, 14, 40, 106, 40, "L")
    elif name in ("YminNapr", "YMinBox"):   # free heights above and below the box
        c.rect(20, 6, 100, 84, NICHE, EDGE)
        if name == "YMinBox":
            c.rect(30, 26, 90, 64, METAL)
        else:
            c.rect(30, 26, 90, 64, PANEL); c.rect(30, 64, 90, 68, METAL)
        arrow(c, 60, 6, 60, 26, "Y1"); arrow(c, 60, 68 if name == "YminNapr" else 64, 60, 84, "Y2")
    return c


def back_picture(name):
    """The back or false panel seen from behind, with its holes or its cut-out."""
    c = Canvas(160, 120, WHITE)
    inset = name.endswith("Vkl")            # between the sides, or over their ends
    x0, x1 = (30, 130) if inset else (20, 140)
    c.rect(20, 20, 30, 100, PANEL); c.rect(130, 20, 140, 100, PANEL)
    c.rect(x0, 30, x1, 100, FOCUS)
    if "Holes" in name:
        bottom_row = 92 if "CutPanelsAndInsert" in name else 88
        for x in (25, 135) if not inset else (35, 125):
            for y in (45, 70, bottom_row):
                c.circle(x, y, 3, HOLE)
        if "CutSides" in name:
            c.fill_rect(20, 94, 140, 98, GROOVE)
    else:                                   # the cut-out for the rails above the bottom
        c.fill_rect(x0, 84, x0 + 22, 100, WHITE); c.fill_rect(x1 - 22, 84, x1, 100, WHITE)
        arrow(c, x0, 108, x0 + 22, 108, "X")
    return c


def side_holes_picture(name):
    """The side of a drawer or a section with its rail holes and where they are measured from."""
    c = Canvas(160, 120, WHITE)
    from_facade = name.endswith("Facade") or name in ("SVERBOKFAS", "NaprBokFacade")
    edge = "Torec" in name
    if name.startswith("NaprBok"):          # the rail on a section's side
        c.rect(20, 20, 140, 100, PANEL)
        c.rect(20, 70, 140, 78, METAL)
        holes_row(c, 40, 140, 74, 3, 2)
        c.rect(10, 14, 20, 106, FACADE if from_facade else METAL)
        arrow(c, 20, 90, 60, 90, "X")
        return c
    if edge:                                # holes in the side's end
        c.rect(60, 10, 100, 110, PANEL)
        for y in (30, 55, 80):
            c.circle(80, y, 4, HOLE)
        c.rect(20 if from_facade else 100, 10, 60 if from_facade else 140, 110, FACADE if from_facade else NICHE)
        arrow(c, 80, 10, 80, 30, "Y")
    else:                                   # holes in the side's face
        c.rect(20, 30, 140, 90, PANEL)
        holes_row(c, 30, 130, 60, 4, 3)
        base_x = 20 if from_facade else 140
        c.rect(base_x - 8 if from_facade else base_x, 22, base_x if from_facade else base_x + 8, 98,
               FACADE if from_facade else METAL)
        arrow(c, base_x, 104, 42 if from_facade else 118, 104, "X")
    return c


def metal_box_picture(name):
    """A drawer on a metal system in side section: metal side, bottom, front and back."""
    c = Canvas(160, 120, WHITE)
    c.rect(26, 40, 140, 90, METAL)           # the metal side
    top = name.endswith("Top")
    c.rect(26, 90, 140, 98, PANEL)           # the bottom
    c.rect(132, 30 if top else 40, 140, 90 if top else 98, FOCUS)  # the back, on or behind the bottom
    if "Falsity" in name:                   # an inner front panel behind the facade
        c.rect(26, 40, 34, 98, PANEL); c.rect(14, 20, 22, 108, FACADE)
    else:
        c.rect(14, 20, 26, 108, FACADE)
    return c


def fixing_picture(name):
    """Where the holes of the facade, the front, the back or the bottom are measured from."""
    c = Canvas(160, 120, WHITE)
    if name == "USTDNO2":                   # the bottom seen from below, holes along its edges
        c.rect(20, 20, 140, 100, FOCUS)
        holes_row(c, 30, 130, 28, 4); holes_row(c, 30, 130, 92, 4)
        arrow(c, 20, 110, 42, 110, "X")
        return c
    if name == "USTPEREDZAD":               # front and back panel between the sides
        c.rect(20, 20, 30, 100, PANEL); c.rect(130, 20, 140, 100, PANEL)
        c.rect(30, 24, 130, 32, FOCUS); c.rect(30, 88, 130, 96, FOCUS)
        return c
    panel = FACADE if name == "USTFAS" else FOCUS
    c.rect(30, 20, 130, 100, panel)
    from_top = "VERH" in name
    for x in (40, 120):
        for y in ((36, 60) if from_top else (60, 84)):
            c.circle(x, y, 3, HOLE)
    if name.endswith("_SZ"):                # the back behind the bottom
        c.rect(30, 100, 130, 108, PANEL)
    else:
        c.rect(36, 92, 124, 100, PANEL)
    if from_top:
        arrow(c, 142, 20, 142, 36, "Y")
    else:
        arrow(c, 142, 84, 142, 100, "Y")
    return c


def rails_shelf_picture():
    c = Canvas(180, 135, WHITE)
    c.rect(20, 60, 160, 70, FOCUS)                            # the shelf
    c.rect(14, 70, 34, 76, METAL); c.rect(146, 70, 166, 76, METAL)  # rails under it
    c.rect(6, 20, 14, 120, PANEL); c.rect(166, 20, 174, 120, PANEL)
    return c


def box_picture(name):
    c = Canvas(240, 180, WHITE)
    c.rect(20, 20, 220, 160, NICHE, EDGE)    # the niche
    if name == "MainHeightKorob":           # the height taken by the box itself
        c.rect(40, 70, 200, 150, PANEL); arrow(c, 210, 70, 210, 150, "H")
    elif name == "MainHeightFacade":        # the height taken by the facade
        c.rect(40, 70, 200, 150, PANEL); c.rect(30, 40, 210, 156, FACADE)
        arrow(c, 214, 40, 214, 70, "H")
    elif name == "BoxFrame":                # a box on its guide rails
        c.rect(40, 70, 200, 150, PANEL); c.rect(36, 140, 204, 150, METAL)
    elif name == "FrameBoxesGuideRails":    # guide rails along the niche
        c.rect(24, 130, 216, 142, METAL); c.rect(24, 80, 216, 92, METAL)
        arrow(c, 24, 110, 216, 110, "L")
    return c


BOXES = ["MainHeightKorob", "MainHeightFacade", "BoxFrame", "FrameBoxesGuideRails"]
BOTTOMS = ["StandBotCutsPanelsRailBottom", "StandBotCutsPanelsRailSide", "StandBotCutsPanelsRailUnderBottom",
           "StandBotAddOnPanelDVPRailBottom", "StandBotAddOnPanelDVPRailSide",
           "StandBotAddOnPanelDSPRailBottom", "StandBotAddOnPanelDSPRailSide",
           "StandBotInsertPanelRailBottom", "StandBotInsertPanelRailSide", "StandBotInsertPanelRailUnderBottom"]
# Bottoms 0 to 2 with a groove in the facade as well.
BOTTOMS += [n + "_Cut" for n in BOTTOMS if "Insert" not in n and "DSP" not in n]
ADVS = ["StandartAdv1", "StandartAdv2", "StandartAdv3", "BoardAdv1", "YminNapr", "YMinBox"]
BACKS = [p + s for p in ("StandHolesBackCutPanelsAndInsert", "StandHolesBackCutSides", "StandCutBack", "StandCutFalsity")
         for s in ("Nakl", "Vkl")]
SIDES = ["StandHolesSidePlastBaseFacade", "StandHolesSidePlastBaseBack", "StandHolesSideTorecBaseFacade",
         "StandHolesSideTorecBaseBack", "SVERBOKFAS", "SVERBOKZAD", "NaprBokFacade", "NaprBokSys"]
METALS = ["MetaBoxParamsFalsityBackTop", "MetaBoxParamsFalsityBackBottom", "MetaBoxParamsFacadeBackTop",
          "MetaBoxParamsFacadeBackBottom"]
FIXINGS = ["USTFAS", "USTFALSHBAZANIZ", "USTFALSHBAZAVERH", "USTZADBAZANIZ", "USTZADBAZAVERH",
           "USTZADBAZANIZ_SZ", "USTZADBAZAVERH_SZ", "USTDNO2", "USTPEREDZAD"]


def drawer_pictures():
    """Every picture of the drawer frames, by its resource name."""
    pictures = {name: box_picture(name) for name in BOXES}
    pictures.update({name: bottom_picture(name) for name in BOTTOMS})
    pictures.update({name: adv_picture(name) for name in ADVS})
    pictures.update({name: back_picture(name) for name in BACKS})
    pictures.update({name: side_holes_picture(name) for name in SIDES})
    pictures.update({name: metal_box_picture(name) for name in METALS})
    pictures.update({name: fixing_picture(name) for name in FIXINGS})
    pictures["FacadeCutType1"] = facade_cut_picture("FacadeCutType1")
    pictures["FacadeCutType2"] = facade_cut_picture("FacadeCutType2")
    pictures["BoardRailsBottom"] = rails_shelf_picture()
    for n in range(1, 8):                   # by construction value + 1
        pictures[f"StandKon{n}"] = construction_picture(n)
    return pictures


# --- toolbar pictures of the fastener browser, 16 x 16 ---------------------------------

def tool_picture(name):
    c = Canvas(16, 16)
    if name == "params":        # a sheet with lines
        c.rect(3, 1, 13, 15, WHITE, EDGE)
        for y in (4, 7, 10):
            c.line(5, y, 11, y, BLUE)
    elif name == "create":      # a plus
        c.fill_rect(7, 2, 9, 14, GREEN); c.fill_rect(2, 7, 14, 9, GREEN)
    elif name == "rename":      # a pencil
        c.line(3, 13, 12, 4, EDGE, 3); c.dot(2, 14, HOLE)
    elif name == "delete":      # a cross
        c.line(3, 3, 12, 12, RED, 2); c.line(12, 3, 3, 12, RED, 2)
    elif name == "import":      # an arrow into a tray
        c.line(8, 1, 8, 10, BLUE, 2); c.line(4, 6, 8, 10, BLUE, 2); c.line(12, 6, 8, 10, BLUE, 2)
        c.rect(2, 12, 14, 15, METAL)
    elif name == "export":      # an arrow out of a tray
        c.line(8, 10, 8, 1, BLUE, 2); c.line(4, 5, 8, 1, BLUE, 2); c.line(12, 5, 8, 1, BLUE, 2)
        c.rect(2, 12, 14, 15, METAL)
    return c


TOOLS = ["params", "create", "rename", "delete", "import", "export"]


def program_icon(size):
    """The desktop entry's icon: a chest of two drawers, the upper pulled out."""
    c = Canvas(size, size)
    k = size / 48
    c.rect(6 * k, 8 * k, 42 * k, 44 * k, PANEL)
    c.rect(9 * k, 26 * k, 39 * k, 40 * k, FACADE)
    c.rect(3 * k, 12 * k, 36 * k, 24 * k, FACADE)
    c.fill_rect(16 * k, 17 * k, 24 * k, 19 * k, METAL)
    c.fill_rect(20 * k, 32 * k, 28 * k, 34 * k, METAL)
    return c


def write_qrc(path, prefix, files):
    """The Qt resource file listing the pictures drawn, each under its alias."""
    lines = ['<!DOCTYPE RCC><RCC version="1.0">', f'<qresource prefix="{prefix}">']
    lines += [f'  <file alias="{alias}">{file}</file>' for alias, file in files]
    lines += ["</qresource>", "</RCC>", ""]
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write("\n".join(lines))


def main():
    # Into another tree when one is named (a check that the committed pictures are the
    # script's); the current folder otherwise.
    if len(sys.argv) > 1:
        os.chdir(sys.argv[1])
    for i in range(16):
        tree_picture(i).png(f"fastenerlib/widgets/resources/tree/{i}.png")
    mark().png("fastenerlib/widgets/resources/tree/mark.png")
    for name in KINDS:
        kind_picture(name).png(f"fastenerlib/widgets/resources/kinds/{name}.png")
    for name in TOOLS:
        tool_picture(name).png(f"fastenerlib/widgets/resources/tools/{name}.png")
    for name, picture in drawer_pictures().items():
        picture.png(f"boxes/widgets/resources/{name}.png")
    write_qrc("boxes/widgets/KandrivelRes.qrc", "/KandrivelRes/Boxes",
              [(name, f"resources/{name}.png") for name in sorted(drawer_pictures())])
    for size in (48, 128):
        program_icon(size).png(f"app/desktop/icons/{size}x{size}/kandrivel.png")


if __name__ == "__main__":
    main()
