#!/usr/bin/env python3
"""Draws the compose window's 21 smileys (0.gif .. 20.gif), 19 by 19 pixels, into the folder
given as argument. Run once; the pictures are committed in src/ui/smile/."""
import math
import os
import struct
import sys

SIZE = 19
# Palette: 0 transparent, 1 outline, 2 face, 3 dark features, 4 white, 5 red, 6 blue, 7 pink.
FACES = [(255, 214, 0), (255, 170, 40), (140, 200, 255), (150, 220, 120), (255, 130, 130)]
PALETTE_REST = [(0, 0, 0), (90, 60, 0), (40, 30, 20), (255, 255, 255), (220, 30, 30), (30, 90, 220), (255, 150, 180)]


def lzw(pixels, min_code=3):
    """GIF LZW with a clear code before the table would grow: every code is min_code + 1 bits."""
    clear, end = 1 << min_code, (1 << min_code) + 1
    width = min_code + 1
    room = (1 << width) - end - 1
    codes = [clear]
    for i, p in enumerate(pixels):
        if i and i % room == 0:
            codes.append(clear)
        codes.append(p)
    codes.append(end)
    out, acc, bits = bytearray(), 0, 0
    for c in codes:
        acc |= c << bits
        bits += width
        while bits >= 8:
            out.append(acc & 0xFF)
            acc >>= 8
            bits -= 8
    if bits:
        out.append(acc & 0xFF)
    return bytes(out)


def gif(pixels, face):
    palette = [(0, 0, 0), PALETTE_REST[0], face] + PALETTE_REST[1:]
    palette += [(0, 0, 0)] * (16 - len(palette))
    head = b"GIF89a" + struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0)
    head += b"".join(bytes(c) for c in palette)
    head += b"\x21\xF9\x04\x01\x00\x00\x00\x00"  # colour 0 is transparent
    head += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
    data = lzw(pixels)
    blocks = b"".join(bytes([len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))
    return head + b"\x03" + blocks + b"\x00\x3B"


def draw(n):
    c = (SIZE - 1) / 2
    px = [0] * (SIZE * SIZE)

    def put(x, y, v):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            px[y * SIZE + x] = v

    for y in range(SIZE):
        for x in range(SIZE):
            d = math.hypot(x - c, y - c)
            if d <= 8.6:
                put(x, y, 1 if d > 7.6 else 2)
    eyes = n % 4
    for ex in (6, 12):
        if eyes == 0:
            put(ex, 7, 3); put(ex, 6, 3)
        elif eyes == 1:  # wink on the right
            if ex == 6:
                put(ex, 7, 3); put(ex, 6, 3)
            else:
                put(ex - 1, 7, 3); put(ex, 7, 3); put(ex + 1, 7, 3)
        elif eyes == 2:  # big eyes
            for dx in (-1, 0):
                for dy in (-1, 0):
                    put(ex + dx, 7 + dy, 4)
            put(ex, 7, 3)
        else:  # sunglasses
            for dx in (-2, -1, 0, 1):
                put(ex + dx, 6, 3); put(ex + dx, 7, 3)
    mouth = n // 4
    if mouth == 0:  # smile
        for x in range(5, 14):
            put(x, 12 + (1 if 7 <= x <= 11 else 0), 3)
    elif mouth == 1:  # sad
        for x in range(5, 14):
            put(x, 13 - (1 if 7 <= x <= 11 else 0), 3)
    elif mouth == 2:  # open mouth
        for x in range(7, 12):
            for y in range(11, 14):
                put(x, y, 5 if y == 13 else 3)
    elif mouth == 3:  # straight
        for x in range(6, 13):
            put(x, 12, 3)
    elif mouth == 4:  # tongue
        for x in range(5, 14):
            put(x, 12, 3)
        for x in range(9, 12):
            put(x, 13, 7); put(x, 14, 7)
    else:  # n == 20: a heart on the cheek
        for x in range(6, 13):
            put(x, 12, 3)
        for (x, y) in ((3, 10), (5, 10), (3, 11), (4, 11), (5, 11), (4, 12)):
            put(x, y, 5)
    if n % 5 == 3:  # a tear
        put(13, 9, 6); put(13, 10, 6)
    return px, FACES[n % len(FACES)]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    os.makedirs(folder, exist_ok=True)
    for n in range(21):
        pixels, face = draw(n)
        with open(os.path.join(folder, f"{n}.gif"), "wb") as f:
            f.write(gif(pixels, face))


if __name__ == "__main__":
    main()
