#!/usr/bin/env python3
"""Builds the stroke font of the 3D view from the Hershey vector fonts.

The glyphs come from Debian's hershey-fonts-data (public domain): Latin letters, digits
and signs from the Roman complex font, Cyrillic letters from the two Cyrillic complex
fonts; the remaining letters and signs of code page 1251 (Serbian, Macedonian, Ukrainian
and Belarusian letters, quotes, dashes, currency and trade marks) are put together here from
those glyphs, and the drafting signs are drawn from lines, arcs and letters. The result is
the XML font document that the kernel loads; its glyph units are the cap height (the
baseline at y = 0, capitals reach y = 1).

    make_font3d.py [--fonts DIR] [--output FILE]
"""
import argparse
import math
import os
import sys

UNIT = 21.0      # Hershey units from the baseline (y = 9) to the cap line (y = -12)
BASELINE = 9

# Cyrillic letters missing from cyrilc_1.jhf, with their places in cyrillic.jhf (by the
# ASCII code whose slot holds them).
EXTRA_CYRILLIC = {
    'Ъ': ']', 'Ы': '$', 'Ь': '_', 'Э': 'C', 'Ю': 'U', 'Я': '^',
    'ъ': '|', 'ы': '&', 'ь': '~', 'ю': 'u', 'я': '}',
}
# Where cyrilc_1.jhf keeps the remaining letters: capitals at A..Z then [ \ ] ^ _ shifted;
# the slots follow the Russian alphabet from 'A' onwards, skipping the letters above.
CYRILC_UPPER = 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩ'
CYRILC_LOWER = 'абвгдежзийклмнопрстуфхцчшщ'


def parse_jhf(path):
    """Glyph records of a .jhf file in file order: (left, right, strokes)."""
    with open(path, encoding='latin-1') as f:
        text = f.read().split('\n')
    records, buf = [], ''
    for line in text:
        if not line.strip():
            continue
        starts = len(line) >= 8 and line[:5].strip().isdigit() and line[5:8].strip().isdigit()
        if starts and (not buf or len(buf) - 8 >= 2 * int(buf[5:8])):
            if buf:
                records.append(buf)
            buf = line
        else:
            buf += line
    if buf:
        records.append(buf)
    glyphs = []
    for rec in records:
        n = int(rec[5:8])
        data = rec[8:8 + 2 * n]
        left, right = ord(data[0]) - 82, ord(data[1]) - 82
        strokes, cur = [], []
        for i in range(1, n):
            pair = data[2 * i:2 * i + 2]
            if pair == ' R':
                if cur:
                    strokes.append(cur)
                cur = []
            else:
                cur.append((ord(pair[0]) - 82, ord(pair[1]) - 82))
        if cur:
            strokes.append(cur)
        glyphs.append((left, right, strokes))
    return glyphs


class Glyph:
    def __init__(self, inc=0.0, lines=None):
        self.inc = inc
        self.lines = lines or []  # [(x1, y1, x2, y2)]

    def shifted(self, dx=0.0, dy=0.0, s=1.0):
        return [(x1 * s + dx, y1 * s + dy, x2 * s + dx, y2 * s + dy) for x1, y1, x2, y2 in self.lines]


def from_hershey(rec):
    left, right, strokes = rec
    lines = []
    for st in strokes:
        for (ax, ay), (bx, by) in zip(st, st[1:]):
            lines.append(((ax - left) / UNIT, (BASELINE - ay) / UNIT, (bx - left) / UNIT, (BASELINE - by) / UNIT))
    return Glyph((right - left) / UNIT, lines)


def polyline(points, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    return [(a[0], a[1], b[0], b[1]) for a, b in zip(pts, pts[1:])]


def arc(cx, cy, r, a0, a1, n=16):
    return [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy + r * math.sin(a0 + (a1 - a0) * i / n)) for i in range(n + 1)]


def circle(cx, cy, r, n=20):
    return polyline(arc(cx, cy, r, 0, 2 * math.pi, n)[:-1], closed=True)


def dots_above(glyph, base):
    """Two dots over a letter (Ё, ё, Ї, ї)."""
    x_mid = glyph.inc / 2
    lines = []
    for dx in (-0.15, 0.15):
        lines += circle(x_mid + dx, base, 0.03, 6)
    return Glyph(glyph.inc, glyph.lines + lines)


def mirrored(glyph):
    return Glyph(glyph.inc, [(glyph.inc - x1, y1, glyph.inc - x2, y2) for x1, y1, x2, y2 in glyph.lines])


def character_glyphs(fonts):
    roman = parse_jhf(os.path.join(fonts, 'timesr.jhf'))
    cyr1 = parse_jhf(os.path.join(fonts, 'cyrilc_1.jhf'))
    cyr = parse_jhf(os.path.join(fonts, 'cyrillic.jhf'))
    chars = {}
    for code in range(33, 127):
        chars[chr(code)] = from_hershey(roman[code - 32])
    chars[' '] = Glyph(from_hershey(roman[0]).inc)
    for i, ch in enumerate(CYRILC_UPPER):
        chars[ch] = from_hershey(cyr1[ord('A') - 32 + i])
    for i, ch in enumerate(CYRILC_LOWER):
        chars[ch] = from_hershey(cyr1[ord('a') - 32 + i])
    for ch, slot in EXTRA_CYRILLIC.items():
        chars[ch] = from_hershey(cyr[ord(slot) - 32])
    # The lower-case э of the Cyrillic fonts is a capital; a mirrored c with a bar instead.
    c = mirrored(chars['c'])
    chars['э'] = Glyph(c.inc, c.lines + [(c.inc * 0.35, 0.3, c.inc * 0.8, 0.3)])
    chars['Ё'] = dots_above(chars['Е'], 1.15)
    chars['ё'] = dots_above(chars['е'], 0.8)
    chars['І'] = chars['I']
    chars['і'] = chars['i']
    chars['Ї'] = dots_above(chars['I'], 1.15)
    stem = [ln for ln in chars['i'].lines if max(ln[1], ln[3]) < 0.75]
    chars['ї'] = dots_above(Glyph(chars['i'].inc, stem), 0.8)
    chars['Ј'] = chars['J']
    chars['ј'] = chars['j']
    chars['Ѕ'] = chars['S']
    chars['ѕ'] = chars['s']
    chars['Є'] = mirrored(chars['Э'])
    chars['є'] = mirrored(chars['э'])
    n, o = chars['N'], chars['o']
    small_o = [(x1 * 0.6 + n.inc, y1 * 0.6 + 0.35, x2 * 0.6 + n.inc, y2 * 0.6 + 0.35) for x1, y1, x2, y2 in o.lines]
    bar = [(n.inc + 0.05, 0.25, n.inc + o.inc * 0.6 - 0.05, 0.25)]
    chars['№'] = Glyph(n.inc + o.inc * 0.6 + 0.05, n.lines + small_o + bar)
    chars['°'] = Glyph(0.4, circle(0.2, 0.85, 0.12, 12))
    chars['±'] = Glyph(1.0, [(0.5, 0.2, 0.5, 0.9), (0.15, 0.55, 0.85, 0.55), (0.15, 0.05, 0.85, 0.05)])
    chars['«'] = Glyph(0.7, polyline([(0.35, 0.75), (0.1, 0.4), (0.35, 0.05)]) + polyline([(0.6, 0.75), (0.35, 0.4), (0.6, 0.05)]))
    chars['»'] = mirrored(chars['«'])
    chars['·'] = Glyph(0.4, circle(0.2, 0.45, 0.03, 6))
    chars['§'] = sign_section()
    chars['\xa0'] = chars[' ']
    punctuation(chars)
    signs(chars)
    cyrillic_extras(chars)
    return chars


def hu(value):
    """A length in Hershey units in glyph units."""
    return value / UNIT


def h(*values):
    """Hershey units (y up from the baseline) to glyph units."""
    return tuple(hu(v) for v in values)


def hlines(*segments):
    return [h(*seg) for seg in segments]


def hpolyline(*points):
    return polyline([h(*p) for p in points])


def without(glyph, *segments):
    """The glyph less the strokes given in Hershey units (serifs that a variant drops)."""
    drop = {tuple(round(v) for v in seg) for seg in segments}
    kept = [ln for ln in glyph.lines if tuple(round(v * UNIT) for v in ln) not in drop]
    if len(kept) != len(glyph.lines) - len(drop):
        raise ValueError(f'strokes to drop not found: {sorted(drop)}')
    return kept


def moved(lines, dx=0.0, dy=0.0):
    return Glyph(0, lines).shifted(dx, dy)


def turned(lines, width, height):
    """Strokes turned half round inside a box of the given size (a comma into an opening quote)."""
    return [(width - x1, height - y1, width - x2, height - y2) for x1, y1, x2, y2 in lines]


def punctuation(chars):
    comma, period, hyphen = chars[','], chars['.'], chars['-']
    # The comma's dot sits 3 units above the baseline and its tail ends on it; the low
    # quotes put the dot on the baseline, the high ones put its top on the cap line.
    low = moved(comma.lines, dy=-hu(3))
    high = moved(comma.lines, dy=hu(16))
    opening = moved(turned(comma.lines, comma.inc, hu(5)), dy=hu(16))
    step, pair = hu(5), hu(13)
    chars['‚'] = Glyph(comma.inc, low)
    chars['„'] = Glyph(pair, low + moved(low, step))
    chars['‘'] = Glyph(comma.inc, opening)
    chars['’'] = Glyph(comma.inc, high)
    chars['“'] = Glyph(pair, opening + moved(opening, step))
    chars['”'] = Glyph(pair, high + moved(high, step))
    chars['…'] = Glyph(hu(22), period.lines + moved(period.lines, hu(7)) + moved(period.lines, hu(14)))
    # Dashes at the height of the hyphen; the en dash outreaches the (minus-wide) hyphen.
    y = hyphen.lines[0][1]
    chars['–'] = Glyph(1.05, [(0.025, y, 1.025, y)])
    chars['—'] = Glyph(1.55, [(0.025, y, 1.525, y)])
    chars['\xad'] = hyphen
    chars['•'] = Glyph(0.6, circle(0.3, 0.4, 0.15, 12) + circle(0.3, 0.4, 0.1, 10) + circle(0.3, 0.4, 0.05, 6))
    chars['‹'] = Glyph(0.45, polyline([(0.35, 0.75), (0.1, 0.4), (0.35, 0.05)]))
    chars['›'] = mirrored(chars['‹'])


def enclosed(chars, ch):
    """A letter at half size in a circle (©, ®)."""
    g, s, r = chars[ch], 0.55, 0.5
    xs = [v for ln in g.lines for v in (ln[0], ln[2])]
    dx = 0.6 - s * (min(xs) + max(xs)) / 2
    return Glyph(1.2, circle(0.6, 0.5, r, 24) + g.shifted(dx, 0.5 - s / 2, s))


def signs(chars):
    chars['©'] = enclosed(chars, 'C')
    chars['®'] = enclosed(chars, 'R')
    t, m, s = chars['T'], chars['M'], 0.45
    chars['™'] = Glyph((t.inc + m.inc) * s + 0.05, t.shifted(0, 1 - s, s) + m.shifted(t.inc * s, 1 - s, s))
    c = chars['C']
    chars['€'] = Glyph(c.inc, c.lines + [(0.03, 0.38, 0.6, 0.38), (0.03, 0.6, 0.64, 0.6)])
    # Per mille: the per cent sign with a second lower ring beside the first.
    pc = chars['%']
    ring = [ln for ln in pc.lines if min(ln[1], ln[3]) < hu(8) and min(ln[0], ln[2]) > hu(13)]
    chars['‰'] = Glyph(pc.inc + hu(9), pc.lines + moved(ring, hu(9)))
    rays = []
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        rays.append((0.45 + 0.2 * math.cos(a), 0.43 + 0.2 * math.sin(a), 0.45 + 0.32 * math.cos(a), 0.43 + 0.32 * math.sin(a)))
    chars['¤'] = Glyph(0.9, circle(0.45, 0.43, 0.2, 16) + rays)
    chars['¦'] = Glyph(chars['|'].inc, hlines((4, 25, 4, 12), (4, 6, 4, -7)))
    chars['¬'] = Glyph(chars['+'].inc, hpolyline((4, 9), (22, 9), (22, 4)))
    # Pilcrow: a solid bowl (an arc filled with hatching) on the first of two stems.
    bowl = polyline([h(9 + 5 * math.cos(a), 16 + 5 * math.sin(a)) for a in
                     (math.pi / 2 + math.pi * i / 10 for i in range(11))])
    bowl += [h(9 - math.sqrt(max(0.0, 25 - (y - 16) ** 2)), y, 9, y) for y in range(12, 21)]
    chars['¶'] = Glyph(hu(17), bowl + hlines((9, 21, 9, -4), (13, 21, 13, -4), (9, 21, 14, 21)))
    dagger = hlines((8, 21, 8, -4), (9, 21, 9, -4), (3, 15, 14, 15))
    chars['†'] = Glyph(hu(17), dagger)
    chars['‡'] = Glyph(hu(17), dagger + hlines((3, 2, 14, 2)))
    u = chars['u']
    chars['µ'] = Glyph(u.inc, u.lines + hlines((5, 3, 5, -7), (6, 3, 6, -7)))


def acute(glyph, bottom):
    """An acute accent centred over the glyph with its lower end at y = bottom."""
    cx = glyph.inc / 2
    return Glyph(glyph.inc, glyph.lines + [(cx - 0.07, bottom, cx + 0.07, bottom + 0.13),
                                           (cx - 0.07, bottom, cx + 0.11, bottom + 0.12)])


def breve(glyph, donor, height):
    """The glyph with the breve of donor (Й, й: the strokes above height), centred over it."""
    mark = [ln for ln in donor.lines if min(ln[1], ln[3]) > height]
    return Glyph(glyph.inc, glyph.lines + moved(mark, (glyph.inc - donor.inc) / 2))


def cyrillic_extras(chars):
    chars['Ѓ'] = acute(chars['Г'], 1.07)
    chars['ѓ'] = acute(chars['г'], 0.76)
    chars['Ќ'] = acute(chars['К'], 1.07)
    chars['ќ'] = acute(chars['к'], 0.76)
    chars['Ў'] = breve(chars['У'], chars['Й'], hu(22))
    chars['ў'] = breve(chars['у'], chars['й'], hu(15))
    # Ґ ґ: the bar's drooping serif becomes an upturn.
    g, lower_g = chars['Г'], chars['г']
    chars['Ґ'] = Glyph(g.inc, without(g, (17, 21, 17, 15), (17, 15, 16, 21)) + hlines((16, 21, 16, 25), (17, 21, 17, 25)))
    chars['ґ'] = Glyph(lower_g.inc, without(lower_g, (16, 14, 16, 9), (16, 9, 15, 14)) + hlines((15, 14, 15, 18), (16, 14, 16, 18)))
    # Љ Њ љ њ: the bowl of Ь ь hung on the right stem of Л Н л н, its bottom taking the place of the foot serif.
    bowls = {'Ь': (without(chars['Ь'], (5, 21, 5, 0), (6, 21, 6, 0), (2, 21, 9, 21), (13, 0, 2, 0)), 13),
             'ь': (without(chars['ь'], (5, 14, 5, 0), (6, 14, 6, 0), (2, 14, 9, 14), (10, 0, 2, 0)), 10)}
    for joined, base, soft, shift, foot in (('Љ', 'Л', 'Ь', 14, (16, 0, 23, 0)), ('Њ', 'Н', 'Ь', 13, (15, 0, 22, 0)),
                                            ('љ', 'л', 'ь', 11, (13, 0, 20, 0)), ('њ', 'н', 'ь', 11, (13, 0, 20, 0))):
        bowl, bowl_end = bowls[soft]
        chars[joined] = Glyph(chars[soft].inc + hu(shift), without(chars[base], foot) + moved(bowl, hu(shift))
                              + hlines((foot[0], 0, bowl_end + shift, 0)))
    # Џ џ: П and п upside down (the bar at the foot), with the tail of Ц in the middle.
    pe, lower_pe = chars['П'], chars['п']
    chars['Џ'] = Glyph(pe.inc, turned(pe.lines, pe.inc, hu(21)) + hlines((11, 0, 12, -7), (12, 0, 12, -7), (13, 0, 12, -7)))
    chars['џ'] = Glyph(lower_pe.inc, turned(lower_pe.lines, lower_pe.inc, hu(14))
                       + hlines((10, 0, 11, -7), (11, 0, 11, -7), (12, 0, 11, -7)))
    shouldered(chars)


def shouldered(chars):
    """Ђ Ћ ђ ћ: the shoulder and leg of h on the stem of Т or h, the Ђ ђ legs ending in the hook of j."""
    hh, tee, j = chars['h'], chars['T'], chars['j']
    leg = [(6, 11, 8, 13), (8, 13, 11, 14), (11, 14, 13, 14), (13, 14, 16, 13), (16, 13, 17, 11), (17, 11, 17, 0),
           (13, 14, 15, 13), (15, 13, 16, 11), (16, 11, 16, 0)]
    foot = [(13, 0, 20, 0)]
    hook = [ln for ln in j.lines if max(ln[1], ln[3]) <= hu(-4) + 1e-9]
    hook_leg = hlines((17, 0, 17, -4), (16, 0, 16, -4)) + moved(hook, hu(10))
    shoulder = [h(*seg) for seg in leg]
    # Т without its right serif, shifted one unit left so that the shoulder fits the advance.
    t_body = moved(without(tee, (17, 21, 17, 15), (17, 15, 16, 21)), -hu(1))
    chars['Ћ'] = Glyph(hu(25), t_body + moved(shoulder + [h(*f) for f in foot], hu(3)))
    chars['Ђ'] = Glyph(hu(25), t_body + moved(shoulder + hook_leg, hu(3)))
    bar = hlines((2, 17, 10, 17))
    chars['ћ'] = Glyph(hh.inc, hh.lines + bar)
    chars['ђ'] = Glyph(hh.inc, without(hh, *foot) + bar + hook_leg)


def letter(chars, ch, dx, dy, s):
    return chars[ch].shifted(dx, dy, s)


def sign_section():
    top = arc(0.35, 0.75, 0.2, 0.0, 1.5 * math.pi, 12)
    bottom = arc(0.35, 0.35, 0.2, math.pi, 2.5 * math.pi, 12)
    mid = circle(0.35, 0.55, 0.17, 12)
    return Glyph(0.7, polyline(top) + polyline(bottom) + mid)


def special_glyphs(chars):
    """The drafting signs by their number (1..52); numbers without a sign stay empty."""
    c = circle
    sp = {}
    sp[1] = Glyph(1.2, polyline([(0.1, 0.2), (0.9, 0.2), (1.1, 0.8), (0.3, 0.8)], closed=True))
    sp[2] = Glyph(1.2, c(0.6, 0.5, 0.45, 24))
    sp[3] = Glyph(1.4, c(0.7, 0.5, 0.35, 20) + [(0.1, 0.0, 0.7, 1.0), (0.7, 0.0, 1.3, 1.0)])
    sp[4] = Glyph(1.0, [(0.0, -0.15, 1.0, -0.15), (0.0, -0.3, 1.0, -0.3)])
    sp[5] = Glyph(1.2, [(0.1, 0.0, 0.7, 1.0), (0.5, 0.0, 1.1, 1.0)])
    sp[6] = Glyph(1.2, [(0.6, 0.05, 0.6, 1.0), (0.1, 0.05, 1.1, 0.05)])
    sp[7] = Glyph(0.8, polyline(arc(0.55, 0.95, 0.15, 0.0, math.pi, 8)) + [(0.4, 0.95, 0.4, 0.05)]
                  + polyline(arc(0.25, 0.05, 0.15, math.pi, 2 * math.pi, 8)))
    sp[8] = Glyph(1.2, c(0.6, 0.5, 0.45, 24) + c(0.6, 0.5, 0.22, 16))
    sp[9] = Glyph(1.2, [(0.1, 0.5, 1.1, 0.5), (0.3, 0.75, 0.9, 0.75), (0.3, 0.25, 0.9, 0.25)])
    sp[10] = Glyph(1.2, c(0.6, 0.5, 0.3, 20) + [(0.1, 0.5, 1.1, 0.5), (0.6, 0.0, 0.6, 1.0)])
    sp[11] = Glyph(1.0, [(0.15, 0.15, 0.85, 0.85), (0.15, 0.85, 0.85, 0.15)] + c(0.5, 0.5, 0.04, 6))
    sp[12] = Glyph(1.2, [(0.1, 0.0, 1.0, 0.9), (1.0, 0.9, 0.65, 0.85), (1.0, 0.9, 0.95, 0.55)])
    sp[13] = Glyph(1.2, [(0.4, 0.0, 0.4, 1.0), (0.8, 0.0, 0.8, 1.0), (0.25, 0.75, 0.4, 1.0), (0.55, 0.75, 0.4, 1.0),
                         (0.65, 0.75, 0.8, 1.0), (0.95, 0.75, 0.8, 1.0), (0.0, 0.0, 1.2, 0.0)])
    sp[14] = Glyph(1.2, polyline(arc(0.6, 0.1, 0.5, 0.0, math.pi, 16)))
    sp[15] = Glyph(1.2, polyline(arc(0.6, 0.1, 0.5, 0.0, math.pi, 16)) + [(0.1, 0.1, 1.1, 0.1)])
    for n, ch in ((16, 'M'), (17, 'S'), (18, 'P')):
        g = chars[ch]
        s = 0.6
        sp[n] = Glyph(1.2, c(0.6, 0.5, 0.55, 24) + letter(chars, ch, 0.6 - g.inc * s / 2, 0.2, s))
    sp[22] = Glyph(1.2, polyline([(0.1, 0.05), (1.1, 0.05), (0.1, 1.0)], closed=True))
    sp[23] = Glyph(1.2, c(0.6, 0.5, 0.4, 20) + [(0.1, 0.0, 1.1, 0.0)])
    sp[24] = Glyph(1.2, c(0.6, 0.5, 0.4, 20) + [(0.1, 1.0, 1.1, 1.0)])
    sp[25] = Glyph(1.2, polyline(arc(0.6, 0.2, 0.5, 0.0, math.pi, 16)) + [(0.1, 0.2, 1.1, 0.2)])
    sp[26] = Glyph(1.2, polyline(arc(0.6, 0.2, 0.5, 0.0, math.pi, 16), closed=True))
    sp[28] = Glyph(1.0, polyline([(0.15, 0.9), (0.85, 0.9), (0.85, 0.1), (0.15, 0.1)]))
    sp[29] = Glyph(1.0, c(0.5, 0.45, 0.35, 20) + [(0.1, 0.0, 0.9, 0.9)])
    sp[30] = Glyph(1.0, polyline([(0.15, 0.1), (0.85, 0.1), (0.85, 0.8), (0.15, 0.8)], closed=True))
    sp[31] = chars['±']
    sp[32] = Glyph(1.0, [(0.2, 0.2, 0.8, 0.8), (0.2, 0.8, 0.8, 0.2)])
    sp[33] = chars['§']
    sp[34] = chars['°']
    sp[36] = Glyph(1.2, [(0.1, 0.05, 1.1, 0.05), (0.1, 0.05, 0.9, 0.85)])
    sp[37] = Glyph(1.2, [(0.1, 0.05, 1.1, 0.05), (0.1, 0.05, 0.9, 0.85)]
                   + polyline(arc(0.1, 0.05, 0.6, 0.0, math.pi / 4, 6)))
    sp[38] = Glyph(1.0, polyline([(0.85, 0.9), (0.15, 0.5), (0.85, 0.1)], closed=True))
    sp[39] = mirrored(sp[38])
    sp[40] = Glyph(1.0, polyline([(0.85, 0.9), (0.15, 0.6), (0.85, 0.3)]) + [(0.15, 0.1, 0.85, 0.1)])
    sp[41] = Glyph(1.0, polyline([(0.15, 0.9), (0.85, 0.6), (0.15, 0.3)]) + [(0.15, 0.1, 0.85, 0.1)])
    wave = [(0.1 + 0.8 * i / 12, 0.06 * math.sin(2 * math.pi * i / 12)) for i in range(13)]
    sp[42] = Glyph(1.0, polyline([(x, y + 0.6) for x, y in wave]) + polyline([(x, y + 0.35) for x, y in wave]))
    one = chars['1']
    sp[45] = Glyph(one.inc * 0.6, one.shifted(0.0, 0.5, 0.6))
    sp[49] = Glyph(1.0, [(0.5, 0.1, 0.5, 0.9), (0.15, 0.3, 0.85, 0.7), (0.15, 0.7, 0.85, 0.3)])
    sp[51] = Glyph(1.0, [(0.15, 0.6, 0.85, 0.6), (0.15, 0.35, 0.85, 0.35), (0.3, 0.1, 0.7, 0.85)])
    sp[52] = chars["'"]
    return sp


def cp1251_char(code):
    try:
        return bytes([code]).decode('cp1251')
    except UnicodeDecodeError:
        return None


def num(v):
    text = format(round(v, 4), '.4f').rstrip('0').rstrip('.')
    return '0' if text in ('-0', '') else text


def symbol_xml(out, ident, glyph):
    out.append('    <Symbol>')
    out.append(f'      <ID>{ident}</ID>')
    out.append(f'      <IncX>{num(glyph.inc)}</IncX>')
    if glyph.lines:
        out.append('      <Lines>')
        for x1, y1, x2, y2 in glyph.lines:
            out.append(f'        <Line><x1>{num(x1)}</x1><y1>{num(y1)}</y1><x2>{num(x2)}</x2><y2>{num(y2)}</y2></Line>')
        out.append('      </Lines>')
    else:
        out.append('      <Lines/>')
    out.append('    </Symbol>')


def build(fonts):
    chars = character_glyphs(fonts)
    special = special_glyphs(chars)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<Font>', '  <Author>Hershey fonts (public domain)</Author>',
           '  <VersionMajor>8</VersionMajor>', '  <VersionMinor>0</VersionMinor>', '  <Symbols>']
    for code in range(256):
        ch = cp1251_char(code)
        symbol_xml(out, code, chars.get(ch, Glyph()) if ch else Glyph())
    out.append('  </Symbols>')
    out.append('  <SpcSymbols>')
    for n in range(1, 53):
        symbol_xml(out, n, special.get(n, Glyph()))
    out.append('  </SpcSymbols>')
    out.append('</Font>')
    return '\ufeff' + '\n'.join(out) + '\n'


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--fonts', default='/usr/share/hershey-fonts')
    ap.add_argument('--output', default=os.path.join(here, '..', 'kernel3d', 'resources', 'Font3D.xml'))
    args = ap.parse_args()
    if not os.path.isfile(os.path.join(args.fonts, 'timesr.jhf')):
        print(f'Hershey fonts not found in {args.fonts}', file=sys.stderr)
        return 2
    with open(args.output, 'w', encoding='utf-8', newline='\n') as f:
        f.write(build(args.fonts))
    return 0


if __name__ == '__main__':
    sys.exit(main())
