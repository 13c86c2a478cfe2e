#!/usr/bin/env python3
"""Draws the samples of the ten drafting line types shown in line-type lists: "TL0" to
"TL9", 90 by 14 pixels, 16 colours, black pixels for the line on white. Run from the
tree's root; the BMP files and their Qt resource file land in draft2d/widgets/linetypes/.
Only the standard library is used.
"""
import math
import os

from bmp4 import bmp4

W, H = 90, 14
MID = H // 2
OUT = os.path.join("draft2d", "widgets", "linetypes")


def solid(x):
    return True


def dashes(*pattern):
    period = sum(pattern)

    def on(x):
        r = (x - 2) % period
        for i, n in enumerate(pattern):
            if r < n:
                return i % 2 == 0
            r -= n
        return False

    return on


def straight(on, width):
    """Pixels of a horizontal line of the given width and dash pattern."""
    top = MID - width // 2
    return {(x, y) for x in range(2, W - 2) if on(x) for y in range(top, top + width)}


def wavy():
    pts = set()
    for x in range(2, W - 2):
        y = MID + round(2.5 * math.sin((x - 2) * 2 * math.pi / 16))
        pts.add((x, y))
        if x > 2:
            prev = MID + round(2.5 * math.sin((x - 3) * 2 * math.pi / 16))
            for yy in range(min(prev, y), max(prev, y) + 1):
                pts.add((x, yy))
    return pts


def with_breaks():
    pts = {(x, MID) for x in range(2, W - 2) if not 38 <= x <= 52}
    # The break: up, down through the line and back, as drawn on sheets.
    zig = [(38, MID), (41, MID - 4), (47, MID + 4), (50, MID), (52, MID)]
    for (x0, y0), (x1, y1) in zip(zig, zig[1:]):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(n + 1):
            pts.add((round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n)))
    return pts


SAMPLES = {
    0: straight(dashes(2, 2), 1),          # auxiliary
    1: straight(solid, 3),                 # thick solid
    2: straight(solid, 1),                 # thin solid
    3: straight(dashes(8, 4), 1),          # dashed
    4: straight(dashes(12, 3, 1, 3), 1),   # dash-dot thin
    5: straight(dashes(12, 3, 1, 3), 2),   # dash-dot thickened
    6: wavy(),                             # wavy
    7: straight(dashes(12, 2, 1, 2, 1, 2), 1),  # dash and two dots
    8: straight(solid, 2),                 # its own thickness
    9: with_breaks(),                      # thin with breaks
}


def bmp16(pixels):
    """A 4-bit BMP: palette index 0 black, 15 white."""
    return bmp4(W, H, lambda x, y: 0 if (x, y) in pixels else 15)


def main():
    os.makedirs(OUT, exist_ok=True)
    for k, pixels in SAMPLES.items():
        with open(os.path.join(OUT, f"TL{k}.bmp"), "wb") as f:
            f.write(bmp16(pixels))
    with open(os.path.join(OUT, "LineTypes.qrc"), "w", encoding="utf-8") as f:
        f.write("<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/linetypes\">\n")
        for k in SAMPLES:
            f.write(f"    <file alias=\"TL{k}\">TL{k}.bmp</file>\n")
        f.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
