#!/usr/bin/env python3
"""Writes an export archive (".evlx") from its format, independently of the program.

Each record: the content's size in 10 bytes and the stored name in 3000 bytes, both decimal or
text right-aligned with blanks on the left, then the content.

    make_evlx.py OUT [--size N] NAME=FILE ...   a record with FILE's bytes (--size: declare N instead)
    make_evlx.py OUT ... --cut N                 the archive less its last N bytes
    make_evlx.py OUT --tiny COUNT                COUNT empty message records
"""
import sys


def record(name, content, size=None):
    size = len(content) if size is None else size
    return str(size).encode().rjust(10) + name.encode("cp1252").rjust(3000) + content


def main(argv):
    out, args = argv[1], argv[2:]
    data, size, cut = bytearray(), None, 0
    i = 0
    while i < len(args):
        if args[i] == "--size":
            size = int(args[i + 1]); i += 2; continue
        if args[i] == "--cut":
            cut = int(args[i + 1]); i += 2; continue
        if args[i] == "--tiny":
            for n in range(int(args[i + 1])):
                data += record("jean\\FAVORIS\\b%d.pvlx" % n, b"")
            i += 2; continue
        name, path = args[i].split("=", 1)
        with open(path, "rb") as f:
            data += record(name, f.read(), size)
        size = None
        i += 1
    with open(out, "wb") as f:
        f.write(data[:len(data) - cut])


if __name__ == "__main__":
    main(sys.argv)
