#!/usr/bin/python3
"""Lists what a partner workbook shows, as an independent reader sees it.

  sheet NAME
  width LETTER UNITS     (column width in 1/256 of a character, rounded)
  fill REF RRGGBB        (solid fills)
  cell REF TYPE VALUE    (TYPE int, float or text)
Exits 1 with the reason on stderr when the file is not a sound workbook.
"""
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def main():
    if len(sys.argv) != 2:
        print("usage: partner_workbook_check.py FILE", file=sys.stderr)
        return 2
    try:
        book = openpyxl.load_workbook(sys.argv[1])
        for sheet in book.worksheets:
            print("sheet %s" % sheet.title)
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
                    value = cell.value
                    if value is None:
                        continue
                    if isinstance(value, bool):
                        kind = "bool"
                    elif isinstance(value, int) or (isinstance(value, float) and value.is_integer()):
                        kind = "int"
                        value = int(value)
                    elif isinstance(value, float):
                        kind = "float"
                    else:
                        kind = "text"
                    print("cell %s %s %s" % (cell.coordinate, kind, value))
    except Exception as error:  # any defect means the file is not sound
        print("unreadable: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
