#!/bin/sh
# Writes hand_made.pvlx and the four files it holds from the container format alone, without the
# program, so that the program's reader is checked against the format and not against its own
# writer. Only python3 and its zlib module are used. Run it again to rebuild the files:
#   tests/data/store/make_hand_made.sh
set -eu
cd "$(dirname "$0")"
python3 -c '
import zlib

info = b"4711\r\n1\r\n10\r\n"
pack = b"   1" + b"note.txt".ljust(100, b" ") + b"9".rjust(20, b" ") + b"Bonjour\r\n"
text = b"<html><body>Caf\xe9 cr\xe8me<br></body></html>"
header = (b"PASSWORD:\r\n"
          b"From: =?ISO-8859-1?Q?Ren=E9e?= <renee@example.org>\r\n"
          b"Subject: =?UTF-8?Q?Caf=C3=A9_cr=C3=A8me?=\r\n"
          b"To: bob@example.org,\r\n"
          b" carol@example.org\r\n"
          b"Date: Wed, 9 Dec 2026 14:05:09 +0100\r\n"
          b"X-Priority: 2\r\n"
          b"\r\n")
parts = [info, pack, text, header]
# Sizes padded on either side: readers remove the blanks.
sizes = [str(len(info)).rjust(10), str(len(pack)).ljust(10), str(len(text)).rjust(10), str(len(header)).ljust(10)]
image = "".join(sizes).encode("ascii") + b"".join(parts)
container = str(len(image)).ljust(10).encode("ascii") + zlib.compress(image, 9)
for name, data in zip(["info", "pack", "tmel", "mail"], parts):
    open("hand_made." + name, "wb").write(data)
open("hand_made.pvlx", "wb").write(container)
'
