#!/usr/bin/python3
"""Lists a workbook as an independent reader sees it.

One line per item, sheet by sheet in the workbook's order:
  sheet NAME
  cell REF TYPE VALUE border=SIDES align=H/V   (TYPE int, float or text; SIDES the
                                                thin black sides of l, r, t, b or -)
  merge RANGE
With --layout first, each sheet's line is followed by
  width LETTER UNITS     (column width in 1/256 of a character, rounded)
  fill REF RRGGBB        (cells with a solid fill)
Empty cells without a border are left out. Exits 1 with the reason on stderr when
the file is not a sound workbook.
"""
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def sides(cell):
    shown = ""
    for letter, side in (("l", cell.border.left), ("r", cell.border.right),
                         ("t", cell.border.top), ("b", cell.border.bottom)):
        black = side.color is None or side.color.rgb in ("FF000000", "00000000")
        if side.style == "thin" and black:
            shown += letter
    return shown or "-"


def describe(cell):
    value = cell.value
    if isinstance(value, bool):
        kind = "bool"
    elif isinstance(value, int):
        kind = "int"
    elif isinstance(value, float):
        kind = "float"
    else:
        kind = "text"
    shown = "" if value is None else str(value)
    align = "%s/%s" % (cell.alignment.horizontal or "-", cell.alignment.vertical or "-")
    return "cell %s %s %s border=%s align=%s" % (cell.coordinate, kind, shown, sides(cell), align)


def layout(sheet):
    for letter in sorted(sheet.column_dimensions):
        dimension = sheet.column_dimensions[letter]
        if not dimension.width:
            continue
        # One entry may stand for a range of columns.
        for index in range(dimension.min or 1, (dimension.max or dimension.min or 1) + 1):
            print("width %s %d" % (get_column_letter(index), round(dimension.width * 256)))
    for row in sheet.iter_rows():
        for cell in row:
            fill = cell.fill
            if fill is not None and fill.fill_type == "solid":
                rgb = fill.fgColor.rgb if isinstance(fill.fgColor.rgb, str) else "?"
                print("fill %s %s" % (cell.coordinate, rgb[-6:]))


def main():
    args = sys.argv[1:]
    with_layout = bool(args) and args[0] == "--layout"
    if with_layout:
        args = args[1:]
    if len(args) != 1:
        print("usage: openpyxl_check.py [--layout] FILE", file=sys.stderr)
        return 2
    try:
        book = openpyxl.load_workbook(args[0])
        for sheet in book.worksheets:
            print("sheet %s" % sheet.title)
            if with_layout:
                layout(sheet)
            for row in sheet.iter_rows():
                for cell in row:
                    if cell.value is None and sides(cell) == "-":
                        continue
                    print(describe(cell))
            for merged in sorted(str(r) for r in sheet.merged_cells.ranges):
                print("merge %s" % merged)
    except Exception as error:  # any defect means the file is not sound
        print("unreadable: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
