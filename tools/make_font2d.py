#!/usr/bin/python3
"""Builds "GostMavor", the TrueType drafting font of the 2D drawings.

The letters (Latin, Cyrillic, Greek), digits, punctuation, Roman numerals and the
drafting signs it already has come from DejaVu Sans (Debian's fonts-dejavu-core). Its
licence is the Bitstream Vera licence with the Arev additions (DejaVu's own changes are
in the public domain): copies must keep the copyright notices and the licence, and a
changed font must not be called "Bitstream", "Vera" or "Arev"; hence the own name. The
notices stay in the font's name table and the licence is written beside the font
(GostMavor-LICENSE.txt).

The drafting signs DejaVu Sans lacks are drawn here from strokes, in the shapes of the
3D stroke font (tools/make_font3d.py), so that a text looks alike in both.

A second, tiny font for the tests ("HollowZero": the digits and capitals, with an empty
"0") goes to draft2d/tests/data/.

Needs fontTools (Debian: python3-fonttools); the build itself does not.

    make_font2d.py [--dejavu FILE] [--output FILE] [--test-output FILE]
"""
import argparse
import math
import os
import sys

from fontTools import subset
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont

FAMILY = 'GostMavor'
CAP = 1493.0      # DejaVu Sans cap height in font units: the drawn signs use it as unit
STROKE = 0.11     # stroke width of the drawn signs, in cap heights

# The drafting signs of the texts (the stroke font numbers them by the same table).
SIGNS = [0x23E4, 0x23E5, 0x25EF, 0x232D, 0x2017, 0x2AFD, 0x23CA, 0x222B, 0x233E, 0x232F,
         0x2316, 0x2A30, 0x2197, 0x21C8, 0x2312, 0x2313, 0x24C2, 0x24C8, 0x24C5, 0x25FA,
         0x235C, 0x235B, 0x23D4, 0x23D5, 0x2290, 0x2300, 0x2395, 0x00B1, 0x2A2F, 0x00A7,
         0x00B0, 0xFFF8, 0x2220, 0x29A3, 0x22B2, 0x22B3, 0x2264, 0x2265, 0x2248, 0x00B9,
         0x2731, 0x2260, 0x0027]
GREEK = list(range(0x0391, 0x03A2)) + list(range(0x03A3, 0x03AA)) + list(range(0x03B1, 0x03CA))
ROMAN = list(range(0x2160, 0x216A))


def wanted_characters():
    chars = set(range(0x20, 0x7F)) | set(range(0xA0, 0x100))
    chars |= set(range(0x0400, 0x0460)) | {0x0490, 0x0491}
    chars |= set(GREEK) | set(ROMAN) | set(SIGNS)
    chars |= set(range(0x2010, 0x2028)) | {0x2030, 0x2039, 0x203A, 0x20AC, 0x2116, 0x2122}
    chars |= {0x2212, 0x00D7, 0x2219, 0x221E, 0x2205}
    return chars


# ---- strokes to outlines ---------------------------------------------------------
# Every piece is a closed contour, clockwise for ink; the inner edge of a ring runs the
# other way. The pieces overlap freely: TrueType fills by the non-zero rule.

def _disc(cx, cy, r, n=16):
    return [(cx + r * math.cos(-2 * math.pi * i / n), cy + r * math.sin(-2 * math.pi * i / n)) for i in range(n)]


def _bar(x1, y1, x2, y2, w):
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * w / 2, dx / length * w / 2
    return [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)]


class Sign:
    """A drawn sign: its advance and contours, in cap heights."""

    def __init__(self, advance):
        self.advance = advance
        self.contours = []

    def line(self, x1, y1, x2, y2):
        self.contours.append(_bar(x1, y1, x2, y2, STROKE))
        self.contours.append(_disc(x1, y1, STROKE / 2))
        self.contours.append(_disc(x2, y2, STROKE / 2))
        return self

    def polyline(self, points, closed=False):
        pts = list(points) + ([points[0]] if closed else [])
        for a, b in zip(pts, pts[1:]):
            self.line(a[0], a[1], b[0], b[1])
        return self

    def ring(self, cx, cy, r, n=48):
        outer = [(cx + (r + STROKE / 2) * math.cos(-2 * math.pi * i / n),
                  cy + (r + STROKE / 2) * math.sin(-2 * math.pi * i / n)) for i in range(n)]
        inner = [(cx + (r - STROKE / 2) * math.cos(2 * math.pi * i / n),
                  cy + (r - STROKE / 2) * math.sin(2 * math.pi * i / n)) for i in range(n)]
        self.contours += [outer, inner]
        return self

    def dot(self, cx, cy, r):
        self.contours.append(_disc(cx, cy, r, 24))
        return self

    def arc(self, cx, cy, r, a0, a1, n=32):
        """The arc from a0 to a1 (counter-clockwise, a1 > a0) with round ends."""
        ro, ri = r + STROKE / 2, r - STROKE / 2
        angles = [a0 + (a1 - a0) * i / n for i in range(n + 1)]
        outer = [(cx + ro * math.cos(a), cy + ro * math.sin(a)) for a in reversed(angles)]
        inner = [(cx + ri * math.cos(a), cy + ri * math.sin(a)) for a in angles]
        self.contours.append(outer + inner)
        for a in (a0, a1):
            self.contours.append(_disc(cx + r * math.cos(a), cy + r * math.sin(a), STROKE / 2))
        return self


def drawn_signs():
    """The signs DejaVu Sans has no glyph for, by character."""
    s = {}
    s[0x23E4] = Sign(1.2).line(0.1, 0.5, 1.1, 0.5)                                   # straightness
    s[0x232D] = Sign(1.4).ring(0.7, 0.5, 0.35).line(0.1, 0.0, 0.7, 1.0).line(0.7, 0.0, 1.3, 1.0)
    s[0x2AFD] = Sign(1.2).line(0.1, 0.0, 0.7, 1.0).line(0.5, 0.0, 1.1, 1.0)          # parallelism
    s[0x23CA] = Sign(1.2).line(0.6, 0.05, 0.6, 1.0).line(0.1, 0.05, 1.1, 0.05)      # perpendicularity
    s[0x233E] = Sign(1.2).ring(0.6, 0.5, 0.45).ring(0.6, 0.5, 0.2)                 # concentricity
    s[0x232F] = Sign(1.2).line(0.1, 0.5, 1.1, 0.5).line(0.3, 0.8, 0.9, 0.8).line(0.3, 0.2, 0.9, 0.2)
    s[0x2316] = Sign(1.2).ring(0.6, 0.5, 0.3).line(0.1, 0.5, 1.1, 0.5).line(0.6, 0.0, 0.6, 1.0)
    s[0x2A30] = Sign(1.0).line(0.15, 0.05, 0.75, 0.65).line(0.15, 0.65, 0.75, 0.05).dot(0.45, 0.92, 0.08)
    s[0x2312] = Sign(1.2).arc(0.6, 0.1, 0.5, 0.0, math.pi)                         # profile of a line
    s[0x2313] = Sign(1.2).arc(0.6, 0.1, 0.5, 0.0, math.pi).line(0.1, 0.1, 1.1, 0.1)
    s[0x235C] = Sign(1.2).ring(0.6, 0.5, 0.4).line(0.1, 0.0, 1.1, 0.0)
    s[0x235B] = Sign(1.2).ring(0.6, 0.5, 0.4).line(0.1, 1.0, 1.1, 1.0)
    s[0x23D4] = Sign(1.2).arc(0.6, 0.2, 0.5, 0.0, math.pi).line(0.1, 0.2, 1.1, 0.2)
    s[0x23D5] = Sign(1.2).arc(0.6, 0.2, 0.5, 0.0, math.pi).line(0.1, 0.2, 1.1, 0.2).line(0.6, 0.2, 0.6, 0.7)
    s[0x2395] = Sign(1.0).polyline([(0.15, 0.1), (0.85, 0.1), (0.85, 0.8), (0.15, 0.8)], closed=True)
    s[0x29A3] = (Sign(1.2).line(0.1, 0.05, 1.1, 0.05).line(0.1, 0.05, 0.9, 0.85)
                 .arc(0.1, 0.05, 0.6, 0.0, math.pi / 4, 8))
    # The unassigned code point of the table: a square on its corner.
    s[0xFFF8] = Sign(1.0).polyline([(0.5, 0.05), (0.9, 0.5), (0.5, 0.95), (0.1, 0.5)], closed=True)
    return s


CIRCLED = {0x24C2: 'M', 0x24C8: 'S', 0x24C5: 'P'}


def glyph_of(sign, font, letter=None):
    pen = TTGlyphPen(None)
    for contour in sign.contours:
        pts = [(round(x * CAP), round(y * CAP)) for x, y in contour]
        pen.moveTo(pts[0])
        for p in pts[1:]:
            pen.lineTo(p)
        pen.closePath()
    if letter:
        # The letter at 0.6 of its size in the middle of the ring.
        glyphs = font.getGlyphSet()
        name = font.getBestCmap()[ord(letter)]
        width = font['hmtx'][name][0]
        s = 0.6
        dx = sign.advance * CAP / 2 - width * s / 2
        glyphs[name].draw(TransformPen(pen, (s, 0, 0, s, dx, 0.2 * CAP)))
    glyph = pen.glyph()
    glyph.recalcBounds(font['glyf'])
    return glyph


def add_glyph(font, code, glyph, advance):
    name = 'uni%04X' % code
    order = font.getGlyphOrder()
    if name in order:
        raise ValueError(f'glyph {name} is there already')
    font['glyf'][name] = glyph
    if name not in order:
        order.append(name)
    font.setGlyphOrder(order)
    font['hmtx'][name] = (advance, glyph.xMin if glyph.numberOfContours else 0)
    for table in font['cmap'].tables:
        if table.isUnicode():
            table.cmap[code] = name


def set_names(font, family, notice):
    name = font['name']
    keep = {}
    for rec in name.names:
        if rec.platformID == 3 and rec.nameID in (0, 13, 14):
            keep[rec.nameID] = rec.toUnicode()
    name.names = []
    copyright_text = keep.get(0, '') + '\n' + notice
    for nid, text in ((0, copyright_text), (1, family), (2, 'Regular'), (3, family + ' Regular 1.0'),
                      (4, family), (5, 'Version 1.0'), (6, family), (13, keep.get(13, '')), (14, keep.get(14, ''))):
        if text:
            name.setName(text, nid, 3, 1, 0x409)
    return keep.get(13, '')


def build(dejavu):
    font = TTFont(dejavu, recalcTimestamp=False)
    available = set(font.getBestCmap())
    wanted = wanted_characters()
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.drop_tables += ['FFTM', 'MATH', 'GSUB', 'GPOS', 'GDEF', 'kern', 'gasp']
    options.name_IDs = ['*']
    options.name_languages = ['*']
    options.notdef_outline = True
    options.glyph_names = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=sorted(wanted & available))
    subsetter.subset(font)

    signs = drawn_signs()
    for code in CIRCLED:
        signs[code] = Sign(1.2).ring(0.6, 0.5, 0.55)
    missing = sorted((wanted - available) - set(signs))
    if missing:
        raise ValueError('no glyph for ' + ', '.join('U+%04X' % c for c in missing))
    for code, sign in sorted(signs.items()):
        if code in available:
            continue
        add_glyph(font, code, glyph_of(sign, font, CIRCLED.get(code)), round(sign.advance * CAP))

    licence = set_names(font, FAMILY, 'GostMavor: drafting signs drawn for Kandrivel.')
    font['head'].fontRevision = 1.0
    font['head'].created = font['head'].modified = 0x7C259DC0  # 2000-01-01, for equal builds
    font['OS/2'].usWeightClass = 400
    return font, licence


def hollow_zero(font):
    """The digits and capitals of the font with an empty "0", family "HollowZero"."""
    keep = [ord(c) for c in '0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ ']
    options = subset.Options()
    options.name_IDs = ['*']
    options.notdef_outline = True
    options.glyph_names = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=keep)
    subsetter.subset(font)
    zero = font.getBestCmap()[ord('0')]
    font['glyf'][zero] = TTGlyphPen(None).glyph()
    set_names(font, 'HollowZero', 'HollowZero: a test font whose "0" has no outline.')
    return font


LICENCE_HEAD = """GostMavor.ttf is built by tools/make_font2d.py from DejaVu Sans (Debian's
fonts-dejavu-core). The drafting signs that DejaVu Sans lacks are drawn by the script.
DejaVu's changes are in the public domain; the glyphs of Bitstream Vera and of Arev are
under the licence below, which stays with every copy. The font is renamed as the
licence asks.

"""


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--dejavu', default='/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf')
    ap.add_argument('--output', default=os.path.join(here, '..', 'draft2d', 'fonts', 'GostMavor.ttf'))
    ap.add_argument('--test-output', default=os.path.join(here, '..', 'draft2d', 'tests', 'data', 'HollowZero.ttf'))
    args = ap.parse_args()
    if not os.path.isfile(args.dejavu):
        print(f'DejaVu Sans not found at {args.dejavu}', file=sys.stderr)
        return 2
    font, licence = build(args.dejavu)
    font.save(args.output)
    with open(os.path.splitext(args.output)[0] + '-LICENSE.txt', 'w', encoding='utf-8', newline='\n') as f:
        f.write(LICENCE_HEAD + licence.strip() + '\n')
    test_font = hollow_zero(TTFont(args.output, recalcTimestamp=False))
    test_font.save(args.test_output)
    with open(os.path.splitext(args.test_output)[0] + '-LICENSE.txt', 'w', encoding='utf-8', newline='\n') as f:
        f.write(LICENCE_HEAD.replace('GostMavor.ttf is', 'HollowZero.ttf is a cut of GostMavor.ttf,') + licence.strip() + '\n')
    return 0


if __name__ == '__main__':
    sys.exit(main())
