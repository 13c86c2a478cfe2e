#!/usr/bin/env python3
"""Draws the icons of the layer dialogs: "S1" current layer (an arrow), "S2" visible (an
open eye), "S3" invisible (the eye struck through), "S4" active (a tick), "S5" inactive
(a grey cross), "S6" and "S7" the buttons that make every inactive layer visible or
invisible (the eye or the struck eye with a small grey cross). 16 by 16 pixels, 16
colours, white for the background, which the dialogs draw transparent. Run from the
tree's root; the BMP files and their Qt resource file land in
draftcmds/widgets/layericons/. Only the standard library is used.
"""
import math
import os

from bmp4 import bmp4

W = H = 16
OUT = os.path.join("draftcmds", "widgets", "layericons")

# Indexes into the palette of bmp4.
BLACK, GREEN, NAVY, GREY, RED, WHITE = 0, 2, 4, 8, 9, 15


def line(pixels, x0, y0, x1, y1, colour, width=1):
    n = max(abs(x1 - x0), abs(y1 - y0), 1)
    for i in range(n + 1):
        x = round(x0 + (x1 - x0) * i / n)
        y = round(y0 + (y1 - y0) * i / n)
        for d in range(width):
            pixels[(x, y + d)] = colour


def arrow():
    """A triangle pointing right, its tip at the middle of the right side."""
    px = {}
    for x in range(3, 13):
        for y in range(3, 14):
            if abs(y - 8) <= (12 - x) * 5 / 9:
                px[(x, y)] = NAVY
    return px


def eye(cy=7, scale=1.0):
    px = {}
    for i in range(0, 61):
        t = i / 60 * 2 * math.pi
        x = 7.5 + 6.5 * scale * math.cos(t)
        y = cy + 3.5 * scale * math.sin(t)
        px[(round(x), round(y))] = BLACK
    r = 1.8 * scale
    for x in range(W):
        for y in range(H):
            if (x - 7.5) ** 2 + (y - cy) ** 2 <= r * r:
                px[(x, y)] = NAVY
    return px


def struck(px):
    px = dict(px)
    line(px, 2, 13, 13, 2, RED, 2)
    return px


def tick():
    px = {}
    line(px, 2, 8, 6, 12, GREEN, 2)
    line(px, 6, 12, 13, 3, GREEN, 2)
    return px


def cross(x0=3, y0=3, x1=12, y1=12, colour=GREY, width=2):
    px = {}
    line(px, x0, y0, x1, y1, colour, width)
    line(px, x0, y1, x1, y0, colour, width)
    return px


def with_small_cross(px):
    px = dict(px)
    for (x, y), c in cross(10, 10, 15, 15, GREY, 1).items():
        px[(x, y)] = c
    return px


ICONS = {
    "S1": arrow(),
    "S2": eye(),
    "S3": struck(eye()),
    "S4": tick(),
    "S5": cross(),
    "S6": with_small_cross(eye(6, 0.85)),
    "S7": with_small_cross(struck(eye(6, 0.85))),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, pixels in ICONS.items():
        with open(os.path.join(OUT, f"{name}.bmp"), "wb") as f:
            f.write(bmp4(W, H, lambda x, y: pixels.get((x, y), WHITE)))
    with open(os.path.join(OUT, "LayerIcons.qrc"), "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/layericons\">\n")
        for name in ICONS:
            f.write(f"    <file alias=\"{name}\">{name}.bmp</file>\n")
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
