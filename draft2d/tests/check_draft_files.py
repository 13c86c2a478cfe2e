#!/usr/bin/env python3
"""Checks the fragment and sheet files the drafting tests write, with a reader of its
own built on the struct module: the header, every record's layout and values.

usage: check_draft_files.py <draft2d_tests executable> <work folder>
       check_draft_files.py --furniture <draft2d_furniture2d_tests executable> <work folder>
       check_draft_files.py --clipboard <draftcmds_window_tests executable> <work folder>
"""
import math
import os
import struct
import subprocess
import sys


class Reader:
    def __init__(self, data, version=100):
        self.d = data
        self.p = 0
        self.version = version
        self.starts = []

    def left(self):
        return len(self.d) - self.p

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.p + size > len(self.d):
            raise AssertionError("cut short at %d" % self.p)
        v = struct.unpack_from(fmt, self.d, self.p)
        self.p += size
        return v if len(v) > 1 else v[0]

    def raw(self, n):
        b = self.d[self.p:self.p + n]
        assert len(b) == n, "cut short at %d" % self.p
        self.p += n
        return b

    def fixed_str(self, n):
        length = self.take("<B")
        assert length <= n, "text length %d over %d" % (length, n)
        body = self.raw(n)
        return body[:length].decode("cp1251")

    def utf8(self):
        n = self.take("<i")
        return self.raw(n).decode("utf-8") if n > 0 else ""

    @property
    def version_header(self):
        return 6 if self.version >= 81 else 4

    def header(self):
        self.starts.append(self.p)
        if self.version >= 81:
            return self.take("<Hi")
        return self.take("<HH")


def expect(cond, what):
    if not cond:
        raise AssertionError(what)


def near(a, b, what):
    expect(abs(a - b) < 1e-9, "%s: %r, not %r" % (what, a, b))


def file_header(r, magic, description):
    expect(r.fixed_str(80) == magic, "magic")
    desc = r.fixed_str(80)
    expect(description is None or desc == description, "description")
    version, size = r.take("<HH")
    expect(size == 80, "header block size %d" % size)
    doubles = r.take("<10d")
    expect(r.p == 246, "first record at %d" % r.p)
    r.version = version
    return version, doubles


def line(r, tipl, tipns, tipks, color, by_layer, seg):
    t = r.take("<HHHd")
    expect(t[:3] == (tipl, tipns, tipks), "line types %r" % (t[:3],))
    expect(t[3] == (0.0 if tipl == 0 else -1.0), "line thickness %r" % t[3])
    c = r.take("<IB")
    expect(c == (color, by_layer), "line colour %r at %d" % (c, r.p))
    for a, b in zip(r.take("<4d"), seg):
        near(a, b, "line point")


def text(r, color, by_layer, txt, tp, height, angle, italic, font):
    expect(r.take("<IB") == (color, by_layer), "text colour")
    kolsim, zerk, gde = r.take("<HhB")
    expect(kolsim == len(txt), "kolsim %d" % kolsim)
    expect((zerk, gde) == (0, 0), "mirror and anchor")
    if r.version < 100:
        expect(r.take("<h") == (75 if italic else 90), "slant")
    nakstr, hsim, sug = r.take("<3d")
    near(nakstr, angle, "angle")
    near(hsim, height, "height")
    near(sug, 1.0, "width factor")
    x, y, xk, yk, dlina = r.take("<5d")
    near(x, tp[0], "start x")
    near(y, tp[1], "start y")
    expect(dlina > 0, "length")
    near(xk, x + dlina * math.cos(angle), "end x")
    near(yk, y + dlina * math.sin(angle), "end y")
    if r.version >= 100:
        expect(r.utf8() == txt, "text")
        expect(r.take("<B") == (1 if italic else 0), "italic")
        expect(r.utf8() == font, "font name")
    else:
        expect(r.fixed_str(255) == txt, "old text")


def check_fragment(path):
    r = Reader(open(path, "rb").read())
    version, p = file_header(r, "*MAVOR*FRW*", "Фрагмент редактора Мавор")
    expect(version == 100, "version %d" % version)
    expect(p == (100.0, 50.0, 2.0, 3.5, 0, 0, 0, 0, 0, 0), "header doubles %r" % (p,))
    primitive_records(r)


def check_clipboard_fragment(path):
    """The clipboard's fragment: base point and scale, then the records, no header."""
    r = Reader(open(path, "rb").read())
    expect(r.take("<3d") == (100.0, 50.0, 2.0), "base point and scale")
    primitive_records(r)


def primitive_records(r):
    """A line, a circle, an arc, a text and a block with one line, up to the end."""
    expect(r.header() == (1, 51), "line header")
    line(r, 2, 4, 3, 0x0000FF, 0, (1, 2, 3, 4))

    expect(r.header() == (2, 39), "circle header")
    expect(r.take("<Hd") == (1, -1.0), "circle type")
    expect(r.take("<IB") == (0x00FF00, 1), "circle colour")
    expect(r.take("<3d") == (10.0, 20.0, 5.0), "circle")

    expect(r.header() == (3, 68), "arc header")
    expect(r.take("<HHHd") == (3, 1, 2, -1.0), "arc types")
    expect(r.take("<IB") == (0xFF0000, 0), "arc colour")
    expect(r.take("<B") == 1, "arc sense")
    expect(r.take("<6d") == (5.0, 0.0, 0.0, 5.0, 0.0, 0.0), "arc")

    expect(r.header() == (25, 83), "text header")
    text(r, 0x123456, 0, "Фаска 2×45°", (7, 8), 3.5, 0.5, True, "GostMavor")

    expect(r.header() == (115, 1), "block header")
    expect(r.fixed_str(255) == "Узел", "block caption")
    expect(r.header() == (1, 51), "inner line header")
    line(r, 1, 0, 0, 0, 0, (0, 0, 10, 0))
    expect(r.left() == 0, "%d bytes after the last record" % r.left())


def view(r, nomer, sost, ms, xsk, ysk, name):
    expect(r.header() == (1111, 0), "view header")
    expect(r.take("<HB") == (nomer, sost), "view number and state")
    expect(r.take("<3d") == (ms, xsk, ysk), "view scale and origin")
    expect(r.take("<dI") == (0.0, 0), "view angle and colour")
    expect(r.raw(257) == bytes(257), "view layer states")
    expect(r.fixed_str(255) == name, "view name")


def layer(r, nomer, sost, color, name):
    expect(r.header() == (110, 0), "layer header")
    expect(r.take("<HHI") == (nomer, sost, color), "layer %d" % nomer)
    expect(r.fixed_str(255) == name, "layer name")


def check_sheet(path, version):
    data = open(path, "rb").read()
    r = Reader(data)
    v, p = file_header(r, "*MAVOR*LDW*", "Лист редактора Мавор")
    expect(v == version, "version %d" % v)
    expect(p == (1.25, 3.0, 4.0, 5.0, 6.0, 2.0, 3.5, 0.0, 0.0, 0.0), "header doubles %r" % (p,))

    view(r, 0, 2, 1.0, 0.0, 0.0, "Вид0")
    layer(r, 0, 2, 0x00FF00, "0")
    layer(r, 1, 1, 0, "Слой1")
    expect(r.header() == (8, 1), "title block header")
    expect(r.raw(7) == bytes([1, 3, 1, 1, 1, 0, 1]), "title block fixed part")
    expect(r.header() == (1, 51), "title block line")
    line(r, 1, 0, 0, 0, 0, (0, 0, 185, 0))
    expect(r.header() == (23, 0), "estimate header")
    expect(r.fixed_str(255) == "Вариант601", "estimate tag")
    expect(r.take("<i") == 1, "order count")
    expect(r.fixed_str(255) == "Заказ 1", "order name")
    expect(r.fixed_str(255) == "Тумба", "product name")
    expect(r.take("<d4x4x4x") == 1.0, "estimate factor and empty lists")
    expect(r.header() == (18, 0), "cell list header")
    expect(r.fixed_str(255) == "Штамп", "cell list kind")
    expect(r.take("<4h") == (0, 0, 185, 0), "cell rectangle")
    expect(r.take("<3BH") == (0, 0, 0, 1), "cell flags and lines")
    expect(r.take("<3d") == (0.0, 0.0, 0.0), "cell heights")
    expect(r.fixed_str(20) == "", "cell fixed text")
    expect([r.fixed_str(40) for _ in range(3)] == ["Разраб.", "", ""], "cell lines")

    view(r, 1, 1, 2.0, 10.0, 20.0, "Главный")
    layer(r, 0, 2, 0x00FF00, "0")
    layer(r, 1, 1, 0x0000FF, "Контур")
    expect(r.header() == (1, 51), "model line")
    line(r, 1, 0, 0, 0x0000FF, 1, (0, 0, 100, 0))
    expect(r.header() == (25, 83), "model text")
    text(r, 0x0000FF, 1, "Паз 10x4", (5, 5), 5.0, 0.0, True, "GostMavor")
    expect(r.left() == 0, "%d bytes after the last record (the hidden line?)" % r.left())
    bounds = r.starts + [len(data)]
    return [data[a:b] for a, b in zip(bounds, bounds[1:])]


def plain_line(r, tipl, seg):
    expect(r.header() == (1, 51), "line header at %d" % r.p)
    line(r, tipl, 0, 0, 5, 0, seg)


def box_text(r, txt, tp, height):
    expect(r.header() == (25, 83), "text header at %d" % r.p)
    expect(r.take("<IB") == (5, 0), "text colour")
    expect(r.take("<HhB") == (len(txt), 0, 0), "text length")
    expect(r.take("<3d") == (0.0, height, 1.0), "text angle, height, width factor")
    width = 0.5 * height * len(txt)
    expect(r.take("<5d") == (tp[0], tp[1], tp[0] + width, tp[1], width), "text base line")
    expect(r.utf8() == txt, "text")
    expect(r.take("<B") == 0, "italic")
    expect(r.utf8() == "", "font")


def check_annotation(path):
    r = Reader(open(path, "rb").read())
    # Made by hand in the test, with a description of its own.
    version, p = file_header(r, "*MAVOR*FRW*", None)
    expect(version == 100, "version")
    expect(p[:4] == (100.0, 50.0, 2.0, 3.5), "header doubles %r" % (p,))

    expect(r.header() == (6, 4), "hatch header")
    expect(r.take("<Hd") == (3, 2.5), "hatch type and step")
    expect(r.take("<IB") == (0x0000FF, 0), "hatch colour")
    expect(r.take("<h") == 45, "hatch angle")
    for seg in ((0, 0, 20, 0), (20, 0, 20, 20), (20, 20, 0, 20), (0, 20, 0, 0)):
        plain_line(r, 10, seg)

    expect(r.header() == (7, 3), "sign header")
    expect(r.take("<H2d") == (5, 30.0, 40.0), "sign number and point")
    plain_line(r, 2, (30, 40, 40, 50))
    plain_line(r, 2, (40, 50, 55, 50))
    box_text(r, "A-A", (41, 51), 5.0)

    expect(r.header() == (8, 2), "title block header")
    expect(r.raw(7) == bytes([1, 4, 1, 1, 1, 1, 0]), "title block fixed part")
    plain_line(r, 1, (0, 0, 185, 0))
    plain_line(r, 1, (185, 0, 185, 55))

    start = r.p
    expect(r.header() == (29, 4), "dimension header")
    expect(r.take("<Bd") == (1, 5.0), "placement and arrow size")
    expect(r.take("<BB?B?bh") == (1, 0, False, 0, False, 0, 0), "dimension kind and flags")
    expect(r.fixed_str(4) == "H7", "tolerance grade")
    expect(r.take("<3d") == (100.0, 0.1, -0.1), "value and deviations")
    expect([r.fixed_str(255) for _ in range(3)] == ["М", "±0,1", ""], "dimension texts")
    expect(r.p - start == 6 + 814, "dimension fixed part of %d bytes" % (r.p - start - 6))
    plain_line(r, 2, (0, 0, 0, 22))
    plain_line(r, 2, (100, 0, 100, 22))
    plain_line(r, 2, (0, 20, 100, 20))
    box_text(r, "100", (42.5, 22), 5.0)

    expect(r.header() == (12, 2), "framed text header")
    box_text(r, "Note", (0, -20), 3.5)
    plain_line(r, 1, (-1, -21, 8, -21))

    start = r.p
    expect(r.header() == (13, 2), "spline header")
    expect(r.take("<Hd") == (1, -1.0), "spline line type and thickness")
    expect(r.take("<IB") == (0x00AA00, 0), "spline colour")
    expect(r.take("<HH") == (2, 3), "spline kind and count")
    xs, ys = r.take("<50d"), r.take("<50d")
    expect(xs[:3] == (0, 10, 20) and ys[:3] == (0, 10, 0), "spline points")
    expect(all(v == 0 for v in xs[3:] + ys[3:]), "unused spline slots")
    expect(r.p - start == 6 + 819, "spline fixed part")
    plain_line(r, 1, (0, 0, 10, 10))
    plain_line(r, 1, (10, 10, 20, 0))

    expect(r.header() == (19, 2), "text block header")
    expect(r.take("<5d") == (0, -40, 60, -30, 7), "text block corners and step")
    box_text(r, "first", (0, -33), 5.0)
    box_text(r, "second", (0, -40), 5.0)

    expect(r.header() == (30, 1), "assembly header")
    expect(r.raw(600) == bytes(600), "assembly fixed part")
    plain_line(r, 1, (0, 0, 5, 5))
    expect(r.take("<iid") == (1, 1, 2.0), "assembly parameter")
    expect(r.fixed_str(40) == "w", "assembly parameter text")

    expect(r.header() == (24, 0), "picture header")
    x, y, size, kx, ky = r.take("<2di2d")
    expect((x, y, kx, ky) == (5, 6, 1.5, 2.5), "picture corner and factors")
    bmp = r.raw(size)
    expect(bmp[:2] == b"BM", "picture is a BMP file")
    expect(struct.unpack_from("<I", bmp, 2)[0] == size, "BMP size field")
    expect(struct.unpack_from("<ii", bmp, 18) == (4, 3), "BMP dimensions")
    expect(r.left() == 0, "%d bytes after the picture" % r.left())
    return len(r.starts)


def material_record(r, version):
    w = 40 if version == 60 else 255
    rec = {"imj": r.fixed_str(w), "kod": r.fixed_str(w), "kodG": r.fixed_str(10), "EdIz": r.fixed_str(10),
           "FF": r.fixed_str(255)}
    rec["Cena"], rec["Kol"], rec["KolHand"], rec["Kf"] = r.take("<4d")
    return rec


def operation_record(r, version):
    w = 40 if version == 60 else 255
    rec = {"imjM": r.fixed_str(w), "imj": r.fixed_str(w), "kod": r.fixed_str(w), "kodG": r.fixed_str(10),
           "EdIz": r.fixed_str(10), "FF": r.fixed_str(255)}
    rec["Cena"], rec["Kol"], rec["KolHand"], rec["ParamPanel"] = r.take("<3di")
    return rec


def counted(r, item):
    n = r.take("<i")
    expect(0 <= n < 1000, "list count %d at %d" % (n, r.p))
    return [item() for _ in range(n)]


def block(r, version, kind):
    expect(r.take("<i") == kind, "block kind at %d" % r.p)
    rec = (material_record if kind == 2 else operation_record)(r, version)
    rec["SoputM"] = counted(r, lambda: material_record(r, version))
    rec["SoputO"] = counted(r, lambda: operation_record(r, version))
    if kind == 2:
        rec["Params"] = counted(r, lambda: (r.take("<id"), r.fixed_str(40)))
    return rec


def old_material(r):
    imj, ed = r.fixed_str(255), r.fixed_str(255)
    return (imj, ed) + r.take("<4d")


def old_groups(r, n):
    groups = []
    for _ in range(n):
        name = r.fixed_str(255)
        groups.append((name, counted(r, lambda: (r.fixed_str(255), r.fixed_str(255)) + r.take("<i3d"))))
    return groups


def check_estimate_sheet(path, layout):
    r = Reader(open(path, "rb").read())
    v, _ = file_header(r, "*MAVOR*LDW*", "Лист редактора Мавор")
    expect(v == 100, "version %d" % v)
    view(r, 0, 2, 1.0, 0.0, 0.0, "Вид0")
    expect(r.header() == (110, 0) and r.take("<HH") == (0, 2), "layer 0")
    r.take("<I")
    expect(r.fixed_str(255) == "0", "layer 0 name")
    layer(r, 1, 1, 0, "Слой1")
    expect(r.header() == (23, 0), "estimate header")
    variant = r.fixed_str(255)
    expect(variant == {61: "Вариант601", 60: "Вариант60", 0: "Вариант"}[layout], "variant %r" % variant)
    expect(r.take("<i") == 2, "order count")
    expect(r.fixed_str(255) == "Заказ 7", "order name")
    expect(r.fixed_str(255) == "Шкаф", "product name")
    near(r.take("<d"), 1.1, "estimate factor")
    if layout:
        mats = counted(r, lambda: block(r, layout, 2))
        ops = counted(r, lambda: block(r, layout, 3))
        extra = counted(r, lambda: block(r, layout, 3))
        expect([m["imj"] for m in mats] == ["ЛДСП 16", "Стекло"], "materials %r" % [m["imj"] for m in mats])
        expect(mats[0]["SoputM"][0]["imj"] == "Кромка" and mats[0]["SoputO"][0]["ParamPanel"] == 3,
               "accompanying items")
        expect([p[1] for p in mats[0]["Params"]] == ["", "белый"], "parameters")
        expect(mats[0]["Cena"] == 12.5 and mats[0]["Kf"] == 1.5 and mats[0]["EdIz"] == "м2", "material fields")
        expect([o["imj"] for o in ops + extra] == ["Сверление", "Доставка"], "operations")
        expect(ops[0]["SoputO"][0]["imj"] == "Присадка", "operation's accompanying operation")
        items = len(mats) + len(ops) + len(extra)
    else:
        n = r.take("<6i")
        expect(n == (1, 1, 0, 1, 1, 0), "old counts %r" % (n,))
        mats = [old_material(r) for _ in range(n[0])]
        groups = old_groups(r, n[1]) + old_groups(r, n[2])
        skipped = [old_material(r) for _ in range(n[3])]
        old_groups(r, n[4])
        old_groups(r, n[5])
        expect(mats[0][:3] == ("ДВП", "м2", 1.5), "old material")
        expect(groups[0][0] == "Корпус" and [g[0] for g in groups[0][1]] == ["Распил", "Кромление"], "old groups")
        expect(groups[0][1][0][5] == 0.5, "old reciprocal price")
        expect(skipped[0][0] == "старое", "skipped material")
        items = len(mats) + sum(len(g[1]) for g in groups)
    view(r, 1, 1, 1.0, 0.0, 0.0, "Вид1")
    expect(r.header() == (110, 0), "model layer 0")
    r.raw(8)
    r.fixed_str(255)
    layer(r, 1, 1, 0, "Слой1")
    expect(r.left() == 0, "%d bytes after the model view" % r.left())
    return items


def records(r, count):
    """Count records of the grammar: only lines appear in the furniture lists here."""
    lines = []
    for _ in range(count):
        t, n = r.header()
        expect(t == 1, "record type %d in a furniture list at %d" % (t, r.p))
        expect(n == 51, "line count field %d" % n)
        tipl, _, _, thick = r.take("<HHHd")
        r.take("<IB")
        lines.append(r.take("<4d"))
    return lines


def fastener(r, version):
    nom, tp, tp2, tipiz, speredi, tipkr, dlina, diam = (r.take("<i"), r.take("<3d"), r.take("<2d"), r.take("<i"),
                                                       r.take("<?"), r.take("<i"), r.take("<d"), r.take("<d"))
    txt = r.fixed_str(255)
    p1, p2, ugol = r.take("<3d")
    counts = r.take("<3i")
    drawing = records(r, counts[0])
    records(r, counts[1])
    records(r, counts[2])
    k = {"nom": nom, "TipIz": tipiz, "Tipkr": tipkr, "Dlina": dlina, "Diam": diam, "txt": txt, "drawing": drawing}
    if version >= 70:
        holes = r.take("<i")
        expect(0 <= holes < 100, "hole count %d" % holes)
        k["holes"] = [r.take("<2i6d3?") for _ in range(holes)]
        m = r.take("<i")
        expect(1 <= m <= 20, "fastener value count %d" % m)
        k["values"] = [r.take("<d") for _ in range(m)]
    return k


def check_furniture_sheet(path, version):
    r = Reader(open(path, "rb").read())
    v, _ = file_header(r, "*MAVOR*LDW*", None)
    expect(v == version, "version %d" % v)
    t, _ = r.header()
    expect(t == 20, "panel record")
    nomer, tip = r.take("<2i")
    expect(nomer == 4, "panel number")
    expect(tip == (5 if version < 60 else 1), "panel type %d" % tip)
    p = r.take("<3d")
    x, y, z, rkr1, fix, fiy, fiz, par4 = r.take("<8d")
    expect((x, y, z) == (100, 50, 16), "panel sizes")
    r.take("<?")
    m, e0, e1, e2, f1, f2, f3, f4, f5, b, _ = r.take("<11i")
    expect(r.p - r.starts[-1] == r.version_header + 141, "fixed part of 141 bytes")
    if version >= 60:
        expect(r.fixed_str(255) == "", "panel name")
    outlines = [records(r, n) for n in (e0, e1, e2)]
    drawn = {5: 2, 1: 1}[tip]
    expect(len(outlines[drawn]) == 4 and sum(len(o) for o in outlines) == 4, "one rectangle in its outline")
    lists = [fastener(r, version) for _ in range(f1)]
    if version < 70:
        lists += [fastener(r, version) for _ in range(f2 + f3 + f4 + f5)]
        expect([k["txt"] for k in lists] == ["Без комментария", "K1", ""], "old fasteners %r" % lists)
        expect((lists[2]["Diam"], lists[2]["Dlina"], lists[2]["TipIz"]) == (4, 30, 2), "old screw")
    else:
        expect(f2 + f3 + f4 + f5 == 0, "old fastener counts from version 70")
        expect(len(lists) == 1 and lists[0]["Tipkr"] == 10 and lists[0]["TipIz"] == 0, "hinge")
        values = lists[0]["values"]
        expect(len(values) == 12 and values[5] == 10 and values[9] == 35, "hinge values")
        expect(len(lists[0]["holes"]) == 1 and lists[0]["drawing"] == [], "hinge holes and drawing")
    for _ in range(b):
        fastener(r, version)
    for _ in range(m):
        komment, imj, tl = r.fixed_str(255), r.fixed_str(255), r.take("<d")
        expect((komment, imj, tl) == ("C", "N", 16), "material record")
        if version >= 51:
            expect(r.take("<i") == 1, "material kind")
    if version >= 61:
        grooves = r.take("<i")
        expect(grooves == 1, "grooves")
        r.take("<i")
        expect(r.fixed_str(255) == "Паз=Профиль", "groove name with its profile")
        expect(r.fixed_str(10) == "П", "groove mark")
        r.take("<5d?")
        if version >= 75:
            r.take("<i")
        expect(len(records(r, r.take("<i"))) == 1, "groove drawing")
        if version >= 70:
            expect(len(records(r, r.take("<i"))) == 1, "groove axis")
        if version >= 71:
            records(r, r.take("<i"))
        expect(r.fixed_str(4) == "JQPL", "plastic tag")
        expect(r.take("<i") == 1, "plastics")
        r.take("<?3d")
        r.fixed_str(255)
        expect(r.fixed_str(255) == "Пластик", "plastic material")
        r.take("<di")
        if version >= 76:
            expect(r.fixed_str(255) == "W", "plastic orientation")
        if version >= 70:
            records(r, r.take("<i"))
    if version >= 70:
        n = r.take("<i")
        expect(0 <= n <= 10, "extra parameter count")
        for _ in range(n):
            r.take("<id")
            r.fixed_str(40)
    t, count = r.header()
    expect(t == 22 and count == 8 * 2 + 18, "furniture item header (%d, %d)" % (t, count))
    expect(r.take("<H") == 3, "item kind")
    expect(r.fixed_str(255) == "Ручка" and r.fixed_str(255) == "kod", "item texts")
    kol = r.take("<d") if version >= 61 else r.take("<i")
    expect(kol == 2, "item count")
    n = r.take("<i")
    expect(n == 2 and r.take("<2d") == (4, 7), "item panels")
    expect(r.left() == 0, "%d bytes after the item" % r.left())


FURNITURE_VERSIONS = (50, 55, 59, 60, 69, 70, 76)


def main_furniture(tests, work):
    os.makedirs(work, exist_ok=True)
    names = ["furniture%d.ldw" % v for v in FURNITURE_VERSIONS]
    for name in names:
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))
    env = dict(os.environ, KD_DRAFT_GOLDEN_DIR=work)
    subprocess.run([tests, "--gtest_filter=FurnitureFiles.PanelsOfEachVersion*"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    for v, name in zip(FURNITURE_VERSIONS, names):
        check_furniture_sheet(os.path.join(work, name), v)
    print("furniture sheets of versions %s are as written" % ", ".join(map(str, FURNITURE_VERSIONS)))


def main_clipboard(tests, work):
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "clipboard_frw.bin")
    if os.path.exists(path):
        os.remove(path)
    env = dict(os.environ, KD_DRAFT_GOLDEN_DIR=work, QT_QPA_PLATFORM="offscreen")
    subprocess.run([tests, "--gtest_filter=ExtClipboard.AFragmentGoesThroughTheClipboard*"], env=env, check=True,
                   stdout=subprocess.DEVNULL)
    check_clipboard_fragment(path)
    print("the clipboard's fragment is as written")


def main():
    if sys.argv[1] == "--furniture":
        main_furniture(sys.argv[2], sys.argv[3])
        return
    if sys.argv[1] == "--clipboard":
        main_clipboard(sys.argv[2], sys.argv[3])
        return
    tests, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    estimates = {"estimate61.ldw": 61, "estimate60.ldw": 60, "estimate_old.ldw": 0}
    for name in ["primitives.frw", "sheet100.ldw", "sheet81.ldw", "annotation.frw"] + list(estimates):
        if os.path.exists(os.path.join(work, name)):
            os.remove(os.path.join(work, name))
    env = dict(os.environ, KD_DRAFT_GOLDEN_DIR=work)
    subprocess.run([tests, "--gtest_filter=Files.FragmentOfEachPrimitive*:Sheets.SheetWrittenAs*:Files.AnnotationRecords*:Estimates.SheetsCarry*"],
                   env=env, check=True, stdout=subprocess.DEVNULL)
    check_fragment(os.path.join(work, "primitives.frw"))
    v100 = check_sheet(os.path.join(work, "sheet100.ldw"), 100)
    v81 = check_sheet(os.path.join(work, "sheet81.ldw"), 81)
    # The older variant differs only in the version and in the text record.
    expect(len(v100) == len(v81), "record counts")
    for a, b in zip(v100, v81):
        expect(a[:2] == b[:2], "record types")
        expect(a == b or a[:2] == struct.pack("<H", 25), "a record of type %d differs" % a[0])
    annotation = check_annotation(os.path.join(work, "annotation.frw"))
    items = [check_estimate_sheet(os.path.join(work, n), v) for n, v in estimates.items()]
    print("fragment and sheets are as written: %d and %d records; %d annotation records; estimates of %r items" %
          (len(v100), len(v81), annotation, items))


if __name__ == "__main__":
    try:
        main()
    except AssertionError as e:
        print("check failed:", e)
        sys.exit(1)
