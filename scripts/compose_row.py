#!/usr/bin/env python3
"""Puts crops of PNG pictures side by side in one PNG (standard library only), for the README.

    compose_row.py OUT.png SRC.png:X0,Y0,X1,Y1 [SRC.png:X0,Y0,X1,Y1 ...]
"""
import struct
import sys
import zlib

BACKGROUND = (0x2B, 0x2B, 0x3A)
GAP = 12


def read_png(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat = 8, b""
    while pos < len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                sys.exit(f"{path}: only 8-bit RGB or RGBA pictures are read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    bpp = 4 if color == 6 else 3
    stride = width * bpp
    rows, prev, k = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[k], bytearray(raw[k + 1:k + 1 + stride])
        k += 1 + stride
        for x in range(stride):
            a = line[x - bpp] if x >= bpp else 0
            b = prev[x]
            c = prev[x - bpp] if x >= bpp else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        # Kept as RGB.
        rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    crops = []
    for arg in sys.argv[2:]:
        path, _, box = arg.rpartition(":")
        x0, y0, x1, y1 = (int(v) for v in box.split(","))
        width, height, rows = read_png(path)
        if not (0 <= x0 < x1 <= width and 0 <= y0 < y1 <= height):
            sys.exit(f"{path}: crop {box} is outside the {width}x{height} picture")
        crops.append([r[x0 * 3:x1 * 3] for r in rows[y0:y1]])
    height = max(len(c) for c in crops) + 2 * GAP
    width = sum(len(c[0]) // 3 for c in crops) + GAP * (len(crops) + 1)
    background = bytes(BACKGROUND)
    out = [bytearray(background * width) for _ in range(height)]
    x = GAP
    for c in crops:
        top = (height - len(c)) // 2
        for i, row in enumerate(c):
            out[top + i][x * 3:x * 3 + len(row)] = row
        x += len(c[0]) // 3 + GAP
    write_png(sys.argv[1], width, height, [bytes(r) for r in out])


if __name__ == "__main__":
    main()
