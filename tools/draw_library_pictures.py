#!/usr/bin/env python3
"""Draws the pictures of the fastener library tools and of the drawer kinds as PNG files.

The pictures are simple schematic sketches made for this program: panels as grey
rectangles, holes as dark circles and their drilling as lines. Run from the tree's root;
the files land in fastenerlib/widgets/resources/ and boxes/widgets/resources/, which the
Qt resource files list. Only the standard library is used.
"""
import math
import os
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


# --- pictures of the drawer kinds, 240 x 180 -------------------------------------------

def box_picture(name):
    c = Canvas(240, 180, WHITE)
    c.rect(20, 20, 220, 160, (0xF4, 0xF4, 0xF4, 255), EDGE)        # the niche
    if name == "MainHeightKorob":          # the height taken by the box itself
        c.rect(40, 70, 200, 150, PANEL); c.line(210, 70, 210, 150, BLUE, 2)
    elif name == "MainHeightFacade":       # the height taken by the facade
        c.rect(40, 70, 200, 150, PANEL); c.rect(30, 40, 210, 156, (0xE8, 0xD8, 0xB0, 255))
        c.line(214, 40, 214, 156, BLUE, 2)
    elif name == "BoxFrame":               # a box on its guide rails
        c.rect(40, 70, 200, 150, PANEL); c.rect(36, 140, 204, 150, METAL)
    elif name == "FrameBoxesGuideRails":   # guide rails along the niche
        c.rect(24, 130, 216, 142, METAL); c.rect(24, 80, 216, 92, METAL)
    return c


BOXES = ["MainHeightKorob", "MainHeightFacade", "BoxFrame", "FrameBoxesGuideRails"]


def main():
    for i in range(16):
        tree_picture(i).png(f"fastenerlib/widgets/resources/tree/{i}.png")
    mark().png("fastenerlib/widgets/resources/tree/mark.png")
    for name in KINDS:
        kind_picture(name).png(f"fastenerlib/widgets/resources/kinds/{name}.png")
    for name in BOXES:
        box_picture(name).png(f"boxes/widgets/resources/{name}.png")


if __name__ == "__main__":
    main()
