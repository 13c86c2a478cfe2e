#!/usr/bin/python3
"""Lists the parts of a zip package (a workbook) so that two packages can be compared
part by part: one line per member in the package's order,
  part NAME BYTES SHA256
of the member's unpacked bytes. The creation and change times in docProps/core.xml
are blanked first, since every write stamps the clock there. Exits 1 with the reason
on stderr when the file is not a zip package.
"""
import hashlib
import re
import sys
import zipfile

STAMPS = re.compile(rb"(<dcterms:(?:created|modified)[^>]*>)[^<]*(</dcterms:)")


def main():
    if len(sys.argv) != 2:
        print("usage: zip_parts.py FILE", file=sys.stderr)
        return 2
    try:
        with zipfile.ZipFile(sys.argv[1]) as package:
            for info in package.infolist():
                data = package.read(info)
                if info.filename == "docProps/core.xml":
                    data = STAMPS.sub(rb"\1\2", data)
                print("part %s %d %s" % (info.filename, len(data), hashlib.sha256(data).hexdigest()))
    except (OSError, zipfile.BadZipFile) as e:
        print("%s: %s" % (sys.argv[1], e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
