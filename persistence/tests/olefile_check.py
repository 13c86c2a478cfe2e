#!/usr/bin/python3
"""Lists a compound file as an independent reader sees it.

One line per element, in the reader's order: "storage PATH clsid=CLSID mtime=TICKS" or
"stream PATH size=N data=HEX" (a digest for long streams); first the root's line.
Exits 1 with the reason on stderr when the file is not a sound compound file.
"""
import hashlib
import sys

import olefile


def describe(ole, path):
    entry = ole.direntries[ole._find(path)]
    name = "/".join(path)
    if entry.entry_type == olefile.STGTY_STORAGE:
        return "storage %s clsid=%s mtime=%d" % (name, entry.clsid or "-", entry.modifyTime)
    data = ole.openstream(path).read()
    if len(data) <= 64:
        shown = data.hex()
    else:
        shown = "sha256:" + hashlib.sha256(data).hexdigest()
    return "stream %s size=%d data=%s" % (name, len(data), shown)


def main():
    if len(sys.argv) != 2:
        print("usage: olefile_check.py FILE", file=sys.stderr)
        return 2
    try:
        ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
        print("root clsid=%s" % (ole.root.clsid or "-"))
        for path in ole.listdir(streams=True, storages=True):
            print(describe(ole, path))
    except Exception as error:  # any defect means the file is not sound
        print("unreadable: %s" % error, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
