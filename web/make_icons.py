#!/usr/bin/env python3
"""Draws the page's icons: a V of road on a sunset disc, as square PNGs of the sizes given."""
import struct
import sys
import zlib

BACKGROUND = (29, 43, 58)
SUN = (242, 160, 61)
ROAD = (36, 36, 40)
LINE = (240, 236, 220)


def inside_v(x, y, thickness):
    # Two strokes from the top corners down to the middle of the bottom.
    best = 1e9
    for (ax, ay, bx, by) in ((0.22, 0.24, 0.5, 0.8), (0.78, 0.24, 0.5, 0.8)):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        px, py = ax + t * dx - x, ay + t * dy - y
        best = min(best, (px * px + py * py) ** 0.5)
    return best < thickness


def pixel(x, y):
    if inside_v(x, y, 0.012):
        return LINE
    if inside_v(x, y, 0.075):
        return ROAD
    if (x - 0.5) ** 2 + (y - 0.5) ** 2 < 0.42 ** 2:
        return SUN
    return BACKGROUND


def png(size):
    rows = bytearray()
    for j in range(size):
        rows.append(0)
        for i in range(size):
            rows.extend(pixel((i + 0.5) / size, (j + 0.5) / size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    folder = sys.argv[1]
    for size in (192, 512):
        with open(f"{folder}/icon-{size}.png", "wb") as out:
            out.write(png(size))
