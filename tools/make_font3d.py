#!/usr/bin/env python3
"""Builds the stroke font of the 3D view from the Hershey vector fonts.

The glyphs come from Debian's hershey-fonts-data (public domain): Latin letters, digits
and signs from the Roman complex font, Cyrillic letters from the two Cyrillic complex
fonts, and the drafting signs are drawn here from lines, arcs and letters. The result is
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
    chars['–'] = Glyph(0.7, [(0.05, 0.4, 0.65, 0.4)])
    chars['—'] = Glyph(1.1, [(0.05, 0.4, 1.05, 0.4)])
    chars['·'] = Glyph(0.4, circle(0.2, 0.45, 0.03, 6))
    chars['§'] = sign_section()
    return chars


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
