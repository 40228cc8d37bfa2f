#!/usr/bin/env python3
"""The picture on the left of the installer's first and last pages.

Draws the program's icon, halved to 128 pixels, on white in the 164 x 314
bitmap the wizard shows there, as a 24-bit BMP (the only format it takes).
    python3 wizard-picture.py lorvena.png wizard.bmp
The icon must be a 256-pixel 8-bit RGBA PNG, not interlaced, as made from
lorvena.svg.
"""
import struct
import sys
import zlib

WIDTH, HEIGHT, TOP = 164, 314, 40


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: not an 8-bit RGBA PNG without interlacing")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = previous[i]
            c = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def main():
    width, height, rows = read_png(sys.argv[1])
    if (width, height) != (256, 256):
        sys.exit(f"{sys.argv[1]}: {width} x {height}, not 256 x 256")
    white = (255, 255, 255)
    picture = [[white] * WIDTH for _ in range(HEIGHT)]
    left = (WIDTH - 128) // 2
    for y in range(128):
        for x in range(128):
            # Each pixel is the mean of four, each laid over white by its alpha.
            total = [0, 0, 0]
            for dy in (0, 1):
                line = rows[2 * y + dy]
                for dx in (0, 1):
                    r, g, b, a = line[8 * x + 4 * dx:8 * x + 4 * dx + 4]
                    for k, v in enumerate((r, g, b)):
                        total[k] += (v * a + 255 * (255 - a)) / 255
            picture[TOP + y][left + x] = tuple(round(t / 4) for t in total)
    row_size = (WIDTH * 3 + 3) & ~3
    pixels = bytearray()
    for line in reversed(picture):  # a BMP lists its rows from the bottom up
        row = bytearray()
        for r, g, b in line:
            row += bytes((b, g, r))
        pixels += row + bytes(row_size - len(row))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    with open(sys.argv[2], "wb") as f:
        f.write(header + info + pixels)


main()
